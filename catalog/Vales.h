#pragma once
// Staff vouchers (VALES): cash advances paid to employees. The entry dialog
// writes a voucher and prints its receipt for the employee to sign on the cash
// printer; the list filters, settles, deletes, reprints and prints a summary.
//
// Statuses: 1 "PAGO" (paid out), 2 "EXCLUIDO" (deleted), 3 "BAIXADO" (settled).
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QVector>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/CampoValor.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

// ----- the printed texts (48 columns, printer "CAIXA")

// The two heading lines of the receipt and the report.
struct CabecalhoVale {
  QString empresa{};    // the company's trade name (emp_003)
  QString operador{};   // the signed-in user
  QDateTime impressao{};
};
// The session company's trade name, the signed-in user and this computer's now.
CabecalhoVale LerCabecalhoVale();

struct ReciboVale {
  double valor = 0;
  QDate data{};
  QString funcionario{};
};
QString MontarReciboVale(const CabecalhoVale& cabecalho, const ReciboVale& recibo);

struct LinhaRelatorioVale {
  int id = 0;
  double valor = 0;
  QDateTime data{};
  QString status{};
  QString usuario{};
};
QString MontarRelatorioVales(const CabecalhoVale& cabecalho, const QVector<LinhaRelatorioVale>& linhas);

// Prints the text on the cash printer in one print session; true only when it
// went out. A printer that cannot be set up, or a job that fails, leaves its
// reason in the status bar; the printer is released in every case.
bool ImprimirTextoCaixa(const QString& texto);

// The employees both forms offer (active users with the employee role), by
// name, their code as the item data.
void CarregarFuncionariosVale(QComboBox& combo);

// ----- the entry dialog

class TfrmValeInserir : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmValeInserir(QWidget* owner = nullptr);

  QComboBox* cbUsuario;   // employee
  TCampoValor* edValor;   // amount
  QLineEdit* edMotivo;    // "Motivo"
  TBotaoPainel* btConfirmar;
  TBotaoPainel* btCancelar;

  // The chosen employee's code (below 1: none).
  int UsuarioEscolhido() const;

  // Writes the voucher (status 1) and prints its receipt; the refusals leave the dialog open.
  void btConfirmarClick();
  void btCancelarClick();
  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};

// ----- the list

class TfrmVales : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmVales(QWidget* owner = nullptr);
  ~TfrmVales() override;

  QDateEdit* dtInicial;
  QDateEdit* dtFinal;
  QComboBox* cbUsuario;   // employee filter (none: every employee)
  TCampoValor* edValor;   // amount filter (0: any amount)
  QComboBox* cbStatus;    // "TODOS", "PAGO", "BAIXADO", "EXCLUIDO"
  TBotaoPainel* btFiltrar;
  dbui::DBGrid* gridVales;
  QLabel* lbTotal;        // "Tota R$: ..."
  TBotaoPainel* btNovo;
  TBotaoPainel* btExcluir;
  TBotaoPainel* btBaixar;
  TBotaoPainel* btRecibo;
  TBotaoPainel* btImprimir;
  TBotaoPainel* btCancelar;

  std::shared_ptr<db::Query> qrVales;
  dbui::DataSource* dsVales;
  double Total = 0;  // sum of valor over every row of the list

  // Reads the list with the filters ("Filtrar", and after each change made from the list).
  void Carregar();
  void btFiltrarClick();
  void btNovoClick();
  void btExcluirClick();
  void btBaixarClick();
  void btReciboClick();
  void btImprimirClick();
  void btCancelarClick();
  // Delete in the employee filter clears it.
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
};
