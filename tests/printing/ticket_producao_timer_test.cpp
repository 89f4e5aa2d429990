// The production tickets of the kitchen timer: the texts each printer
// receives (one ticket per sale and sector, then the second-printer ticket),
// the marks after a run, replication, and the items a refused or failing
// printer keeps waiting until a later run prints them.
#include <gtest/gtest.h>

#include "platform/app/Clock.h"
#include "platform/devices/PosPrinter.h"
#include "printing/TicketProducaoTimer.h"
#include "printing/impressoras_teste.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

using imptest::Diferenca;
using imptest::Impressoras;
using imptest::Ouro;

// Master data all the tests in this fixture start from. The deletes take items before sales so
// that no item is left pointing at a missing sale. Every product has id_setor 1 while mat_021
// varies, and it is mat_021 that MarcarItensParaProducao copies to the item. The second printer is
// stored as ' expedicao ', with blanks and in small letters, yet the ticket must come out for
// EXPEDICAO: the name is trimmed and upper-cased on the way.
const char* kCadastros = R"SQL(
  delete from vendaitemopcional; delete from vendaitem; delete from venda; delete from materiais;
  delete from mesa; delete from usuarios where usu_001 in (7, 8); delete from clientes where cli_001 = 20;
  insert into materiais (mat_001, emp_001, mat_003, uni_001, id_setor, mat_021, tipo_produto, impressao2) values
    (101, 1, 'PIZZA CALABRESA', 1, 1, 1, 0, null), (102, 1, 'COCA-COLA 2L', 1, 1, 3, 0, null),
    (103, 1, 'X-BURGUER', 1, 1, 2, 0, null), (106, 1, 'PIZZA MUSSARELA', 1, 1, 1, 0, null),
    (107, 1, 'SUCO DE LARANJA', 1, 1, 3, 0, ' expedicao ');
  insert into usuarios (usu_001, usu_002) values (7, 'CARLOS'), (8, 'Pedro Guia');
  insert into mesa (mes_001, emp_001, mes_002, sit_001) values (5, 1, 'Mesas 05', 4);
  insert into clientes (cli_001, emp_001, cli_002, cep_004, cep_003) values
    (20, 1, 'MARIA SILVA', 'RUA DAS FLORES, 10', 'CENTRO');
)SQL";

// A table sale with items of COZINHA (sector 2) and BAR (sector 3), one of
// them also for the second printer EXPEDICAO, an item already printed, one
// released for the direct print (a ticket of its sector lists every item not
// yet printed, so it goes with the kitchen's) and one without sector.
const char* kVendaMesa = R"SQL(
  insert into venda (ven_001, emp_001, ven_023, ven_024, ven_025, ven_027, sit_001, id_guia, terminal_abertura) values
    (2001, 1, 'N', 'M', 5, 'festa', 8, 8, 'CAIXA01');
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_006, gar_001,
                         ite_008, ite_011, ite_013, sit_001) values
    (2001, 1, 1, 103, 2, 2, 'SEM CEBOLA', 7, 'N', 'S', 2, 4),
    (2001, 1, 2, 102, 2, 2, null, null, 'N', 'S', 3, 4),
    (2001, 1, 3, 107, 1, 1, null, null, 'N', 'S', 3, 4),
    (2001, 1, 4, 101, 1, 1, null, null, 'S', 'N', 2, 4),
    (2001, 1, 5, 106, 1, 1, null, null, 'N', 'D', 2, 4),
    (2001, 1, 6, 101, 1, 1, null, null, 'N', 'S', 0, 4);
)SQL";

// Expected kitchen text on 48 columns. Items 1 and 5 are listed, item 4 is not because its ite_008
// is already 'S'. The waiter comes from gar_001 of item 1, the seconds of the clock are dropped,
// and 'festa' and 'Pedro Guia' are upper-cased. An item row is a 7-character quantity column plus
// 41 for the name. The VIA line is centred with its tags counted: 48 - 19 = 29 blanks, 14 before
// and 15 after.
const char* kCozinha = R"(</zera></linha_simples>|
Mesas 05|
FESTA|
GUIA: PEDRO GUIA|
</linha_simples>|
01/09/2026 12:00 GARÇOM: CARLOS|
<ce><n> * * * PEDIDO: 2001 * * * </ce></n>|
</linha_simples>|
QTDE   DESCRIÇÃO|
</linha_simples>|
</linha_simples>|
 2     X-BURGUER                                |
<n>OBS.: SEM CEBOLA</n>|
</linha_simples>|
</linha_simples>|
 1     PIZZA MUSSARELA                          |
</linha_simples>|
              <n>VIA: CAIXA01</n>               |
</linha_simples>|
</corte>|)";

// Expected bar text: items 2 and 3 of the same sale. Neither has a gar_001, so the date line ends
// without a waiter. Item 3 appears here and again on the EXPEDICAO ticket, since the second
// printer adds a ticket and takes nothing away from the sector's own.
const char* kBar = R"(</zera></linha_simples>|
Mesas 05|
FESTA|
GUIA: PEDRO GUIA|
</linha_simples>|
01/09/2026 12:00|
<ce><n> * * * PEDIDO: 2001 * * * </ce></n>|
</linha_simples>|
QTDE   DESCRIÇÃO|
</linha_simples>|
 2     COCA-COLA 2L                             |
</linha_simples>|
 1     SUCO DE LARANJA                          |
</linha_simples>|
              <n>VIA: CAIXA01</n>               |
</linha_simples>|
</corte>|)";

// The second printer on 32 columns: the dashed layout.
const char* kExpedicao32 = R"(</zera>--------------------------------|
Mesas 05|
FESTA|
GUIA: PEDRO GUIA|
--------------------------------|
01/09/2026 12:00|
<n> * * * PEDIDO: 2001 * * *</n>|
--------------------------------|
QTDE   DESCRIÇÃO|
--------------------------------|
 1     SUCO DE LARANJA          |
--------------------------------|
      <n>VIA: CAIXA01</n>       |
--------------------------------|
</corte>|)";

// Each test gets the master data, a fixed clock and one printer section per sector. The sales are
// loaded by the tests themselves, because most of them change settings or data before the first
// run.
class TicketProducaoTimerTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The 41 seconds are there on purpose: the expected texts show 12:00, so a ticket that printed
    // or rounded the seconds would differ.
    app::setClock([] { return QDateTime(QDate(2026, 9, 1), QTime(12, 0, 41)); });
    conn().execScript(QString::fromUtf8(kCadastros));
    // The sector printers have 48 columns and EXPEDICAO 32, which is what selects between the two
    // layouts of the expected texts.
    for (const char* s : {"PIZZA", "COZINHA", "BAR", "ESPETOS", "OUTROS"}) imptest::SecaoImpressora(QString::fromLatin1(s), 48);
    imptest::SecaoImpressora(QStringLiteral("EXPEDICAO"), 32);
  }
  // Must be called before the tickets are composed, as the settings are read in that call.
  static void geral(const char* chave, bool valor) { GravarGeralBoolean(QString::fromLatin1(chave), valor); }
  // One run as the kitchen timer's worker makes it: its own printer object.
  QVector<ResultadoTicketProducao> rodar(Impressoras& imp) {
    // The printer lives only for this run, so a second call starts from a new one. What carries
    // over between runs is the marks in the database and what the Impressoras object has
    // collected.
    std::unique_ptr<dev::PosPrinter> propria = imp.nova();
    return ImprimirTicketsProducao({.conexao = conn(), .impressora = *propria, .idEmpresa = 1}, true);
  }
  // "item:ite_008 ite_011 quantidade_impressao" of every item of the sale, in item order.
  QString marcas(int venda) {
    // The coalesce matters: a null quantity would make the whole concatenation null and string_agg
    // would skip the item without a trace, while now it shows as -1. The order by keeps the string
    // the same from run to run.
    return conn()
        .exec(QStringLiteral("select string_agg(ite_001 || ':' || ite_008 || ite_011 || ' ' || "
                             "coalesce(quantidade_impressao, -1), ', ' order by ite_001) from vendaitem where ven_001 = %1")
                  .arg(venda))
        ->value(0, 0)
        .toString();
  }
};

// Composing and printing are checked apart. MontarTicketsProducaoTimer only builds the tickets and
// leaves the marks alone, which is why the run after it still finds the same three.
TEST_F(TicketProducaoTimerTest, UmTicketPorSetorESegundaImpressoraCaractereACaractereEMarcados) {
  conn().execScript(QString::fromUtf8(kVendaMesa));
  const LoteProducaoTimer lote = MontarTicketsProducaoTimer(conn(), 1, true);
  const struct {
    const char* impressora;
    const char* ouro;
  } esperados[] = {{"COZINHA", kCozinha}, {"BAR", kBar}, {"EXPEDICAO", kExpedicao32}};
  // Fatal on purpose, as the loop below indexes three tickets.
  ASSERT_EQ(lote.tickets.size(), 3);
  for (qsizetype i = 0; i < 3; ++i) {
    const TicketProducaoTimer& t = lote.tickets[i];
    EXPECT_EQ(t.impressora, QString::fromLatin1(esperados[i].impressora));
    EXPECT_FALSE(t.relatorio);  // CXMODOIMP* read as 1: the text ticket
    const QString ouro = Ouro(esperados[i].ouro);
    EXPECT_EQ(t.texto, ouro) << esperados[i].impressora << ": " << Diferenca(t.texto, ouro);
  }
  // Second-printer tickets come after those of the sectors, so the flag is looked for on the last
  // one.
  EXPECT_TRUE(lote.tickets[2].segundaImpressora);

  Impressoras imp;
  const QVector<ResultadoTicketProducao> r = rodar(imp);
  EXPECT_EQ(imp.ordem(), (QStringList{QStringLiteral("COZINHA"), QStringLiteral("BAR"), QStringLiteral("EXPEDICAO")}));
  ASSERT_EQ(r.size(), 3);
  for (const ResultadoTicketProducao& x : r) EXPECT_TRUE(x.impresso) << x.impressora.toStdString();
  // What the tickets listed is printed; the printed item and the one without sector keep their marks.
  EXPECT_EQ(marcas(2001), QStringLiteral("1:SN 0, 2:SN 0, 3:SN 0, 4:SN 1, 5:SN 0, 6:NS 1"));

  // The next run finds nothing.
  rodar(imp);
  // The jobs add up over the runs of one Impressoras object, so a count still at 3 means the
  // second run sent nothing.
  EXPECT_EQ(imp.jobs.size(), 3);
}

// Both settings act on the paper and not on the marks: the final marks are the same as after a
// plain run with one copy.
TEST_F(TicketProducaoTimerTest, CopiasEReplicacao) {
  conn().execScript(QString::fromUtf8(kVendaMesa));
  GravarGeralInteiro(QStringLiteral("edQtdeViasProducao"), 2);
  geral("CKREPLICAIMPRESSAOCOZINHA", true);
  Impressoras imp;
  rodar(imp);
  // Two copies of each; with replication each sector's printer lists every waiting item of the sale.
  ASSERT_EQ(imp.ordem(), (QStringList{QStringLiteral("COZINHA"), QStringLiteral("COZINHA"), QStringLiteral("BAR"),
                                      QStringLiteral("BAR"), QStringLiteral("EXPEDICAO"), QStringLiteral("EXPEDICAO")}));
  for (const char* impressora : {"COZINHA", "BAR"}) {
    // The first copy is enough here, and value(0) gives an empty text instead of failing when the
    // printer received nothing, so the contains checks report it.
    const QString t = imp.textos(QString::fromLatin1(impressora)).value(0);
    for (const char* produto : {"X-BURGUER", "COCA-COLA 2L", "SUCO DE LARANJA"})
      EXPECT_TRUE(t.contains(QString::fromLatin1(produto))) << impressora << " " << produto;
    // One check covers two items, both PIZZA CALABRESA: item 4, already printed, and item 6,
    // without sector. Replication widens the list across sectors but brings in neither of them.
    EXPECT_FALSE(t.contains(QStringLiteral("PIZZA CALABRESA"))) << impressora;
  }
  // Replication stops at the sector printers. The second printer still lists just the items whose
  // product names it.
  EXPECT_FALSE(imp.textos(QStringLiteral("EXPEDICAO")).value(0).contains(QStringLiteral("X-BURGUER")));
  EXPECT_EQ(marcas(2001), QStringLiteral("1:SN 0, 2:SN 0, 3:SN 0, 4:SN 1, 5:SN 0, 6:NS 1"));
}

// Marks are set per ticket that really printed. If they were set for the whole sale, the kitchen's
// items would be lost when its printer fails; if they waited for all the printers, the bar would
// print twice.
TEST_F(TicketProducaoTimerTest, UmaImpressoraQueNaoImprimeGuardaOsSeusItensAteUmaRodadaImprimir) {
  struct Caso {
    const char* nome;
    const char* recusada;
    const char* semPapel;
    bool recusadaEsperada;
    // An empty text means the exact message is not compared; it then only has to be non-empty.
    const char* erro;
  };
  const Caso casos[] = {
      {"a cozinha não configura", "COZINHA", nullptr, true, ""},
      {"a cozinha sem papel", nullptr, "COZINHA", false, "Impressora sem papel"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Both cases use sale 2001, and the first leaves it fully printed, so it is deleted and loaded
    // again, items first.
    conn().execScript(QStringLiteral("delete from vendaitem; delete from venda;") + QString::fromUtf8(kVendaMesa));
    Impressoras imp;
    if (c.recusada) imp.recusadas << QString::fromLatin1(c.recusada);
    if (c.semPapel) imp.semPapel << QString::fromLatin1(c.semPapel);
    const QVector<ResultadoTicketProducao> r = rodar(imp);
    ASSERT_EQ(r.size(), 3);
    EXPECT_FALSE(r[0].impresso);
    EXPECT_EQ(r[0].recusada, c.recusadaEsperada);
    if (*c.erro) {
      EXPECT_EQ(r[0].erro, QString::fromUtf8(c.erro));
    }
    EXPECT_FALSE(r[0].erro.isEmpty());
    EXPECT_EQ(r[0].mensagem(), QStringLiteral("Não foi possível imprimir os pedidos na impressora COZINHA\r\n"
                                              "Detalhes do erro: ") +
                                   r[0].erro);
    // The kitchen is first in order, so this also shows that a failure does not stop the tickets
    // after it.
    EXPECT_TRUE(r[1].impresso && r[2].impresso);
    // The kitchen's item still waits for the timer; the bar's are printed.
    EXPECT_EQ(marcas(2001), QStringLiteral("1:NS 2, 2:SN 0, 3:SN 0, 4:SN 1, 5:ND 1, 6:NS 1"));

    // The printer is back: the next run prints the kitchen alone and marks it.
    imp.recusadas.clear();
    // The jobs are cleared along with the faults so that ordem() below tells of the second run
    // alone.
    imp.semPapel.clear();
    imp.jobs.clear();
    const QVector<ResultadoTicketProducao> depois = rodar(imp);
    EXPECT_EQ(imp.ordem(), QStringList{QStringLiteral("COZINHA")});
    ASSERT_EQ(depois.size(), 1);
    EXPECT_TRUE(depois[0].impresso);
    // Item 5 goes from 'ND 1' to 'SN 0' here: an item released for the direct print is marked like
    // the others once a timer ticket has listed it.
    EXPECT_EQ(marcas(2001), QStringLiteral("1:SN 0, 2:SN 0, 3:SN 0, 4:SN 1, 5:SN 0, 6:NS 1"));
  }
}

TEST_F(TicketProducaoTimerTest, ColunaDeQuantidadeECabecalhosPorTipoDeVenda) {
  // Three sales that differ in ven_024, giving one ticket each. Sale 3001 has two halves of a
  // pizza in sector 1, printed on PIZZA; the other two go to sector 2. With b_taxa_entrega false
  // the delivery is headed as a pick-up at the counter.
  conn().execScript(QStringLiteral(R"SQL(
    insert into venda (ven_001, emp_001, ven_023, ven_024, ven_025, ven_026, ven_027, sit_001, cli_001, b_taxa_entrega,
                       data_agendamento, hora_agendamento) values
      (3001, 1, 'N', 'D', null, null, null, 8, 20, false, '2026-09-02', '19:30'),
      (3002, 1, 'N', 'B', null, null, null, 8, 0, false, null, null),
      (3003, 1, 'N', 'C', null, 12, 'joao', 8, 0, false, null, null);
    insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_008, ite_011,
                           ite_013, sit_001, item_fracionado) values
      (3001, 1, 1, 101, 0.5, 0.5, 'N', 'S', 1, 4, 1), (3001, 1, 2, 106, 0.5, 0.5, 'N', 'S', 1, 4, 1),
      (3002, 1, 1, 103, 1.5, 1.5, 'N', 'S', 2, 4, 0),
      (3003, 1, 1, 103, 3, 3, 'N', 'S', 2, 4, 0);
  )SQL"));
  const LoteProducaoTimer lote = MontarTicketsProducaoTimer(conn(), 1, true);
  ASSERT_EQ(lote.tickets.size(), 3);
  EXPECT_EQ(lote.tickets[0].impressora, QStringLiteral("PIZZA"));
  const QString delivery = lote.tickets[0].texto, balcao = lote.tickets[1].texto, comanda = lote.tickets[2].texto;
  struct Caso {
    const QString* texto;
    const char* trecho;
  };
  // The quantity column keeps its 7 characters whatever it holds: 0.5 becomes '   1/2 ', 3 becomes
  // ' 3     ' and 1.5 becomes seven blanks. The cases point at the three local texts, which have
  // to outlive the table.
  const Caso casos[] = {
      {&delivery, "DELIVERY - RETIRADA NO BALCÃO\r\n"},
      {&delivery, "CLIENTE: MARIA SILVA\r\nRUA DAS FLORES, 10\r\nCENTRO\r\nDATA AGENDAMENTO: 02/09/2026 19:30\r\n"},
      {&delivery, "   1/2 PIZZA CALABRESA"},
      {&delivery, "   1/2 PIZZA MUSSARELA"},
      {&balcao, "\r\nBALCAO\r\n"},
      {&balcao, "\r\n       X-BURGUER"},  // 1.5: no known fraction, an empty column
      {&comanda, "\r\nCOMANDA 12\r\nJOAO\r\n"},
      {&comanda, "\r\n 3     X-BURGUER"},
  };
  for (const Caso& c : casos)
    EXPECT_TRUE(c.texto->contains(QString::fromUtf8(c.trecho))) << c.trecho << "\n" << c.texto->toStdString();
}

// Expanded letters take two columns each, so 48 columns hold 24 characters: 7 for the quantity and
// 17 for the name. 'HAMBURGUER DUPLO ' fills exactly 17; 'ESPECIAL' goes to a second row behind 7
// blanks and is padded with 9 more. One pair of tags encloses both rows.
TEST_F(TicketProducaoTimerTest, ExpandidoQuebraOsItensEmDezessete) {
  conn().execScript(QString::fromUtf8(kVendaMesa));
  conn().execScript(QStringLiteral("update materiais set mat_003 = 'HAMBURGUER DUPLO ESPECIAL' where mat_001 = 103"));
  geral("ckImpressaoProducaoExpandido", true);
  const QString t = MontarTicketsProducaoTimer(conn(), 1, true).tickets.value(0).texto;
  EXPECT_TRUE(t.contains(QStringLiteral("<e> 2     HAMBURGUER DUPLO \r\n       ESPECIAL         </e>\r\n"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("<e>Mesas 05</e>\r\n"))) << t.toStdString();
}

TEST_F(TicketProducaoTimerTest, SoItensEsperandoOTimerDeVendasAbertasDaEmpresa) {
  conn().execScript(QString::fromUtf8(kVendaMesa));
  // Sale 2002 has 'S' in ven_023 and sale 2003 an unlisted 'X' in ven_024; their items would
  // otherwise qualify. If either were taken, another COZINHA ticket would show in the order and
  // its mark would change.
  conn().execScript(QStringLiteral(R"SQL(
    insert into venda (ven_001, emp_001, ven_023, ven_024, sit_001) values (2002, 1, 'S', 'M', 8), (2003, 1, 'N', 'X', 8);
    insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_008, ite_011, ite_013, sit_001)
      values (2002, 1, 1, 103, 1, 1, 'N', 'S', 2, 4), (2003, 1, 1, 103, 1, 1, 'N', 'S', 2, 4),
             (2001, 1, 7, 103, 1, 1, 'N', 'S', 2, 3);
  )SQL"));
  Impressoras imp;
  rodar(imp);
  EXPECT_EQ(imp.ordem(), (QStringList{QStringLiteral("COZINHA"), QStringLiteral("BAR"), QStringLiteral("EXPEDICAO")}));
  EXPECT_EQ(marcas(2002), QStringLiteral("1:NS 1"));
  EXPECT_EQ(marcas(2003), QStringLiteral("1:NS 1"));
}

// The call overwrites whatever state the items had: item 4 goes back from printed to waiting, and
// the quantity to print is reset from ite_002.
TEST_F(TicketProducaoTimerTest, ItensDeUmPedidoImportadoLiberadosParaAImpressaoDireta) {
  conn().execScript(QString::fromUtf8(kVendaMesa));
  MarcarItensParaProducao(conn(), 1, 2001);
  // Every item: the product's sector, waiting for the direct print, its whole quantity.
  EXPECT_EQ(marcas(2001), QStringLiteral("1:ND 2, 2:ND 2, 3:ND 1, 4:ND 1, 5:ND 1, 6:ND 1"));
  // The sectors were 2,3,3,2,2,0 before the call. Items 4 and 5 move to sector 1 and item 6, which
  // had none, receives it from its product.
  EXPECT_EQ(conn().exec(QStringLiteral("select string_agg(ite_013::text, ',' order by ite_001) from vendaitem "
                                       "where ven_001 = 2001"))
                ->value(0, 0)
                .toString(),
            QStringLiteral("2,3,3,1,1,1"));
}

}  // namespace
