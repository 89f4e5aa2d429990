#pragma once
// "Relatório de Comissões": the record of the service-commission revocations
// and changes made on sales (HISTORICO_COMISSAO), newest first, with the
// sale's total, table and waiter ('VARIOS' when more than one item carries a
// waiter). Filters: the days, the sale, the user who made the change (Delete
// clears it) and the kind ("TODOS", "REVOGAR", "ALTERAR"). The menu checks
// the right.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioComissoes : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioComissoes(QWidget* owner = nullptr);
  ~TfrmRelatorioComissoes() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edVenda;
  rel::TLookupLista* lkUsuario;
  QComboBox* cbStatus;
  QLabel* lbTotalComissao;
  QLabel* lbTotalVenda;
  TBotaoPainel* btCancelar;

  void btFiltrarClick() override { FiltrarComissoes(); }
  void FiltrarComissoes();

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
};
