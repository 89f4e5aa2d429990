#pragma once
// The companion's Dropbox backup after a cash-register closing: each 10 s
// tick takes one session closed today and not yet backed up (marking it
// first, so a failing run is not repeated every tick), dumps and zips the
// database as the FTP backup does, and uploads the archive through the
// Dropbox API, keeping the newest three there. The menu's run skips the
// closing condition.
//
// Settings (config.ini [DROPBOX]): API and CONTEUDO (the API and content
// hosts), CLIENT_ID, CLIENT_SECRET and REFRESH_TOKEN (the last two through
// the secret module), CA_FILE (authorities trusted besides the system's).
// DropBox.ini of the working folder keeps the access token (through the
// secret module), its expiry and the list of archives kept on Dropbox.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace bkp {

struct ConfigDropBox {
  QString api = QStringLiteral("https://api.dropboxapi.com/");
  QString conteudo = QStringLiteral("https://content.dropboxapi.com/");
  QString clientId, clientSecret, refreshToken;
  QString caFile;
};
ConfigDropBox LerConfigDropBox();
void GravarConfigDropBox(const ConfigDropBox& c);

class TBackupDropBoxAcessConfiguracao {
 public:
  TBackupDropBoxAcessConfiguracao();  // reads DropBox.ini
  QString Access_token;
  QDateTime expires_in;  // the token is refreshed after this instant
  QString ControleBKP;   // "<folder>/<file>" entries kept on Dropbox, oldest first, ";" between
  void Gravar() const;
  static QString Arquivo();
};

class TBackUpDropBox {
 public:
  TBackUpDropBox(db::Connection& conexao, ConfigDropBox config);
  // A new access token when the cached one has expired; false when none
  // could be had (the run stops).
  bool RefreshToken();
  // Uploads <workDir>/BKP_FTP/<arquivo> into /<company folder>/; on success
  // the entry joins the kept list.
  bool UploadFile(const QString& arquivo);
  // Deletes the oldest kept entries until three remain (an entry leaves the
  // list whatever the answer).
  void DeleteFile();
  TBackupDropBoxAcessConfiguracao& Configuracao() { return configuracao_; }
  int PedidosToken() const { return pedidosToken_; }

 private:
  db::Connection& conexao_;
  ConfigDropBox config_;
  TBackupDropBoxAcessConfiguracao configuracao_;
  int pedidosToken_ = 0;
};

// Takes one cash session closed today and not yet backed up, marking it in
// the same statement; true when one was taken (its number in idCaixa).
bool ExisteCaixaFechado(db::Connection& conexao, const QDate& hoje, int* idCaixa = nullptr);
// One run (manual: without the closing condition). False when nothing ran
// (no closing, another backup running, or no token).
bool BackupDropBox(db::Connection& conexao, bool manual);

}  // namespace bkp
