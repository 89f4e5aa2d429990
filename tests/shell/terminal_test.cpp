// This computer as a terminal: its name, its TERMINAL row, the version check
// against the other terminals, its NFC-e series, the item marks and the
// company data check.
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/app/Clock.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Terminal.h"
#include "start_apoio.h"

namespace {

// Each test starts with an empty terminal table and default hooks, on a computer whose name and
// address are fixed by the member below.
class TerminalTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    kvtest::DbTest::SetUp();
    frmmenu().restaurarGanchos();
    conn().exec(QStringLiteral("delete from terminal"));
  }
  void TearDown() override {
    // Tests install hooks that capture their local variables by reference. Restoring the defaults
    // here keeps a later call from reaching variables that no longer exist.
    frmmenu().restaurarGanchos();
    kvtest::DbTest::TearDown();
  }
  // Replaces the whole config.ini, so keys from an earlier case do not survive. A failed ASSERT
  // leaves only this helper, not the test that called it.
  void config(const QByteArray& texto) {
    QFile f(programDir() + QStringLiteral("/config.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
  }
  // No row and a NULL value both come back as 0; use it only where that difference does not
  // matter.
  long long inteiro(const QString& sql) {
    auto r = conn().exec(sql);
    return r->rows() == 0 || r->isNull(0, 0) ? 0 : r->value(0, 0).toLongLong();
  }

  // Installed as the system service when the fixture is constructed, before SetUp runs, and
  // removed after TearDown. Changing its fields in a test changes what the routines see from then
  // on.
  starttest::ComputadorFixo computador;
};

TEST_F(TerminalTest, PrimeiroInicioGravaUmaLinhaEOsSeguintesSoOTipo) {
  // A fixed clock lets the stored date be compared exactly.
  app::setClock([] { return QDateTime(QDate(2026, 5, 2), QTime(18, 4, 5)); });
  // The table is empty, so this call inserts the row; the later calls in the loop find it by name
  // and update it.
  RegistrarTerminal();
  auto t = conn().exec(QStringLiteral("select nome, ip, versao, data, status, tipo from terminal"));
  ASSERT_EQ(t->rows(), 1);
  EXPECT_EQ(t->value(0, 0).toString(), QStringLiteral("pdv-balcao"));
  EXPECT_EQ(t->value(0, 1).toString(), QStringLiteral("192.168.10.20"));
  EXPECT_EQ(t->value(0, 2).toString(), QStringLiteral("1.0.0.0"));
  EXPECT_EQ(t->value(0, 3).toDateTime(), QDateTime(QDate(2026, 5, 2), QTime(18, 4, 5)));
  EXPECT_EQ(t->value(0, 4).toInt(), 0);
  EXPECT_EQ(t->value(0, 5).toString(), QStringLiteral("SERVIDOR"));

  struct Caso {
    QByteArray config;
    const char* tipo;
  };
  const Caso casos[] = {
      {"[SISTEMA_TIPOPC]\r\nTIPOPC=1\r\n", "TERMINAL"},
      {"[SISTEMA_TIPOPC]\r\nTIPOPC=0\r\n", "SERVIDOR"},
      {"[BANCO_DADOS]\r\nSERVER=x\r\n", "SERVIDOR"},  // the key missing
  };
  for (const Caso& c : casos) {
    config(c.config);
    // The address differs from the stored one, so the check below can tell an untouched column
    // from one rewritten with the same value.
    computador.ip = QStringLiteral("10.9.9.9");
    RegistrarTerminal();
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from terminal")), 1);
    auto r = conn().exec(QStringLiteral("select tipo, ip from terminal"));
    EXPECT_EQ(r->value(0, 0).toString(), QLatin1String(c.tipo));
    EXPECT_EQ(r->value(0, 1).toString(), QStringLiteral("192.168.10.20")) << "an existing row keeps its address";
  }

  // An old version is planted so that the value read back can only come from GravarVersaoTerminal.
  conn().exec(QStringLiteral("update terminal set versao = '0.1.0.0'"));
  GravarVersaoTerminal();
  EXPECT_EQ(conn().exec(QStringLiteral("select versao from terminal"))->value(0, 0).toString(), QStringLiteral("1.0.0.0"));
}

TEST_F(TerminalTest, ComparacaoDeVersoes) {
  struct Caso {
    const char *atual, *requerida;
    bool desatualizada, comparavel;
  };
  const Caso casos[] = {
      {"1.0.0.0", "1.0.0.0", false, true},  {"1.0.0.0", "1.0.0.1", true, true},
      {"1.2.0.0", "1.10.0.0", true, true},  {"2.0.0.0", "1.9.9.9", false, true},
      {"1.0.0.9", "1.0.1.0", true, true},   {"1.0.0.0", "1.0.0", false, false},
      {"1.0.0.0", "versao", false, false},  {"1.0.0.0", "", false, false},
  };
  for (const Caso& c : casos) {
    // Starts false, so a true result must have been set by the routine.
    bool ok = false;
    EXPECT_EQ(VersaoDesatualizada(QString::fromLatin1(c.atual), QString::fromLatin1(c.requerida), &ok), c.desatualizada)
        << c.atual << " / " << c.requerida;
    EXPECT_EQ(ok, c.comparavel) << c.atual << " / " << c.requerida;
  }
}

TEST_F(TerminalTest, AvisoQuandoOutroTerminalTemVersaoMaisNova) {
  struct Caso {
    const char* nome;
    QString linhas;  // other terminals: "(nome, versao, flag_mobile)"
    bool internet;
    bool avisa;
  };
  const Caso casos[] = {
      {"mesma versão", QStringLiteral("('CAIXA2', '1.0.0.0', null)"), true, false},
      {"versão mais antiga", QStringLiteral("('CAIXA2', '0.9.8.0', false)"), true, false},
      {"mais nova sem marca de celular", QStringLiteral("('CAIXA2', ' 1.0.0.5 ', null)"), true, true},
      {"mais nova num celular", QStringLiteral("('TABLET', '9.0.0.0', true)"), true, false},
      {"mais nova sem internet", QStringLiteral("('CAIXA2', '1.1.0.0', false)"), false, false},
      {"versão ilegível passa", QStringLiteral("('A', 'x.y', false), ('B', '1.0.1.0', false)"), true, true},
      {"a própria linha não conta", QStringLiteral("('pdv-balcao', '3.0.0.0', false)"), true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().exec(QStringLiteral("delete from terminal"));
    conn().exec(QStringLiteral("insert into terminal (nome, versao, flag_mobile) values ") + c.linhas);
    QList<bool> atualizacoes;
    GanchosMenu& g = frmmenu().ganchos();
    // Both hooks refer to variables of this iteration and are replaced in the next one before the
    // check runs again.
    g.InternetDisponivel = [&] { return c.internet; };
    g.AtualizarVersao = [&](bool fundo) { atualizacoes << fundo; };
    ScriptedDialogs d;
    // Scripted only for the cases that warn; the others expect no dialog.
    if (c.avisa) d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Este terminal precisa ser atualizado!"));
    VerificaVersaoTerminais();
    // Comparing the whole list also catches a second update request or one made with false.
    EXPECT_EQ(atualizacoes, c.avisa ? QList<bool>{true} : QList<bool>{});
  }
}

// With the per-terminal setting off, the series comes from the session's company. With it on, the
// terminal's own series is used, and a zero, NULL or absent one falls back to company 1, not to
// the session's company: that is why 5 is expected while the session is on company 2, whose series
// is 2.
TEST_F(TerminalTest, SerieDaNFCe) {
  struct Caso {
    const char* nome;
    bool porTerminal;
    // The text "null" becomes an SQL NULL in an existing row, whereas a null pointer means that no
    // row is inserted.
    const char* linhaTerminal;  // SERIE_NFCE of this terminal's row; null: no row
    int serieEsperada;
  };
  const Caso casos[] = {
      {"da empresa da sessão", false, "7", 2},
      {"do terminal", true, "7", 7},
      {"terminal com série 0 usa a empresa", true, "0", 5},
      {"terminal sem série usa a empresa", true, "null", 5},
      {"sem linha do terminal", true, nullptr, 5},
  };
  // The two companies get different series so that the result shows which one was read.
  conn().exec(QStringLiteral("update empresas set serie_nfce = 5 where emp_001 = 1"));
  conn().exec(QStringLiteral("insert into empresas (emp_001, emp_002, emp_004, serie_nfce) values (2, 'FILIAL', '1', 2)"));
  Projeto.iEmp = 2;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().exec(QStringLiteral("delete from terminal"));
    if (c.linhaTerminal)
      conn().exec(QStringLiteral("insert into terminal (nome, serie_nfce) values ('pdv-balcao', %1)").arg(QLatin1String(c.linhaTerminal)));
    // Written in every case, because the setting would otherwise carry over from the previous one.
    frmmenu().GravaBoolean(QStringLiteral("NFCE_CONFIG_TERMINAL"), c.porTerminal);
    EXPECT_EQ(SerieNFCeTerminal(), c.serieEsperada);
  }
}

TEST_F(TerminalTest, MarcarTerminalItemAcrescentaANotaMesmoSemObservacao) {
  // One item without a note and one with 'X'. In SQL, joining text to NULL gives NULL, so the
  // first item shows whether the mark survives a missing note.
  conn().exec(QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, ite_006) values (900, 1, 1, null), (900, 1, 2, 'X')"));
  MarcarTerminalItem(900, 1, QStringLiteral("A"));
  // The second mark is added after the first, taking the note from NULL to A and then AB.
  MarcarTerminalItem(900, 1, QStringLiteral("B"));
  auto r = conn().exec(QStringLiteral("select ite_006, nome_terminal from vendaitem where ven_001 = 900 order by ite_001"));
  EXPECT_EQ(r->value(0, 0).toString(), QStringLiteral("AB"));
  EXPECT_EQ(r->value(0, 1).toString(), QStringLiteral("pdv-balcao"));
  EXPECT_EQ(r->value(1, 0).toString(), QStringLiteral("X")) << "other items stay as they were";
  EXPECT_TRUE(r->isNull(1, 1));

  conn().exec(QStringLiteral("insert into venda (ven_001, emp_001, terminal_abertura) values (900, 1, 'CAIXA3')"));
  EXPECT_EQ(BuscarTerminalAbertura(900), QStringLiteral("CAIXA3"));
  // A sale that does not exist gives an empty name rather than an error.
  EXPECT_EQ(BuscarTerminalAbertura(901), QString());
}

// Incomplete data give a message, open the company screen and select that company for the session.
// With no company at all the screen opens without a message, and complete data do nothing.
TEST_F(TerminalTest, DadosDaEmpresa) {
  struct Caso {
    const char* nome;
    QString alteracao;  // SQL run before the check
    bool mensagem;
    bool tela;
    // Compared only when a message is expected; in the other cases the name must be empty.
    QString sEmp;  // Projeto.sEmp afterwards
  };
  const Caso casos[] = {
      {"completos", QString(), false, false, QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA")},
      {"bairro vazio", QStringLiteral("update empresas set cep_003 = ''"), true, true,
       QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA")},
      {"fantasia nula", QStringLiteral("update empresas set emp_003 = null"), true, true,
       QStringLiteral("KESTROVA COMERCIO DE ALIMENTOS LTDA")},
      {"sem empresa", QStringLiteral("delete from empresas"), false, true, QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Never committed, so each case's change is undone at the end of its iteration and the next
    // one starts from the original company. This relies on the check reading through the same
    // connection, since another one would not see the uncommitted change.
    db::TransactionScope tx(conn());
    if (!c.alteracao.isEmpty()) conn().exec(c.alteracao);
    // Projeto is global and would otherwise keep the company chosen by the previous case.
    Projeto.iEmp = 0;
    QList<int> abas;
    frmmenu().ganchos().AbrirDadosEmpresa = [&](int aba) { abas << aba; };
    ScriptedDialogs d;
    if (c.mensagem) d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Dados da empresa estão incompletos."));
    VerificaDadosEmpresa();
    // The screen must be requested exactly once, with -1 as its tab argument, or not at all.
    EXPECT_EQ(abas, c.tela ? QList<int>{-1} : QList<int>{});
    EXPECT_EQ(Projeto.iEmp, c.mensagem ? 1 : 0) << "incomplete data make that company the session's";
    EXPECT_EQ(Projeto.sEmp, c.mensagem ? c.sEmp : QString());
  }
}

}  // namespace
