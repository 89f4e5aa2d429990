#pragma once
// "Seleção de Caixa": the open cash sessions of the company as one large button
// each. Choosing one makes it the current cash session of the program and
// remembers it for this user in config.ini ([Projeto.sUsuario] CAIXA), so that
// the next start loads it again. "Novo Caixa" opens the cash opening form.
// Used in per-user cash mode; the caller reloads the cash session afterwards.
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QVector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class QKeyEvent;
class QShowEvent;

class TfrmSelecionaCaixa : public QDialog {
 public:
  explicit TfrmSelecionaCaixa(QWidget* owner = nullptr);

  // ----- controls
  QScrollArea* sbCaixas = nullptr;        // the scrolling list of session buttons
  QWidget* pnCaixas = nullptr;            // its content
  QVBoxLayout* lyCaixas = nullptr;
  QVector<QPushButton*> BotoesCaixa;      // one per open session, in the order of the list
  QPushButton* btNovoCaixa = nullptr;     // "Novo Caixa"
  QPushButton* btCancelar = nullptr;      // "Cancelar"

  // ----- handlers and steps
  void FormShow();
  void MontarBotoesCaixas();
  QPushButton* CriarBotaoCaixa(int idCaixa, const QString& usuario, const QDateTime& abertura);
  void btonclick(QPushButton* botao);
  void CarregarCaixaSelecionado(int idCaixa);
  void GravarCaixaUsuario(int idCaixa);
  void btNovoCaixaClick();
  void btCancelarClick();
  void FormKeyDown(int key);

  // The caption of a session button.
  static QString LegendaCaixa(int idCaixa, const QString& usuario, const QDateTime& abertura);

  bool Fechado() const { return fechado_; }

  // Shows the form modally (ExibirModal).
  void ShowModal();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void fechar();
  bool fechado_ = false;
};
