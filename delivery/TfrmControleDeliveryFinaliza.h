#pragma once
// "Controle Delivery - Finalizar" ("Finalizar Delivery"): a delivered order
// (or a pickup handed over) is finalised with its courier. Created with
// (sender, id_venda) and by class name with the same argument; a user without
// an open cash session or no sale is refused in the constructor (message, then
// ui::Abort()). The caller sets FCanal, FModoFinalizacao and FModoEncomenda,
// shows it modally and frees it.
//
// The dialog keeps a hidden delivery closing (frmFechamento, made anew on
// every key so it reflects payments saved meanwhile). "Confirmar" and F4 run
// its closing mode (F4 without a fiscal document); only after the closing
// succeeded (its FTag 1) does the dialog write, in one transaction, the
// courier and observation, the delivery time (and the exit time when the
// order never left through a dispatch), the online-menu 'F' command row of a
// web-channel order and the upload mark. A refusal or a failed fiscal
// document writes nothing of the dialog's and leaves it open. The NFC-e
// generator's delivery switch is set for that one closing only.
//
// A click on a payment row (btAlterarFormaClick) saves courier and
// observation, then shows a second closing form in payments-only mode, whose
// confirm stores the new advance payments; the closing reloads them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVariant>
#include <memory>

#include "shell/forms/TfrmModelo.h"

class TfrmControleDeliveryFechamento;

class TfrmControleDeliveryFinaliza : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int FCanal MEMBER FCanal)
  Q_PROPERTY(bool FModoFinalizacao MEMBER FModoFinalizacao)
  Q_PROPERTY(bool FModoEncomenda MEMBER FModoEncomenda)
  Q_PROPERTY(int FTag MEMBER FTag)
 public:
  TfrmControleDeliveryFinaliza(QWidget* sender, int id_venda);
  ~TfrmControleDeliveryFinaliza() override;

  int id_venda = 0;
  int FCanal = 0;
  bool FModoFinalizacao = false;
  bool FModoEncomenda = false;
  int FTag = 0;  // 1 once the order was finalised

  // The sale as the dialog edits it (qrVenda): what it shows and posts.
  struct VendaFinaliza {
    int id_entregador = 0;  // 0: none
    QString observacao;     // ven_027
    QVariant data_saida;    // null: the order never left through a dispatch
    QVariant data_entrega;
    bool b_taxa_entrega = false;
    bool veio_encomenda = false;
    double desconto = 0.0;
    double subtotal_venda = 0.0;
  } qrVenda;

  std::unique_ptr<TfrmControleDeliveryFechamento> frmFechamento;

  QLabel* lblEntregador;  // "Entregador:"
  QLabel* lblSubtotal;    // "Subtotal:"
  QLabel* lblDesconto;    // "Desconto:"
  QLabel* lblTroco;       // "Troco:"
  QLabel* lblTotalReceber;  // "Total a Receber"
  QComboBox* cbEntregador;  // "Alterar Entregador:" (data: usu_001; the first entry is none)
  QLineEdit* edObservacao;
  QListWidget* cxGridPagamentos;  // the advance payments (qrPagamento)
  TBotaoPainel* btConfirma;
  TBotaoPainel* btSalvarEntregador;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

  void btConfirmaClick();
  // F4: the same without a fiscal document.
  void FinalizarSemFiscal();
  void btSalvarEntregadorClick();
  void btCancelarClick();
  void btAlterarFormaClick();
  void cbEntregadorChange();

 private:
  void abrirVenda();
  void abrirPagamentos();
  void criarFechamento();
  void mostrarTotais();
  void postarVenda();
  bool verificarEntregador();
  // Runs the hidden closing; after its success the dialog's writes. True when finalised.
  bool finalizar();
};
