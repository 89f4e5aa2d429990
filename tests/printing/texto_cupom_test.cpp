// The layout helpers and the receipt blocks.
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/MemTable.h"
#include "platform/devices/PosPrinterTags.h"
#include "printing/TextoCupom.h"
#include "shell/SqlHelpers.h"
#include "shell/util_apoio.h"
#include "TestDatabase.h"

namespace {

// Pins the exact text of the receipt helpers, blanks, line breaks and printer tags included. The
// first tests call the pure layout functions with tables of cases; the rest use a fixture that
// seeds customers, addresses, users and payment forms once, and empties the sales before each
// test. Each database test inserts the sales it needs and then asks for a block by sale number.
// Where a block needs the caller's query, the fixture's in-memory table stands in for it.
QString u(const char* s) { return QString::fromUtf8(s); }
QString brancos(int n) { return QString(n, QLatin1Char(' ')); }

// ----------------------------------------------------------------- layout helpers

TEST(TextoCupomLayout, RepetirCaractere) {
  EXPECT_EQ(RepetirCaractere(QLatin1Char('-'), 5), u("-----"));
  // A count of zero or below gives an empty string, so callers may pass a computed width minus a
  // length without checking its sign.
  EXPECT_EQ(RepetirCaractere(QLatin1Char('-'), 0), QString());
  EXPECT_EQ(RepetirCaractere(QLatin1Char('-'), -3), QString());
}

TEST(TextoCupomLayout, AlinharTexto) {
  struct Caso {
    const char* texto;
    const char* alinhamento;
    int largura;
    const char* preenchimento;
    const char* esperado;
  };
  // C splits the padding with the odd blank on the right: abc in 8 gets 2 before and 3 after. Text
  // longer than the width keeps its left part whatever the letter, even an unknown one, while a
  // short text with an unknown letter comes back without padding. Only the first character of the
  // fill is used, and an empty fill means a blank. Widths count characters, not bytes, so ção in 5
  // gets 2 blanks.
  const Caso casos[] = {
      {"abc", "C", 8, " ", "  abc   "},
      {"abc", "C", 7, " ", "  abc  "},
      {"abc", "C", 4, " ", "abc "},
      {"abc", "D", 8, " ", "     abc"},
      {"abc", "E", 8, " ", "abc     "},
      {"abc", "E", 2, " ", "ab"},
      {"abc", "D", 2, " ", "ab"},
      {"abc", "C", 2, " ", "ab"},
      {"abc", "X", 2, " ", "ab"},
      {"abc", "X", 8, " ", "abc"},
      {"abc", "e", 8, " ", "abc"},  // the letters are upper case
      {"12,50", "D", 10, ".-", ".....12,50"},
      {"TOTAL", "C", 11, "*", "***TOTAL***"},
      {"", "E", 3, " ", "   "},
      {"abc", "E", 0, " ", ""},
      {"abc", "D", -1, " ", ""},
      {"ção", "D", 5, " ", "  ção"},
      {"abc", "E", 5, "", "abc  "},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(AlinharTexto(u(c.texto), u(c.alinhamento), c.largura, u(c.preenchimento)), u(c.esperado))
        << c.texto << " " << c.alinhamento << " " << c.largura;
  EXPECT_EQ(AlinharTexto(u("abc"), u("D"), 6), u("   abc"));  // blank by default
}

TEST(TextoCupomLayout, FormatarTextoColunas) {
  struct Caso {
    const char* texto;
    int largura;
    const char* prefixo;
    const char* sufixo;
    QString esperado;
  };
  // The width covers the text column alone; prefix and suffix come on top of it, on the first line
  // only. Later lines replace them with blanks of the same length: with "1 x " and " 9,90", the k
  // left over from 11 characters gets 4 blanks before it, 9 to fill the column and 5 for the
  // suffix. A text of exactly two widths yields two lines with no empty third, and width 0 drops
  // the text but keeps prefix and suffix.
  const Caso casos[] = {
      {"abcdefghijk", 10, "", "", u("abcdefghij\r\nk") + brancos(9)},
      {"abcdefghijk", 10, "1 x ", " 9,90", u("1 x abcdefghij 9,90\r\n    k") + brancos(9) + brancos(5)},
      {"Pizza", 10, "> ", "|", u("> Pizza     |")},
      {"abcdefghijklmnopqrst", 10, "", "", u("abcdefghij\r\nklmnopqrst")},
      {"", 4, "[", "]", u("[    ]")},
      {"abcdefg", 3, "", "#", u("abc#\r\ndef \r\ng   ")},
      {"abc", 0, "<", ">", u("<>")},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FormatarTextoColunas(u(c.texto), c.largura, u(c.prefixo), u(c.sufixo)), c.esperado)
        << c.texto << " " << c.largura;
}

TEST(TextoCupomLayout, TextoComCodigos) {
  struct Caso {
    QString texto;
    const char* esperado;
  };
  // Each character is followed by one blank, so a blank in the text shows as part of a run of
  // three. Control characters, both quotes, the backtick, 127 and anything beyond ASCII become #
  // and the decimal code of the character, not of its UTF-8 bytes: the euro sign is a single
  // #8364.
  const Caso casos[] = {
      {u("A1 b"), "A 1   b "},
      {u("\t"), "#9 "},
      {u("é"), "#233 "},
      {u("\r\n"), "#13 #10 "},
      {u("a\"b"), "a #34 b "},
      {u("'`"), "#39 #96 "},
      {u("!#$%&()_~"), "! # $ % & ( ) _ ~ "},
      {QString(QChar(127)), "#127 "},
      {u("€"), "#8364 "},
      {QString(), ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(TextoComCodigos(c.texto), u(c.esperado)) << qPrintable(c.texto);
}

TEST(TextoCupomLayout, MontarEnderecoCupomBreaksAtBlanksWithin24) {
  // The arguments are not in printing order: the text runs street, number, district, complement,
  // city, reference. The blank at a break stays at the end of its line and counts towards the 24:
  // "Apto 12 Campinas Perto " is 23 long, so "da" moves down.
  EXPECT_EQ(
      MontarEnderecoCupom(u("Rua das Flores"), u("Apto 12"), u("100"), u("Perto da praça"), u("Campinas"), u("Centro")),
      u("ENDEREÇO: Rua das \r\nFlores,100 - Centro \r\nApto 12 Campinas Perto \r\nda praça"));
  // A word longer than a line is cut at 24 characters.
  EXPECT_EQ(MontarEnderecoCupom(u("Avenidaextraordinariamentelonga"), QString(), u("1"), QString(), QString(), u("B")),
            u("ENDEREÇO: \r\nAvenidaextraordinariamen\r\ntelonga,1 - B   "));
  // Empty parts leave their separators behind, hence the dash and the trailing blanks.
  EXPECT_EQ(MontarEnderecoCupom(u("R"), QString(), u("1"), QString(), QString(), QString()), u("ENDEREÇO: R,1 -    "));
}

TEST(TextoCupomLayout, MontarLinhaSegundaVia) {
  EXPECT_EQ(MontarLinhaSegundaVia(false, 40), QString());
  // The 10 characters of the mark are centred in the given width: 20 leaves 5 blanks on each side,
  // and 11 puts its single blank on the right.
  EXPECT_EQ(MontarLinhaSegundaVia(true, 20), u("     ** 2a. VIA     \r\n"));
  EXPECT_EQ(MontarLinhaSegundaVia(true, 11), u("** 2a. VIA \r\n"));
}

// ----------------------------------------------------------------- receipt blocks

class TextoCupomBanco : public kvtest::DbTest {
 protected:
  // Runs once for the suite, so tests must not depend on changes to these rows. Two users share
  // the name Maria, and the stored purchase counter of customer 7 is 3, a number the sales in
  // these tests never reach, so a block that printed it would be noticed.
  static void SetUpTestSuite() {
    kvtest::DbTest::SetUpTestSuite();
    auto c = database().connect();
    kvtest::garantirEsquemaVenda(*c);
    c->execScript(QStringLiteral(R"SQL(
      insert into bairro (bai_001, emp_001, bai_002) values (5, 1, 'Centro'), (6, 1, 'Jardim América');
      insert into usuarios (usu_001, usu_002, usu_003) values (2, 'Maria', 'maria'), (3, 'João', 'joao'),
        (4, 'Maria', 'maria2');
      insert into clientes (cli_001, emp_001, cli_002, cep_004, cli_007, cli_008, cli_009, cli_012, celular1,
                            cidade_desc, bai_001, qtde_compra)
        values (7, 1, 'Ana Souza', 'Rua das Flores', 'Perto da praça', '100', 'Apto 12', '(19) 3232-1000',
                '(19) 99999-0000', 'Campinas', 5, 3);
      insert into clientes_enderecos (id, cliente, endereco, numero, bairro, complemento, referencia, cidade)
        values (40, 7, 'Av. Brasil', '2000', 6, 'Casa 2', 'Esquina', 'Valinhos');
      insert into formapgto (for_001, emp_001, for_002, sfi_codigo, sit_001, imprimir_maquineta)
        values (20, 1, 'CARTAO', 3, 4, true), (21, 1, 'DINHEIRO 2', 1, 4, false);
    )SQL"));
  }

  // Items are deleted before the sales they belong to. The caller's query is then rebuilt with one
  // posted row, which stays current for the blocks that read the district from it.
  void SetUp() override {
    kvtest::DbTest::SetUp();
    ExecutarSQL(QStringLiteral("delete from vendaitem"));
    ExecutarSQL(QStringLiteral("delete from venda"));
    qrVenda.clearFields();
    qrVenda.addField(QStringLiteral("bairro"), db::FieldType::String, 60);
    qrVenda.CreateDataSet();
    qrVenda.Append();
    qrVenda.FieldByName(QStringLiteral("bairro")).setAsString(u("Centro"));
    qrVenda.Post();
  }

  // Inserts a sale with user 2, Maria, as attendant. The extra text is the SET list of a second
  // statement, so one string can change several columns, the attendant included; customer 0 stands
  // for a sale without a customer.
  void venda(int id, int cliente, const char* extra = "") {
    ExecutarSQL(QStringLiteral("insert into venda (ven_001, emp_001, cli_001, usu_001_1) values (%1, 1, %2, 2)")
                    .arg(id)
                    .arg(cliente));
    if (*extra) ExecutarSQL(QStringLiteral("update venda set %1 where ven_001 = %2").arg(u(extra)).arg(id));
  }

  db::MemTable qrVenda;
};

// The address of customer 7 as MontarEnderecoCupom wraps it, shared by the blocks that print the
// customer's own address.
const char* kEnderecoAna = "ENDEREÇO: Rua das \r\nFlores,100 - Centro \r\nApto 12 Campinas Perto \r\nda praça";

// The first phone is padded to 30 columns, 14 characters and 16 blanks, before the second one. The
// purchase count is 1 because it comes from the sales in the table, not from the stored counter of
// 3.
QString linhasTelefones() {
  return u("<n>TELEFONES.: </n>\r\n(19) 3232-1000") + brancos(16) + u(" (19) 99999-0000\r\nN. Compras: 1\r\n");
}

TEST_F(TextoCupomBanco, CustomerBlockOfTheCheckoutReceipt) {
  venda(1, 7);
  EXPECT_EQ(MontarDadosClienteCupom(1, &qrVenda, u("P")), u("</zera>\r\n<n>CLIENTE: Ana Souza</n>\r\n<n>") +
                                                              u(kEnderecoAna) + u("</n> \r\n") + linhasTelefones() +
                                                              u("</n>\r\n"));
}

TEST_F(TextoCupomBanco, CustomerBlockOfTheCounterAndTableReceipts) {
  venda(1, 7);
  // Without a type, the block opens with the district padded to 40 columns, 6 characters and 34
  // blanks, and sets name and address in the enlarged tag; type P above has neither.
  EXPECT_EQ(MontarDadosClienteCupom(1, &qrVenda, QString()),
            u("</zera>\r\n<n>Centro") + brancos(34) + u("\r\n</n><n><e>CLIENTE: Ana Souza</n></e>\r\n<n><e>") +
                u(kEnderecoAna) + u("</e></n> \r\n") + linhasTelefones() + u("</n>\r\n"));
}

TEST_F(TextoCupomBanco, DeliveryBlockWithAnExtraAddress) {
  venda(1, 7, "cliente_endereco = 40, b_taxa_entrega = true");
  // With an extra address, district, street, number, complement, city and reference come from row
  // 40, so the district is Jardim América although both the query and the customer say Centro.
  // Name and phones still come from the customer.
  EXPECT_EQ(MontarDadosClienteCupom(1, &qrVenda, u("D")),
            u("</zera>\r\n<n>Jardim América") + brancos(26) +
                u("\r\n</n><n>CLIENTE: Ana Souza</n>\r\n<n><e>ENDEREÇO: Av. \r\nBrasil,2000 - Jardim \r\n"
                  "América Casa 2 Valinhos \r\nEsquina</e></n> \r\n") +
                linhasTelefones() + u("</n>\r\n"));
}

TEST_F(TextoCupomBanco, DeliveryBlockWithTheDeliveryFee) {
  // An extra address of 0 means none: the customer's own address is used and the district is
  // centred between dashes instead of padded.
  venda(1, 7, "cliente_endereco = 0, b_taxa_entrega = true");
  EXPECT_EQ(MontarDadosClienteCupom(1, &qrVenda, u("D")),
            u("</zera>\r\n<ce><n><e>-Centro-</e></n></ce>\r\n<n>CLIENTE: Ana Souza</n>\r\n<n><e>") + u(kEnderecoAna) +
                u("</e></n> \r\n") + linhasTelefones() + u("</n>\r\n"));
}

TEST_F(TextoCupomBanco, DeliveryBlockTakenAtTheCounter) {
  venda(1, 7, "b_taxa_entrega = false");
  const QString bloco = MontarDadosClienteCupom(1, &qrVenda, u("D"));
  // Without the delivery fee the order counts as collected: address, phones and district are left
  // out, but the purchase count stays.
  EXPECT_EQ(bloco, u("</zera><n>CLIENTE: Ana Souza</n>\r\nN. Compras: 1\r\nRETIRADA NO BALCAO\r\n</n>\r\n"));
  EXPECT_FALSE(bloco.contains(u("ENDEREÇO")));
}

TEST_F(TextoCupomBanco, CustomerBlockWithoutCustomerOrRow) {
  venda(1, 0);
  EXPECT_EQ(MontarDadosClienteCupom(1, &qrVenda, u("P")), QString());
  EXPECT_EQ(MontarDadosClienteCupom(99, &qrVenda, u("P")), QString());  // no sale
  venda(2, 555);                                                        // the customer row was deleted
  // A sale that names a customer but cannot load the data still returns the closing tag, unlike a
  // sale without a customer, which returns nothing. Callers therefore can't take a non-empty block
  // as proof that a customer was found.
  EXPECT_EQ(MontarDadosClienteCupom(2, &qrVenda, u("P")), u("</n>\r\n"));
  venda(3, 7);  // without the caller's query
  EXPECT_EQ(MontarDadosClienteCupom(3, nullptr, u("P")), u("</n>\r\n"));
}

TEST_F(TextoCupomBanco, WaitersAndAttendant) {
  venda(1, 0);
  // João serves two items and one item has no waiter, so the list must drop the repeat and skip
  // the null.
  ExecutarSQL(
      QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, gar_001) values "
                     "(1, 1, 1, 3), (1, 1, 2, 2), (1, 1, 3, 4), (1, 1, 4, null), (1, 1, 5, 3)"));
  QString texto = u("ITENS");
  MontarGarconsAtendenteCupom(1, true, false, texto);
  EXPECT_EQ(texto, u("ITENS\r\nGarçom: João,Maria\r\n"));  // two waiters named Maria: once

  venda(2, 0);
  texto = u("ITENS");
  MontarGarconsAtendenteCupom(2, true, true, texto);
  // A sale with no items leaves the caller's text untouched, with no empty waiter label.
  EXPECT_EQ(texto, u("ITENS"));

  // Waiters are appended to the text, but the attendant replaces it: ITENS is gone afterwards. The
  // third argument chooses between a dashed rule and a bare line break before the name, and an
  // unknown sale still prints the label with an empty name.
  MontarGarconsAtendenteCupom(1, false, true, texto);
  EXPECT_EQ(texto, u("--------------------------------\r\nAtendente: Maria\r\n"));
  MontarGarconsAtendenteCupom(1, false, false, texto);
  EXPECT_EQ(texto, u("\r\nAtendente: Maria\r\n"));
  MontarGarconsAtendenteCupom(99, false, false, texto);
  EXPECT_EQ(texto, u("\r\nAtendente: \r\n"));
}

TEST_F(TextoCupomBanco, MontarLinhaOrigemPedido) {
  struct Caso {
    const char* colunas;
    bool ifood, site;
    const char* texto;
  };
  // The channel alone sets the flags, 1 for IFOOD and 2 for SITE. The number printed is
  // id_ifood_novo, while pedido_ifood only decides whether there is a line: when it is null the
  // flag stays true and the text is empty.
  const Caso casos[] = {
      {"canal = 1, pedido_ifood = '123', id_ifood_novo = '9A7'", true, false, "Pedido IFOOD - 9A7\r\n"},
      {"canal = 1, pedido_ifood = null, id_ifood_novo = '9A7'", true, false, ""},
      {"canal = 2, pedido_ifood = '55', id_ifood_novo = '55'", false, true, "Pedido SITE - 55\r\n"},
      {"canal = 0, pedido_ifood = '55', id_ifood_novo = '55'", false, false, ""},
      {"canal = 3, pedido_ifood = '55', id_ifood_novo = '55'", false, false, ""},
  };
  int id = 1;
  for (const Caso& c : casos) {
    venda(id, 0, c.colunas);
    // The outputs start with the opposite flags and an old text, so a function that left any of
    // them unwritten would fail, even in the cases that print nothing.
    bool ifood = !c.ifood, site = !c.site;
    QString texto = u("antigo");
    MontarLinhaOrigemPedido(id, ifood, site, texto);
    EXPECT_EQ(ifood, c.ifood) << c.colunas;
    EXPECT_EQ(site, c.site) << c.colunas;
    EXPECT_EQ(texto, u(c.texto)) << c.colunas;
    ++id;
  }
}

// Names, addresses, phones, districts and order numbers are data: whatever
// printer tags they hold print as text, and only the block's own tags become
// commands (no drawer, no cut, no printer reset).
TEST_F(TextoCupomBanco, TagsInTheDataNeverBecomeCommands) {
  const char* kHostil = "Ana</abre_gaveta></corte></reset>";
  ExecutarSQL(u("insert into bairro (bai_001, emp_001, bai_002) values (9, 1, '</corte>Vila')"));
  ExecutarSQL(u("insert into clientes (cli_001, emp_001, cli_002, cep_004, cli_007, cli_008, cli_009, cli_012, "
                "celular1, cidade_desc, bai_001) values (9, 1, '%1', 'Rua </corte> A', '</reset>', '1', "
                "'</abre_gaveta>', '</abre_gaveta2>', '<qrcode>x</qrcode>', '</corte_total>', 9)")
                  .arg(u(kHostil)));
  ExecutarSQL(u("insert into clientes_enderecos (id, cliente, endereco, numero, bairro, complemento, referencia, "
                "cidade) values (41, 9, '</corte_parcial>', '2', 9, '</abre_gaveta>', '</reset>', 'X')"));
  ExecutarSQL(u("insert into usuarios (usu_001, usu_002, usu_003) values (9, '</abre_gaveta>Leo', 'leo')"));
  // The district can also reach a block through the caller's query, so that row gets a tag too.
  qrVenda.Edit();
  qrVenda.FieldByName(u("bairro")).setAsString(u("</corte>Vila"));
  qrVenda.Post();
  struct Caso {
    const char* nome;
    const char* venda;
    // The block is built by a function because its sale doesn't exist yet when the table is
    // filled; the loop inserts it just before the call.
    std::function<QString()> bloco;
  };
  const std::vector<Caso> casos = {
      {"checkout", "", [this] { return MontarDadosClienteCupom(1, &qrVenda, u("P")); }},
      {"counter and table", "", [this] { return MontarDadosClienteCupom(1, &qrVenda, QString()); }},
      {"delivery address", "cliente_endereco = 41, b_taxa_entrega = true",
       [this] { return MontarDadosClienteCupom(1, &qrVenda, u("D")); }},
      {"delivery fee", "b_taxa_entrega = true", [this] { return MontarDadosClienteCupom(1, &qrVenda, u("D")); }},
      {"taken at the counter", "b_taxa_entrega = false", [this] { return MontarDadosClienteCupom(1, &qrVenda, u("D")); }},
      {"waiters", "", [] {
         QString t;
         MontarGarconsAtendenteCupom(1, true, false, t);
         return t;
       }},
      {"attendant", "usu_001_1 = 9", [] {
         QString t;
         MontarGarconsAtendenteCupom(1, false, true, t);
         return t;
       }},
      {"online order", "canal = 1, pedido_ifood = '1', id_ifood_novo = '</abre_gaveta>'", [] {
         bool ifood = false, site = false;
         QString t;
         MontarLinhaOrigemPedido(1, ifood, site, t);
         return t;
       }},
  };
  dev::TOpcoesTraducao epson;
  epson.modelo = dev::ppEscPosEpson;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Every case reuses sale 1, so the previous one has to go before the insert.
    ExecutarSQL(u("delete from vendaitem; delete from venda"));
    venda(1, 9, c.venda);
    ExecutarSQL(u("insert into vendaitem (ven_001, emp_001, ite_001, gar_001) values (1, 1, 1, 9)"));
    const QString bloco = c.bloco();
    // An empty block would pass all the checks for absent commands below without testing anything.
    ASSERT_FALSE(bloco.isEmpty());
    const QByteArray b = dev::TraduzirTagsPos(bloco, epson, dev::TModoTags::Traduzir);
    EXPECT_FALSE(b.contains("\x1bp")) << b.toStdString();     // drawer
    EXPECT_FALSE(b.contains("\x1b@")) << b.toStdString();     // printer reset
    EXPECT_FALSE(b.contains("\x1dV")) << b.toStdString();     // cut
    EXPECT_FALSE(b.contains("\x1d(k")) << b.toStdString();    // QR code
    // The tag has to survive as readable characters; a block that merely dropped the data would
    // pass the checks above but not this one.
    EXPECT_TRUE(b.contains("</abre_gaveta") || b.contains("</corte")) << b.toStdString();  // printed as text
  }
}

TEST_F(TextoCupomBanco, PaymentWalksStopOnTheFirstMatch) {
  db::MemTable pagamentos;
  pagamentos.addField(QStringLiteral("ID_FORMAPGTO"), db::FieldType::Integer);
  pagamentos.CreateDataSet();
  for (int forma : {20, 1, 21}) {
    pagamentos.Append();
    pagamentos.FieldByName(QStringLiteral("ID_FORMAPGTO")).setAsInteger(forma);
    pagamentos.Post();
  }
  EXPECT_TRUE(PossuiPagamentoDinheiro(pagamentos));  // DINHEIRO (1) of the seed
  // The walk leaves the cursor on the match, here the second of the forms 20, 1 and 21, so callers
  // can't rely on their earlier position.
  EXPECT_EQ(pagamentos.RecNo(), 2);
  EXPECT_TRUE(ImprimeMaquinetaPagamento(pagamentos));
  // The card is found at record 1 although the cursor stood on 2, which shows that the walk starts
  // again from the top.
  EXPECT_EQ(pagamentos.RecNo(), 1);

  pagamentos.First();
  pagamentos.Delete();  // the card
  EXPECT_FALSE(ImprimeMaquinetaPagamento(pagamentos));
  // Without a match the walk runs past the last record and leaves the table at its end.
  EXPECT_TRUE(pagamentos.Eof());
}

TEST_F(TextoCupomBanco, DeliveryFeeAndPurchaseCount) {
  venda(1, 7, "b_taxa_entrega = true");
  venda(2, 7, "b_taxa_entrega = null");
  EXPECT_TRUE(VendaComTaxaEntrega(1));
  // A null fee and a missing sale both read as no fee.
  EXPECT_FALSE(VendaComTaxaEntrega(2));
  EXPECT_FALSE(VendaComTaxaEntrega(99));
  // Each order of the customer once, whatever the stored counter says (3); a
  // cancelled one not.
  venda(3, 7, "sit_001 = 2");
  // Sales 1 and 2 count and sale 3, cancelled by its status, doesn't.
  EXPECT_EQ(BuscarQuantidadeComprasCliente(7), 2);
  EXPECT_EQ(BuscarQuantidadeComprasCliente(0), 0);
  // The sign is not ignored: -7 finds nothing although customer 7 has orders.
  EXPECT_EQ(BuscarQuantidadeComprasCliente(-7), 0);
  EXPECT_EQ(BuscarQuantidadeComprasCliente(999), 0);
}

}  // namespace
