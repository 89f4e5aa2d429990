// The incoming-invoice editors against the real server: a new invoice's
// number and defaults, the duplicate warning, the checks of the header and of
// the line dialogs, a posted invoice, the instalments, the item editor's
// lookups, bases and kinds, and the totals after adding, changing and
// removing items.
#include <gtest/gtest.h>

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "stock/RegistroFormularios.h"
#include "stock/forms/TfrmDetalheNotaEntradaItem.h"
#include "stock/forms/TfrmDetalheNotaFiscalEntrada.h"
#include "stock/forms/TfrmDetalheNotaEntradaLinhas.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

namespace {

using namespace kvtest;

// Both the default dates and the due date come from this instant through app::setClock. The saving
// test repeats the day as the SQL literal 2026-12-19, so the two must be changed together.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(10, 30, 0));
// Scripted dialogs are matched by title as well as text: this title belongs to warnings and
// refusals, while kPergunta belongs to the yes/no questions.
const QString kAtencao = QStringLiteral("Atenção");
const QString kPergunta = QStringLiteral("ZandriFood - Pergunta");
// These ids also appear as plain numbers in the SQL below: 701 and 702 for the suppliers, 911 and
// 912 for the products, 51 and 52 for the ingredients, 8101 for the invoice. Changing a constant
// alone would make the editors look for rows that SetUp did not create.
constexpr int kFornecedor = 701;
constexpr int kTransportador = 702;
constexpr int kProduto = 911;
constexpr int kProdutoInativo = 912;
constexpr int kComposicao = 51;
constexpr int kComposicaoInativa = 52;
constexpr int kNota = 8101;

// The result starts at -1, a value that no total or quantity compared here takes. A lookup that
// leaves it untouched therefore fails the comparison instead of passing for a stored 0.
double decimal(const QString& sql, const QVariantList& v = {}) {
  double r = -1;
  BuscarDecimal(r, sql, v);
  return r;
}

// Same scheme as decimal, for counts. A count(*) cannot be -1, so an unanswered query is not
// mistaken for an empty table.
int inteiro(const QString& sql, const QVariantList& v = {}) {
  int r = -1;
  BuscarInteiro(r, sql, v);
  return r;
}

// Writes a header straight into the table, past the editor and its checks, with all amounts at 0.
// A test that needs a total sets it afterwards. Situation 0 is an open invoice and 1 a posted one.
// The supplier is kFornecedor in each row, which the duplicate check relies on.
void inserirNota(int id, int numero, int situacao = 0, int empresa = 1, const char* emissao = "2026-12-10") {
  ExecutarSQLParametros(
      QStringLiteral("insert into nota_entrada (id_nota_entrada, id_empresa, id_fornecedor, id_usuario, id_situacao, numero,"
                     " data_emissao, cfop, valor_produtos, valor_frete, valor_seguro, valor_total)"
                     " values (:id, :emp, :forn, 1, :sit, :num, cast(:emissao as date), '1102', 0, 0, 0, 0)"),
      QVariantList{id, empresa, kFornecedor, situacao, numero, QString::fromLatin1(emissao)});
}

// The values are listed in the order in which each named parameter first appears: :q and :u occur
// again in the total but are passed once. The line total is computed by the server as quantity
// times unit price, so 2 at 10 stores 20. The header's totals are not touched.
void inserirItem(int nota, int item, double quantidade, double unitario, double peso = 0, int situacao = 4) {
  ExecutarSQLParametros(
      QStringLiteral("insert into nota_entrada_item (id_nota_entrada, id_empresa, item, tipo_item, id_material,"
                     " descricao_fornecedor, unidade, quantidade, valor_unitario, valor_total, valor_desconto,"
                     " valor_despesas, peso_unitario_bruto, valor_icms, id_situacao)"
                     " values (:nota, 1, :item, 'M', 911, 'ARROZ', 'UN', :q, :u, :q * :u, 0, 0, :p, :q, :sit)"),
      QVariantList{nota, item, quantidade, unitario, peso, situacao});
}

// Shared ground for the editor tests: the same suppliers, products, ingredients and company regime
// before each test, a fixed clock, and short access to the editors' fields. The tests query the
// invoice tables without a where clause, which works because SetUp empties them.
class DetalheNotaEntradaTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Qt needs its application object before the first widget is built, and all the editors are
    // widgets.
    ensureQApplication();
    // CriarFormulario finds the editors by class name only after this registration. The last test
    // depends on it.
    RegistrarFormulariosEstoque();
    // Set before any editor is opened, because a new invoice takes its issue date from the clock
    // while it is being constructed.
    app::setClock([] { return kAgora; });
    // Child rows go before the invoices, and stock before products. Regime 3 is what the item
    // editor must report as regime_empresa. Supplier 701 has an empty street number and 702 a null
    // address, so the joined address can be checked for gaps. Situation 4 marks active records and
    // 3 inactive ones: product 912 and ingredient 52 exist to be refused. Product 911 has 12 in
    // stock, a price of 25.00, CST 20 and 18 % ICMS, numbers that the item tests calculate with.
    ExecutaSQLTexto(QStringLiteral(
        "delete from nota_entrada_item; delete from nota_entrada_doc_referenciado; delete from nota_entrada_duplicata;"
        "delete from nota_entrada;"
        "update empresas set crt_codigo = 3 where emp_001 = 1;"
        "insert into cfop (cfop_codigo, cfop_descricao) values ('5201', 'DEVOLUCAO DE COMPRA') on conflict do nothing;"
        "delete from fornecedor where id_fornecedor in (701, 702);"
        "insert into fornecedor (id_fornecedor, id_empresa, nome_fantasia, razao_social, tipo_pessoa, cnpj,"
        " inscricao_estadual, endereco_logradouro, endereco_numero, endereco_cidade, data_cadastro,"
        " id_usuario_cadastro, id_situacao) values"
        " (701, 1, 'ATACADO BOM', 'ATACADO BOM LTDA', 'J', '11222333000181', '111', 'RUA DAS FLORES', '', 'CAMPINAS',"
        "  now(), 1, 4),"
        " (702, 1, 'TRANSPORTES LEVE', 'LEVE TRANSPORTES SA', 'J', '44555666000199', '222', null, null, null,"
        "  now(), 1, 4);"
        "delete from setor_estoque_material where id_material in (911, 912);"
        "delete from materiais where mat_001 in (911, 912);"
        "insert into materiais (mat_001, emp_001, id_setor, mat_003, mat_004, sit_001, uni_001, ncm, cst_consumidor,"
        " cso_codigo, cest, icms, ipi, pis, cofins, mat_008, pis_codigo_saida, cof_codigo_saida) values"
        " (911, 1, 1, 'ARROZ 5KG', '789100911', 4, 1, '10063021', 20, 102, null, 18, 0, 1.65, 7.6, 25.00, 1, 1),"
        " (912, 1, 1, 'FEIJAO VELHO', '789100912', 3, 1, '07133319', 0, 102, null, 18, 0, 0, 0, 8.00, 1, 1);"
        "insert into setor_estoque_material (id_material, id_setor, id_empresa, quantidade) values (911, 1, 1, 12);"
        "delete from composicao where id_composicao in (51, 52);"
        "insert into composicao (id_composicao, id_empresa, descricao, valor_custo, id_unidade, id_setor, id_situacao)"
        " values (51, 1, 'FARINHA DE TRIGO', 4.20, 2, 1, 4), (52, 1, 'FERMENTO ANTIGO', 1.00, 1, 1, 3);"));
  }
  void TearDown() override {
    // An empty function takes the fixed clock away again, so that tests running later in the same
    // process do not see December 2026.
    app::setClock({});
    DbTest::TearDown();
  }
  // The header editor keeps its record in qrNotaEntrada, the line dialogs keep theirs in
  // qrCadastro; the overload is picked by the type of the form. Both are static, so the handlers
  // without captures can call them.
  static db::Field& campo(TfrmDetalheNotaFiscalEntrada& f, const char* nome) {
    return f.qrNotaEntrada->FieldByName(QLatin1String(nome));
  }
  static db::Field& campo(TfrmModeloCadastroSimples& f, const char* nome) {
    return f.qrCadastro->FieldByName(QLatin1String(nome));
  }
};

// Checks the proposal for a new invoice twice: on an empty table, where the number is 1, and with
// invoices of two companies present.
TEST_F(DetalheNotaEntradaTest, ANewInvoiceIsNumberedAfterTheHighestOfAllCompanies) {
  {
    // The second argument is the user and the third the invoice id, where 0 opens a new record in
    // insert state. The inner block destroys this editor before the next rows are written, since
    // the number is proposed when the editor opens.
    TfrmDetalheNotaFiscalEntrada f(nullptr, 9, 0);
    EXPECT_EQ(f.qrNotaEntrada->State(), db::DataSetState::Insert);
    EXPECT_EQ(campo(f, "numero").AsInteger(), 1);  // no invoice yet
    EXPECT_EQ(campo(f, "cfop").AsString(), QStringLiteral("5201"));
    // The text is only required to be there: SetUp inserts CFOP 5201 with "on conflict do
    // nothing", so a row that already existed keeps its own description.
    EXPECT_FALSE(campo(f, "cfop_descricao").AsString().isEmpty());
    EXPECT_EQ(campo(f, "id_usuario").AsInteger(), 9);
    EXPECT_EQ(campo(f, "id_empresa").AsInteger(), 1);
    EXPECT_EQ(campo(f, "data_emissao").AsDate(), kAgora.date());
    EXPECT_EQ(campo(f, "id_situacao").AsInteger(), 0);
    EXPECT_EQ(campo(f, "serie").AsInteger(), 1);
    EXPECT_EQ(campo(f, "tipo_pagamento").AsInteger(), 0);
    EXPECT_EQ(campo(f, "transp_quantidade_volumes").AsInteger(), 1);
    EXPECT_EQ(campo(f, "transp_modalidade").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), 0.0);
    EXPECT_EQ(f.pcDetalhe->currentWidget(), f.tsItens);
    EXPECT_TRUE(f.btSalvar->isEnabled());
  }
  // With numbers 7 and 12 stored the proposal must be 13. Counting the rows would give 3, and
  // looking at company 1 alone would give 8.
  inserirNota(8001, 7);
  inserirNota(8002, 12, 0, 2);  // another company's invoice counts too
  TfrmDetalheNotaFiscalEntrada f(nullptr, 0, 0);
  EXPECT_EQ(campo(f, "numero").AsInteger(), 13);
  EXPECT_EQ(campo(f, "id_usuario").AsInteger(), Projeto.iUsuario);  // 0: the signed-in user
}

// The year compared is the calendar year. The new invoice is dated 2026-12-19: one of 2026-01-05
// with the same number is warned about although it is eleven months older, while one of 2025-12-31
// is not, although it is nearer.
TEST_F(DetalheNotaEntradaTest, TheSupplierFillsItsFieldsAndTheDuplicateNumberIsWarnedInTheSameYearOnly) {
  struct Caso {
    const char* nome;
    const char* emissaoOutra;
    int numeroOutra;
    bool avisa;
  } casos[] = {
      {"same number, same year", "2026-01-05", 500, true},
      {"same number, another year", "2025-12-31", 500, false},
      {"another number", "2026-01-05", 501, false},
  };
  // Counts up so that each case stores its invoice under a new id. After the loop it holds 8203,
  // the row of the last case, which is opened again below.
  int id = 8200;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutaSQLTexto(QStringLiteral("delete from nota_entrada"));
    inserirNota(++id, c.numeroOutra, 0, 1, c.emissaoOutra);
    TfrmDetalheNotaFiscalEntrada f(nullptr, 1, 0);
    campo(f, "numero").setAsInteger(500);  // no supplier yet: no test
    ScriptedDialogs d;
    // Scripted before the supplier is set, because the warning appears inside that assignment:
    // number, supplier and date are then known together for the first time.
    if (c.avisa) d.expectMessage(kAtencao, QStringLiteral("Já existe uma nota com esse número para este fornecedor!"));
    campo(f, "id_fornecedor").setAsInteger(kFornecedor);
    EXPECT_EQ(campo(f, "nome_fornecedor").AsString(), QStringLiteral("ATACADO BOM LTDA"));
    EXPECT_EQ(campo(f, "cnpj_fornecedor").AsString(), QStringLiteral("11222333000181"));
    // The street number is an empty string in this supplier's row. Street and city are joined by
    // one space, with no gap left for the missing part.
    EXPECT_EQ(campo(f, "endereco_fornecedor").AsString(), QStringLiteral("RUA DAS FLORES CAMPINAS"));
  }
  // The invoice itself is no duplicate of itself.
  TfrmDetalheNotaFiscalEntrada propria(nullptr, 1, id);
  // Row 8203 already holds number 501, this supplier and a date in 2026. The check would find it
  // as a duplicate if it did not leave out the id being edited.
  campo(propria, "numero").setAsInteger(501);
  ScriptedDialogs d;
  // The two refusals are expected in the order in which the unknown ids are typed below, supplier
  // first and carrier second.
  d.expectMessage(kAtencao, QStringLiteral("Cliente não encontrado!"));
  d.expectMessage(kAtencao, QStringLiteral("Transportador (fornecedor) não encontrado!"));
  campo(propria, "id_fornecedor").setAsInteger(9999);
  // An unknown id is not left in the record: the editor clears it together with the name, so that
  // the invoice cannot be saved with a supplier that does not exist.
  EXPECT_TRUE(campo(propria, "id_fornecedor").IsNull());
  EXPECT_TRUE(campo(propria, "nome_fornecedor").IsNull());
  campo(propria, "id_transportador").setAsInteger(kTransportador);
  // The carrier is shown by its nome_fantasia, whereas the supplier above is shown by its
  // razao_social.
  EXPECT_EQ(campo(propria, "nome_transportador").AsString(), QStringLiteral("TRANSPORTES LEVE"));
  campo(propria, "id_transportador").setAsInteger(9999);
  EXPECT_TRUE(campo(propria, "nome_transportador").IsNull());
}

// Each case opens a new invoice, changes it and saves. A refusal must give one message, raise an
// exception, write nothing and leave the editor open.
TEST_F(DetalheNotaEntradaTest, SavingChecksTheRequiredFieldsInOrderAndThePlateState) {
  struct Caso {
    const char* nome;
    // Runs on the open editor after its defaults are in place. A case therefore starts from a
    // valid date and CFOP and clears what it wants to miss.
    std::function<void(TfrmDetalheNotaFiscalEntrada&)> preparar;
    const char* mensagem;  // null: saved
  };
  const std::vector<Caso> casos = {
      {"no supplier", [](auto&) {}, "O campo obrigatório ID Fornecedor não foi preenchido!"},
      {"no CFOP",
       [](auto& f) {
         campo(f, "id_fornecedor").setAsInteger(kFornecedor);
         campo(f, "cfop").Clear();
       },
       "O campo obrigatório CFOP não foi preenchido!"},
      {"no issue date before no CFOP",
       [](auto& f) {
         // The date and the CFOP are both empty here and one message is expected. That fixes the
         // order: the date is checked first, and the CFOP is not mentioned until the date is
         // there.
         campo(f, "id_fornecedor").setAsInteger(kFornecedor);
         campo(f, "cfop").Clear();
         campo(f, "data_emissao").Clear();
       },
       "O campo obrigatório Data Emissão não foi preenchido!"},
      {"bad plate state",
       [](auto& f) {
         campo(f, "id_fornecedor").setAsInteger(kFornecedor);
         // The state of the plate is optional, as the cases without it show, but once filled in it
         // has to be a known one.
         campo(f, "transp_placa_uf").setAsString(QStringLiteral("XX"));
       },
       "UF da placa do veículo de transporte inválida!"},
      {"foreign plate",
       [](auto& f) {
         campo(f, "id_fornecedor").setAsInteger(kFornecedor);
         // EX means a vehicle registered abroad and is accepted next to the states. It is typed in
         // lower case on purpose: the stored value must be EX.
         campo(f, "transp_placa_uf").setAsString(QStringLiteral("ex"));
       },
       nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The counts below cover the whole table, so a row saved by an earlier case would spoil the
    // expected 0 or 1.
    ExecutaSQLTexto(QStringLiteral("delete from nota_entrada"));
    TfrmDetalheNotaFiscalEntrada f(nullptr, 1, 0);
    c.preparar(f);
    ScriptedDialogs d;
    if (c.mensagem) {
      d.expectMessage(kAtencao, QString::fromUtf8(c.mensagem));
      // The refusal has to leave btSalvarClick as an exception after its message. Returning
      // normally would let the caller go on as if the invoice were stored.
      EXPECT_ANY_THROW(f.btSalvarClick());
      EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada")), 0);
      EXPECT_FALSE(f.Fechado());
    } else {
      f.btSalvarClick();
      EXPECT_TRUE(f.Fechado());
      EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada")), 1);
      QString uf;
      BuscarTexto(uf, QStringLiteral("select transp_placa_uf from nota_entrada"));
      EXPECT_EQ(uf, QStringLiteral("EX"));
      // Saved without entry date: it takes today's.
      EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada where data_entrada = date '2026-12-19'")), 1);
    }
  }
}

// A posted invoice (situation 1) is closed for its items but open for referenced documents and
// instalments. The test goes through the buttons first and then past them.
TEST_F(DetalheNotaEntradaTest, APostedInvoiceKeepsItsItemsButTakesDocumentsAndInstalments) {
  inserirNota(kNota, 300, 1);
  inserirItem(kNota, 1, 2, 10);
  // The stored item is worth 2 times 10, so the header is brought to 20. Without it the instalment
  // dialog would propose 0, an amount it refuses to save.
  ExecutaSQLTexto(QStringLiteral("update nota_entrada set valor_total = 20, valor_produtos = 20"));
  TfrmDetalheNotaFiscalEntrada f(nullptr, 1, kNota);
  EXPECT_EQ(f.qrNotaEntrada->State(), db::DataSetState::Edit);
  EXPECT_FALSE(f.btAdicionarItem->isEnabled());
  EXPECT_FALSE(f.btAlterarItem->isEnabled());
  EXPECT_FALSE(f.btRemoverItem->isEnabled());
  EXPECT_TRUE(f.btAdicionarDoc->isEnabled());
  EXPECT_TRUE(f.btAdicionarDuplicata->isEnabled());
  EXPECT_TRUE(f.btSalvar->isEnabled());
  {
    // The script has to exist before the click, because the click opens the dialog and comes back
    // when the dialog is done. The inner block ends it before the script for the next dialog is
    // made.
    auto script = ModalScript::of<TfrmDetalheNotaEntradaDocReferenciado>([](TfrmDetalheNotaEntradaDocReferenciado& doc) {
      EXPECT_EQ(campo(doc, "item").AsInteger(), 1);
      EXPECT_EQ(campo(doc, "id_situacao").AsInteger(), 4);
      // An access key has 44 digits; the kind of document is left at the dialog's default.
      campo(doc, "chave_nfe").setAsString(QString(44, QLatin1Char('3')));
      doc.btSalvarClick();
      return 1;
    });
    f.btAdicionarDocClick();
  }
  EXPECT_EQ(f.qrDocReferenciado->RecordCount(), 1);
  // The list shows a label for the kind of document, not the code held in the table.
  EXPECT_EQ(f.qrDocReferenciado->FieldByName(QStringLiteral("tipo_doc")).AsString(), QStringLiteral("SAT / NFe"));
  {
    auto script = ModalScript::of<TfrmDetalheNotaEntradaDuplicata>([](TfrmDetalheNotaEntradaDuplicata& dup) {
      // The amount is left as proposed: nothing has been billed yet, so it is the invoice's full
      // 20.
      campo(dup, "numero_duplicata").setAsString(QStringLiteral("300/1"));
      dup.btSalvarClick();
      return 1;
    });
    f.btAdicionarDuplicataClick();
  }
  EXPECT_EQ(f.qrDuplicata->RecordCount(), 1);
  // The buttons are off; a writer that gets past them is refused under the lock.
  f.btAdicionarItemClick();
  // Calling the handlers directly goes around the disabled buttons. They have to do nothing: the
  // count stays at 1 and no dialog is scripted for them.
  f.btRemoverItemClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada_item")), 1);
  // The item dialog is built here without the invoice editor, like a window that was already open
  // when the invoice was posted. The refusal therefore has to come from the save itself.
  TfrmDetalheNotaEntradaItem item(nullptr, kNota, 1);
  campo(item, "quantidade").setAsFloat(5);
  ScriptedDialogs d;
  d.expectMessage(kAtencao, QStringLiteral("A nota já foi lançada, seus itens não podem ser alterados!"));
  EXPECT_ANY_THROW(item.btSalvarClick());
  // The stored quantity is read back because an exception alone would not show whether 5 had been
  // written before it.
  EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select quantidade from nota_entrada_item")), 2.0);
}

// The proposed amount is the invoice total minus the instalments already stored. Once nothing is
// missing, the button answers with a message and no dialog is opened.
TEST_F(DetalheNotaEntradaTest, TheInstalmentProposesWhatIsMissingAndIsRefusedOnceTheTotalIsReached) {
  inserirNota(kNota, 300);
  // One instalment of 60 on a total of 100 leaves 40 to propose. It has item number 1, so the next
  // one must be 2.
  ExecutaSQLTexto(QStringLiteral(
      "update nota_entrada set valor_total = 100, valor_produtos = 100;"
      "insert into nota_entrada_duplicata (id_nota_entrada, id_empresa, item, numero_duplicata, valor, data_vencimento,"
      " id_situacao) values (8101, 1, 1, '1/2', 60, date '2027-01-10', 4)"));
  TfrmDetalheNotaFiscalEntrada f(nullptr, 1, kNota);
  // The handler copies the proposal into these variables, since the dialog is gone when the click
  // returns. They start at values that cannot be right, so a handler that did not run makes the
  // test fail.
  double proposto = -1;
  int item = -1;
  QDate vencimento;
  auto script = ModalScript::of<TfrmDetalheNotaEntradaDuplicata>([&](TfrmDetalheNotaEntradaDuplicata& d) {
    proposto = campo(d, "valor").AsFloat();
    item = campo(d, "item").AsInteger();
    vencimento = campo(d, "data_vencimento").AsDate();
    campo(d, "numero_duplicata").setAsString(QStringLiteral("2/2"));
    d.btSalvarClick();
    return 1;
  });
  // The handler changes the number alone and saves, which brings the sum to 60 + 40 = 100, exactly
  // the invoice total.
  f.btAdicionarDuplicataClick();
  EXPECT_DOUBLE_EQ(proposto, 40.0);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(vencimento, kAgora.date());
  EXPECT_EQ(f.qrDuplicata->RecordCount(), 2);
  // Reaching the total is enough for the refusal; it need not be exceeded. The count at the end
  // shows that no third row was written.
  ScriptedDialogs d;
  d.expectMessage(kAtencao, QStringLiteral("O valor das duplicatas já atingiu o valor total da nota!"));
  f.btAdicionarDuplicataClick();
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada_duplicata")), 2);
}

// Each kind of referenced document has its own required fields: the NFe/SAT needs a valid key, the
// ECF its own number and the coupon's. Zero counts as not filled in.
TEST_F(DetalheNotaEntradaTest, TheLineDialogsCheckTheirFields) {
  inserirNota(kNota, 300);
  struct Caso {
    const char* tipo;
    const char* chave;
    int ecf, cupom;
    const char* mensagem;
  } casos[] = {
      {"NFE", "123", 0, 0, "A chave da NFe/SAT é inválida!"},
      {"ECF", nullptr, 0, 5, "Informe o número do ECF!"},
      {"ECF", nullptr, 2, 0, "Informe o número do cupom!"},
      {"ECF", nullptr, 2, 5, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tipo << " " << c.ecf << " " << c.cupom);
    TfrmDetalheNotaEntradaDocReferenciado doc(nullptr, kNota, 0);
    campo(doc, "tipo_doc").setAsString(QString::fromLatin1(c.tipo));
    // A null key leaves the field as the dialog set it. The ECF rows use this, and the last of
    // them is saved without any key.
    if (c.chave) campo(doc, "chave_nfe").setAsString(QString::fromLatin1(c.chave));
    campo(doc, "numero_ecf").setAsInteger(c.ecf);
    campo(doc, "numero_cupom_ecf").setAsInteger(c.cupom);
    ScriptedDialogs d;
    if (c.mensagem) {
      d.expectMessage(kAtencao, QString::fromUtf8(c.mensagem));
      EXPECT_ANY_THROW(doc.btSalvarClick());
    } else {
      doc.btSalvarClick();
    }
  }
  // The last row of the table is the one that may be saved; the three refusals before it must not
  // have left a document behind.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada_doc_referenciado")), 1);
  // The instalment: the required field names its column; a zero amount is refused.
  TfrmDetalheNotaEntradaDuplicata dup(nullptr, kNota, 0);
  ScriptedDialogs d;
  d.expectMessage(kAtencao, QStringLiteral("O campo obrigatório numero_duplicata não foi preenchido!"));
  EXPECT_ANY_THROW(dup.btSalvarClick());
  // The number is filled in so that the save gets past the first check and reaches the one on the
  // amount.
  campo(dup, "numero_duplicata").setAsString(QStringLiteral("1"));
  d.expectMessage(kAtencao, QStringLiteral("Valor inválido"));
  EXPECT_ANY_THROW(dup.btSalvarClick());  // the invoice's total is 0
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada_duplicata")), 0);
}

// Choosing a product or an ingredient copies its data into the item. A record that is inactive or
// unknown gives a message and has its id cleared again, so that it cannot be saved by mistake.
TEST_F(DetalheNotaEntradaTest, TheItemLookupsFillTheItemAndRefuseInactiveOrUnknownRecords) {
  inserirNota(kNota, 300);
  ExecutaSQLTexto(QStringLiteral("update nota_entrada set cfop = '1102'"));
  // The dialog reads the company's regime and the invoice's CFOP while it opens, so both have to
  // be in the database before this line.
  TfrmDetalheNotaEntradaItem f(nullptr, kNota, 0);
  EXPECT_EQ(f.regime_empresa, 3);
  EXPECT_EQ(f.cfop_nota, QStringLiteral("1102"));
  EXPECT_EQ(campo(f, "item").AsInteger(), 1);
  EXPECT_EQ(campo(f, "tipo_item").AsString(), QStringLiteral("M"));
  // The kind of item decides which id can be typed: M opens the product field and closes the
  // ingredient field, C does the reverse.
  EXPECT_TRUE(f.edIdMaterial->isEnabled());
  EXPECT_FALSE(f.edIdComposicao->isEnabled());
  {
    // The search window is answered by finding the product and confirming. The id must then bring
    // in the same data as one typed by hand.
    auto script = ModalScript::of<TfrmBuscaRegistro>([](TfrmBuscaRegistro& b) {
      EXPECT_TRUE(b.qrBusca->Locate(QStringLiteral("mat_001"), kProduto));
      b.btConfirmaClick();
      return 1;
    });
    f.acBuscaMaterialExecute();
  }
  EXPECT_EQ(campo(f, "id_material").AsInteger(), kProduto);
  EXPECT_EQ(campo(f, "descricao_fornecedor").AsString(), QStringLiteral("ARROZ 5KG"));
  EXPECT_EQ(campo(f, "codigo_material").AsString(), QStringLiteral("789100911"));
  // The quantity comes from the product's row in setor_estoque_material, not from the product
  // itself.
  EXPECT_DOUBLE_EQ(campo(f, "estoque").AsFloat(), 12.0);
  EXPECT_EQ(campo(f, "unidade").AsString(), QStringLiteral("UN"));
  EXPECT_EQ(campo(f, "ncm").AsString(), QStringLiteral("10063021"));
  EXPECT_EQ(campo(f, "cst").AsInteger(), 20);
  EXPECT_FALSE(campo(f, "cst_descricao").AsString().isEmpty());
  EXPECT_EQ(campo(f, "cfop").AsString(), QStringLiteral("1102"));  // the invoice's
  EXPECT_DOUBLE_EQ(campo(f, "valor_unitario").AsFloat(), 25.0);
  EXPECT_DOUBLE_EQ(campo(f, "pis_aliq").AsFloat(), 1.65);
  // The price of 25 becomes a total of 25 because a new item starts with quantity 1.
  EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), 25.0);
  ScriptedDialogs d;
  d.expectMessage(kAtencao, QStringLiteral("Não é possível adicionar este item pois o produto encontra-se inativo!"));
  // Product 912 exists with situation 3. It gets its own message, different from the one for an id
  // that is not in the table.
  campo(f, "id_material").setAsInteger(kProdutoInativo);
  EXPECT_TRUE(campo(f, "id_material").IsNull());
  d.expectMessage(kAtencao, QStringLiteral("Produto não encontrado!"));
  campo(f, "id_material").setAsInteger(9999);
  EXPECT_TRUE(campo(f, "id_material").IsNull());
  // The ingredient.
  campo(f, "tipo_item").setAsString(QStringLiteral("C"));
  EXPECT_FALSE(f.edIdMaterial->isEnabled());
  EXPECT_TRUE(f.edIdComposicao->isEnabled());
  // An ingredient has no barcode, so its code is its id as text, and its price is the registered
  // cost of 4.20.
  campo(f, "id_composicao").setAsInteger(kComposicao);
  EXPECT_EQ(campo(f, "descricao_fornecedor").AsString(), QStringLiteral("FARINHA DE TRIGO"));
  EXPECT_EQ(campo(f, "codigo_material").AsString(), QStringLiteral("51"));
  EXPECT_EQ(campo(f, "unidade").AsString(), QStringLiteral("KG"));
  EXPECT_DOUBLE_EQ(campo(f, "valor_unitario").AsFloat(), 4.2);
  d.expectMessage(kAtencao, QStringLiteral("Não é possível adicionar este item pois o produto encontra-se inativo!"));
  campo(f, "id_composicao").setAsInteger(kComposicaoInativa);
  EXPECT_TRUE(campo(f, "id_composicao").IsNull());
  d.expectMessage(kAtencao, QStringLiteral("Item não encontrado!"));
  campo(f, "id_composicao").setAsInteger(9999);
  EXPECT_TRUE(campo(f, "id_composicao").IsNull());
}

// While flag_calcula_bases is set, the tax bases are worked out again from the total. Typing a
// base by hand clears it so that the typed value survives a new quantity; changing the unit price
// makes the bases follow again.
TEST_F(DetalheNotaEntradaTest, TheBasesStopFollowingTheTotalAfterATypedBase) {
  inserirNota(kNota, 300);
  TfrmDetalheNotaEntradaItem f(nullptr, kNota, 0);
  // A dialog that has just opened does not recalculate, so the bases of a stored item are not
  // replaced merely by opening it.
  EXPECT_FALSE(f.flag_calcula_bases);
  campo(f, "id_material").setAsInteger(kProduto);  // CST 20, 18 %, price 25
  // Set before the price so that the calculation started by the new price already uses the
  // reduction.
  campo(f, "icms_aliq_reducao").setAsFloat(33.33);
  campo(f, "valor_unitario").setAsFloat(100);
  EXPECT_TRUE(f.flag_calcula_bases);
  EXPECT_DOUBLE_EQ(campo(f, "valor_base_icms").AsFloat(), 66.67);  // the reduced base it taxed
  // The reduction of 33.33 % takes the base from 100 to 66.67, and 18 % of that is 12.0006, kept
  // as 12.00.
  EXPECT_DOUBLE_EQ(campo(f, "valor_icms").AsFloat(), 12.0);
  // The ICMS reduction does not apply to the PIS/COFINS base, which remains the whole total.
  EXPECT_DOUBLE_EQ(campo(f, "valor_base_pis_cofins").AsFloat(), 100.0);
  campo(f, "valor_base_icms").setAsFloat(50);
  EXPECT_FALSE(f.flag_calcula_bases);
  // The quantity changes the total but does not turn the following on again, so both bases keep
  // the values they had: the typed 50, and 100 for PIS/COFINS.
  campo(f, "quantidade").setAsFloat(2);
  EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), 200.0);
  EXPECT_DOUBLE_EQ(campo(f, "valor_base_icms").AsFloat(), 50.0);
  EXPECT_DOUBLE_EQ(campo(f, "valor_base_pis_cofins").AsFloat(), 100.0);
  // The tax does not use the typed base of 50: 200 reduced by 33.33 % is 133.34, and 18 % of that
  // is 24.00.
  EXPECT_DOUBLE_EQ(campo(f, "valor_icms").AsFloat(), 24.0);  // still from the total
  // Two units at 50 make 100 again. The typed 50 is replaced by 66.67, which shows that a new
  // price brings the calculation back.
  campo(f, "valor_unitario").setAsFloat(50);
  EXPECT_DOUBLE_EQ(campo(f, "valor_base_icms").AsFloat(), 66.67);
  EXPECT_DOUBLE_EQ(campo(f, "valor_base_pis_cofins").AsFloat(), 100.0);
  // The discount percentage, and 100 when nothing is there to discount from.
  campo(f, "valor_desconto").setAsFloat(10);
  EXPECT_DOUBLE_EQ(campo(f, "valor_desconto_perc").AsFloat(), 10.0);
  // With a price of 0 the gross value is 0 as well, and the percentage cannot be found by
  // division.
  campo(f, "valor_unitario").setAsFloat(0);
  EXPECT_DOUBLE_EQ(campo(f, "valor_desconto_perc").AsFloat(), 100.0);
}

// Some cases break several rules at once, so the expected message also tells which check comes
// first. The last part looks at what is stored after the kind of item was changed.
TEST_F(DetalheNotaEntradaTest, TheItemChecksRunInOrderAndOnlyTheKindsOwnIdIsStored) {
  inserirNota(kNota, 300);
  struct Caso {
    const char* nome;
    std::function<void(TfrmDetalheNotaEntradaItem&)> preparar;
    const char* mensagem;
  };
  const std::vector<Caso> casos = {
      {"no description", [](auto&) {}, "O campo obrigatório descricao não foi preenchido!"},
      {"net above gross",
       [](auto& f) {
         campo(f, "id_material").setAsInteger(kProduto);
         // This item breaks the weight rule and also carries both discount and expenses. The
         // message about the weights shows that they are checked first.
         campo(f, "peso_unitario_liquido").setAsFloat(2);
         campo(f, "peso_unitario_bruto").setAsFloat(1);
         campo(f, "valor_desconto").setAsFloat(1);
         campo(f, "valor_despesas").setAsFloat(1);
       },
       "O peso líquido informado deve ser menor que o peso bruto!"},
      {"discount and expenses",
       [](auto& f) {
         campo(f, "id_material").setAsInteger(kProduto);
         // Equal weights are accepted: the save goes on to the next check and stops at discount
         // and expenses.
         campo(f, "peso_unitario_liquido").setAsFloat(1);
         campo(f, "peso_unitario_bruto").setAsFloat(1);
         campo(f, "valor_desconto").setAsFloat(1);
         campo(f, "valor_despesas").setAsFloat(1);
       },
       "Não é possível informar desconto e acréscimo simultaneamente no item!"},
      {"ingredient kind without ingredient",
       [](auto& f) {
         // The product has already filled in the description, so that check passes and the missing
         // ingredient is what gets reported. The next case does the same the other way round.
         campo(f, "id_material").setAsInteger(kProduto);
         campo(f, "tipo_item").setAsString(QStringLiteral("C"));
       },
       "Não foi informado a matéria prima!"},
      {"product kind without product",
       [](auto& f) {
         campo(f, "tipo_item").setAsString(QStringLiteral("C"));
         campo(f, "id_composicao").setAsInteger(kComposicao);
         campo(f, "tipo_item").setAsString(QStringLiteral("M"));
       },
       "Não foi informado o material!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TfrmDetalheNotaEntradaItem f(nullptr, kNota, 0);
    ScriptedDialogs d;
    // The script exists before the case is prepared, because filling in fields can open dialogs
    // too. The expected message is added just before saving.
    c.preparar(f);
    d.expectMessage(kAtencao, QString::fromUtf8(c.mensagem));
    EXPECT_ANY_THROW(f.btSalvarClick());
  }
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada_item")), 0);
  // A product chosen first and then an ingredient: only the ingredient is stored.
  TfrmDetalheNotaEntradaItem f(nullptr, kNota, 0);
  // The id of the product stays in the record when the kind changes. It has to be dropped on
  // saving, otherwise the row would point to both a product and an ingredient.
  campo(f, "id_material").setAsInteger(kProduto);
  campo(f, "tipo_item").setAsString(QStringLiteral("C"));
  campo(f, "id_composicao").setAsInteger(kComposicao);
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from nota_entrada_item where id_material is null"
                                   " and id_composicao = 51 and tipo_item = 'C'")),
            1);
}

// Follows one invoice from its first save through three items, a change and a removal. After each
// step the header in the database is compared with the sums of its items.
TEST_F(DetalheNotaEntradaTest, TheHeaderTotalsFollowAddingChangingAndRemovingItems) {
  // Checks three rules: the total is the items' totals plus freight and insurance, the products
  // value is the sum of quantity times price, and the freight is fully spread over the active
  // items. The selects have no where clause because one invoice exists. Freight is compared with a
  // tolerance, since the shares are fractions.
  auto somasConferem = [] {
    EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select valor_total from nota_entrada")),
                     decimal(QStringLiteral("select coalesce(sum(valor_total), 0) from nota_entrada_item")) +
                         decimal(QStringLiteral("select valor_frete + valor_seguro from nota_entrada")));
    EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select valor_produtos from nota_entrada")),
                     decimal(QStringLiteral("select coalesce(sum(quantidade * valor_unitario), 0) from nota_entrada_item")));
    EXPECT_NEAR(decimal(QStringLiteral("select valor_frete from nota_entrada")),
                decimal(QStringLiteral("select coalesce(sum(valor_frete), 0) from nota_entrada_item where id_situacao = 4")),
                1e-9);
  };
  TfrmDetalheNotaFiscalEntrada f(nullptr, 1, 0);
  campo(f, "id_fornecedor").setAsInteger(kFornecedor);
  campo(f, "valor_frete").setAsFloat(10);
  ScriptedDialogs d;
  // Items need a stored invoice to belong to. Adding one to a new invoice therefore asks to save
  // first, and after Yes the editor stays open and moves from insert to edit.
  d.expectMessage(kPergunta, QStringLiteral("A nota atual deve ser salva para poder inserir os itens, gostaria de salvar agora?"))
      .answer(ui::Yes);
  // Gives back a script that the caller has to keep alive during the click. The inner handler
  // copies the two numbers, because the parameters are gone by the time the dialog opens.
  auto adicionar = [](double quantidade, double unitario) {
    return ModalScript::of<TfrmDetalheNotaEntradaItem>([=](TfrmDetalheNotaEntradaItem& item) {
      campo(item, "id_material").setAsInteger(kProduto);
      campo(item, "quantidade").setAsFloat(quantidade);
      // The price is set after the product, since choosing the product writes its own 25 into this
      // field.
      campo(item, "valor_unitario").setAsFloat(unitario);
      item.btSalvarClick();
      return 1;
    });
  };
  {
    auto s = adicionar(1, 30);
    f.btAdicionarItemClick();
  }
  EXPECT_EQ(f.qrNotaEntrada->State(), db::DataSetState::Edit);
  // The open editor must show the new total without being loaded again: 30 for the item plus 10 of
  // freight.
  EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), 40.0);
  // The first item, added while the products value was 0, takes the whole freight.
  EXPECT_DOUBLE_EQ(decimal(QStringLiteral("select valor_frete from nota_entrada_item where item = 1")), 10.0);
  somasConferem();
  for (double unitario : {70.0, 5.0}) {
    auto s = adicionar(1, unitario);
    f.btAdicionarItemClick();
  }
  EXPECT_EQ(f.qrItens->RecordCount(), 3);
  somasConferem();
  // Item 2 carries 7 of the 10: its 70 is set against the 100 of the first two items, not against
  // the 105 that includes the third.
  EXPECT_NEAR(decimal(QStringLiteral("select valor_frete from nota_entrada_item where item = 2")), 10.0 * 70 / 100, 1e-9);
  {
    // The change and remove buttons work on the current row of the list, so the cursor is placed
    // on item 2 first.
    f.qrItens->First();
    f.qrItens->Next();  // item 2
    auto s = ModalScript::of<TfrmDetalheNotaEntradaItem>([](TfrmDetalheNotaEntradaItem& item) {
      EXPECT_EQ(campo(item, "item").AsInteger(), 2);
      campo(item, "quantidade").setAsFloat(2);
      item.btSalvarClick();
      return 1;
    });
    f.btAlterarItemClick();
  }
  // Freight 10, then 30, twice 70 and 5, which makes 185.
  EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), 10 + 30 + 140 + 5);
  somasConferem();
  // Removing item 2 of 1, 2, 3 leaves 1 and 2, and the totals follow.
  f.qrItens->First();
  f.qrItens->Next();
  d.expectMessage(kPergunta, QStringLiteral("Confirma a exclusão do item 2?")).answer(ui::Yes);
  d.expectMessage(kAtencao, QStringLiteral("Item excluído!"));
  f.btRemoverItemClick();
  QString itens;
  // Puts number and price together as "item:price", so that the renumbering can be seen: the row
  // with price 5 was item 3 and must now be item 2.
  BuscarTexto(itens, QStringLiteral("select string_agg(item::text || ':' || valor_unitario::integer::text, ',' order by item)"
                                    " from nota_entrada_item"));
  EXPECT_EQ(itens, QStringLiteral("1:30,2:5"));
  EXPECT_EQ(f.qrItens->RecordCount(), 2);
  EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), 10 + 30 + 5);
  somasConferem();
  // Nothing selected.
  ExecutaSQLTexto(QStringLiteral("delete from nota_entrada_item"));
  // The rows were deleted behind the editor's back. The refresh empties its list, which leaves no
  // current item for the button.
  f.qrItens->Refresh();
  d.expectMessage(kAtencao, QStringLiteral("Nenhum item selecionado!"));
  f.btRemoverItemClick();
}

// Opens the four editors the way the program does, by class name and argument list, and checks
// that they fit a small screen.
TEST_F(DetalheNotaEntradaTest, TheEditorsAreCreatedByNameAndFitA1366x768Screen) {
  inserirNota(kNota, 300);
  struct Caso {
    const char* classe;
    // The arguments follow the constructors without the parent: user and invoice for the header
    // editor, invoice and item number for the line dialogs, with 0 for a new line.
    QVariantList args;
  } casos[] = {
      {"TfrmDetalheNotaFiscalEntrada", {1, kNota}},
      {"TfrmDetalheNotaEntradaItem", {kNota, 0}},
      {"TfrmDetalheNotaEntradaDocReferenciado", {kNota, 0}},
      {"TfrmDetalheNotaEntradaDuplicata", {kNota, 0}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.classe);
    auto f = CriarFormulario(QLatin1String(c.classe), nullptr, c.args);
    ASSERT_TRUE(f);
    EXPECT_STREQ(f->metaObject()->className(), c.classe);
    // The size hint tells how far the layout can be shrunk, the width and height tell how large
    // the window opens. Either of them alone could still exceed the screen.
    const QSize minimo = f->minimumSizeHint();
    EXPECT_LE(minimo.width(), 1366);
    EXPECT_LE(minimo.height(), 768);
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
  }
}

}  // namespace
