#include "common/TDM.h"

#include "platform/ini/IniFile.h"
#include "shell/dialogs/TfrmServidor.h"
#include "shell/Settings.h"

db::ConnectionSettings TDM::ConfiguracaoConexao() {
  db::ConnectionSettings s = ConfiguracaoConexaoBanco();
  s.applicationName = QStringLiteral("Kestrova DM");
  const bool secao = ini::IniFile(ArquivoConfig()).SectionExists(QStringLiteral("BANCO_DADOS"));
  // A server typed in the start's prompt is kept only in CONF\SERVER.XML.
  if (!secao || s.server.isEmpty()) s.server = TfrmServidor::LerArquivoServidor();
  if (!secao || s.database.isEmpty()) s.database = QStringLiteral("ZANDRI");
  return s;
}

TDM::TDM(QObject* parent) : QObject(parent), conexao_(std::make_unique<db::Connection>(ConfiguracaoConexao())) {
  setObjectName(QStringLiteral("DM"));
  conexao_->Connect();
}

TDM::~TDM() = default;
