#pragma once
// The companion's backup after a cash-register closing: each 10 s tick looks
// for a session closed today and not yet backed up, dumps and zips the
// database as the FTP backup does, and uploads the archive through the
// Dropbox API (keeping the newest three there), or to the FTP account when
// no Dropbox app is configured. The session is marked (CAIXA.INTEGRADO) only
// once its archive reached the other side: a run that fails (dump, archive,
// token, upload) logs which session it was for, and the same session is
// tried again by the first tick after a pause of PausaNovaTentativaCaixa,
// before any other and also after midnight (while the program runs). With
// neither account configured nothing runs and no session is marked. The
// menu's run ("Fazer Backup DropBox") skips the closing condition and marks
// nothing.
//
// The accounts: common/ContasBackup.h. DropBox.ini of the working folder
// keeps the access token (through the secret module), its expiry and the
// list of archives kept on Dropbox. Every Dropbox call goes through the HTTP
// helper (TAPI: verified TLS, its log lines masked) in the log area BKP_FTP;
// the upload runs off the window's thread.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "common/ContasBackup.h"

namespace db {
class Connection;
}

namespace bkp {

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

// A cash session closed today and not yet backed up, the oldest first; false
// when there is none. Marks nothing.
struct CaixaFechado {
  int idCaixa = 0;
  int idEmpresa = 0;
};
bool ExisteCaixaFechado(db::Connection& conexao, const QDate& hoje, CaixaFechado* caixa = nullptr);
// The session's backup reached the other side.
void MarcarCaixaIntegrado(db::Connection& conexao, const CaixaFechado& caixa);
// One run (manual: without the closing condition). False when nothing was
// sent (no closing, another backup running, no account, a pause after a
// failure, or the run failed: then logged with its session).
bool BackupDropBox(db::Connection& conexao, bool manual);
// After a failed closing backup the next try waits this long (minutes).
inline constexpr int PausaNovaTentativaCaixa = 10;
// Forgets the pause after a failure and its session (a new start; tests).
void LimparPausaBackupCaixa();

}  // namespace bkp
