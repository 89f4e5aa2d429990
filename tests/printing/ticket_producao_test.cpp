// The production tickets of a sale: the texts composed from fixture sales of
// the test database (standard and ticket layouts on 32, 42 and 48 columns,
// expanded, reprint), and the printing with its marks: what each printer
// receives, copies, replication, second printers, and the items a refused or
// failing printer leaves pending.
#include <gtest/gtest.h>


#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"
#include "platform/devices/PosPrinter.h"
#include "printing/ImpressoraPOS.h"
#include "printing/LinhasProducao.h"
#include "printing/TicketProducao.h"
#include "printing/impressoras_teste.h"
#include "ScriptedDialogs.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "TestDatabase.h"

namespace {

using imptest::Diferenca;
using imptest::Impressoras;
using imptest::Ouro;

// The '|' closing each golden line makes the padding visible, since item lines are filled with
// blanks to the full column count; Ouro() prepares the constant for the comparison. Sale 1001
// supplies the data: ven_027 'festa' comes out in capitals, the two halves with quantity 0.5 print
// as 1/2, and sizes 'G' and 'g' both print GRANDE. BORDA CATUPIRY appears twice for two reasons:
// as the option of item 3, directly under that pizza, and as item 4, a product with tipo_produto
// 2, in the "1,000  UN" form.
const char* kMesa48 = R"(</zera>MESA 05|
FESTA PEDIDO: 1001|
01/09/26 12:00|
|
|
<ce>Itens do Pedido</ce>|
</linha_simples>|
</linha_simples>|
 2     X-BURGUER                                |
<n>     INGREDIENTES|
     1,000  UN HAMBURGUER                       |
     1,000  UN PAO                              |
     30,000 G QUEIJO                            |
</n><n> OBS: SEM CEBOLA</n>|
</linha_simples>|
</linha_simples>|
   1/2 PIZZA CALABRESA (GRANDE)                 |
</linha_simples>|
   1/2 PIZZA MUSSARELA (GRANDE)                 |
<n>   1BORDA CATUPIRY</n>|
</linha_simples>|
     1,000  UN BORDA CATUPIRY                   |
</linha_simples>|
</linha_simples>|
COMBO FAMILIA|
 1     COCA-COLA 2L                             |
</linha_simples>|
 1     PIZZA MUSSARELA                          |
|
Garçom: CARLOS|
</corte>|)";

// A 42-column printer gets the 32-column layout: rules become 32 hyphens and items are padded to
// 32, though the rule before COMBO FAMILIA stays a tag. The two header lines are centred as one
// string, line break included: 7 + 2 + 18 = 27 characters leave 5 blanks, 2 before MESA and 3
// after the order number. Changing either header line therefore shifts the blanks of both.
const char* kMesa42 = R"(</zera><n>  MESA 05|
FESTA PEDIDO: 1001   </n>|
01/09/26 12:00|
|
|
<ce>Itens do Pedido</ce>|
--------------------------------|
--------------------------------|
 2     X-BURGUER                |
<n>     INGREDIENTES|
     1,000  UN HAMBURGUER       |
     1,000  UN PAO              |
     30,000 G QUEIJO            |
</n><n> OBS: SEM CEBOLA</n>|
--------------------------------|
--------------------------------|
   1/2 PIZZA CALABRESA (GRANDE) |
--------------------------------|
   1/2 PIZZA MUSSARELA (GRANDE) |
<n>   1BORDA CATUPIRY</n>|
--------------------------------|
     1,000  UN BORDA CATUPIRY   |
--------------------------------|
</linha_simples>|
COMBO FAMILIA|
 1     COCA-COLA 2L             |
--------------------------------|
 1     PIZZA MUSSARELA          |
|
Garçom: CARLOS|
</corte>|)";

// Inside <e> an item line is 24 characters, half of 48: 7 for the quantity and 17 for the name.
// "PIZZA CALABRESA (GRANDE)" is longer than 17, so it breaks after "(" and continues under the
// name, indented by 7 blanks. Ingredients and the add-on product stay outside <e> and keep the
// full 48 columns.
const char* kMesa48Expandido = R"(</zera><e>MESA 05</e>|
FESTA PEDIDO: 1001|
01/09/26 12:00|
|
<e>|
<ce>Itens do Pedido</ce>|
</linha_simples>|
</linha_simples>|
<e> 2     X-BURGUER        </e>|
<n>     INGREDIENTES|
     1,000  UN HAMBURGUER                       |
     1,000  UN PAO                              |
     30,000 G QUEIJO                            |
</n><e><n> OBS: SEM CEBOLA</n></e>|
</linha_simples>|
</linha_simples>|
<e>   1/2 PIZZA CALABRESA (|
       GRANDE)          </e>|
</linha_simples>|
<e>   1/2 PIZZA MUSSARELA (|
       GRANDE)          </e>|
<e><n>   1BORDA CATUPIRY</n></e>|
</linha_simples>|
     1,000  UN BORDA CATUPIRY                   |
</linha_simples>|
</linha_simples>|
<e>COMBO FAMILIA</e>|
<e> 1     COCA-COLA 2L     </e>|
</linha_simples>|
<e> 1     PIZZA MUSSARELA  </e>|
|
Garçom: CARLOS|
</corte>|)";

// Expanded items are 24 characters wide here too, the same as on 48 columns, while the ingredient
// lines shrink to 32. The header has no centring blanks: counted with its <e> tags and the line
// break it is 3 + 7 + 4 + 2 + 18 = 34 characters, already more than the 32 columns.
const char* kMesa32Expandido = R"(</zera><n><e>MESA 05</e>|
FESTA PEDIDO: 1001</n>|
01/09/26 12:00|
|
<e>|
<ce>Itens do Pedido</ce>|
--------------------------------|
--------------------------------|
<e> 2     X-BURGUER        </e>|
<n>     INGREDIENTES|
     1,000  UN HAMBURGUER       |
     1,000  UN PAO              |
     30,000 G QUEIJO            |
</n><e><n> OBS: SEM CEBOLA</n></e>|
--------------------------------|
--------------------------------|
<e>   1/2 PIZZA CALABRESA (|
       GRANDE)          </e>|
--------------------------------|
<e>   1/2 PIZZA MUSSARELA (|
       GRANDE)          </e>|
<e><n>   1BORDA CATUPIRY</n></e>|
--------------------------------|
     1,000  UN BORDA CATUPIRY   |
--------------------------------|
</linha_simples>|
<e>COMBO FAMILIA</e>|
<e> 1     COCA-COLA 2L     </e>|
--------------------------------|
<e> 1     PIZZA MUSSARELA  </e>|
|
Garçom: CARLOS|
</corte>|)";

// A reprint in the standard layout drops the date line from the header and prints the time after
// the last item instead, behind a rule and the word Reimpressão. The items themselves equal those
// of the first print.
const char* kMesa48Reimpressao = R"(</zera>MESA 05|
FESTA PEDIDO: 1001|
|
<ce>Itens do Pedido</ce>|
</linha_simples>|
</linha_simples>|
 2     X-BURGUER                                |
<n>     INGREDIENTES|
     1,000  UN HAMBURGUER                       |
     1,000  UN PAO                              |
     30,000 G QUEIJO                            |
</n><n> OBS: SEM CEBOLA</n>|
</linha_simples>|
</linha_simples>|
   1/2 PIZZA CALABRESA (GRANDE)                 |
</linha_simples>|
   1/2 PIZZA MUSSARELA (GRANDE)                 |
<n>   1BORDA CATUPIRY</n>|
</linha_simples>|
     1,000  UN BORDA CATUPIRY                   |
</linha_simples>|
</linha_simples>|
COMBO FAMILIA|
 1     COCA-COLA 2L                             |
</linha_simples>|
 1     PIZZA MUSSARELA                          |
</linha_simples>|
Reimpressão: 01/09/26 12:00|
|
Garçom: CARLOS|
</corte>|)";

// Sale 1002 has cliente_endereco 50, so the address comes from that clientes_enderecos row and not
// from the customer's own RUA DAS FLORES. The footer shows id_ifood_novo (4821), not pedido_ifood
// (ABC-123). The scheduled date has a four-digit year, unlike the print date.
const char* kEntrega48 = R"(</zera>DELIVERY|
PEDIDO: 1002|
01/09/26 12:00|
|
Cliente: MARIA SILVA|
AV BRASIL, 500|
JARDIM|
CASA|
PORTAO AZUL|
Data Agendamento: 02/09/2026 19:30|
|
<ce>Itens do Pedido</ce>|
</linha_simples>|
 1     X-BURGUER                                |
|
<ce><n>--- IFOOD: 4821 ---</n></ce>|
</corte>|)";

// The header is centred as one string again: 8 + 2 + 12 = 22 characters leave 5 blanks on each
// side. The channel footer loses its <ce> tag on 32 columns, while the title above the items keeps
// it.
const char* kEntrega32 = R"(</zera><n>     DELIVERY|
PEDIDO: 1002     </n>|
01/09/26 12:00|
|
Cliente: MARIA SILVA|
AV BRASIL, 500|
JARDIM|
CASA|
PORTAO AZUL|
Data Agendamento: 02/09/2026 19:30|
|
<ce>Itens do Pedido</ce>|
--------------------------------|
 1     X-BURGUER                |
|
<n>--- IFOOD: 4821 ---</n>|
</corte>|)";

// With cliente_endereco -1 the customer's own address is used, so district and neighbourhood
// differ and are joined as "CENTRO - JARDIM". The quantity 1.5 has no fraction form; "1,500" is
// right-aligned in the 7-character column and touches the product name.
const char* kRetirada48 = R"(</zera>DELIVERY|
PEDIDO: 1003 - RETIRADA NO BALCÃO|
01/09/26 12:00|
|
Cliente: MARIA SILVA|
RUA DAS FLORES, 10|
CENTRO - JARDIM|
APTO 2|
PERTO DA PRACA|
|
<ce>Itens do Pedido</ce>|
</linha_simples>|
  1,500COCA-COLA 2L                             |
|
<ce><n>--- Zandri Web: 77 ---</n></ce>|
</corte>|)";

// The slip number is ven_026, and nome_comanda is printed centred below the items. The item has no
// waiter (gar_001 is null), so the Garçom line is absent. The cut tag follows the closing </n> on
// the same line.
const char* kComanda42 = R"(</zera><n>   COMANDA 12|
 PEDIDO: 1004    </n>|
01/09/26 12:00|
|
|
<ce>Itens do Pedido</ce>|
--------------------------------|
--------------------------------|
 1     X-BURGUER                |
<n> OBS: BEM PASSADO</n>|
--------------------------------|
<n>                  JOAO                  |
</n></corte>|)";

// The ticket layout has its own header, with the waiter beside the time and a column title above
// the item. The line shows quantity 1 although the item has 2.5, because each ticket carries a
// single unit.
const char* kBalcaoUnidade48 = R"(</zera></linha_simples>|
BALCAO|
</linha_simples>|
01/09/26 12:00 GARÇOM: CARLOS|
<ce><n> * * * PEDIDO: 1005 * * * </ce></n>|
CLIENTE: MARIA SILVA|
RUA DAS FLORES, 10|
CENTRO - JARDIM|
APTO 2|
PERTO DA PRACA|
</linha_simples>|
QTDE   DESCRIÇÃO|
</linha_simples>|
 1     X-BURGUER                                |
<n> OBS: SEM CEBOLA</n>|
|
Garçom: CARLOS|
</linha_simples>|
</corte>|)";

// This is the last of the three tickets of 2.5 units: 1, 1 and the remaining 0.5. It differs from
// the first ticket in nothing but the quantity column, where 1/2 replaces 1.
const char* kBalcaoMeia48 = R"(</zera></linha_simples>|
BALCAO|
</linha_simples>|
01/09/26 12:00 GARÇOM: CARLOS|
<ce><n> * * * PEDIDO: 1005 * * * </ce></n>|
CLIENTE: MARIA SILVA|
RUA DAS FLORES, 10|
CENTRO - JARDIM|
APTO 2|
PERTO DA PRACA|
</linha_simples>|
QTDE   DESCRIÇÃO|
</linha_simples>|
   1/2 X-BURGUER                                |
<n> OBS: SEM CEBOLA</n>|
|
Garçom: CARLOS|
</linha_simples>|
</corte>|)";

// Unlike the standard layout, a reprint here keeps the date line in the header, adds a banner at
// the top and also repeats the time below the item. On 32 columns the order number has no <ce> tag
// and uses the shorter "***" decoration.
const char* kBalcaoUnidade32Reimpressao = R"(</zera>--------------------------------|
      *** REIMPRESSAO ***       |
--------------------------------|
BALCAO|
--------------------------------|
01/09/26 12:00 GARÇOM: CARLOS|
<n> *** PEDIDO: 1005 *** </n>|
CLIENTE: MARIA SILVA|
RUA DAS FLORES, 10|
CENTRO - JARDIM|
APTO 2|
PERTO DA PRACA|
--------------------------------|
QTDE   DESCRIÇÃO|
--------------------------------|
 1     X-BURGUER                |
<n> OBS: SEM CEBOLA</n>|
--------------------------------|
Reimpressão: 01/09/26 12:00|
|
Garçom: CARLOS|
--------------------------------|
</corte></corte>|)";

// Expansion covers the sale type, the customer's name, street and neighbourhood, the column title,
// the item and its note. The date, order number, address complement, reference and waiter keep
// normal width.
const char* kBalcaoMeia48Expandido = R"(</zera></linha_simples>|
<e>BALCAO</e>|
</linha_simples>|
01/09/26 12:00 GARÇOM: CARLOS|
<ce><n> * * * PEDIDO: 1005 * * * </ce></n>|
<e>CLIENTE: MARIA SILVA</e>|
<e>RUA DAS FLORES, 10|
CENTRO - JARDIM</e>|
APTO 2|
PERTO DA PRACA|
</linha_simples><e>|
QTDE   DESCRIÇÃO</e>|
</linha_simples>|
<e>   1/2 X-BURGUER        </e>|
<e><n> OBS: SEM CEBOLA</n></e>|
|
Garçom: CARLOS|
</linha_simples>|
</corte>|)";

// ---------------------------------------------------------------- fixture

const char* kCadastros = R"SQL(
  delete from vendaitemopcional; delete from vendaitem; delete from venda;
  delete from materiais; delete from composicao; delete from materiais_composicao; delete from mesa;
  delete from bairro; delete from clientes where cli_001 = 20; delete from clientes_enderecos;
  delete from desc_tamanho_material; delete from vendatouchpai; delete from usuarios where usu_001 = 7;
  delete from unidades where uni_001 = 4;
  insert into unidades (uni_001, emp_001, uni_002, uni_003) values (4, 1, 'GRAMA', 'G');
  insert into materiais (mat_001, emp_001, mat_003, uni_001, id_setor, mat_021, tipo_produto, impressao2) values
    (101, 1, 'PIZZA CALABRESA', 1, 1, 1, 0, null), (102, 1, 'COCA-COLA 2L', 1, 1, 3, 0, null),
    (103, 1, 'X-BURGUER', 1, 1, 2, 0, null), (104, 1, 'BORDA CATUPIRY', 1, 1, 1, 2, null),
    (105, 1, 'COMBO FAMILIA', 1, 1, 0, 0, null), (106, 1, 'PIZZA MUSSARELA', 1, 1, 1, 0, null),
    (107, 1, 'SUCO DE LARANJA', 1, 1, 3, 0, ' expedicao ');
  insert into composicao (id_composicao, id_empresa, descricao, id_unidade) values
    (1, 1, 'PAO', 1), (2, 1, 'HAMBURGUER', 1), (3, 1, 'QUEIJO', 4);
  insert into materiais_composicao (id_material, id_empresa, id_composicao, quantidade) values
    (103, 1, 1, 1), (103, 1, 2, 1), (103, 1, 3, 30);
  insert into usuarios (usu_001, usu_002) values (7, 'CARLOS');
  insert into mesa (mes_001, emp_001, mes_002, sit_001) values (5, 1, 'Mesas 05', 4);
  insert into bairro (bai_001, emp_001, bai_002) values (3, 1, 'JARDIM');
  insert into clientes (cli_001, emp_001, cli_002, cep_004, cep_003, bai_001, cli_009, cli_007) values
    (20, 1, 'MARIA SILVA', 'RUA DAS FLORES, 10', 'CENTRO', 3, 'APTO 2', 'PERTO DA PRACA');
  insert into clientes_enderecos (id, cliente, endereco, bairro, complemento, referencia) values
    (50, 20, 'AV BRASIL, 500', 3, 'CASA', 'PORTAO AZUL');
  insert into desc_tamanho_material (id_empresa, tamanho_p, tamanho_m, tamanho_g, tamanho_gg, tamanho_extra)
    values (1, 'PEQUENA', 'MEDIA', 'GRANDE', 'GIGANTE', 'EXTRA');
  insert into vendatouchpai (id, produto_pai, data) values (900, 105, '2026-09-01');
)SQL";

// A table sale (with a half-and-half pizza, an add-on product, a touch parent,
// notes and a waiter), a scheduled iFood delivery to a further address, a
// pick-up web order, a named order slip and a counter sale of 2.5 units.
const char* kVendas = R"SQL(
  insert into venda (ven_001, emp_001, ven_023, ven_024, ven_025, ven_026, ven_027, sit_001, cli_001,
                     cliente_endereco, b_taxa_entrega, data_agendamento, hora_agendamento, nome_comanda, canal,
                     pedido_ifood, id_ifood_novo) values
    (1001, 1, 'N', 'M', 5, null, 'festa', 8, 0, null, false, null, null, null, 0, null, null),
    (1002, 1, 'N', 'D', null, null, null, 8, 20, 50, true, '2026-09-02', '19:30', null, 1, 'ABC-123', '4821'),
    (1003, 1, 'N', 'D', null, null, null, 8, 20, -1, false, null, null, '', 2, '9', '77'),
    (1004, 1, 'N', 'C', null, 12, null, 8, 0, null, false, null, null, 'JOAO', 0, null, null),
    (1005, 1, 'N', 'B', null, null, null, 0, 20, null, false, null, null, null, 0, null, null);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_006, gar_001,
                         ite_008, ite_011, ite_013, sit_001, item_fracionado, b_venda_tamanho, tamanho, touch_pai,
                         tipo_produto) values
    (1001, 1, 1, 103, 2, 2, 'SEM CEBOLA', 7, 'N', 'D', 2, 4, 0, false, null, null, 0),
    (1001, 1, 2, 101, 0.5, 0.5, null, null, 'N', 'D', 2, 4, 1, true, 'G', null, 0),
    (1001, 1, 3, 106, 0.5, 0.5, '', null, 'N', 'D', 2, 4, 1, true, 'g', null, 0),
    (1001, 1, 4, 104, 1, 1, null, null, 'N', 'D', 2, 4, null, false, null, null, 2),
    (1001, 1, 5, 102, 1, 1, null, null, 'N', 'D', 2, 4, 0, false, null, 900, null),
    (1001, 1, 6, 106, 1, 1, null, null, 'N', 'D', 2, 4, 0, false, null, 900, 0),
    (1002, 1, 1, 103, 1, 1, null, null, 'N', 'D', 2, 4, 0, false, null, null, 0),
    (1003, 1, 1, 102, 1.5, 1.5, null, null, 'N', 'D', 3, 4, 0, false, null, null, 0),
    (1004, 1, 1, 103, 1, 1, 'BEM PASSADO', null, 'N', 'D', 2, 4, 0, false, null, null, 0),
    (1005, 1, 1, 103, 2.5, 2.5, 'SEM CEBOLA', 7, 'N', 'D', 2, 4, 0, false, null, null, 0);
  insert into vendaitemopcional (id_venda, id_empresa, id_vendaitem, id_opcional, qtde) values (1001, 1, 3, 104, 1);
)SQL";

// Gives each test the same master data, clock and printer sections, but no sale: a test loads
// kVendas or its own script first. Tests then either compose tickets and inspect the plan, or
// print through Impressoras and check what arrived together with the marks left on the items.
class TicketProducaoTest : public kvtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The goldens contain this date and time, so the clock has to stand still. The 41 seconds are
    // there on purpose for the comparison: tickets show 12:00, without seconds.
    app::setClock([] { return QDateTime(QDate(2026, 9, 1), QTime(12, 0, 41)); });
    // The script deletes the rows it is about to insert, together with all sales, so it can run
    // again on a database that already holds them. From customers, users and units it removes just
    // the ids it owns.
    conn().execScript(QString::fromUtf8(kCadastros));
    // Every section starts at 48 columns; a test that needs another width calls impressora() again
    // for that section. EXPEDICAO is the second printer of product 107, the others serve as fixed
    // production printers.
    for (const char* s : {"PIZZA", "COZINHA", "BAR", "ESPETOS", "OUTROS", "EXPEDICAO"})
      impressora(QString::fromLatin1(s), 48);
  }
  static void impressora(const QString& secao, int colunas) { imptest::SecaoImpressora(secao, colunas); }
  static void geral(const char* chave, bool valor) { GravarGeralBoolean(QString::fromLatin1(chave), valor); }
  // "item:ite_008 ite_011 quantidade_impressao" of every item of the sale, in item order.
  QString marcas(int venda) {
    // The explicit order by matters because string_agg promises no order of its own. A null
    // quantity is shown as -1: without coalesce the whole concatenation would be null, and
    // string_agg would silently leave the item out. For example, an unprinted item 1 of 2.5 units
    // reads "1:ND 2.5", and after printing "1:SN 0".
    auto r = conn().exec(QStringLiteral("select string_agg(ite_001 || ':' || ite_008 || ite_011 || ' ' || "
                                        "coalesce(quantidade_impressao, -1), ', ' order by ite_001) "
                                        "from vendaitem where ven_001 = %1")
                             .arg(venda));
    return r->value(0, 0).toString();
  }
  QString logDoDia() const { return imptest::LogDoDia(programDir()); }
};

// ---------------------------------------------------------------- golden texts

TEST_F(TicketProducaoTest, TextosDosTicketsCaractereACaractere) {
  conn().execScript(QString::fromUtf8(kVendas));
  // This key stays on for all cases, yet ingredients appear just in the goldens of table sale
  // 1001. The delivery, the order slip and the counter sale also contain X-BURGUER, so their
  // goldens prove that the key does not reach them. The composition is listed per unit: two
  // X-BURGUER still show 1,000 HAMBURGUER. Ingredients come out by name, not by id.
  geral("CKIMPRIMIRINGREDIENTESCOZINHAMESA", true);
  struct Caso {
    const char* nome;
    int venda;
    const char* impressora;
    int colunas;
    bool expandido;
    bool reimpressao;
    bool leiauteTicket;
    int tickets;  // of the call
    int indice;   // the ticket compared
    // Null skips the text comparison; ticket count, printer and layout are still checked.
    const char* esperado;
  };
  // The counter sale runs in both layouts: its 2.5 units give three tickets with PRODUCAO_TICKET
  // on and a single one with it off. Index 2 selects the half unit. To add a case, give the
  // printer that matches the sector of the sale's items: 2 is COZINHA, 3 is BAR.
  const Caso casos[] = {
      {"mesa, 48 colunas", 1001, "COZINHA", 48, false, false, false, 1, 0, kMesa48},
      {"mesa, 42 colunas como 32", 1001, "COZINHA", 42, false, false, false, 1, 0, kMesa42},
      {"mesa, 48 colunas expandida", 1001, "COZINHA", 48, true, false, false, 1, 0, kMesa48Expandido},
      {"mesa, 32 colunas expandida", 1001, "COZINHA", 32, true, false, false, 1, 0, kMesa32Expandido},
      {"mesa, reimpressão", 1001, "COZINHA", 48, false, true, false, 1, 0, kMesa48Reimpressao},
      {"entrega agendada do iFood, 48", 1002, "COZINHA", 48, false, false, false, 1, 0, kEntrega48},
      {"entrega agendada do iFood, 32", 1002, "COZINHA", 32, false, false, false, 1, 0, kEntrega32},
      {"retirada no balcão, pedido da web", 1003, "BAR", 48, false, false, false, 1, 0, kRetirada48},
      {"comanda com nome, 42", 1004, "COZINHA", 42, false, false, false, 1, 0, kComanda42},
      {"balcão em tickets: primeira unidade", 1005, "COZINHA", 48, false, false, true, 3, 0, kBalcaoUnidade48},
      {"balcão em tickets: a meia unidade", 1005, "COZINHA", 48, false, false, true, 3, 2, kBalcaoMeia48},
      {"balcão em tickets: 32 colunas, reimpressão", 1005, "COZINHA", 32, false, true, true, 3, 0,
       kBalcaoUnidade32Reimpressao},
      {"balcão em tickets: expandido", 1005, "COZINHA", 48, true, false, true, 3, 2, kBalcaoMeia48Expandido},
      {"balcão sem o leiaute de tickets", 1005, "COZINHA", 48, false, false, false, 1, 0, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Width and both layout keys are written again for every case, because they are stored
    // settings and would otherwise carry over from the case before.
    impressora(QString::fromLatin1(c.impressora), c.colunas);
    geral("CKIMPRESSAOPRODUCAOEXPANDIDO", c.expandido);
    geral("PRODUCAO_TICKET", c.leiauteTicket);
    const PlanoProducao plano = MontarTicketsProducao(c.venda, c.reimpressao);
    // The count has to be asserted, not just expected, since the next line indexes the list with
    // c.indice. A wrong count ends the whole test, including the cases that follow.
    ASSERT_EQ(plano.tickets.size(), c.tickets);
    const TicketProducao& t = plano.tickets[c.indice];
    EXPECT_EQ(t.impressora, QString::fromLatin1(c.impressora));
    // padrao tells the standard layout from the one-unit tickets, so it is the opposite of the
    // PRODUCAO_TICKET key.
    EXPECT_EQ(t.padrao, !c.leiauteTicket);
    if (c.esperado) {
      // Comparing inside EXPECT_TRUE keeps gtest from dumping both long texts; Diferenca()
      // supplies the failure message instead.
      EXPECT_TRUE(t.texto == Ouro(c.esperado)) << Diferenca(t.texto, Ouro(c.esperado));
    }
  }
  // Composing marks nothing.
  EXPECT_EQ(marcas(1005), QStringLiteral("1:ND 2.5"));
}

// Follows a quantity through its three steps: text to number, number to fraction, and both to the
// quantity column. That column has 7 characters in every case, which is what keeps product names
// aligned.
TEST_F(TicketProducaoTest, QuantidadesDaColunaDeQuantidade) {
  struct Caso {
    const char* quantidade;  // as the item query writes it
    double q;
    const char* fracao;
    const char* coluna;      // with the quantity text as the fallback of the fraction
  };
  // Edge cases to keep: ",500" without a leading zero is one half, and empty or unreadable text
  // counts as 1, so an item is still produced. 1/3 is read as 0.333 and must be recognised as a
  // third again. A number too long for the column is cut, 12345678 becoming " 123456", so that the
  // 7 characters hold.
  const Caso casos[] = {
      {"2,000", 2, "", " 2     "},     {"1/2", 0.5, "1/2 ", "   1/2 "}, {"1/3", 0.333, "1/3 ", "   1/3 "},
      {"1/4", 0.25, "1/4 ", "   1/4 "}, {",500", 0.5, "1/2 ", "   1/2 "}, {"1,500", 1.5, "", "  1,500"},
      {"", 1, "", " 1     "},          {"abc", 1, "", " 1     "},     {"12345678,000", 12345678, "", " 123456"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.quantidade);
    const double q = LerQuantidadeProducao(QString::fromLatin1(c.quantidade));
    EXPECT_DOUBLE_EQ(q, c.q);
    EXPECT_EQ(FracaoProducao(q), QString::fromLatin1(c.fracao));
    // When the number has no known fraction, the original text is passed on instead. For 1.5 that
    // text is what gets printed, "  1,500"; for a whole number it is ignored, so "2,000" prints as
    // " 2     ".
    const QString fracao = FracaoProducao(q).isEmpty() ? QString::fromLatin1(c.quantidade) : FracaoProducao(q);
    EXPECT_EQ(ColunaQuantidadeProducao(q, fracao), QString::fromLatin1(c.coluna));
  }
  EXPECT_EQ(NumeroSimplesProducao(0.3), QStringLiteral("0,3"));
  // Widths are reduced to two layouts in these cases: 42 falls back to 32, and 48 stays.
  EXPECT_EQ(ColunasLayoutProducao(42), 32);
  EXPECT_EQ(ColunasLayoutProducao(32), 32);
  EXPECT_EQ(ColunasLayoutProducao(48), 48);
}

TEST_F(TicketProducaoTest, AQuantidadeTemVirgulaQualquerQueSejaOLcNumericDoServidor) {
  conn().execScript(QString::fromUtf8(kVendas));
  // The decimal sign of a server-formatted number can depend on lc_numeric: a point in C and
  // en_US, a comma in pt_BR and de_DE. The ticket needs the comma under all of them, since the
  // quantity text can reach the paper as it is.
  for (const char* lc : {"C", "en_US.UTF-8", "pt_BR.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(lc);
    try {
      // A locale that is not installed on the server makes this statement throw, so the case is
      // skipped rather than failed.
      conn().execScript(QStringLiteral("set lc_numeric to '%1'").arg(QString::fromLatin1(lc)));
    } catch (const std::exception&) {
      continue;  // a locale the server does not have
    }
    // Reads the items of company 1, sale 1003, for sector 3; its one item has quantity 1.5, which
    // makes the decimal sign visible.
    const QVector<ItemProducao> itens = LerItensProducao(conn(), 1, 1003, {3});
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].quantidade, QStringLiteral("1,500"));
  }
  // SET lasts for the session, so the connection would keep the last locale tried without this
  // reset.
  conn().execScript(QStringLiteral("reset lc_numeric"));
}

TEST_F(TicketProducaoTest, UmaUnidadeQueSobraSemFracaoConhecidaSaiComoNumero) {
  conn().execScript(QString::fromUtf8(kVendas));
  // Just ite_002 changes; quantidade_impressao stays 2.5. Two tickets, not three, therefore show
  // that a first print splits ite_002.
  conn().execScript(QStringLiteral("update vendaitem set ite_002 = 1.3 where ven_001 = 1005"));
  geral("PRODUCAO_TICKET", true);
  const PlanoProducao plano = MontarTicketsProducao(1005, false);
  ASSERT_EQ(plano.tickets.size(), 2);
  EXPECT_TRUE(plano.tickets[0].texto.contains(QStringLiteral("\r\n 1     X-BURGUER")));
  // The rest of 1.3 after one unit is 0.3, which is none of the known fractions. It is written as
  // "0,3" and right-aligned in the 7 characters, directly against the product name.
  EXPECT_TRUE(plano.tickets[1].texto.contains(QStringLiteral("\r\n    0,3X-BURGUER")));
}

TEST_F(TicketProducaoTest, DadosComTagsSaemComoTexto) {
  conn().execScript(QString::fromUtf8(kVendas));
  // The tags are placed in two fields that users fill in, the item note and the slip name. Passed
  // through unchanged, they would act as printer commands in the middle of the ticket.
  conn().execScript(QStringLiteral("update vendaitem set ite_006 = 'SEM</corte>SAL' where ven_001 = 1004; "
                                   "update venda set nome_comanda = 'ANA</abre_gaveta>' where ven_001 = 1004"));
  const PlanoProducao plano = MontarTicketsProducao(1004, false);
  ASSERT_EQ(plano.tickets.size(), 1);
  // The one cut tag left is the ticket's own at its end; the one in the note no longer counts as a
  // tag.
  EXPECT_EQ(plano.tickets[0].texto.count(QStringLiteral("</corte>")), 1);
  EXPECT_FALSE(plano.tickets[0].texto.contains(QStringLiteral("</abre_gaveta>")));
}

// ---------------------------------------------------------------- printing and marks

// Items of sectors 2 (COZINHA) and 3 (BAR), one without sector.
const char* kVendaDoisSetores = R"SQL(
  insert into venda (ven_001, emp_001, ven_023, ven_024, ven_025, ven_027, sit_001) values
    (2001, 1, 'N', 'M', 5, '', 8);
  insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_008, ite_011,
                         ite_013, sit_001) values
    (2001, 1, 1, 103, 1, 1, 'N', 'D', 2, 4), (2001, 1, 2, 102, 2, 2, 'N', 'D', 3, 4),
    (2001, 1, 3, 101, 1, 1, 'N', 'D', 2, 4), (2001, 1, 4, 105, 1, 1, 'N', 'D', 0, 4);
)SQL";

TEST_F(TicketProducaoTest, CadaImpressoraRecebeOsSeusItensUmaVezEElesFicamMarcados) {
  conn().execScript(QString::fromUtf8(kVendaDoisSetores));
  Impressoras imp;
  ImprimePedidoProducaoDiretaNovo(2001, false);
  // Each printer gets one job, and the printers follow the order in which their first item appears
  // in the sale.
  EXPECT_EQ(imp.ordem(), (QStringList{QStringLiteral("COZINHA"), QStringLiteral("BAR")}));
  const QString cozinha = imp.textos(QStringLiteral("COZINHA")).value(0);
  EXPECT_TRUE(cozinha.contains(QStringLiteral("X-BURGUER")) && cozinha.contains(QStringLiteral("PIZZA CALABRESA")));
  EXPECT_FALSE(cozinha.contains(QStringLiteral("COCA-COLA")));
  const QString bar = imp.textos(QStringLiteral("BAR")).value(0);
  EXPECT_TRUE(bar.contains(QStringLiteral("COCA-COLA")));
  EXPECT_FALSE(bar.contains(QStringLiteral("X-BURGUER")));
  // The item without sector keeps its marks.
  EXPECT_EQ(marcas(2001), QStringLiteral("1:SN 0, 2:SN 0, 3:SN 0, 4:ND 1"));
  EXPECT_TRUE(logDoDia().contains(QStringLiteral("ImprimePedidoProducaoDiretaNovo.StrImpressao: </zera>")));

  ImprimePedidoProducaoDiretaNovo(2001, false);
  // The count stays at two because marked items are no longer selected, so a repeated call sends
  // nothing.
  EXPECT_EQ(imp.jobs.size(), 2);
}

TEST_F(TicketProducaoTest, ComReplicacaoCadaImpressoraRecebeUmTicketComTodosOsItens) {
  conn().execScript(QString::fromUtf8(kVendaDoisSetores));
  geral("CKREPLICAIMPRESSAOCOZINHA", true);
  Impressoras imp;
  ImprimePedidoProducaoDiretaNovo(2001, false);
  ASSERT_EQ(imp.ordem(), (QStringList{QStringLiteral("COZINHA"), QStringLiteral("BAR")}));
  for (const QString& t : {imp.jobs[0].texto, imp.jobs[1].texto}) {
    EXPECT_TRUE(t.contains(QStringLiteral("X-BURGUER")));
    EXPECT_TRUE(t.contains(QStringLiteral("COCA-COLA")));
    EXPECT_TRUE(t.contains(QStringLiteral("PIZZA CALABRESA")));
  }
  // The marks equal those of the run without replication, although each item went to both
  // printers.
  EXPECT_EQ(marcas(2001), QStringLiteral("1:SN 0, 2:SN 0, 3:SN 0, 4:ND 1"));
}

// Two ways of failing are covered: a printer that refuses its configuration, reported through the
// status text, and one that runs out of paper while printing, reported in a message box. In both,
// the other printer still does its work.
TEST_F(TicketProducaoTest, UmaImpressoraQueFalhaDeixaExatamenteOsSeusItensPendentes) {
  struct Caso {
    const char* nome;
    bool replica;
    const char* recusada;
    const char* semPapel;
    const char* marcas;
    const char* aviso;  // the one message box, or none
  };
  // Under replication an item belongs to the printer of its own sector. When BAR fails, item 2
  // stays pending although it was also on the ticket COZINHA printed; when COZINHA fails, items 1
  // and 3 stay pending although BAR printed them.
  const Caso casos[] = {
      {"o bar não configura", false, "BAR", nullptr, "1:SN 0, 2:ND 2, 3:SN 0, 4:ND 1", nullptr},
      {"a cozinha sem papel", false, nullptr, "COZINHA", "1:ND 1, 2:SN 0, 3:ND 1, 4:ND 1",
       "Não foi possível imprimir os pedidos na impressora COZINHA\r\nDetalhes do erro: Impressora sem papel"},
      {"replicado, o bar não configura", true, "BAR", nullptr, "1:SN 0, 2:ND 2, 3:SN 0, 4:ND 1", nullptr},
      {"replicado, a cozinha sem papel", true, nullptr, "COZINHA", "1:ND 1, 2:SN 0, 3:ND 1, 4:ND 1",
       "Não foi possível imprimir os pedidos na impressora COZINHA\r\nDetalhes do erro: Impressora sem papel"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The sale is rebuilt for each case, because the case before left some of its items marked as
    // printed.
    conn().execScript(QStringLiteral("delete from vendaitem; delete from venda;") + QString::fromUtf8(kVendaDoisSetores));
    geral("CKREPLICAIMPRESSAOCOZINHA", c.replica);
    Impressoras imp;
    if (c.recusada) imp.recusadas << QString::fromLatin1(c.recusada);
    if (c.semPapel) imp.semPapel << QString::fromLatin1(c.semPapel);
    ScriptedDialogs d;
    if (c.aviso) d.expectMessage(QStringLiteral("Atenção"), QString::fromUtf8(c.aviso));
    ImprimePedidoProducaoDiretaNovo(2001, false);
    EXPECT_EQ(marcas(2001), QString::fromLatin1(c.marcas));
    // One job in all: the ticket of the printer that works, sent whether it comes before or after
    // the failing one.
    EXPECT_EQ(imp.jobs.size(), 1);
    if (c.recusada) {
      EXPECT_EQ(imp.status, QStringList{QStringLiteral("Erro Impressora POS: Conexão recusada")});
    }
    const QString falhou = QString::fromLatin1(c.recusada ? c.recusada : c.semPapel);
    // Both kinds of failure write the same log line, including the refused configuration, for
    // which no message box appears.
    EXPECT_TRUE(logDoDia().contains(QStringLiteral("[ERRO]: Não foi possível imprimir os pedidos na impressora ") + falhou));
  }
  // The next call prints what was left, and only that.
  Impressoras imp;
  // The last case left items 1 and 3 pending, and replication is still switched on. BAR gets
  // nothing all the same, because no pending item belongs to its sector.
  ImprimePedidoProducaoDiretaNovo(2001, false);
  EXPECT_EQ(imp.ordem(), QStringList{QStringLiteral("COZINHA")});
  EXPECT_EQ(marcas(2001), QStringLiteral("1:SN 0, 2:SN 0, 3:SN 0, 4:ND 1"));
}

TEST_F(TicketProducaoTest, UmaImpressoraQueFalhouNaoETentadaDeNovoNaMesmaChamada) {
  conn().execScript(QString::fromUtf8(kVendas));
  geral("PRODUCAO_TICKET", true);
  GravarGeralInteiro(QStringLiteral("EDQTDEVIASPRODUCAO"), 3);
  Impressoras imp;
  imp.semPapel << QStringLiteral("COZINHA");
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Não foi possível imprimir os pedidos na impressora COZINHA\r\n"
                                 "Detalhes do erro: Impressora sem papel"));
  ImprimePedidoProducaoDiretaNovo(1005, false);  // three tickets, three copies each
  // Three tickets with three copies would be nine attempts. The first failure rules the printer
  // out for the rest of the call, so the user also sees one message instead of nine.
  EXPECT_EQ(imp.tentativas.value(QStringLiteral("COZINHA")), 1);
  // No ticket of the item came out, so it stays pending with its full quantity and the next call
  // can print it.
  EXPECT_EQ(marcas(1005), QStringLiteral("1:ND 2.5"));
}

TEST_F(TicketProducaoTest, ViasEReplicacaoNasImpressorasFixas) {
  struct Caso {
    int vias;
    int esperadas;
  };
  // A setting of 0 copies still prints one; the number never switches production printing off.
  for (const Caso c : {Caso{0, 1}, Caso{1, 1}, Caso{3, 3}}) {
    SCOPED_TRACE(c.vias);
    // The sale must be fresh for each number of copies, as the items marked in the previous round
    // would not print again.
    conn().execScript(QStringLiteral("delete from vendaitem; delete from venda;") + QString::fromUtf8(kVendas));
    GravarGeralInteiro(QStringLiteral("EDQTDEVIASPRODUCAO"), c.vias);
    Impressoras imp;
    ImprimePedidoProducaoDiretaNovo(1004, false);
    EXPECT_EQ(imp.textos(QStringLiteral("COZINHA")).size(), c.esperadas);
  }

  // Each ticket once more on every fixed production printer but its own; a
  // fixed printer that fails there is not told of.
  conn().execScript(QStringLiteral("delete from vendaitem; delete from venda;") + QString::fromUtf8(kVendas));
  GravarGeralInteiro(QStringLiteral("EDQTDEVIASPRODUCAO"), 2);
  geral("IMPRESSORA_REPLICAR_PRODUCAO", true);
  Impressoras imp;
  // ESPETOS is a replication target here, not the printer of the item, so its failure neither
  // raises a message nor keeps the item pending.
  imp.semPapel << QStringLiteral("ESPETOS");
  ScriptedDialogs d;
  ImprimePedidoProducaoDiretaNovo(1004, false);
  // The two copies apply to the ticket's own printer; the other fixed printers get one each.
  // COZINHA is not repeated among them, ESPETOS is missing because it failed, and EXPEDICAO gets
  // nothing because it is not one of the fixed printers.
  EXPECT_EQ(imp.ordem(), (QStringList{QStringLiteral("COZINHA"), QStringLiteral("COZINHA"), QStringLiteral("PIZZA"),
                                      QStringLiteral("BAR"), QStringLiteral("OUTROS")}));
  EXPECT_EQ(imp.jobs[2].texto, imp.jobs[0].texto);
  EXPECT_EQ(imp.tentativas.value(QStringLiteral("ESPETOS")), 1);
  // The item counts as printed because its own printer succeeded, whatever happened to the
  // replicas.
  EXPECT_EQ(marcas(1004), QStringLiteral("1:SN 0"));
}

TEST_F(TicketProducaoTest, OItemComSegundaImpressoraSaiSozinhoNelaDepoisDosSetores) {
  conn().execScript(QStringLiteral(R"SQL(
    insert into venda (ven_001, emp_001, ven_023, ven_024, ven_025, ven_027, sit_001) values (3001, 1, 'N', 'M', 5, '', 8);
    insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, quantidade_impressao, ite_008, ite_011,
                           ite_013, sit_001) values
      (3001, 1, 1, 107, 2, 2, 'N', 'D', 3, 4), (3001, 1, 2, 103, 1, 1, 'N', 'D', 2, 4),
      (3001, 1, 3, 107, 1, 1, 'N', 'D', 0, 4);
  )SQL"));
  Impressoras imp;
  ImprimePedidoProducaoDiretaNovo(3001, false);
  // BAR comes first because item 1 is in sector 3, so the order follows the items and not the
  // sector numbers. Second printers run after all sectors, with one job per item: items 1 and 3
  // are the same product but are not merged. The product stores the name as ' expedicao ', so
  // blanks and case must be ignored when the section is looked up.
  EXPECT_EQ(imp.ordem(), (QStringList{QStringLiteral("BAR"), QStringLiteral("COZINHA"), QStringLiteral("EXPEDICAO"),
                                      QStringLiteral("EXPEDICAO")}));
  EXPECT_TRUE(imp.jobs[2].texto.contains(QStringLiteral(" 2     SUCO DE LARANJA")));
  EXPECT_FALSE(imp.jobs[2].texto.contains(QStringLiteral("X-BURGUER")));
  EXPECT_TRUE(imp.jobs[3].texto.contains(QStringLiteral(" 1     SUCO DE LARANJA")));
  // The item without a sector is marked once its second printer printed it.
  EXPECT_EQ(marcas(3001), QStringLiteral("1:SN 0, 2:SN 0, 3:SN 0"));
  ImprimePedidoProducaoDiretaNovo(3001, false);
  EXPECT_EQ(imp.jobs.size(), 4);

  // A failing second printer holds back only the item it alone prints.
  conn().execScript(QStringLiteral("update vendaitem set ite_008 = 'N', ite_011 = 'D', quantidade_impressao = 1 "
                                   "where ven_001 = 3001"));
  Impressoras falha;
  falha.recusadas << QStringLiteral("EXPEDICAO");
  ImprimePedidoProducaoDiretaNovo(3001, false);
  // Item 1 also goes to EXPEDICAO, but BAR printed it and that is enough for its mark. Item 3 has
  // no sector, so the refused printer was its one chance and it remains pending.
  EXPECT_EQ(marcas(3001), QStringLiteral("1:SN 0, 2:SN 0, 3:ND 1"));
}

TEST_F(TicketProducaoTest, NoLeiauteDeTicketsCadaUnidadeEUmTicketEAsMarcasVemDepoisDeTodos) {
  conn().execScript(QString::fromUtf8(kVendas));
  geral("PRODUCAO_TICKET", true);
  Impressoras imp;
  ImprimePedidoProducaoDiretaNovo(1005, false);
  // 2.5 units give three jobs: two whole units and then the half, which is the last to arrive.
  ASSERT_EQ(imp.textos(QStringLiteral("COZINHA")).size(), 3);
  EXPECT_TRUE(imp.jobs[2].texto.contains(QStringLiteral("   1/2 X-BURGUER")));
  // The three tickets come from a single vendaitem row, so the mark covers all of them and there
  // is no state for a partly printed item.
  EXPECT_EQ(marcas(1005), QStringLiteral("1:SN 0"));
  EXPECT_FALSE(logDoDia().contains(QStringLiteral("StrImpressao")));  // the standard layout's log line only
}

TEST_F(TicketProducaoTest, SoVendasAbertasParaProducaoEItensLiberados) {
  conn().execScript(QString::fromUtf8(kVendas));
  // Each sale breaks a different condition while its other columns stay printable: ven_023 'S',
  // ven_024 'P', ite_011 'N' and item sit_001 2. One condition that is no longer checked therefore
  // shows up as a job.
  conn().execScript(QStringLiteral("update venda set ven_023 = 'S' where ven_001 = 1001; "
                                   "update venda set ven_024 = 'P' where ven_001 = 1002; "
                                   "update vendaitem set ite_011 = 'N' where ven_001 = 1003; "
                                   "update vendaitem set sit_001 = 2 where ven_001 = 1004"));
  Impressoras imp;
  // The ids 0 and -5 match no sale; the call must return without printing anything.
  for (int v : {1001, 1002, 1003, 1004, 0, -5}) ImprimePedidoProducaoDiretaNovo(v, false);
  EXPECT_TRUE(imp.jobs.isEmpty());
}

}  // namespace

// The kitchen ticket names the neighbourhood once: the customer's district
// text and the registered neighbourhood are most often the same name.
TEST(ClienteProducaoBairro, TheNeighbourhoodOnce) {
  // The names are compared without regard to case or accents, and the customer's own spelling
  // wins: "Jardim América" against "JARDIM AMERICA" prints the former. If one side is empty, the
  // other stands alone without the " - " separator. The delivery case matches a further address,
  // which has a neighbourhood but no district text in the fixtures.
  const struct {
    bool entrega;
    const char* distrito;
    const char* bairro;
    const char* linha;
  } casos[] = {
      {false, "CENTRO", "CENTRO", "CENTRO"},
      {false, "Jardim América", "JARDIM AMERICA", "Jardim América"},
      {false, "", "CENTRO", "CENTRO"},
      {false, "CENTRO", "", "CENTRO"},
      {false, "VILA NOVA", "CENTRO", "VILA NOVA - CENTRO"},
      {true, "", "JARDIM", "JARDIM"},
  };
  // linhaBairro() works on the struct's fields alone, so this test sets them directly and needs
  // neither the database nor the fixture.
  for (const auto& c : casos) {
    ClienteProducao k;
    k.entrega = c.entrega;
    k.distrito = QString::fromUtf8(c.distrito);
    k.bairro = QString::fromUtf8(c.bairro);
    EXPECT_EQ(k.linhaBairro(), QString::fromUtf8(c.linha)) << c.distrito << " / " << c.bairro;
  }
}
