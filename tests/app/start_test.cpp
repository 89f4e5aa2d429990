// The program start against a real database: the connection step with its
// prompt and its failures, the first start on a new installation, the company
// check, and the caption, information line and look of a restaurant and a shop.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include "admin/dialogs/TfrmCarregandoSistema.h"
#include "admin/SchemaUpgrade.h"
#include "app/ProgramStart.h"
#include "app/Tfrmmenu.h"
#include "common/TDM.h"
#include "platform/db/CdsXml.h"
#include "platform/ini/IniFile.h"
#include "sales/closing/TfrmCpfVenda.h"
#include "shell/Settings.h"
#include "shell/start_apoio.h"

namespace {

using starttest::InicioTest;

// Gives 0 both when the query returns no row and when its first value is null, so max() over an
// empty table reads as 0. A caller cannot tell either case from a stored 0.
long long inteiro(db::Connection& c, const QString& sql) {
  auto r = c.exec(sql);
  return r->rows() == 0 || r->isNull(0, 0) ? 0 : r->value(0, 0).toLongLong();
}

// ---------------------------------------------------------------- connection step

class ConexaoInicioTest : public InicioTest {};

// The answer of three spaces counts as no answer. Giving up at the prompt is a normal way out:
// Iniciar() returns false with exit code 0 and no message, where a server that cannot be reached
// ends with code 1.
TEST_F(ConexaoInicioTest, SemServidorOPromptPerguntaERespostaVaziaEncerraEmSilencio) {
  configurarBanco(QString(), QStringLiteral("qualquer"));
  ScriptedDialogs d;  // no dialog may appear
  respostaServidor = QStringLiteral("   ");
  {
    ProgramStart inicio;
    EXPECT_FALSE(inicio.Iniciar());
    EXPECT_EQ(inicio.codigoSaida(), 0);
    EXPECT_EQ(inicio.frmCarregandoSistema(), nullptr) << "the splash must go";
    EXPECT_EQ(inicio.DM(), nullptr) << "no further start-up step runs";
  }
  EXPECT_EQ(promptsServidor, 1);
  // These checks come after the ProgramStart object is gone: frmmenu() outlives it and still holds
  // the ending state.
  EXPECT_TRUE(frmmenu().encerrando());
  EXPECT_TRUE(d.shown().empty());
  // A blank answer must not be saved as the server, or the next start would find a server file and
  // might not ask again.
  EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("CONF/SERVER.XML"))));
  EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("configuracao.ini"))));
}

// Calls Conectar() directly, without a ProgramStart, so the connection step is tested alone: the
// empty server leads to the prompt, the answer is used to connect, and the same answer is then
// kept in the server file.
TEST_F(ConexaoInicioTest, ServidorInformadoNoPromptConectaEFicaEmServerXml) {
  kvtest::TestDatabase banco;
  configurarBanco(QString(), banco.name());
  respostaServidor = QStringLiteral("127.0.0.1");
  ScriptedDialogs d;
  ASSERT_TRUE(frmmenu().Conectar());
  EXPECT_EQ(promptsServidor, 1);
  EXPECT_TRUE(frmmenu().Conexao().Connected());
  EXPECT_EQ(frmmenu().connectionSettings().server, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(frmmenu().connectionSettings().database, banco.name());
  // Reads the file back through its own reader, which shows that the answer was stored and not
  // just held in the settings in memory.
  EXPECT_EQ(TfrmServidor::LerArquivoServidor(), QStringLiteral("127.0.0.1"));
  // The data module finds the server there too.
  EXPECT_EQ(TDM::ConfiguracaoConexao().server, QStringLiteral("127.0.0.1"));
  // Worker threads open their own connection with the same settings.
  auto outra = frmmenu().novaConexao();
  // A different backend process means a separate server session. Sharing one would give equal
  // pids.
  EXPECT_NE(outra->backendPid(), frmmenu().Conexao().backendPid());
}

// Covers three ways to fail with one and the same message: no listener on the port, a database
// that does not exist, and a host name that does not resolve. In each the server name is filled
// in, so the prompt must stay away.
TEST_F(ConexaoInicioTest, ServidorInalcancavelAvisaEEncerra) {
  struct Caso {
    const char* nome;
    QString servidor;
    bool semBanco;  // no NOMEBD: the database ZANDRI, which this cluster lacks
    bool fechada;   // a port where nothing listens
    QString bancoEsperado;
  };
  kvtest::TestDatabase banco;
  // The middle case must reach the running cluster, because there it is the database name that
  // fails. It therefore needs a cluster without a database of the default name; with one, the
  // connection could succeed and the case would fail.
  const Caso casos[] = {
      {"porta fechada", QStringLiteral("127.0.0.1"), false, true, banco.name()},
      {"sem NOMEBD", QStringLiteral("127.0.0.1"), true, false, QStringLiteral("ZANDRI")},
      {"nome que não resolve", QStringLiteral("servidor-inexistente.invalid"), false, true, banco.name()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The services are one shared instance, so without this reset the ending state and exit code
    // of the previous case would carry over into the next.
    MenuServices::instance().reiniciar();
    // Stays in place until the end of the iteration and so covers the whole of Iniciar(). A modal
    // dialog that reaches it fails the test instead of leaving it waiting for a user.
    kvtest::ModalScript semPrompt([](QDialog&) {
      ADD_FAILURE() << "the server prompt is only for a missing server";
      return 0;
    });
    configurarBanco(c.servidor, c.semBanco ? QString() : banco.name(), c.fechada ? starttest::portaFechada() : -1);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Erro ao conectar no banco de dados!"));
    ProgramStart inicio;
    EXPECT_FALSE(inicio.Iniciar());
    EXPECT_EQ(inicio.codigoSaida(), 1);
    EXPECT_EQ(inicio.DM(), nullptr);
    EXPECT_FALSE(frmmenu().Conexao().Connected());
    // The settings stay readable after a failed connection and show which database was tried: for
    // the case with an empty NOMEBD, the default name.
    EXPECT_EQ(frmmenu().Conexao().settings().database, c.bancoEsperado);
    EXPECT_FALSE(QFileInfo::exists(caminho(QStringLiteral("configuracao.ini")))) << "no further start-up step runs";
  }
}

// ---------------------------------------------------------------- a whole start

class PrimeiroInicioTest : public InicioTest {};

// Runs two starts against one database. The first must create the terminal row and the settings
// files; the second must find that row again and update it rather than add another.
TEST_F(PrimeiroInicioTest, BancoNovoRecebeAsVersoesEUmTerminalQueContinuaUmNoSegundoInicio) {
  starttest::BancoInstalado banco;
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  // A fixed clock lets the date stored in the terminal row be compared exactly with 2026-03-14
  // 09:30.
  app::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)); });
  // A connection of the test's own, apart from those of the program. It stays usable after the
  // first ProgramStart is destroyed and serves both halves of the test.
  auto c = banco.connect();
  {
    ScriptedDialogs d;
    ProgramStart inicio;
    ASSERT_TRUE(inicio.Iniciar());
    // No dialog was scripted, so a start on a new installation has to pass without a single
    // message.
    EXPECT_TRUE(d.shown().empty());

    EXPECT_EQ(inteiro(*c, QStringLiteral("select max(versao_bd) from versao")), VERSAO_BANCO_ATUAL);
    auto t = c->exec(QStringLiteral("select nome, ip, versao, data, status, tipo from terminal"));
    ASSERT_EQ(t->rows(), 1);
    EXPECT_EQ(t->value(0, 0).toString(), QStringLiteral("pdv-balcao"));
    EXPECT_EQ(t->value(0, 1).toString(), QStringLiteral("192.168.10.20"));
    EXPECT_EQ(t->value(0, 2).toString(), QStringLiteral("1.0.0.0"));
    // The value of the fixed clock, which shows that the registration takes its time from the
    // application clock and not from the database server.
    EXPECT_EQ(t->value(0, 3).toDateTime(), QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
    EXPECT_EQ(t->value(0, 4).toInt(), 0);
    EXPECT_EQ(t->value(0, 5).toString(), QStringLiteral("SERVIDOR"));

    // The settings files of a new computer, with their defaults.
    const ini::IniFile cfg(caminho(QStringLiteral("configuracao.ini")));
    EXPECT_EQ(cfg.ReadString(QStringLiteral("GERAL"), QStringLiteral("COLUNAS"), QString()), QStringLiteral("48"));
    EXPECT_EQ(cfg.ReadString(QStringLiteral("GERAL"), QStringLiteral("EDNFCETENTATIVAS"), QString()), QStringLiteral("5"));
    EXPECT_EQ(cfg.ReadString(QStringLiteral("GERAL"), QStringLiteral("CKUTILIZANFE"), QString()), QStringLiteral("0"));
    // ... and what the schema upgrade wrote on its way.
    EXPECT_EQ(cfg.ReadString(QStringLiteral("GERAL"), QStringLiteral("MESAS_LIVRES"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(caminho(QStringLiteral("CONF/CONFIGURACAO.XML"))));

    Tfrmmenu* menu = inicio.frmmenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Vabro Fiscal - 1.0.0.0"));
    EXPECT_EQ(menu->lblAjuda->text(), QStringLiteral("Precisa de ajuda?"));
    EXPECT_TRUE(menu->lblVersao->text().startsWith(QStringLiteral("IP: 192.168.10.20    Versão: 1.0.0.0")));
    EXPECT_TRUE(menu->lblBKP->isHidden());
    EXPECT_EQ(inicio.frmCarregandoSistema(), nullptr);
    ASSERT_NE(inicio.DM(), nullptr);
    EXPECT_TRUE(inicio.DM()->Conexao().Connected());
    // The data module holds a session of its own, so its work does not share a transaction with
    // the main connection.
    EXPECT_NE(inicio.DM()->Conexao().backendPid(), frmmenu().Conexao().backendPid());
    EXPECT_NE(inicio.frmCpfVenda(), nullptr);

    EXPECT_EQ(Projeto.iEmp, 1);
    EXPECT_EQ(Projeto.sEmp, QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA"));
    EXPECT_EQ(Projeto.sEmpFantasia, QStringLiteral("RESTAURANTE KESTROVA"));
    EXPECT_EQ(Projeto.ConfigTamanhoGrid, 200);
    EXPECT_TRUE(Projeto.bUsaControleEstoque);
    EXPECT_FALSE(Projeto.ModoFiscal);
    // Compares whole lists, so the order in which the timers were recorded matters as well as
    // their names. A timer added to the start has to be added here at the same position.
    EXPECT_EQ(timers, (QStringList{QStringLiteral("TmImpMobile"), QStringLiteral("TmrPedidosIntegracao"),
                                   QStringLiteral("TimerMensagens"), QStringLiteral("TmrWhats"),
                                   QStringLiteral("TimerAtualizacao")}));
    // The company data of this database is complete, so the company screen is not requested. The
    // test with a blank postal code shows the opposite.
    EXPECT_TRUE(abasEmpresa.isEmpty());
  }

  // The next start on the same computer: the same row, its version written again.
  c->exec(QStringLiteral("update terminal set versao = '0.9.0.0', tipo = 'X'"));
  // Imitates a new run of the program within the same process: the shared services are reset and
  // the old connection is detached before the configuration is written again.
  MenuServices::instance().reiniciar();
  MenuServices::instance().setConexao(nullptr);
  // Set before configurarBanco(), as in the appearance test. This entry is what changes the
  // computer from SERVIDOR in the first start to TERMINAL in the second.
  extrasConfig = "[SISTEMA_TIPOPC]\r\nTIPOPC=1\r\n";
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  {
    ScriptedDialogs d;
    ProgramStart inicio;
    ASSERT_TRUE(inicio.Iniciar());
    auto t = c->exec(QStringLiteral("select versao, tipo from terminal"));
    ASSERT_EQ(t->rows(), 1);
    EXPECT_EQ(t->value(0, 0).toString(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(t->value(0, 1).toString(), QStringLiteral("TERMINAL"));
    EXPECT_TRUE(inicio.frmmenu()->lblVersao->text().endsWith(QStringLiteral("PC: TERMINAL")));
  }
}

// A field holding just blanks counts as missing. The gap leads to a message and a request for the
// company screen, but it does not stop the start.
TEST_F(PrimeiroInicioTest, DadosDaEmpresaIncompletosPedemATelaDaEmpresa) {
  kvtest::TestDatabase banco;
  auto c = banco.connect();
  c->exec(QStringLiteral("update empresas set cep_003 = '  ' where emp_001 = 1"));
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Dados da empresa estão incompletos."));
  ProgramStart inicio;
  ASSERT_TRUE(inicio.Iniciar());
  // One entry in the list: the screen was requested exactly once.
  EXPECT_EQ(abasEmpresa, QList<int>{-1});
  EXPECT_EQ(inteiro(*c, QStringLiteral("select count(*) from terminal")), 1) << "the start goes on after the screen";
}

// A login hook that returns false ends the start before the data module is created. The program is
// then marked as ending, without any dialog.
TEST_F(PrimeiroInicioTest, UmLoginCanceladoEncerraOPrograma) {
  kvtest::TestDatabase banco;
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  MenuServices::instance().ganchos().Logar = [] { return false; };
  ScriptedDialogs d;
  ProgramStart inicio;
  EXPECT_FALSE(inicio.Iniciar());
  EXPECT_TRUE(frmmenu().encerrando());
  EXPECT_EQ(inicio.DM(), nullptr);
}

TEST_F(PrimeiroInicioTest, UmErroNaCriacaoOuNaExibicaoVaiAoGanchoEOInicioContinua) {
  kvtest::TestDatabase banco;
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  auto c = banco.connect();
  // Dropped through the test's connection before the start, so that both statements on this table
  // fail with the same server message.
  c->exec(QStringLiteral("drop table terminal"));
  bool logou = false;
  // Assigns and returns true in one step: the flag records that the hook was called, and the login
  // itself would have succeeded.
  MenuServices::instance().ganchos().Logar = [&] { return logou = true; };
  ScriptedDialogs d;
  // The registration fails while the window is created, the version write while it is shown.
  d.expectMessage(QStringLiteral("Vabro Food"), QStringLiteral("relation \"terminal\" does not exist")).times(2);
  ProgramStart inicio;
  EXPECT_TRUE(inicio.Iniciar());
  EXPECT_FALSE(logou) << "the steps after the failing one do not run";
  ASSERT_NE(inicio.frmmenu(), nullptr);
  EXPECT_TRUE(inicio.frmmenu()->isVisible());
  EXPECT_NE(inicio.DM(), nullptr);
  EXPECT_EQ(inicio.frmCarregandoSistema(), nullptr) << "the splash goes even when the showing failed";
}

// ---------------------------------------------------------------- restaurant and shop

class AparenciaInicioTest : public InicioTest {};

// Each case changes the line of business in the same database, starts the program from the
// beginning and compares the whole look. The value 2 separates the two rules: it hides the
// table-service items as 1 does, yet keeps the caption, title and side buttons of 0.
TEST_F(AparenciaInicioTest, LegendaLinhaDeInformacaoEComandosDeRestauranteELoja) {
  struct Caso {
    int ramo;
    bool terminal;  // config.ini TIPOPC=1
    QString legenda;
    QString titulo;
    bool visualLoja;     // M1, btMesa ... hidden
    bool botoesMercado;  // "Inventário", "Etiqueta", "Por Vendedores"
  };
  const Caso casos[] = {
      {0, false, QStringLiteral("Vabro Fiscal - 1.0.0.0"), QStringLiteral("Vabro Food"), false, false},
      {1, true, QStringLiteral("Vabro Mercado"), QStringLiteral("Vabro Mercado"), true, true},
      // Any value but 0 is a shop for the screen; only 1 is a shop for the caption and side buttons.
      {2, false, QStringLiteral("Vabro Fiscal - 1.0.0.0"), QStringLiteral("Vabro Food"), true, false},
  };
  kvtest::TestDatabase banco;
  auto c = banco.connect();
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ramo);
    MenuServices::instance().reiniciar();
    MenuServices::instance().setConexao(nullptr);
    // Stands in for the login and supplies what the information line shows. The order counts: the
    // company number is set first, then the company query is reopened, and its name field is read
    // last.
    MenuServices::instance().ganchos().Logar = [] {
      Projeto.iEmp = 1;
      frmmenu().ReabrirEmpresa();
      Projeto.sEmp = frmmenu().qrEmpresa().FieldByName(QStringLiteral("emp_002")).AsString();
      Projeto.sUsuario = QStringLiteral("MARIA");
      return true;
    };
    c->exec(QStringLiteral("update empresas set ramo_atividade = $1"), {QVariant(k.ramo)});
    // The empty value is needed too: without it the third case would inherit TIPOPC=1 from the
    // second and show TERMINAL instead of SERVIDOR.
    extrasConfig = k.terminal ? QByteArray("[SISTEMA_TIPOPC]\r\nTIPOPC=1\r\n") : QByteArray();
    // Turns on the vouchers, so their button must show in each case, while the btVendasGuia
    // button, for which nothing is set here, stays hidden.
    escrever(QStringLiteral("configuracao.ini"), "[GERAL]\r\nUTILIZAR_VALES=1\r\n");
    configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
    ScriptedDialogs d;
    ProgramStart inicio;
    ASSERT_TRUE(inicio.Iniciar());
    Tfrmmenu* m = inicio.frmmenu();

    EXPECT_EQ(m->windowTitle(), k.legenda);
    EXPECT_EQ(frmmenu().TituloAplicacao(), k.titulo);
    // Compares the complete text, including the runs of spaces between its parts. The ending alone
    // depends on the case, through TIPOPC.
    EXPECT_EQ(m->lblVersao->text(),
              QStringLiteral("IP: 192.168.10.20    Versão: 1.0.0.0         KESTROVA COMERCIO DE ALIMENTOS LTDA     "
                             "Cnpj: 47321586000150     Operador: MARIA     PC: ") +
                  (k.terminal ? QStringLiteral("TERMINAL") : QStringLiteral("SERVIDOR")));
    EXPECT_EQ(m->lblContato->text(), QStringLiteral("Fale conosco no número "));

    for (QAction* a : {m->M1, m->M4, m->B1, m->I1, m->O2, m->G2, m->H2, m->H3, m->btMesa, m->btBalcao, m->btTouch})
      EXPECT_EQ(a->isVisible(), !k.visualLoja) << a->objectName().toStdString();
    // Delivery and point of sale belong to both kinds of business, so these two stay visible
    // whatever the value.
    for (QAction* a : {m->btDelivery, m->btPdv}) EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    // The side panels offer what the items offer.
    for (QToolButton* b : {m->btPainelMesas, m->btPainelBalcao, m->btPainelTouch, m->btPainelCadastroMesas,
                           m->btPainelGarcom, m->btPainelTransfItens, m->btPainelTransfMesas})
      EXPECT_EQ(!b->isHidden(), !k.visualLoja) << b->objectName().toStdString();
    EXPECT_TRUE(m->btNfe->isVisible());
    // isHidden() reports the button's own state. isVisible() would also be false for a button
    // whose parent panel is not on screen, and the check would then say nothing about the rule.
    for (QToolButton* b : {m->btRelatorioInventario, m->btRelatorioEtiqueta, m->btVendasVendedor})
      EXPECT_EQ(!b->isHidden(), k.botoesMercado) << b->objectName().toStdString();
    EXPECT_FALSE(m->btVales->isHidden());
    EXPECT_TRUE(m->btVendasGuia->isHidden());
  }
}

// Brings two independent notices into one start: the backup label, and the update that is due
// because another terminal is registered with a higher version.
TEST_F(AparenciaInicioTest, AvisoDeBackupEOutroTerminalMaisNovo) {
  kvtest::TestDatabase banco;
  auto c = banco.connect();
  c->exec(QStringLiteral("insert into terminal (nome, ip, versao, status) values ('CAIXA2', '10.0.0.2', '1.0.1.0', 0)"));
  configurarBanco(QStringLiteral("127.0.0.1"), banco.name());
  GanchosMenu& g = MenuServices::instance().ganchos();
  // Three days without a backup reveal the label, and the number goes into its text. In the
  // first-start test, which does not set this hook, the label stays hidden.
  g.DiasSemBackup = [] { return 3; };
  g.InternetDisponivel = [] { return true; };
  QList<bool> atualizacoes;
  // Records the argument of each call, so the final comparison proves both that the update was
  // requested once and that it was passed true.
  g.AtualizarVersao = [&](bool fundo) { atualizacoes << fundo; };
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Este terminal precisa ser atualizado!"));
  ProgramStart inicio;
  ASSERT_TRUE(inicio.Iniciar());
  EXPECT_FALSE(inicio.frmmenu()->lblBKP->isHidden());
  EXPECT_EQ(inicio.frmmenu()->lblBKP->text(), QStringLiteral("ATENÇÃO: Sem Backup a mais de 3 dias"));
  EXPECT_EQ(atualizacoes, QList<bool>{true});
}

}  // namespace
