#pragma once
// "Relatório de Pedidos Emitidos" (title "Lançamentos"): every item line
// launched in the sales of a period, with its waiter, quantity, discount,
// commission and, for a cancelled item, who cancelled it, when and why.
// Filters: days, cash session, sale, module, product (a code or a name part),
// waiter, category and cancelled only. No printout; the menu checks the right.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/forms/TfrmRelatorioModelo.h"

class TfrmRelatorioPedidos : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  explicit TfrmRelatorioPedidos(QWidget* owner = nullptr);
  ~TfrmRelatorioPedidos() override;

  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  QLineEdit* edCaixa;
  QLineEdit* edVenda;
  QComboBox* cbModulo;  // "TODOS", "BALCÃO", "MESAS", "DELIVERY", "PDV"
  QLineEdit* edProduto;
  QPushButton* btBuscaProduto;
  rel::TLookupLista* lkGarcom;
  rel::TLookupLista* lkCategoria;
  QCheckBox* ckSomenteCancelados;
  QLabel* lbTotal;
  int idProduto = 0;  // the product resolved from edProduto (0: none)

  void btFiltrarClick() override;
  void edProdutoExit();
  void btBuscaProdutoClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};
