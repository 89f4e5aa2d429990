#pragma once
// "Executar Script" (title "Manutenção"): the SQL console of the maintenance.
// A text that begins with SELECT runs as a query whose rows fill the grid;
// any other text runs as commands, one statement after the other on the main
// connection (each on its own: those before a failing one stay done), after
// the release-code guard when it deletes, truncates or drops (a query text
// that holds further statements after its SELECT passes the guard too). Every run that
// succeeds is written to LOG_SCRIPT; an error shows the database's message.
// "Opções" fills the box with the cleaning presets without running them.
#include <QPlainTextEdit>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

class QMenu;
class QAction;

class TfrmExecutarScript : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmExecutarScript(QWidget* owner = nullptr);
  ~TfrmExecutarScript() override;

  QPlainTextEdit* MemoScript;
  std::shared_ptr<db::Query> qrDados;
  dbui::DataSource* dsDados;
  dbui::DBGrid* cxGrid1;
  QLabel* LblTempoExecucao;
  TBotaoPainel* btExecutar;
  TBotaoPainel* btCancelar;
  TBotaoPainel* btOpcoes;
  QMenu* pmOpcoes;
  QAction* LimparCaixas1;
  QAction* LimparEstoque1;
  QAction* LimparProdutos1;
  QAction* LimparVendas1;
  QAction* LimparBase1;

  void FormShow() override;
  // F5 runs, Escape closes.
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btExecutarClick();
  void btCancelarClick();
  void btOpcoesClick();
  void LimparCaixas1Click();
  void LimparEstoque1Click();
  void LimparProdutos1Click();
  void LimparVendas1Click();
  void LimparBase1Click();

 private:
  void executarConsulta(const QString& texto);
  void executarComandos(const QString& texto);
  void preencher(const QStringList& linhas);
};
