// The outgoing-invoice editor against the real server: new-invoice defaults,
// the CFOP rules, the totals and the spread of freight and insurance, the
// child lines, saving, read-only states and the numbering of two terminals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "fiscal/emission/forms/RegistroNotaSaida.h"
#include "fiscal/emission/forms/TfrmDetalheNotaSaida.h"
#include "fiscal/emission/forms/TfrmDetalheNotaSaidaItem.h"
#include "fiscal/emission/forms/TfrmDetalheNotaSaidaLinhas.h"
#include "nota_saida_apoio.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "support/ScriptedDialogs.h"
#include "support/Terminais.h"

namespace {

using namespace kvtest;

// The fixed present of these tests; the emission date and the proposed due date are compared with
// it.
const QDateTime kAgora(QDate(2026, 12, 19), QTime(10, 30, 0));
const QString kPergunta = QStringLiteral("ZandriFood - Pergunta");

// No invoice is prepared here, so a test that needs one inserts it. The prepared company has used
// numbers up to 41, which is why the first new invoice is numbered 42 throughout these tests.
class DetalheNotaTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ensureQApplication();
    RegistrarFormulariosNotaSaida();
    // Pinned before the data is prepared and before an editor exists, so that dates taken from the
    // clock are known.
    app::setClock([] { return kAgora; });
    PrepararDadosNotaSaida();
  }
  void TearDown() override {
    // The clock is set for the whole program, so the pinned one is removed before another test can
    // see it.
    app::setClock({});
    DbTest::TearDown();
  }
  // Returns the field itself, so an assignment through it sets off the editor's reactions.
  static db::Field& campo(TfrmDetalheNotaSaida& f, const char* nome) {
    return f.qrNotaSaida->FieldByName(QLatin1String(nome));
  }
};

// The two general settings are written before the editor is built, because a new record is filled
// with its defaults while it opens. An id of 0 means a new invoice, and the second argument ends
// up in id_usuario. The number is only a proposal at this point: the company's counter moves when
// the invoice is saved.
TEST_F(DetalheNotaTest, ANewInvoiceTakesTheCompanysAndTheTerminalsDefaults) {
  GravarGeralTexto(QStringLiteral("EDNFECFOPSAIDAPADRAO"), QStringLiteral("5102"));
  GravarGeralTexto(QStringLiteral("EDNFEINFOCOMPLEMENTARPADRAO"), QStringLiteral("PEDIDO 77"));
  TfrmDetalheNotaSaida f(nullptr, 9, 0);
  EXPECT_EQ(f.qrNotaSaida->State(), db::DataSetState::Insert);
  EXPECT_EQ(campo(f, "numero").AsInteger(), 42);
  EXPECT_EQ(campo(f, "serie").AsInteger(), 3);
  EXPECT_EQ(campo(f, "modelo_especie").AsInteger(), 6);
  EXPECT_EQ(campo(f, "id_usuario").AsInteger(), 9);
  EXPECT_EQ(campo(f, "id_empresa").AsInteger(), 1);
  EXPECT_EQ(campo(f, "data_emissao").AsDate(), kAgora.date());
  EXPECT_TRUE(campo(f, "data_saida").IsNull());
  EXPECT_EQ(campo(f, "cfop").AsString(), QStringLiteral("5102"));
  EXPECT_FALSE(campo(f, "cfop_descricao").AsString().isEmpty());
  EXPECT_EQ(campo(f, "info_complementar").AsString(), QStringLiteral("PEDIDO 77"));
  EXPECT_EQ(campo(f, "finalidade").AsInteger(), 0);
  EXPECT_EQ(campo(f, "transp_modalidade").AsInteger(), 1);
  EXPECT_EQ(campo(f, "transp_quantidade_volumes").AsInteger(), 1);
  EXPECT_EQ(campo(f, "id_situacao").AsInteger(), 0);
  EXPECT_TRUE(f.btSalvar->isEnabled());
  // The key of the returned invoice can be typed only under a purpose that needs it: it is locked
  // under the default 0 and opens as soon as the purpose becomes 3.
  EXPECT_TRUE(f.edChaveNFDevolvida->isReadOnly());
  campo(f, "finalidade").setAsInteger(3);
  EXPECT_FALSE(f.edChaveNFDevolvida->isReadOnly());
}

// A known id fills the name, address or CNPJ beside it. An unknown one brings a message and
// empties both the id and the fields that came with it, so no data of the previous customer or
// carrier stays behind.
TEST_F(DetalheNotaTest, TheCustomerAndTheCarrierFillTheirFieldsOrAreCleared) {
  TfrmDetalheNotaSaida f(nullptr, 1, 0);
  campo(f, "id_cliente").setAsInteger(kClienteSP);
  EXPECT_EQ(campo(f, "nome_cliente").AsString(), QStringLiteral("CLIENTE PAULISTA"));
  EXPECT_EQ(campo(f, "endereco_cliente").AsString(), QStringLiteral("RUA AUGUSTA 10 SÃO PAULO"));
  campo(f, "id_transportador").setAsInteger(601);
  EXPECT_EQ(campo(f, "cnpj_transportador").AsString(), QStringLiteral("11222333000181"));
  ScriptedDialogs d;
  // Scripted in the order in which the two assignments below raise them.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Cliente não encontrado!"));
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Transportador (fornecedor) não encontrado!"));
  campo(f, "id_cliente").setAsInteger(9999);
  campo(f, "id_transportador").setAsInteger(9999);
  EXPECT_TRUE(campo(f, "id_cliente").IsNull());
  EXPECT_TRUE(campo(f, "nome_cliente").IsNull());
  EXPECT_TRUE(campo(f, "id_transportador").IsNull());
  EXPECT_TRUE(campo(f, "nome_transportador").IsNull());
}

// The direction is read from the CFOP against the purpose. Under purposes 0 and 3 the entry codes
// 1102 and 1202 are refused; under 7 only codes beginning with 1, 2 or 3 pass; under 8 and 9 entry
// codes are accepted. For an unknown code such as 7777 the message is that it was not found, not
// that its direction is wrong.
TEST_F(DetalheNotaTest, TheCfopFollowsTheDirectionOfThePurpose) {
  // The codes may already be in the table, hence the conflict clause.
  ExecutaSQLTexto(QStringLiteral("insert into cfop (cfop_codigo, cfop_descricao) values ('2202', 'CFOP 2202'),"
                                 " ('3201', 'CFOP 3201') on conflict do nothing"));
  struct Caso {
    int finalidade;
    const char* cfop;
    const char* mensagem;  // null: accepted
  } casos[] = {
      {0, "5102", nullptr},
      {0, "6102", nullptr},
      {0, "1102", "O CFOP informado não é de saída!"},
      {3, "1202", "O CFOP informado não é de saída!"},
      // a return on entry is an entry document: entry codes only
      {7, "1202", nullptr},
      {7, "2202", nullptr},
      {7, "3201", nullptr},
      {7, "5202", "O CFOP informado não é de entrada!"},
      {7, "6202", "O CFOP informado não é de entrada!"},
      {8, "1102", nullptr},
      {9, "2102", nullptr},
      {0, "7777", "CFOP não encontrada(o)!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.finalidade << " " << c.cfop);
    TfrmDetalheNotaSaida f(nullptr, 1, 0);
    // The purpose has to be set first, since the CFOP is checked against the purpose in force when
    // it is assigned.
    campo(f, "finalidade").setAsInteger(c.finalidade);
    ScriptedDialogs d;
    if (c.mensagem) d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    campo(f, "cfop").setAsString(QString::fromLatin1(c.cfop));
    // A refused CFOP is emptied together with its description, so the field never keeps a code
    // that was reported as wrong.
    EXPECT_EQ(campo(f, "cfop").AsString(), c.mensagem ? QString() : QString::fromLatin1(c.cfop));
    EXPECT_EQ(campo(f, "cfop_descricao").AsString().isEmpty(), c.mensagem != nullptr);
  }
}

// Changing the purpose does not check the CFOP already in the header again, so the default 5102
// stays in place under purpose 7. The check made on saving catches it.
TEST_F(DetalheNotaTest, AReturnOnEntrySavesOnlyWithAnEntryCfopWhichItsLinesTake) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  GravarGeralTexto(QStringLiteral("EDNFECFOPSAIDAPADRAO"), QStringLiteral("5102"));
  TfrmDetalheNotaSaida f(nullptr, 1, 0);
  campo(f, "id_cliente").setAsInteger(kClienteSP);
  campo(f, "finalidade").setAsInteger(7);  // after the exit default was filled in
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O CFOP informado não é de entrada!"));
    EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
    EXPECT_FALSE(f.Fechado());
    // The check comes before anything is written, so the refused save leaves no header behind.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida")), 0);
  }
  campo(f, "cfop").setAsString(QStringLiteral("1202"));
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());
  // Stays 0 if the query finds no row, and the assertion then ends the test before an item editor
  // is opened on a missing invoice.
  int id = 0;
  BuscarInteiro(id, QStringLiteral("select id_nota_saida from nota_saida where cfop = '1202' and finalidade = 7"));
  ASSERT_GT(id, 0);
  // A line of the product takes the invoice's entry CFOP.
  TfrmDetalheNotaSaidaItem item(nullptr, id, 0);
  item.qrCadastro->FieldByName(QStringLiteral("id_material")).setAsInteger(kProduto);
  EXPECT_EQ(item.qrCadastro->FieldByName(QStringLiteral("cfop")).AsString(), QStringLiteral("1202"));
}

// Freight is spread by weight when the lines have weights, otherwise by value; insurance goes by
// value in both cases. By value, lines of 10, 20 and 70 take 1, 2 and 7 of a freight of 10. By
// weight, 1 x 1, 2 x 0.5 and 1 x 2 make 4, so the shares are 2.5, 2.5 and 5. Without weights or
// values the first line takes the whole amount, and without lines only the header total changes.
TEST_F(DetalheNotaTest, TotalsAndTheSpreadOfFreightAndInsurance) {
  struct Caso {
    const char* nome;
    struct Linha {
      double quantidade, unitario, peso;
    };
    std::vector<Linha> linhas;
    double frete, seguro;
    std::vector<double> fretes, seguros;  // after the totals are known
  } casos[] = {
      {"por valor", {{1, 10, 0}, {2, 10, 0}, {1, 70, 0}}, 10, 3, {1, 2, 7}, {0.3, 0.6, 2.1}},
      {"por peso", {{1, 10, 1}, {2, 10, 0.5}, {1, 70, 2}}, 10, 3, {2.5, 2.5, 5}, {0.3, 0.6, 2.1}},
      {"sem valor de produtos", {{1, 0, 0}, {1, 0, 0}}, 10, 3, {10, 0}, {3, 0}},
      {"sem itens", {}, 10, 3, {}, {}},
  };
  // A new invoice id for each row, starting at 8001, so the lines of one case never mix with those
  // of another.
  int id = 8000;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ++id;
    InserirNota(id, kClienteSP, QStringLiteral("5102"), 0);
    int item = 0;
    double produtos = 0;
    for (const auto& l : c.linhas) {
      InserirItem(id, ++item, l.quantidade, l.unitario, l.peso);
      // The expected products total is built from the same inputs: 1 x 10 + 2 x 10 + 1 x 70 = 100
      // in the first row, which makes the invoice 100 + 10 + 3 = 113.
      produtos += l.quantidade * l.unitario;
    }
    TfrmDetalheNotaSaida f(nullptr, 1, id);
    ASSERT_EQ(f.qrNotaSaida->State(), db::DataSetState::Edit);
    campo(f, "valor_frete").setAsFloat(c.frete);   // each change recomputes the totals
    campo(f, "valor_seguro").setAsFloat(c.seguro);
    f.AtualizaTotalNota();  // with the products total now in the header
    EXPECT_DOUBLE_EQ(campo(f, "valor_produtos").AsFloat(), produtos);
    EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), produtos + c.frete + c.seguro);
    EXPECT_DOUBLE_EQ(campo(f, "valor_icms_retido").AsFloat(), 0.0);
    for (size_t i = 0; i < c.fretes.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const QVariantList chave{id, static_cast<int>(i + 1)};
      // Read from the table, because the spread is written to the stored lines and not only shown
      // in the editor.
      EXPECT_NEAR(Decimal(QStringLiteral("select valor_frete from nota_saida_item where id_nota_saida = :n and item = :i"),
                          chave),
                  c.fretes[i], 1e-9);
      EXPECT_NEAR(Decimal(QStringLiteral("select valor_seguro from nota_saida_item where id_nota_saida = :n and item = :i"),
                          chave),
                  c.seguros[i], 1e-9);
    }
    // The shares must add up to the amount in the header. The case without lines is left out,
    // since a sum over no rows is null.
    if (!c.linhas.empty()) {
      EXPECT_NEAR(Decimal(QStringLiteral("select sum(valor_frete) from nota_saida_item where id_nota_saida = :n"), {id}),
                  c.frete, 1e-9);
      EXPECT_NEAR(Decimal(QStringLiteral("select sum(valor_seguro) from nota_saida_item where id_nota_saida = :n"), {id}),
                  c.seguro, 1e-9);
    }
    // Saving repeats the spread with the current products total.
    f.btSalvarClick();
    EXPECT_TRUE(f.Fechado());
    EXPECT_DOUBLE_EQ(Decimal(QStringLiteral("select valor_total from nota_saida where id_nota_saida = :n"), {id}),
                     produtos + c.frete + c.seguro);
  }
}

TEST_F(DetalheNotaTest, RemovingAMiddleLineRenumbersEachChildTable) {
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
  for (int i = 1; i <= 3; ++i) {
    InserirItem(kNota, i, i, 10);
    ExecutarSQLParametros(QStringLiteral("insert into nota_saida_doc_referenciado (id_nota_saida, id_empresa, item,"
                                         " tipo_doc, numero_ecf, numero_cupom_ecf, id_situacao)"
                                         " values (:n, 1, :i, 'ECF', :i, :i, 4)"),
                          QVariantList{kNota, i});
    ExecutarSQLParametros(QStringLiteral("insert into nota_saida_duplicata (id_nota_saida, id_empresa, item,"
                                         " numero_duplicata, valor, data_vencimento, id_situacao)"
                                         " values (:n, 1, :i, 'D' || :i, :i, date '2027-01-10', 4)"),
                          QVariantList{kNota, i});
  }
  struct Caso {
    const char* tabela;
    const char* marca;  // the column that tells the lines apart
    // The button handler of the table, called through a pointer to member so that one loop serves
    // the three lists.
    void (TfrmDetalheNotaSaida::*remover)();
    // Lambdas without captures convert to this plain function pointer. The query stays owned by
    // the form; only its address is handed out.
    db::Query* (*lista)(TfrmDetalheNotaSaida&);
  } casos[] = {
      {"nota_saida_item", "quantidade", &TfrmDetalheNotaSaida::btRemoverItemClick,
       [](TfrmDetalheNotaSaida& f) { return f.qrItens.get(); }},
      {"nota_saida_doc_referenciado", "numero_ecf", &TfrmDetalheNotaSaida::btRemoverDocClick,
       [](TfrmDetalheNotaSaida& f) { return f.qrDocReferenciado.get(); }},
      {"nota_saida_duplicata", "valor", &TfrmDetalheNotaSaida::btRemoverDuplicataClick,
       [](TfrmDetalheNotaSaida& f) { return f.qrDuplicata.get(); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabela);
    TfrmDetalheNotaSaida f(nullptr, 1, kNota);
    // The removal works on the current row of the list, so the middle line is selected first.
    ASSERT_TRUE(c.lista(f)->Locate(QStringLiteral("item"), 2));
    ScriptedDialogs d;
    // Two dialogs in this order: the question, and the notice that follows once it is answered
    // with yes.
    d.expectMessage(kPergunta, QStringLiteral("Confirma a exclusão do item 2?")).answer(ui::Yes);
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Item excluído!"));
    (f.*c.remover)();
    EXPECT_EQ(c.lista(f)->RecordCount(), 2);
    // The comparison is made in SQL and cast to 1 or 0. The ::int on the marker makes a decimal
    // such as 3.00 print as 3.
    EXPECT_EQ(Inteiro(QStringLiteral("select (string_agg(item || '=' || %1::int, ',' order by item) = '1=1,2=3')::int from %2"
                                     " where id_nota_saida = 7001")
                          .arg(QLatin1String(c.marca), QLatin1String(c.tabela))),
              1);
  }
}

// Both ways out end in an AbortException. With an empty list there is no question to answer; after
// a no, the notice of removal does not appear and the line is still stored.
TEST_F(DetalheNotaTest, RemovingFromAnEmptyListOrAnsweringNoRemovesNothing) {
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
  InserirItem(kNota, 1, 1, 10);
  TfrmDetalheNotaSaida f(nullptr, 1, kNota);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum item selecionado!"));
    EXPECT_THROW(f.btRemoverDocClick(), ui::AbortException);
  }
  {
    ScriptedDialogs d;
    d.expectMessage(kPergunta, QStringLiteral("Confirma a exclusão do item 1?")).answer(ui::No);
    EXPECT_THROW(f.btRemoverItemClick(), ui::AbortException);
  }
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida_item")), 1);
}

// A new duplicate proposes what the others leave open: 100 - 60 = 40, with the next line number
// and today as the due date. Once the duplicates reach 100, the button shows a message and opens
// no editor.
TEST_F(DetalheNotaTest, DuplicatesStopAtTheInvoiceTotalAndProposeTheRemainder) {
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
  InserirItem(kNota, 1, 1, 100);
  ExecutaSQLTexto(QStringLiteral(
      "update nota_saida set valor_total = 100, valor_produtos = 100 where id_nota_saida = 7001;"
      "insert into nota_saida_duplicata (id_nota_saida, id_empresa, item, numero_duplicata, valor, data_vencimento,"
      " id_situacao) values (7001, 1, 1, '1/2', 60, date '2027-01-10', 4)"));
  TfrmDetalheNotaSaida f(nullptr, 1, kNota);
  // Starts at values the editor would not propose, so a script that never ran shows up in the
  // checks.
  double proposto = -1;
  int item = -1;
  QDate vencimento;
  auto script = ModalScript::of<TfrmDetalheNotaSaidaDuplicata>([&](TfrmDetalheNotaSaidaDuplicata& d) {
    proposto = d.qrCadastro->FieldByName(QStringLiteral("valor")).AsFloat();
    item = d.qrCadastro->FieldByName(QStringLiteral("item")).AsInteger();
    vencimento = d.qrCadastro->FieldByName(QStringLiteral("data_vencimento")).AsDate();
    // Only the number is typed; the proposed amount and date are saved as they stand.
    d.qrCadastro->FieldByName(QStringLiteral("numero_duplicata")).setAsString(QStringLiteral("2/2"));
    d.btSalvarClick();
    return 1;
  });
  f.btAdicionarDuplicataClick();
  EXPECT_DOUBLE_EQ(proposto, 40.0);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(vencimento, kAgora.date());
  EXPECT_EQ(f.qrDuplicata->RecordCount(), 2);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor das duplicatas já atingiu o valor total da nota!"));
  // The script above is still in force, so an editor opened here would save a third duplicate and
  // the count of 2 would fail.
  f.btAdicionarDuplicataClick();
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida_duplicata")), 2);
}

// The checks depend on the type of document. An NFE needs a key, refused with 43 digits and
// accepted with 44; an ECF needs both its own number and that of the receipt, and the first one
// missing is reported.
TEST_F(DetalheNotaTest, DuplicateAndReferencedDocumentChecks) {
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
  struct Caso {
    const char* tipo;
    QString chave;
    int ecf, cupom;
    const char* mensagem;
  } casos[] = {
      {"NFE", QString(43, QLatin1Char('3')), 0, 0, "A chave da NFe/SAT é inválida!"},
      {"NFE", QString(44, QLatin1Char('3')), 0, 0, nullptr},
      {"ECF", QString(), 0, 5, "Informe o número do ECF!"},
      {"ECF", QString(), 1, 0, "Informe o número do cupom!"},
      {"ECF", QString(), 1, 5, nullptr},
  };
  // Counts the accepted rows, because the table is not emptied between passes; a refused one must
  // leave the count as it was.
  int salvos = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tipo << " " << c.chave.size() << " " << c.ecf << " " << c.cupom);
    ScriptedDialogs d;
    if (c.mensagem) d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.mensagem));
    TfrmDetalheNotaSaidaDocReferenciado f(nullptr, kNota, 0);
    f.qrCadastro->FieldByName(QStringLiteral("tipo_doc")).setAsString(QLatin1String(c.tipo));
    // Left unset for the ECF rows, so their key stays null instead of becoming an empty text.
    if (!c.chave.isEmpty()) f.qrCadastro->FieldByName(QStringLiteral("chave_nfe")).setAsString(c.chave);
    f.qrCadastro->FieldByName(QStringLiteral("numero_ecf")).setAsInteger(c.ecf);
    f.qrCadastro->FieldByName(QStringLiteral("numero_cupom_ecf")).setAsInteger(c.cupom);
    if (c.mensagem) {
      EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
    } else {
      f.btSalvarClick();
      ++salvos;
    }
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida_doc_referenciado where id_situacao = 4")), salvos);
  }
  // Two documents were accepted and the highest line number is 2, so the refused ones used up no
  // number.
  EXPECT_EQ(Inteiro(QStringLiteral("select max(item) from nota_saida_doc_referenciado")), 2);
  ScriptedDialogs d;
  // Scripted before the editor is built. The proposed amount of 0 is not a valid duplicate, and
  // saving it unchanged is refused.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Valor inválido"));
  TfrmDetalheNotaSaidaDuplicata dup(nullptr, kNota, 0);  // the invoice total is 0: nothing left to propose
  dup.qrCadastro->FieldByName(QStringLiteral("numero_duplicata")).setAsString(QStringLiteral("1"));
  EXPECT_THROW(dup.btSalvarClick(), ui::AbortException);
}

// With a CFOP of the list, saving is held back until the invoice has a referenced document. 6411
// and 5102 are not in the list and save without one.
TEST_F(DetalheNotaTest, CfopsThatNeedAReferencedDocument) {
  const QStringList exigem = {"5201", "5202", "5410", "5411", "5412", "5413", "5555", "5556",
                              "6201", "6202", "6410", "6412", "6413", "6555", "6556"};
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  for (const QString& cfop : exigem + QStringList{QStringLiteral("6411"), QStringLiteral("5102")}) {
    SCOPED_TRACE(cfop.toStdString());
    TfrmDetalheNotaSaida f(nullptr, 1, 0);
    campo(f, "id_cliente").setAsInteger(kClienteSP);
    campo(f, "cfop").setAsString(cfop);
    // Put on the first tab, so the check below shows that the refusal itself moved to the tab of
    // referenced documents.
    f.pcDetalhe->setCurrentIndex(0);
    ScriptedDialogs d;
    if (exigem.contains(cfop)) {
      d.expectMessage(QStringLiteral("Atenção"),
                      QStringLiteral("O CFOP %1 exige que seja informadas as chaves dos documentos fiscais referenciados!")
                          .arg(cfop));
      // This refusal shows its message and returns without an exception, unlike the other checks
      // before saving. The editor stays open in Insert, ready for the document to be added.
      f.btSalvarClick();
      EXPECT_FALSE(f.Fechado());
      EXPECT_EQ(f.pcDetalhe->currentWidget(), f.tsDocReferenciados);
      EXPECT_EQ(f.qrNotaSaida->State(), db::DataSetState::Insert);
    } else {
      f.btSalvarClick();
      EXPECT_TRUE(f.Fechado());
    }
  }
  QString salvas;
  BuscarTexto(salvas, QStringLiteral("select string_agg(cfop || ':' || numero, ',' order by numero) from nota_saida"));
  // The fifteen refused invoices used no numbers: the two that were saved got 42 and 43.
  EXPECT_EQ(salvas, QStringLiteral("6411:42,5102:43"));
  // With the referenced document the same CFOP saves.
  TfrmDetalheNotaSaida f(nullptr, 1, 0);
  campo(f, "id_cliente").setAsInteger(kClienteSP);
  campo(f, "cfop").setAsString(QStringLiteral("5202"));
  {
    ScriptedDialogs d;
    // A child line needs a stored header, so the editor offers to save first. That save must pass
    // without the referenced document, or the document could never be added under these CFOPs.
    d.expectMessage(kPergunta, QStringLiteral("A nota atual deve ser salva para poder inserir os itens, gostaria de salvar agora?"))
        .answer(ui::Yes);
    auto script = ModalScript::of<TfrmDetalheNotaSaidaDocReferenciado>([](TfrmDetalheNotaSaidaDocReferenciado& doc) {
      doc.qrCadastro->FieldByName(QStringLiteral("chave_nfe")).setAsString(QString(44, QLatin1Char('1')));
      doc.btSalvarClick();
      return 1;
    });
    f.btAdicionarDocClick();
  }
  f.btSalvarClick();
  EXPECT_TRUE(f.Fechado());
  // The invoice was saved twice, first for the document and then by the button, and still is one
  // row with the one number 44.
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida where cfop = '5202' and numero = 44")), 1);
}

// On a new invoice of a company under regime 1 or 4, the notice is appended to whatever the user
// typed. An invoice opened again does not get it, otherwise each further save would repeat the
// text.
TEST_F(DetalheNotaTest, TheSimplesNoticeGoesOnNewInvoicesOnly) {
  const QString aviso = QStringLiteral(
      "\rDOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES\rNACIONAL, NÃO GERA DIREITO A CRÉDITO FISCAL DE ICMS,"
      "\rDE ISS E DE IPI");
  struct Caso {
    int regime;
    bool nova;
    bool aviso;
  } casos[] = {{1, true, true}, {4, true, true}, {3, true, false}, {1, false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.regime << " " << c.nova);
    ExecutarSQLParametros(QStringLiteral("update empresas set crt_codigo = :r where emp_001 = 1"), QVariant(c.regime));
    // The query at the end has no condition, so the table may hold only the invoice of the current
    // row.
    ExecutaSQLTexto(QStringLiteral("delete from nota_saida"));
    if (!c.nova) InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
    TfrmDetalheNotaSaida f(nullptr, 1, c.nova ? 0 : kNota);
    campo(f, "id_cliente").setAsInteger(kClienteSP);
    campo(f, "cfop").setAsString(QStringLiteral("5102"));
    campo(f, "info_complementar").setAsString(QStringLiteral("OBS"));
    // The combo boxes are set by position, and the query shows what gets stored: 7, 1 and NAO,
    // read together as 71NAO after the bar.
    f.cbIndPag->setCurrentIndex(7);
    f.cbIndPres->setCurrentIndex(1);
    f.cbClienteFinal->setCurrentIndex(1);
    f.btSalvarClick();
    QString info;
    BuscarTexto(info, QStringLiteral("select info_complementar || '|' || ind_pag || ind_pres || tipo_consumidor from nota_saida"));
    EXPECT_EQ(info, QStringLiteral("OBS") + (c.aviso ? aviso : QString()) + QStringLiteral("|71NAO"));
  }
}

// An empty state is accepted, and so are EX and lower case, which is stored as upper case: rj
// becomes RJ. XX and BR are two letters long but name no state and are refused.
TEST_F(DetalheNotaTest, ThePlateStateMustBeAStateOrEX) {
  struct Caso {
    const char* uf;
    bool aceita;
  } casos[] = {{"", true}, {"EX", true}, {"SP", true}, {"rj", true}, {"XX", false}, {"BR", false}};
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.uf);
    ExecutaSQLTexto(QStringLiteral("delete from nota_saida"));
    InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
    TfrmDetalheNotaSaida f(nullptr, 1, kNota);
    campo(f, "transp_placa_uf").setAsString(QLatin1String(c.uf));
    ScriptedDialogs d;
    if (!c.aceita) {
      d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("UF da placa do veículo de transporte inválida!"));
      EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
      // The refusal leaves the invoice in editing, so the state can be corrected and saved again.
      EXPECT_EQ(f.qrNotaSaida->State(), db::DataSetState::Edit);
    } else {
      f.btSalvarClick();
      QString gravada;
      // An empty state may be stored as null or as an empty text; coalesce makes the two compare
      // alike.
      BuscarTexto(gravada, QStringLiteral("select coalesce(transp_placa_uf, '') from nota_saida"));
      EXPECT_EQ(gravada, QString::fromLatin1(c.uf).toUpper());
    }
  }
}

// Situations 2 and 11 open the invoice in Browse with its buttons disabled, while 0 opens it
// straight in Edit.
TEST_F(DetalheNotaTest, AuthorisedAndCancelledInvoicesOpenReadOnly) {
  struct Caso {
    int situacao;
    bool editavel;
  } casos[] = {{0, true}, {2, false}, {11, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    ExecutaSQLTexto(QStringLiteral("delete from nota_saida"));
    InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0, c.situacao);
    TfrmDetalheNotaSaida f(nullptr, 1, kNota);
    EXPECT_EQ(f.qrNotaSaida->State(), c.editavel ? db::DataSetState::Edit : db::DataSetState::Browse);
    EXPECT_EQ(f.btSalvar->isEnabled(), c.editavel);
    EXPECT_EQ(f.btAdicionarItem->isEnabled(), c.editavel);
    EXPECT_EQ(f.btRemoverDuplicata->isEnabled(), c.editavel);
    // Called directly although the button may be disabled: the handler itself has to do nothing
    // for a record that is not being edited.
    f.btSalvarClick();  // nothing to save
    // Fails only if a read-only invoice closes; it demands nothing of the editable one.
    EXPECT_FALSE(f.Fechado() && !c.editavel);
  }
}

// The lines are stored under the invoice's id, so a new invoice is saved before the line editor
// opens. Afterwards the header is back in Edit with the new totals: 2 x 10 = 20, and an ICMS of 20
// x 18% = 3.60.
TEST_F(DetalheNotaTest, AddingAnItemToANewInvoiceSavesItFirstAndFollowsTheTotals) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  TfrmDetalheNotaSaida f(nullptr, 1, 0);
  campo(f, "id_cliente").setAsInteger(kClienteRJ);
  campo(f, "cfop").setAsString(QStringLiteral("6102"));
  ScriptedDialogs d;
  d.expectMessage(kPergunta, QStringLiteral("A nota atual deve ser salva para poder inserir os itens, gostaria de salvar agora?"))
      .answer(ui::Yes);
  // Runs when the line editor opens, which happens only after the question has been answered and
  // the header saved.
  auto script = ModalScript::of<TfrmDetalheNotaSaidaItem>([](TfrmDetalheNotaSaidaItem& item) {
    item.qrCadastro->FieldByName(QStringLiteral("id_material")).setAsInteger(kProduto);
    item.qrCadastro->FieldByName(QStringLiteral("quantidade")).setAsFloat(2);
    item.btSalvarClick();
    return 1;
  });
  f.btAdicionarItemClick();
  EXPECT_EQ(f.qrNotaSaida->State(), db::DataSetState::Edit);
  EXPECT_EQ(f.qrItens->RecordCount(), 1);
  EXPECT_EQ(f.qrItens->FieldByName(QStringLiteral("cfop")).AsString(), QStringLiteral("6102"));  // customer of RJ
  EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), 20.0);
  EXPECT_DOUBLE_EQ(campo(f, "valor_icms").AsFloat(), 3.6);
  // The counter moved from 41 to 42 with the first save and not again when the totals were stored.
  EXPECT_EQ(Inteiro(QStringLiteral("select numero_nfe from empresas where emp_001 = 1")), 42);
  EXPECT_DOUBLE_EQ(Decimal(QStringLiteral("select valor_total from nota_saida")), 20.0);
}

// The same totals must come out when other code drives the editor without showing it. The lines
// are 2 x 10 and 1 x 5 with a discount of 1, so the products are 25 before the discount and the
// invoice is 20 + 4 plus the freight of 4.
TEST_F(DetalheNotaTest, UsedWithoutShowingTheTotalsAreStoredAsThroughTheScreen) {
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
  InserirItem(kNota, 1, 2, 10, 1);
  InserirItem(kNota, 2, 1, 5, 0, 1);
  // Written by SQL and not through the field, so no change reaction has spread it yet; the
  // explicit call below has to do that.
  ExecutaSQLTexto(QStringLiteral("update nota_saida set valor_frete = 4 where id_nota_saida = 7001"));
  {
    TfrmDetalheNotaSaida f(nullptr, 1, kNota);
    // The order matters: AtualizaTotalNota writes its results into header fields, which needs a
    // record in editing, and Post then stores them.
    f.qrNotaSaida->Edit();
    f.AtualizaTotalNota();
    f.qrNotaSaida->Post();
  }
  EXPECT_DOUBLE_EQ(Decimal(QStringLiteral("select valor_total from nota_saida")), 28.0);  // 4 + 20 + 4
  EXPECT_DOUBLE_EQ(Decimal(QStringLiteral("select valor_produtos from nota_saida")), 25.0);
  EXPECT_DOUBLE_EQ(Decimal(QStringLiteral("select valor_desconto from nota_saida")), 1.0);
  EXPECT_DOUBLE_EQ(Decimal(QStringLiteral("select valor_frete from nota_saida_item where item = 1")), 4.0);  // all the weight
}

// The same contract as for the lookups of a line. Here the second half uses an invoice opened
// read-only instead of cancelling the edit.
TEST_F(DetalheNotaTest, TheHeaderLookupsWriteTheChosenCodeAndOnlyWhileEditing) {
  struct Caso {
    void (TfrmDetalheNotaSaida::*acao)();
    const char* campo;
    const char* chave;
    QVariant valor;
    const char* descricao;
    const char* buscaPor;
  } casos[] = {
      {&TfrmDetalheNotaSaida::acBuscaClienteExecute, "id_cliente", "cli_001", kClienteRJ, "nome_cliente", "Cliente"},
      {&TfrmDetalheNotaSaida::acBuscaTransportadorExecute, "id_transportador", "id_fornecedor", 601, "nome_transportador",
       "Fornecedor"},
      {&TfrmDetalheNotaSaida::acBuscaCFOPExecute, "cfop", "cfop_codigo", QStringLiteral("6108"), "cfop_descricao", "CFOP"},
  };
  // Situation 11 makes this invoice open in Browse, as the lookup without a dialog needs.
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0, 11);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    int mostradas = 0;
    auto script = ModalScript::of<TfrmBuscaRegistro>([&](TfrmBuscaRegistro& b) {
      ++mostradas;
      EXPECT_EQ(b.cbCampoFiltro->currentText(), QString::fromUtf8(c.buscaPor));
      EXPECT_TRUE(b.qrBusca->Locate(QLatin1String(c.chave), c.valor));
      b.btConfirmaClick();
      return 1;
    });
    TfrmDetalheNotaSaida f(nullptr, 1, 0);
    (f.*c.acao)();
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(db::compareValues(campo(f, c.campo).Value(), c.valor), 0);
    EXPECT_FALSE(campo(f, c.descricao).AsString().isEmpty());
    TfrmDetalheNotaSaida autorizada(nullptr, 1, kNota);
    (autorizada.*c.acao)();
    // The script is still in force, so a window opened for the read-only invoice would have raised
    // the count to 2.
    EXPECT_EQ(mostradas, 1);
  }
}

// The line editor works on the stored invoice, so pending edits in the header are posted before it
// opens. When it closes, the list is read again and the totals follow: 3 x 10 = 30.
TEST_F(DetalheNotaTest, ChangingAnItemPostsTheHeaderAndFollowsTheTotals) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
  InserirItem(kNota, 1, 1, 10);
  TfrmDetalheNotaSaida f(nullptr, 1, kNota);
  EXPECT_EQ(f.qrItens->FieldByName(QStringLiteral("mat_003")).displayLabel(), QStringLiteral("Descrição"));
  // An unsaved edit in the header, used below to see whether it was stored by the button.
  campo(f, "numero_fatura").setAsString(QStringLiteral("FAT-9"));
  auto script = ModalScript::of<TfrmDetalheNotaSaidaItem>([](TfrmDetalheNotaSaidaItem& item) {
    // An existing line opens in Edit, not as a new one.
    EXPECT_EQ(item.qrCadastro->State(), db::DataSetState::Edit);
    item.qrCadastro->FieldByName(QStringLiteral("quantidade")).setAsFloat(3);
    item.btSalvarClick();
    return 1;
  });
  f.btAlterarItemClick();
  // Posting ended the edit, so the editor has to enter it again for the user to go on.
  EXPECT_EQ(f.qrNotaSaida->State(), db::DataSetState::Edit);
  EXPECT_DOUBLE_EQ(campo(f, "valor_total").AsFloat(), 30.0);
  EXPECT_DOUBLE_EQ(f.qrItens->FieldByName(QStringLiteral("valor_total")).AsFloat(), 30.0);
  QString fatura;
  BuscarTexto(fatura, QStringLiteral("select numero_fatura from nota_saida"));
  EXPECT_EQ(fatura, QStringLiteral("FAT-9"));  // the header was posted before the totals
  // Cancelling the header keeps the lines the dialogs wrote.
  f.btCancelarClick();
  EXPECT_TRUE(f.Fechado());
  EXPECT_DOUBLE_EQ(Decimal(QStringLiteral("select valor_total from nota_saida_item")), 30.0);
}

// The required customer is checked before a number is taken. The counter still at 41 shows that a
// refused save leaves no gap in the numbering.
TEST_F(DetalheNotaTest, AnInvoiceWithoutCustomerIsNotSavedNorNumbered) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  TfrmDetalheNotaSaida f(nullptr, 1, 0);
  campo(f, "cfop").setAsString(QStringLiteral("5102"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo obrigatório Cliente não foi preenchido!"));
  EXPECT_THROW(f.btSalvarClick(), ui::AbortException);
  EXPECT_EQ(f.qrNotaSaida->State(), db::DataSetState::Insert);
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida")), 0);
  EXPECT_EQ(Inteiro(QStringLiteral("select numero_nfe from empresas where emp_001 = 1")), 41);
}

// One terminal: saves new invoices as the editor does and prints their numbers.
TEST(TerminalNotaSaida, DISABLED_Salvar) {
  // Sets up this process as a terminal and yields something false when it was not started as one,
  // so a run by hand stops with the text below.
  auto c = IniciarTerminal();
  ASSERT_TRUE(c) << "only run as a terminal of DetalheNotaTest.TwoTerminalsGetConsecutiveNumbers";
  ensureQApplication();
  QByteArray saida;
  // Three invoices per terminal, each in its own editor, so that the two processes have several
  // chances to compete for the same number.
  for (int i = 0; i < 3; ++i) {
    TfrmDetalheNotaSaida f(nullptr, 1, 0);
    f.qrNotaSaida->FieldByName(QStringLiteral("id_cliente")).setAsInteger(kClienteSP);
    f.qrNotaSaida->FieldByName(QStringLiteral("cfop")).setAsString(QStringLiteral("5102"));
    f.btSalvarClick();
    // Read after saving and not on opening, because until then the number is only proposed and the
    // other terminal may get it first.
    ImprimirNumero(saida, f.qrNotaSaida->FieldByName(QStringLiteral("numero")).AsInteger());
  }
  // Written in one call with its explicit length once the invoices are done; the parent test reads
  // the numbers from this output.
  fwrite(saida.constData(), 1, static_cast<size_t>(saida.size()), stdout);
  // The services object outlives this test, so its connection is detached before the local c is
  // destroyed.
  MenuServices::instance().setConexao(nullptr);
}

// Two processes save three invoices each against the same database. Together they must get 42 to
// 47 without a gap or a repetition, and the counter must end at 41 + 6 = 47.
TEST_F(DetalheNotaTest, TwoTerminalsGetConsecutiveNumbers) {
  ExecutaSQLTexto(QStringLiteral("update empresas set crt_codigo = 3 where emp_001 = 1"));
  std::vector<int> numeros;
  for (const QByteArray& saida :
       RodarTerminais(database().name(), QStringLiteral("TerminalNotaSaida.DISABLED_Salvar"), {{}, {}}))
    for (int n : NumerosImpressos(saida)) numeros.push_back(n);
  // Which terminal gets which number depends on timing, so the numbers are sorted and only the
  // complete set is compared.
  std::sort(numeros.begin(), numeros.end());
  EXPECT_EQ(numeros, (std::vector<int>{42, 43, 44, 45, 46, 47}));
  EXPECT_EQ(Inteiro(QStringLiteral("select numero_nfe from empresas where emp_001 = 1")), 47);
  EXPECT_EQ(Inteiro(QStringLiteral("select count(distinct numero) from nota_saida")), 6);
}

}  // namespace

namespace {

// Covers the invoice editor and the three line editors, held through their common base QDialog so
// that one loop can measure them.
TEST_F(DetalheNotaTest, TheEditorsFitA1366x768Screen) {
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0);
  std::vector<std::unique_ptr<QDialog>> formas;
  formas.push_back(std::make_unique<TfrmDetalheNotaSaida>(nullptr, 1, kNota));
  formas.push_back(std::make_unique<TfrmDetalheNotaSaidaItem>(nullptr, kNota, 0));
  formas.push_back(std::make_unique<TfrmDetalheNotaSaidaDocReferenciado>(nullptr, kNota, 0));
  formas.push_back(std::make_unique<TfrmDetalheNotaSaidaDuplicata>(nullptr, kNota, 0));
  for (auto& f : formas) {
    SCOPED_TRACE(f->metaObject()->className());
    // The minimum hint is what the layout needs at least: if it were larger than the screen, the
    // user could not shrink the window to fit. The actual size is checked as well, since a form
    // may open larger than its minimum.
    const QSize minimo = f->minimumSizeHint();
    EXPECT_LE(minimo.width(), 1366);
    EXPECT_LE(minimo.height(), 768);
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
  }
}

}  // namespace
