#include "common/ContasBackup.h"

#include "common/TAPI.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"

namespace bkp {

namespace {

const QString kSecaoFtp = QStringLiteral("BACKUP_FTP");
const QString kSecaoDropBox = QStringLiteral("DROPBOX");

QString comBarra(QString s) {
  s = s.trimmed();
  if (!s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
  return s;
}

}  // namespace

ftp::ConfigFtp LerConfigFtp() {
  ini::IniFile ini(ArquivoConfig());
  ftp::ConfigFtp c;
  c.servidor = ini.ReadString(kSecaoFtp, QStringLiteral("SERVIDOR"), QString()).trimmed();
  c.porta = ini.ReadInteger(kSecaoFtp, QStringLiteral("PORTA"), 21);
  c.usuario = ini.ReadString(kSecaoFtp, QStringLiteral("USUARIO"), QString());
  c.senha = seg::LerSegredo(ini.ReadString(kSecaoFtp, QStringLiteral("SENHA"), QString()));
  // Plain FTP only when the setting asks for it.
  c.tls = ini.ReadInteger(kSecaoFtp, QStringLiteral("TLS"), 1) != 0;
  c.caFile = ini.ReadString(kSecaoFtp, QStringLiteral("CA_FILE"), QString()).trimmed();
  return c;
}

void GravarConfigFtp(const ftp::ConfigFtp& c) {
  // One write of the section: the stored form is made first, so a key that
  // cannot be had leaves the file as it was.
  ini::IniFile(ArquivoConfig())
      .WriteValues({{kSecaoFtp, QStringLiteral("SERVIDOR"), c.servidor.trimmed()},
                    {kSecaoFtp, QStringLiteral("PORTA"), QString::number(c.porta)},
                    {kSecaoFtp, QStringLiteral("USUARIO"), c.usuario},
                    {kSecaoFtp, QStringLiteral("SENHA"), seg::GuardarSegredo(c.senha)},
                    {kSecaoFtp, QStringLiteral("TLS"), c.tls ? QStringLiteral("1") : QStringLiteral("0")},
                    {kSecaoFtp, QStringLiteral("CA_FILE"), c.caFile.trimmed()}});
}

bool FtpConfigurado(const ftp::ConfigFtp& c) { return !c.servidor.trimmed().isEmpty() && !c.usuario.isEmpty(); }

QString AutoridadesBackup(const QString& caFile) {
  if (!caFile.trimmed().isEmpty()) return caFile.trimmed();
  return AutoridadesInstalacao();
}

ConfigDropBox LerConfigDropBox() {
  ini::IniFile ini(ArquivoConfig());
  ConfigDropBox c;
  c.api = comBarra(ini.ReadString(kSecaoDropBox, QStringLiteral("API"), c.api));
  c.conteudo = comBarra(ini.ReadString(kSecaoDropBox, QStringLiteral("CONTEUDO"), c.conteudo));
  c.clientId = ini.ReadString(kSecaoDropBox, QStringLiteral("CLIENT_ID"), QString()).trimmed();
  c.clientSecret = seg::LerSegredo(ini.ReadString(kSecaoDropBox, QStringLiteral("CLIENT_SECRET"), QString()));
  c.refreshToken = seg::LerSegredo(ini.ReadString(kSecaoDropBox, QStringLiteral("REFRESH_TOKEN"), QString()));
  c.caFile = ini.ReadString(kSecaoDropBox, QStringLiteral("CA_FILE"), QString()).trimmed();
  return c;
}

void GravarConfigDropBox(const ConfigDropBox& c) {
  ini::IniFile(ArquivoConfig())
      .WriteValues({{kSecaoDropBox, QStringLiteral("API"), comBarra(c.api)},
                    {kSecaoDropBox, QStringLiteral("CONTEUDO"), comBarra(c.conteudo)},
                    {kSecaoDropBox, QStringLiteral("CLIENT_ID"), c.clientId.trimmed()},
                    {kSecaoDropBox, QStringLiteral("CLIENT_SECRET"), seg::GuardarSegredo(c.clientSecret)},
                    {kSecaoDropBox, QStringLiteral("REFRESH_TOKEN"), seg::GuardarSegredo(c.refreshToken)},
                    {kSecaoDropBox, QStringLiteral("CA_FILE"), c.caFile.trimmed()}});
}

bool DropBoxConfigurado(const ConfigDropBox& c) {
  return !c.clientId.isEmpty() && !c.clientSecret.isEmpty() && !c.refreshToken.isEmpty();
}

}  // namespace bkp
