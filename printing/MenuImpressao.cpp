// The main form's printing services (see MenuImpressao.h).
#include "printing/MenuImpressao.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

#include "platform/app/AppPaths.h"
#include "platform/db/Query.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ColunasCupom.h"
#include "printing/TextoCupom.h"
#include "printing/VisualizaRelatorioTexto.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"

using namespace cupom;

namespace {

// Alignment D with 0 as the fill character. The scale lines are read by position, so their numbers
// have to fill the whole field: code 12 in 6 places becomes 000012.
QString Dzeros(const QString& t, int n) { return AlinharTexto(t, QStringLiteral("D"), n, QStringLiteral("0")); }

// The order-slip message (when there is one) and the cut that end every receipt.
QString FimCupom(const QString& mensagemComanda) {
  // Shared by both receipts. The trim serves the test alone, so a message made of blanks counts as
  // none, while a real one is printed with its own blanks. The line break and the cut follow in
  // either case.
  QString t;
  if (!mensagemComanda.trimmed().isEmpty()) t += CRLF + QStringLiteral("<ce><e><n>") + mensagemComanda + CRLF;
  return t + CRLF + QStringLiteral("</corte>");
}

// ---------------------------------------------------------------- conference receipt (42)
//
// The receipt is composed from the data sets and the context alone: the
// sections below read fields, never the database.

struct Cupom {
  // References, not copies: the caller's data and context must outlive this object, which holds
  // for the builders below because they create it as a local of one call.
  const DadosCupomPOS& d;
  const ContextoCupomPOS& ctx;
  // The same data set as d.dsVenda. The constructor dereferences that pointer, so a receipt cannot
  // be built without a sale data set, and the sections read whatever row it stands on.
  db::DataSet& v;
  // The constructor upper-cases it, so the comparisons below can use capitals alone.
  QString K;  // kind of sale, upper case
  Cupom(const DadosCupomPOS& dados, const ContextoCupomPOS& contexto)
      : d(dados), ctx(contexto), v(*dados.dsVenda), K(texto(*dados.dsVenda, "tipo_venda").toUpper()) {}
  // M and C are treated alike on the conference receipt: description, opening and closing times,
  // service fee, cover charge and total per person. LerContextoCupomPOS repeats this test when it
  // decides whether to read the times, so both must change together.
  bool mesa() const { return K == QLatin1String("M") || K == QLatin1String("C"); }
  // Matches the single letter alone. The spelling DELIVERY is tested separately where it matters,
  // in the short receipt's header and in LerContextoCupomPOS.
  bool delivery() const { return K == QLatin1String("D"); }
};

// Kept as a constant because it starts the receipt in two places: in CupomConferencia, and again
// in EntregaConferencia, whose text replaces what was built before it.
const QString kInicioConferencia = QStringLiteral("</zera>") + CRLF +
                                   QStringLiteral("</ce><n>*** CUPOM PARA SIMPLES CONFERENCIA ***") + CRLF +
                                   QStringLiteral("</ce>*** NAO É DOCUMENTO FISCAL *** </n>") + CRLF;

// The flag that empties this block also stops LerContextoCupomPOS from querying the company, so
// the context fields are blank whenever it is set. Loosening one test without the other would
// print labels without values.
QString EmpresaConferencia(const Cupom& c) {
  if (c.d.suprimir_cabecalho_rodape_cupom) return QString();
  const ContextoCupomPOS& e = c.ctx;
  // The address and its number share a line of 34 + 8 = 42 columns, the full width of this
  // receipt.
  return QStringLiteral("</ae>") + e.empresaFantasia + CRLF + QStringLiteral("CNPJ: ") + E(e.empresaCnpj, 40) + CRLF +
         E(e.empresaEndereco, 34) + E(e.empresaNumero, 8) + CRLF + E(e.empresaBairro, 40) + CRLF +
         QStringLiteral("FONE: ") + E(e.empresaFone, 40) + CRLF + REGRA;
}

// Four layouts chosen by the kind of sale: M or C, D, P, and one for all the rest. Whatever this
// returns for a delivery is discarded when customer rows exist, because EntregaConferencia takes
// its place.
QString CabecalhoVendaConferencia(const Cupom& c) {
  db::DataSet& v = c.v;
  QString t;
  if (c.mesa()) {
    t += QStringLiteral("<n>") + texto(v, "descricao_mesa") + QStringLiteral("</n>") + CRLF;
    // The times come from the context, already formatted as text, since the sections do not query
    // the database. They are filled for this receipt just when the sale is M or C.
    t += QStringLiteral("Abertura: ") + c.ctx.abertura + CRLF;
    t += QStringLiteral("Fechamento: ") + c.ctx.fechamento + CRLF;
  } else if (c.delivery()) {
    // Reached with visible effect by a delivery without customer rows. With the header suppressed
    // such a sale prints nothing here and goes straight to the items.
    if (!c.d.suprimir_cabecalho_rodape_cupom) {
      t += QStringLiteral("<n>Venda: ") + texto(v, "nro_venda") + QStringLiteral("</n>") + CRLF;
      t += QStringLiteral("Data: ") + dataHora(v, "data_abertura") + CRLF;
      t += QStringLiteral("Cupom: ") + texto(v, "numero_cupom") + CRLF;
    }
  } else if (c.K == QLatin1String("P")) {
    t += QStringLiteral("<n>Venda:") + texto(v, "nro_venda") + QStringLiteral("</n>") + CRLF;
    t += QStringLiteral("Cupom: ") + texto(v, "numero_cupom") + CRLF;
    t += QStringLiteral("Data: ") + dataHora(v, "data_abertura") + CRLF;
    t += QStringLiteral("Operador: ") + dev::EscaparTagsPos(c.ctx.operador) + CRLF;
    t += QStringLiteral("Vendedor: ") + texto(v, "nome_vendedor") + CRLF;
    t += REGRA;
  } else {
    t += QStringLiteral("<n>Cupom: ") + texto(v, "numero_cupom") + QStringLiteral("</n>") + CRLF;
    t += QStringLiteral("Operador: ") + dev::EscaparTagsPos(c.ctx.operador) + CRLF;
    t += REGRA;
  }
  return t;
}

// The customer lines of a sale that is not a delivery.
QString ClienteConferencia(db::DataSet& cli) {
  // Appended after the sale header rather than replacing it, and closed by a rule so that the item
  // heading starts on a clean line.
  return QStringLiteral("Cliente:  ") + texto(cli, "nome") + CRLF + QStringLiteral("Endereço: ") + texto(cli, "endereco") +
         CRLF + QStringLiteral("Bairro:   ") + texto(cli, "bairro") + CRLF + QStringLiteral("Cidade:   ") +
         texto(cli, "cidade_desc") + CRLF + QStringLiteral("Telefone: ") + texto(cli, "telefone1") + CRLF +
         QStringLiteral("CPF:      ") + texto(cli, "cpf") + CRLF + REGRA;
}

// A delivery with a customer: this block takes the place of company and header.
QString EntregaConferencia(const Cupom& c, db::DataSet& cli) {
  // Two sources are mixed here: the customer's name, the street and the note come from the sale,
  // while number, complement, district, city, reference and telephones come from the customer row.
  db::DataSet& v = c.v;
  QString t = kInicioConferencia + QStringLiteral("</ae>");
  // A delivery sale without the delivery fee flag is one the customer collects, so the slip says
  // so before the address block.
  if (!v.FieldByName(QStringLiteral("b_taxa_entrega")).AsBoolean()) t += QStringLiteral("RETIRADA NO BALCÃO") + CRLF;
  t += REGRA;
  t += QStringLiteral("<n>CLIENTE: </n>") + texto(v, "nome_cliente") + CRLF;
  t += QStringLiteral("<n>END.: </n>") + texto(v, "endereco") + CRLF;
  t += QStringLiteral("<n>NRO.: </n>") + E(texto(cli, "endereco_numero"), 10) + QStringLiteral("<n>COMPL.: </n>") +
       E(texto(cli, "endereco_complemento"), 10) + CRLF;
  t += QStringLiteral("<n>BAIRRO: </n>") + E(texto(cli, "bairro"), 38) + CRLF;
  t += QStringLiteral("<n>CIDADE: </n>") + E(texto(cli, "cidade_desc"), 38) + CRLF;
  t += QStringLiteral("<n>PONTO DE REFERÊNCIA: </n>") + texto(cli, "endereco_referencia") + CRLF;
  t += QStringLiteral("<n>TELEFONES.: </n>") + CRLF;
  // Two numbers of 14 columns with a blank after each take 30 of the 42 columns, which leaves 12
  // for the mobile number at the end.
  t += E(texto(cli, "telefone1"), 14) + QStringLiteral(" ") + E(texto(cli, "telefone2"), 14) + QStringLiteral(" ") +
       texto(cli, "celular1") + CRLF;
  // "OBS.: " only with a note.
  if (v.FindField(QStringLiteral("observacoes")) && !texto(v, "observacoes").trimmed().isEmpty())
    t += QStringLiteral("<n>OBS.: ") + texto(v, "observacoes") + CRLF;
  // The closing n tag at the start of this line ends the one opened by the note above, which has
  // no closing tag of its own. Moving the note elsewhere means moving this with it.
  t += QStringLiteral("</n></linha_simples>") + CRLF;
  return t;
}

// One item line in the column order of the variation.
QString LinhaItemConferencia(const Cupom& c, db::DataSet& ds, const QString& qtde) {
  // Both orders fill 42 columns. Variation 1 is description 17, price 9, quantity 7, total 9; any
  // other value puts the quantity first: 7 + 17 + 9 + 9. A change to one width has to be made up
  // by another, and the headings in ItensConferencia must follow.
  if (c.d.variacao_relatorio == 1)
    return Colunas(texto(ds, "descricao_item"), 17, QString(),
                   D(valor(ds, "vlrvenda"), 9) + D(qtde, 7) + D(valor(ds, "valor_total"), 9));
  return Colunas(texto(ds, "descricao_item"), 17, E(qtde, 7), D(valor(ds, "vlrvenda"), 9) + D(valor(ds, "valor_total"), 9));
}

// The heading is picked by the same test on variacao_relatorio as the column order in
// LinhaItemConferencia; the two have to stay in step or the titles stand over the wrong columns.
QString ItensConferencia(const Cupom& c) {
  QString t = (c.d.variacao_relatorio == 1 ? QStringLiteral("Descrição do item   Valor   Qtde.  Total")
                                           : QStringLiteral("Qtde.  Descrição do item   Valor   Total")) +
              CRLF + REGRA;
  db::DataSet& item = *c.d.dsVendaItem;
  // Starts with First because the caller may have left the cursor anywhere. The cursor stays at
  // the end afterwards.
  for (item.First(); !item.Eof(); item.Next()) {
    t += LinhaItemConferencia(c, item, quantidade(item, "qtdevenda")) + CRLF;
    // The link in vinculos.opcionaisItem ties the add-ons to the current item, so they print
    // directly below it. The callback appends to the same text, which is why it captures by
    // reference.
    PercorrerDetalhe(item, *c.d.dsVendaItemOpcional, c.d.vinculos.opcionaisItem, false, [&](db::DataSet& o) {
      t += QStringLiteral("<n>") + Colunas(texto(o, "descricao"), 40, QStringLiteral("    ")) + QStringLiteral("</n>") +
           CRLF;
    });
  }
  return t;
}

// Prints the products sold in fractions, grouped by item_fracionado. A group is recognised by
// comparing neighbouring rows, so the rows must arrive with each group together; a group split in
// two would print as two.
QString FracionadosConferencia(const Cupom& c) {
  db::DataSet& f = *c.d.dsVendaItemFracionadoRep;
  // A closed or empty set gives no text at all, not even the opening rule.
  if (!f.Active() || f.IsEmpty()) return QString();
  QString t = REGRA;
  // Starts at 0, a value the first group number is expected to differ from: a first row with group
  // 1 gets its hyphen line at once.
  int anterior = 0;
  f.First();
  while (!f.Eof()) {
    const int grupo = f.FieldByName(QStringLiteral("item_fracionado")).AsInteger();
    // Opens a group with 42 hyphens. For rows of groups 1, 1, 2 the output is hyphens, row, row,
    // rule, hyphens, row.
    if (grupo != anterior) t += QStringLiteral("</ce><n>") + QString(42, QLatin1Char('-')) + QStringLiteral("</n></ae>") + CRLF;
    // The quantity is the fraction text of the row, not the formatted quantity that ordinary items
    // use.
    t += LinhaItemConferencia(c, f, texto(f, "qtd_fracao")) + CRLF;
    PercorrerDetalhe(f, *c.d.dsVendaItemFracionadoOpcional, c.d.vinculos.opcionaisFracionado, true, [&](db::DataSet& o) {
      t += QStringLiteral("<n>") + Colunas(texto(o, "descricao"), 44, QStringLiteral("    ")) + QStringLiteral("</n>") +
           CRLF;
    });
    anterior = grupo;
    f.Next();
    // Looks ahead after moving on, so the rule falls between groups and not after the last one.
    // The Eof test comes first, which keeps the field from being compared when no row is left.
    if (!f.Eof() && f.FieldByName(QStringLiteral("item_fracionado")).AsInteger() != grupo) t += REGRA;
  }
  return t;
}

// Prints amounts as the sale row holds them; nothing is added up here. Hiding or adding a line
// therefore does not alter the total, which must already include it.
QString TotaisConferencia(const Cupom& c) {
  db::DataSet& v = c.v;
  // The fee label and the table lines of the kind of sale.
  QString F, linhaCouvert, linhaPessoas, linhaPorPessoa;
  // The three line texts stay empty for other kinds of sale, so they can be appended further down
  // without repeating this test.
  if (c.mesa()) {
    F = QStringLiteral("Taxa de serviço (+)");
    // The label fills 32 columns, then a colon and 9 columns of amount: 42 in all. The fee line
    // below uses the same split, which keeps the amounts under one another.
    linhaCouvert = Epontos(c.d.mensagem_couvert, 32) + QStringLiteral(":") + D(valor(v, "total_couvert"), 9) + CRLF;
    linhaPessoas = QStringLiteral("Qtde. de pessoas: ") + texto(v, "nro_pessoas") + CRLF;
    linhaPorPessoa = QStringLiteral("Total por pessoa: ") +
                     txt::Format(QStringLiteral("R$%.2f"), {v.FieldByName(QStringLiteral("valor_pessoa")).AsFloat()}) +
                     CRLF;
  } else if (c.delivery()) {
    F = QStringLiteral("Taxa de Entrega (+)");
  } else {
    F = QStringLiteral("Acréscimos (+)");
  }
  QString t = REGRA;
  t += QStringLiteral("Sub total.....................:") + D(valor(v, "total_itens"), 9) + CRLF;
  // The discount on items shows up in a pre-bill as well; the discount on the whole sale, tested
  // next, is left out of it. Both are skipped at zero.
  if (v.FieldByName(QStringLiteral("valor_desconto_itens")).AsFloat() > 0)
    t += QStringLiteral("    Desconto nos itens: ") + valor(v, "valor_desconto_itens") + CRLF;
  if (v.FieldByName(QStringLiteral("desconto")).AsFloat() > 0 && !c.d.Pre_Fechamento)
    t += QStringLiteral("Desconto (-)...................:") + D(valor(v, "desconto"), 9) + CRLF;
  // Printed even when the amount is zero, unlike the discounts; the label was chosen above by the
  // kind of sale.
  t += Epontos(F, 32) + QStringLiteral(":") + D(valor(v, "valor_tx"), 9) + CRLF;
  t += linhaCouvert;
  t += QStringLiteral("<n>TOTAL") +
       D(txt::Format(QStringLiteral("R$ %.2f"), {v.FieldByName(QStringLiteral("valor_total_venda")).AsFloat()}), 12) +
       QStringLiteral("</n>") + CRLF;
  t += REGRA;
  t += QStringLiteral("Qtde. de itens: ") + texto(v, "nro_itens") + CRLF;
  t += linhaPessoas;
  t += linhaPorPessoa;
  t += REGRA;
  return t;
}

// The payments and the change.
QString PagamentosConferencia(const Cupom& c) {
  // For a delivery the money has not been handed over yet, so the wording changes to what is to be
  // collected and the change asked for.
  const QString T = c.delivery() ? QStringLiteral("TROCO SOLICITADO") : QStringLiteral("TROCO");
  const QString prefixo = c.delivery() ? QStringLiteral("TOTAL EM ") : QString();
  db::DataSet& p = *c.d.dsParcelasPagamentos;
  QString t;
  // An empty payment set prints no line, and the change line below still follows unless this is a
  // pre-bill.
  for (p.First(); !p.Eof(); p.Next())
    t += E(prefixo + texto(p, "desc_formapag"), 31) + D(valor(p, "valor"), 9) + CRLF;
  // A pre-bill has no change to show. The 12 + 8 = 20 characters are expanded, each taking two
  // columns, so they cover the same 40 columns as the 31 + 9 of a payment line.
  if (!c.d.Pre_Fechamento)
    t += QStringLiteral("<n><e>") + E(T, 12) + D(valor(c.v, "valor_troco"), 8) + QStringLiteral("</e></n>") + CRLF;
  return t;
}

// The instalments on the customer's account, with the signature line.
QString ParcelasFiadoConferencia(const Cupom& c) {
  db::DataSet& r = *c.d.dsCreceberFiado;
  // Three cases print neither instalments nor signature line: a pre-bill, a set that was not
  // opened, and a sale with nothing on account.
  if (c.d.Pre_Fechamento || !r.Active() || r.IsEmpty()) return QString();
  QString t = REGRA + QStringLiteral("Documento         Vencimento         Valor") + CRLF;
  for (; !r.Eof(); r.Next()) {
    // Document 18, date 10 (dd/mm/yyyy) and amount 14 make up the 42 columns.
    t += Epontos(texto(r, "documento"), 18) +
         txt::FormatDateTime(QStringLiteral("dd/mm/yyyy"), r.FieldByName(QStringLiteral("data_vencimento")).AsDateTime()) +
         Dpontos(valor(r, "valor"), 14) + CRLF;
  }
  return t + REGRA + CRLF + CRLF + QStringLiteral("</ce>") + QString(40, QLatin1Char('_')) + CRLF +
         QStringLiteral("Assinatura do Cliente") + CRLF + QStringLiteral("</zera>");
}

// Final message, courier, footer and the order-slip message before the cut.
QString RodapeConferencia(const Cupom& c) {
  // Each part brings its own rule in front, so a missing part leaves no double rule behind. The
  // rule after them is printed in every case.
  QString t;
  if (!c.d.mensagem_final.trimmed().isEmpty())
    t += REGRA + QStringLiteral("</ce><n>") + c.d.mensagem_final + QStringLiteral("</n>") + CRLF;
  // The courier is left out of a pre-bill and when the name is blank. The name is escaped so that
  // characters of the tag language in it print as text.
  if (!c.d.Pre_Fechamento && !c.d.entregador_delivery.trimmed().isEmpty())
    t += REGRA + QStringLiteral("Entregador: ") + dev::EscaparTagsPos(c.d.entregador_delivery) + CRLF;
  t += REGRA;
  if (!c.d.suprimir_cabecalho_rodape_cupom) {
    t += C(QStringLiteral("Zandri Food"), 48) + CRLF;
    t += C(c.ctx.siteRodape, 48) + CRLF;
    t += REGRA;
  }
  return t + FimCupom(c.d.mensagem_comanda);
}

// Builds the 42-column receipt by joining the sections in printing order. The company and sale
// header are composed first, and the customer rows then decide whether they stay.
QString CupomConferencia(const DadosCupomPOS& dados, const ContextoCupomPOS& contexto) {
  const Cupom c(dados, contexto);
  QString t = kInicioConferencia + EmpresaConferencia(c) + CabecalhoVendaConferencia(c);
  if (TemLinhas(dados.dsDadosCliente)) {
    // Mind the assignment in the delivery branch: it replaces the text so far, whereas the other
    // branch adds to it. EntregaConferencia begins with the opening lines again for this reason.
    if (c.delivery())
      t = EntregaConferencia(c, *dados.dsDadosCliente);
    else
      t += ClienteConferencia(*dados.dsDadosCliente);
  }
  // C++ does not fix the order in which these calls run, only the order in which their results are
  // joined. That does no harm while each section moves the cursors of its own data sets and the
  // sale row stays where it is; a section that moved another's cursor would break this.
  return t + ItensConferencia(c) + FracionadosConferencia(c) + TotaisConferencia(c) + PagamentosConferencia(c) +
         ParcelasFiadoConferencia(c) + RodapeConferencia(c);
}

// ---------------------------------------------------------------- short receipt (48)

QString CupomResumido(const DadosCupomPOS& dados, const ContextoCupomPOS& contexto) {
  // Builds the 48-column receipt: sale header, customer, items with quantities, fractioned items
  // and the cut. Ordinary items carry no price here, and there are no totals or payments.
  const Cupom c(dados, contexto);
  db::DataSet& v = c.v;
  // Escaped once here because three of the header layouts print it.
  const QString usuario = dev::EscaparTagsPos(contexto.operador);
  const bool suprimir = dados.suprimir_cabecalho_rodape_cupom;
  QString t;

  // 1. header
  if (c.delivery() || c.K == QLatin1String("DELIVERY")) {
    // With the header suppressed, a delivery prints neither number nor date, and the receipt
    // starts with the customer or the item heading. The flag has no effect on the other kinds.
    if (!suprimir) {
      t += QStringLiteral("<n>Venda: </n>") + texto(v, "nro_venda") + QString(6, QLatin1Char(' ')) +
           QStringLiteral("<n>Data: </n>") + dataHora(v, "data_abertura") + CRLF;
      t += QStringLiteral("<n>Cupom: </n> ") + texto(v, "numero_cupom") + QString(6, QLatin1Char(' ')) +
           QStringLiteral("<n>Operador: </n>") + usuario + CRLF;
      t += REGRA;
    }
  } else if (c.K == QLatin1String("P")) {
    t += QStringLiteral("<n>Venda:") + texto(v, "nro_venda") + QStringLiteral("</n>") + CRLF;
    t += QStringLiteral("<n>Cupom: ") + texto(v, "numero_cupom") + QStringLiteral("</n>") + CRLF;
    t += QStringLiteral("Data: ") + dataHora(v, "data_abertura") + CRLF;
    t += QStringLiteral("Operador: ") + usuario + CRLF;
    t += QStringLiteral("Vendedor: ") + texto(v, "nome_vendedor") + CRLF;
    t += REGRA;
  } else {
    t += QStringLiteral("</zera><n>Venda </n>: ") + texto(v, "nro_venda") + QStringLiteral(" <n>Cupom</n>: ") +
         texto(v, "numero_cupom") + CRLF;
    // The opening time comes from the context, while the branches above take data_abertura from
    // the sale row. LerContextoCupomPOS fills it for exactly the kinds that reach this branch, so
    // a kind moved in or out of it needs the same change there.
    t += QStringLiteral("<n>Data: </n>") + contexto.abertura + CRLF;
    t += QStringLiteral("<n>Operador: </n> ") + usuario + CRLF;
    t += REGRA;
  }

  // 2. customer
  if (TemLinhas(dados.dsDadosCliente)) {
    if (!c.delivery()) {
      t += QStringLiteral("Cliente:  ") + texto(*dados.dsDadosCliente, "nome") + CRLF + REGRA;
    } else {
      t += QStringLiteral("</zera>") + REGRA + QStringLiteral("<n>CLIENTE: </n>") + texto(v, "nome_cliente") + CRLF +
           QStringLiteral("</n></linha_simples>") + CRLF + REGRA;
    }
  }

  // 3. and 4. items
  t += QStringLiteral("Qtde.     Descrição do item") + CRLF + REGRA;
  // Shared by ordinary and fractioned items. It appends to t by reference, so it has to be called
  // right after the line of the item it belongs to.
  auto opcional = [&](db::DataSet& o) {
    t += QStringLiteral("<n>") + Colunas(texto(o, "descricao"), 44, QStringLiteral("    ")) + QStringLiteral("</n>") +
         CRLF;
  };
  db::DataSet& item = *dados.dsVendaItem;
  for (item.First(); !item.Eof(); item.Next()) {
    // The quantity is right-aligned in 6 and then padded to 10, so the description starts in
    // column 11, under its title in the heading. A quantity of 12 gives four blanks, 12, four
    // blanks.
    t += QStringLiteral("<n>") + E(D(quantidade(item, "qtdevenda"), 6), 10) +
         RemoverAcentos(texto(item, "descricao_item")) + QStringLiteral("</n>") + CRLF;
    PercorrerDetalhe(item, *dados.dsVendaItemOpcional, dados.vinculos.opcionaisItem, false, opcional);
  }

  // 5. fractioned items
  db::DataSet& f = *dados.dsVendaItemFracionadoRep;
  // The set may be closed when the sale has no fractioned items, so Active is asked before
  // IsEmpty.
  if (f.Active() && !f.IsEmpty()) {
    t += REGRA;
    f.First();
    while (!f.Eof()) {
      const int grupo = f.FieldByName(QStringLiteral("item_fracionado")).AsInteger();
      // Fraction 7, description 23, price 9 and total 9 fill the 48 columns. Unlike the ordinary
      // items above, these lines do carry prices.
      t += Colunas(RemoverAcentos(texto(f, "descricao_item")), 23, E(texto(f, "qtd_fracao"), 7),
                   D(valor(f, "vlrvenda"), 9) + D(valor(f, "valor_total"), 9)) +
           CRLF;
      PercorrerDetalhe(f, *dados.dsVendaItemFracionadoOpcional, dados.vinculos.opcionaisFracionado, true, opcional);
      f.Next();
      // A rule between two groups and none after the last; rows of groups 1, 1, 2 give a single
      // rule, before the third row. As on the conference receipt, the rows of a group must be
      // adjacent.
      if (!f.Eof() && f.FieldByName(QStringLiteral("item_fracionado")).AsInteger() != grupo) t += REGRA;
    }
  }

  // 6. end. (A pre-bill prints nothing more here: no caller asks the short
  // receipt for one, and a fee label without its amount says nothing.)
  return t + REGRA + FimCupom(dados.mensagem_comanda);
}

// The suggested file name for the save dialog. Anything other than T falls to the second name, the
// same split ExportaArquivoBalanca makes for the line layout.
QString ArquivoBalanca(const QString& fabricante) {
  return fabricante == QLatin1String("T") ? QStringLiteral("ITENSMGV.txt") : QStringLiteral("CADTXT.txt");
}

}  // namespace

// ---------------------------------------------------------------- minimum stock

void AvisaEsoqueMinimo(int id_material, const QString& tipo_venda, double qtd_mov) {
  const QString tipo = tipo_venda.toUpper();
  // The key for any kind of sale not listed below; M, D, C and B replace it with their own.
  QString chave = QStringLiteral("CKAVISAESTOQUEMINIMOPDV");
  if (tipo == QLatin1String("M")) chave = QStringLiteral("CKAVISAESTOQUEMINIMOMESA");
  else if (tipo == QLatin1String("D")) chave = QStringLiteral("CKAVISAESTOQUEMINIMODELIVERY");
  else if (tipo == QLatin1String("C")) chave = QStringLiteral("CKAVISAESTOQUEMINIMOCOMANDA");
  else if (tipo == QLatin1String("B")) chave = QStringLiteral("CKAVISAESTOQUEMINIMOBALCAO");
  // Leaves before the query when the warning is switched off. A setting that does not exist counts
  // as off.
  if (!LerConfiguracaoBoolean(chave, QString(), false)) return;

  // The quantity as the decimal it shows (three places), so the comparison is the one the user reads.
  const QString qtd = txt::FormatFloat(QStringLiteral("0.###"), qtd_mov).replace(QLatin1Char(','), QLatin1Char('.'));
  auto q = NovaQuery();
  // True when the stock less the moved quantity is at or below a minimum above zero. With 12 in
  // stock, 3 moved and a minimum of 10, 9 <= 10 gives the warning. A product without a stock row
  // counts as 0 in stock, and one without a minimum does not warn. The estoque column is the
  // stored stock, without the quantity taken off.
  const QString sql = QStringLiteral(
      " select ((coalesce(stm.quantidade,0.0)-cast(:QTD as numeric)<=coalesce(m.mat_014,0.0)) and (m.mat_014>0.0)) "
      "as atingiu_minimo, "
      " m.mat_014 as minimo, coalesce(stm.quantidade, 0.0) as estoque, m.mat_003 as descricao "
      " from materiais m "
      " left join setor_estoque_material stm on stm.id_material=m.mat_001 and stm.id_empresa=m.emp_001 and "
      "stm.id_setor=m.id_setor "
      " where m.mat_001=:MAT and m.emp_001=:EMP ");
  // The values follow the order in which the parameters first appear in the text: QTD, MAT, EMP.
  // When the query gives no result the sale goes on without a message.
  if (!AbrirSQL(*q, sql, ArrayDeVariant(qtd, id_material, Projeto.iEmp))) return;
  if (!q->FieldByName(QStringLiteral("atingiu_minimo")).AsBoolean()) return;
  ui::Mensagem(txt::Format(QStringLiteral("O produto %s atingiu seu estoque mínimo!%sEstoque atual: %.3f%sEstoque mínimo: %.3f"),
                           {q->FieldByName(QStringLiteral("descricao")).AsString(), CRLF,
                            q->FieldByName(QStringLiteral("estoque")).AsFloat(), CRLF,
                            q->FieldByName(QStringLiteral("minimo")).AsFloat()}),
               QStringLiteral("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
}

// ---------------------------------------------------------------- scale item files

namespace {
// Rounds before converting, since the conversion to an integer drops the fraction: 4.35 * 100 is
// 434.99999999999994 in a double and would become 434 instead of 435.
QString PrecoCentavos(double valorUnitario) {
  return QString::number(static_cast<long long>(txt::Arredondar(valorUnitario * 100.0, 0)));
}
}  // namespace

// A line of 39 characters: code 6, P or U, description 22, price in cents 7, shelf life in days 3.
// The unit is compared with capital KG, so the caller has to pass it in upper case, as the export
// query does.
QString LinhaArquivoFilizola(const QString& codigo, const QString& descricao, double valorUnitario,
                             const QString& diasValidade, const QString& unidade) {
  return Dzeros(codigo, 6) + (unidade == QLatin1String("KG") ? QStringLiteral("P") : QStringLiteral("U")) +
         E(descricao, 22) + Dzeros(PrecoCentavos(valorUnitario), 7) + Dzeros(diasValidade, 3);
}

// A line of 258 characters when each value fits its field. Fields have no separators of their own
// and are found by position, so a change of one width shifts all that follow. The price takes 6
// digits here, against 7 in LinhaArquivoFilizola.
QString LinhaArquivoToledo(const QString& departamento, const QString& codigo, const QString& descricao,
                           double valorUnitario, const QString& diasValidade, const QString& unidade) {
  // An empty or non-numeric text converts to 0, which means no shelf life; the flag further down
  // then becomes 0.
  const bool validade = diasValidade.trimmed().toInt() > 0;
  QString l;
  l += Dzeros(departamento, 2);
  // 0 for goods sold by KG, 1 for any other unit.
  l += unidade == QLatin1String("KG") ? QStringLiteral("0") : QStringLiteral("1");
  l += Dzeros(codigo, 6);
  l += Dzeros(PrecoCentavos(valorUnitario), 6);
  l += Dzeros(diasValidade, 3);
  // The description is spread over two fields of 25. One of 30 characters puts 25 in the first and
  // 5 with 20 blanks in the second; a shorter one leaves the second all blanks, because mid past
  // the end gives an empty text.
  l += E(descricao.mid(0, 25), 25);
  l += E(descricao.mid(25, 25), 25);
  // From here on the fields are fixed fillers, apart from the shelf-life flag. They carry no
  // product data but hold the places, so their lengths matter as much as those above.
  l += QStringLiteral("000000");
  l += QStringLiteral("0000");
  l += QStringLiteral("000000");
  // Must agree with the number of days written earlier in the line; both come from diasValidade.
  l += validade ? QStringLiteral("1") : QStringLiteral("0");
  l += QStringLiteral("1");
  l += QStringLiteral("0000");
  l += QString(12, QLatin1Char('0'));
  l += QString(11, QLatin1Char(' '));
  l += QStringLiteral(" ");
  l += QStringLiteral("0000").repeated(6);
  l += QString(12, QLatin1Char(' '));
  l += QStringLiteral("000000");
  l += QStringLiteral("||");
  l += QString(35, QLatin1Char(' '));
  l += QString(35, QLatin1Char(' '));
  l += QStringLiteral("000000").repeated(4);
  l += QStringLiteral("0");
  l += QStringLiteral("||");
  l += QStringLiteral("0");
  l += QStringLiteral("||");
  return l;
}

// Asks for the file, reads the marked products, composes the whole content in memory and writes it
// in one go. Each early return leaves the chosen file untouched.
void ExportaArquivoBalanca(const QString& fabricante) {
  const bool toledo = fabricante == QLatin1String("T");
  ui::FileRequest req;
  req.kind = ui::FileRequest::Save;
  // The maker is reduced to T or F, so an unexpected value gets the name and the layout of F
  // alike.
  req.fileName = ArquivoBalanca(toledo ? QStringLiteral("T") : QStringLiteral("F"));
  req.filter = QStringLiteral("Txt (*.txt)");
  const QString arquivo = ui::dialogs().file(req);
  if (arquivo.isEmpty()) return;

  auto q = NovaQuery();
  // Both joins are inner: a product without its category or unit row in the company is left out of
  // the file. The unit comes in upper case because the line builders compare it with KG.
  q->SQL.Add(QStringLiteral(
      "select m.mat_004 as codigo, m.mat_003 as descricao, m.mat_008 as valor_unitario, m.dias_validade, "
      "upper(u.uni_003) as unidade "
      "from materiais m "
      "join categoria c on c.cat_001 = m.cat_001 and c.emp_001 = m.emp_001 "
      "join unidades u on u.uni_001 = m.uni_001 and u.emp_001 = m.emp_001 "
      "where m.emp_001 = :EMP and m.b_exporta_peso_balanca = true and m.sit_001 = 4 "
      "order by m.mat_001"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  if (q->IsEmpty()) {
    ui::Informacao(QStringLiteral("Nenhum produto marcado para exportação encontrado!"));
    return;
  }
  // Errors from composing and writing end in the message below. The query above was opened outside
  // this block, so its errors go to the caller.
  try {
    QString conteudo;
    QString departamento;
    // Asked once and used for all lines; the other layout has no such field.
    if (toledo)
      departamento = ui::InputBox(QStringLiteral("Departamento"), QStringLiteral("Informe o Departamento para gerar o arquivo."),
                                  QStringLiteral("01"));
    for (q->First(); !q->Eof(); q->Next()) {
      const QString codigo = q->FieldByName(QStringLiteral("codigo")).AsString();
      const QString descricao = q->FieldByName(QStringLiteral("descricao")).AsString();
      const double preco = q->FieldByName(QStringLiteral("valor_unitario")).AsFloat();
      const QString dias = q->FieldByName(QStringLiteral("dias_validade")).AsString();
      const QString unidade = q->FieldByName(QStringLiteral("unidade")).AsString();
      conteudo += (toledo ? LinhaArquivoToledo(departamento, codigo, descricao, preco, dias, unidade)
                          : LinhaArquivoFilizola(codigo, descricao, preco, dias, unidade)) +
                  CRLF;
    }
    // QSaveFile writes to a temporary file and replaces the target in commit. If anything throws
    // before that, the previous file keeps its content.
    QSaveFile f(arquivo);
    // The error text is carried as UTF-8 in the exception, and the handler reads it back as UTF-8,
    // so accents survive.
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error(f.errorString().toStdString());
    // One byte per character keeps the columns fixed. In UTF-8 a letter such as Ç would take two
    // bytes and shift the rest of the line.
    const QByteArray bytes = txt::ToCp1252(conteudo);
    // A short write counts as a failure, and so does a failed commit, since the file does not
    // exist under its name until then.
    if (f.write(bytes) != bytes.size() || !f.commit()) throw std::runtime_error(f.errorString().toStdString());
  } catch (const std::exception& e) {
    ui::Mensagem(QStringLiteral("Erro ao gerar o arquivo! Detalhes:") + CRLF + QString::fromUtf8(e.what()),
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
    return;
  }
  ui::Informacao(QStringLiteral("Arquivo gerado com sucesso!"));
}

// ---------------------------------------------------------------- web front end

void GravarConfigWeb() {
  // Rewrites the address the web front end connects to, using this machine's local IP. Runs on the
  // server terminal alone; elsewhere it returns at once.
  if (!LerTerminalServidor()) return;
  const QString arquivo = app::resolve(QStringLiteral("xampp/htdocs/web/config.js"));
  // The file is refreshed, not created: where the web front end is not installed nothing is
  // written.
  if (!QFileInfo::exists(arquivo)) return;
  QFile f(arquivo);
  // Truncate drops the old content, so the file ends up with this single line and any other
  // setting put into it by hand is lost. A file that cannot be opened is passed over without a
  // message.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write(txt::ToCp1252(QStringLiteral("dominio=\"http://") + EnderecoIPLocal() + QStringLiteral(":8888\"") + CRLF));
}

// ---------------------------------------------------------------- receipt

QString SiteRodapeCupom() {
  return LerConfiguracaoTexto(QStringLiteral("SITE_RODAPE_CUPOM"), QString(), QStringLiteral("www.zandrifood.com.br"));
}

// Collects everything the receipts need beyond the data sets, so that the builders can run without
// a connection. Its conditions mirror those of the sections that print each value; a section that
// starts using another field needs it loaded here.
ContextoCupomPOS LerContextoCupomPOS(const DadosCupomPOS& dados) {
  ContextoCupomPOS c;
  c.colunas = LerConfiguracaoInteiro(QStringLiteral("COLUNAS"), QString(), 48);
  c.operador = Projeto.sUsuario;
  c.siteRodape = SiteRodapeCupom();
  db::DataSet& v = *dados.dsVenda;
  const QString K = texto(v, "tipo_venda").toUpper();
  const bool mesa = K == QLatin1String("M") || K == QLatin1String("C");
  // What each receipt shows of the database, and nothing more.
  const bool conferencia = c.colunas == 42;
  // These are the kinds left for the last header branch of CupomResumido, the one place of the
  // short receipt that prints the opening time.
  const bool dataResumido = c.colunas == 48 && K != QLatin1String("D") && K != QLatin1String("DELIVERY") &&
                            K != QLatin1String("P");
  if (conferencia && !dados.suprimir_cabecalho_rodape_cupom) {
    auto emp = AbrirConsulta(
        QStringLiteral("select emp_003, emp_004, cep_004, emp_007, cep_003, emp_013 from empresas where emp_001 = :EMP"),
        ArrayDeVariant(Projeto.iEmp));
    c.empresaFantasia = texto(*emp, "emp_003");
    c.empresaCnpj = texto(*emp, "emp_004");
    c.empresaEndereco = texto(*emp, "cep_004");
    c.empresaNumero = texto(*emp, "emp_007");
    c.empresaBairro = texto(*emp, "cep_003");
    c.empresaFone = texto(*emp, "emp_013");
  }
  // Examples: 42 columns and kind M read both times; 48 columns and kind M read the opening alone;
  // 42 columns and kind P read neither, as that header takes data_abertura from the sale.
  if ((conferencia && mesa) || dataResumido) {
    const int idVenda = v.FieldByName(QStringLiteral("id_venda")).AsInteger();
    c.abertura = DataAberturaVendaTexto(idVenda);
    if (conferencia) c.fechamento = DataFechamentoVendaTexto(idVenda);
  }
  return c;
}

// The column count picks the receipt: 42 the conference one, 48 the short one. Any other count
// gives an empty text, so a new width needs a branch here as well as in LerContextoCupomPOS.
QString MontarCupomPOSCozinha(const DadosCupomPOS& dados, const ContextoCupomPOS& contexto) {
  if (contexto.colunas == 42) return CupomConferencia(dados, contexto);
  if (contexto.colunas == 48) return CupomResumido(dados, contexto);
  return QString();
}

// The temporary context lives until the call returns, which is long enough for the reference that
// Cupom keeps to it.
QString MontarCupomPOSCozinha(const DadosCupomPOS& dados) {
  return MontarCupomPOSCozinha(dados, LerContextoCupomPOS(dados));
}

// The text is composed once and then either shown or printed. Reading the context happens inside,
// so this needs the database, unlike the two-argument MontarCupomPOSCozinha.
void ImprimeCupomPOSCozinha(const DadosCupomPOS& dados, const QString& impressora, int numero_vias,
                            bool pre_visualizar_relatorio) {
  const QString texto = MontarCupomPOSCozinha(dados);
  // The preview is modal and ends the function: numero_vias is not used and ImprimirNoSetor is not
  // called on this path.
  if (pre_visualizar_relatorio) {
    TfrmVisualizaRelatorioTexto frm(nullptr, impressora, texto);
    frm.ShowModal();
    return;
  }
  ImprimirNoSetor(impressora, texto, numero_vias);
}

// The form with separate parameters: it packs them into DadosCupomPOS and calls the other
// overload. dsDadosCliente is the one data set passed as a pointer; the rest are references and so
// must exist.
void ImprimeCupomPOSCozinha(db::DataSet& dsVenda, db::DataSet* dsDadosCliente, db::DataSet& dsVendaItem,
                            db::DataSet& dsVendaItemOpcional, db::DataSet& dsVendaItemFracionadoRep,
                            db::DataSet& dsVendaItemFracionadoOpcional, db::DataSet& dsParcelasPagamentos,
                            db::DataSet& dsCreceberFiado, int variacao_relatorio, const QString& mensagem_couvert,
                            const QString& mensagem_final, const QString& mensagem_comanda,
                            bool suprimir_cabecalho_rodape_cupom, const QString& entregador_delivery,
                            const QString& impressora, int numero_vias, bool Pre_Fechamento,
                            bool pre_visualizar_relatorio, const VinculosCupomPOS& vinculos) {
  // Designated initialisers have to follow the order in which DadosCupomPOS declares its members,
  // so reordering that struct breaks this call. The data sets are passed by address and need to
  // live for the length of the call.
  ImprimeCupomPOSCozinha({.dsVenda = &dsVenda,
                          .dsDadosCliente = dsDadosCliente,
                          .dsVendaItem = &dsVendaItem,
                          .dsVendaItemOpcional = &dsVendaItemOpcional,
                          .dsVendaItemFracionadoRep = &dsVendaItemFracionadoRep,
                          .dsVendaItemFracionadoOpcional = &dsVendaItemFracionadoOpcional,
                          .dsParcelasPagamentos = &dsParcelasPagamentos,
                          .dsCreceberFiado = &dsCreceberFiado,
                          .variacao_relatorio = variacao_relatorio,
                          .mensagem_couvert = mensagem_couvert,
                          .mensagem_final = mensagem_final,
                          .mensagem_comanda = mensagem_comanda,
                          .suprimir_cabecalho_rodape_cupom = suprimir_cabecalho_rodape_cupom,
                          .entregador_delivery = entregador_delivery,
                          .Pre_Fechamento = Pre_Fechamento,
                          .vinculos = vinculos},
                         impressora, numero_vias, pre_visualizar_relatorio);
}

// ---------------------------------------------------------------- production ticket notes

QString SqlImpressaoCozinhaObs() {
  // Joins three sets: item notes, add-ons of ordinary items, and add-ons of fractioned items. The
  // last takes those stored on the highest item number of the group: for pieces 4, 5 and 6, those
  // of 6. Sorting is by column position, item, then ord (note before add-ons), then text, so a
  // column inserted in the middle changes the order. descricaoantiga is the bare name that
  // DefineObs can use instead.
  return QStringLiteral(
      "select vi.ite_001, cast(' OBS: ' || vi.ite_006 as varchar(800)) as observacao, "
      "cast('' as varchar(100)) as descricaoantiga, 0 as qtde, 0 as ord "
      "from vendaitem vi "
      "where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.ite_006 is not null and vi.ite_006 <> '' "
      "union all "
      "select vi.ite_001, cast(concat('  ', vio.qtde, m.mat_003) as varchar(100)) as observacao, "
      "cast(m.mat_003 as varchar(100)) as descricaoantiga, coalesce(vio.qtde, 0) as qtde, 1 as ord "
      "from vendaitem vi "
      "join vendaitemopcional vio on vio.id_venda = vi.ven_001 and vio.id_empresa = vi.emp_001 "
      "and vio.id_vendaitem = vi.ite_001 "
      "join materiais m on m.mat_001 = vio.id_opcional and m.emp_001 = vi.emp_001 "
      "where vi.ven_001 = :VEN and vi.emp_001 = :EMP and coalesce(vi.item_fracionado, 0) = 0 "
      "union all "
      "select vi.ite_001, cast(concat('   ', vio.qtde, m.mat_003) as varchar(100)) as observacao, "
      "cast(m.mat_003 as varchar(100)) as descricaoantiga, coalesce(vio.qtde, 0) as qtde, 1 as ord "
      "from vendaitem vi "
      "join vendaitemopcional vio on vio.id_venda = vi.ven_001 and vio.id_empresa = vi.emp_001 "
      "and vio.id_vendaitem = vi.ite_001 "
      "join materiais m on m.mat_001 = vio.id_opcional and m.emp_001 = vi.emp_001 "
      "where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.item_fracionado > 0 "
      "and vi.ite_001 = (select max(f.ite_001) from vendaitem f where f.ven_001 = vi.ven_001 "
      "and f.emp_001 = vi.emp_001 and f.item_fracionado = vi.item_fracionado) "
      "order by 1, 5, 2");
}

// The same three sets with the names taken from opcional instead of materiais. There is no
// descricaoantiga or qtde column, so these rows go through DefineObsAntigo and not DefineObs. With
// one set of three columns, ord is the third, hence the different sort positions.
QString SqlImpressaoCozinhaObsAntigo() {
  return QStringLiteral(
      "select vi.ite_001, cast('OBS.: ' || vi.ite_006 as varchar(800)) as observacao, 0 as ord "
      "from vendaitem vi "
      "where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.ite_006 is not null and vi.ite_006 <> '' "
      "union all "
      "select vi.ite_001, cast('OPC.: ' || o.descricao as varchar(800)) as observacao, 1 as ord "
      "from vendaitem vi "
      "join vendaitemopcional vio on vio.id_venda = vi.ven_001 and vio.id_empresa = vi.emp_001 "
      "and vio.id_vendaitem = vi.ite_001 "
      "join opcional o on o.id_opcional = vio.id_opcional and o.id_empresa = vi.emp_001 "
      "where vi.ven_001 = :VEN and vi.emp_001 = :EMP and coalesce(vi.item_fracionado, 0) = 0 "
      "union all "
      "select vi.ite_001, cast('OPC.: ' || o.descricao as varchar(800)) as observacao, 1 as ord "
      "from vendaitem vi "
      "join vendaitemopcional vio on vio.id_venda = vi.ven_001 and vio.id_empresa = vi.emp_001 "
      "and vio.id_vendaitem = vi.ite_001 "
      "join opcional o on o.id_opcional = vio.id_opcional and o.id_empresa = vi.emp_001 "
      "where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.item_fracionado > 0 "
      "and vi.ite_001 = (select max(f.ite_001) from vendaitem f where f.ven_001 = vi.ven_001 "
      "and f.emp_001 = vi.emp_001 and f.item_fracionado = vi.item_fracionado) "
      "order by 1, 3, 2");
}

// Wraps to 48 columns whatever the printer's width, with a line break between the pieces and none
// at the end. An empty text stays empty.
QString QuebrarObservacao(const QString& textoOriginal) {
  constexpr int kLargura = 48;
  QString s = textoOriginal;
  QString r;
  while (!s.isEmpty()) {
    // Exactly 48 characters still count as fitting, which avoids a break followed by an empty
    // line.
    if (s.size() <= kLargura) {
      r += s;
      break;
    }
    // A text of 100 characters without blanks gives pieces of 48, 48 and 4. The fallback also
    // keeps the loop going: an empty piece would remove nothing from s and the loop would not end.
    QString pedaco = CortarNoEspaco(s, kLargura);
    if (pedaco.isEmpty()) pedaco = s.left(kLargura);  // no blank to cut at: cut at the width
    r += pedaco + CRLF;
    // Removes as many characters as were written, which relies on the piece being the unchanged
    // beginning of s.
    s.remove(0, pedaco.size());
  }
  return r;
}

// Replaces the content of texto, it does not append. With pDescAntiga the bare add-on name is
// taken in place of the text with the quantity.
void DefineObs(db::DataSet& qrImpressaoCozinhaObs, bool pDescAntiga, QString& texto) {
  QString s = qrImpressaoCozinhaObs.FieldByName(QStringLiteral("observacao")).AsString();
  if (pDescAntiga) {
    const QString antiga = qrImpressaoCozinhaObs.FieldByName(QStringLiteral("descricaoantiga")).AsString();
    // Note rows carry an empty descricaoantiga, so they keep their observacao even when the bare
    // name is asked for.
    if (!antiga.isEmpty()) s = antiga;
  }
  // Wrapped first and escaped afterwards: escaping can lengthen the text, and doing it earlier
  // would count characters that do not print and could cut an escape in two.
  texto = dev::EscaparTagsPos(QuebrarObservacao(s));
}

// Counterpart of DefineObs for the rows of SqlImpressaoCozinhaObsAntigo, with the same order of
// wrapping and escaping.
void DefineObsAntigo(db::DataSet& qrImpressaoCozinhaObsAntigo, QString& texto) {
  texto = dev::EscaparTagsPos(
      QuebrarObservacao(qrImpressaoCozinhaObsAntigo.FieldByName(QStringLiteral("observacao")).AsString()));
}
