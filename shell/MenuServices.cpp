#include "shell/MenuServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <QMutexLocker>
#include <stdexcept>

#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/DailyLog.h"
#include "shell/dialogs/TfrmServidor.h"
#include "shell/forms/FormFactory.h"
#include "shell/MigracaoXml.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Terminal.h"
#include "shell/Utilidades.h"

namespace {

const QString kBancoPadrao = QStringLiteral("ZANDRI");
const QString kTituloPadrao = QStringLiteral("Vabro Food");

// Upper-cased texts of failures the user is not shown (the log keeps them).
const char* const kMensagensSilenciosas[] = {
    "ACCESS VIOLATION",     "ARGUMENT OUT OF RANGE",    "INVALID POINTER",
    "CANNOT LOAD VENDOR LIBRARY", "QRCAIXA: CANNOT PERFORM THIS OPERATION", "HTTP",
    "UNEXPECTED SERVER RESPONSE", "DIVISION BY",      "FAILED TO SET CALENDAR",
    "ASSERTION FAILURE",    "ABSTRACT ERROR",
};

void reindexarTabelasVenda() {
  for (const char* tabela : {"vendaitem", "venda_pag_antecipado", "encerravendaitem", "encerravenda", "caixaitem", "venda"})
    ExecutarSQL(QStringLiteral("reindex table %1;").arg(QLatin1String(tabela)));
}

}  // namespace

GanchosMenu GanchosMenu::padrao() {
  GanchosMenu g;
  g.Logar = [] {
    // Company 1 and its name; nobody signs in until the sign-in is installed.
    Projeto.iEmp = 1;
    MenuServices::instance().ReabrirEmpresa();
    Projeto.sEmp = MenuServices::instance().qrEmpresa().FieldByName(QStringLiteral("emp_002")).AsString();
    return true;
  };
  g.carregaCaixaUsuario = [] {};
  g.OcultarMenuItens = [](bool) {};
  g.CarregarDadosUsuario = [] {};
  g.ConfigurarAtalhosPrincipais = [] {};
  g.AtualizarBarraStatus = [] {};
  g.DiasSemBackup = [] { return 0; };
  g.MostrarUltimoBackup = [] {};
  g.AtivarTimer = [](const QString&) {};
  g.DesativarTimer = [](const QString&) {};
  g.AtualizarIndicadoresIntegracao = [] {};
  g.ExisteAtualizacao = [] { return false; };
  g.IniciarProgramaIntegracao = [] { ::IniciarProgramaIntegracao(); };
  g.ReiniciarPainelChamada = [] {
    const QString painel = ExecutavelPrograma(ProgramaExterno::PainelChamada);
    if (ProcessoEmExecucao(painel)) ::EncerrarProcesso(painel);
    const QString arquivo = app::resolve(painel);
    if (QFileInfo::exists(arquivo)) IniciarPrograma(arquivo);
  };
  g.EncerrarProcesso = [](const QString& executavel) { return ::EncerrarProcesso(executavel); };
  g.InternetDisponivel = [] { return ::InternetDisponivel(); };
  g.AtualizarVersao = [](bool) {};
  g.GerarBackupBanco = [](bool) { throw std::runtime_error("Backup do banco de dados não disponível"); };
  g.GravarConfigWeb = [] {};
  g.AbrirDadosEmpresa = [](int aba) {
    auto f = CriarFormulario(QStringLiteral("TfrmConfiguracaoEmpresa"), nullptr, {aba});
    ExibirModal(*f);
  };
  g.ReindexaTabelasVenda = reindexarTabelasVenda;
  g.Encerrar = [](int codigo) { MenuServices::instance().marcarEncerramento(codigo); };
  return g;
}

MenuServices::MenuServices() : ganchos_(GanchosMenu::padrao()), tituloAplicacao_(kTituloPadrao) {
  qrEmpresa_.SQL.setText(QStringLiteral(
      "select e.emp_001, e.emp_002, e.emp_003, e.emp_004, e.emp_005, e.emp_006, e.emp_007, e.emp_008, e.emp_011,\n"
      "       e.emp_012, e.cep_002, e.cep_003, e.cep_004, e.emp_013, e.emp_014, e.ramo_atividade,\n"
      "       e.tempo_espera_delivery, e.cid_001, e.DES_ABER_AUTO, e.crt_codigo, est.est_003 as estado\n"
      "  from EMPRESAS e\n"
      "  left join CIDADES cid on cid.CID_001 = e.CID_001\n"
      "  left join ESTADOS est on est.EST_001 = cid.EST_001\n"
      " where e.emp_001 = :emp"));
  qrEmpresa_.BeforeOpen = [this](db::DataSet& ds) { qrEmpresaBeforeOpen(ds); };
}

MenuServices& MenuServices::instance() {
  static MenuServices s;
  return s;
}

// ---------------------------------------------------------------- connection

db::Connection& MenuServices::Conexao() {
  if (!conexao_) throw db::ConnectionLost(QStringLiteral("Sem conexão com o banco de dados"));
  return *conexao_;
}

db::Connection& MenuServices::conexaoPrincipal() {
  if (!conexao_) {
    propria_ = std::make_unique<db::Connection>();
    conexao_ = propria_.get();
  }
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

bool MenuServices::Conectar() {
  db::Connection& c = conexaoPrincipal();
  c.Disconnect();

  const db::ConnectionSettings config = ConfiguracaoConexaoBanco();
  QString servidor = config.server;
  if (servidor.isEmpty()) {
    TfrmServidor form;
    ExibirModal(form);
    servidor = form.edServidor->text().trimmed();
    if (servidor.isEmpty()) {
      Encerrar(0);
      return false;
    }
  }

  db::ConnectionSettings& s = c.settings();
  s.server = servidor;
  s.port = config.port;
  s.username = config.username;
  s.passFile = config.passFile;
  s.sslMode = config.sslMode;
  s.sslRootCert = config.sslRootCert;
  s.database = config.database.isEmpty() ? kBancoPadrao : config.database;
  try {
    c.Connect();
  } catch (const db::Error&) {
    // Once more by the server's address: a name the driver cannot resolve may
    // still resolve here.
    try {
      s.server = ResolverEnderecoIP(servidor);
      c.Connect();
    } catch (const std::exception&) {
      ui::Aviso(QStringLiteral("Erro ao conectar no banco de dados!"));
      Encerrar(1);
      return false;
    }
  }
  c.OnConnectionLost = [this] { ConexaoConnectionLost(); };
  // The forms' actions that meet the drop report it as the message loop does.
  dbui::DefinirTratadorConexaoPerdida([this](const db::ConnectionLost& e) { ApplicationEvents1Exception(e); });
  setConnectionSettings(c.settings());
  return true;
}

QString MenuServices::MensagemConexaoPerdida() {
  return QStringLiteral("A conexão com o banco de dados foi perdida e a operação não foi concluída. "
                        "Verifique a rede e o servidor e tente novamente.");
}

void MenuServices::ConexaoConnectionLost() {
  if (perguntandoReconexao_ || reconexaoPendente_ || encerrando_) return;
  bool sim = false;
  {
    // The question runs a message loop: timers of the screens behind it may
    // meet the dropped link again and must not ask once more.
    perguntandoReconexao_ = true;
    struct Fim {
      bool& f;
      ~Fim() { f = false; }
    } fim{perguntandoReconexao_};
    sim = Pergunta(QStringLiteral("O sistema perdeu a conexão com o banco de dados, deseja tentar reconectar?"));
  }
  if (!sim) {
    Encerrar(0);
    return;
  }
  // The connection raises its error right after this handler; reconnecting now
  // would replace the message of that error. The failed operation reports it
  // first and the next turn of the message loop reconnects.
  reconexaoPendente_ = true;
  auto reconectar = [this] {
    if (!reconexaoPendente_) return;
    reconexaoPendente_ = false;
    Conectar();
  };
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), reconectar, Qt::QueuedConnection);
  else
    reconectar();
}

// ---------------------------------------------------------------- queries

db::Query& MenuServices::consulta(db::Query& q) {
  db::Connection* c = &Conexao();
  if (q.connection() != c) {
    q.Close();
    q.setConnection(c);
  }
  return q;
}

db::Query& MenuServices::qrEmpresa() { return consulta(qrEmpresa_); }
db::Query& MenuServices::qrAux1() { return consulta(qrAux1_); }
db::Query& MenuServices::qrAux2() { return consulta(qrAux2_); }
db::Query& MenuServices::qrAux3() { return consulta(qrAux3_); }

void MenuServices::qrEmpresaBeforeOpen(db::DataSet&) { qrEmpresa_.ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp); }

void MenuServices::ReabrirEmpresa() {
  db::Query& q = qrEmpresa();
  q.Close();
  q.Open();
}

// ---------------------------------------------------------------- older XML stores

void MenuServices::AbreXMLCFG(bool computadorNovo) { ::AbreXMLCFG(cdsCFG_, computadorNovo); }

void MenuServices::MigrarImpressorasXML() { ::MigrarImpressorasXML(cdsImpressora_); }

// ---------------------------------------------------------------- settings

bool MenuServices::LerBoolean(const QString& sNome, bool Default) { return LerGeralBoolean(sNome, Default); }
int MenuServices::LerInteger(const QString& sNome, int Default) { return LerGeralInteiro(sNome, Default); }
double MenuServices::LerFloat(const QString& sNome, double Default) { return LerGeralDecimal(sNome, Default); }
QString MenuServices::LerString(const QString& sNome, const QString& Default) { return LerGeralTexto(sNome, Default); }
void MenuServices::GravaBoolean(const QString& sNome, bool sValor) { GravarGeralBoolean(sNome, sValor); }
void MenuServices::GravaInteger(const QString& sNome, int sValor) { GravarGeralInteiro(sNome, sValor); }
void MenuServices::GravaString(const QString& sNome, const QString& sValor) { GravarGeralTexto(sNome, sValor); }

QString MenuServices::TelefoneSuporte() const {
  return ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("FONE_SUPORTE"), QString());
}

// ---------------------------------------------------------------- exception hook

QString MenuServices::TextoExcecao(const std::exception& E) {
  if (auto* d = dynamic_cast<const db::Error*>(&E)) return d->message();
  if (auto* i = dynamic_cast<const ini::IniError*>(&E)) return i->message();
  return QString::fromUtf8(E.what());
}

void MenuServices::ApplicationEvents1Exception(const std::exception& E) {
  if (auto* perdida = dynamic_cast<const db::ConnectionLost*>(&E)) {
    GravarLogDiario(QStringLiteral("Erro no sistema. Detalhe: ") + perdida->message().toUpper(), 1);
    // The question is the user's message while it is open; after it, one
    // message at a time (the reconnection runs while it is shown).
    if (encerrando_ || perguntandoReconexao_ || avisandoConexaoPerdida_) return;
    avisandoConexaoPerdida_ = true;
    struct Fim {
      bool& f;
      ~Fim() { f = false; }
    } fim{avisandoConexaoPerdida_};
    MostrarMensagem(MensagemConexaoPerdida());
    return;
  }
  const auto* erro = dynamic_cast<const db::Error*>(&E);
  tratarExcecao(TextoExcecao(E), erro ? erro->sqlState() : QString());
}

void MenuServices::ApplicationEvents1Exception(const QString& mensagem) { tratarExcecao(mensagem, QString()); }

void MenuServices::tratarExcecao(const QString& mensagem, const QString& sqlState) {
  const QString maiusculas = mensagem.toUpper();
  GravarLogDiario(QStringLiteral("Erro no sistema. Detalhe: ") + maiusculas, 1);
  // The program is ending (a refused reconnection): the operations still
  // running only report the lost connection.
  if (encerrando_) return;
  // A server error is known by its SQLSTATE: its text may come in the server's
  // language (only a superuser may ask for English). The texts stay as the
  // fallback for errors without a state.
  if (sqlState == QLatin1String("22012")) return;  // division by zero
  for (const char* texto : kMensagensSilenciosas)
    if (maiusculas.contains(QLatin1String(texto))) return;
  const bool indiceDanificado = sqlState == QLatin1String("XX001") || sqlState == QLatin1String("XX002") ||
                                maiusculas.contains(QLatin1String("PAGE AT BLOCK"));
  const bool chaveEstrangeira =
      sqlState == QLatin1String("23503") || maiusculas.contains(QLatin1String("INSERT OR UPDATE ON TABLE"));
  if (indiceDanificado || chaveEstrangeira) {
    // A damaged index or a foreign key the indexes no longer see: rebuild the
    // sale indexes. The operation failed all the same, so the user is told.
    try {
      ganchos_.ReindexaTabelasVenda();
    } catch (const std::exception& e) {
      GravarLogDiario(QStringLiteral("Erro ao reindexar as tabelas de venda: ") + TextoExcecao(e), 1);
    }
  }
  MostrarMensagem(mensagem);
}

// ---------------------------------------------------------------- the program

void MenuServices::MostrarMensagem(const QString& texto) {
  ui::Mensagem(texto, tituloAplicacao_, ui::Ok, ui::Icon::None, ui::Ok);
}

void MenuServices::Encerrar(int codigo) { ganchos_.Encerrar(codigo); }

void MenuServices::marcarEncerramento(int codigo) {
  encerrando_ = true;
  codigoSaida_ = codigo;
  reconexaoPendente_ = false;
  // During the start there is no loop yet: the start sees encerrando() and stops.
  if (lacoMensagens_) QCoreApplication::exit(codigo);
}

void MenuServices::restaurarGanchos() { ganchos_ = GanchosMenu::padrao(); }

void MenuServices::reiniciar() {
  restaurarGanchos();
  tituloAplicacao_ = kTituloPadrao;
  encerrando_ = false;
  codigoSaida_ = 0;
  reconexaoPendente_ = false;
  lacoMensagens_ = false;
  for (db::Query* q : {&qrEmpresa_, &qrAux1_, &qrAux2_, &qrAux3_}) {
    q->Close();
    q->setConnection(nullptr);
  }
  for (db::MemTable* t : {&cdsCFG_, &cdsImpressora_}) {
    t->FileName.clear();  // closing must not write a store
    t->Close();
  }
  if (propria_) {
    if (conexao_ == propria_.get()) conexao_ = nullptr;
    propria_.reset();
  }
}
