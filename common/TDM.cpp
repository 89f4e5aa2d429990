/*
 * Combines config.ini and the server file into connection settings, and opens the module's own
 * database connection with them in the constructor. The static readers build a fresh ini reader on
 * each call, so they work before any TDM exists, which the constructor relies on. nextID then runs
 * on the connection opened there.
 */
#include "common/TDM.h"

#include <QFileInfo>

#include "platform/app/AppPaths.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "shell/dialogs/TfrmServidor.h"
#include "shell/Settings.h"

db::ConnectionSettings TDM::ConfiguracaoConexao() {
  db::ConnectionSettings s = ConfiguracaoConexaoBanco();
  s.applicationName = QStringLiteral("Kestrova DM");
  if (ConfigBdExiste()) {
    ConfigServerBD(s.server);
    ConfigNomeBD(s.database);
  } else {
    // Drops the server and database the base settings may carry, so that the two isEmpty tests
    // below decide.
    s.server.clear();
    s.database.clear();
  }
  // A server typed in the start's prompt is kept only in CONF\SERVER.XML.
  if (s.server.isEmpty()) s.server = TfrmServidor::LerArquivoServidor();
  if (s.database.isEmpty()) s.database = QStringLiteral("ZANDRI");
  return s;
}

bool TDM::ConfigBdExiste() { return ini::IniFile(ArquivoConfig()).SectionExists(QStringLiteral("BANCO_DADOS")); }

void TDM::ConfigServerBD(QString& servidor) {
  // A SERVER made only of blanks is trimmed to empty, so ConfiguracaoConexao goes on to the server
  // file.
  servidor = ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("BANCO_DADOS"), QStringLiteral("SERVER"), QString()).trimmed();
}

void TDM::ConfigNomeBD(QString& nome) {
  nome = ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("BANCO_DADOS"), QStringLiteral("NOMEBD"), QString()).trimmed();
}

long long TDM::nextID(const QString& sequencia) {
  db::Query q(conexao_.get());
  // A rollback does not give a sequence value back, so ids can have gaps.
  q.SQL.setText(QStringLiteral("SELECT nextval(CAST(:SEQUENCIA AS regclass)) as sequencia;"));
  q.ParamByName(QStringLiteral("SEQUENCIA")).setValue(sequencia);
  q.Open();
  return q.FieldByName(QStringLiteral("sequencia")).AsLargeInt();
}

namespace {
// Without the config.ini section the server file must be there: no server
// name must never mean "whatever server answers on this computer".
db::ConnectionSettings configuracaoExigida() {
  if (!TDM::ConfigBdExiste() && !QFileInfo::exists(app::resolve(QStringLiteral("CONF/SERVER.XML"))))
    throw db::ConnectionLost(QStringLiteral("Não encontrei: ") + app::resolve(QStringLiteral("CONF/SERVER.XML")));
  return TDM::ConfiguracaoConexao();
}
}  // namespace

// configuracaoExigida throws before the connection object is built, so Connect is not reached
// then.
TDM::TDM(QObject* parent) : QObject(parent), conexao_(std::make_unique<db::Connection>(configuracaoExigida())) {
  setObjectName(QStringLiteral("DM"));
  conexao_->Connect();
}

TDM::~TDM() = default;
