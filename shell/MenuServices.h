#pragma once
// What the main form offers the rest of the program, usable without a window:
// the main connection (Conexao) and its connection step, the company query
// qrEmpresa, the general queries qrAux1..3, the older XML settings stores, the
// settings readers and writers of the main form, the application-wide
// exception hook and the end of the program.
//
// The main window (Tfrmmenu) delegates to this object; dialogs, shared routines
// and tests use it directly. GUI thread only, except connectionSettings() and
// novaConexao(), which worker threads use to open a connection of their own.
#include <QMutex>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

// Work of the main form that belongs to other parts of the program (sign-in,
// cash session, menus, timers, updater, company screen, processes ...). Where
// the routine exists the default calls it (processes, the network, the
// reindex); the parts installed on top of the start replace the others when
// they are set up (the sign-in: InstalarSessao of app/Sessao.h). Until then
// such a default does nothing (or answers "nothing to do"), so the start runs
// without pretending that the missing part exists. Tests replace single
// entries to see that the start calls them.
struct GanchosMenu {
  // Session: sign-in at start, false when it was cancelled and the program
  // must end (the default only binds company 1 and its name: nobody signs in),
  // and the cash session of the user.
  std::function<bool()> Logar;
  std::function<void()> carregaCaixaUsuario;
  // Menus and quick access.
  std::function<void(bool ocultar)> OcultarMenuItens;
  std::function<void()> CarregarDadosUsuario;
  std::function<void()> ConfigurarAtalhosPrincipais;
  // Timers and the status texts.
  std::function<void()> AtualizarBarraStatus;
  std::function<int()> DiasSemBackup;  // default 0: no warning
  std::function<void()> MostrarUltimoBackup;
  std::function<void(const QString& nomeTimer)> AtivarTimer;
  // Switches the timer of that name off (an action that must not run under it
  // switches it on again with AtivarTimer).
  std::function<void(const QString& nomeTimer)> DesativarTimer;
  std::function<void()> AtualizarIndicadoresIntegracao;
  // Whether the update server publishes a newer version (default: no).
  std::function<bool()> ExisteAtualizacao;
  //   TfrmControleDeliveryFechamento(sale, conclude off).ImprimirRelatorio with the
  //   courier copy, one copy, no list of sales, as a reprint, no dispatch; empty
  //   until the delivery closing is installed (the imported order then stays
  //   waiting and the reason is logged).
  std::function<void(int idVenda)> ImprimirViaEntregador;
  // Processes and the network.
  std::function<void()> IniciarProgramaIntegracao;
  std::function<void()> ReiniciarPainelChamada;  // ends and restarts the order-call panel program
  std::function<bool(const QString& executavel)> EncerrarProcesso;
  std::function<bool()> InternetDisponivel;
  // Updater: the automatic update (in the background when true).
  std::function<void(bool emSegundoPlano)> AtualizarVersao;
  // The database backup (messages shown when interactive); the default raises
  // "Backup do banco de dados não disponível".
  std::function<void(bool interativo)> GerarBackupBanco;
  // Local web front end address file.
  std::function<void()> GravarConfigWeb;
  // The company data screen, created with the tab index given (default: the
  // form registered as "TfrmConfiguracaoEmpresa", shown modally).
  std::function<void(int aba)> AbrirDadosEmpresa;
  // Rebuilds the indexes of the sale tables (default: the six REINDEX statements).
  std::function<void()> ReindexaTabelasVenda;
  // Ends the program (default: marks the end and leaves the message loop).
  std::function<void(int codigo)> Encerrar;

  static GanchosMenu padrao();
};

class MenuServices {
 public:
  static MenuServices& instance();

  // ---------------------------------------------------------------- connection
  // The main connection (Tfrmmenu.Conexao). Raises when none is installed.
  db::Connection& Conexao();
  bool temConexao() const { return conexao_ != nullptr; }
  // Installs a connection owned elsewhere (tests, tools); nullptr removes it.
  void setConexao(db::Connection* c) { conexao_ = c; }

  // Settings to open another connection to the same database (worker threads).
  db::ConnectionSettings connectionSettings() const;
  void setConnectionSettings(const db::ConnectionSettings& s);
  std::unique_ptr<db::Connection> novaConexao() const;

  // Tfrmmenu.Conectar: (re)connects the main connection with the server and
  // database of config.ini [BANCO_DADOS] (port, user and password file as
  // ConfiguracaoConexaoBanco gives them; the database "ZANDRI" unless NOMEBD
  // names one). Without a server the prompt "Informe o Servidor" asks for one;
  // an empty answer ends the program silently. A failed connection is tried
  // once more with the IPv4 address of the server; when that fails too,
  // "Erro ao conectar no banco de dados!" and the program ends. Without an
  // installed connection the main connection is created here (and owned).
  // True when connected; false when the program is ending.
  bool Conectar();

  // Tfrmmenu.ConexaoConnectionLost: the main connection dropped. Asks whether
  // to reconnect; Yes reconnects once the failed operation has reported its
  // error (next turn of the message loop), No ends the program. One question
  // at a time: a drop met while it is open (a timer of a screen behind it)
  // asks nothing more.
  void ConexaoConnectionLost();
  // What the user reads when an operation failed on a lost connection (the
  // driver's own text goes to the daily log only).
  static QString MensagemConexaoPerdida();

  // ---------------------------------------------------------------- queries
  // The company row of the session (parameter EMP = Projeto.iEmp before every open).
  db::Query& qrEmpresa();
  void qrEmpresaBeforeOpen(db::DataSet& DataSet);
  // Closes and opens qrEmpresa again.
  void ReabrirEmpresa();
  // General-purpose queries on the main connection.
  db::Query& qrAux1();
  db::Query& qrAux2();
  db::Query& qrAux3();

  // ---------------------------------------------------------------- older XML stores
  // The older settings store (its file name is what the settings readers take
  // as the XML store) and the printer table of the migration.
  db::MemTable& cdsCFG() { return cdsCFG_; }
  db::MemTable& cdsImpressora() { return cdsImpressora_; }
  QString ArquivoCFG() const { return cdsCFG_.FileName; }
  // Tfrmmenu.AbreXMLCFG and the one-time move of the printer stores (see MigracaoXml.h).
  void AbreXMLCFG(bool computadorNovo = false);
  void MigrarImpressorasXML();

  // ---------------------------------------------------------------- settings
  // configuracao.ini [GERAL] as stored, no key exceptions (LerGeralBoolean ... of shell/Settings.h).
  bool LerBoolean(const QString& sNome, bool Default);
  int LerInteger(const QString& sNome, int Default);
  double LerFloat(const QString& sNome, double Default);
  QString LerString(const QString& sNome, const QString& Default);
  void GravaBoolean(const QString& sNome, bool sValor);
  void GravaInteger(const QString& sNome, int sValor);
  void GravaString(const QString& sNome, const QString& sValor);
  // The support telephone number (config.ini [INSTALACAO] FONE_SUPORTE).
  QString TelefoneSuporte() const;

  // ---------------------------------------------------------------- exception hook
  // Tfrmmenu.ApplicationEvents1Exception: every exception that reaches the
  // message loop. Logs "Erro no sistema. Detalhe: " + the message in upper
  // case; messages of known harmless failures stop there; a damaged index or a
  // foreign-key violation reindexes the sale tables; every other message, and
  // those that reindexed (the operation did fail), is shown as raised. A
  // database error is known by its SQLSTATE (22012 division by zero, XX001 and
  // XX002 damaged data or index, 23503 foreign key), whatever the language of
  // its text; the texts decide for the other errors. A lost connection shows
  // MensagemConexaoPerdida, one at a time, and nothing while the reconnection
  // question is open.
  void ApplicationEvents1Exception(const std::exception& E);
  void ApplicationEvents1Exception(const QString& mensagem);
  // The text of an exception as the user sees it.
  static QString TextoExcecao(const std::exception& E);

  // ---------------------------------------------------------------- the program
  // Plain message box captioned with the application title (ShowMessage).
  void MostrarMensagem(const QString& texto);
  const QString& TituloAplicacao() const { return tituloAplicacao_; }
  void setTituloAplicacao(const QString& titulo) { tituloAplicacao_ = titulo; }

  // Ends the program with the exit code (through the hook Encerrar).
  void Encerrar(int codigo = 0);
  bool encerrando() const { return encerrando_; }
  int codigoSaida() const { return codigoSaida_; }
  // What the default of the hook Encerrar does: marks the end and, while the
  // message loop runs, leaves it.
  void marcarEncerramento(int codigo);
  // The program entry tells when its message loop runs (around QApplication::exec).
  void setLacoMensagens(bool ativo) { lacoMensagens_ = ativo; }

  GanchosMenu& ganchos() { return ganchos_; }
  void restaurarGanchos();

  // Back to the state of a process that has not started yet: hooks, queries
  // and stores, the end mark; the connection created by
  // Conectar is closed and dropped (an installed one stays installed). Tests.
  void reiniciar();

 private:
  MenuServices();
  db::Connection& conexaoPrincipal();
  void tratarExcecao(const QString& mensagem, const QString& sqlState);
  db::Query& consulta(db::Query& q);

  db::Connection* conexao_ = nullptr;
  std::unique_ptr<db::Connection> propria_;
  mutable QMutex lock_;
  db::ConnectionSettings settings_;
  db::Query qrEmpresa_;
  db::Query qrAux1_, qrAux2_, qrAux3_;
  db::MemTable cdsCFG_;
  db::MemTable cdsImpressora_;
  GanchosMenu ganchos_;
  QString tituloAplicacao_;
  bool encerrando_ = false;
  int codigoSaida_ = 0;
  bool reconexaoPendente_ = false;
  bool perguntandoReconexao_ = false;
  bool avisandoConexaoPerdida_ = false;
  bool lacoMensagens_ = false;
};

// Shorthand for the main form's services.
inline MenuServices& frmmenu() { return MenuServices::instance(); }
