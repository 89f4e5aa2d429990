// The pieces of the production tickets (see LinhasProducao.h).
#include "printing/LinhasProducao.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/db/Query.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"
#include "printing/MenuImpressao.h"
#include "shell/LayoutTexto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"

namespace {

// Reads what a production ticket needs from the database and turns it into printer lines with
// formatting tags. The readers run the SQL built here and fill plain structures, escaping the text
// that will be printed; the line functions then lay those values out by a FormatoProducao, which
// carries the widths and the opening and closing tags. Quantities travel as text from the SQL,
// become numbers in LerQuantidadeProducao and return to text in the column functions.
// MarcarItensImpressos must come after the items are read, because it clears the very state that
// the pending and sector queries select by.
const QString CRLF = QStringLiteral("\r\n");

QString E(const QString& t, int n) { return AlinharTexto(t, QStringLiteral("E"), n); }
QString D(const QString& t, int n) { return AlinharTexto(t, QStringLiteral("D"), n); }
// Escapes printer tags, so a product name containing "<e>" prints as typed and does not switch the
// format. Fields that are compared rather than printed, such as tipo_venda, are read without it.
QString Dado(db::DataSet& q, const char* campo) {
  return dev::EscaparTagsPos(q.FieldByName(QString::fromLatin1(campo)).AsString());
}

// The columns every item query returns; `quantidade` and the conditions differ.
QString SqlItensCozinha(const QString& quantidade, const QString& condicoes) {
  // Both arguments are spliced in as SQL text, so they must be fixed fragments; values go through
  // the parameters. The left joins keep an item whose product, table, unit or waiter is not found.
  // For a size 'M' the product name gets the company's own wording for M in brackets, or the
  // letter M itself when that wording is blank.
  return QStringLiteral(
             "select case v.ven_024 when 'M' then ms.mes_002 when 'D' then 'DELIVERY' "
             "       when 'C' then 'COMANDA ' || coalesce(cast(v.ven_026 as varchar), '') else 'VENDA' end "
             "         as mesa_delivery, "
             "       v.ven_001 as nro_venda, ite.ite_001 as item, ite.mat_001 as cod_produto, "
             "       coalesce(mat.mat_003, '') || "
             "       case when coalesce(ite.b_venda_tamanho, false) and coalesce(ite.tamanho, '') <> '' then "
             "         ' (' || coalesce(nullif(case upper(ite.tamanho) when 'P' then dt.tamanho_p "
             "           when 'M' then dt.tamanho_m when 'G' then dt.tamanho_g when 'GG' then dt.tamanho_gg "
             "           when 'E' then dt.tamanho_extra end, ''), ite.tamanho) || ')' else '' end as produto, "
             "       ite.ite_006 as observacao, "
             "       case when coalesce(u.usu_002, '') = '' then '' else 'GARÇOM: ' || u.usu_002 end as garcom, "
             "       coalesce(ite.item_fracionado, 0) as item_fracionado, ") +
         quantidade +
         QStringLiteral(
             " as quantidade, "
             "       v.ven_024 as tipo_venda, v.ven_027 as nome_mesa, coalesce(v.b_taxa_entrega, false) as b_taxa_entrega, "
             "       v.data_agendamento, v.hora_agendamento, coalesce(ite.touch_pai, 0) as touch_pai, "
             "       mp.mat_003 as nometouchpai, coalesce(ite.ite_002, 0) as qtde, un.uni_003 as unidade, "
             "       coalesce(ite.ite_013, 0) as setor, coalesce(ite.tipo_produto, 0) as tipo_produto_item, "
             "       coalesce(mat.tipo_produto, 0) as tipo_produto, coalesce(ite.ite_002, 0) as qtde_fracao "
             "  from vendaitem ite "
             "  join venda v on v.ven_001 = ite.ven_001 and v.emp_001 = ite.emp_001 "
             "  left join materiais mat on mat.mat_001 = ite.mat_001 and mat.emp_001 = ite.emp_001 "
             "  left join unidades un on un.uni_001 = mat.uni_001 and un.emp_001 = mat.emp_001 "
             "  left join mesa ms on ms.mes_001 = v.ven_025 and ms.emp_001 = v.emp_001 "
             "  left join usuarios u on u.usu_001 = ite.gar_001 "
             "  left join desc_tamanho_material dt on dt.id_empresa = ite.emp_001 "
             "  left join vendatouchpai tp on tp.id = ite.touch_pai "
             "  left join materiais mp on mp.mat_001 = tp.produto_pai and mp.emp_001 = ite.emp_001 "
             " where ite.ven_001 = :VEN and ite.emp_001 = :EMP ") +
         condicoes + QStringLiteral(" order by v.ven_001, ite.ite_001");
}

// A quantity as the pattern FM999999D000 writes it, with a decimal comma
// whatever the server's lc_numeric: "." in to_char is always a point.
QString SqlQuantidadeTexto(const QString& coluna) {
  // The pattern has no digit forced before the point: 1.5 becomes "1,500" but 0.5 becomes ",500".
  // LerQuantidadeProducao puts the missing zero back.
  return QStringLiteral("replace(to_char(%1, 'FM999999.000'), '.', ',')").arg(coluna);
}

// Reads the current row and does not move the cursor. It serves both item queries because they
// share one column list; a column added to one fragment only would break the other.
ItemProducao LerLinhaItem(db::DataSet& q) {
  ItemProducao i;
  i.mesaDelivery = Dado(q, "mesa_delivery");
  i.nroVenda = q.FieldByName(QStringLiteral("nro_venda")).AsInteger();
  i.item = q.FieldByName(QStringLiteral("item")).AsInteger();
  i.codProduto = q.FieldByName(QStringLiteral("cod_produto")).AsInteger();
  i.produto = Dado(q, "produto");
  i.garcom = Dado(q, "garcom");
  i.itemFracionado = q.FieldByName(QStringLiteral("item_fracionado")).AsInteger();
  // This is the text to print, which may be "1/2" and in the sector query comes from
  // quantidade_impressao. The numeric qtde further down is the item's full ite_002, so the two can
  // differ.
  i.quantidade = q.FieldByName(QStringLiteral("quantidade")).AsString();
  i.tipoVenda = q.FieldByName(QStringLiteral("tipo_venda")).AsString();
  i.nomeMesa = Dado(q, "nome_mesa");
  i.bTaxaEntrega = q.FieldByName(QStringLiteral("b_taxa_entrega")).AsBoolean();
  i.dataAgendamento = q.FieldByName(QStringLiteral("data_agendamento")).AsDate();
  i.horaAgendamento = q.FieldByName(QStringLiteral("hora_agendamento")).AsTime();
  i.touchPai = q.FieldByName(QStringLiteral("touch_pai")).AsInteger();
  i.nomeTouchPai = Dado(q, "nometouchpai");
  i.qtde = q.FieldByName(QStringLiteral("qtde")).AsFloat();
  i.unidade = Dado(q, "unidade");
  i.setor = q.FieldByName(QStringLiteral("setor")).AsInteger();
  i.tipoProdutoItem = q.FieldByName(QStringLiteral("tipo_produto_item")).AsInteger();
  i.tipoProduto = q.FieldByName(QStringLiteral("tipo_produto")).AsInteger();
  return i;
}

}  // namespace

// ---------------------------------------------------------------- width

int ColunasLayoutProducao(int colunas) { return colunas == 42 ? 32 : colunas; }

int ColunasImpressoraProducao(const QString& impressora) {
  // A 42-column printer is laid out as 32 columns; other widths, such as 48, pass unchanged.
  return ColunasLayoutProducao(LerColunasImpressora(impressora));
}

// Fixed at 32 dashes, the width that a 42-column printer is reduced to.
QString TracoProducao() { return QString(32, QLatin1Char('-')); }

// The narrow layout gets real dashes; the others get a tag that the printer component turns into a
// line.
QString FormatoProducao::regra() const { return estreita() ? TracoProducao() : QStringLiteral("</linha_simples>"); }

FormatoProducao FormatoProducaoColunas(int colunasImpressora, bool expandido) {
  FormatoProducao f;
  f.colunas = ColunasLayoutProducao(colunasImpressora);
  // Expanded lines have 24 columns whatever the printer, while colunas keeps the full width for
  // the lines printed without the expanded tags. A 48-column printer thus gives largura 24 and
  // colunas 48.
  f.largura = expandido ? 24 : f.colunas;
  if (expandido) {
    f.abre = QStringLiteral("<e>");
    f.fecha = QStringLiteral("</e>");
  }
  return f;
}

FormatoProducao FormatoImpressoraProducao(const QString& impressora, bool expandido) {
  return FormatoProducaoColunas(LerColunasImpressora(impressora), expandido);
}

// ---------------------------------------------------------------- texts

QString CentralizarTexto(const QString& texto, int largura) {
  // Text that fits with its tags counted in is centred as it stands. Only longer text goes on to
  // the tag handling below.
  if (texto.size() <= largura) return AlinharTexto(texto, QStringLiteral("C"), largura);
  static const QRegularExpression abertura(QStringLiteral("^(?:<[^<>\\r\\n]*>)+"));
  // Matched against what is left after the opening tags, so a text made only of tags is not
  // counted twice.
  static const QRegularExpression fechamento(QStringLiteral("(?:<[^<>\\r\\n]*>)+$"));
  const QRegularExpressionMatch a = abertura.match(texto);
  const QString antes = a.hasMatch() ? a.captured(0) : QString();
  QString resto = texto.mid(antes.size());
  const QRegularExpressionMatch f = fechamento.match(resto);
  const QString depois = f.hasMatch() ? f.captured(0) : QString();
  resto.chop(depois.size());
  // Without outer tags to discount, or with visible text wider than the line, the text is returned
  // whole: it is not cut. Tags in the middle still count as width.
  if ((antes.isEmpty() && depois.isEmpty()) || resto.size() > largura) return texto;
  const int falta = largura - static_cast<int>(resto.size());
  // "<e><n>PEDIDO 12</n></e>" at width 20 has 23 characters but only 9 visible, so falta is 11: 5
  // spaces go on the left and 6 on the right, outside the tags. An odd space goes to the right.
  const int esquerda = falta / 2;
  return QString(esquerda, QLatin1Char(' ')) + antes + resto + depois + QString(falta - esquerda, QLatin1Char(' '));
}

// In this pattern nn is the minutes; mm is the month.
QString DataHoraTicket(const QDateTime& quando) { return txt::FormatDateTime(QStringLiteral("dd/mm/yy hh:nn"), quando); }

// ---------------------------------------------------------------- quantity

double LerQuantidadeProducao(const QString& quantidade) {
  const QString t = quantidade.trimmed();
  // Reads back the fractions that SqlImpressaoCozinha writes. One third is 0.333, the same three
  // decimals that FracaoProducao looks for.
  if (t == QLatin1String("1/2")) return 0.5;
  if (t == QLatin1String("1/3")) return 0.333;
  if (t == QLatin1String("1/4")) return 0.25;
  QString n = t;
  // Quantities below 1 arrive as ",500" and become "0,500" before the conversion.
  if (n.startsWith(QLatin1Char(',')) || n.startsWith(QLatin1Char('.'))) n.prepend(QLatin1Char('0'));
  double v = 0;
  // Text that cannot be read as a number counts as one unit, so the item still gets a quantity.
  return txt::TryStrToFloat(n, v) ? v : 1.0;
}

QString FracaoProducao(double q) {
  // Compares in whole thousandths, so 0.333 and an exact third both give 333. Other values, such
  // as 0.75 (750) or 1.5 (1500), have no fraction text. The trailing space belongs to the result.
  switch (std::llround(q * 1000)) {
    case 500:
      return QStringLiteral("1/2 ");
    case 333:
      return QStringLiteral("1/3 ");
    case 250:
      return QStringLiteral("1/4 ");
    default:
      return QString();
  }
}

// Works on the rounded thousandths: 1.5 gives 1500, remainder 500, a fraction; 0.9996 rounds to
// 1000 and counts as whole.
bool QuantidadeFracionada(double q) { return std::llround(q * 1000) % 1000 != 0; }

QString ColunaQuantidadeProducao(double q, const QString& fracao) {
  // Here q only picks the branch: for a fractional quantity the column shows the text the caller
  // passes, so an empty fracao leaves the quantity out.
  if (QuantidadeFracionada(q)) return D(fracao, 7);
  return E(QStringLiteral(" ") + QString::number(static_cast<qlonglong>(std::llround(q))), 7);
}

// Rounding first keeps binary residue off the ticket: 2.4999999 is written as 2.5.
QString NumeroSimplesProducao(double q) { return txt::FloatToStr(txt::Arredondar(q, 3)); }

// ---------------------------------------------------------------- lines

QString LinhaItemProducao(const FormatoProducao& f, const QString& produto, const QString& colunaQuantidade) {
  // Seven columns are kept for the quantity, as ColunaQuantidadeProducao builds it: 25 remain for
  // the product at width 32 and 17 when expanded. The tags stay outside the count because they
  // take no paper.
  return f.abre + FormatarTextoColunas(produto, f.largura - 7, colunaQuantidade, QString()) + f.fecha + CRLF;
}

QString LinhaAdicionalProducao(const FormatoProducao& f, const QString& unidade, const QString& produto,
                               const QString& fracao) {
  // Five spaces and the 7-column fraction make a prefix of 12, which leaves 20 columns for the
  // text on a 32-column layout. The line carries no expanded tags, so it is measured against
  // colunas and not largura.
  const QString prefixo = QString(5, QLatin1Char(' ')) + E(fracao, 7);
  return FormatarTextoColunas(unidade + QStringLiteral(" ") + produto, f.colunas - static_cast<int>(prefixo.size()),
                              prefixo, QString()) +
         CRLF;
}

QString BlocoIngredientesProducao(const FormatoProducao& f, const QVector<IngredienteProducao>& ingredientes) {
  // No ingredients gives no heading either, so the caller can append the result without testing
  // it.
  if (ingredientes.isEmpty()) return QString();
  // The <n> opened here stays open over the ingredient lines and is closed by the return below; an
  // early exit from the loop would leave the rest of the ticket in that style.
  QString r = QStringLiteral("<n>     INGREDIENTES") + CRLF;
  for (const IngredienteProducao& i : ingredientes) {
    const QString prefixo = QString(5, QLatin1Char(' ')) + E(txt::Format(QStringLiteral("%.3f"), {i.quantidade}), 7);
    r += FormatarTextoColunas(i.unidade + QStringLiteral(" ") + i.descricao, f.colunas - static_cast<int>(prefixo.size()),
                              prefixo, QString()) +
         CRLF;
  }
  return r + QStringLiteral("</n>");
}

QString LinhaObservacaoProducao(const FormatoProducao& f, const QString& texto) {
  // The tags close in the reverse order of their opening. The text is not wrapped to the width
  // here.
  return f.abre + QStringLiteral("<n>") + texto + QStringLiteral("</n>") + f.fecha + CRLF;
}

// Unlike the item and note lines, this one adds no line break: the caller ends it.
QString LinhaExpandidaProducao(const FormatoProducao& f, const QString& texto) { return f.abre + texto + f.fecha; }

QString LinhaOrigemProducao(const FormatoProducao& f, const VendaProducao& venda) {
  // Only a sale of type D with an order reference gets this line. An empty result means no line at
  // all, not a blank one.
  if (venda.tipo != QLatin1String("D") || venda.pedidoIfood.trimmed().isEmpty()) return QString();
  QString modelo;
  if (venda.canal == 1)
    modelo = QStringLiteral("--- IFOOD: %1 ---");
  else if (venda.canal == 2)
    modelo = QStringLiteral("--- Zandri Web: %1 ---");
  else
    return QString();
  // The reference tested above only decides whether to print; the number shown is idIfoodNovo,
  // which LerVendaProducao has already escaped.
  const QString origem = QStringLiteral("<n>") + modelo.arg(venda.idIfoodNovo) + QStringLiteral("</n>");
  // The narrow layout leaves out the centring tags. The line break in front separates this line
  // from whatever the caller has written before it.
  return CRLF + f.abre + (f.estreita() ? origem : QStringLiteral("<ce>") + origem + QStringLiteral("</ce>")) + f.fecha +
         CRLF;
}

// The neighbourhood once: the customer's district text and the registered
// neighbourhood are most often the same name.
QString ClienteProducao::linhaBairro() const {
  // With a delivery address the customer's own district does not apply, so the neighbourhood
  // stands alone.
  if (entrega || distrito.trimmed().isEmpty()) return bairro;
  // Compared without accents, case or outer spaces: "SAO JOSE" and "São José" print once, in the
  // district's spelling. Different names are joined as "Centro - Vila Nova".
  if (bairro.trimmed().isEmpty() ||
      RemoverAcentos(distrito.trimmed()).compare(RemoverAcentos(bairro.trimmed()), Qt::CaseInsensitive) == 0)
    return distrito;
  return distrito + QStringLiteral(" - ") + bairro;
}

// ---------------------------------------------------------------- SQL

QString SqlVendaProducao() {
  // The coalesce calls turn a missing customer, address or channel into 0, which
  // LerClienteProducao and LinhaOrigemProducao treat as none.
  return QStringLiteral(
      "select v.ven_001, v.ven_024, v.ven_023, coalesce(v.cli_001, 0) as cli_001, "
      "       coalesce(v.cliente_endereco, 0) as cliente_endereco, v.nome_comanda, coalesce(v.canal, 0) as canal, "
      "       v.pedido_ifood, v.id_ifood_novo, v.terminal_abertura "
      "  from venda v where v.ven_001 = :VEN and v.emp_001 = :EMP");
}

QString SqlPendentesProducao() {
  // A :VEN of 0 takes the pending items of all the company's sales; another value takes that sale
  // alone. The order by sale and then item keeps the rows of one sale together, so a caller can
  // group them in one pass.
  return QStringLiteral(
      "select ite.ven_001, coalesce(v.cli_001, 0) as cli_001, v.ven_024, coalesce(ite.ite_013, 0) as ite_013, "
      "       ite.mat_001, ite.ite_001, trim(coalesce(mat.impressao2, '')) as impressao2 "
      "  from vendaitem ite "
      "  join venda v on v.ven_001 = ite.ven_001 and v.emp_001 = ite.emp_001 "
      "  left join materiais mat on mat.mat_001 = ite.mat_001 and mat.emp_001 = ite.emp_001 "
      " where ite.emp_001 = :EMP and (cast(:VEN as integer) = 0 or ite.ven_001 = :VEN) "
      "   and ite.ite_008 = 'N' and ite.ite_011 = :MARCA and ite.sit_001 = 4 "
      "   and v.ven_023 = 'N' and v.ven_024 in ('M', 'D', 'B', 'C') "
      " order by ite.ven_001, ite.ite_001");
}

QString SqlImpressaoCozinha() {
  const QString qi = QStringLiteral("ite.quantidade_impressao");
  // The fraction text is only for items with item_fracionado above 0: an ordinary item of 0.5
  // comes out as ",500". The cast to numeric is needed because PostgreSQL rounds to a number of
  // places only for that type, and rounding lets 0.3333 match 0.333.
  return SqlItensCozinha(
      QStringLiteral("case when coalesce(ite.item_fracionado, 0) > 0 and round(cast(%1 as numeric), 3) = 0.5 then '1/2' "
                     "     when coalesce(ite.item_fracionado, 0) > 0 and round(cast(%1 as numeric), 3) = 0.333 then '1/3' "
                     "     when coalesce(ite.item_fracionado, 0) > 0 and round(cast(%1 as numeric), 3) = 0.25 then '1/4' "
                     "     else %2 end")
          .arg(qi, SqlQuantidadeTexto(qi)),
      QStringLiteral("and ite.ite_008 = 'N' and ite.sit_001 = 4 "
                     "and ite.ite_013 = any(cast(:SETORES as integer[]))"));
}

QString SqlImpressaoCozinha2() {
  // Selects by item number alone, with no test of ite_008 or sit_001, so an item already marked as
  // printed is still found. The quantity is the full ite_002, written as a decimal and not as a
  // fraction.
  return SqlItensCozinha(SqlQuantidadeTexto(QStringLiteral("ite.ite_002")), QStringLiteral("and ite.ite_001 = :ITE"));
}

QString SqlImpressaoCozinhaIngr() {
  // The quantities are those of the product's composition, not multiplied by the quantity sold.
  // Because the sale's products are tested with "in", a product sold on two items returns its
  // ingredients once.
  return QStringLiteral(
      "select mc.id_material, coalesce(mc.quantidade, 0) as quantidade, c.descricao, un.uni_003 as unidade "
      "  from materiais_composicao mc "
      "  join composicao c on c.id_composicao = mc.id_composicao and c.id_empresa = mc.id_empresa "
      "  left join unidades un on un.uni_001 = c.id_unidade and un.emp_001 = c.id_empresa "
      " where mc.id_empresa = :EMP and cast(:IMPRESSAO_INGR as boolean) "
      "   and mc.id_material in (select vi.mat_001 from vendaitem vi where vi.ven_001 = :VEN and vi.emp_001 = :EMP) "
      " order by mc.id_material, c.descricao, mc.id_composicao");
}

QString SqlImpressaoCozinhaCli() {
  // The left join keeps a customer without a registered neighbourhood; bairro is then null.
  return QStringLiteral(
      "select c.cli_002, c.cep_003, c.cep_004, b.bai_002 as bairro, c.cli_007, c.cli_009 "
      "  from clientes c left join bairro b on b.bai_001 = c.bai_001 and b.emp_001 = c.emp_001 "
      " where c.cli_001 = :CLI and c.emp_001 = :EMP");
}

QString SqlEnderecoEntregaProducao() {
  return QStringLiteral(
      "select e.endereco, b.bai_002, e.complemento, e.referencia "
      "  from clientes_enderecos e left join bairro b on b.bai_001 = e.bairro and b.emp_001 = :EMP "
      " where e.id = :ID");
}

QString SqlMarcarImpressosProducao() {
  // The three columns change together: with ite_008 at 'S' the item leaves both the pending and
  // the sector query, and quantidade_impressao goes back to 0 because nothing is left to print.
  return QStringLiteral(
      "update vendaitem set ite_008 = 'S', ite_011 = 'N', quantidade_impressao = 0 "
      " where ven_001 = :VEN and emp_001 = :EMP and ite_001 = any(cast(:ITENS as integer[]))");
}

QString ArrayInteirosSql(const QVector<int>& valores) {
  QStringList t;
  t.reserve(valores.size());
  for (int v : valores) t << QString::number(v);
  // Builds a PostgreSQL array literal: 3, 5 and 9 give {3,5,9}, passed as one parameter whatever
  // the number of values. An empty list gives {}, which matches no row under "= any".
  return QStringLiteral("{") + t.join(QLatin1Char(',')) + QStringLiteral("}");
}

// ---------------------------------------------------------------- readers

VendaProducao LerVendaProducao(db::Connection& conexao, int idEmpresa, int idVenda) {
  VendaProducao v;
  // The values follow the order in which the parameter names first appear in the SQL. The other
  // readers depend on the same rule, so reordering a query means reordering its values.
  auto q = AbrirConsulta(conexao, SqlVendaProducao(), ArrayDeVariant(idVenda, idEmpresa));
  // The caller has to look at existe: for a sale that is not found, the remaining fields keep
  // their defaults.
  if (q->IsEmpty()) return v;
  v.existe = true;
  v.idVenda = idVenda;
  v.tipo = q->FieldByName(QStringLiteral("ven_024")).AsString();
  v.ven023 = q->FieldByName(QStringLiteral("ven_023")).AsString();
  v.cliente = q->FieldByName(QStringLiteral("cli_001")).AsInteger();
  v.clienteEndereco = q->FieldByName(QStringLiteral("cliente_endereco")).AsInteger();
  v.nomeComanda = Dado(*q, "nome_comanda");
  v.canal = q->FieldByName(QStringLiteral("canal")).AsInteger();
  v.pedidoIfood = q->FieldByName(QStringLiteral("pedido_ifood")).AsString();
  v.idIfoodNovo = Dado(*q, "id_ifood_novo");
  v.terminalAbertura = Dado(*q, "terminal_abertura");
  return v;
}

QVector<PendenteProducao> LerPendentesProducao(db::Connection& conexao, int idEmpresa, int idVenda,
                                               const QString& marca) {
  QVector<PendenteProducao> r;
  auto q = AbrirConsulta(conexao, SqlPendentesProducao(), ArrayDeVariant(idEmpresa, idVenda, marca));
  for (q->First(); !q->Eof(); q->Next()) {
    PendenteProducao p;
    p.idVenda = q->FieldByName(QStringLiteral("ven_001")).AsInteger();
    p.cliente = q->FieldByName(QStringLiteral("cli_001")).AsInteger();
    p.tipoVenda = q->FieldByName(QStringLiteral("ven_024")).AsString();
    p.setor = q->FieldByName(QStringLiteral("ite_013")).AsInteger();
    p.produto = q->FieldByName(QStringLiteral("mat_001")).AsInteger();
    p.item = q->FieldByName(QStringLiteral("ite_001")).AsInteger();
    // Read without escaping because it is a printer name, not ticket text; an escaped name would
    // no longer match its section.
    p.impressao2 = q->FieldByName(QStringLiteral("impressao2")).AsString();
    r << p;
  }
  return r;
}

QVector<ItemProducao> LerItensProducao(db::Connection& conexao, int idEmpresa, int idVenda, const QVector<int>& setores) {
  QVector<ItemProducao> r;
  // An empty sector list selects nothing.
  auto q = AbrirConsulta(conexao, SqlImpressaoCozinha(), ArrayDeVariant(idVenda, idEmpresa, ArrayInteirosSql(setores)));
  for (q->First(); !q->Eof(); q->Next()) r << LerLinhaItem(*q);
  return r;
}

bool LerItemSegundaImpressora(db::Connection& conexao, int idEmpresa, int idVenda, int item, ItemProducao& saida) {
  auto q = AbrirConsulta(conexao, SqlImpressaoCozinha2(), ArrayDeVariant(idVenda, idEmpresa, item));
  // When the item is not found, saida is left as the caller passed it.
  if (q->IsEmpty()) return false;
  q->First();
  saida = LerLinhaItem(*q);
  return true;
}

QHash<int, QStringList> LerObservacoesProducao(db::Connection& conexao, int idEmpresa, int idVenda, bool antigo) {
  QHash<int, QStringList> r;
  // The flag antigo picks the query here and the matching text function in the loop. The two must
  // stay paired, since each function reads the columns of its own query.
  auto q = AbrirConsulta(conexao, antigo ? SqlImpressaoCozinhaObsAntigo() : SqlImpressaoCozinhaObs(),
                         ArrayDeVariant(idVenda, idEmpresa));
  for (q->First(); !q->Eof(); q->Next()) {
    QString texto;
    if (antigo)
      DefineObsAntigo(*q, texto);
    else
      DefineObs(*q, q->FieldByName(QStringLiteral("qtde")).AsFloat() <= 0, texto);
    // Keyed by item number, not by product; several notes of one item pile up in the order the
    // query returns them.
    r[q->FieldByName(QStringLiteral("ite_001")).AsInteger()] << texto;
  }
  return r;
}

QHash<int, QVector<IngredienteProducao>> LerIngredientesProducao(db::Connection& conexao, int idEmpresa, int idVenda,
                                                                 bool imprimir) {
  QHash<int, QVector<IngredienteProducao>> r;
  // Switched off, the database is not asked at all. The result is keyed by product, so two items
  // of the same product share one list.
  if (!imprimir) return r;
  auto q = AbrirConsulta(conexao, SqlImpressaoCozinhaIngr(), ArrayDeVariant(idEmpresa, imprimir, idVenda));
  for (q->First(); !q->Eof(); q->Next())
    r[q->FieldByName(QStringLiteral("id_material")).AsInteger()]
        << IngredienteProducao{.quantidade = q->FieldByName(QStringLiteral("quantidade")).AsFloat(),
                               .descricao = Dado(*q, "descricao"),
                               .unidade = Dado(*q, "unidade")};
  return r;
}

ClienteProducao LerClienteProducao(db::Connection& conexao, int idEmpresa, int cliente, int clienteEndereco) {
  ClienteProducao c;
  // A sale without a customer has 0 here and gets an empty record with no query.
  if (cliente <= 0) return c;
  auto q = AbrirConsulta(conexao, SqlImpressaoCozinhaCli(), ArrayDeVariant(cliente, idEmpresa));
  if (q->IsEmpty()) return c;
  c.existe = true;
  c.nome = Dado(*q, "cli_002");
  c.rua = Dado(*q, "cep_004");
  c.distrito = Dado(*q, "cep_003");
  c.bairro = Dado(*q, "bairro");
  c.complemento = Dado(*q, "cli_009");
  c.referencia = Dado(*q, "cli_007");
  // A delivery address replaces the customer's address as a whole, empty fields included, so the
  // two are never mixed on a ticket; only the name stays. If the id finds no row, the customer's
  // own address remains.
  if (clienteEndereco > 0) {
    auto e = AbrirConsulta(conexao, SqlEnderecoEntregaProducao(), ArrayDeVariant(idEmpresa, clienteEndereco));
    if (!e->IsEmpty()) {
      c.entrega = true;
      c.rua = Dado(*e, "endereco");
      // The district belongs to the address being replaced and has no counterpart in the delivery
      // address.
      c.distrito.clear();
      c.bairro = Dado(*e, "bai_002");
      c.complemento = Dado(*e, "complemento");
      c.referencia = Dado(*e, "referencia");
    }
  }
  return c;
}

void MarcarItensImpressos(db::Connection& conexao, int idEmpresa, int idVenda, const QVector<int>& itens) {
  // Nothing printed means nothing to mark, and the update is not sent.
  if (itens.isEmpty()) return;
  ExecutarSQLParametros(conexao, SqlMarcarImpressosProducao(),
                        ArrayDeVariant(idVenda, idEmpresa, ArrayInteirosSql(itens)));
}

bool ImprimeIngredientesProducao(const QString& tipoVenda) {
  // Pairs each sale type with its own setting, so a new type needs a row here before its tickets
  // can list ingredients.
  static const struct {
    const char* tipo;
    const char* chave;
  } chaves[] = {{"M", "CKIMPRIMIRINGREDIENTESCOZINHAMESA"},
                {"D", "CKIMPRIMIRINGREDIENTESCOZINHADELIVERY"},
                {"C", "CKIMPRIMIRINGREDIENTESCOZINHACOMANDA"},
                {"B", "CKIMPRIMIRINGREDIENTESCOZINHABALCAO"}};
  for (const auto& c : chaves)
    if (tipoVenda == QLatin1String(c.tipo)) return LerConfiguracaoBoolean(QString::fromLatin1(c.chave), QString(), false);
  // A type missing from the table prints no ingredients, and no setting is read for it.
  return false;
}
