#pragma once
// "Atualização": the question before a forced update, with the release notes
// of the update server beside it.
//
// On show FOpcao is -1 and the panel "Release" asks the update server (the
// updater's base address, config.ini [INSTALACAO] URL_ATUALIZACAO, HTTPS only)
// for Kestrova/historico.html on a worker thread; the page appears when it
// arrives, a failure is said in the panel and the question stays usable.
// "SIM" sets FOpcao 0 and closes, "NÃO" and Esc leave it at -1 and close. The
// caller reads FOpcao after the showing (also as the Qt property "FOpcao").
#include <QTextBrowser>
#include <thread>

#include "shell/forms/TfrmModelo.h"

class TfrmOpcaoAtualizacao : public TfrmModelo {
  Q_OBJECT
  Q_PROPERTY(int FOpcao MEMBER FOpcao)
 public:
  explicit TfrmOpcaoAtualizacao(QWidget* owner = nullptr);
  ~TfrmOpcaoAtualizacao() override;

  int FOpcao = -1;  // 0: "SIM"

  QLabel* lbPergunta;  // "Deseja atualizar o sistema?"
  QFrame* Release;
  QTextBrowser* WebBrowser;  // the release notes (links do not navigate)
  TBotaoPainel* btSim;
  TBotaoPainel* btNao;

  void FormShow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btSimClick();
  void btNaoClick();

  // The address of the release-notes page.
  static QString EnderecoNotas();
  // True once the notes (or the failure to fetch them) are in the panel.
  bool NotasCarregadas() const { return notasCarregadas_; }
  // Tests: waits for the notes, running GUI events meanwhile; false when they
  // did not arrive within `ms`.
  bool AguardarNotas(int ms);

 private:
  void carregarNotas();
  void mostrarNotas(const QString& texto, bool html);
  void aguardarBusca();

  std::thread busca_;
  bool notasCarregadas_ = false;
  int geracao_ = 0;  // the showing whose answer is awaited
};
