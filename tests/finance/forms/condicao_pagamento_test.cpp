// Payment terms: the offsets the record form generates, its refusals, and the
// save of the term with its instalment rows as one unit.
#include <gtest/gtest.h>

#include "../linhas_apoio.h"

#include "finance/RegistroFormularios.h"
#include "finance/forms/CondicaoPagamento.h"
#include "platform/db/Connection.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// Takes payment terms from typed fields to stored rows, using the record form and the list form
// against the test database. The record form keeps the term in qrCadastro and its instalments in
// cdsParcelas: tests fill the first, btGerarParcelasClick builds the second from it, and
// btSalvarClick writes both. Generating has to come before saving, because the save compares the
// number of rows with the typed count. A form made with id 0 starts a new term, while another id
// opens a stored one.
class CondicaoPagamentoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    RegistrarFormulariosFinanceiro();
    // Terms belong to a company: the next number, the list and the stored rows checked below all
    // depend on this being 1.
    Projeto.iEmp = 1;
    ExecutaSQLTexto(QStringLiteral("delete from condicaopagamento; delete from condicaopagamentoparcela;"));
  }
  static QString linhas(const QString& sql) { return recebertest::Linhas(sql); }
  // Leaves the cursor past the last row, so a test that edits an instalment afterwards has to move
  // to it first.
  static QVector<int> prazos(TfrmDetalheCondicaoPagamento& f) {
    QVector<int> p;
    for (f.cdsParcelas->First(); !f.cdsParcelas->Eof(); f.cdsParcelas->Next())
      p << f.cdsParcelas->FieldByName(QStringLiteral("dias_prazo")).AsInteger();
    return p;
  }
  // Only types the fields. No instalments exist until the form is asked to generate them.
  static void preencher(TfrmDetalheCondicaoPagamento& f, int n, int p, bool entrada) {
    f.qrCadastro->FieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("30/60/90"));
    f.qrCadastro->FieldByName(QStringLiteral("numero_parcelas")).setAsInteger(n);
    f.qrCadastro->FieldByName(QStringLiteral("periodicidade")).setAsInteger(p);
    f.qrCadastro->FieldByName(QStringLiteral("possui_entrada")).setAsBoolean(entrada);
  }
};

TEST_F(CondicaoPagamentoTest, GeneratesOffsetsWithAndWithoutAnEntry) {
  TfrmDetalheCondicaoPagamento f(nullptr, 0);
  // A new term starts with one instalment of 30 days and can generate at once; a stored one needs
  // btEditarClick first.
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("numero_parcelas")).AsInteger(), 1);
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("periodicidade")).AsInteger(), 30);
  EXPECT_TRUE(f.btGerarParcelas->isEnabled());
  preencher(f, 3, 30, false);
  f.btGerarParcelasClick();
  EXPECT_EQ(prazos(f), (QVector<int>{30, 60, 90}));
  // With an entry the first instalment falls on day 0 and the others shift back one period: 30,
  // 60, 90 becomes 0, 30, 60. The second run replaces the first plan, leaving three rows and not
  // six.
  f.qrCadastro->FieldByName(QStringLiteral("possui_entrada")).setAsBoolean(true);
  f.btGerarParcelasClick();
  EXPECT_EQ(prazos(f), (QVector<int>{0, 30, 60}));
}

TEST_F(CondicaoPagamentoTest, TheCountAndPeriodAreChecked) {
  struct Caso {
    QVariant numero, periodo;
    const char* mensagem;
  };
  // An empty QVariant stands for a field left blank. A count of 0 is not among the refusals: it is
  // accepted and yields an empty plan, which the save then rejects.
  const Caso casos[] = {{QVariant(), 30, "Número de parcelas inválido!"},
                        {-1, 30, "Número de parcelas inválido!"},
                        {3, QVariant(), "Periodicidade inválida!"},
                        {3, -5, "Periodicidade inválida!"}};
  for (const Caso& c : casos) {
    TfrmDetalheCondicaoPagamento f(nullptr, 0);
    f.qrCadastro->FieldByName(QStringLiteral("numero_parcelas")).setValue(c.numero);
    f.qrCadastro->FieldByName(QStringLiteral("periodicidade")).setValue(c.periodo);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    f.btGerarParcelasClick();
    EXPECT_TRUE(f.cdsParcelas->IsEmpty());
  }
}

TEST_F(CondicaoPagamentoTest, TheSaveRefusesAPlanThatDoesNotMatchTheCount) {
  TfrmDetalheCondicaoPagamento f(nullptr, 0);
  preencher(f, 3, 30, false);
  f.btGerarParcelasClick();
  // The plan still has three rows while the count now says four. Changing the count does not
  // generate again, so the save has to notice the mismatch.
  f.qrCadastro->FieldByName(QStringLiteral("numero_parcelas")).setAsInteger(4);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"),
                    QStringLiteral("A quantidade de parcelas informada é diferente das pasrcelas geradas!"));
    EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  }
  // Zero rows do match a count of zero, so the comparison alone would let this through; the save
  // has a separate refusal for an empty plan.
  f.qrCadastro->FieldByName(QStringLiteral("numero_parcelas")).setAsInteger(0);
  f.btGerarParcelasClick();  // a count of 0 generates nothing
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foram informadas as parcelas da condição de pagamento!"));
    EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  }
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from condicaopagamento")), QStringLiteral("0"));
}

TEST_F(CondicaoPagamentoTest, SavesTheTermWithItsRowsAndEditsThem) {
  ExecutaSQLTexto(QStringLiteral("insert into condicaopagamento values (4, 1, 'OUTRA', 4, 1, 30, 0, false), "
                                 "(9, 2, 'FILIAL', 4, 1, 30, 0, false)"));
  {
    TfrmDetalheCondicaoPagamento f(nullptr, 0);
    // Company 1 already has term 4 and company 2 has term 9. The new number is 5, so numbering
    // follows the company's own highest and not the table's.
    EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("id_condicaopagamento")).AsInteger(), 5);
    preencher(f, 3, 30, false);
    f.btGerarParcelasClick();
    f.cdsParcelas->Last();
    f.cdsParcelas->Edit();
    f.cdsParcelas->FieldByName(QStringLiteral("dias_prazo")).setAsInteger(100);  // changed by hand
    // The last row is still being edited at this point, with no Post. The save must take the
    // pending value, and the 100 among the stored rows shows that it did.
    f.btSalvarClick();
    EXPECT_TRUE(f.Fechado());
  }
  EXPECT_EQ(linhas(QStringLiteral("select id_condicaopagamento, id_empresa, descricao, id_situacao, numero_parcelas, "
                                  "periodicidade, periodicidade_inicio, possui_entrada from condicaopagamento "
                                  "where id_condicaopagamento = 5")),
            QStringLiteral("5|1|30/60/90|4|3|30|0|false"));
  EXPECT_EQ(linhas(QStringLiteral("select nro_parcela, dias_prazo from condicaopagamentoparcela "
                                  "where id_condicaopagamento = 5 and id_empresa = 1 order by 1")),
            QStringLiteral("1|30,2|60,3|100"));
  // Opened again: its rows; a new plan of two replaces them.
  TfrmDetalheCondicaoPagamento f(nullptr, 5);
  EXPECT_EQ(prazos(f), (QVector<int>{30, 60, 100}));
  // A stored term opens for reading, and the plan can be generated again only after btEditarClick.
  EXPECT_FALSE(f.btGerarParcelas->isEnabled());
  f.btEditarClick();
  f.qrCadastro->FieldByName(QStringLiteral("numero_parcelas")).setAsInteger(2);
  f.qrCadastro->FieldByName(QStringLiteral("possui_entrada")).setAsBoolean(true);
  f.btGerarParcelasClick();
  f.btSalvarClick();
  // The new plan has two rows with an entry, so 0 and 30. The former third row, with 100 days,
  // must be gone and not left behind under the same term.
  EXPECT_EQ(linhas(QStringLiteral("select nro_parcela, dias_prazo from condicaopagamentoparcela "
                                  "where id_condicaopagamento = 5 order by 1")),
            QStringLiteral("1|0,2|30"));
}

TEST_F(CondicaoPagamentoTest, AFailingRowLeavesNothingAndKeepsWhatWasTyped) {
  db::Connection& c = ConexaoPrincipal();
  // The trigger rejects only the value 999, which is put in the second instalment. The term and
  // the first instalment are valid by themselves, so they would remain if the save were not a
  // single transaction.
  c.execScript(QStringLiteral(
      "create or replace function teste_recusa_prazo() returns trigger language plpgsql as $$ begin "
      "  if new.dias_prazo = 999 then raise exception 'prazo recusado'; end if; return new; end $$;"
      "create trigger teste_recusa_prazo before insert on condicaopagamentoparcela "
      "  for each row execute function teste_recusa_prazo();"));
  TfrmDetalheCondicaoPagamento f(nullptr, 0);
  preencher(f, 2, 30, false);
  f.btGerarParcelasClick();
  f.cdsParcelas->Last();
  f.cdsParcelas->Edit();
  f.cdsParcelas->FieldByName(QStringLiteral("dias_prazo")).setAsInteger(999);
  EXPECT_THROW(f.btSalvarClick(), db::Error);
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from condicaopagamento")), QStringLiteral("0"));
  EXPECT_EQ(linhas(QStringLiteral("select count(*) from condicaopagamentoparcela")), QStringLiteral("0"));
  // The form must go back to inserting. Were it to treat the term as stored, the second save would
  // try to change a row that the rollback removed.
  EXPECT_EQ(f.qrCadastro->State(), db::DataSetState::Insert);
  EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("30/60/90"));
  EXPECT_EQ(prazos(f), (QVector<int>{30, 999}));
  c.execScript(QStringLiteral("drop trigger teste_recusa_prazo on condicaopagamentoparcela;"));
  // Reading the offsets moved the cursor to the end, so the row to correct has to be selected
  // again. The same form then saves without anything being typed anew.
  f.cdsParcelas->Last();
  f.cdsParcelas->Edit();
  f.cdsParcelas->FieldByName(QStringLiteral("dias_prazo")).setAsInteger(60);
  f.btSalvarClick();
  EXPECT_EQ(linhas(QStringLiteral("select nro_parcela, dias_prazo from condicaopagamentoparcela order by 1")),
            QStringLiteral("1|30,2|60"));
}

TEST_F(CondicaoPagamentoTest, TheListOpensTheRecordFormAndShowsTheCompanysTerms) {
  // Both companies have a term numbered 1, so the number alone does not identify a term. The list
  // must show one row, and the record opened from it must be this company's.
  ExecutaSQLTexto(QStringLiteral("insert into condicaopagamento values (1, 1, 'A VISTA', 4, 1, 30, 0, true), "
                                 "(1, 2, 'FILIAL', 4, 1, 30, 0, false)"));
  TfrmConsCondicaoPagamento lista(nullptr);
  lista.FormShow();
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 1);
  kvtest::ModalScript modal([](QDialog& d) {
    auto& f = dynamic_cast<TfrmDetalheCondicaoPagamento&>(d);
    EXPECT_EQ(f.qrCadastro->FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("A VISTA"));
    return 0;
  });
  lista.btAbrirRegistroClick();
  // The check on the description sits inside the handler, so this makes sure that the handler ran.
  EXPECT_EQ(modal.shown().size(), 1);
}

}  // namespace
