// The receipts, the table bill and the delivery slip of a sale, composed from
// fixture sales of the test database and printed on capture printers.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <thread>

#include "QtApp.h"
#include "TestDatabase.h"
#include "impressao_apoio.h"
#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/devices/CodePages.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Cp1252.h"
#include "printing/CupomVenda.h"
#include "printing/TextoCupom.h"
#include "shell/MenuServices.h"
#include "shell/Pix.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// The literals hold accented letters in UTF-8. They are decoded explicitly, so lengths and
// positions count characters and not bytes.
QString u(const char* s) { return QString::fromUtf8(s); }
QString sp(int n) { return QString(n, QLatin1Char(' ')); }
const QString R = QStringLiteral("</linha_simples>\r\n");
const QString NL = QStringLiteral("\r\n");

// Shows where two long texts part.
std::string diferenca(const QString& a, const QString& b) {
  // The index stops at the first differing character, or at the end of the shorter text when one
  // is a prefix of the other.
  int i = 0;
  while (i < a.size() && i < b.size() && a.at(i) == b.at(i)) ++i;
  // Shows up to 60 characters before the difference and 120 in all, with line breaks made visible.
  // Near the start of the text the window begins at 0.
  auto trecho = [&](const QString& s) {
    return s.mid(std::max(0, i - 60), 120).replace(NL, QStringLiteral("⏎")).toStdString();
  };
  return "primeira diferença na posição " + std::to_string(i) + "\n obtido:   " + trecho(a) +
         "\n esperado: " + trecho(b);
}

// Every double-width stretch ("<n><e>" ... "</e>", not condensed) fits the
// 48-column paper: at most 24 characters once the tags are taken out.
void EsperarExpandidasNaLargura(const QString& texto) {
  // A stretch ends at whichever of </e> and </n> comes first, since the papers close them in
  // either order. The lookahead skips condensed text, and a stretch that spans a line break does
  // not match.
  static const QRegularExpression trecho(QStringLiteral("<n><e>(?!<c>)(.*?)</[en]>"));
  static const QRegularExpression marca(QStringLiteral("</?[a-z_]+>"));
  for (auto it = trecho.globalMatch(texto); it.hasNext();) {
    QString visivel = it.next().captured(1);
    // Tags take no room on paper, so they are removed before the length is measured.
    visivel.remove(marca);
    EXPECT_LE(visivel.size(), 24) << visivel.toStdString();
  }
}

// Both arguments are copied once into locals, so a call that composes a paper runs a single time.
// The do/while lets the macro stand as one statement, even under an if without braces.
#define EXPECT_TEXTO(obtido, esperado)            \
  do {                                            \
    const QString o_ = (obtido), e_ = (esperado); \
    EXPECT_TRUE(o_ == e_) << diferenca(o_, e_);   \
    EsperarExpandidasNaLargura(o_);               \
  } while (0)

// The company lines of every header and the footer site.
QString cabecalhoEmpresa() { return sp(14) + u("RESTAURANTE KESTROVA") + sp(14) + NL; }
// Centring on 48 columns puts the odd blank on the right: the address has 33 characters, so 7 + 33
// + 8 = 48, while the 40 of the line above take 4 on both sides.
QString cnpjEndereco() {
  return sp(4) + u("CNPJ: 47321586000150 FONE: (11)3251-4000") + sp(4) + NL + sp(7) +
         u("AVENIDA PAULISTA, 1000 BELA VISTA") + sp(8) + NL;
}
QString site() { return sp(13) + u("www.zandrifood.com.br") + sp(14) + NL; }

// ----------------------------------------------------------------- the fixture

class CupomVendaTest : public kvtest::DbTest {
 protected:
  // Derived fixtures inherit this, so it runs again for each of their suites. The fixed ids rely
  // on the base call leaving a database that does not hold them yet.
  static void SetUpTestSuite() {
    kvtest::DbTest::SetUpTestSuite();
    auto c = database().connect();
    // calcula_comissao decides what a bill charges its fee on: the juice 602 is exempt, the
    // burger, the pizzas and the steak are not. Products 610 and 611 serve as add-ons, and method
    // 13 is the one marked for the card machine.
    c->execScript(u(R"SQL(
      update empresas set taxa_comissao = true;
      insert into usuarios (usu_001, usu_002, usu_003) values (11, 'JOÃO', 'joao'), (12, 'ANA', 'ana'),
        (13, 'PEDRO GUIA', 'pedro'), (14, 'CARLOS', 'carlos'), (15, 'BEATRIZ', 'bia');
      insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001, imprimir_maquineta) values
        (12, 1, 'PAGO NO APP', 12, 4, false), (13, 1, 'CREDITO NA ENTREGA', 3, 4, true);
      insert into materiais (mat_001, emp_001, mat_003, mat_004, id_setor, sit_001, tipo_produto, calcula_comissao)
        values (601, 1, 'X-BURGUER ESPECIAL DA CASA', '601', 1, 4, 0, true),
               (602, 1, 'SUCO DE MAÇÃ', '602', 1, 4, 0, false),
               (603, 1, 'PIZZA CALABRESA ACEBOLADA', '603', 1, 4, 0, true),
               (604, 1, 'PIZZA QUATRO QUEIJOS', '604', 1, 4, 0, true),
               (605, 1, 'PICANHA NA CHAPA COM FAROFA DA CASA', '605', 1, 4, 0, true),
               (610, 1, 'BACON EXTRA', '610', 1, 4, 2, false),
               (611, 1, 'QUEIJO CHEDDAR CREMOSO DERRETIDO POR CIMA', '611', 1, 4, 2, false);
      insert into bairro (bai_001, emp_001, bai_002) values (5, 1, 'CENTRO');
      insert into clientes (cli_001, emp_001, cli_002, cep_004, cli_008, cli_012, bai_001, qtde_compra)
        values (30, 1, 'LUCIA', 'RUA AURORA', '55', '(11)3333-4444', 5, 2);
    )SQL"));
  }

  // Sales are rebuilt before every test, because some tests change them. The suite's products,
  // users and payment methods stay as inserted.
  void SetUp() override {
    kvtest::DbTest::SetUp();
    Projeto.iEmp = 1;
    Projeto.sUsuario = u("MARIA");
    Projeto.sEmp = u("KESTROVA COMÉRCIO DE ALIMENTOS LTDA");
    app::setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(22, 0)); });
    // Sale 701 sums to 225,36 over its items with status 4: 51 + 0 + 12 + 30 + 19,98 + 112,38.
    // Item 7 has status 2 and must not show up in any total. The Pix key is written again here
    // because one bill case sets it to null.
    conn().execScript(u(R"SQL(
      update empresas set chave_pix = 'contato@restaurantekestrova.com.br';
      delete from vendaitemopcional; delete from vendaitem; delete from venda;
      insert into venda (ven_001, emp_001, ven_024, sit_001, ven_009, desconto_total, valor_comissao,
                         revogou_comissao, nro_pessoas, data_abertura_novo, data_fechamento_novo, ven_027,
                         id_guia, usu_001_1, total_pgto_antecipado, cli_001)
        values (701, 1, 'M', 8, 225.36, 10.00, 19.40, false, 3, '2026-03-14 19:05', '2026-03-14 21:40',
                'aniversário da bia', 13, 15, 50, 0);
      insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, tipo_produto,
                             gar_001) values
        (701, 1, 1, 601, 2,     25.50, 51.00,  4, 0, 11),
        (701, 1, 2, 610, 1,     0,     0,      4, 1, 11),
        (701, 1, 3, 602, 1,     12.00, 12.00,  4, 0, 12),
        (701, 1, 4, 603, 0.5,   60.00, 30.00,  4, 0, 12),
        (701, 1, 5, 604, 0.333, 60.00, 19.98,  4, 1, null),
        (701, 1, 6, 605, 1.25,  89.90, 112.38, 4, 0, 11),
        (701, 1, 7, 602, 1,     12.00, 12.00,  2, 0, null);
      insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde, valor) values
        (701, 1, 1, 610, 1, 3), (701, 1, 1, 611, 1, 4), (701, 1, 4, 610, 1, 3);

      insert into venda (ven_001, emp_001, ven_024, sit_001, nome_comanda, data_abertura_novo, usu_001_1, cli_001)
        values (702, 1, 'C', 8, 'MESA DO FUNDO', '2026-03-14 20:00', 15, 0);
      insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, tipo_produto)
        values (702, 1, 1, 602, 2, 12.00, 24.00, 4, 0);

      insert into venda (ven_001, emp_001, ven_024, sit_001, nome_cliente, troco_novo, desconto_total,
                         data_abertura_novo, usu_001_1, cli_001)
        values (703, 1, 'B', 1, 'JULIANA', 8.00, 0, '2026-03-14 12:30', 15, 0);
      insert into venda (ven_001, emp_001, ven_024, sit_001, ven_008, desconto_total, data_abertura_novo, usu_001_1,
                         cli_001)
        values (704, 1, 'P', 1, 5.00, 0, '2026-03-14 12:30', 15, 0);
      insert into venda (ven_001, emp_001, ven_024, sit_001, canal, pedido_ifood, id_ifood_novo, troco_novo,
                         ven_008, taxa_adicional_ifood, total_desconto_ifood, desconto_total, id_entregador,
                         usu_001_1, cli_001, cliente_endereco, b_taxa_entrega, data_abertura_novo)
        values (705, 1, 'D', 6, 1, 'abc-123', '4321', 8.00, 6.00, 1.00, 5.00, 0, 14, 15, 30, 0, true,
                '2026-03-14 20:10');
      insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, tipo_produto)
        select v, 1, 1, 601, 1, 30.00, 30.00, 4, 0 from unnest(array[703, 704, 705]) v
        union all select 703, 1, 2, 602, 1, 12.00, 12.00, 4, 0
        union all select 704, 1, 2, 602, 1, 12.00, 12.00, 4, 0
        union all select 705, 1, 2, 602, 2, 12.00, 24.00, 4, 0;
    )SQL"));
  }

  // The fixed clock is global, so it is taken back before the base fixture closes down; later
  // suites would otherwise still see 2026.
  void TearDown() override {
    app::setClock(nullptr);
    kvtest::DbTest::TearDown();
  }

  // The query comes back open and owned by the caller. Without a connection argument it runs on
  // the test's own one.
  std::unique_ptr<db::Query> abrir(const QString& sql, db::Connection* c = nullptr) {
    auto q = std::make_unique<db::Query>(c ? c : &conn());
    q->SQL.setText(sql);
    q->Open();
    return q;
  }

  // The data sets a closing screen holds for a sale.
  struct Conjuntos {
    // Owns the queries that the options merely point to, so it has to outlive them. cliente and
    // creceber stay null unless a test opens them.
    std::unique_ptr<db::Query> venda, cliente, item, opcional, parcelas, creceber;
  };

  // registro and parcelas are SQL for the sale record and the payments, which the tests make up
  // freely; items and add-ons are read from the stored sale.
  Conjuntos conjuntos(int venda, const QString& registro, const QString& parcelas, db::Connection* c = nullptr) {
    const QString v = QString::number(venda);
    Conjuntos r;
    r.venda = abrir(registro, c);
    // The status filter drops item 7 of sale 701, but the add-on product priced 0 stays in the
    // set: leaving it off the paper is up to the composer.
    r.item = abrir(u("select vi.ite_001 as nro_item, vi.ven_001 as id_venda, vi.mat_001 as id_material, "
                     "vi.ite_002 as qtdevenda, m.mat_003 as descricao_item, vi.ite_003 as vlrvenda, "
                     "vi.ite_005 as valor_total from vendaitem vi join materiais m on m.mat_001 = vi.mat_001 "
                     "where vi.ven_001 = %1 and vi.sit_001 = 4 order by vi.ite_001")
                       .arg(v),
                   c);
    // This returns the add-ons of the whole sale at once; id_vendaitem tells which item line each
    // belongs under.
    r.opcional = abrir(u("select o.id_vendaitem, 'Opcional: ' || m.mat_003 as descricao from vendaitemopcional o "
                         "join materiais m on m.mat_001 = o.id_opcional where o.id_venda = %1 order by o.id_opcional")
                           .arg(v),
                       c);
    r.parcelas = abrir(parcelas, c);
    return r;
  }

  // The non-const reference refuses a temporary Conjuntos, whose queries would be gone before the
  // options are used. Sets that were not opened are passed as null.
  static OpcoesVendaPOS opcoes(Conjuntos& c) {
    return {.dsVenda = c.venda.get(),
            .dsDadosCliente = c.cliente.get(),
            .dsVendaItem = c.item.get(),
            .dsVendaItemOpcional = c.opcional.get(),
            .dsParcelasPagamentos = c.parcelas.get(),
            .dsCreceberFiado = c.creceber.get()};
  }

  // pagamentos holds rows of order, description, method id and amount. Without comTroco the
  // valor_troco column does not exist at all, which is different from a change of 0.
  Conjuntos mesa(const char* pagamentos, bool comTroco) {
    return conjuntos(701,
                     u("select 'm' as tipo_venda, 701 as id_venda, 'MESA 12' as descricao_mesa, "
                       "'SEM CEBOLA' as observacoes%1")
                         .arg(comTroco ? u(", 25.24 as valor_troco") : QString()),
                     u("select x.d as desc_formapag, x.f as id_formapgto, x.v as valor from (values %1) x(o, d, f, v) "
                       "order by x.o")
                         .arg(u(pagamentos)));
  }
};

// ----------------------------------------------------------------- table layout

// The item lines of sale 701: a wrapped name with its add-ons (one wrapped),
// the add-on product at 0 left out, a half and a third (no rule between the
// parts of the fraction) and a weighed item with three decimals.
QString itensMesa701() {
  QString t;
  // Columns are 7 for the quantity, 23 for the name and 9 each for price and total, 48 in all. A
  // name of 26 characters leaves "ASA" for a second line, padded to the full width.
  t += u(" 2     X-BURGUER ESPECIAL DA C    25,50    51,00\r\n") + sp(7) + u("ASA") + sp(20) + sp(18) + NL;
  t += u("<n>    Opcional: BACON EXTRA") + sp(23) + u("</n>\r\n");
  // An add-on line is indented by 4 and broken at 48 characters in the middle of a word; its rest
  // is indented again.
  t += u("<n>    Opcional: QUEIJO CHEDDAR CREMOSO DERRETIDO P\r\n    OR CIMA") + sp(37) + u("</n>\r\n");
  // Product names lose their accents on paper: the stored name has Ç and Ã.
  t += R + u(" 1     SUCO DE MACA") + sp(11) + u("    12,00    12,00\r\n");
  // 0.5 prints as 1/2 and 0.333 as 1/3. The second part follows the first one's add-on directly,
  // with no rule between them.
  t += R + u("1/2    PIZZA CALABRESA ACEBOLA    60,00    30,00\r\n");
  t += u("<n>    Opcional: BACON EXTRA") + sp(23) + u("</n>\r\n");
  t += u("1/3    PIZZA QUATRO QUEIJOS") + sp(3) + u("    60,00    19,98\r\n");
  // 1.25 is not one of the known fractions and prints with three decimals.
  t += R + u("1,250  PICANHA NA CHAPA COM FA    89,90   112,38\r\n") + sp(7) + u("ROFA DA CASA") + sp(11) + sp(18) + NL;
  return t;
}

// The table paper of sale 701 up to its totals.
QString inicioMesa(bool conta, bool segundaVia) {
  // conta switches between the bill and the receipt of the same sale: the bill adds the "CONTA"
  // title and a customer line, the receipt names the operator instead.
  QString t = u("</zera></ae>");
  if (segundaVia) t += sp(19) + u("** 2a. VIA") + sp(19) + NL;
  t += cabecalhoEmpresa() + cnpjEndereco();
  if (conta) t += sp(21) + u("CONTA") + sp(22) + NL;
  t += R;
  // The tags count as characters when the name is centred: 13 + 21 + 14 = 48, where 7 of the 21
  // are visible.
  t += sp(13) + u("<n><e>MESA 12</e></n>") + sp(14) + NL;
  if (conta)
    t += u("<n>PEDIDO: 701</n>\r\nCliente:    \r\n");
  else
    t += u("PEDIDO: 701 Operador: MARIA\r\n");
  // The note stored with the sale prints in capitals. It is separate from the "OBS.:" text, which
  // comes from the record.
  t += u("Abert: 14/03/26 19:05 Fecham: 14/03/26 21:40\r\nANIVERSÁRIO DA BIA\r\n\r\n\r\n");
  t += u("<n>OBS.: SEM CEBOLA\r\n");
  t += sp(16) + u("ITENS DO PEDIDO") + sp(17) + NL + R;
  t += itensMesa701();
  t += R + u("Sub total: 225,36\r\n");
  return t;
}

// The line is double width, so it has 24 columns: 5 for TOTAL, 12 for the right-aligned amount and
// 7 blanks. " R$ 234,76" has 10 characters and gets 2 blanks in front.
QString totalMesa(const char* total) {
  const QString v = u(" R$ ") + u(total);
  return u("<n><e>TOTAL") + sp(12 - v.size()) + v + sp(7) + u("</e></n>\r\n\r\n");
}

// From the closing message to the cut.
QString fimMesa() {
  // The waiters come from the items, not from the sale. Two served several items each, yet both
  // appear once, in alphabetical order, and items without a waiter add nothing.
  return u("\r\n</ce><n>Taxa de serviço opcional</n>\r\n\r\nGarçom: ANA,JOÃO\r\nGuia: PEDRO GUIA\r\n") + sp(13) +
         u("NAO É DOCUMENTO FISCAL") + sp(13) + NL + site() + R + u("\r\n</corte>");
}

// The receipt uses the fee stored with the sale, 19,40, unlike the bill below, which calculates
// its own.
TEST_F(CupomVendaTest, ReciboDeMesa) {
  // The stored fee, the change of a cash payment, a payment not linked to a method,
  // an advance payment without its mark, a second copy.
  Conjuntos c =
      mesa("(1, 'PIX (ANTECIPADO)', 4, 50.00), (2, 'DINHEIRO', 1, 200.00), (3, 'NAO VINCULADO', 2, 10.00)", true);
  OpcoesVendaPOS o = opcoes(c);
  o.mensagem_final = u("Taxa de serviço opcional");
  o.impressora = u("CAIXA");
  o.reimpressao = true;
  QString e = inicioMesa(false, true);
  // 225,36 + 19,40 - 10,00 = 234,76.
  e += u("Comissão (+): 19,40\r\nDesconto (-): 10,00\r\n") + totalMesa("234,76");
  // "Itens" counts item lines and not quantities: six lines have status 4, including the add-on
  // product that is not printed. 234,76 / 3 is 78,253, shown as 78,25.
  e += u("Itens: 6 Pessoas: 3 R$ por pessoa: R$78,25\r\n\r\n");
  // "(ANTECIPADO)" is taken off the description, and a payment marked as not linked prints the
  // name of its method, here id 2. The three add up to 260,00, which gives the change: 260,00 -
  // 234,76 = 25,24.
  e += u("PIX : 50,00\r\nDINHEIRO: 200,00\r\nCARTAO DE CREDITO: 10,00\r\n");
  e += u("<n><e>Troco: 25,24</e></n>\r\n</ce>");
  e += fimMesa();
  const CupomVendaPOS cupom = MontarCupomVendaPOS(o);
  // The result carries the sale's type in capitals although the record holds 'm'.
  EXPECT_EQ(cupom.tipoVenda, u("M"));
  EXPECT_EQ(cupom.impressora, u("CAIXA"));
  EXPECT_TEXTO(cupom.texto, e);
}

// "OBS.: " only with a note: a sale without one (empty or blanks) prints no
// empty "OBS.:" line on the receipt nor on the bill.
TEST_F(CupomVendaTest, SemObservacaoNaoHaLinhaOBS) {
  // The cast gives the bare null a text type, so the column looks the same to the composer in all
  // three cases.
  for (const char* nota : {"''", "'   '", "null"}) {
    SCOPED_TRACE(nota);
    Conjuntos c = conjuntos(701,
                            u("select 'm' as tipo_venda, 701 as id_venda, 'MESA 12' as descricao_mesa, "
                              "cast(%1 as varchar) as observacoes")
                                .arg(u(nota)),
                            u("select 'DINHEIRO' as desc_formapag, 1 as id_formapgto, 100.0 as valor"));
    OpcoesVendaPOS o = opcoes(c);
    o.impressora = u("CAIXA");
    EXPECT_FALSE(MontarCupomVendaPOS(o).texto.contains(u("OBS.:")));
    o.conta = true;
    EXPECT_FALSE(MontarCupomVendaPOS(o).texto.contains(u("OBS.:")));
  }
}

// The bill: "CONTA", the bill's header, 10 % of the items that bear the fee,
// the amount per person, what is still due and the Pix code of the total.
struct CasoConta {
  // One bill, with the texts expected on it. valorPix is written with a point and without trailing
  // zeros, and stays empty when there is no key and so no code.
  const char* nome;
  bool chavePix;
  bool revogada;
  const char* linhasTotais;  // the fee and discount lines
  const char* total;
  const char* porPessoa;
  const char* aPagar;
  const char* valorPix;
};

class ContaDeMesaTest : public CupomVendaTest, public ::testing::WithParamInterface<CasoConta> {};

TEST_P(ContaDeMesaTest, Conta) {
  const CasoConta& caso = GetParam();
  // Changes to the company and the sale made here do not reach the next case, since SetUp writes
  // both again.
  if (!caso.chavePix) ExecutarSQL(u("update empresas set chave_pix = null"));
  if (caso.revogada) ExecutarSQL(u("update venda set revogou_comissao = true where ven_001 = 701"));
  // The pending payment of 0 prints no line of its own; what remains due appears as "A PAGAR".
  Conjuntos c = mesa("(1, 'PIX (ANTECIPADO)', 4, 50.00), (2, 'PAGAMENTO PENDENTE', 0, 0)", false);
  OpcoesVendaPOS o = opcoes(c);
  o.mensagem_final = u("Taxa de serviço opcional");
  o.impressora = u("CAIXA");
  o.cabecalho_conta = true;
  o.conta = true;
  o.valor_comissao = 99;  // not read: the bill works out its own fee
  QString e = inicioMesa(true, false);
  e += u(caso.linhasTotais) + totalMesa(caso.total);
  e += u("Itens: 6 Pessoas: 3 R$ por pessoa: R$") + u(caso.porPessoa) + u("\r\n\r\n");
  // The amount due is the total less the advance payment: 236,70 - 50,00 = 186,70.
  e += u("PIX : 50,00\r\n<n><e>A PAGAR: ") + u(caso.aPagar) + u("</n></e>\r\n</ce>");
  if (caso.chavePix) {
    // The code asks for the full total, not for the amount still due. The company name loses its
    // accent and is cut to 25 characters.
    const QString payload = GerarPayloadPix(u("contato@restaurantekestrova.com.br"), u(caso.valorPix),
                                            u("KESTROVA COMERCIO DE ALIM"), u("SAO PAULO"), u("Venda701"), u("***"));
    // An empty code would turn the expected text into nonsense, so the test stops here instead of
    // reporting a long difference.
    ASSERT_FALSE(payload.isEmpty());
    e += u("\r\n") + R + u("<qrcode>") + payload +
         u("</qrcode>\r\n</ce> Pague com PIX Chave: contato@restaurantekestrova.com.br\r\n");
  }
  e += fimMesa();
  EXPECT_TEXTO(MontarCupomVendaPOS(o).texto, e);
}

// The fee base 213,36 is the sale without its juice: 51 + 30 + 19,98 + 112,38. With the fee
// revoked, 225,36 - 10,00 = 215,36 remains; divided by 3 that is 71,787, shown as 71,79, and
// 215,36 - 50,00 leaves 165,36 to pay.
INSTANTIATE_TEST_SUITE_P(Mesa, ContaDeMesaTest,
                         ::testing::Values(
                             // 10 % of 213,36 is 21,336: the total 236,696 goes to the Pix code as 236.7
                             CasoConta{"ComPix", true, false, "Comissão (+): 21,34\r\nDesconto (-): 10,00\r\n",
                                       "236,70", "78,90", "186,70", "236.7"},
                             CasoConta{"SemChavePix", false, false, "Comissão (+): 21,34\r\nDesconto (-): 10,00\r\n",
                                       "236,70", "78,90", "186,70", ""},
                             CasoConta{"ComissaoRevogada", true, true, "Desconto (-): 10,00\r\n", "215,36", "71,79",
                                       "165,36", "215.36"}),
                         [](const ::testing::TestParamInfo<CasoConta>& i) { return std::string(i.param.nome); });

TEST_F(CupomVendaTest, ContaGravaOsTotaisEOPixNoLogDoDia) {
  Conjuntos c = mesa("(1, 'PAGAMENTO PENDENTE', 0, 0)", false);
  OpcoesVendaPOS o = opcoes(c);
  o.conta = true;
  const QString texto = MontarCupomVendaPOS(o).texto;
  QString log;
  // The log lies somewhere below Logs, so the search goes through the subfolders instead of
  // relying on their names.
  QDirIterator it(app::programDir() + u("/Logs"), {u("ZandriFood.log")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The log is written in Windows-1252, not UTF-8.
    log += txt::FromCp1252(f.readAll());
  }
  const QString hifens = QString(53, QLatin1Char('-'));
  QStringList linhas;
  // A stamped line starts with 20 characters such as "14/03/2026 22:00:00 ", recognised by the
  // slash at index 2 and the blank at 19. Later lines of a multi-line message have no stamp and
  // are kept whole.
  for (const QString& l : log.split(NL, Qt::SkipEmptyParts))  // without the date and time
    linhas << (l.size() > 20 && l.at(2) == QLatin1Char('/') && l.at(19) == QLatin1Char(' ') ? l.mid(20) : l);
  // The code is taken from the printed text, so the log is checked against what the customer sees.
  // The list is compared as a whole: one extra log line fails the test.
  const QString payload = texto.section(u("<qrcode>"), 1).section(u("</qrcode>"), 0, 0);
  EXPECT_EQ(
      linhas,
      (QStringList{u("[INFORMACAO]: ") + hifens, u("[INFORMACAO]: VENDA: 701"), u("[INFORMACAO]: TotalSub: R$ 225,36"),
                   u("[INFORMACAO]: TotalCom: R$ 21,34"), u("[INFORMACAO]: TotalDesc: R$ 10,00"),
                   u("[INFORMACAO]: TotalGeral: R$ 236,70"), u("[INFORMACAO]: ") + hifens,
                   u("[INFORMACAO]: Chave Pix lida: contato@restaurantekestrova.com.br"),
                   u("[INFORMACAO]: Link QrCode Pix: ") + payload, u("[INFORMACAO]: Mensagem QrCode Impressora: "),
                   u("</linha_simples>"), u("<qrcode>") + payload + u("</qrcode>"),
                   u("</ce> Pague com PIX Chave: contato@restaurantekestrova.com.br")}))
      << log.toStdString();
}

// The Pix code a customer's bank reads: the amount in cents with a point and
// the CRC-16 of everything before it.
TEST_F(CupomVendaTest, PixDaContaTemValorEmCentavosECrcQueConfere) {
  Conjuntos c = mesa("(1, 'PAGAMENTO PENDENTE', 0, 0)", false);
  OpcoesVendaPOS o = opcoes(c);
  o.conta = true;
  const QString payload = MontarCupomVendaPOS(o).texto.section(u("<qrcode>"), 1).section(u("</qrcode>"), 0, 0);
  ASSERT_GT(payload.size(), 4);
  // Pix fields consist of a two-digit id, a two-digit length and the value: 54 is the amount, 05
  // its length and 236.7 the value.
  EXPECT_TRUE(payload.contains(u("5405236.7"))) << payload.toStdString();
  // Field 59 is the name with 25 characters and field 60 the city with 9.
  EXPECT_TRUE(payload.contains(u("5925KESTROVA COMERCIO DE ALIM6009SAO PAULO"))) << payload.toStdString();
  // The last four characters are the checksum. It covers everything before them, including its own
  // header "6304".
  const QString corpo = payload.left(payload.size() - 4);
  ASSERT_TRUE(corpo.endsWith(u("6304")));
  // The checksum is written as four capital hex digits, padded with zeros: a value of 0x0AB would
  // have to appear as 00AB.
  EXPECT_EQ(payload.right(4), QStringLiteral("%1").arg(CalcularCRC16(corpo), 4, 16, QLatin1Char('0')).toUpper());
}

TEST(ValorPixVenda, CentavosComPontoENoMaximoDuasCasas) {
  struct Caso {
    double valor;
    const char* texto;
  };
  // Amounts are rounded to cents and lose trailing zeros: 236.696 becomes 236.70 and then 236.7.
  // Whatever rounds to zero, as 0.004 does, gives an empty text just like 0 and negative amounts.
  // A million must not turn into 1e+06.
  const Caso casos[] = {{236.696, "236.7"}, {42, "42"},      {0.1 + 0.2, "0.3"}, {1234.5, "1234.5"},
                        {19.99, "19.99"},   {10.004, "10"},  {0.004, ""},        {0, ""},
                        {-5, ""},           {1e6, "1000000"}};
  for (const Caso& c : casos) EXPECT_EQ(ValorPixVenda(c.valor), u(c.texto)) << c.valor;
}

// An order slip: the table layout with the slip's description and name, paid
// online (last payment) and partly on account.
TEST_F(CupomVendaTest, ComandaPagaOnlineComParcelasEAssinatura) {
  Conjuntos c = conjuntos(702, u("select 'C' as tipo_venda, 702 as id_venda, 'COMANDA 15' as descricao_mesa"),
                          u("select 'DINHEIRO' as desc_formapag, 1 as id_formapgto, 4.00 as valor union all "
                            "select 'PAGO NO APP', 12, 20.00"));
  // This is the one test that fills the set of open instalments, which adds the table of due dates
  // and the signature line.
  c.creceber =
      abrir(u("select '702/1' as documento, timestamp '2026-04-14 00:00' as data_vencimento, 30.0 as valor "
              "union all select '702/2', timestamp '2026-05-14 00:00', 1234.5"));
  OpcoesVendaPOS o = opcoes(c);
  o.impressora = u("mobile");
  QString e = u("</zera></ae>") + cabecalhoEmpresa() + cnpjEndereco() + R;
  // The name with its tags has 24 characters: 12 + 24 + 12 = 48.
  e += sp(12) + u("<n><e>COMANDA 15</e></n>") + sp(12) + NL;
  // The sale has no closing date, so the text after "Fecham:" stays blank.
  e += u("PEDIDO: 702 Operador: MARIA\r\nAbert: 14/03/26 20:00 Fecham: \r\n\r\n\r\n");
  e += sp(16) + u("ITENS DO PEDIDO") + sp(17) + NL + R;
  e += u(" 2     SUCO DE MACA") + sp(11) + u("    12,00    24,00\r\n");
  // Quantity 2 on one line still counts as one item. No number of people is stored, so nothing is
  // shown per person.
  e += R + u("Sub total: 24,00\r\n") + totalMesa("24,00") + u("Itens: 1\r\n");
  e += u("DINHEIRO: 4,00\r\nPAGO NO APP: 20,00\r\n");
  e += u("\r\n<e><n> *NÃO COBRAR DO CLIENTE*\r\n</n></e>");
  e += R + u("Documento         Vencimento               Valor\r\n");
  // Dots fill the gaps up to 48 columns, fewer for a longer amount: 5 + 13 + 10 + 15 + 5, and 5 +
  // 13 + 10 + 13 + 7 for 1234,50. Thousands are not separated.
  e += u("702/1.............14/04/2026...............30,00\r\n");
  e += u("702/2.............14/05/2026.............1234,50\r\n");
  e += R + u("\r\n\r\n</ce>") + QString(40, QLatin1Char('_')) + u("\r\nAssinatura do Cliente\r\n</zera>");
  // The name stored with the slip is centred on the 40 columns of the signature line: 13 + 13 +
  // 14.
  e += u("<n>") + sp(13) + u("MESA DO FUNDO") + sp(14) + u("\r\n</n></ce>");
  e += sp(13) + u("NAO É DOCUMENTO FISCAL") + sp(13) + NL + site() + R + u("\r\n</corte>");
  const CupomVendaPOS cupom = MontarCupomVendaPOS(o);
  // The printer name was given in small letters and comes back in capitals.
  EXPECT_EQ(cupom.impressora, u("MOBILE"));
  EXPECT_TEXTO(cupom.texto, e);
}

// A table name that does not fit the line with its tags keeps them: the
// visible text is centred between them.
TEST_F(CupomVendaTest, NomeDeMesaLongoNaoPerdeAsTagsDeFechamento) {
  // With 14 characters of tags around it the name would need 55 columns. The "<n>" inside it is
  // plain text that has to be escaped.
  const QString nome = u("COMANDA 1234567890 DO SALAO PRINCIPAL <n>");  // 41 characters
  // Dollar quoting lets the name stand in the SQL as it is. "where false" yields a payment set
  // with columns but no rows.
  Conjuntos c = conjuntos(702, u("select 'C' as tipo_venda, 702 as id_venda, $$%1$$ as descricao_mesa").arg(nome),
                          u("select '' as desc_formapag, 0 as id_formapgto, 0.0 as valor where false"));
  const QString t = MontarCupomVendaPOS(opcoes(c)).texto;
  // The blanks follow from the 41 visible characters, 3 + 41 + 4 = 48, and not from the escaped
  // text. EXPECT_TEXTO would fail here, since the name is longer than the 24 double-width columns.
  EXPECT_TRUE(t.contains(u("\r\n<n><e>") + sp(3) + dev::EscaparTagsPos(nome) + sp(4) + u("</e></n>\r\nPEDIDO: 702")))
      << t.toStdString();
}

// ----------------------------------------------------------------- counter and checkout

QString inicioBalcao() {
  // Counter and checkout papers carry the "not a fiscal document" line in the header; the table
  // paper has it at the foot.
  return u("</zera></ae>") + cabecalhoEmpresa() + sp(9) + u("*** NAO É DOCUMENTO FISCAL ***") + sp(9) + NL +
         cnpjEndereco() + R;
}

// A counter sale puts a rule between its items, a checkout sale does not.
QString itensBalcao(bool separador) {
  return u(" 1     X-BURGUER ESPECIAL DA C    30,00    30,00\r\n") + sp(7) + u("ASA") + sp(38) + NL +
         (separador ? R : QString()) + u(" 1     SUCO DE MACA") + sp(11) + u("    12,00    12,00\r\n");
}

// Laid out like the table's total on 24 double-width columns, but followed by a rule instead of an
// empty line.
QString totalBalcao(const char* total) {
  const QString v = u(" R$ ") + u(total);
  return u("<n><e>TOTAL") + sp(12 - v.size()) + v + sp(7) + u("</e></n>\r\n") + R;
}

// The version line is composed with the program's own functions, so a new version number does not
// break the expected text.
QString fimBalcao() {
  return R + u("</ce><n>Volte sempre</n>\r\n\r\nAtendente: BEATRIZ\r\n") + R +
         AlinharTexto(u("Zandri Tech ") + VersaoProgramaAtual(), u("C"), 48) + NL + site() + R + u("\r\n</corte>");
}

struct CasoBalcao {
  // nomePainel and troco are written to the stored sale, pagamentos is the SQL of the payment set,
  // and the last three fields are the parts of the paper that depend on them.
  const char* nome;
  const char* nomePainel;
  const char* pagamentos;
  double troco;
  const char* esperadoPainel;
  const char* esperadoDesconto;
  const char* esperadoPagamentos;
};

class BalcaoTest : public CupomVendaTest, public ::testing::WithParamInterface<CasoBalcao> {};

TEST_P(BalcaoTest, Balcao) {
  const CasoBalcao& caso = GetParam();
  // The panel name and the change are read from the stored sale; the record opened below has no
  // column for either.
  ExecutarSQLParametros(u("update venda set nome_cliente = :N, troco_novo = :T where ven_001 = 703"),
                        ArrayDeVariant(u(caso.nomePainel), caso.troco));
  Conjuntos c =
      conjuntos(703,
                u("select 'B' as tipo_venda, 703 as id_venda, 45 as nro_venda, v.data_abertura_novo as data_abertura, "
                  "42.0 as valor_total_venda, 0.0 as valor_desconto_itens, 42.0 as total_itens "
                  "from venda v where v.ven_001 = 703"),
                u(caso.pagamentos));
  OpcoesVendaPOS o = opcoes(c);
  o.mensagem_final = u("Volte sempre");
  o.impressora = u("CAIXA");
  o.valor_comissao = 10;  // not read: a shortfall is the payments' alone
  QString e = inicioBalcao();
  // The paper shows the sale number of the record, 45, and not the id 703.
  e += u("</zera><n>Venda</n>: 45 <n>Data: </n>14/03/2026 12:30\r\n <n>Operador: </n> MARIA\r\n") + R;
  e += u(caso.esperadoPainel);
  e += u("Qtde.  Item                       Valor    Total\r\n") + R + itensBalcao(true);
  e += R + u("Sub total.............................:    42,00\r\n") + u(caso.esperadoDesconto);
  e += totalBalcao("42,00") + u("Itens: 2\r\n");
  e += u(caso.esperadoPagamentos);
  e += fimBalcao();
  EXPECT_TEXTO(MontarCupomVendaPOS(o).texto, e);
}

// Paying 50,00 for 42,00 gives 8,00 change. A payment ends without a line break, so the change or
// the next payment follows on directly. The panel is left out both for an empty name and for "NAO
// IDENTIFICADO".
INSTANTIATE_TEST_SUITE_P(
    Balcao, BalcaoTest,
    ::testing::Values(
        CasoBalcao{"ComNomeDoPainel", "JULIANA", "select 'DINHEIRO' as desc_formapag, 1 as id_formapgto, 50.0 as valor",
                   8.0,
                   "               Painel de Chamada                \r\n<n><e><c>                    JULIANA"
                   "                     </c></e></n>\r\n</linha_simples>\r\n",
                   "",
                   "DINHEIRO                                   50,00"
                   "<n><e>TROCO               8,00</e></n>\r\n"},
        CasoBalcao{"NaoIdentificadoSemPainel", "NAO IDENTIFICADO",
                   "select 'CARTAO DE DEBITO' as desc_formapag, 3 as id_formapgto, 42.0 as valor", 0.0, "", "",
                   "CARTAO DE DEBITO                           42,00"},
        // 30 + 9,99 paid of 42: the 2,01 short prints as a discount; TOTAL stays 42,00
        CasoBalcao{"ComFalta", "",
                   "select 'DINHEIRO' as desc_formapag, 1 as id_formapgto, 30.0 as valor union all "
                   "select 'CARTAO DE CREDITO', 2, 9.99",
                   0.0, "", "Desconto (-)..........................:     2,01\r\n",
                   "DINHEIRO                                   30,00CARTAO DE CREDITO                           9,99"}),
    [](const ::testing::TestParamInfo<CasoBalcao>& i) { return std::string(i.param.nome); });

// The surcharge is the total less the items: 47,00 - 42,00 = 5,00. It stands before the subtotal
// unless there is a discount on the items; then it moves behind it and the discount line follows.
TEST_F(CupomVendaTest, PDVComAcrescimoAntesEDepoisDoSubtotal) {
  struct Caso {
    double descontoItens;
    QString totais;
  };
  const QString acrescimo = u("Acrescimo.............................:     5,00\r\n");
  const QString subtotal = u("Sub total.............................:    42,00\r\n");
  const Caso casos[] = {{0, acrescimo + subtotal}, {1.5, subtotal + acrescimo + u("Desconto nos itens: 1,50\r\n")}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.descontoItens);
    Conjuntos c = conjuntos(
        704,
        u("select 'P' as tipo_venda, 704 as id_venda, 46 as nro_venda, 91 as numero_cupom, 'ANA' as nome_vendedor, "
          "v.data_abertura_novo as data_abertura, 47.0 as valor_total_venda, %1::float8 as valor_desconto_itens, "
          "42.0 as total_itens, 3.0 as valor_troco from venda v where v.ven_001 = 704")
            .arg(caso.descontoItens),
        u("select 'DINHEIRO' as desc_formapag, 1 as id_formapgto, 50.0 as valor"));
    OpcoesVendaPOS o = opcoes(c);
    o.mensagem_final = u("Volte sempre");
    o.impressora = u("CAIXA");
    QString e = inicioBalcao();
    e += u("<n>Venda:46 Cupom: 91</n>\r\nData: 14/03/2026 12:30\r\nOperador: MARIA\r\nVendedor: ANA\r\n") + R;
    e += u("Qtde.  Item                       Valor    Total\r\n") + R + itensBalcao(false);
    e += R + caso.totais + totalBalcao("47,00") + u("Itens: 2\r\n");
    // Here the change comes from the record's valor_troco, 50,00 - 47,00 = 3,00, whereas the
    // counter sale takes it from the stored sale.
    e +=
        u("DINHEIRO                                   50,00<n><e>TROCO               3,00"
          "</e></n>\r\n");
    e += fimBalcao();
    EXPECT_TEXTO(MontarCupomVendaPOS(o).texto, e);
  }
}

// ----------------------------------------------------------------- delivery slip

TEST_F(CupomVendaTest, EntregaDoIfoodComTrocoEMaquineta) {
  for (const bool suprimir : {false, true}) {
    SCOPED_TRACE(suprimir);
    // The setting is written on both passes, so the second does not depend on what the first one
    // left.
    GravarConfiguracaoBoolean(u("CKSUPRIMIRCABECALHORODAPEDELIVERY"), suprimir);
    Conjuntos c =
        conjuntos(705,
                  u("select 'D' as tipo_venda, 705 as id_venda, 705 as nro_venda, 92 as numero_cupom, "
                    "v.data_abertura_novo as data_abertura, 56.0 as valor_total_venda, 0.0 as valor_desconto_itens, "
                    "54.0 as total_itens, 'SEM CEBOLA' as observacoes from venda v where v.ven_001 = 705"),
                  u("select 'DINHEIRO' as desc_formapag, 1 as id_formapgto, 44.0 as valor union all "
                    "select 'NAO VINCULADA', 13, 20.0"));
    c.cliente = abrir(u("select 'CENTRO' as bairro"));
    OpcoesVendaPOS o = opcoes(c);
    o.mensagem_final = u("Bom apetite");
    o.impressora = u("DELIVERY");
    o.suprimir_cabecalho_rodape_cupom = !suprimir;  // the setting decides
    o.entregador_delivery = u("OUTRO");             // not read: the sale's courier prints
    o.reimpressao = true;
    // Suppressing the header also removes the second-copy mark, even though reimpressao is set on
    // both passes.
    QString e =
        suprimir ? u("</zera>")
                 : u("</zera></ae>") + sp(19) + u("** 2a. VIA") + sp(19) + NL + cabecalhoEmpresa() + cnpjEndereco() + R;
    // Of the two stored iFood numbers, the short one, 4321, is printed.
    e += u("<n>Venda: 705</n>\r\n<n>Data: </n>14/03/2026 20:10\r\n<n>Cupom: </n> 92\r\n<n>Operador: </n>MARIA\r\n"
           "Pedido IFOOD - 4321\r\n") +
         R;
    // The customer block comes from the program's own function, so this comparison checks its
    // place on the slip; one line of its content is checked separately below.
    e += MontarDadosClienteCupom(705, c.cliente.get(), u("D"));
    e += u("<n>OBS.: SEM CEBOLA\r\n<ce>Itens do Pedido</ce>\r\n") + R;
    e += u(" 1     X-BURGUER ESPECIAL DA C    30,00    30,00\r\n") + sp(7) + u("ASA") + sp(38) + NL;
    e += R + u(" 2     SUCO DE MACA") + sp(11) + u("    12,00    24,00\r\n");
    // 54,00 + 1,00 + 6,00 - 5,00 = 56,00, the total of the record.
    e += R + u("Sub Total: 54,00\r\nTaxa Adicional IFOOD: 1,00\r\nTaxa de Entrega:6,00\r\nDesconto IFOOD: 5,00\r\n");
    e += u("<n><e>TOTAL: 56,00</e></n>\r\n") + R + u("Itens: 2\r\n");
    // The unlinked payment prints under the name of method 13. 44,00 + 20,00 is 8,00 more than the
    // total, the change the courier has to bring.
    e += u("TOTAL EM DINHEIRO: 44,00\r\nTOTAL EM CREDITO NA ENTREGA: 20,00\r\n");
    e += u("<n><e>\r\nTROCO SOLICITADO: 8,00</e></n>\r\n");
    // Method 13 is the one marked for the card machine in the suite's data.
    e += u("\r\n  <e><n> *LEVAR MAQUINETA*    \r\n</n></e>");
    e += R + u("</ce><n>Bom apetite</n>\r\n\r\nEntregador: CARLOS\r\n\r\nAtendente: BEATRIZ\r\n");
    if (!suprimir) e += AlinharTexto(u("v.") + VersaoProgramaAtual(), u("C"), 48) + NL;
    e += u("\r\n</corte>");
    const CupomVendaPOS cupom = MontarCupomVendaPOS(o);
    EXPECT_EQ(cupom.impressora, u("DELIVERY"));
    EXPECT_TRUE(cupom.texto.contains(u("<n>CLIENTE: LUCIA</n>")));
    EXPECT_TEXTO(cupom.texto, e);
  }
}

// ----------------------------------------------------------------- printing

class ImpressaoVendaTest : public CupomVendaTest {
 protected:
  // All three sections use the same model and share name and differ just in the server, so the
  // captured address tells which section was used.
  void SetUp() override {
    CupomVendaTest::SetUp();
    ini::IniFile f(app::resolve(u("impressoras.ini")));
    for (const auto& [secao, servidor] :
         {std::pair{"CAIXA", "CAIXA01"}, {"MOBILE", "GARCOM"}, {"DELIVERY", "ENTREGA"}}) {
      f.WriteInteger(u(secao), u("MODELO"), 1);
      f.WriteString(u(secao), u("SERVIDOR"), u(servidor));
      f.WriteString(u(secao), u("IMPRESSORA"), u("EPSON"));
    }
  }
  // The bill of sale 701 (a table) on its own data sets.
  Conjuntos conta(db::Connection* c = nullptr) {
    return conjuntos(701, u("select 'M' as tipo_venda, 701 as id_venda, 'MESA 12' as descricao_mesa"),
                     u("select 'PAGAMENTO PENDENTE' as desc_formapag, 0 as id_formapgto, 0.0 as valor"), c);
  }
  // Stands in for the main form's printer and keeps the addresses, jobs, openings and status
  // texts. As a member it is created anew for each test, before SetUp runs.
  imptest::ImpressoraDeTeste imp;
};

TEST_F(ImpressaoVendaTest, PapelDeMesaVaiParaOCaixaAMenosQuePecaOMobile) {
  struct Caso {
    int venda;
    const char* impressora;
    const char* endereco;
  };
  // Sale 701 is a table: it goes to CAIXA even when DELIVERY or nothing is asked for, and to
  // MOBILE on request in any letter case. Sale 703 is a counter sale and uses the printer it
  // names.
  const Caso casos[] = {{701, "DELIVERY", "\\\\CAIXA01\\EPSON"},
                        {701, "", "\\\\CAIXA01\\EPSON"},
                        {701, "mobile", "\\\\GARCOM\\EPSON"},
                        {703, "DELIVERY", "\\\\ENTREGA\\EPSON"},
                        {703, "MOBILE", "\\\\GARCOM\\EPSON"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.impressora);
    // The capture keeps collecting, so the list is emptied to compare one address per case.
    imp.cap->enderecos.clear();
    Conjuntos c = conjuntos(caso.venda,
                            u("select 'x' as tipo_venda, %1 as id_venda, 'MESA 12' as descricao_mesa, "
                              "1 as nro_venda, now() as data_abertura, 42.0 as valor_total_venda, "
                              "0.0 as valor_desconto_itens, 42.0 as total_itens")
                                .arg(caso.venda),
                            u("select 'DINHEIRO' as desc_formapag, 1 as id_formapgto, 42.0 as valor"));
    OpcoesVendaPOS o = opcoes(c);
    o.impressora = u(caso.impressora);
    ImprimeVendaPOS(o);
    EXPECT_EQ(imp.cap->enderecos, QStringList{u(caso.endereco)});
  }
}

TEST_F(ImpressaoVendaTest, CadaViaUmTrabalhoEZeroViasNaoImprime) {
  Conjuntos antes = conta();
  const QString texto = MontarCupomVendaPOS(opcoes(antes)).texto;
  // Jobs are compared byte for byte, so this reference needs the model, spacing and code page that
  // the printing call applies. A job consists of the start-up command and the translated text.
  dev::PosPrinter ref;
  ref.Modelo = dev::ppEscPosEpson;
  ref.LinhasEntreCupons = 5;
  ref.PaginaDeCodigo = dev::PaginaCodigoPorIndice(0);
  const QByteArray trabalho = ref.ComandoInicializacao() + ref.TraduzirTexto(TextoImpressora(texto));
  struct Caso {
    int vias;
    int trabalhos;
    bool impresso;
  };
  // Number of copies, jobs expected and the answer expected: without a copy nothing is printed,
  // and the call reports false.
  for (const Caso& caso : {Caso{2, 2, true}, Caso{1, 1, true}, Caso{0, 0, false}}) {
    SCOPED_TRACE(caso.vias);
    for (const bool comRetorno : {false, true}) {
      imp.cap->jobs.clear();
      imp.cap->aberturas = 0;
      // The previous call has read through its data sets, so every pass opens new ones.
      Conjuntos c = conta();
      OpcoesVendaPOS o = opcoes(c);
      o.numero_vias = caso.vias;
      QString erro;
      if (comRetorno)
        EXPECT_EQ(ImprimeVendaPOSComRetorno(o, &erro), caso.impresso) << erro.toStdString();
      else
        ImprimeVendaPOS(o);
      EXPECT_EQ(imp.cap->aberturas, 1);  // set up even for no copy
      ASSERT_EQ(imp.cap->jobs.size(), caso.trabalhos);
      for (const QByteArray& j : imp.cap->jobs) EXPECT_TRUE(j == trabalho);
      // The printer has to be closed again after the call, even when no copy was printed.
      EXPECT_FALSE(imp.p.Ativo());
    }
  }
}

TEST_F(ImpressaoVendaTest, TipoDeVendaSemCupomNaoImprime) {
  // The stored type decides, whatever the record says.
  ExecutarSQL(u("update venda set ven_024 = 'X' where ven_001 = 701"));
  Conjuntos c = conta();
  OpcoesVendaPOS o = opcoes(c);
  EXPECT_TRUE(MontarCupomVendaPOS(o).vazio());
  // The plain call has no way to give a reason and does nothing; the one with a result names the
  // type. Neither opens the printer.
  ImprimeVendaPOS(o);
  QString erro;
  EXPECT_FALSE(ImprimeVendaPOSComRetorno(o, &erro));
  EXPECT_EQ(erro, u("Não há cupom para o tipo de venda \"X\""));
  EXPECT_EQ(imp.cap->aberturas, 0);
  EXPECT_TRUE(imp.status.isEmpty());
}

TEST_F(ImpressaoVendaTest, RespostaDeImpressoParaImpressoraQueFuncionaEQueRecusa) {
  {
    Conjuntos c = conta();
    // Starts with a leftover text, to show that a successful call clears it.
    QString erro = u("antes");
    EXPECT_TRUE(ImprimeVendaPOSComRetorno(opcoes(c), &erro));
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(imp.cap->jobs.size(), 1);
  }
  imp.cap->recusar = true;
  imp.cap->erro = u("Impressora desligada");
  Conjuntos c = conta();
  QString erro;
  // The reason reaches the caller and, with a prefix, the status bar. The job count below stays at
  // 1, the one from the successful call.
  EXPECT_FALSE(ImprimeVendaPOSComRetorno(opcoes(c), &erro));
  EXPECT_EQ(erro, u("Impressora desligada"));
  EXPECT_EQ(imp.status, QStringList{u("Erro Impressora POS: Impressora desligada")});
  EXPECT_EQ(imp.cap->jobs.size(), 1);
  EXPECT_FALSE(imp.p.Ativo());
  // The plain call shows the reason the same way and prints nothing.
  Conjuntos d = conta();
  ImprimeVendaPOS(opcoes(d));
  EXPECT_EQ(imp.status.size(), 2);
  EXPECT_EQ(imp.cap->jobs.size(), 1);
}

// The mobile-printing worker prints bills on a connection and a printer of its
// own, never touching the main form's.
TEST_F(ImpressaoVendaTest, TrabalhadorImprimeContaNaSuaConexao) {
  kvtest::ensureQApplication();  // the GUI thread is this one; the worker is another
  Conjuntos antes = conta();
  OpcoesVendaPOS principal = opcoes(antes);
  principal.conta = true;
  // Composed on the main connection before it is taken away; the worker has to arrive at the same
  // text.
  const QString esperado = MontarCupomVendaPOS(principal).texto;

  auto capTrabalho = std::make_shared<dev::CapturaImpressao>();
  // While this factory is set, the worker gets a printer of its own, whose port writes to
  // capTrabalho. The shared pointer keeps the capture alive for the factory, the port and the
  // checks.
  DefinirFabricaImpressoraTrabalho([capTrabalho] {
    auto p = std::make_unique<dev::PosPrinter>();
    p->setFabricaPorta([capTrabalho](const QString& e) { return std::make_unique<dev::PortaCaptura>(capTrabalho, e); });
    return p;
  });
  auto propria = database().connect();
  // With no connection on the main form, a worker that fell back on it could not read the sale.
  frmmenu().setConexao(nullptr);
  bool impresso = false;
  QString erro, texto;
  std::thread trabalhador([&] {
    // An exception that leaves a std::thread ends the whole program, so its text is kept for the
    // check after the join.
    try {
      Conjuntos c = conta(propria.get());
      OpcoesVendaPOS o = opcoes(c);
      o.conta = true;
      o.impressora = u("MOBILE");
      o.conexao = propria.get();
      texto = MontarCupomVendaPOS(o).texto;
      impresso = ImprimeVendaPOSComRetorno(o, &erro);
    } catch (const std::exception& e) {
      erro = QString::fromUtf8(e.what());
    }
  });
  // The lambda writes impresso, erro and texto by reference, so they may be read only after the
  // join. The connection and the factory also stay in place until then.
  trabalhador.join();
  frmmenu().setConexao(&conn());
  DefinirFabricaImpressoraTrabalho(nullptr);
  EXPECT_TRUE(impresso) << erro.toStdString();
  EXPECT_TEXTO(texto, esperado);
  // A table bill goes to CAIXA by default, so this address shows that the worker's request for
  // MOBILE was followed.
  EXPECT_EQ(capTrabalho->enderecos, QStringList{u("\\\\GARCOM\\EPSON")});
  EXPECT_EQ(capTrabalho->jobs.size(), 1);
  EXPECT_EQ(imp.cap->aberturas, 0);  // the main form's printer stayed idle
}

}  // namespace
