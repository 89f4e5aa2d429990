#pragma once
// "Gerenciar Comissão" ("Comissão"): the service charge of a table sale set by
// hand, revoked or restored. The guest's bill total is typed in "Total:" and
// the charge is what it has above the sale's total without the charge; it
// may not exceed the maximum the caller gives (FVlrComissaoMaxima, 10 % of the
// items that bear it). Each change writes the sale's charge columns and, for a
// hand change or a revocation, its history row (HISTORICO_COMISSAO) in one
// transaction. Revoking needs b_revogar_comissao, and so does restoring a
// charge that was revoked (a supervisor's revocation is not undone without it).
//
// Created with its owner only; the caller sets the fields below, shows it and
// reads the sale again.
#include <QLineEdit>

#include "platform/ui/CampoValor.h"
#include "sales/entry/DialogoVenda.h"

class TfrmComissao : public TfrmDialogoVenda {
  Q_OBJECT
  Q_PROPERTY(int FIdVenda MEMBER FIdVenda)
  Q_PROPERTY(double FComissao MEMBER FComissao)
  Q_PROPERTY(double FTotal MEMBER FTotal)
  Q_PROPERTY(double FTotalSemComissao MEMBER FTotalSemComissao)
  Q_PROPERTY(double FVlrComissaoMaxima MEMBER FVlrComissaoMaxima)
  Q_PROPERTY(double FTotalVenda MEMBER FTotalVenda)
 public:
  explicit TfrmComissao(QWidget* owner = nullptr);

  int FIdVenda = 0;
  double FComissao = 0;           // the current charge
  double FTotal = 0;              // VEN_009 plus the current charge
  double FTotalSemComissao = 0;   // VEN_009
  double FVlrComissaoMaxima = 0;  // the highest charge allowed
  double FTotalVenda = 0;

  TCampoValor* edTotal;     // "Total:"
  TCampoValor* edComissao;  // "Comissão: " (read-only)
  TBotaoPainel* btAlterar;
  TBotaoPainel* btRevogar;
  TBotaoPainel* btRestaurar;
  TBotaoPainel* btCancelar;

  void FormShow() override;
  // The charge from the typed total; false (the charge "0,00") when the total
  // is not above the total without the charge: the asking action stops.
  bool Recalcular();
  void edTotalExit();
  void btAlterarClick();
  void btRevogarClick();
  void btRestaurarClick();
  void btCancelarClick();

 protected:
  // Enter in the total recalculates.
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

 private:
  void Gravar(bool alterou, double valor, bool revogou, double percentual, int tipoHistorico);
};
