#pragma once
// The audit reports: sale and item cancellations, table and item transfers,
// discounts and the scripts run in the script runner. They are one form
// family: each member is a row of DefinicaoAuditoria (caption, title, query,
// user column, number filter, period, columns, totals, rounded panels, how
// the user choice is cleared) read by one form class. The audit tables have
// no company column, so the reports cover every company. None prints.
//
// The settings screens open the two cancellation reports by class name with
// no right check; the menu checks the rights of the other four.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>

#include "reports/FiltroProduto.h"
#include "reports/forms/TfrmRelatorioModelo.h"

namespace rel {

// How a member compares the row's time with the chosen days.
enum class PeriodoAuditoria {
  Texto,     // texts "yyyy-MM-dd 00:00:00" / "yyyy-MM-dd 23:59:59.999999"
  Data,      // the start and end dates (a column that holds a date)
  DataHora,  // the start of the start day, the last instant of the end day
};

struct ColunaAuditoria {
  QString campo;
  QString titulo;
  QString formato;  // grid display format ("0.00"), none when empty
};

// A total label: the summed field and its format ("Total R$: %.2f").
struct TotalAuditoria {
  QString campo;
  QString formato;
};

struct DefinicaoAuditoria {
  QString classe;
  QString caption;
  QString titulo;
  // The query, with the placeholders [WHERE1] (user), [WHERE2] (number),
  // [WHERE3] (product or waiter) and the parameters :INI and :FIM.
  QString sql;
  QString colunaUsuario;      // compared with the chosen user
  QString rotuloNumero;       // "N° Venda", "Venda", "Mesa"
  QString colunaNumero;
  bool filtroProduto = false;     // "Produto": code or name part, the located product
  QString colunaProduto;
  bool filtroGarcom = false;      // "Garçom": the waiters list
  QString colunaGarcom;
  PeriodoAuditoria periodo = PeriodoAuditoria::Texto;
  int diasAntesInicio = 0;        // the period opens this many days before today
  QVector<ColunaAuditoria> colunas;
  QVector<TotalAuditoria> totais;
  bool arredondado = false;       // the four panels rounded on creation
  bool limparComX = false;        // an "X" clears the user (else Delete, and Esc closes)
};

// The six members, in the order of the menu.
const QVector<DefinicaoAuditoria>& DefinicoesAuditoria();
const DefinicaoAuditoria& DefinicaoAuditoriaDe(const QString& classe);

// A number filter's value: the whole number typed, 0 (no filter) for empty
// text, text that is not a whole number or a number that does not fit.
int NumeroFiltro(const QString& texto);


}  // namespace rel

class TfrmRelatorioAuditoria : public TfrmRelatorioModelo {
  Q_OBJECT
 public:
  TfrmRelatorioAuditoria(QWidget* owner, const rel::DefinicaoAuditoria& definicao);
  ~TfrmRelatorioAuditoria() override;

  const rel::DefinicaoAuditoria& definicao;
  QDateEdit* dtInicio;
  QDateEdit* dtFim;
  rel::TLookupLista* lkUsuario;
  QPushButton* btLimparUsuario = nullptr;   // "X" (cancellation reports)
  rel::TLookupLista* lkGarcom = nullptr;    // item transfers
  QLineEdit* edNumero = nullptr;            // "N° Venda" / "Venda" / "Mesa"
  QLineEdit* edProduto = nullptr;           // item cancellations
  QVector<QLabel*> lbTotais;                // one per total, in the row's order
  int idProduto = 0;                        // the product located from edProduto

  void btFiltrarClick() override;
  void FormShow() override;
  void btLimparUsuarioClick();
  void edProdutoExit();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The members by their class names (the menu and the settings screens open them so).
class TfrmRelatorioCancelamentosVenda : public TfrmRelatorioAuditoria {
  Q_OBJECT
 public:
  explicit TfrmRelatorioCancelamentosVenda(QWidget* owner = nullptr);
};
class TfrmRelatorioCancelamentosItem : public TfrmRelatorioAuditoria {
  Q_OBJECT
 public:
  explicit TfrmRelatorioCancelamentosItem(QWidget* owner = nullptr);
};
class TfrmRelatorioHistoricoTransfMesas : public TfrmRelatorioAuditoria {
  Q_OBJECT
 public:
  explicit TfrmRelatorioHistoricoTransfMesas(QWidget* owner = nullptr);
};
class TfrmRelatorioHistoricoTransfItem : public TfrmRelatorioAuditoria {
  Q_OBJECT
 public:
  explicit TfrmRelatorioHistoricoTransfItem(QWidget* owner = nullptr);
};
class TfrmRelatorioDescontos : public TfrmRelatorioAuditoria {
  Q_OBJECT
 public:
  explicit TfrmRelatorioDescontos(QWidget* owner = nullptr);
};
class TfrmRelatorioScripts : public TfrmRelatorioAuditoria {
  Q_OBJECT
 public:
  explicit TfrmRelatorioScripts(QWidget* owner = nullptr);
};
