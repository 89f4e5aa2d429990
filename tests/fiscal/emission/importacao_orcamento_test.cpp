// A quote becoming a new outgoing invoice: its lines with their CFOPs and
// recalculated taxes, the totals brought to the quote's (the spread of the
// difference, with the cents the rounding leaves over), the number taken
// under the numbering lock by two terminals at once, a quote already
// invoiced, and a failure part way that leaves nothing behind.
#include <gtest/gtest.h>

#include <QDialog>
#include <optional>
#include <vector>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "fiscal/emission/EventosNFeSaida.h"
#include "fiscal/emission/nota_saida_apoio.h"
#include "platform/db/Connection.h"
#include "shell/forms/FormFactory.h"

namespace {

using namespace kvtest;

// Discount and surcharge are amounts for the whole line, not per unit: the line total is quantity
// times price, less the discount, plus the surcharge.
struct LinhaOrcamento {
  int material;
  double quantidade, unitario, desconto = 0, acrescimo = 0;
};

class ImportacaoOrcamentoTest : public DbTest {
 protected:
  void SetUp() override {
    ensureQApplication();
    DbTest::SetUp();
    PrepararDadosNotaSaida();
    ExecutaSQLTexto(QStringLiteral(
        "update empresas set crt_codigo = 3 where emp_001 = 1;"
        "delete from orcamento_item; delete from orcamento;"));
  }

  // A quote of customer 501 whose total is `total`.
  static void InserirOrcamento(int id, double total, const std::vector<LinhaOrcamento>& linhas) {
    // The total is stored as given and not added up from the lines, which lets a test make a quote
    // that differs from its lines.
    ExecutarSQLParametros(QStringLiteral("insert into orcamento (id_orcamento, id_empresa, id_cliente, id_usuario,"
                                         " valor_total, id_situacao, tipo_fechamento) values (:id, 1, 501, 1, :t, 0, 'N')"),
                          QVariantList{id, total});
    // Items are numbered from 1. In the insert below :q, :u, :d and :a appear twice, but the list
    // holds one value per name, in the order in which the names first appear.
    int item = 0;
    for (const LinhaOrcamento& l : linhas)
      ExecutarSQLParametros(
          QStringLiteral("insert into orcamento_item (id_orcamento, item, id_empresa, id_material, quantidade,"
                         " valor_unitario, valor_total, valor_desconto, valor_acrescimo)"
                         " values (:o, :i, 1, :m, :q, :u, :q * :u - :d + :a, :d, :a)"),
          QVariantList{id, ++item, l.material, l.quantidade, l.unitario, l.desconto, l.acrescimo});
  }

  // The quote search answers with a chosen quote (0: closed without a choice).
  class BuscaOrcamento {
   public:
    explicit BuscaOrcamento(int escolhido)
        : anterior_(SubstituirFormulario(
              QStringLiteral("TfrmConsultaorcamento"),
              [this, escolhido](QWidget*, const QVariantList& a) -> std::unique_ptr<QDialog> {
                argumentos = a;
                auto f = std::make_unique<QDialog>();
                f->setProperty("Tag", escolhido > 0 ? 1 : 0);
                f->setProperty("id_orcamentoretorno", escolhido);
                return f;
              })),
          modal_([](QDialog&) { return 0; }) {}
    // Gives the name its former creator back; without this a later import would call a creator
    // whose object is gone.
    ~BuscaOrcamento() { SubstituirFormulario(QStringLiteral("TfrmConsultaorcamento"), anterior_); }
    QVariantList argumentos;

   private:
    CriadorFormulario anterior_;
    ModalScript modal_;
  };

  static int contarNotas() { return Inteiro(QStringLiteral("select count(*) from nota_saida")); }
  // The last number used. The prepared data start it at 41, so the first invoice gets 42, and 41
  // after a refusal or failure means no number was used up.
  static int numeroNFe() { return Inteiro(QStringLiteral("select numero_nfe from empresas where emp_001 = 1")); }
};

TEST_F(ImportacaoOrcamentoTest, AQuoteBecomesAnInvoiceWithItsLinesTaxesAndNumber) {
  // 2 x 10 plus 3 x 2.50 is 27.50, the quote's own total, so no difference is spread and the
  // amounts below come from the taxes alone.
  InserirOrcamento(4601, 27.5, {{kProduto, 2, 10}, {kProdutoSemCfop, 3, 2.5}});
  writeFile(QStringLiteral("configuracao.ini"), "[GERAL]\nEDNFECFOPSAIDAPADRAO=5405\n");
  BuscaOrcamento busca(4601);
  ScriptedDialogs d;
  const int id = nfesaida::ImportarOrcamentoNFeSaida(nullptr, conn());
  // On failure the dialog texts are printed, since the importer reports its errors in a box and
  // returns just 0.
  ASSERT_GT(id, 0) << d.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(d.shown().empty()) << d.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(busca.argumentos, (QVariantList{11, QStringLiteral("N")}));

  auto n = AbrirConsulta(QStringLiteral("select * from nota_saida where id_nota_saida = :id"), {id});
  ASSERT_FALSE(n->IsEmpty());
  // The lambda returns the field of the row the query stands on, so it serves a single row here.
  auto cab = [&n](const char* c) -> db::Field& { return n->FieldByName(QLatin1String(c)); };
  EXPECT_EQ(cab("numero").AsInteger(), 42);
  EXPECT_EQ(cab("serie").AsInteger(), 3);
  EXPECT_EQ(cab("modelo_especie").AsInteger(), 6);
  EXPECT_EQ(cab("cfop").AsString(), QStringLiteral("5405"));
  EXPECT_EQ(cab("id_cliente").AsInteger(), kClienteSP);
  EXPECT_EQ(cab("id_usuario").AsInteger(), Projeto.iUsuario);
  EXPECT_EQ(cab("id_orcamento").AsInteger(), 4601);
  EXPECT_EQ(cab("id_situacao").AsInteger(), 0);
  EXPECT_EQ(cab("finalidade").AsInteger(), 0);
  EXPECT_DOUBLE_EQ(cab("valor_total").AsFloat(), 27.5);
  EXPECT_DOUBLE_EQ(cab("valor_produtos").AsFloat(), 27.5);
  // The taxes come from the first line only: 3.60 is 18% of 20.00, and below it 0.33 is 1.65% and
  // 1.52 is 7.6% of the same 20.00. The second line, with its 7.50, adds nothing.
  EXPECT_DOUBLE_EQ(cab("valor_icms").AsFloat(), 3.6);
  EXPECT_DOUBLE_EQ(cab("valor_pis").AsFloat(), 0.33);
  EXPECT_DOUBLE_EQ(cab("valor_cofins").AsFloat(), 1.52);
  EXPECT_EQ(numeroNFe(), 42);

  auto i = AbrirConsulta(QStringLiteral("select item, id_material, cfop, cst, csosn, cst_pis, cst_cofins, unidade,"
                                        " quantidade, valor_unitario, valor_total, valor_base_icms, valor_icms,"
                                        " icms_aliq, id_situacao from nota_saida_item where id_nota_saida = :id"
                                        " order by item"),
                         {id});
  ASSERT_EQ(i->RecordCount(), 2);
  auto lin = [&i](const char* c) -> db::Field& { return i->FieldByName(QLatin1String(c)); };
  EXPECT_EQ(lin("item").AsInteger(), 1);
  EXPECT_EQ(lin("id_material").AsInteger(), kProduto);
  EXPECT_EQ(lin("cfop").AsString(), QStringLiteral("5102"));  // the product's own
  EXPECT_EQ(lin("csosn").AsInteger(), 102);
  EXPECT_EQ(lin("cst_pis").AsInteger(), 1);
  EXPECT_FALSE(lin("unidade").AsString().isEmpty());
  EXPECT_DOUBLE_EQ(lin("valor_total").AsFloat(), 20);
  EXPECT_DOUBLE_EQ(lin("valor_base_icms").AsFloat(), 20);
  EXPECT_DOUBLE_EQ(lin("valor_icms").AsFloat(), 3.6);
  EXPECT_EQ(lin("id_situacao").AsInteger(), 4);
  // After this step lin reads the second row; the checks above and below use the same lambda.
  i->Next();
  EXPECT_EQ(lin("item").AsInteger(), 2);
  EXPECT_EQ(lin("cfop").AsString(), QStringLiteral("5405"));  // the product has none: the setting's
  EXPECT_EQ(lin("cst_pis").AsInteger(), 49);
  EXPECT_DOUBLE_EQ(lin("valor_total").AsFloat(), 7.5);
  EXPECT_DOUBLE_EQ(lin("valor_icms").AsFloat(), 0);
}

TEST_F(ImportacaoOrcamentoTest, WithoutTheSettingTheInvoiceAndTheLinesWithoutCfopTake5102) {
  InserirOrcamento(4602, 7.5, {{kProdutoSemCfop, 3, 2.5}});
  // A setting made only of spaces counts as not set. The call goes straight to the writing step,
  // without the search form or any box.
  const nfesaida::ImportacaoOrcamento r = nfesaida::GravarImportacaoOrcamento(conn(), 4602, QStringLiteral("  "));
  ASSERT_GT(r.idNota, 0);
  // One joined row proves both at once: the header and its single line carry 5102.
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida n join nota_saida_item i using (id_nota_saida)"
                                   " where n.id_nota_saida = :id and n.cfop = '5102' and i.cfop = '5102'"),
                    {r.idNota}),
            1);
}

struct CasoRateio {
  const char* nome;
  std::vector<LinhaOrcamento> linhas;
  double totalOrcamento;
  // One pair per line in item order; a line's own discount is included in the first figure.
  std::vector<std::pair<double, double>> esperado;  // each line's discount and expenses
};
// Lets GoogleTest print the case by its name instead of as raw bytes.
void PrintTo(const CasoRateio& c, std::ostream* os) { *os << c.nome; }

class RateioDiferenca : public ImportacaoOrcamentoTest, public ::testing::WithParamInterface<CasoRateio> {};

TEST_P(RateioDiferenca, TheInvoiceTotalEndsEqualToTheQuotes) {
  const CasoRateio& c = GetParam();
  InserirOrcamento(4610, c.totalOrcamento, c.linhas);
  const nfesaida::ImportacaoOrcamento r = nfesaida::GravarImportacaoOrcamento(conn(), 4610, QString());
  ASSERT_GT(r.idNota, 0);
  // The header and the sum of the lines are checked apart, because each is stored on its own and a
  // correction could reach one without the other.
  EXPECT_NEAR(Decimal(QStringLiteral("select valor_total from nota_saida where id_nota_saida = :id"), {r.idNota}),
              c.totalOrcamento, 0.001);
  EXPECT_NEAR(Decimal(QStringLiteral("select sum(valor_total) from nota_saida_item where id_nota_saida = :id"),
                      {r.idNota}),
              c.totalOrcamento, 0.001);
  // calculado works the line total out again from the stored parts, so a discount written without
  // recalculating the total or the ICMS base fails the test.
  auto q = AbrirConsulta(QStringLiteral("select valor_desconto, valor_despesas, valor_total, quantidade * valor_unitario"
                                        " - valor_desconto + valor_despesas as calculado, valor_icms, valor_base_icms"
                                        " from nota_saida_item where id_nota_saida = :id order by item"),
                         {r.idNota});
  // The count is checked before the loop, which walks the rows and the expected pairs in step.
  ASSERT_EQ(q->RecordCount(), static_cast<int>(c.esperado.size()));
  for (const auto& [desconto, despesas] : c.esperado) {
    EXPECT_NEAR(q->FieldByName(QStringLiteral("valor_desconto")).AsFloat(), desconto, 0.001);
    EXPECT_NEAR(q->FieldByName(QStringLiteral("valor_despesas")).AsFloat(), despesas, 0.001);
    // each line recalculated after its correction
    EXPECT_NEAR(q->FieldByName(QStringLiteral("valor_total")).AsFloat(),
                q->FieldByName(QStringLiteral("calculado")).AsFloat(), 0.001);
    EXPECT_NEAR(q->FieldByName(QStringLiteral("valor_base_icms")).AsFloat(),
                q->FieldByName(QStringLiteral("calculado")).AsFloat(), 0.001);
    q->Next();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RateioDiferenca,
    ::testing::Values(
        CasoRateio{"SemDiferenca", {{kProduto, 2, 10}, {kProdutoSemCfop, 3, 2.5}}, 27.5, {{0, 0}, {0, 0}}},
        // 103.00 against 100.00: each line takes its share of 3.00
        CasoRateio{"DescontoPelaParticipacao", {{kProduto, 6, 10}, {kProdutoSemCfop, 1, 43}}, 100, {{1.75, 0}, {1.25, 0}}},
        // 1.00 over three equal lines: 0.33 each, the cent left over on line 1
        CasoRateio{"CentavosQueSobramNaLinhaUm",
                   {{kProduto, 1, 10}, {kProduto, 1, 10}, {kProduto, 1, 10}},
                   29,
                   {{0.34, 0}, {0.33, 0}, {0.33, 0}}},
        // a quote dearer than its lines: the difference as expenses
        CasoRateio{"AcrescimoEspalhado", {{kProduto, 1, 10}, {kProdutoSemCfop, 1, 10}}, 21, {{0, 0.5}, {0, 0.5}}},
        // a line with a discount of its own keeps it under the correction
        CasoRateio{"DescontoDaLinhaMantido",
                   {{kProduto, 2, 10, 2}, {kProdutoSemCfop, 1, 10}},
                   25,
                   {{3.93, 0}, {1.07, 0}}}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(ImportacaoOrcamentoTest, AQuoteThatAlreadyHasAnInvoiceIsRefusedWithItsNumber) {
  InserirOrcamento(4603, 20, {{kProduto, 2, 10}});
  InserirNota(kNota, kClienteSP, QStringLiteral("5102"), 0, 11);
  // Ties the existing invoice to the quote. Its number 77 is far from the 41 of the counter, so
  // the number in the message can come only from that invoice.
  ExecutaSQLTexto(QStringLiteral("update nota_saida set numero = 77, id_orcamento = 4603 where id_nota_saida = 7001;"));
  BuscaOrcamento busca(4603);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Já foi gerada a nota 77 para o orçamento selecionado!"));
  EXPECT_EQ(nfesaida::ImportarOrcamentoNFeSaida(nullptr, conn()), 0);
  EXPECT_EQ(contarNotas(), 1);
  EXPECT_EQ(numeroNFe(), 41);
}

TEST_F(ImportacaoOrcamentoTest, NoChoiceAndAQuoteWithoutLinesImportNothing) {
  InserirOrcamento(4604, 0, {});
  // Closing the search and choosing a quote without lines end alike: 0 is returned, no box is
  // shown and no header is left without lines. The search double is built anew on each pass and
  // puts the former creator back at its end.
  for (int escolhido : {0, 4604}) {
    BuscaOrcamento busca(escolhido);
    ScriptedDialogs d;
    EXPECT_EQ(nfesaida::ImportarOrcamentoNFeSaida(nullptr, conn()), 0);
    EXPECT_TRUE(d.shown().empty());
  }
  EXPECT_EQ(contarNotas(), 0);
}

TEST_F(ImportacaoOrcamentoTest, AFailurePartWayLeavesNothing) {
  InserirOrcamento(4605, 27.5, {{kProduto, 2, 10}, {kProdutoSemCfop, 3, 2.5}});
  // The trigger refuses item 2, when the header and item 1 are already written and the number has
  // been taken, so all three have to be undone together.
  ExecutaSQLTexto(QStringLiteral(
      "create function falha_item() returns trigger language plpgsql as"
      " $$ begin if new.item = 2 then raise exception 'linha recusada'; end if; return new; end $$;"
      "create trigger falha_item before insert on nota_saida_item for each row execute function falha_item();"));
  BuscaOrcamento busca(4605);
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Erro ao importar o orçamento! Detalhes do erro:\n"));
  EXPECT_EQ(nfesaida::ImportarOrcamentoNFeSaida(nullptr, conn()), 0);
  ExecutaSQLTexto(QStringLiteral("drop trigger falha_item on nota_saida_item; drop function falha_item();"));
  EXPECT_EQ(contarNotas(), 0);
  EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from nota_saida_item")), 0);
  // The number goes back as well; otherwise the failed import would leave a gap at 42.
  EXPECT_EQ(numeroNFe(), 41);
}

struct CasoTerminais {
  const char* nome;
  int orcamentoSegundo;  // the quote the second terminal imports
  int numeroSegundo;     // 0: refused
};
void PrintTo(const CasoTerminais& c, std::ostream* os) { *os << c.nome; }

class DoisTerminais : public ImportacaoOrcamentoTest, public ::testing::WithParamInterface<CasoTerminais> {};

TEST_P(DoisTerminais, TheSecondWaitsForTheNumberingLockAndGetsTheNextNumber) {
  // Both quotes exist in both cases; the parameter only picks which one the second terminal
  // imports.
  InserirOrcamento(4620, 20, {{kProduto, 2, 10}});
  InserirOrcamento(4621, 10, {{kProduto, 1, 10}});
  auto segundo = database().connect();
  auto observador = database().connect();
  // The transaction sits in an optional so that the lambda below can end it in the middle of the
  // test.
  std::optional<db::TransactionScope> tx(std::in_place, conn());
  // Nothing is committed yet, so the first import goes on holding the numbering lock while the
  // second one starts on its own connection.
  const nfesaida::ImportacaoOrcamento primeiro = nfesaida::GravarImportacaoOrcamento(conn(), 4620, QString());
  ASSERT_GT(primeiro.idNota, 0);
  // Filled by the second import through the reference capture and read only after
  // ConcorrerComBloqueio has returned.
  nfesaida::ImportacaoOrcamento outro;
  const QString falha = ConcorrerComBloqueio(
      *observador, *segundo,
      [&] { outro = nfesaida::GravarImportacaoOrcamento(*segundo, GetParam().orcamentoSegundo, QString()); },
      [&] {
        // The commit frees the lock, and the second import goes on with the first one's invoice
        // and number visible to it.
        tx->commit();
        tx.reset();
      });
  EXPECT_EQ(falha, QString());
  EXPECT_EQ(Inteiro(QStringLiteral("select numero from nota_saida where id_nota_saida = :id"), {primeiro.idNota}), 42);
  if (GetParam().numeroSegundo > 0) {
    ASSERT_GT(outro.idNota, 0);
    EXPECT_NE(outro.idNota, primeiro.idNota);
    EXPECT_EQ(Inteiro(QStringLiteral("select numero from nota_saida where id_nota_saida = :id"), {outro.idNota}),
              GetParam().numeroSegundo);
    // The counter has moved on from 42, so the second import read it after the wait; a value read
    // before would have given 42 twice.
    EXPECT_EQ(numeroNFe(), GetParam().numeroSegundo);
  } else {
    // For the same quote, the look for an existing invoice has to come after the wait. Made
    // earlier it would find none, and the quote would get a second invoice with number 43.
    EXPECT_EQ(outro.idNota, 0);
    EXPECT_EQ(outro.notaExistente, QStringLiteral("42"));
    EXPECT_EQ(contarNotas(), 1);
    EXPECT_EQ(numeroNFe(), 42);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, DoisTerminais,
                         ::testing::Values(CasoTerminais{"OutroOrcamento", 4621, 43},
                                           CasoTerminais{"MesmoOrcamento", 4620, 0}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
