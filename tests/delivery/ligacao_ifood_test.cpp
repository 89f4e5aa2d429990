// The iFood payment-code screen: the installed codes at their ids, the type
// filter, a typed mapping (checked against the payment methods), the default
// mapping (all of it or nothing, the operator's other rows kept) and the
// documentation page from its setting.
#include <gtest/gtest.h>

#include "admin/SchemaUpgrade.h"
#include "delivery/TfrmLigacaoIfood.h"
#include "platform/app/ServicoSistema.h"
#include "platform/ini/IniFile.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace kvtest {
namespace {

// Fixture that rebuilds the code table before each test and drives the form without showing it.
// Tests queue the answers in dialogos, call the form's handlers and read pgtos_ifood back through
// SQL.
class LigacaoIfoodTest : public DbTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because reinstalar needs the connection, and the QApplication
    // must exist before a test builds the form's widgets.
    DbTest::SetUp();
    ensureQApplication();
    // The codes as installed, unmapped: the version runs again over an empty table.
    reinstalar(QStringLiteral("delete from pgtos_ifood"));
  }
  // Runs version 138 again from a chosen starting state. The version counts as applied while its
  // row is in versao, so that row is deleted in the same script that runs the caller's changes.
  void reinstalar(const QString& antes) {
    ExecutaSQLTexto(antes + QStringLiteral("; delete from versao where versao_bd = 138"));
    ExecutaVersaoBanco(conn(), 138);
  }

  static QString texto(const QString& sql) {
    QString v;
    BuscarTexto(v, sql);
    return v;
  }
  // Also used with "insert ... returning id", so the statement passed in may write as well as
  // read.
  static int inteiro(const QString& sql) {
    int v = 0;
    BuscarInteiro(v, sql);
    return v;
  }
  // Ordered by for_001 so that the lowest id comes first should the name occur more than once.
  static int formaNaoIdentificada() {
    return inteiro(QStringLiteral("select for_001 from formapgto where for_002 = 'NAO IDENTIFICADA' order by for_001"));
  }
  // Returns -1 for an unmapped row, so that a null id_forma can be compared as a number.
  static int formaDe(int id) {
    return inteiro(QStringLiteral("select coalesce(id_forma, -1) from pgtos_ifood where id = %1").arg(id));
  }
  // FormShow is called by hand because the form is not displayed; after it the two lists are
  // filled.
  std::unique_ptr<TfrmLigacaoIfood> abrir() {
    auto f = std::make_unique<TfrmLigacaoIfood>(nullptr);
    f->FormShow();
    return f;
  }
  static QStringList codigos(TfrmLigacaoIfood& f) {
    QStringList r;
    auto& q = *f.qrPagamentosIfood;
    for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("code")).AsString();
    // Puts the cursor back on the first row, as the loop leaves it past the end.
    q.First();
    return r;
  }
  // Leaves the cursor on the row with the given code, which is the row that typing a method and
  // confirming then act on. FAIL records the error but returns from this helper alone, so the
  // calling test carries on.
  static void irPara(TfrmLigacaoIfood& f, const QString& code) {
    auto& q = *f.qrPagamentosIfood;
    for (q.First(); !q.Eof(); q.Next())
      if (q.FieldByName(QStringLiteral("code")).AsString() == code) return;
    FAIL() << code.toStdString();
  }

  ScriptedDialogs dialogos;
};

// Rows written with explicit ids do not advance a PostgreSQL sequence, so the version has to move
// it past them itself. With ids 1 to 77 in use, the insert without an id at the end must therefore
// get 78.
TEST_F(LigacaoIfoodTest, TheInstalledCodesSitAtTheirIdsAndTheSerialGoesPastThem) {
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pgtos_ifood where id between 1 and 77")), 77);
  // Counted over the whole table: together with the check above it shows that no code is installed
  // twice.
  EXPECT_EQ(inteiro(QStringLiteral("select count(distinct code) from pgtos_ifood")), 77);
  // The companion's codes, with the descriptions and types it writes itself.
  EXPECT_EQ(texto(QStringLiteral("select string_agg(code || '|' || descricao || '|' || tipo, ',' order by code)"
                                 " from pgtos_ifood where code in ('CASH', 'IFOOD_CREDIT', 'IFOOD_DEBIT',"
                                 " 'IFOOD_MEAL_VOUCHER', 'IFOOD_FOOD_VOUCHER', 'IFOOD_GIFT_CARD', 'IFOOD_WALLET',"
                                 " 'IFOOD_OTHER')")),
            QStringLiteral("CASH|DINHEIRO|-1,IFOOD_CREDIT|CARTÃO DE CRÉDITO OFFLINE|1,"
                           "IFOOD_DEBIT|CARTÃO DE DEBITO OFFLINE|1,IFOOD_FOOD_VOUCHER|VOUCHER|0,"
                           "IFOOD_GIFT_CARD|CARTEIRA DIGITAL IFOOD|0,IFOOD_MEAL_VOUCHER|TICKETS OFFLINE|1,"
                           "IFOOD_OTHER|OUTROS|0,IFOOD_WALLET|CARTEIRA DIGITAL|0"));
  EXPECT_EQ(texto(QStringLiteral("select code from pgtos_ifood where id = 16")), QStringLiteral("CASH"));
  // A code the companion adds later takes a free id.
  EXPECT_EQ(inteiro(QStringLiteral("insert into pgtos_ifood (code, descricao, tipo) values ('NOVO', 'NOVO', 0)"
                                   " returning id")),
            78);
}

TEST_F(LigacaoIfoodTest, RunningTheVersionAgainKeepsTheRowsAndTheirMapping) {
  // Three changes made before the version runs again: a mapping at id 3, a missing row at id 5 and
  // CASH moved from 16 to 200. The run must add back row 5, keep the 7 at row 3 and recognise CASH
  // by its code instead of its id.
  reinstalar(QStringLiteral("update pgtos_ifood set id_forma = 7 where id = 3;"
                             "delete from pgtos_ifood where id = 5;"
                             "update pgtos_ifood set id = 200 where code = 'CASH'"));
  EXPECT_EQ(formaDe(3), 7);
  EXPECT_EQ(texto(QStringLiteral("select code from pgtos_ifood where id = 5")), QStringLiteral("ELO"));
  // A code kept at another id is not written twice, and its id stays free.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pgtos_ifood where code = 'CASH'")), 1);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pgtos_ifood where id = 16")), 0);
}

TEST_F(LigacaoIfoodTest, TheTypeFilterListsOneTypeOrEveryRowInIdOrder) {
  auto f = abrir();
  EXPECT_EQ(f->cbTipo->currentText(), QStringLiteral("TODOS"));
  EXPECT_EQ(f->qrPagamentosIfood->RecordCount(), 77);
  EXPECT_EQ(codigos(*f).first(), QStringLiteral("IFOOD_CREDIT"));
  // The method list offers just the methods in state 4, so its size is compared with the same
  // condition in SQL.
  EXPECT_EQ(f->qrFormasPgto->RecordCount(), inteiro(QStringLiteral("select count(*) from formapgto where sit_001 = 4")));
  // The combo position also serves as the value of the tipo column, as the query below uses it
  // directly. Reordering the combo entries would break the filter.
  const struct {
    int posicao;
    const char* texto;
  } casos[] = {{TfrmLigacaoIfood::TipoOnline, "ONLINE"},
               {TfrmLigacaoIfood::TipoMaquina, "MAQUINA"},
               {TfrmLigacaoIfood::TipoVoucher, "VOUCHER"}};
  for (const auto& c : casos) {
    f->cbTipo->setCurrentIndex(c.posicao);
    const int esperado = inteiro(QStringLiteral("select count(*) from pgtos_ifood where tipo = %1").arg(c.posicao));
    // Without this check an empty list would pass, because the loop over its rows would compare
    // nothing.
    ASSERT_GT(esperado, 0);
    EXPECT_EQ(f->qrPagamentosIfood->RecordCount(), esperado) << c.texto;
    auto& q = *f->qrPagamentosIfood;
    for (q.First(); !q.Eof(); q.Next())
      EXPECT_EQ(q.FieldByName(QStringLiteral("tipo_descricao")).AsString(), QString::fromLatin1(c.texto));
  }
  f->cbTipo->setCurrentIndex(TfrmLigacaoIfood::TipoTodos);
  EXPECT_EQ(f->qrPagamentosIfood->RecordCount(), 77);
}

TEST_F(LigacaoIfoodTest, ATypedMethodIsWrittenForItsCodeAndAnUnknownOneIsRefused) {
  auto f = abrir();
  irPara(*f, QStringLiteral("PIX"));
  ASSERT_TRUE(f->edCodigoFormaSistema->typeText(QStringLiteral("1")));
  // The answer is queued before the click, since the handler asks its question while it runs.
  dialogos.expectQuestion(QStringLiteral("Deseja confirmar configuração?")).answer(ui::Yes);
  f->btConfirmarClick();
  EXPECT_TRUE(f->Fechado());
  EXPECT_EQ(inteiro(QStringLiteral("select id_forma from pgtos_ifood where code = 'PIX'")), 1);

  // A second form is needed because the accepted confirmation closed the first one.
  auto g = abrir();
  irPara(*g, QStringLiteral("PICPAY"));
  ASSERT_TRUE(g->edCodigoFormaSistema->typeText(QStringLiteral("987654")));
  dialogos.expectQuestion(QStringLiteral("Deseja confirmar configuração?")).answer(ui::Yes);
  dialogos.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Forma de pagamento 987654 não encontrada!"));
  // The unknown method is reported and then aborts the handler, so the screen stays open and the
  // row keeps its null.
  EXPECT_THROW(g->btConfirmarClick(), ui::AbortException);
  EXPECT_FALSE(g->Fechado());
  EXPECT_EQ(formaDe(58), -1);
  // Answered No, the screen stays open and writes nothing.
  g->qrPagamentosIfood->Cancel();
  // The refused 987654 has been cancelled, so this confirmation no longer carries the unknown
  // method and depends on the answer alone.
  dialogos.expectQuestion(QStringLiteral("Deseja confirmar configuração?")).answer(ui::No);
  g->btConfirmarClick();
  EXPECT_FALSE(g->Fechado());
}

TEST_F(LigacaoIfoodTest, TheDefaultMappingOverwritesTheListedRowsAndLeavesNoRowUnmapped) {
  // Starting point for both answers: rows 1 and 16 get methods that the default replaces, while
  // row 9 gets one that must survive. Row 10 stays null.
  ExecutaSQLTexto(QStringLiteral("update pgtos_ifood set id_forma = 2 where id in (1, 9);"
                                 "update pgtos_ifood set id_forma = 3 where id = 16"));
  auto f = abrir();
  dialogos.expectQuestion(QStringLiteral("Deseja utilizar a configuração padrão?")).answer(ui::No);
  f->btUsarPadraoClick();
  EXPECT_EQ(formaDe(1), 2);
  EXPECT_EQ(formaDe(10), -1);

  dialogos.expectQuestion(QStringLiteral("Deseja utilizar a configuração padrão?")).answer(ui::Yes);
  f->btUsarPadraoClick();
  const int naoIdentificada = formaNaoIdentificada();
  // A 0 here would mean that the fallback method was not found, and the expected values below
  // would be worthless.
  ASSERT_GT(naoIdentificada, 0);
  // Row 1 goes from 2 to 10000000 and row 16 from 3 to 1, as the default overwrites them. Row 9
  // keeps its 2, and rows 10 and 76, which had no method, receive the one named NAO IDENTIFICADA.
  const struct {
    int id, forma;
  } casos[] = {{1, 10000000}, {74, 10000000}, {8, 10000001}, {71, 10000001}, {7, 10000002},
               {77, 10000002}, {16, 1},      {9, 2},         {10, naoIdentificada}, {76, naoIdentificada}};
  for (const auto& c : casos) EXPECT_EQ(formaDe(c.id), c.forma) << c.id;
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pgtos_ifood where id_forma is null")), 0);
  // The list shows what was written.
  irPara(*f, QStringLiteral("IFOOD_CREDIT"));
  EXPECT_EQ(f->qrPagamentosIfood->FieldByName(QStringLiteral("id_forma")).AsInteger(), 10000000);
}

// The trigger rejects the update of row 76 alone. Since the set-up leaves the table unmapped, a
// single non-null id_forma afterwards would reveal a part of the mapping that was not rolled back.
TEST_F(LigacaoIfoodTest, TheDefaultMappingIsAllOrNothing) {
  // The last of the five updates fails: the first four are rolled back with it.
  ExecutaSQLTexto(QStringLiteral(
      "create function pg_temp.recusa() returns trigger language plpgsql as"
      " $$ begin if new.id = 76 then raise exception 'recusado'; end if; return new; end $$;"
      "create trigger recusa before update on pgtos_ifood for each row execute function pg_temp.recusa()"));
  auto f = abrir();
  dialogos.expectQuestion(QStringLiteral("Deseja utilizar a configuração padrão?")).answer(ui::Yes);
  EXPECT_ANY_THROW(f->btUsarPadraoClick());
  ExecutaSQLTexto(QStringLiteral("drop trigger recusa on pgtos_ifood"));
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pgtos_ifood where id_forma is not null")), 0);
}

TEST_F(LigacaoIfoodTest, TheDocumentationPageComesFromItsSettingAndOnlyAWebPageIsOpened) {
  QStringList abertos;
  // Replaces the application's opener with one that records the address and reports success, so no
  // browser starts. The lambda refers to the local list, so the previous opener has to be put back
  // before the test ends.
  auto anterior = app::DefinirAbridorEndereco([&](const QString& e) {
    abertos << e;
    return true;
  });
  auto f = abrir();
  f->btLinkPagamentosClick();
  // No address has been set yet, so this is the built-in default. The size is asserted first
  // because first() on an empty list is not allowed.
  ASSERT_EQ(abertos.size(), 1);
  EXPECT_TRUE(abertos.first().startsWith(QStringLiteral("https://developer.ifood.com.br/")));
  {
    // The inner block destroys the IniFile before the click, so the form reads the setting after
    // the writer is finished.
    ini::IniFile ini(ArquivoConfig());
    ini.WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("IFOOD_URL_FORMAS_PAGAMENTO"),
                    QStringLiteral("http://127.0.0.1:9/pagamentos"));
  }
  // The same form picks up the new address, which shows that the setting is read at the click and
  // not when the form opens.
  f->btLinkPagamentosClick();
  EXPECT_EQ(abertos.value(1), QStringLiteral("http://127.0.0.1:9/pagamentos"));
  {
    ini::IniFile ini(ArquivoConfig());
    ini.WriteString(QStringLiteral("INSTALACAO"), QStringLiteral("IFOOD_URL_FORMAS_PAGAMENTO"),
                    QStringLiteral("file:///etc/passwd"));
  }
  dialogos.expectMessage(QStringLiteral("Atenção"),
                         QStringLiteral("Não foi possível abrir o endereço file:///etc/passwd!"));
  f->btLinkPagamentosClick();
  // Still two entries: the file address was turned down before it reached the opener.
  EXPECT_EQ(abertos.size(), 2);
  {
    ini::IniFile ini(ArquivoConfig());
    // Removes the key so that the configuration falls back to the default address again.
    ini.DeleteKey(QStringLiteral("INSTALACAO"), QStringLiteral("IFOOD_URL_FORMAS_PAGAMENTO"));
  }
  app::DefinirAbridorEndereco(anterior);
}

}  // namespace
}  // namespace kvtest
