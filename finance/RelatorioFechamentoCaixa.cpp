/*
 * Gathers the figures of one cash session and turns them into two reports: a short result by
 * payment form and the full closing report. LerDadosFechamentoCaixa comes first and fills a
 * DadosFechamentoCaixa from the session, its stored totals and a few queries. The other functions
 * derive from that structure: FormasFechamentoCaixa computes the differences for both reports, and
 * VariaveisDoFechamento formats the totals for the full one. The full report also goes back to the
 * database, running the SqlListaFechamentoCaixa texts for its detail tables.
 */
#include "finance/RelatorioFechamentoCaixa.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/SqlHelpers.h"

namespace {

// Field blocks take finished text, so amounts pass through here; tables get raw numbers and format
// them through the Formato of the column.
QString moeda(double v) { return rel::FormatarValor(v, rel::Formato::Moeda); }

// An invalid date gives an empty text whatever the time, so a session without a closing date
// prints a blank. A valid date with an invalid time prints as midnight.
QString dataHora(const QDate& d, const QTime& h) {
  if (!d.isValid()) return QString();
  return rel::FormatarValor(QDateTime(d, h.isValid() ? h : QTime(0, 0)), rel::Formato::DataHora);
}

// The sale module as the lists print it.
constexpr const char* kModulo =
    "case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'D' then 'Delivery' when 'P' then 'Pdv' "
    "else '' end";

}  // namespace

// Each text names both :id_caixa and :emp, because the report sets the two parameters whichever
// list it runs. The result column names are also the keys of the report's table columns, so an
// alias renamed here must be renamed there too. The status tests use coalesce because a null
// sit_001 compared with 2 gives null, which would drop the row.
QString SqlListaFechamentoCaixa(ListaFechamentoCaixa lista) {
  switch (lista) {
    // Grouping by the code as well as the name keeps two payment forms with the same name on
    // separate rows. The inner join leaves out items whose form has no row in formapgto for the
    // company.
    case ListaFechamentoCaixa::Pagamentos:
      return QStringLiteral(
          "select f.for_002 as forma, sum(ci.valor) as total "
          "  from caixaitem ci "
          "  join formapgto f on f.for_001 = ci.id_formapgto and f.emp_001 = ci.id_empresa "
          " where ci.id_caixa = :id_caixa and ci.id_empresa = :emp and ci.tipo_movimento = 'E' "
          " group by f.for_001, f.for_002 "
          " order by f.for_001");
    // The outer select exists so that lucro can use the total and custo aliases. With quantity 3,
    // ite_005 of 30, a discount of 2 and unit costs 4 and 1, total is 28, custo 3 * 5 = 15 and
    // lucro 13. The price is part of the grouping, so a product sold at two prices fills two rows,
    // each repeating the same stock. Left joins keep items whose product row is gone, with an
    // empty name and no cost.
    case ListaFechamentoCaixa::ProdutosVendidos:
      return QStringLiteral(
          "select p.*, p.total - p.custo as lucro from ( "
          "  select vi.mat_001, mt.mat_004 as codigo_barras, mt.mat_003, coalesce(cat.cat_002, '') as categoria, "
          "         vi.ite_003 as preco, sum(vi.ite_002) as quantidade, "
          "         sum(coalesce(vi.ite_005, 0) - coalesce(vi.desconto, 0)) as total, "
          "         sum(coalesce(vi.desconto, 0)) as desconto, "
          "         sum(vi.ite_002) * (coalesce(mt.mat_012, 0) + coalesce(mt.mat_006, 0)) as custo, "
          "         (select sum(s.quantidade) from setor_estoque_material s "
          "           where s.id_material = vi.mat_001 and s.id_empresa = vi.emp_001 and s.id_setor = mt.id_setor) "
          "           as estoque "
          "    from vendaitem vi "
          "    join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
          "    left join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          "    left join categoria cat on cat.cat_001 = mt.cat_001 and cat.emp_001 = mt.emp_001 "
          "   where v.emp_001 = :emp and v.id_caixa_abertura = :id_caixa and coalesce(v.sit_001, 0) <> 2 "
          "     and coalesce(vi.sit_001, 0) <> 2 "
          "   group by vi.mat_001, vi.emp_001, mt.mat_004, mt.mat_003, cat.cat_002, vi.ite_003, mt.mat_012, mt.mat_006, "
          "            mt.id_setor) p "
          " order by p.total desc, p.mat_003");
    // A sale has many items, hence count(distinct); one shared by two waiters counts once for
    // each, so the pedidos column can add up to more than the number of sales. When the user has a
    // percentage above zero it is applied to the summed item commissions: 80 at 25 gives 20. With
    // zero or null the full 80 stands. Items without a matching user are grouped under an empty
    // name.
    case ListaFechamentoCaixa::VendasGarcom:
      return QStringLiteral(
          "select coalesce(u.usu_002, '') as garcom, count(distinct v.ven_001) as pedidos, sum(vi.ite_005) as total, "
          "       sum(vi.ite_002) as quantidade, "
          "       case when coalesce(u.perc_comissao_vendedor, 0) > 0 "
          "            then sum(coalesce(vi.valor_comissao, 0)) * u.perc_comissao_vendedor / 100 "
          "            else sum(coalesce(vi.valor_comissao, 0)) end as comissao "
          "  from vendaitem vi "
          "  join venda v on v.ven_001 = vi.ven_001 and v.emp_001 = vi.emp_001 "
          "  join materiais mt on mt.mat_001 = vi.mat_001 and mt.emp_001 = vi.emp_001 "
          "  left join usuarios u on u.usu_001 = vi.gar_001 "
          " where v.emp_001 = :emp and v.id_caixa_abertura = :id_caixa and coalesce(v.sit_001, 0) <> 2 "
          "   and coalesce(vi.sit_001, 0) <> 2 and vi.ite_005 > 0 and mt.calcula_comissao "
          " group by vi.gar_001, u.usu_002, u.perc_comissao_vendedor "
          " order by coalesce(u.usu_002, '')");
    // The company filter sits in the join to venda, and the product is then matched on the sale's
    // company. There is no sit_001 test, so items cancelled within a sale of status 2 are listed
    // as well. The %1 is filled with kModulo, so another percent sign followed by a digit in this
    // text would be taken as a place marker. Ordering by c.id settles equal dates.
    case ListaFechamentoCaixa::Cancelados:
      return QStringLiteral(
                 "select mt.mat_003, c.qtde as quantidade, c.valor, coalesce(u.usu_002, '') as usuario, c.data, "
                 "       c.justificativa as motivo, v.ven_025 as mesa, %1 as modulo "
                 "  from cancelamentos_item c "
                 "  join venda v on v.ven_001 = c.id_venda and v.emp_001 = :emp "
                 "  join materiais mt on mt.mat_001 = c.id_material and mt.emp_001 = v.emp_001 "
                 "  left join usuarios u on u.usu_001 = c.id_usuario "
                 " where v.id_caixa_abertura = :id_caixa "
                 " order by c.data, c.id")
          .arg(QLatin1String(kModulo));
    // No item table is joined, so each row is one sale and count(*) is enough. A null commission
    // percentage counts as 10, while a stored 0 stays 0: sales of 200 give 20 for the first and 0
    // for the second.
    case ListaFechamentoCaixa::VendasGuia:
      return QStringLiteral(
          "select coalesce(u.usu_002, '') as guia, count(*) as pedidos, sum(coalesce(v.ven_009, 0)) as total, "
          "       sum(coalesce(v.ven_009, 0)) * coalesce(u.comissao_guia, 10) / 100 as comissao "
          "  from venda v "
          "  left join usuarios u on u.usu_001 = v.id_guia "
          " where v.emp_001 = :emp and v.id_caixa_abertura = :id_caixa and coalesce(v.sit_001, 0) <> 2 "
          "   and v.id_guia is not null and coalesce(v.flag_consumo, false) = false "
          " group by v.id_guia, u.usu_002, u.comissao_guia "
          " order by coalesce(u.usu_002, '')");
  }
  // Reached for a value outside the enumerators. Leaving out a default case lets the compiler warn
  // when a new list has no query.
  return QString();
}

// The rows come in the order both reports print them, unrounded. A difference is the informed
// amount less the expected one, so a negative value means less was declared than expected. For the
// cash row, 500 in payments, 100 at opening, 50 supplied and 80 withdrawn make 570 expected; 560
// informed gives -10, while the total field still holds 500.
QVector<FormaFechamentoCaixa> FormasFechamentoCaixa(const DadosFechamentoCaixa& d) {
  const auto& a = d.armazenados;
  const auto& s = d.sessao;
  QVector<FormaFechamentoCaixa> r;
  // Covers the forms whose expected amount is just the stored total. fromUtf8 matters for the
  // accented names, which a Latin-1 conversion would garble.
  auto linha = [&](const char* forma, double total, double informado) {
    r.push_back({QString::fromUtf8(forma), total, informado, informado - total});
  };
  // The drawer's cash also holds the opening amount and the supplies, less the withdrawals.
  r.push_back({QStringLiteral("Dinheiro"), a.dinheiro, s.informadoDinheiro,
               s.informadoDinheiro - (a.dinheiro + s.valorInicial + a.suprimento - a.retirada)});
  linha("Crédito", a.credito, s.informadoCartao);
  linha("Débito", a.debito, s.informadoDebito);
  linha("Outros", a.outra, s.informadoOutros);
  linha("Transferência", a.transferencias, s.informadoTransferencias);
  linha("Online", a.online, s.informadoOnline);
  linha("Prazo", a.fiado, s.informadoFiadoNovo);
  return r;
}

// Gets the expected amount back by subtracting the difference from the informed one, which brings
// in the opening amount and the cash movements without repeating that sum. In the cash example,
// 560 - (-10) gives 570, not the 500 of payments. The three values are rounded separately, for
// display.
QVector<ResultadoFormaCaixa> ResultadoFechamentoCaixa(const DadosFechamentoCaixa& d) {
  QVector<ResultadoFormaCaixa> r;
  for (const FormaFechamentoCaixa& f : FormasFechamentoCaixa(d))
    r.push_back({f.forma, txt::ArredondarMoeda(f.informado - f.diferenca), txt::ArredondarMoeda(f.informado),
                 txt::ArredondarMoeda(f.diferenca)});
  return r;
}

// Works from the given data alone, with no connection, so it can be built again from the same
// structure with the same figures.
rel::Relatorio MontarResultadoFechamentoCaixa(const DadosFechamentoCaixa& d) {
  using rel::Formato;
  const auto& s = d.sessao;
  rel::Relatorio r(QStringLiteral("Resultado do Fechamento de Caixa"));
  r.cabecalho << d.empresa << QStringLiteral("Caixa: %1").arg(s.idCaixa);
  auto& sessao = r.adicionar<rel::BlocoCampos>();
  sessao.titulo = QStringLiteral("Caixa");
  sessao.porLinha = 2;
  sessao.adicionar(QStringLiteral("Abertura:"), dataHora(s.dataAbertura, s.horaAbertura));
  sessao.adicionar(QStringLiteral("Responsável:"), s.nomeUsuario);
  sessao.adicionar(QStringLiteral("Fechamento:"), dataHora(s.dataFechamento, s.horaFechamento));
  sessao.adicionar(QStringLiteral("Responsável:"), s.nomeUsuarioFechamento);
  auto& formas = r.adicionar<rel::BlocoTabela>();
  formas.titulo = QStringLiteral("Formas de Pagamento");
  formas.colunas = {{QStringLiteral("Forma"), QStringLiteral("forma"), 2},
                    {QStringLiteral("Esperado (R$)"), QStringLiteral("esperado"), 1, Formato::Moeda, true},
                    {QStringLiteral("Informado (R$)"), QStringLiteral("informado"), 1, Formato::Moeda, true},
                    {QStringLiteral("Diferença (R$)"), QStringLiteral("diferenca"), 1, Formato::Moeda, true}};
  // Row values are positional: they must follow the order of the four columns above.
  for (const ResultadoFormaCaixa& f : ResultadoFechamentoCaixa(d))
    formas.adicionarLinha({f.forma, f.esperado, f.informado, f.diferenca});
  return r;
}

namespace {
// Sums the seven payment forms, including fiado, which brings no money into the drawer. The
// opening amount, supplies and withdrawals stay out; a caller that wants them adds them.
double totalPagamentos(const TotaisArmazenadosCaixa& a) {
  return a.dinheiro + a.debito + a.credito + a.fiado + a.outra + a.transferencias + a.online;
}
}  // namespace

// Formats the totals once, so that a figure printed in two blocks of the report reads the same in
// both.
VariaveisFechamentoCaixa VariaveisDoFechamento(const DadosFechamentoCaixa& d) {
  VariaveisFechamentoCaixa v;
  const double total = totalPagamentos(d.armazenados);
  // Serves both as the printed count and as the divisor of the average ticket. Courtesies leave
  // the amount but not this count: 1050 in sales with 50 in courtesies over 40 sales gives R$
  // 25,00. That text is built by hand, with a decimal comma and no thousands separator, so 1234.5
  // reads R$ 1234,50.
  const int atendimentos = d.vendas.quantidadeVendas;
  v.sProdutos = moeda(d.vendas.produtos);
  v.sTaxas = moeda(d.sessao.acrescimoVenda);
  v.sComissao = moeda(0);
  v.sDescontos = moeda(d.vendas.desconto);
  v.sAtendimentos = QString::number(atendimentos);
  // No counted sale: 0.00 rather than a division by zero.
  v.sTicket = QStringLiteral("R$ ") +
              QString::number(TicketMedioCaixa(d.vendas.totalVendas - d.vendas.cortesia, atendimentos), 'f', 2)
                  .replace(QLatin1Char('.'), QLatin1Char(','));
  v.sTotal = moeda(total);
  // Works back from the amount paid to the amount before discounts and surcharge: 200 paid, 10
  // discounted and 20 added give 190. Read down the sales block, 190 + 20 - 10 returns to the 200
  // of Total.
  v.sSubTotal = moeda(d.vendas.desconto + total - d.sessao.acrescimoVenda);
  // Supplies and withdrawals come from the session record here, while the cash difference uses the
  // ones in the stored totals.
  v.sSuprimento = moeda(d.sessao.totalSuprimento);
  v.sSangria = moeda(d.sessao.totalRetirada);
  v.sQtdeNfce = QString::number(d.qtdeNfce);
  v.sTotalNfce = moeda(d.totalNfce);
  return v;
}

// Copies the two given parts and reads the rest with the session's ids. The result owns its
// values, so later changes to the arguments do not reach it.
DadosFechamentoCaixa LerDadosFechamentoCaixa(db::Connection& conexao, const SessaoCaixaRelatorio& sessao,
                                             const TotaisArmazenadosCaixa& armazenados) {
  DadosFechamentoCaixa d;
  d.sessao = sessao;
  d.armazenados = armazenados;
  // Replaces the d.vendas structure as a whole, so it has to come before the products total is
  // set; the other way round, that total would be overwritten.
  d.vendas = LerValoresVendasCaixa(conexao, sessao.idCaixa);
  // The products total of the session's own company.
  d.vendas.produtos = TotalProdutosVendidosCaixa(conexao, sessao.idEmpresa, sessao.idCaixa);
  auto e = AbrirConsulta(conexao, QStringLiteral("select emp_002 from empresas where emp_001 = :EMP"),
                         {QVariant(sessao.idEmpresa)});
  // With no company row the name stays empty and the report is still built.
  if (!e->IsEmpty()) d.empresa = e->FieldByName(QStringLiteral("emp_002")).AsString();
  // An aggregate without group by returns exactly one row, so the fields are read without an empty
  // check, and coalesce turns the sum over no sales into 0. A note issued in contingency counts
  // once it is marked as sent: with nfce_contingencia true and nfce_contingencia_enviada null or
  // false, the sale is left out of both figures.
  auto n = AbrirConsulta(conexao,
                         QStringLiteral("select count(*) as qtde, coalesce(sum(ven_009), 0) as total from venda "
                                        " where emp_001 = :emp and id_caixa_abertura = :id_caixa "
                                        "   and xml_nfce is not null and tipofiscal = 'NFCE' "
                                        "   and coalesce(sit_001, 0) <> 2 "
                                        "   and (coalesce(nfce_contingencia, false) = false "
                                        "        or coalesce(nfce_contingencia_enviada, false) = true)"),
                         {QVariant(sessao.idEmpresa), QVariant(sessao.idCaixa)});
  d.qtdeNfce = n->FieldByName(QStringLiteral("qtde")).AsInteger();
  d.totalNfce = n->FieldByName(QStringLiteral("total")).AsFloat();
  return d;
}

// The totals come from d, but the detail tables are queried when this runs. If sales change after
// d was read, the two halves of the report can disagree, so build it soon after
// LerDadosFechamentoCaixa.
rel::Relatorio MontarRelatorioFechamentoCaixa(db::Connection& conexao, const DadosFechamentoCaixa& d) {
  using rel::Formato;
  const auto& s = d.sessao;
  const auto& a = d.armazenados;
  const VariaveisFechamentoCaixa v = VariaveisDoFechamento(d);
  rel::Relatorio r(QStringLiteral("Relatório de Fechamento de Caixa"));
  r.cabecalho << d.empresa << QStringLiteral("Caixa: %1").arg(s.idCaixa);

  // The explicit reference return type is needed: without it the lambda would return a copy of the
  // block, and fields added to the copy would never reach the report.
  auto campos = [&](const QString& titulo, int porLinha) -> rel::BlocoCampos& {
    auto& b = r.adicionar<rel::BlocoCampos>();
    b.titulo = titulo;
    b.porLinha = porLinha;
    return b;
  };
  auto& abertura = campos(QStringLiteral("Abertura"), 2);
  abertura.adicionar(QStringLiteral("Data/Hora:"), dataHora(s.dataAbertura, s.horaAbertura));
  abertura.adicionar(QStringLiteral("Responsável:"), s.nomeUsuario);
  auto& fechamento = campos(QStringLiteral("Fechamento"), 2);
  fechamento.adicionar(QStringLiteral("Data/Hora:"), dataHora(s.dataFechamento, s.horaFechamento));
  fechamento.adicionar(QStringLiteral("Responsável:"), s.nomeUsuarioFechamento);

  // The four module amounts are the totals stored for the session; the lines from Produtos on come
  // from VariaveisDoFechamento.
  auto& vendas = campos(QStringLiteral("Vendas"), 2);
  vendas.adicionar(QStringLiteral("Balcão:"), moeda(a.totalBalcao));
  vendas.adicionar(QStringLiteral("Mesas:"), moeda(a.totalMesa));
  vendas.adicionar(QStringLiteral("Pdv:"), moeda(a.totalPdv));
  vendas.adicionar(QStringLiteral("Delivery:"), moeda(a.totalDelivery));
  vendas.adicionar(QStringLiteral("Produtos:"), v.sProdutos);
  vendas.adicionar(QStringLiteral("Serviços:"), v.sTaxas);
  vendas.adicionar(QStringLiteral("Comissão:"), v.sComissao);
  vendas.adicionar(QStringLiteral("Subtotal:"), v.sSubTotal);
  vendas.adicionar(QStringLiteral("Descontos:"), v.sDescontos);
  vendas.adicionar(QStringLiteral("Total:"), v.sTotal);

  auto& caixa = campos(QStringLiteral("Caixa"), 2);
  caixa.adicionar(QStringLiteral("Dinheiro:"), moeda(a.dinheiro));
  caixa.adicionar(QStringLiteral("Crédito:"), moeda(a.credito));
  caixa.adicionar(QStringLiteral("Débito:"), moeda(a.debito));
  caixa.adicionar(QStringLiteral("Prazo:"), moeda(a.fiado));
  caixa.adicionar(QStringLiteral("Outros:"), moeda(a.outra));
  caixa.adicionar(QStringLiteral("Transferência:"), moeda(a.transferencias));
  caixa.adicionar(QStringLiteral("Online:"), moeda(a.online));
  // This Subtotal is the sum of the payment forms listed above it, the same figure as Total in the
  // sales block, and not that block's Subtotal before discounts.
  caixa.adicionar(QStringLiteral("Subtotal:"), v.sTotal);
  caixa.adicionar(QStringLiteral("Entradas:"), v.sSuprimento);
  caixa.adicionar(QStringLiteral("Saídas:"), v.sSangria);
  // Payments of 1000 with 50 supplied and 80 withdrawn print 970. The opening amount is not part
  // of this sum; it enters through the cash difference.
  caixa.adicionar(QStringLiteral("Total"),
                  moeda(totalPagamentos(a) + s.totalSuprimento - s.totalRetirada));

  auto& formas = r.adicionar<rel::BlocoTabela>();
  formas.titulo = QStringLiteral("Formas de Pagamento");
  formas.colunas = {{QStringLiteral("Forma"), QStringLiteral("forma"), 2},
                    {QStringLiteral("Líquido (R$)"), QStringLiteral("total"), 1, Formato::Moeda},
                    {QStringLiteral("Informado (R$)"), QStringLiteral("informado"), 1, Formato::Moeda},
                    {QStringLiteral("Diferença (R$)"), QStringLiteral("diferenca"), 1, Formato::Moeda}};
  // The first amount is the payments alone, so in the cash row Informado less Líquido does not
  // give Diferença: the example above prints 500, 560 and -10. The short report shows the expected
  // 570 instead.
  for (const FormaFechamentoCaixa& f : FormasFechamentoCaixa(d))
    formas.adicionarLinha({f.forma, f.total, f.informado, f.diferenca});

  auto& estatisticas = campos(QStringLiteral("Estatísticas"), 2);
  estatisticas.adicionar(QStringLiteral("Atendimentos:"), v.sAtendimentos);
  estatisticas.adicionar(QStringLiteral("Ticket Médio:"), v.sTicket);
  estatisticas.adicionar(QStringLiteral("Qtde Fiscal:"), v.sQtdeNfce);
  estatisticas.adicionar(QStringLiteral("Total Fiscal:"), v.sTotalNfce);

  // Adds one table, runs its query and loads the rows. The second text of each column is the name
  // of a result column in SqlListaFechamentoCaixa, which ties the two lists together.
  auto lista = [&](ListaFechamentoCaixa qual, const QString& titulo, QVector<rel::Coluna> colunas) {
    auto& t = r.adicionar<rel::BlocoTabela>();
    t.titulo = titulo;
    t.colunas = std::move(colunas);
    // The query lives for this call alone, so the table has to be loaded before the lambda
    // returns. Both parameters must be set before Open.
    db::Query q(&conexao);
    q.SQL.setText(SqlListaFechamentoCaixa(qual));
    q.ParamByName(QStringLiteral("id_caixa")).setAsInteger(s.idCaixa);
    q.ParamByName(QStringLiteral("emp")).setAsInteger(s.idEmpresa);
    q.Open();
    t.carregar(q);
  };
  lista(ListaFechamentoCaixa::Pagamentos, QStringLiteral("Detalhe de Pagamentos"),
        {{QStringLiteral("Forma"), QStringLiteral("forma"), 3},
         {QStringLiteral("Total"), QStringLiteral("total"), 1, Formato::Moeda, true}});
  // Preço has its own column because it is part of the grouping: a product listed twice was sold
  // at two prices. Estoque must not be added up over such rows, since each repeats the full stock.
  lista(ListaFechamentoCaixa::ProdutosVendidos, QStringLiteral("Produtos Vendidos"),
        {{QStringLiteral("Código"), QStringLiteral("mat_001"), 0.7, Formato::Inteiro},
         {QStringLiteral("Cód. Barras"), QStringLiteral("codigo_barras"), 1.6},
         {QStringLiteral("Produto"), QStringLiteral("mat_003"), 2.2},
         {QStringLiteral("Categoria"), QStringLiteral("categoria"), 1.2},
         {QStringLiteral("Preço"), QStringLiteral("preco"), 0.9, Formato::Moeda},
         {QStringLiteral("Qtde"), QStringLiteral("quantidade"), 0.8, Formato::Decimal3, true},
         {QStringLiteral("Total"), QStringLiteral("total"), 1, Formato::Moeda, true},
         {QStringLiteral("Desconto"), QStringLiteral("desconto"), 0.9, Formato::Moeda},
         {QStringLiteral("Custo"), QStringLiteral("custo"), 0.9, Formato::Moeda},
         {QStringLiteral("Lucro"), QStringLiteral("lucro"), 0.9, Formato::Moeda},
         {QStringLiteral("Estoque"), QStringLiteral("estoque"), 0.8, Formato::Decimal3}});
  // Pedidos is distinct within one waiter, so adding the rows does not give the session's number
  // of sales.
  lista(ListaFechamentoCaixa::VendasGarcom, QStringLiteral("Vendas por Garçom"),
        {{QStringLiteral("Garçom"), QStringLiteral("garcom"), 2.5},
         {QStringLiteral("Pedidos"), QStringLiteral("pedidos"), 0.8, Formato::Inteiro},
         {QStringLiteral("Total"), QStringLiteral("total"), 1, Formato::Moeda},
         {QStringLiteral("Qtde"), QStringLiteral("quantidade"), 0.8, Formato::Decimal3},
         {QStringLiteral("Comissão"), QStringLiteral("comissao"), 1, Formato::Moeda}});
  lista(ListaFechamentoCaixa::Cancelados, QStringLiteral("Produtos Cancelados"),
        {{QStringLiteral("Produto"), QStringLiteral("mat_003"), 2.2},
         {QStringLiteral("Qtde"), QStringLiteral("quantidade"), 0.7, Formato::Decimal3},
         {QStringLiteral("Valor"), QStringLiteral("valor"), 0.9, Formato::Moeda},
         {QStringLiteral("Usuário"), QStringLiteral("usuario"), 1.2},
         {QStringLiteral("Data"), QStringLiteral("data"), 1.7, Formato::DataHora},
         {QStringLiteral("Motivo"), QStringLiteral("motivo"), 1.6},
         {QStringLiteral("Mesa"), QStringLiteral("mesa"), 0.6, Formato::Inteiro},
         {QStringLiteral("Módulo"), QStringLiteral("modulo"), 0.9}});
  // Pedidos and Total are per whole sale here, not per item as in the waiter table, so the two
  // tables are not expected to match.
  lista(ListaFechamentoCaixa::VendasGuia, QStringLiteral("Vendas por Guia"),
        {{QStringLiteral("Guia"), QStringLiteral("guia"), 2.5},
         {QStringLiteral("Pedidos"), QStringLiteral("pedidos"), 0.8, Formato::Inteiro},
         {QStringLiteral("Total"), QStringLiteral("total"), 1, Formato::Moeda},
         {QStringLiteral("Comissão"), QStringLiteral("comissao"), 1, Formato::Moeda}});
  return r;
}
