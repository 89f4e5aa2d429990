#pragma once
// The accounts the companion's backups send to: the FTP server and the
// Dropbox app. Both live in config.ini of the program folder; their secrets
// only in the stored form of the secret module (platform/security/Segredos.h),
// written by the companion's settings form (TfrmConfiguracaoBackup) or by
// `kv_dbtool --ftp-backup` / `--dropbox-backup`. A value an older config.ini
// still holds in clear is read as it is and stored ciphered at the next save.
//
//   [BACKUP_FTP] SERVIDOR, PORTA (21), USUARIO, SENHA, TLS, CA_FILE, PGDUMP
//     TLS: explicit TLS with the server's certificate verified, unless the
//     value is 0 (plain FTP, which every upload warns about in the log).
//     CA_FILE: authorities trusted besides the system's (default: the
//     installation's [INSTALACAO] CA_BUNDLE).
//   [DROPBOX] API, CONTEUDO (the API and content hosts), CLIENT_ID,
//     CLIENT_SECRET, REFRESH_TOKEN, CA_FILE (as above)
#include <QString>

#include "platform/ftp/ClienteFtp.h"

namespace bkp {

// The FTP account as stored (caFile as written: empty when none is given).
ftp::ConfigFtp LerConfigFtp();
void GravarConfigFtp(const ftp::ConfigFtp& config);
// An account to send with: a server and a user are given.
bool FtpConfigurado(const ftp::ConfigFtp& config);
// The authorities a connection trusts besides the system's: the account's
// own file, else the installation's CA_BUNDLE.
QString AutoridadesBackup(const QString& caFile);

struct ConfigDropBox {
  QString api = QStringLiteral("https://api.dropboxapi.com/");
  QString conteudo = QStringLiteral("https://content.dropboxapi.com/");
  QString clientId, clientSecret, refreshToken;
  QString caFile;
};
ConfigDropBox LerConfigDropBox();
void GravarConfigDropBox(const ConfigDropBox& config);
// The app's id, secret and the account's refresh token are given.
bool DropBoxConfigurado(const ConfigDropBox& config);

}  // namespace bkp
