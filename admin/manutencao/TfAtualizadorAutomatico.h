#pragma once
// "Atualizador Automático": updates the program of this computer from the
// update server.
//
// The server (base address: config.ini [INSTALACAO] URL_ATUALIZACAO, HTTPS
// only; URL_ATUALIZACAO_CA names a PEM file of authorities trusted in place of
// the system's, for a server with a private certificate) publishes under
// <base>/Kestrova/: "versao" (the latest version, four numbers separated by
// dots), "Kestrova.zip" (the program), optionally "extra.zip" (further files)
// and Dlls/CEF.zip (the browser libraries). Each archive comes with a detached
// Ed25519 signature beside it, "<archive>.sig" (the 64 bytes of the
// signature), made with the key of the program's release; the program holds
// the public key and installs nothing whose signature does not verify.
// Nor does it install when "versao" names no version newer than the running
// one (an older signed release would roll the computer back): the run ends
// with a message (the shown updater) or a notice (the background one).
//
// Installing extracts extra.zip into the program's folder, keeps the running
// program as "<program>.old" (the previous one deleted) and extracts the new
// program from Kestrova.zip; when that fails, the program is put back as it
// was. Then the shown updater starts the new program and ends this one; the
// background one shows the notice on the tray icon (or logs it where there is
// no tray) and closes.
//
// Downloads and installation run on a worker thread without a database
// connection; the window, the progress bar, the notice and the end of the
// program are handled on the GUI thread. One update at a time.
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>
#include <thread>

#include "platform/http/HttpClient.h"

class QLabel;
class QProgressBar;
class QSystemTrayIcon;

class TfAtualizadorAutomatico : public QDialog {
  Q_OBJECT
 public:
  ~TfAtualizadorAutomatico() override;

  // Creates the updater. In the background (true) it stays hidden and the
  // update starts at once; otherwise it is shown modally and the update starts
  // when it is shown. Every error is swallowed (and logged).
  static void AtualizarVersao(bool AEmSegundoPlano);
  // True when the server publishes a version newer than the running one.
  static bool ExisteAtualizacao();
  // The running program's version ("1.0.0.0" when it cannot be read).
  static QString GetVersaoExecutavelAtual();
  // The server's "versao", trailing characters removed until it ends in a
  // digit (3 s to connect); the running version on any failure, so that no
  // update is found.
  static QString GetVersaoExecutavelSite();
  // True when the current version is lower than the required one (four whole
  // numbers, compared from the left); false for equal texts and for texts
  // that are not versions.
  static bool VersaoDesatualizada(const QString& VersaoAtual, const QString& VersaoRequerida);
  // Downloads and extracts the browser libraries (CEF.zip, signed like the
  // program) into the program's folder, in the background, when the internet
  // can be reached.
  static void AtualizarCEF();

  // The base address of the update server (no trailing "/").
  static QString EnderecoServidor();
  // A GET of a file under <base>/Kestrova/ on the update server (HTTPS only,
  // trusting URL_ATUALIZACAO_CA when set), never from a cache on the way. A
  // base address that is not HTTPS raises std::runtime_error; network trouble
  // comes back in the answer (http::Response::answered()).
  static http::Response BuscarArquivoServidor(const QString& caminho, int conexaoMs, int totalMs);
  // The program file the update replaces and where the previous one is kept.
  static QString ArquivoPrograma();
  static QString ArquivoProgramaAnterior();
  // True when the signature of the data verifies under the release key.
  static bool AssinaturaValida(const QByteArray& dados, const QByteArray& assinatura);

  // Tests only: the public key the archives are verified with (32 bytes; empty
  // restores the program's own), and a wait for the run in progress to end
  // (GUI events processed meanwhile; false when it did not end in time).
  static void DefinirChavePublicaTeste(const QByteArray& chave);
  static bool AguardarFim(int ms);

  QLabel* lbStatus;
  QProgressBar* pbDownload;
  QSystemTrayIcon* TrayIconAtualizacao;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  explicit TfAtualizadorAutomatico(QWidget* owner = nullptr);

  // The run: on a worker thread, in the order of the steps.
  void ExecutarAtualizacao(bool AEmSegundoPlano);
  void BaixarCEF();
  void ShowBalloonHint(const QString& AMensagem);
  void URL_OnDownloadProgress(qint64 recebidos, qint64 total);
  bool InternetConectada();
  void LimparCacheInternet();
  void BaixarArquivosAtualizacao();
  bool BaixarArquivo(const QString& endereco, const QString& arquivo, bool opcional);
  void InstalarAtualizacao();
  void ExtrairCEF();
  static QString PastaPrograma();

  void iniciar(std::function<void()> trabalho);
  // Ends the run on the GUI thread: closes the form, then `depois` (the restart).
  void terminar(std::function<void()> depois = {});
  void naTelaPrincipal(std::function<void()> acao);

  std::thread worker_;
  bool emSegundoPlano_ = false;
  bool iniciadoNestaExibicao_ = false;
  int ultimoPercentual_ = -1;
};
