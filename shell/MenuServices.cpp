#include "shell/MenuServices.h"

#include <QMutexLocker>

#include "platform/ini/IniFile.h"
#include "shell/Settings.h"

MenuServices& MenuServices::instance() {
  static MenuServices s;
  return s;
}

db::Connection& MenuServices::Conexao() {
  if (!conexao_) throw db::ConnectionLost(QStringLiteral("Sem conexão com o banco de dados"));
  return *conexao_;
}

db::ConnectionSettings MenuServices::connectionSettings() const {
  QMutexLocker l(&lock_);
  return settings_;
}

void MenuServices::setConnectionSettings(const db::ConnectionSettings& s) {
  QMutexLocker l(&lock_);
  settings_ = s;
}

std::unique_ptr<db::Connection> MenuServices::novaConexao() const { return db::makeConnection(connectionSettings()); }

bool MenuServices::LerBoolean(const QString& sNome, bool Default) {
  return ini::IniFile(ArquivoConfiguracao()).ReadBool(QStringLiteral("GERAL"), sNome, Default);
}

int MenuServices::LerInteger(const QString& sNome, int Default) {
  return ini::IniFile(ArquivoConfiguracao()).ReadInteger(QStringLiteral("GERAL"), sNome, Default);
}

double MenuServices::LerFloat(const QString& sNome, double Default) {
  return ini::IniFile(ArquivoConfiguracao()).ReadFloat(QStringLiteral("GERAL"), sNome, Default);
}

QString MenuServices::LerString(const QString& sNome, const QString& Default) {
  return ini::IniFile(ArquivoConfiguracao()).ReadString(QStringLiteral("GERAL"), sNome, Default);
}

void MenuServices::GravaBoolean(const QString& sNome, bool sValor) {
  ini::IniFile(ArquivoConfiguracao()).WriteBool(QStringLiteral("GERAL"), sNome, sValor);
}

void MenuServices::GravaInteger(const QString& sNome, int sValor) {
  ini::IniFile(ArquivoConfiguracao()).WriteInteger(QStringLiteral("GERAL"), sNome, sValor);
}

void MenuServices::GravaString(const QString& sNome, const QString& sValor) {
  ini::IniFile(ArquivoConfiguracao()).WriteString(QStringLiteral("GERAL"), sNome, sValor);
}
