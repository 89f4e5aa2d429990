// The SQL console: how a text is split and run, where the release code is
// asked, what reaches LOG_SCRIPT, and the database's message on errors.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "admin/manutencao/ScriptSql.h"
#include "admin/manutencao/TfrmExecutarScript.h"
#include "platform/app/Clock.h"
#include "platform/security/Segredos.h"

namespace {

TEST(ScriptSql, StatementsAreSplitOnlyAtSemicolonsOutsideQuotesBodiesAndComments) {
  struct Caso {
    const char* texto;
    QStringList esperado;
  } casos[] = {
      {"delete from a; delete from b;", {"delete from a", "delete from b"}},
      {"select 'a;b'; select 2", {"select 'a;b'", "select 2"}},
      {"insert into t values ('it''s; here')", {"insert into t values ('it''s; here')"}},
      {"select E'a\\';b'; select 3", {"select E'a\\';b'", "select 3"}},
      {"update \"tab;ela\" set x = 1", {"update \"tab;ela\" set x = 1"}},
      {"create function f() returns int as $$ begin x := 1; return 2; end $$ language plpgsql; select f()",
       {"create function f() returns int as $$ begin x := 1; return 2; end $$ language plpgsql", "select f()"}},
      {"do $corpo$ begin perform '$x$;'; end $corpo$; select 1", {"do $corpo$ begin perform '$x$;'; end $corpo$", "select 1"}},
      {"select $1; select a$b; select 2", {"select $1", "select a$b", "select 2"}},
      {"-- a; b\nselect 1; /* x; /* y; */ z; */ select 2", {"-- a; b\nselect 1", "/* x; /* y; */ z; */ select 2"}},
      {"select 1;;  ; -- só um comentário\n /* e outro */", {"select 1"}},
      {"  ", {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(DividirComandosSql(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(ScriptSql, QueriesCommandsAndTheTextsThatNeedTheCode) {
  EXPECT_TRUE(EhConsultaScript("SELECT * from venda"));
  EXPECT_TRUE(EhConsultaScript("select"));
  EXPECT_FALSE(EhConsultaScript(" select 1"));  // a leading blank: a command
  EXPECT_FALSE(EhConsultaScript("with x as (select 1) select * from x"));
  for (const char* t : {"delete from venda", "TRUNCATE caixa", "drop database \"KAVRIMO\"", "Drop table x"})
    EXPECT_TRUE(ExigeCodigoLiberacao(t)) << t;
  for (const char* t : {"update setor_estoque_material set quantidade = 0", "insert into t values (1)"})
    EXPECT_FALSE(ExigeCodigoLiberacao(t)) << t;
}

TEST(ScriptSql, TheReleaseCodeIsSixDigitsOfTheDayUnderTheInstallationsKey) {
  QTemporaryDir d;
  seg::DefinirArquivoChaveInstalacao(d.filePath("chave_instalacao.key"));
  const QDate dia(2025, 3, 1);
  const QString codigo = CodigoLiberacaoDia(dia);
  EXPECT_EQ(codigo.size(), 6);
  EXPECT_TRUE(std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); }));
  EXPECT_EQ(CodigoLiberacaoDia(dia), codigo);
  QSet<QString> mes;
  for (int i = 0; i < 30; ++i) mes.insert(CodigoLiberacaoDia(dia.addDays(i)));
  EXPECT_GE(mes.size(), 28);
  QTemporaryDir outra;
  seg::DefinirArquivoChaveInstalacao(outra.filePath("chave_instalacao.key"));
  EXPECT_NE(CodigoLiberacaoDia(dia), codigo);
  seg::DefinirArquivoChaveInstalacao(QString());
}

class ExecutarScriptTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    kvtest::DbTest::SetUp();
    kvtest::ensureQApplication();
    app::setClock([] { return QDateTime(QDate(2025, 3, 1), QTime(10, 0)); });
    conn().exec("delete from log_script");
    conn().exec("delete from ceps");
    conn().exec("insert into ceps (cep_001, cep_002) values (1, '60000-001'), (2, '60000-002'), (3, '60000-003')");
    form = std::make_unique<TfrmExecutarScript>();
    form->FormShow();
  }
  void TearDown() override {
    form.reset();
    kvtest::DbTest::TearDown();
  }
  void executar(const QString& texto) {
    form->MemoScript->setPlainText(texto);
    form->btExecutarClick();
  }
  int ceps() { return conn().exec("select count(*) from ceps")->value(0, 0).toInt(); }
  // The LOG_SCRIPT rows, "tipo:text".
  QStringList log() {
    auto r = conn().exec("select tipo, script, usuario from log_script order by data, script");
    QStringList l;
    for (int i = 0; i < r->rows(); ++i) l << r->value(i, 0).toString() + ":" + r->value(i, 1).toString();
    return l;
  }
  static QString codigoDeHoje() { return CodigoLiberacaoDia(QDate(2025, 3, 1)); }
  std::unique_ptr<TfrmExecutarScript> form;
};

TEST_F(ExecutarScriptTest, AQueryFillsTheGridAndIsLoggedAsAQuery) {
  ScriptedDialogs d;
  const QString consulta = "SELECT cep_001, cep_002 from ceps order by 1";
  executar(consulta);
  EXPECT_EQ(form->cxGrid1->gridModel()->ColumnCount(), 2);
  EXPECT_EQ(form->qrDados->RecordCount(), 3);
  EXPECT_TRUE(form->LblTempoExecucao->isVisibleTo(form.get()));
  EXPECT_TRUE(form->LblTempoExecucao->text().startsWith("Tempo de execução: "));
  EXPECT_TRUE(form->LblTempoExecucao->text().endsWith(" (milisegundos) Registros: 3"));
  EXPECT_EQ(form->MemoScript->toPlainText(), consulta);  // the box keeps it
  EXPECT_EQ(log(), QStringList{"0:" + consulta});

  // A failing query leaves the grid without columns and is not logged.
  d.expectMessage("Erro").containing("Erro na execução do comando. Detalhe: ");
  executar("select coluna_que_nao_existe from ceps");
  EXPECT_EQ(form->cxGrid1->gridModel()->ColumnCount(), 0);
  EXPECT_EQ(log().size(), 1);
}

TEST_F(ExecutarScriptTest, CommandsRunOneByOneAndTheBoxIsEmptied) {
  ScriptedDialogs d;
  // A leading blank makes a query text a command; no release code without delete/truncate/drop.
  d.expectMessage("Atenção", "Script realizado com sucesso!");
  executar(" select 1");
  EXPECT_TRUE(form->MemoScript->toPlainText().isEmpty());

  d.expectMessage("Atenção", "Script realizado com sucesso!");
  const QString funcao =
      "create or replace function kv_teste_f() returns int as $$\nbegin\n  perform 1;\n  return 42;\nend\n$$ "
      "language plpgsql;\nupdate ceps set cep_003 = 'x' where cep_001 <= 2;\n";
  executar(funcao);
  EXPECT_EQ(conn().exec("select kv_teste_f()")->value(0, 0).toInt(), 42);  // the body ran whole
  EXPECT_TRUE(form->LblTempoExecucao->text().endsWith(" (milisegundos) Registros Afetados: 2"));
  EXPECT_EQ(log(), (QStringList{"1: select 1", "1:" + funcao}));
}

TEST_F(ExecutarScriptTest, DeleteTruncateAndDropAskForTheDaysCode) {
  ScriptedDialogs d;
  d.expectInput("Senha!").answer("000000" == codigoDeHoje() ? "111111" : "000000");
  d.expectMessage("Atenção", "Senha inválida!");
  executar("delete from ceps where cep_001 = 1");
  EXPECT_EQ(ceps(), 3);
  EXPECT_EQ(form->MemoScript->toPlainText(), "delete from ceps where cep_001 = 1");

  d.expectInput("Senha!").cancel();
  d.expectMessage("Atenção", "Senha inválida!");
  form->LimparBase1Click();  // DROP DATABASE of the preset: asked too
  EXPECT_EQ(form->MemoScript->toPlainText(), "DROP DATABASE \"KAVRIMO\";");
  form->btExecutarClick();

  d.expectInput("Senha!").answer(codigoDeHoje());
  d.expectMessage("Atenção", "Script realizado com sucesso!");
  executar("delete from ceps where cep_001 = 1; truncate log_script");
  EXPECT_EQ(ceps(), 2);
  EXPECT_EQ(log(), QStringList{"1:delete from ceps where cep_001 = 1; truncate log_script"});

  d.clearShown();
  d.expectMessage("Atenção", "Script realizado com sucesso!");
  executar("update ceps set cep_003 = 'só update'");  // no code asked
  EXPECT_EQ(d.shown().size(), 1u);

  // A query text that goes on after its SELECT: the server would run the rest too.
  d.clearShown();
  d.expectInput("Senha!").answer("000000" == codigoDeHoje() ? "111111" : "000000");
  d.expectMessage("Atenção", "Senha inválida!");
  executar("select 1; delete from ceps");
  EXPECT_EQ(ceps(), 2);
  EXPECT_EQ(d.shown().size(), 2u);
  d.expectInput("Senha!").answer(codigoDeHoje());
  executar("SELECT 1; delete from ceps where cep_001 = 2; select count(*) from ceps");
  EXPECT_EQ(ceps(), 1);
  d.clearShown();
  executar("select 'delete' as palavra;");  // one statement: a query as ever, no code asked
  EXPECT_TRUE(d.shown().empty());
  EXPECT_EQ(form->qrDados->RecordCount(), 1);
}

TEST_F(ExecutarScriptTest, AnErrorShowsTheDatabasesMessageAndKeepsWhatRanBefore) {
  ScriptedDialogs d;
  d.expectMessage("Erro").containing("Erro na execução do comando. Detalhe: ").containing("tabela_que_nao_existe");
  const QString texto = "insert into ceps (cep_001) values (10); update tabela_que_nao_existe set x = 1; "
                        "insert into ceps (cep_001) values (11)";
  executar(texto);
  EXPECT_EQ(conn().exec("select count(*) from ceps where cep_001 = 10")->value(0, 0).toInt(), 1);
  EXPECT_EQ(conn().exec("select count(*) from ceps where cep_001 = 11")->value(0, 0).toInt(), 0);
  EXPECT_EQ(form->MemoScript->toPlainText(), texto);
  EXPECT_TRUE(log().isEmpty());

  d.expectMessage("Atenção", "Preenche o comando.");
  executar("  \n ");
}

TEST_F(ExecutarScriptTest, AScriptLongerThanTheLogColumnRunsAndIsLoggedCut) {
  ScriptedDialogs d;
  d.expectMessage("Atenção", "Script realizado com sucesso!");
  const QString longo = "update ceps set cep_003 = 'a' where cep_001 = 1; -- " + QString(6000, 'x');
  executar(longo);
  const QStringList l = log();
  ASSERT_EQ(l.size(), 1);
  EXPECT_EQ(l[0], "1:" + longo.left(5000));
}

TEST_F(ExecutarScriptTest, KeysAndPresets) {
  ScriptedDialogs d;
  form->MemoScript->setPlainText("select 1");
  int f5 = Qt::Key_F5;
  form->FormKeyDown(f5, Qt::NoModifier);
  EXPECT_EQ(f5, 0);
  EXPECT_EQ(log().size(), 1);

  struct Caso {
    void (TfrmExecutarScript::*preset)();
    int linhas;
    const char* ultima;
  } casos[] = {
      {&TfrmExecutarScript::LimparCaixas1Click, 8, "delete from caixa;"},
      {&TfrmExecutarScript::LimparVendas1Click, 7, "delete from venda;"},
      {&TfrmExecutarScript::LimparEstoque1Click, 4, "update setor_estoque_material set quantidade = 0;"},
      {&TfrmExecutarScript::LimparProdutos1Click, 12, "delete from materiais;"},
  };
  for (const Caso& c : casos) {
    (form.get()->*c.preset)();
    const QStringList linhas = form->MemoScript->toPlainText().split('\n');
    EXPECT_EQ(linhas.size(), c.linhas) << c.ultima;
    EXPECT_EQ(linhas.last(), c.ultima);
  }
  EXPECT_EQ(ceps(), 3);  // presets only fill the box

  int esc = Qt::Key_Escape;
  form->FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(form->Fechado());
}

}  // namespace
