// Suppliers: the record form's field rules (type, CNPJ/CPF, postal code,
// city), saving, the list's "Filtrar" and the search dialog variant.
#include <gtest/gtest.h>

#include "catalog/Fornecedores.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

// The check digits work out. The weighted sum of the first twelve digits is 102, 102 mod 11 is 3,
// and 11 - 3 gives the 8; the next sum is 120, 120 mod 11 is 10, and 11 - 10 gives the 1. It is
// also the number seeded for supplier 1, so on a new record it passes the digit check and then
// meets the repetition question.
const QString kCnpjValido = QStringLiteral("11222333000181");
// Check digits again: the first sum is 162, remainder 8, digit 3; the second is 204, remainder 6,
// digit 5. No seeded supplier has a CPF, so this one is both valid and new.
const QString kCpfValido = QStringLiteral("11144477735");

// Turns the out-parameter lookup into a return value, so that a query can stand directly inside an
// EXPECT_EQ.
QString texto(const QString& sql) {
  QString s;
  BuscarTexto(s, sql);
  return s;
}

// Every test starts from the same three suppliers and one postal code, because SetUp empties both
// tables and fills them again.
class FornecedorTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    kvtest::ensureQApplication();
    // Supplier 3 belongs to company 2 on purpose: the next code for company 1 must still be 3,
    // which shows that codes are counted per company. Situation 4 is an active supplier and 3 an
    // inactive one, so ANTIGO stays off the list until inactive ones are asked for.
    ExecutaSQLTexto(QStringLiteral(
        "delete from fornecedor; delete from ceps;"
        "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, razao_social, tipo_pessoa, cnpj,"
        " data_cadastro, id_usuario_cadastro, id_situacao) values"
        " (1, 1, 'DISTRIBUIDORA A', 'A LTDA', 'J', '11222333000181', now(), 1, 4),"
        " (2, 1, 'ANTIGO', 'ANTIGO LTDA', 'J', null, now(), 1, 3),"
        " (3, 2, 'DE OUTRA EMPRESA', 'OUTRA', 'J', null, now(), 1, 4);"
        "insert into ceps values (1, '01001-000', 'SE', 'PRACA DA SE', 1);"));
  }
  // Gives the field of the form's own dataset by reference. Writing to it bypasses the edit
  // controls, so a rule that fires then is tied to the field and not to the typing.
  db::Field& campo(TfrmDetalheFornecedor& f, const char* nome) {
    return f.qrCadastro->FieldByName(QLatin1String(nome));
  }
};

TEST_F(FornecedorTest, ANewSupplierIsALegalEntityAndTheTypeChoosesTheDocument) {
  // An id of 0 opens a new record, already in editing with its defaults filled in; another id
  // opens that supplier for viewing.
  TfrmDetalheFornecedor f(nullptr, 0);
  EXPECT_EQ(campo(f, "tipo_pessoa").AsString(), QStringLiteral("J"));
  EXPECT_EQ(campo(f, "id_situacao").AsInteger(), 4);
  EXPECT_TRUE(f.ckAtivo->isChecked());
  EXPECT_EQ(campo(f, "id_fornecedor").AsInteger(), 3);  // company 1's highest plus one
  EXPECT_TRUE(f.edCnpj->isEnabled());
  EXPECT_FALSE(f.edCpf->isEnabled());
  // Option 1 is the natural person. The change has to reach the field and swap which of the two
  // document edits is enabled.
  ASSERT_TRUE(f.rgTipoPessoa->choose(1));
  EXPECT_EQ(campo(f, "tipo_pessoa").AsString(), QStringLiteral("F"));
  EXPECT_FALSE(f.edCnpj->isEnabled());
  EXPECT_TRUE(f.edCpf->isEnabled());
}

TEST_F(FornecedorTest, DocumentQuestionsAreWarningsTheUserMayOverride) {
  // The text names the supplier already holding the number, as code and trade name, so it depends
  // on the seeded row 1.
  const QString repetido = QStringLiteral(
      "O CNPJ informado já está cadastrado para o fornecedor: \r\n1 - DISTRIBUIDORA A\r\n"
      "Deseja continuar com o registro mesmo assim?");
  // Each row is one whole conversation: what is typed, what is asked, what is answered and what
  // remains. An empty fica also means that the commit must abort; resposta is read only when there
  // is a question.
  struct Case {
    const char* nome;
    const char* campo;
    QString digitado;
    QString pergunta;  // empty: no question
    int resposta;
    QString fica;      // the field afterwards
  } cases[] = {
      {"CNPJ inválido, não", "cnpj", QStringLiteral("11222333000100"),
       QStringLiteral("O CNPJ informado é inválido! Deseja continuar com o registro mesmo assim?"), ui::No, QString()},
      {"CNPJ inválido, sim", "cnpj", QStringLiteral("11222333000100"),
       QStringLiteral("O CNPJ informado é inválido! Deseja continuar com o registro mesmo assim?"), ui::Yes,
       QStringLiteral("11222333000100")},
      {"CNPJ repetido, não", "cnpj", kCnpjValido, repetido, ui::No, QString()},
      {"CNPJ repetido, sim", "cnpj", kCnpjValido, repetido, ui::Yes, kCnpjValido},
      {"CPF inválido, não", "cpf", QStringLiteral("11111111112"),
       QStringLiteral("O CPF informado é inválido! Deseja continuar com o registro mesmo assim?"), ui::No, QString()},
      {"CPF válido e novo", "cpf", kCpfValido, QString(), 0, kCpfValido},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nome);
    // A fresh script for each case keeps an expectation or an answer from reaching the next one.
    ScriptedDialogs d;
    if (!c.pergunta.isEmpty()) d.expectMessage(QStringLiteral("ZandriFood - Pergunta"), c.pergunta).answer(c.resposta);
    TfrmDetalheFornecedor f(nullptr, 0);
    // The CPF edit is disabled while the type is "J", so the type has to change before anything is
    // typed into it.
    if (QLatin1String(c.campo) == QLatin1String("cpf")) f.rgTipoPessoa->choose(1);
    dbui::DBEdit* edit = QLatin1String(c.campo) == QLatin1String("cpf") ? f.edCpf : f.edCnpj;
    ASSERT_TRUE(edit->typeText(c.digitado));
    // Answering No raises AbortException out of commit(), which stops whatever the user was doing.
    // Answering Yes, or having no question, lets the commit end normally.
    if (c.fica.isEmpty())
      EXPECT_THROW(edit->commit(), ui::AbortException);
    else
      edit->commit();
    // Field and edit are both checked: after a refusal neither may keep the rejected number,
    // otherwise the screen and the record would disagree.
    EXPECT_EQ(campo(f, c.campo).AsString(), c.fica);
    EXPECT_EQ(edit->text(), c.fica);
  }
}

TEST_F(FornecedorTest, ASupplierIsNotARepetitionOfItself) {
  ScriptedDialogs d;  // no question expected
  TfrmDetalheFornecedor f(nullptr, 1);
  // An existing supplier opens for viewing, so editing has to be started before the document is
  // typed.
  f.btEditarClick();
  // The number typed is the one supplier 1 already has. A repetition search that did not leave out
  // the record being edited would find it and ask.
  ASSERT_TRUE(f.edCnpj->typeText(kCnpjValido));
  f.edCnpj->commit();
  EXPECT_TRUE(d.shown().empty());
}

TEST_F(FornecedorTest, PostalCodeFillsOnlyWhatIsStillEmpty) {
  TfrmDetalheFornecedor f(nullptr, 0);
  // The street has to be there before the postal code is set, since it is the setting of the code
  // that triggers the filling.
  campo(f, "endereco_logradouro").setAsString(QStringLiteral("RUA JA DIGITADA"));
  campo(f, "endereco_cep").setAsString(QStringLiteral("01001-000"));
  EXPECT_EQ(campo(f, "endereco_logradouro").AsString(), QStringLiteral("RUA JA DIGITADA"));
  EXPECT_EQ(campo(f, "endereco_bairro").AsString(), QStringLiteral("SE"));
  EXPECT_EQ(campo(f, "id_cidade").AsInteger(), 1);
  EXPECT_EQ(campo(f, "endereco_cidade").AsString(), QStringLiteral("SÃO PAULO"));
  EXPECT_EQ(campo(f, "endereco_uf").AsString(), QStringLiteral("SP"));

  // A city name typed before the postal code stays too.
  TfrmDetalheFornecedor g(nullptr, 0);
  // The rule works field by field: the typed name stays although the city code, still empty, is
  // filled with 1 from the same postal code row.
  campo(g, "endereco_cidade").setAsString(QStringLiteral("SAMPA"));
  campo(g, "endereco_cep").setAsString(QStringLiteral("01001-000"));
  EXPECT_EQ(campo(g, "endereco_cidade").AsString(), QStringLiteral("SAMPA"));
  EXPECT_EQ(campo(g, "id_cidade").AsInteger(), 1);
  // A code that is not in the table changes nothing.
  campo(g, "endereco_cep").setAsString(QStringLiteral("99999-999"));
  // The street brought by the earlier valid code survives the unknown one, so a failed lookup does
  // not clear what is there.
  EXPECT_EQ(campo(g, "endereco_logradouro").AsString(), QStringLiteral("PRACA DA SE"));
}

TEST_F(FornecedorTest, CityCodeBringsNameAndStateOrIsCleared) {
  TfrmDetalheFornecedor f(nullptr, 0);
  // City 7 is not inserted by this fixture; it has to exist already in the test database.
  ASSERT_TRUE(f.edIdCidade->typeText(QStringLiteral("7")));
  f.edIdCidade->commit();
  EXPECT_EQ(campo(f, "endereco_cidade").AsString(), QStringLiteral("CURITIBA"));
  EXPECT_EQ(campo(f, "endereco_uf").AsString(), QStringLiteral("PR"));

  // The script starts here because the valid code above must raise no message.
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cidade não encontrada(o)!"));
  ASSERT_TRUE(f.edIdCidade->typeText(QStringLiteral("999")));
  EXPECT_THROW(f.edIdCidade->commit(), ui::AbortException);
  // The refused 999 does not bring back the earlier 7: the code is left null.
  EXPECT_TRUE(campo(f, "id_cidade").IsNull());
}

TEST_F(FornecedorTest, SavingFillsTheCorporateNameAndTheInactiveSituation) {
  TfrmDetalheFornecedor f(nullptr, 0);
  // The corporate name is left blank on purpose; saving must copy the trade name into it.
  f.edNomeFantasia->typeText(QStringLiteral("PADARIA NOVA"));
  f.ckAtivo->choose(false);
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());
  // Both keys are needed in the filter, as company 2 has a supplier 3 too. In SQL a null operand
  // makes the whole || expression null, so a column left unfilled would fail the comparison as
  // well.
  EXPECT_EQ(texto(QStringLiteral("select razao_social || '|' || id_situacao || '|' || id_usuario_cadastro from fornecedor"
                                 " where id_fornecedor = 3 and id_empresa = 1")),
            QStringLiteral("PADARIA NOVA|3|1"));

  ScriptedDialogs d;
  // The message uses the caption "Fornecedor" and not the column name, and the abort keeps the
  // empty record from being saved.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Fornecedor não foi preenchido!"));
  TfrmDetalheFornecedor g(nullptr, 0);
  EXPECT_THROW(g.btSalvarClick(), ui::AbortException);
}

TEST_F(FornecedorTest, TheCepButtonPicksFromTheSearchDialog) {
  TfrmDetalheFornecedor f(nullptr, 0);
  // The script must exist before the button is pressed, because the modal dialog runs inside the
  // click. The cast to a reference throws if some other dialog opens. The single record is the
  // seeded postal code.
  kvtest::ModalScript modal([](QDialog& d) {
    auto& busca = dynamic_cast<TfrmBuscaRegistro&>(d);
    EXPECT_EQ(busca.qrBusca->RecordCount(), 1);
    busca.btConfirmaClick();
    return 1;
  });
  f.btCepClick();
  EXPECT_EQ(campo(f, "endereco_cep").AsString(), QStringLiteral("01001-000"));
  EXPECT_EQ(campo(f, "endereco_logradouro").AsString(), QStringLiteral("PRACA DA SE"));
  // Not editing: the buttons do nothing.
  TfrmDetalheFornecedor g(nullptr, 1);
  EXPECT_FALSE(g.btCep->isEnabled());
  // Calling the handler directly gets past the disabled button, so this checks the handler's own
  // guard. The count of dialogs stays at the 1 from the first form.
  g.btCepClick();
  EXPECT_EQ(modal.shown().size(), 1);
}

TEST_F(FornecedorTest, FiltrarListsInactiveSuppliersOnlyWhenAsked) {
  TfrmConsFornecedor lista(nullptr);
  lista.FormShow();
  // Reads from First() on every call, so it does not depend on where the cursor was, and it leaves
  // the cursor at the end.
  auto nomes = [&] {
    QStringList out;
    for (lista.qrConsulta->First(); !lista.qrConsulta->Eof(); lista.qrConsulta->Next())
      out << lista.qrConsulta->FieldByName(QStringLiteral("nome_fantasia")).AsString();
    return out;
  };
  EXPECT_EQ(nomes(), QStringList{QStringLiteral("DISTRIBUIDORA A")});
  EXPECT_EQ(lista.cbCampoFiltro->currentText(), QStringLiteral("Fornecedor"));
  lista.btPesquisarClick();
  EXPECT_EQ(nomes(), QStringList{QStringLiteral("DISTRIBUIDORA A")});
  lista.ckMostrarInativos->setChecked(true);
  EXPECT_EQ(nomes(), QStringList{QStringLiteral("DISTRIBUIDORA A")});  // the box acts only through Filtrar
  lista.btPesquisarClick();
  // Still the session company's suppliers only.
  EXPECT_EQ(nomes(), (QStringList{QStringLiteral("DISTRIBUIDORA A"), QStringLiteral("ANTIGO")}));
  // The total follows the filtered list, one active plus one inactive supplier of company 1.
  EXPECT_EQ(lista.lbReg->text(), QStringLiteral("Total de 2 registros localizados"));
  // Typing searches with the base search.
  lista.edBusca->setText(QStringLiteral("antig"));
  // Lower case "antig" finds "ANTIGO", so the search ignores case, and the inactive supplier can
  // still be found after Filtrar has included it.
  EXPECT_EQ(nomes(), QStringList{QStringLiteral("ANTIGO")});
}

TEST_F(FornecedorTest, SearchDialogVariantForProducts) {
  // The dialog receives its query, the columns to show and their titles from the caller, so the
  // suppliers' class can search products here.
  TfrmBuscafornecedores f(nullptr, QStringLiteral("select mat_001, mat_003 from materiais"), {0, 1},
                          {QStringLiteral("Código"), QStringLiteral("Produto")}, 1, 1, QString(), 800, 500);
  f.FormShow();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Pesquisa "));
  EXPECT_EQ(f.btCadastrarCliente->text(), QStringLiteral("Cad. Fornecedor"));
  // isHidden() tells whether the button itself was hidden; isVisible() would also be false merely
  // because its window is not on screen.
  EXPECT_TRUE(f.btCadastrarCliente->isHidden());
  EXPECT_EQ(f.width(), 800);
}

}  // namespace
