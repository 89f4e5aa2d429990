#pragma once
// "Controle de mesa - Mover" ("Transferir Mesa"): puts a table's open sale on
// another, free table, typed by its number (Enter confirms, Esc cancels).
//
// Created with the sale, the current table's number, the mode (1: move, the
// only one) and the user the caller identified for the move (0: none). That
// user must exist and hold b_transferencia_mesa; with 0 the session user must
// hold it; otherwise "Acesso negado para o usuário %s!" and the quiet
// cancellation of the construction. "Confirmar" asks, then MoverVendaMesa
// (MovimentacaoMesas.h) moves the sale under both tables' locks and refuses a
// destination another terminal took meanwhile. Done: "Venda transferida com
// sucesso!", Tag 1 and `id_mesa_destino` the destination's MES_001 (both Qt
// properties), and the dialog closes.
#include <QLabel>
#include <QLineEdit>

#include "sales/entry/DialogoVenda.h"

class TfrmControleMesaJuntarTransferir : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int id_mesa_destino MEMBER id_mesa_destino)
 public:
  TfrmControleMesaJuntarTransferir(QWidget* sender, int id_venda, int nro_mesa, int modo_tela,
                                   int id_usuario_tranferencia);

  int FIdVenda = 0;
  int FNroMesa = 0;   // the current table's number (MES_003)
  int FModoTela = 1;  // 1: move to a free table
  int FIdUsuarioTransferencia = 0;
  int id_mesa_destino = 0;

  QLabel* lbMesaAtual;  // the current table: number and name
  QLabel* lbValor;      // the sale's value
  QLineEdit* edMesaDestino;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void btConfirmaClick() override;
  void btConfirmarClick() { btConfirmaClick(); }
  void btCancelarClick() { btCancelaClick(); }

 protected:
  bool EnterConfirma(QWidget* foco) const override;
};
