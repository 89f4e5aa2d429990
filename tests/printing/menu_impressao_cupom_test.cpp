// The receipt of a sale (conference receipt for 42 columns, short kitchen copy
// for 48) composed from fixture sales of the test database, its printing and
// preview, and the note lines of the production tickets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/app/AppPaths.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "printing/MenuImpressao.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

using namespace dev;

// Blank padding in the expected texts. Writing it as a count keeps a column width readable: a
// 9-character name followed by sp(8) fills a 17-character column.
QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// The tag for a horizontal rule with its line end. The expected receipts hold it untranslated. In
// a print job or in the preview it becomes a row of 48 dashes, even when the receipt text is laid
// out for 42 columns.
const QString R = QStringLiteral("</linha_simples>\r\n");

// Creates the application object that widgets need, unless one already exists, since Qt allows one
// per process. QApplication keeps references to argc and argv for its whole life, so they are
// static like the object itself. The offscreen platform is chosen when the environment names none,
// so that the test runs without a display.
void garantirAplicacao() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nome[] = "test_shell";
  static char* argv[] = {nome, nullptr};
  static QApplication app(argc, argv);
}

// Shows the first difference of two long texts.
std::string diferenca(const QString& a, const QString& b) {
  // Ends at the first position where the texts differ. When one text is a prefix of the other, it
  // ends at the length of the shorter one.
  int i = 0;
  while (i < a.size() && i < b.size() && a.at(i) == b.at(i)) ++i;
  // Cuts a window of up to 80 characters that starts 40 before the difference. For a difference at
  // position 10 the start is clamped to 0. Line ends are shown as a visible sign, so that each
  // excerpt stays on one line of the failure message.
  auto trecho = [&](const QString& s) {
    return s.mid(std::max(0, i - 40), 80).replace(QStringLiteral("\r\n"), QStringLiteral("⏎")).toStdString();
  };
  return "primeira diferença na posição " + std::to_string(i) + "\n obtido:   " + trecho(a) + "\n esperado: " + trecho(b);
}

// Compares two receipt texts and reports just the neighbourhood of the first difference, because a
// full receipt would be unreadable in the log. Each argument is evaluated once into a local, which
// matters since composing a receipt moves the cursors of its data sets. The locals end in an
// underscore because callers pass a variable named e, and a local of that same name would be
// initialised from itself. The difference is worked out only when the check fails.
#define EXPECT_TEXTO(obtido, esperado)                                  \
  do {                                                                  \
    const QString o_ = (obtido), e_ = (esperado);                       \
    EXPECT_TRUE(o_ == e_) << diferenca(o_, e_);                          \
  } while (0)

// Base of the database tests here. SetUp stores a table sale (501) and a delivery sale (502). The
// helpers open the data sets of one of them, pack them into DadosCupomPOS, and compose or print
// the receipt. Rows come from the tables, while totals are literals in the queries.
class CupomTest : public kvtest::DbTest {
 protected:
  // The base SetUp runs first because conn() is used right after it. Projeto is global state, so
  // company and operator are set again for each test; one test in this class changes the operator
  // name.
  void SetUp() override {
    kvtest::DbTest::SetUp();
    Projeto.iEmp = 1;
    Projeto.sUsuario = QStringLiteral("MARIA");
    // The keys are cleared before they are inserted. Sale 501 covers the item kinds: items 1 and 2
    // are whole (item_fracionado 0 and null), items 3 and 4 are two halves of group 5, and item 5
    // is alone in group 7. Its notes are a long text, an empty string and nulls. Add-ons hang on
    // item 1 (610 and 611) and on item 4 (612), the last of its group. Changing these rows changes
    // the expected texts of many tests.
    conn().execScript(QStringLiteral(R"SQL(
      delete from vendaitemopcional; delete from vendaitem; delete from venda where ven_001 in (501, 502);
      delete from materiais where mat_001 between 601 and 620;
      insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor, sit_001) values
        (601, 1, 'X-BURGUER ESPECIAL DA CASA', '601', 1, 4), (602, 1, 'SUCO DE MAÇÃ', '602', 1, 4),
        (603, 1, 'PIZZA CALABRESA', '603', 1, 4), (604, 1, 'PIZZA MUSSARELA', '604', 1, 4),
        (605, 1, 'PIZZA DOCE', '605', 1, 4), (610, 1, 'BACON EXTRA', '610', 1, 4),
        (611, 1, 'QUEIJO CHEDDAR', '611', 1, 4), (612, 1, 'BORDA CATUPIRY', '612', 1, 4);
      insert into venda (ven_001, emp_001, ven_024, numero_cupom, data_abertura_novo, data_fechamento_novo,
                         nome_cliente, b_taxa_entrega) values
        (501, 1, 'M', 77, '2026-03-14 19:05:00', '2026-03-14 21:40:00', null, false),
        (502, 1, 'D', 78, '2026-03-14 20:10:00', null, 'ANA SOUZA', false);
      insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, item_fracionado, ite_006) values
        (501, 1, 1, 601, 2,   25.50, 51.00, 0,    'SEM PICLES E COM MOLHO DA CASA A PARTE POR FAVOR'),
        (501, 1, 2, 602, 1,   12.00, 12.00, null, null),
        (501, 1, 3, 603, 0.5, 40.00, 20.00, 5,    ''),
        (501, 1, 4, 604, 0.5, 38.00, 19.00, 5,    null),
        (501, 1, 5, 605, 1,   25.00, 25.00, 7,    null),
        (502, 1, 1, 601, 1,   30.00, 30.00, 0,    null);
      insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor) values
        (501, 1, 1, 610, 1, 3.0), (501, 1, 1, 611, 2, 4.0), (501, 1, 4, 612, 1, 8.0);
    )SQL"));
  }

  // Returns an open query that the caller owns. The receipt data hold plain pointers to it, so it
  // must outlive any composition that uses it.
  std::unique_ptr<db::Query> abrir(const QString& sql) {
    auto q = std::make_unique<db::Query>(&conn());
    q->SQL.setText(sql);
    q->Open();
    return q;
  }

  // The data sets of a sale as a closing screen has them open.
  struct Conjuntos {
    // Owns the eight queries of a sale. opcional and fracOpcional run the same statement, yet are
    // separate objects: each has its own cursor, one following the whole items and the other the
    // fractions.
    std::unique_ptr<db::Query> venda, cliente, item, opcional, fracionado, fracOpcional, parcelas, creceber;
  };

  // Table sale 501. The totals are literals that agree with one another: 95.50 - 5.00 + 9.55 +
  // 10.00 = 110.05, half of that rounds to 55.03 per person, and 120.00 paid leaves 9.95 change.
  // They do not match the item rows, which add up to 127.00, so a receipt that summed the items
  // would fail the comparison. The type is given in lower case although the stored row has a
  // capital M.
  Conjuntos conjuntosMesa() {
    Conjuntos c;
    c.venda = abrir(QStringLiteral(
        "select 'm' as tipo_venda, v.ven_001 as nro_venda, v.numero_cupom, v.data_abertura_novo as data_abertura, "
        "v.ven_001 as id_venda, 'MESA 12' as descricao_mesa, '' as nome_vendedor, v.nome_cliente, '' as endereco, "
        "v.b_taxa_entrega, 95.5 as total_itens, 2.0 as valor_desconto_itens, 5.0 as desconto, 9.55 as valor_tx, "
        "10.0 as total_couvert, 2 as nro_pessoas, 55.03 as valor_pessoa, 110.05 as valor_total_venda, "
        "5 as nro_itens, 9.95 as valor_troco from venda v where v.ven_001 = 501"));
    // An open data set without rows: the table sale has customer data available but no customer.
    c.cliente = abrir(QStringLiteral("select 'ANA SOUZA' as nome where false"));
    itens(c, 501);
    // The payment names come from formapgto in the test database, so the expected receipt depends
    // on its rows 1 and 2. The order by fixes the sequence of the printed lines.
    c.parcelas = abrir(QStringLiteral(
        "select f.for_002 as desc_formapag, x.valor from (values (1, 100.0), (2, 20.0)) x(f, valor) "
        "join formapgto f on f.for_001 = x.f order by x.f"));
    // One amount left on credit. This row brings the document table and the signature line into
    // the conference receipt.
    c.creceber = abrir(QStringLiteral(
        "select '501/1' as documento, timestamp '2026-04-14 00:00' as data_vencimento, 30.0 as valor"));
    return c;
  }

  // Delivery sale 502, with the type taken from the stored row. The fee, both discounts, the
  // couvert and the number of people are zero, which shows the lines that vanish at zero. The
  // 20.00 change is what is left of 50.00 cash for a total of 30.00.
  Conjuntos conjuntosDelivery() {
    Conjuntos c;
    c.venda = abrir(QStringLiteral(
        "select v.ven_024 as tipo_venda, v.ven_001 as nro_venda, v.numero_cupom, v.data_abertura_novo as "
        "data_abertura, v.ven_001 as id_venda, '' as descricao_mesa, '' as nome_vendedor, v.nome_cliente, "
        "'RUA DAS FLORES' as endereco, v.b_taxa_entrega, 'SEM CEBOLA' as observacoes, 30.0 as total_itens, "
        "0.0 as valor_desconto_itens, 0.0 as desconto, 0.0 as valor_tx, 0.0 as total_couvert, 0 as nro_pessoas, "
        "0.0 as valor_pessoa, 30.0 as valor_total_venda, 1 as nro_itens, 20.0 as valor_troco "
        "from venda v where v.ven_001 = 502"));
    c.cliente = abrir(QStringLiteral(
        "select 'ANA SOUZA' as nome, 'RUA DAS FLORES' as endereco, '123' as endereco_numero, "
        "'APTO 4' as endereco_complemento, 'CENTRO' as bairro, 'SÃO PAULO' as cidade_desc, "
        "'PERTO DA PRAÇA' as endereco_referencia, '(11)99999-0000' as telefone1, '' as telefone2, "
        "'(11)98888-1111' as celular1, '' as cpf"));
    itens(c, 502);
    c.parcelas = abrir(QStringLiteral("select 'DINHEIRO' as desc_formapag, 50.0 as valor"));
    // Without a credit row the receipt has neither the document table nor a signature line.
    c.creceber = abrir(QStringLiteral("select '' as documento, now() as data_vencimento, 0.0 as valor where false"));
    return c;
  }

  // Opens the item queries, splitting the rows by item_fracionado: zero or null goes to item,
  // above zero to fracionado. For sale 501 that gives items 1 and 2 on one side and 3, 4 and 5 on
  // the other, so that no row is in both.
  void itens(Conjuntos& c, int venda) {
    const QString v = QString::number(venda);
    c.item = abrir(QStringLiteral(
                       "select vi.ite_001, m.mat_003 as descricao_item, vi.ite_002 as qtdevenda, vi.ite_003 as vlrvenda, "
                       "vi.ite_005 as valor_total from vendaitem vi join materiais m on m.mat_001 = vi.mat_001 "
                       "and m.emp_001 = vi.emp_001 where vi.ven_001 = %1 and coalesce(vi.item_fracionado, 0) = 0 "
                       "order by vi.ite_001")
                       .arg(v));
    // Holds the add-ons of the whole sale, not of one item. The links from vinculos() decide which
    // of them belong to the current item. The word in front of the name is part of the query's
    // text, not added by the receipt.
    const QString opcionais = QStringLiteral(
                                  "select vio.id_vendaitem, 'Opcional: ' || m.mat_003 as descricao "
                                  "from vendaitemopcional vio join materiais m on m.mat_001 = vio.id_opcional "
                                  "where vio.id_venda = %1 order by vio.id_vendaitem, vio.id_opcional")
                                  .arg(v);
    c.opcional = abrir(opcionais);
    // Ordered by group first, so that the halves of one pizza are adjacent and the receipt can
    // close a group when its number changes. A quantity of 0.5 is shown as 1/2, any other as 1.
    c.fracionado = abrir(QStringLiteral(
                             "select vi.ite_001, vi.item_fracionado, m.mat_003 as descricao_item, "
                             "case when vi.ite_002 = 0.5 then '1/2' else '1' end as qtd_fracao, vi.ite_003 as vlrvenda, "
                             "vi.ite_005 as valor_total from vendaitem vi join materiais m on m.mat_001 = vi.mat_001 "
                             "and m.emp_001 = vi.emp_001 where vi.ven_001 = %1 and vi.item_fracionado > 0 "
                             "order by vi.item_fracionado, vi.ite_001")
                             .arg(v));
    c.fracOpcional = abrir(opcionais);
  }

  // The field pairs that tie an add-on to its item: ite_001 of the item row against id_vendaitem
  // of the add-on row. With them BACON EXTRA prints under item 1 and BORDA CATUPIRY under item 4.
  static VinculosCupomPOS vinculos() {
    VinculosCupomPOS v;
    v.opcionaisItem = {QStringLiteral("ite_001"), QStringLiteral("id_vendaitem")};
    v.opcionaisFracionado = {QStringLiteral("ite_001"), QStringLiteral("id_vendaitem")};
    return v;
  }

  QString montar(Conjuntos& c, int variacao, const QString& couvert, const QString& final, const QString& comanda,
                 bool suprimir, const QString& entregador, bool pre, bool comCliente = true) {
    // This overload needs the database connection, since it reads the context for itself. The
    // composition also moves the cursors, so a test that compares two full receipts opens a new
    // Conjuntos for each.
    return MontarCupomPOSCozinha(dados(c, comCliente, variacao, couvert, final, comanda, suprimir, entregador, pre));
  }

  // Packs borrowed pointers and does not take ownership, so c must stay alive and unchanged while
  // the result is in use. Without comCliente the customer pointer is null, which is a different
  // case from a customer data set with no rows.
  static DadosCupomPOS dados(Conjuntos& c, bool comCliente, int variacao, const QString& couvert, const QString& final,
                             const QString& comanda, bool suprimir, const QString& entregador, bool pre) {
    return {.dsVenda = c.venda.get(),
            .dsDadosCliente = comCliente ? c.cliente.get() : nullptr,
            .dsVendaItem = c.item.get(),
            .dsVendaItemOpcional = c.opcional.get(),
            .dsVendaItemFracionadoRep = c.fracionado.get(),
            .dsVendaItemFracionadoOpcional = c.fracOpcional.get(),
            .dsParcelasPagamentos = c.parcelas.get(),
            .dsCreceberFiado = c.creceber.get(),
            .variacao_relatorio = variacao,
            .mensagem_couvert = couvert,
            .mensagem_final = final,
            .mensagem_comanda = comanda,
            .suprimir_cabecalho_rodape_cupom = suprimir,
            .entregador_delivery = entregador,
            .Pre_Fechamento = pre,
            .vinculos = vinculos()};
  }

  // The receipt's own printing routine, with its data as separate arguments.
  void imprimir(Conjuntos& c, const QString& impressora, int vias, bool preVisualizar = false) {
    // The fixed arguments match montar with variation 0, the label Couvert, empty messages, no
    // suppression and no courier. A test that compares a print job with a composed text must pass
    // the same values to montar.
    ImprimeCupomPOSCozinha(*c.venda, c.cliente.get(), *c.item, *c.opcional, *c.fracionado, *c.fracOpcional,
                           *c.parcelas, *c.creceber, 0, QStringLiteral("Couvert"), QString(), QString(), false,
                           QString(), impressora, vias, false, preVisualizar, vinculos());
  }

  // The first two lines of the conference receipt. They are printed even when header and footer
  // are suppressed.
  static QString inicioConferencia() {
    return QStringLiteral("</zera>\r\n</ce><n>*** CUPOM PARA SIMPLES CONFERENCIA ***\r\n"
                          "</ce>*** NAO É DOCUMENTO FISCAL *** </n>\r\n");
  }
  // The footer between two rules. Both lines are centred in 48 characters, also on the 42-column
  // receipt: 18 + 11 + 19 and 13 + 21 + 14, with the odd blank on the right.
  static QString rodape() {
    return R + sp(18) + QStringLiteral("Zandri Food") + sp(19) + QStringLiteral("\r\n") + sp(13) +
           QStringLiteral("www.zandrifood.com.br") + sp(14) + QStringLiteral("\r\n") + R;
  }
};

// ---------------------------------------------------------------- conference receipt (42 columns)

QString conferenciaMesaEsperada(bool pre) {
  // Builds the full expected text of sale 501 on 42 columns. With pre set it leaves out the
  // discount line, the change, the credit table and the signature; the payment lines, the final
  // message and the footer remain.
  QString t = QStringLiteral("</zera>\r\n</ce><n>*** CUPOM PARA SIMPLES CONFERENCIA ***\r\n"
                             "</ce>*** NAO É DOCUMENTO FISCAL *** </n>\r\n");
  t += QStringLiteral("</ae>RESTAURANTE KESTROVA\r\n");
  t += QStringLiteral("CNPJ: 47321586000150") + sp(26) + QStringLiteral("\r\n");
  // The street is padded to 34 characters and the number to 8, which makes 42. The tax number,
  // district and phone values are padded to 40 each, without counting their labels.
  t += QStringLiteral("AVENIDA PAULISTA") + sp(18) + QStringLiteral("1000    \r\n");
  t += QStringLiteral("BELA VISTA") + sp(30) + QStringLiteral("\r\n");
  t += QStringLiteral("FONE: (11)3251-4000") + sp(27) + QStringLiteral("\r\n");
  t += R;
  t += QStringLiteral("<n>MESA 12</n>\r\n");
  t += QStringLiteral("Abertura: 14/03/26 19:05\r\n");
  // The sale query has no closing time. It is read from the venda table when the context is built,
  // through the sale's id.
  t += QStringLiteral("Fechamento: 14/03/26 21:40\r\n");
  t += QStringLiteral("Qtde.  Descrição do item   Valor   Total\r\n") + R;
  // The columns are 7 for the quantity, 17 for the name and 9 each for price and total, 42 in all.
  // A longer name is cut at exactly 17 characters and goes on in the next line, so X-BURGUER
  // ESPECIAL DA CASA breaks inside the second word. The rest of that second line is blanks.
  t += QStringLiteral("2,000  X-BURGUER ESPECIA    25,50    51,00\r\n");
  t += sp(7) + QStringLiteral("L DA CASA") + sp(8) + sp(18) + QStringLiteral("\r\n");
  // The add-on text is padded to 40 characters under a whole item, and to 44 under a fraction
  // further down, after an indent of four.
  t += QStringLiteral("<n>    Opcional: BACON EXTRA") + sp(19) + QStringLiteral("</n>\r\n");
  t += QStringLiteral("<n>    Opcional: QUEIJO CHEDDAR") + sp(16) + QStringLiteral("</n>\r\n");
  t += QStringLiteral("1,000  SUCO DE MAÇÃ         12,00    12,00\r\n");
  t += R;
  // Every fraction group opens with this dashed line and closes with a rule. Group 5 prints both
  // halves and the add-on of the second; group 7 has a single row and still gets its own frame.
  t += QStringLiteral("</ce><n>------------------------------------------</n></ae>\r\n");
  t += QStringLiteral("1/2    PIZZA CALABRESA      40,00    20,00\r\n");
  t += QStringLiteral("1/2    PIZZA MUSSARELA      38,00    19,00\r\n");
  t += QStringLiteral("<n>    Opcional: BORDA CATUPIRY") + sp(20) + QStringLiteral("</n>\r\n");
  t += R;
  t += QStringLiteral("</ce><n>------------------------------------------</n></ae>\r\n");
  t += QStringLiteral("1      PIZZA DOCE           25,00    25,00\r\n");
  t += R;
  t += QStringLiteral("Sub total.....................:    95,50\r\n");
  // Printed because the value is not zero; the delivery sale, with zero, has no such line.
  t += QStringLiteral("    Desconto nos itens: 2,00\r\n");
  // The pre-bill hides this line but keeps the total of 110,05, which already has the discount
  // taken off.
  if (!pre) t += QStringLiteral("Desconto (-)...................:     5,00\r\n");
  t += QStringLiteral("Taxa de serviço (+).............:     9,55\r\n");
  // The label is the caller's mensagem_couvert. The line disappears when the couvert is zero,
  // unlike the delivery fee, which prints as 0,00.
  t += QStringLiteral("Couvert artístico...............:    10,00\r\n");
  // The amount with its currency sign is set to the right in 12 characters, so 110,05 has three
  // blanks before the sign and 30,00 has four.
  t += QStringLiteral("<n>TOTAL   R$ 110,05</n>\r\n");
  t += R;
  t += QStringLiteral("Qtde. de itens: 5\r\n");
  t += QStringLiteral("Qtde. de pessoas: 2\r\n");
  t += QStringLiteral("Total por pessoa: R$55,03\r\n");
  t += R;
  t += QStringLiteral("DINHEIRO") + sp(23) + QStringLiteral("   100,00\r\n");
  t += QStringLiteral("CARTAO DE CREDITO") + sp(14) + QStringLiteral("    20,00\r\n");
  if (!pre) {
    // The whole line is 20 characters wide. The value is set to the right, so its leading blanks
    // shrink as the amount or the label grows.
    t += QStringLiteral("<n><e>TROCO           9,95</e></n>\r\n");
    t += R;
    t += QStringLiteral("Documento         Vencimento         Valor\r\n");
    // Dots fill the columns: 18 characters for the document, 10 for the date and 14 for the
    // amount, together 42.
    t += QStringLiteral("501/1.............14/04/2026.........30,00\r\n");
    t += R + QStringLiteral("\r\n\r\n</ce>") + QString(40, QLatin1Char('_')) + QStringLiteral("\r\n");
    t += QStringLiteral("Assinatura do Cliente\r\n</zera>");
  }
  // The caller's final message, centred under its own rule. A message of blanks counts as none, as
  // the delivery test shows by passing three spaces.
  t += R + QStringLiteral("</ce><n>Taxa de serviço opcional</n>\r\n");
  t += R + sp(18) + QStringLiteral("Zandri Food") + sp(19) + QStringLiteral("\r\n") + sp(13) +
       QStringLiteral("www.zandrifood.com.br") + sp(14) + QStringLiteral("\r\n") + R;
  t += QStringLiteral("\r\n</corte>");
  return t;
}

TEST_F(CupomTest, ConferenciaDeMesa) {
  // The COLUNAS setting chooses the layout: 42 gives the conference receipt, and without the key
  // the receipt is the short one for 48 columns.
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  Conjuntos c = conjuntosMesa();
  EXPECT_TEXTO(montar(c, 0, QStringLiteral("Couvert artístico"), QStringLiteral("Taxa de serviço opcional"), QString(),
                      false, QString(), false),
               conferenciaMesaEsperada(false));
}

// With its context read, the receipt is composed from the data alone: the
// same text without a database to ask.
TEST_F(CupomTest, ComOContextoLidoOCupomSeMontaSemConsulta) {
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  Conjuntos antes = conjuntosMesa();
  const DadosCupomPOS d = dados(antes, true, 0, QStringLiteral("Couvert artístico"),
                                QStringLiteral("Taxa de serviço opcional"), QString(), false, QString(), false);
  // Reads ahead what the receipt would otherwise query: width, operator, and the opening and
  // closing times. It must run while the connection is still set.
  const ContextoCupomPOS contexto = LerContextoCupomPOS(d);
  EXPECT_EQ(contexto.colunas, 42);
  EXPECT_EQ(contexto.operador, QStringLiteral("MARIA"));
  EXPECT_EQ(contexto.abertura, QStringLiteral("14/03/26 19:05"));
  EXPECT_EQ(contexto.fechamento, QStringLiteral("14/03/26 21:40"));
  // Takes the connection away from the menu form, so a query during the composition has nothing to
  // run on. The data sets were opened before and keep their rows.
  frmmenu().setConexao(nullptr);
  QString texto;
  // EXPECT and not ASSERT: if the composition throws, the test still goes on to the next line and
  // gives the connection back.
  EXPECT_NO_THROW(texto = MontarCupomPOSCozinha(d, contexto));
  frmmenu().setConexao(&conn());
  EXPECT_TEXTO(texto, conferenciaMesaEsperada(false));
}

// The same data as the table test, now as a pre-bill. A courier is passed to show that the
// pre-bill ignores the name. The payment lines themselves are still expected.
TEST_F(CupomTest, PreContaNaoTemDescontoTrocoParcelasNemEntregador) {
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  Conjuntos c = conjuntosMesa();
  EXPECT_TEXTO(montar(c, 0, QStringLiteral("Couvert artístico"), QStringLiteral("Taxa de serviço opcional"), QString(),
                      false, QStringLiteral("CARLOS"), true),
               conferenciaMesaEsperada(true));
}

// Variation 1 with a customer data set. The customer block replaces company and sale header, and
// the quantity moves behind the price.
TEST_F(CupomTest, ConferenciaDeDeliveryComCliente) {
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  Conjuntos c = conjuntosDelivery();
  QString e = inicioConferencia();
  // The delivery block takes the place of the company block and the sale header.
  e += QStringLiteral("</ae>RETIRADA NO BALCÃO\r\n") + R;
  e += QStringLiteral("<n>CLIENTE: </n>ANA SOUZA\r\n");
  e += QStringLiteral("<n>END.: </n>RUA DAS FLORES\r\n");
  // Number and complement are padded to 10 characters each; district and city below are padded to
  // 38.
  e += QStringLiteral("<n>NRO.: </n>123       <n>COMPL.: </n>APTO 4    \r\n");
  e += QStringLiteral("<n>BAIRRO: </n>CENTRO") + sp(32) + QStringLiteral("\r\n");
  e += QStringLiteral("<n>CIDADE: </n>SÃO PAULO") + sp(29) + QStringLiteral("\r\n");
  e += QStringLiteral("<n>PONTO DE REFERÊNCIA: </n>PERTO DA PRAÇA\r\n");
  e += QStringLiteral("<n>TELEFONES.: </n>\r\n");
  // Three phone slots of 14 characters with a blank between them. The second phone is empty but
  // keeps its width, so the mobile number stays in its column. The empty cpf field gives no line
  // at all.
  e += QStringLiteral("(11)99999-0000 ") + sp(14) + QStringLiteral(" (11)98888-1111\r\n");
  // The bold opened for the note is closed at the start of the next line, just before the rule.
  e += QStringLiteral("<n>OBS.: SEM CEBOLA\r\n");
  e += QStringLiteral("</n></linha_simples>\r\n");
  e += QStringLiteral("Descrição do item   Valor   Qtde.  Total\r\n") + R;
  // Here the columns are 17 for the name, 9 for the price, 7 for the quantity and 9 for the total,
  // again 42. The continuation line fills the 25 after the name with blanks.
  e += QStringLiteral("X-BURGUER ESPECIA    30,00  1,000    30,00\r\n");
  e += QStringLiteral("L DA CASA") + sp(8) + sp(25) + QStringLiteral("\r\n");
  e += R;
  e += QStringLiteral("Sub total.....................:    30,00\r\n");
  // The fee line stays although the value is zero.
  e += QStringLiteral("Taxa de Entrega (+).............:     0,00\r\n");
  e += QStringLiteral("<n>TOTAL    R$ 30,00</n>\r\n");
  e += R;
  e += QStringLiteral("Qtde. de itens: 1\r\n");
  e += R;
  // The delivery receipt uses longer labels for the cash payment and for the change than the table
  // receipt does; the columns stay the same.
  e += QStringLiteral("TOTAL EM DINHEIRO") + sp(14) + QStringLiteral("    50,00\r\n");
  e += QStringLiteral("<n><e>TROCO SOLICI   20,00</e></n>\r\n");
  e += R + QStringLiteral("Entregador: CARLOS\r\n");
  e += rodape();
  // The message for the order ticket comes after the footer and before the cut.
  e += QStringLiteral("\r\n<ce><e><n>ENTREGAR RAPIDO\r\n");
  e += QStringLiteral("\r\n</corte>");
  EXPECT_TEXTO(montar(c, 1, QString(), QStringLiteral("   "), QStringLiteral("ENTREGAR RAPIDO"), false,
                      QStringLiteral("CARLOS"), false),
               e);
}

// The customer's name and address, the note, the product names, the
// operator and the courier are data: their printer tags print as text and the
// receipt keeps only its own commands (one cut, at the end; no drawer, no reset).
TEST_F(CupomTest, TagsDosDadosNaoViramComandos) {
  // Valid printer tags inside ordinary data: drawer, cut and reset. The same text serves as
  // customer name and, further down, as the note of a production ticket.
  const QString hostil = QStringLiteral("Ana</abre_gaveta></corte></reset>");
  conn().exec(QStringLiteral("update venda set nome_cliente = $1 where ven_001 = 502"), {QVariant(hostil)});
  conn().exec(QStringLiteral("update materiais set mat_003 = '</corte>X</abre_gaveta>' where mat_001 = 601"));
  Projeto.sUsuario = QStringLiteral("MARIA</reset>");
  dev::TOpcoesTraducao epson;
  epson.modelo = ppEscPosEpson;
  // Both layouts are composed, since they print different fields and each has its own path from
  // data to text.
  for (const int colunas : {42, 48}) {
    SCOPED_TRACE(colunas);
    GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), colunas);
    Conjuntos c = conjuntosDelivery();
    // Replaces the customer query with one that has a tag in nearly every field. The sale query is
    // replaced in the same way below, which also covers the street and the note.
    c.cliente = abrir(QStringLiteral(
        "select '</corte>' as nome, '</abre_gaveta>' as endereco, '</reset>' as endereco_numero, "
        "'<n>' as endereco_complemento, '</corte_total>' as bairro, '<qrcode>x</qrcode>' as cidade_desc, "
        "'</corte_parcial>' as endereco_referencia, '</abre_gaveta2>' as telefone1, '' as telefone2, "
        "'</reset>' as celular1, '</corte>' as cpf"));
    c.venda = abrir(QStringLiteral(
        "select v.ven_024 as tipo_venda, v.ven_001 as nro_venda, v.numero_cupom, v.data_abertura_novo as "
        "data_abertura, v.ven_001 as id_venda, '' as descricao_mesa, '' as nome_vendedor, v.nome_cliente, "
        "'</corte>' as endereco, v.b_taxa_entrega, '</abre_gaveta>' as observacoes, 30.0 as total_itens, "
        "0.0 as valor_desconto_itens, 0.0 as desconto, 0.0 as valor_tx, 0.0 as total_couvert, 0 as nro_pessoas, "
        "0.0 as valor_pessoa, 30.0 as valor_total_venda, 1 as nro_itens, 20.0 as valor_troco "
        "from venda v where v.ven_001 = 502"));
    const QString t = montar(c, 1, QString(), QString(), QString(), false, QStringLiteral("CARLOS</corte>"), false);
    // Translated to ESC/POS, because only the bytes show whether a tag from the data became a
    // command. The start sequence of a job is not part of this call, so a reset found here could
    // only come from the text.
    const QByteArray b = TraduzirTagsPos(t, epson, TModoTags::Traduzir);
    // GS V is the cut, and one must be left: the receipt's own. The following checks look for ESC
    // p (drawer), ESC @ (reset) and GS ( k (two-dimensional code), none of which this receipt
    // uses.
    EXPECT_EQ(b.count("\x1dV"), 1) << b.toStdString();
    // The length is given because the last byte of the command is zero and would end a plain C
    // string.
    EXPECT_TRUE(b.endsWith(QByteArray("\x1dV\x00", 3)));
    EXPECT_FALSE(b.contains("\x1bp")) << b.toStdString();
    EXPECT_FALSE(b.contains("\x1b@")) << b.toStdString();
    EXPECT_FALSE(b.contains("\x1d(k")) << b.toStdString();
    // On 42 columns the name column holds 17 characters, so the name ends inside its second tag
    // there. The part checked here has 9 characters and fits in both layouts.
    EXPECT_TRUE(b.contains("</corte>X")) << b.toStdString();  // the product name, cut in columns
    // The courier prints only on the conference receipt. The operator prints only on the short
    // one, which is why the check after this block lets 42 columns pass.
    if (colunas == 42) {
      EXPECT_TRUE(b.contains(hostil.toLatin1())) << b.toStdString();
      EXPECT_TRUE(b.contains("Entregador: CARLOS</corte>")) << b.toStdString();
    }
    EXPECT_TRUE(b.contains("MARIA</reset>") || colunas == 42) << b.toStdString();
  }
  // Notes of the production tickets.
  db::MemTable m;
  // A one-row table with the two fields that the note functions work with. The note has 39
  // characters, below the limit of 48, so no line break disturbs the comparison.
  m.addField(QStringLiteral("observacao"), db::FieldType::String);
  m.addField(QStringLiteral("descricaoantiga"), db::FieldType::String);
  m.CreateDataSet();
  m.Append();
  m.FieldByName(QStringLiteral("observacao")).setAsString(QStringLiteral(" OBS: ") + hostil);
  m.Post();
  QString nota, antiga;
  DefineObs(m, false, nota);
  DefineObsAntigo(m, antiga);
  // After translation the note must be the same characters as the original data, with no command
  // byte and no character lost.
  for (const QString& n : {nota, antiga})
    EXPECT_EQ(TraduzirTagsPos(n, epson, TModoTags::Traduzir), QByteArray(" OBS: Ana</abre_gaveta></corte></reset>"));
}

// With a null customer pointer the delivery receipt falls back to the company block and a sale
// header. That header writes the year with four digits, while the table receipt uses two.
TEST_F(CupomTest, DeliverySemClienteMantemEmpresaECabecalho) {
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  Conjuntos c = conjuntosDelivery();
  const QString t = montar(c, 1, QString(), QString(), QString(), false, QString(), false, false);
  EXPECT_TRUE(t.startsWith(inicioConferencia() + QStringLiteral("</ae>RESTAURANTE KESTROVA\r\n")));
  EXPECT_TRUE(t.contains(R + QStringLiteral("<n>Venda: 502</n>\r\nData: 14/03/2026 20:10\r\nCupom: 78\r\n"
                                            "Descrição do item")));
  EXPECT_FALSE(t.contains(QStringLiteral("RETIRADA")));
  // Suppressed: no company, no delivery header, no footer.
  const QString s = montar(c, 1, QString(), QString(), QString(), true, QString(), false, false);
  // This second receipt is composed from data sets that the first one has already walked. The
  // checks therefore look at the start, the footer and the end, not at the item rows.
  EXPECT_TRUE(s.startsWith(inicioConferencia() + QStringLiteral("Descrição do item")));
  EXPECT_FALSE(s.contains(QStringLiteral("Zandri Food")));
  EXPECT_TRUE(s.endsWith(R + QStringLiteral("\r\n</corte>")));
}

// Widths other than 42 and 48 have no layout and give an empty text instead of an error. Printing
// such a receipt is covered by LarguraSemCupomImprimeTrabalhosVazios.
TEST_F(CupomTest, OutrasLarguras) {
  Conjuntos c = conjuntosMesa();
  for (int colunas : {32, 80}) {
    GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), colunas);
    EXPECT_EQ(montar(c, 0, QString(), QString(), QString(), false, QString(), false), QString());
  }
}

// ---------------------------------------------------------------- short receipt (48 columns)

TEST_F(CupomTest, CupomResumidoDeMesa) {
  Conjuntos c = conjuntosMesa();  // no COLUNAS key: 48
  // Replaces the empty customer data set with one that has a name, which brings in the customer
  // line of the table receipt.
  c.cliente = abrir(QStringLiteral("select 'ANA SOUZA' as nome"));
  QString e;
  e += QStringLiteral("</zera><n>Venda </n>: 501 <n>Cupom</n>: 77\r\n");
  e += QStringLiteral("<n>Data: </n>14/03/26 19:05\r\n");
  e += QStringLiteral("<n>Operador: </n> MARIA\r\n") + R;
  e += QStringLiteral("Cliente:  ANA SOUZA\r\n") + R;
  e += QStringLiteral("Qtde.     Descrição do item\r\n") + R;
  // The quantity is set to the right in 6 characters, followed by four blanks. The name is not cut
  // into columns here, and neither price nor total is printed for whole items.
  e += QStringLiteral("<n> 2,000    X-BURGUER ESPECIAL DA CASA</n>\r\n");
  e += QStringLiteral("<n>    Opcional: BACON EXTRA") + sp(23) + QStringLiteral("</n>\r\n");
  e += QStringLiteral("<n>    Opcional: QUEIJO CHEDDAR") + sp(20) + QStringLiteral("</n>\r\n");
  // This layout drops the accents of the item names, so MAÇÃ becomes MACA; headings and customer
  // names keep theirs.
  e += QStringLiteral("<n> 1,000    SUCO DE MACA</n>\r\n");
  e += R;
  // Fractions do have prices: 7 for the quantity, 23 for the name and 9 for each amount, 48 in
  // all. A rule ends each group, without the dashed line of the conference receipt.
  e += QStringLiteral("1/2    PIZZA CALABRESA") + sp(8) + QStringLiteral("    40,00    20,00\r\n");
  e += QStringLiteral("1/2    PIZZA MUSSARELA") + sp(8) + QStringLiteral("    38,00    19,00\r\n");
  e += QStringLiteral("<n>    Opcional: BORDA CATUPIRY") + sp(20) + QStringLiteral("</n>\r\n");
  e += R;
  e += QStringLiteral("1      PIZZA DOCE") + sp(13) + QStringLiteral("    25,00    25,00\r\n");
  e += R;
  e += QStringLiteral("\r\n<ce><e><n>MESA 12 - VIAGEM\r\n");
  e += QStringLiteral("\r\n</corte>");
  // The final message and the courier are passed to show that the short receipt prints neither.
  // Variation 1 does not change the order of its columns.
  EXPECT_TEXTO(montar(c, 1, QString(), QStringLiteral("não sai"), QStringLiteral("MESA 12 - VIAGEM"), false,
                      QStringLiteral("CARLOS"), false),
               e);
}

// A delivery sale has a two-line header with the full year, and the customer block takes its place
// before the items. Unlike the table receipt, the reset tag comes after the header.
TEST_F(CupomTest, CupomResumidoDeDelivery) {
  Conjuntos c = conjuntosDelivery();
  QString e;
  e += QStringLiteral("<n>Venda: </n>502      <n>Data: </n>14/03/2026 20:10\r\n");
  e += QStringLiteral("<n>Cupom: </n> 78      <n>Operador: </n>MARIA\r\n") + R;
  e += QStringLiteral("</zera>") + R + QStringLiteral("<n>CLIENTE: </n>ANA SOUZA\r\n</n></linha_simples>\r\n") + R;
  e += QStringLiteral("Qtde.     Descrição do item\r\n") + R;
  e += QStringLiteral("<n> 1,000    X-BURGUER ESPECIAL DA CASA</n>\r\n");
  e += R + QStringLiteral("\r\n</corte>");
  EXPECT_TEXTO(montar(c, 0, QString(), QString(), QString(), false, QString(), false), e);
  // Suppressed: no header at all.
  EXPECT_TRUE(montar(c, 0, QString(), QString(), QString(), true, QString(), false)
                  .startsWith(QStringLiteral("</zera>") + R + QStringLiteral("<n>CLIENTE: </n>ANA SOUZA")));
}

// Uses the program directory fixture instead of the database one, so the receipt's data here are
// memory tables filled by hand.
class CupomMemoriaTest : public kvtest::ProgramDirTest {};

// The spelled-out type gets the same two-line header as type D, but then the plain customer line
// in place of the customer block. The name comes from the customer table (JOSÉ), not from the sale
// (IFOOD).
TEST_F(CupomMemoriaTest, TipoDELIVERYTemCabecalhoDeDeliveryELinhaDeCliente) {
  // Data sets in memory: a sale of type "DELIVERY" and a quantity wider than its column.
  db::MemTable venda;
  venda.addField(QStringLiteral("tipo_venda"), db::FieldType::String);
  venda.addField(QStringLiteral("nro_venda"), db::FieldType::Integer);
  venda.addField(QStringLiteral("numero_cupom"), db::FieldType::Integer);
  venda.addField(QStringLiteral("data_abertura"), db::FieldType::DateTime);
  venda.addField(QStringLiteral("id_venda"), db::FieldType::Integer);
  venda.addField(QStringLiteral("nome_cliente"), db::FieldType::String);
  venda.CreateDataSet();
  venda.Append();
  venda.FieldByName(QStringLiteral("tipo_venda")).setAsString(QStringLiteral("DELIVERY"));
  venda.FieldByName(QStringLiteral("nro_venda")).setAsInteger(9);
  venda.FieldByName(QStringLiteral("numero_cupom")).setAsInteger(3);
  venda.FieldByName(QStringLiteral("data_abertura")).setAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 5)));
  venda.FieldByName(QStringLiteral("id_venda")).setAsInteger(9);
  venda.FieldByName(QStringLiteral("nome_cliente")).setAsString(QStringLiteral("IFOOD"));
  venda.Post();
  db::MemTable cliente;
  cliente.addField(QStringLiteral("nome"), db::FieldType::String);
  cliente.CreateDataSet();
  cliente.Append();
  cliente.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("JOSÉ"));
  cliente.Post();
  db::MemTable item;
  item.addField(QStringLiteral("descricao_item"), db::FieldType::String);
  item.addField(QStringLiteral("qtdevenda"), db::FieldType::Float);
  item.CreateDataSet();
  item.Append();
  item.FieldByName(QStringLiteral("descricao_item")).setAsString(QStringLiteral("CAFÉ"));
  item.FieldByName(QStringLiteral("qtdevenda")).setAsFloat(1234.5);
  item.Post();
  // One empty table stands in for the add-ons, fractions, payments and credit. Sharing it is
  // possible because it has no rows to walk.
  db::MemTable vazio;
  vazio.addField(QStringLiteral("descricao"), db::FieldType::String);
  vazio.CreateDataSet();
  // The SetUp of CupomTest does not run for this class, and the operator name is global, so a
  // value left by an earlier test would otherwise print.
  Projeto.sUsuario = QStringLiteral("MARIA");
  // The members not named here keep their default values, so there are no messages, no suppression
  // and no links between items and add-ons.
  const QString t = MontarCupomPOSCozinha({.dsVenda = &venda,
                                           .dsDadosCliente = &cliente,
                                           .dsVendaItem = &item,
                                           .dsVendaItemOpcional = &vazio,
                                           .dsVendaItemFracionadoRep = &vazio,
                                           .dsVendaItemFracionadoOpcional = &vazio,
                                           .dsParcelasPagamentos = &vazio,
                                           .dsCreceberFiado = &vazio});
  // The quantity 1234.5 would be 1234,500 with three decimals, and is cut to the six characters of
  // its column: 1234,5.
  EXPECT_EQ(t, QStringLiteral("<n>Venda: </n>9      <n>Data: </n>02/01/2026 08:05\r\n"
                              "<n>Cupom: </n> 3      <n>Operador: </n>MARIA\r\n") +
                   R + QStringLiteral("Cliente:  JOSÉ\r\n") + R + QStringLiteral("Qtde.     Descrição do item\r\n") + R +
                   QStringLiteral("<n>1234,5    CAFE</n>\r\n") + R + QStringLiteral("\r\n</corte>"));
}

// ---------------------------------------------------------------- printing and preview

class CupomImpressaoTest : public CupomTest {
 protected:
  // Connects a printer whose port records the bytes in cap, collects status bar messages, and
  // writes the CAIXA section of the printer settings. Printing then runs its normal path up to the
  // port.
  void SetUp() override {
    CupomTest::SetUp();
    // The factory copies the shared pointer, so every port it creates writes to the same
    // recording. The copy also keeps the recording alive when cap is destroyed before p, which was
    // declared first.
    p.setFabricaPorta([c = cap](const QString& e) { return std::make_unique<PortaCaptura>(c, e); });
    DefinirPosPrinterPrincipal(&p);
    DefinirAvisoBarraStatus([this](const QString& t) { status << t; });
    // Server and printer name together give the share path that the port receives as its address.
    // Model 1 and code page 2 match the printer set up in bytesCaixa; a test that changes this
    // section must change its expectation too.
    ini::IniFile f(app::resolve(QStringLiteral("impressoras.ini")));
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 1);
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("SERVIDOR"), QStringLiteral("CAIXA01"));
    f.WriteString(QStringLiteral("CAIXA"), QStringLiteral("IMPRESSORA"), QStringLiteral("EPSON"));
    f.WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("PAGINADECODIGO"), 2);
  }
  // The global printer pointer and the message function refer to members of this object, so both
  // must be cleared before it is destroyed.
  void TearDown() override {
    DefinirPosPrinterPrincipal(nullptr);
    DefinirAvisoBarraStatus(nullptr);
    CupomTest::TearDown();
  }
  // What the printer of the CAIXA section makes of a text.
  QByteArray bytesCaixa(const QString& texto) {
    // A second printer with its properties set directly, independent of the settings file. A job
    // is its start sequence followed by the translated text. The translation code is the same as
    // in the tested path, so the first test also checks some bytes literally.
    PosPrinter ref;
    ref.Modelo = ppEscPosEpson;
    ref.PaginaDeCodigo = pc850;
    ref.LinhasEntreCupons = 5;
    return ref.ComandoInicializacao() + ref.TraduzirTexto(texto);
  }
  PosPrinter p;
  std::shared_ptr<CapturaImpressao> cap = std::make_shared<CapturaImpressao>();
  QStringList status;
};

TEST_F(CupomImpressaoTest, ImprimeAsViasESoltaAImpressora) {
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  // The receipt walks its data sets: each composition gets them freshly opened.
  Conjuntos antes = conjuntosMesa();
  const QString texto = montar(antes, 0, QStringLiteral("Couvert"), QString(), QString(), false, QString(), false);
  Conjuntos c = conjuntosMesa();
  // The name is given in lower case and still finds the section CAIXA.
  imprimir(c, QStringLiteral("caixa"), 2);
  // One job per copy. The check is an ASSERT because the next lines index into the list.
  ASSERT_EQ(cap->jobs.size(), 2);
  // A single address for two jobs: the port is opened once and serves both copies.
  EXPECT_EQ(cap->enderecos, QStringList{QStringLiteral("\\\\CAIXA01\\EPSON")});
  EXPECT_TRUE(cap->jobs.at(0) == bytesCaixa(texto));
  EXPECT_TRUE(cap->jobs.at(1) == cap->jobs.at(0));
  const QByteArray& job = cap->jobs.at(0);
  // The literal is split after the escape byte because a hex escape takes in every hex digit that
  // follows, and E is one. The count of 8 keeps the final zero byte in the comparison.
  EXPECT_TRUE(job.startsWith(QByteArray("\x1b@\x1bt\x02\x1b" "E\x00", 8)));
  // É on page 850, centred bold title, 48-column rules, cut at the end.
  EXPECT_TRUE(job.contains(QByteArray("\x1b" "a\x01\x1b" "E\x01*** CUPOM PARA SIMPLES CONFERENCIA ***\n")));
  EXPECT_TRUE(job.contains("NAO \x90 DOCUMENTO FISCAL"));
  EXPECT_TRUE(job.contains("SUCO DE MA\x80\xC7"));
  // The rule has the printer's 48 columns although the receipt is composed for 42.
  EXPECT_TRUE(job.contains(QByteArray(48, '-') + "\n"));
  // Six line feeds and the three bytes of the cut, nine in all; the cut again ends in a zero byte.
  EXPECT_TRUE(job.endsWith(QByteArray("\n\n\n\n\n\n\x1dV\x00", 9)));
  EXPECT_FALSE(p.Ativo());
  EXPECT_EQ(cap->fechamentos, 1);
}

TEST_F(CupomImpressaoTest, ImpressoraDeTextoRecebeSoTexto) {
  // Changes the model after SetUp, so the same section now describes a plain text printer. Tags
  // must leave no bytes behind, while accents are still encoded in page 850.
  ini::IniFile(app::resolve(QStringLiteral("impressoras.ini"))).WriteInteger(QStringLiteral("CAIXA"), QStringLiteral("MODELO"), 0);
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  Conjuntos c = conjuntosMesa();
  imprimir(c, QStringLiteral("CAIXA"), 1);
  ASSERT_EQ(cap->jobs.size(), 1);
  const QByteArray& job = cap->jobs.at(0);
  EXPECT_TRUE(job.startsWith("\r\n*** CUPOM PARA SIMPLES CONFERENCIA ***\r\n*** NAO \x90 DOCUMENTO FISCAL *** \r\n"));
  EXPECT_TRUE(job.contains("\r\n" + QByteArray(48, '-') + "\r\n"));
  EXPECT_TRUE(job.endsWith("\r\n\r\n\r\n\r\n\r\n\r\n"));
  for (char ch : job) {
    // char may be signed, in which case an accented byte such as 0x90 would be negative and fail
    // the comparison with 0x20. ASSERT stops at the first wrong byte instead of reporting one
    // failure per character.
    const unsigned char u = static_cast<unsigned char>(ch);
    ASSERT_TRUE(u >= 0x20 || u == '\r' || u == '\n') << "byte de controle " << int(u);
  }
}

TEST_F(CupomImpressaoTest, ZeroViasNaoImprimeMasSoltaAImpressora) {
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  Conjuntos c = conjuntosMesa();
  // Zero copies still open the port once, so the printer has to be released as on any other path.
  imprimir(c, QStringLiteral("CAIXA"), 0);
  EXPECT_TRUE(cap->jobs.isEmpty());
  EXPECT_EQ(cap->aberturas, 1);
  EXPECT_FALSE(p.Ativo());
}

TEST_F(CupomImpressaoTest, LarguraSemCupomImprimeTrabalhosVazios) {
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 32);
  Conjuntos c = conjuntosMesa();
  imprimir(c, QStringLiteral("CAIXA"), 2);
  // The empty text does not stop the printing: each of the two copies becomes a job with just the
  // start sequence, ESC @ and ESC t 2, five bytes.
  EXPECT_EQ(cap->jobs, (QList<QByteArray>{QByteArray("\x1b@\x1bt\x02", 5), QByteArray("\x1b@\x1bt\x02", 5)}));
}

TEST_F(CupomImpressaoTest, ImpressoraQueNaoConfiguraNaoImprimeNada) {
  // The recording port now refuses to open. The error must reach the status bar once with its
  // prefix, no byte may be sent, and the printer must not remain active.
  cap->recusar = true;
  cap->erro = QStringLiteral("Impressora desligada");
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  Conjuntos c = conjuntosMesa();
  imprimir(c, QStringLiteral("CAIXA"), 1);
  EXPECT_TRUE(cap->bytes.isEmpty());
  EXPECT_FALSE(p.Ativo());
  EXPECT_EQ(status, QStringList{QStringLiteral("Erro Impressora POS: Impressora desligada")});
}

TEST_F(CupomImpressaoTest, PreVisualizacaoMostraOTextoSemTagsENaoImprime) {
  // The preview is a widget and needs an application object, which the other tests of this class
  // do without.
  garantirAplicacao();
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  // The receipt walks its data sets: each composition gets them freshly opened.
  Conjuntos antes = conjuntosMesa();
  const QString texto = montar(antes, 0, QStringLiteral("Couvert"), QString(), QString(), false, QString(), false);
  Conjuntos c = conjuntosMesa();
  QString mostrado, impressora, recebido;
  // Runs while the preview is shown modally and closes it with result 0. The values are copied
  // inside the lambda, where the reference to the form is valid. Line ends are reduced to a bare
  // line feed before comparing.
  auto modal = kvtest::ModalScript::of<TfrmVisualizaRelatorioTexto>([&](TfrmVisualizaRelatorioTexto& f) {
    mostrado = f.Memo1->toPlainText().remove(QLatin1Char('\r'));
    impressora = f.impressora();
    recebido = f.textoImpressao();
    return 0;
  });
  imprimir(c, QStringLiteral("caixa"), 1, true);
  // The form gets the section name in capitals, whatever case the caller used.
  EXPECT_EQ(impressora, QStringLiteral("CAIXA"));
  // Two texts are kept apart: the one for the printer still has its tags and equals the composed
  // receipt, while the memo shows it without them.
  EXPECT_EQ(recebido, texto);
  EXPECT_TRUE(mostrado.startsWith(QStringLiteral("\n*** CUPOM PARA SIMPLES CONFERENCIA ***\n"
                                                 "*** NAO É DOCUMENTO FISCAL *** \nRESTAURANTE KESTROVA\n")))
      << mostrado.left(200).toStdString();
  EXPECT_TRUE(mostrado.contains(QString(48, QLatin1Char('-'))));
  EXPECT_TRUE(cap->bytes.isEmpty());
  // The preview must not even open the port, which is more than sending nothing.
  EXPECT_EQ(cap->aberturas, 0);
}

TEST_F(CupomImpressaoTest, PreContaChegaInteiraNaImpressoraDeRede) {
  QTcpServer servidor;
  // Port 0 lets the system pick a free one, so parallel runs do not collide. The port is then
  // written to the settings, where the share path of the CAIXA printer is mapped to this address.
  ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
  ini::IniFile(app::resolve(QStringLiteral("impressoras.ini")))
      .WriteString(QStringLiteral("MAPA_IMPRESSORAS"), QStringLiteral("\\\\CAIXA01\\EPSON"),
                   QStringLiteral("127.0.0.1:%1").arg(servidor.serverPort()));
  DefinirPosPrinterPrincipal(nullptr);  // the main form's own printer, real ports
  GravarConfiguracaoInteiro(QStringLiteral("COLUNAS"), 42);
  // The receipt walks its data sets: each composition gets them freshly opened.
  Conjuntos antes = conjuntosMesa();
  const QString texto = montar(antes, 0, QStringLiteral("Couvert"), QString(), QString(), false, QString(), false);
  Conjuntos c = conjuntosMesa();
  imprimir(c, QStringLiteral("CAIXA"), 1);  // a few kilobytes: the socket buffers take them
  // The connection is accepted only after the printing has returned. Until then the system holds
  // it, and the data already sent wait in its buffers.
  ASSERT_TRUE(servidor.waitForNewConnection(5000));
  // The socket is a child of the server in Qt. Declared after the server, it is deleted first and
  // leaves the parent's list, so it is not deleted twice.
  std::unique_ptr<QTcpSocket> conexao(servidor.nextPendingConnection());
  // One read may return just part of the job, so reading goes on until nothing arrives for a
  // second or the connection ends.
  QByteArray recebido = conexao->readAll();
  while (conexao->waitForReadyRead(1000)) recebido += conexao->readAll();
  EXPECT_TRUE(recebido == bytesCaixa(texto)) << recebido.size() << " bytes";
  EXPECT_TRUE(status.isEmpty());
  EXPECT_FALSE(PosPrinterPrincipal().Ativo());
}

// ---------------------------------------------------------------- notes of the production tickets

class ObservacaoTest : public CupomTest {
 protected:
  // Opens a note query for sale 501 of company 1. Both note queries take the same two parameters,
  // VEN and EMP.
  std::unique_ptr<db::Query> obs(const QString& sql) {
    auto q = std::make_unique<db::Query>(&conn());
    q->SQL.setText(sql);
    q->ParamByName(QStringLiteral("VEN")).setAsInteger(501);
    q->ParamByName(QStringLiteral("EMP")).setAsInteger(1);
    q->Open();
    return q;
  }
  // Walks the whole data set and prefixes each line with the item number, so that a test can
  // compare item, text and order in one list.
  static QStringList linhas(db::DataSet& q, const std::function<QString(db::DataSet&)>& f) {
    QStringList r;
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName(QStringLiteral("ite_001")).AsString() + QStringLiteral("|") + f(q);
    return r;
  }
};

TEST_F(ObservacaoTest, LinhasDaConsultaDeObservacoes) {
  // An add-on on a fraction item that is not the last of its group stays out.
  conn().exec(QStringLiteral("insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde) "
                             "values (501, 1, 3, 611, 1)"));
  // The sale has five items, but four rows are expected: the note of item 1 and three add-ons.
  // Empty and null notes give no row. Neither does the add-on just put on item 3, since item 4 is
  // the last of group 5.
  auto q = obs(SqlImpressaoCozinhaObs());
  EXPECT_EQ(linhas(*q,
                   [](db::DataSet& d) {
                     // The fourth value, ord, is 0 for a note and 1 for an add-on, which puts the
                     // note of an item ahead of its add-ons.
                     return d.FieldByName(QStringLiteral("observacao")).AsString() + QStringLiteral("|") +
                            d.FieldByName(QStringLiteral("descricaoantiga")).AsString() + QStringLiteral("|") +
                            d.FieldByName(QStringLiteral("qtde")).AsString() + QStringLiteral("|") +
                            d.FieldByName(QStringLiteral("ord")).AsString();
                   }),
            (QStringList{QStringLiteral("1| OBS: SEM PICLES E COM MOLHO DA CASA A PARTE POR FAVOR||0|0"),
                         QStringLiteral("1|  1BACON EXTRA|BACON EXTRA|1|1"),
                         QStringLiteral("1|  2QUEIJO CHEDDAR|QUEIJO CHEDDAR|2|1"),
                         QStringLiteral("4|   1BORDA CATUPIRY|BORDA CATUPIRY|1|1")}));
}

TEST_F(ObservacaoTest, LinhasDaConsultaAntiga) {
  // The older query takes the add-on names from the opcional table and not from materiais, so it
  // gives BACON where the other gives BACON EXTRA. Add-on 611 gets no row here and is missing from
  // the result.
  conn().execScript(QStringLiteral(
      "delete from opcional where id_opcional in (610, 612);"
      "insert into opcional (id_opcional, id_empresa, descricao, valor, id_situacao) values "
      "(610, 1, 'BACON', 3, 4), (612, 1, 'CATUPIRY', 8, 4);"));
  auto q = obs(SqlImpressaoCozinhaObsAntigo());
  QString t;
  QStringList r;
  for (q->First(); !q->Eof(); q->Next()) {
    DefineObsAntigo(*q, t);
    r << q->FieldByName(QStringLiteral("ite_001")).AsString() + QStringLiteral("|") + t;
  }
  // The break falls after PARTE, at the 45th character. The next word would end exactly at 48, but
  // the blank behind it is character 49, outside the range that is searched.
  EXPECT_EQ(r, (QStringList{QStringLiteral("1|OBS.: SEM PICLES E COM MOLHO DA CASA A PARTE \r\nPOR FAVOR"),
                            QStringLiteral("1|OPC.: BACON"), QStringLiteral("4|OPC.: CATUPIRY")}));
}

TEST_F(ObservacaoTest, DefineObsQuebraEmLinhasDe48) {
  // Note texts as the query gives them: " OBS: " and the note.
  const QString de48 = QStringLiteral(" OBS: ") + QString(42, QLatin1Char('a'));
  // 6 + 33 characters, the blank, and 20 more make 60. The blank before the break stays at the end
  // of the first line, so the parts have 40 and 20 characters.
  const QString de60 = QStringLiteral(" OBS: ") + QString(33, QLatin1Char('b')) + QStringLiteral(" ") +
                       QString(20, QLatin1Char('c'));  // the blank is position 40
  const QString semBranco(100, QLatin1Char('x'));
  struct Caso {
    QString texto;
    QString esperado;
  };
  const std::vector<Caso> casos = {
      {de48, de48},
      {de60, de60.left(40) + QStringLiteral("\r\n") + de60.mid(40)},
      // No blank within the first 48 characters of what is left: cut hard at 48.
      {semBranco, QString(48, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(48, QLatin1Char('x')) +
                      QStringLiteral("\r\n") + QString(4, QLatin1Char('x'))},
      {QString(), QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    // Each case goes through the breaking function itself and then through DefineObs with a
    // one-row table; both must give the same text.
    EXPECT_EQ(QuebrarObservacao(c.texto), c.esperado);
    db::MemTable m;
    m.addField(QStringLiteral("observacao"), db::FieldType::String);
    m.addField(QStringLiteral("descricaoantiga"), db::FieldType::String);
    m.CreateDataSet();
    m.Append();
    m.FieldByName(QStringLiteral("observacao")).setAsString(c.texto);
    m.Post();
    // Starts with other content to show that DefineObs replaces it, also when the note is empty
    // and the result is an empty string.
    QString t = QStringLiteral("lixo");
    DefineObs(m, false, t);
    EXPECT_EQ(t, c.esperado);
  }
  EXPECT_EQ(de60.size(), 60);
  // Confirms the test text: searching backwards from index 47, the 48th character, the nearest
  // blank is at index 39.
  EXPECT_EQ(de60.lastIndexOf(QLatin1Char(' '), 47), 39);
}

TEST_F(ObservacaoTest, DefineObsComDescricaoAntiga) {
  auto q = obs(SqlImpressaoCozinhaObs());
  QStringList comAntiga, semAntiga;
  for (q->First(); !q->Eof(); q->Next()) {
    QString t;
    // With true, an add-on row gives its descricaoantiga; the note row has none and falls back to
    // observacao. With false, observacao is used throughout, with the quantity in front of the
    // add-on name. Both calls read the same row, so DefineObs must not move the cursor.
    DefineObs(*q, true, t);
    comAntiga << t;
    DefineObs(*q, false, t);
    semAntiga << t;
  }
  // The note is broken at 48 characters in both modes.
  const QString nota = QStringLiteral(" OBS: SEM PICLES E COM MOLHO DA CASA A PARTE \r\nPOR FAVOR");
  EXPECT_EQ(comAntiga, (QStringList{nota, QStringLiteral("BACON EXTRA"), QStringLiteral("QUEIJO CHEDDAR"),
                                    QStringLiteral("BORDA CATUPIRY")}));
  EXPECT_EQ(semAntiga, (QStringList{nota, QStringLiteral("  1BACON EXTRA"), QStringLiteral("  2QUEIJO CHEDDAR"),
                                    QStringLiteral("   1BORDA CATUPIRY")}));
}

}  // namespace
