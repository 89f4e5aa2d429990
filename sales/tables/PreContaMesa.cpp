/*
 * Turns one sale into a set of filled data sets and hands them to the receipt routine. A request
 * goes through Preparar, which checks the sale, picks the table or order-slip settings, fills the
 * header, items, add-ons, prepayments and fraction parts, and then merges them into cdsLinhas and
 * cdsLinhasOpcionais. That merge comes last because it reads what the earlier steps left open.
 * Opcoes then points the routine at those members, so they carry the state between the steps and
 * are overwritten by the next request. CabecalhoVenda reuses the header step alone and therefore
 * also replaces the header row of an earlier Preparar.
 */
#include "sales/tables/PreContaMesa.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "printing/CupomVenda.h"
#include "shell/Pix.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

const QString kPendente = QStringLiteral("PAGAMENTO PENDENTE");

// The item columns every item data set of the pre-bill has; the size caption of
// an item sold by size follows its name.
const QString kColunasItem = QStringLiteral(
    " vi.ven_001 as id_venda, vi.mat_001 as id_material, vi.ite_002 as qtdevenda, vi.ite_003 as vlrvenda,"
    " case when coalesce(vi.b_venda_tamanho, false) then trim(m.mat_003) || ' (' || coalesce(case vi.tamanho"
    "   when 'P' then d.tamanho_p when 'M' then d.tamanho_m when 'G' then d.tamanho_g when 'GG' then d.tamanho_gg"
    "   when 'E' then d.tamanho_extra end, vi.tamanho, '') || ')' else m.mat_003 end as descricao_item,"
    " vi.ite_005 as valor_total, coalesce(vi.tipo_produto, 0) as tipo_produto");
// Items in states 0 to 3 stay off the bill, and so does an item with a null state, since NOT IN
// yields null for it. The size captions are joined by company alone, so this relies on at most one
// desc_tamanho_material row per company; a second row would double every item.
const QString kOrigemItem = QStringLiteral(
    " from vendaitem vi"
    " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
    " left join desc_tamanho_material d on d.id_empresa = vi.emp_001"
    " where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.sit_001 not in (0, 1, 2, 3)");
// Fraction parts are read by AbrirFracionados and added in MontarLinhas, so the item query has to
// leave them out or they would be listed twice.
const QString kForaDeFracao = QStringLiteral(" and coalesce(vi.item_fracionado, 0) = 0");
// A surcharge above zero counts as an add-on even without a vendaitemopcional row. The test never
// yields null, because of the coalesce and the exists, so the test and its negation in AbrirItens
// split the items in two without losing or repeating one.
const QString kTemOpcional = QStringLiteral(
    "(coalesce(vi.acrescimo, 0) > 0 or exists (select 1 from vendaitemopcional o where o.id_venda = vi.ven_001"
    " and o.id_empresa = vi.emp_001 and o.id_vendaitem = vi.ite_001))");

// The add-on text of the pre-bill: "Opcional: <name> (Valor: <value>)".
// The value with two decimals and the program's comma.
QString textoOpcionalSql(const QString& nome, const QString& valor) {
  // Both arguments are SQL expressions, not plain text. The name must not evaluate to null, or the
  // whole concatenation becomes null; the callers wrap it in coalesce. The cast is there because
  // two-argument round needs a numeric. A value of 1234.5 comes out as "1234,50" and 0 as "0,00":
  // the mask forces one digit before the point and two after it, and replace then swaps the point
  // for a comma.
  return QStringLiteral("'Opcional: ' || %1 || ' (Valor: ' || replace(to_char(round(cast(%2 as numeric), 2),"
                        " 'FM999999999990.00'), '.', ',') || ')'")
      .arg(nome, valor);
}
// The add-ons of the sale's active items with their item and the names they may take.
const QString kOrigemOpcional = QStringLiteral(
    " from vendaitemopcional o"
    " join vendaitem vi on vi.ven_001 = o.id_venda and vi.emp_001 = o.id_empresa and vi.ite_001 = o.id_vendaitem"
    " left join opcional op on op.id_opcional = o.id_opcional and op.id_empresa = o.id_empresa"
    " left join materiais mo on mo.mat_001 = o.id_opcional and mo.emp_001 = o.id_empresa"
    " where o.id_venda = :VEN and o.id_empresa = :EMP and vi.sit_001 not in (0, 1, 2, 3)");

// Shared by CdsItemAgrupado and cdsLinhas so that gravarLinha can write to either. The caller
// closes the table and clears its fields first, because the fields are added again on every
// request.
void definirItem(db::MemTable& t) {
  using db::FieldType;
  t.addField(QStringLiteral("nro_item"), FieldType::Integer);
  t.addField(QStringLiteral("id_venda"), FieldType::Integer);
  t.addField(QStringLiteral("id_material"), FieldType::Integer);
  t.addField(QStringLiteral("qtdevenda"), FieldType::Float);
  t.addField(QStringLiteral("vlrvenda"), FieldType::Float);
  t.addField(QStringLiteral("descricao_item"), FieldType::String, 200);
  t.addField(QStringLiteral("valor_total"), FieldType::Float);
  t.addField(QStringLiteral("tipo_produto"), FieldType::Integer);
  t.CreateDataSet();
}

void definirOpcional(db::MemTable& t) {
  t.addField(QStringLiteral("id_vendaitem"), db::FieldType::Integer);
  t.addField(QStringLiteral("descricao"), db::FieldType::String, 300);
  t.CreateDataSet();
}

// One printed line and where it stands among the sale's items.
struct Linha {
  int ordem = 0;  // the first item number the line holds
  // Ties the line to its add-ons: MontarLinhas looks them up by this number and writes them out
  // under it. It need not equal ordem, since a line grouped by the query has a negative number
  // here.
  int nro = 0;
  int material = 0;
  double qtde = 0, valor = 0, total = 0;
  QString descricao;
  int tipo = 0;
  // The add-on texts in the order they follow the line; a line merged in memory collects those of
  // every item it took in.
  QVector<QString> opcionais;
};

// Reads the current row of either the item query or the fraction query, which share these column
// names. Without an ordem column the item number decides the position. The add-ons are left empty
// for the caller to fill, as they come from another data set.
Linha linhaDoItem(db::DataSet& q) {
  Linha l;
  l.nro = q.FieldByName(QStringLiteral("nro_item")).AsInteger();
  l.ordem = q.FindField(QStringLiteral("ordem")) ? q.FieldByName(QStringLiteral("ordem")).AsInteger() : l.nro;
  l.material = q.FieldByName(QStringLiteral("id_material")).AsInteger();
  l.qtde = q.FieldByName(QStringLiteral("qtdevenda")).AsFloat();
  l.valor = q.FieldByName(QStringLiteral("vlrvenda")).AsFloat();
  l.total = q.FieldByName(QStringLiteral("valor_total")).AsFloat();
  l.descricao = q.FieldByName(QStringLiteral("descricao_item")).AsString();
  l.tipo = q.FieldByName(QStringLiteral("tipo_produto")).AsInteger();
  return l;
}

// The ordem value is not stored, so the order of the calls is the order of the lines in the table;
// MontarLinhas sorts before it writes cdsLinhas.
void gravarLinha(db::MemTable& t, const Linha& l, int idVenda) {
  t.Append();
  t.FieldByName(QStringLiteral("nro_item")).setAsInteger(l.nro);
  t.FieldByName(QStringLiteral("id_venda")).setAsInteger(idVenda);
  t.FieldByName(QStringLiteral("id_material")).setAsInteger(l.material);
  t.FieldByName(QStringLiteral("qtdevenda")).setAsFloat(l.qtde);
  t.FieldByName(QStringLiteral("vlrvenda")).setAsFloat(l.valor);
  t.FieldByName(QStringLiteral("descricao_item")).setAsString(l.descricao);
  t.FieldByName(QStringLiteral("valor_total")).setAsFloat(l.total);
  t.FieldByName(QStringLiteral("tipo_produto")).setAsInteger(l.tipo);
  t.Post();
}

}  // namespace

// The fallback `outra` comes back in three cases: the sale is not in the session company, its type
// is neither "M" nor "C", or it is a table sale whose table is missing or has a null name.
QString DescricaoVendaMesa(db::Connection& c, int idVenda, const QString& outra) {
  auto q = AbrirConsulta(c,
                         QStringLiteral("select coalesce(v.ven_024, '') as tipo, v.ven_026, m.mes_002 from venda v"
                                        " left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001"
                                        " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  if (q->IsEmpty()) return outra;
  const QString tipo = q->FieldByName(QStringLiteral("tipo")).AsString();
  if (tipo == QLatin1String("M") && !q->FieldByName(QStringLiteral("mes_002")).IsNull())
    return q->FieldByName(QStringLiteral("mes_002")).AsString();
  if (tipo == QLatin1String("C"))
    return QStringLiteral("COMANDA ") + q->FieldByName(QStringLiteral("ven_026")).AsString();
  return outra;
}

// ================================================================== creation

TPreContaMesaBase::TPreContaMesaBase(bool relatorios, db::Connection* conexao)
    : TPreContaMesaBase(relatorios, conexao ? conexao : &ConexaoPrincipal(), 0) {}

// The extra int only tells this overload from the protected one, which has already replaced a null
// connection by the main one; that way the queries and conexao_ are sure to use the same
// connection. The connection is not owned and has to outlive the object. The settings are read
// here once, so a form that is kept open goes on with the old values until a new one is created.
TPreContaMesaBase::TPreContaMesaBase(bool relatorios, db::Connection* c, int)
    : qrVendaMesaRep(std::make_shared<db::MemTable>()),
      qrVendaItemRep(std::make_shared<db::Query>(c)),
      qrVendaItemOpcional(std::make_shared<db::Query>(c)),
      qrVendaPagAntecipado(std::make_shared<db::MemTable>()),
      qrVendaItemFracionadoRep(std::make_shared<db::Query>(c)),
      qrVendaItemFracionadoOpcional(std::make_shared<db::MemTable>()),
      CdsItemAgrupado(std::make_shared<db::MemTable>()),
      cdsLinhas(std::make_shared<db::MemTable>()),
      cdsLinhasOpcionais(std::make_shared<db::MemTable>()),
      relatorios_(relatorios),
      conexao_(c) {
  sMensagemTxServicoMesa = LerGeralTexto(QStringLiteral("EDMENSAGEMTXSERVICO"), QString());
  sMensagemTxServicoComanda = LerGeralTexto(QStringLiteral("EDMENSAGEMTXSERVICOCOMANDA"), QString());
  bAgruparMesa = LerGeralBoolean(QStringLiteral("CKAGRUPARITENSIGUAISIMPRESSAOMESA"), false);
  bAgruparComanda = LerGeralBoolean(QStringLiteral("CKAGRUPARITENSIGUAISIMPRESSAOCOMANDA"), false);
  bCouvertMesa = LerGeralBoolean(QStringLiteral("CKCOUVERTMESA"), false);
  bCouvertComanda = LerGeralBoolean(QStringLiteral("CKCOUVERTCOMANDA"), false);
  sMensagemCouvertMesa = LerGeralTexto(QStringLiteral("EDMENSAGEMCOUVERTMESA"), QString());
  sMensagemCouvertComanda = LerGeralTexto(QStringLiteral("EDMENSAGEMCOUVERTCOMANDA"), QString());
  dCouvertMascMesa = LerGeralDecimal(QStringLiteral("EDVALORCOUVERTMASC"), 0);
  dCouvertFemMesa = LerGeralDecimal(QStringLiteral("EDVALORCOUVERTFEM"), 0);
  dCouvertMascComanda = LerGeralDecimal(QStringLiteral("EDVALORCOUVERTMASCCOMANDA"), 0);
  dCouvertFemComanda = LerGeralDecimal(QStringLiteral("EDVALORCOUVERTFEMCOMANDA"), 0);
  bTaxaAdicionalComanda = LerGeralBoolean(QStringLiteral("TAXAADICIONALCOMANDA"), false);
}

TPreContaMesaBase::~TPreContaMesaBase() = default;

db::Connection& TPreContaMesaBase::conexao() const { return *conexao_; }

// ================================================================== the data sets

bool TPreContaMesaBase::Preparar(const PedidoPreConta& pedido) {
  // The order matters at both ends: AbrirCabecalho must precede MontarLinhas, which takes the sale
  // number from the header row, and the item, add-on and fraction data sets must be open by then
  // too.
  const int id = pedido.id_venda;
  // On false nothing has been touched, so the data sets still hold the sale of the previous
  // request, if there was one.
  if (!existeVenda(id)) return false;
  QString tipo;
  BuscarTexto(conexao(), tipo, QStringLiteral("select ven_024 from venda where ven_001 = :VEN and emp_001 = :EMP"),
              ArrayDeVariant(id, Projeto.iEmp));
  // Any type other than "M", an empty one included, takes the order-slip settings.
  const bool mesa = tipo == QLatin1String("M");
  sMensagemTxServico = mesa ? sMensagemTxServicoMesa : sMensagemTxServicoComanda;
  bAgrupar = mesa ? bAgruparMesa : bAgruparComanda;
  // A caption of nothing but spaces counts as not set and gives way to the default text.
  const QString legenda = (mesa ? sMensagemCouvertMesa : sMensagemCouvertComanda).trimmed();
  sMensagemCouvert = legenda.isEmpty() ? QStringLiteral("Couvert (+):") : legenda;
  AbrirCabecalho(id, tipo, mesa ? bCouvertMesa : bCouvertComanda, pedido);
  // Grouping happens in one place at most: here in the SQL when relatorios_ is set, otherwise in
  // memory in MontarLinhas. The mobile exception applies to the in-memory way only, so a mobile
  // request through TfrmControleMesaRelatorios is still grouped if the switch is on.
  AbrirItens(id, relatorios_ && bAgrupar);
  AbrirOpcionais(id);
  AbrirPagamentos(id);
  AbrirFracionados(id);
  MontarLinhas(!relatorios_ && bAgrupar && !pedido.pImpMobile);
  return true;
}

bool TPreContaMesaBase::existeVenda(int idVenda) const {
  int achou = 0;
  return BuscarInteiro(conexao(), achou, QStringLiteral("select 1 from venda where ven_001 = :VEN and emp_001 = :EMP"),
                       ArrayDeVariant(idVenda, Projeto.iEmp));
}

// Builds the one-row header and works out its totals. `couvert` is the caller's decision, so the
// same sale can be opened with or without the cover charge; the amounts in `pedido` are copied as
// given and take no part in the sums.
void TPreContaMesaBase::AbrirCabecalho(int idVenda, const QString& tipo, bool couvert, const PedidoPreConta& pedido) {
  db::Connection& c = conexao();
  auto q = AbrirConsulta(
      c,
      QStringLiteral("select v.ven_001, coalesce(v.ven_024, '') as ven_024, v.ven_026, m.mes_002, v.ven_027, v.ven_004,"
                     " coalesce(v.nro_pessoas, 0) as nro_pessoas, coalesce(v.nro_couvert_m, 0) as nro_couvert_m,"
                     " coalesce(v.nro_couvert_f, 0) as nro_couvert_f, coalesce(v.ven_007, 0) as ven_007,"
                     " fn_total_itens_venda(v.ven_001, v.emp_001) as total_itens,"
                     " coalesce((select sum(p.valor) from venda_pag_antecipado p where p.id_venda = v.ven_001"
                     "   and p.id_empresa = v.emp_001 and p.id_situacao = 4), 0) as antecipado,"
                     " e.emp_003, e.cep_004, e.emp_007, e.cep_003, e.emp_013"
                     " from venda v"
                     " left join mesa m on m.mes_001 = v.ven_025 and m.emp_001 = v.emp_001"
                     " left join empresas e on e.emp_001 = v.emp_001"
                     " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
      ArrayDeVariant(idVenda, Projeto.iEmp));
  db::MemTable& h = *qrVendaMesaRep;
  // The structure is rebuilt each time because one object may serve many sales; without
  // clearFields the fields would be added a second time.
  h.Close();
  h.clearFields();
  using db::FieldType;
  for (const char* n : {"id_venda", "nro_pessoas", "nro_couvert_m", "nro_couvert_f"})
    h.addField(QString::fromLatin1(n), FieldType::Integer);
  for (const char* n : {"tipo_venda", "descricao_mesa", "observacoes", "nome_fantasia", "endereco", "bairro", "cidade",
                        "fone"})
    h.addField(QString::fromLatin1(n), FieldType::String, 500);
  h.addField(QStringLiteral("data_abertura"), FieldType::DateTime);
  for (const char* n : {"total_couvert", "valor_total_venda", "valor_pessoa", "valor_comissao", "vlr_total_venda"})
    h.addField(QString::fromLatin1(n), FieldType::Float);
  h.CreateDataSet();
  // A sale that is not found leaves an open data set without a row, and CabecalhoVenda relies on
  // that to report it.
  if (q->IsEmpty()) return;
  auto campo = [&](const char* n) -> db::Field& { return q->FieldByName(QString::fromLatin1(n)); };
  const bool mesa = tipo == QLatin1String("M");
  const double masc = mesa ? dCouvertMascMesa : dCouvertMascComanda;
  const double fem = mesa ? dCouvertFemMesa : dCouvertFemComanda;
  const double totalCouvert =
      couvert ? masc * campo("nro_couvert_m").AsInteger() + fem * campo("nro_couvert_f").AsInteger() : 0.0;
  // The steps must stay in this order, as the 10 % applies to the items but not to the cover
  // charge. Take an order slip with items of 100.00, the additional rate on, two men at 10.00 and
  // one woman at 5.00: 100 becomes 110, the cover adds 25, giving 135.
  double total = campo("total_itens").AsFloat();
  if (!mesa && bTaxaAdicionalComanda) total *= 1.1;
  total += totalCouvert;
  // VEN_007 is taken off for TfrmRelatorioImpressaoMesa only, so the two classes can show
  // different totals for the same sale. With 5.00 there, a total of 135.00 becomes 130.00.
  if (!relatorios_) total -= campo("ven_007").AsFloat();
  const int pessoas = campo("nro_pessoas").AsInteger();
  // A table sale without a table name falls back to the order-slip wording here, unlike in
  // DescricaoVendaMesa, which has a third result.
  QString descricao = mesa && !campo("mes_002").IsNull()
                          ? campo("mes_002").AsString()
                          : QStringLiteral("COMANDA ") + campo("ven_026").AsString();
  h.Append();
  h.FieldByName(QStringLiteral("id_venda")).setAsInteger(idVenda);
  h.FieldByName(QStringLiteral("tipo_venda")).setAsString(tipo);
  // The description is cut to 40 characters although the field would hold 500.
  h.FieldByName(QStringLiteral("descricao_mesa")).setAsString(descricao.left(40));
  h.FieldByName(QStringLiteral("observacoes")).setAsString(campo("ven_027").AsString());
  h.FieldByName(QStringLiteral("data_abertura")).setValue(campo("ven_004").Value());
  h.FieldByName(QStringLiteral("nro_pessoas")).setAsInteger(pessoas);
  h.FieldByName(QStringLiteral("nro_couvert_m")).setAsInteger(campo("nro_couvert_m").AsInteger());
  h.FieldByName(QStringLiteral("nro_couvert_f")).setAsInteger(campo("nro_couvert_f").AsInteger());
  h.FieldByName(QStringLiteral("total_couvert")).setAsFloat(totalCouvert);
  h.FieldByName(QStringLiteral("valor_total_venda")).setAsFloat(total);
  // Prepayments lower the share per person but not valor_total_venda. A total of 130.00 with 30.00
  // prepaid and four people gives 25.00 each. Fewer than one person counts as one, which also
  // avoids a division by zero.
  h.FieldByName(QStringLiteral("valor_pessoa"))
      .setAsFloat((total - campo("antecipado").AsFloat()) / (pessoas < 1 ? 1 : pessoas));
  h.FieldByName(QStringLiteral("valor_comissao")).setAsFloat(pedido.VlrComissao);
  h.FieldByName(QStringLiteral("vlr_total_venda")).setAsFloat(pedido.VlrTotalVenda);
  h.FieldByName(QStringLiteral("nome_fantasia")).setAsString(campo("emp_003").AsString());
  h.FieldByName(QStringLiteral("endereco"))
      .setAsString(campo("cep_004").AsString().trimmed() + QStringLiteral(", ") + campo("emp_007").AsString().trimmed());
  h.FieldByName(QStringLiteral("bairro")).setAsString(campo("cep_003").AsString());
  h.FieldByName(QStringLiteral("cidade")).setAsString(BuscarCidadeEmpresa(c));
  h.FieldByName(QStringLiteral("fone")).setAsString(campo("emp_013").AsString());
  h.Post();
  h.First();
}

// Both forms of the query return the same columns plus ordem, so linhaDoItem reads them alike.
// Suppose product 7 is sold as items 2, 5 and 9, one each at 10.00, and item 5 has an add-on. The
// grouped form returns a line numbered -7 with ordem 2, quantity 2 and total 20.00, then item 5 by
// itself. The negative number keeps a grouped line from being taken for an item, but it may repeat
// when one product is sold at two prices.
void TPreContaMesaBase::AbrirItens(int idVenda, bool agruparNaConsulta) {
  db::Query& q = *qrVendaItemRep;
  q.Close();
  if (!agruparNaConsulta) {
    q.SQL.setText(QStringLiteral("select vi.ite_001 as nro_item, vi.ite_001 as ordem,") + kColunasItem + kOrigemItem +
                  kForaDeFracao + QStringLiteral(" order by vi.ite_001"));
  } else {
    // Items that carry add-ons keep their own line; the others are summed per
    // product, size, unit price, note, state and discount (item number: the product negated).
    q.SQL.setText(
        QStringLiteral("select * from (select vi.ite_001 as nro_item, vi.ite_001 as ordem,") + kColunasItem +
        kOrigemItem + kForaDeFracao + QStringLiteral(" and ") + kTemOpcional +
        QStringLiteral(" union all select -g.id_material, g.ordem, g.id_venda, g.id_material, g.qtdevenda, g.vlrvenda,"
                       " g.descricao_item, g.valor_total, g.tipo_produto from (select min(vi.ite_001) as ordem,"
                       " vi.ven_001 as id_venda, vi.mat_001 as id_material, sum(vi.ite_002) as qtdevenda,"
                       " vi.ite_003 as vlrvenda, min(case when coalesce(vi.b_venda_tamanho, false) then trim(m.mat_003)"
                       " || ' (' || coalesce(case vi.tamanho when 'P' then d.tamanho_p when 'M' then d.tamanho_m"
                       " when 'G' then d.tamanho_g when 'GG' then d.tamanho_gg when 'E' then d.tamanho_extra end,"
                       " vi.tamanho, '') || ')' else m.mat_003 end) as descricao_item, sum(vi.ite_005) as valor_total,"
                       " min(coalesce(vi.tipo_produto, 0)) as tipo_produto") +
        kOrigemItem + kForaDeFracao + QStringLiteral(" and not ") + kTemOpcional +
        QStringLiteral(" group by vi.ven_001, vi.mat_001, vi.tamanho, vi.ite_003, vi.ite_006, vi.sit_001,"
                       " vi.desconto) g) l order by ordem"));
  }
  q.setParams(ArrayDeVariant(idVenda, Projeto.iEmp));
  q.Open();
}

// The value is the one stored with the sale's add-on, else the registered one, times the item's
// quantity: 2.50 on an item with quantity 3 reads "7,50". Add-ons of fraction parts are left out,
// as AbrirFracionados sums them per group.
void TPreContaMesaBase::AbrirOpcionais(int idVenda) {
  db::Query& q = *qrVendaItemOpcional;
  q.Close();
  // The add-on's name and value: the register of add-ons, else the product it names.
  q.SQL.setText(QStringLiteral("select o.id_vendaitem, ") +
                textoOpcionalSql(QStringLiteral("coalesce(op.descricao, mo.mat_003, '')"),
                                 QStringLiteral("coalesce(o.valor, op.valor, 0) * coalesce(vi.ite_002, 0)")) +
                QStringLiteral(" as descricao") + kOrigemOpcional +
                QStringLiteral(" and coalesce(vi.item_fracionado, 0) = 0 order by o.id_vendaitem"));
  q.setParams(ArrayDeVariant(idVenda, Projeto.iEmp));
  q.Open();
}

// Lists the prepayments in state 4, the same condition that the header uses for its prepaid sum,
// so the list and the share per person agree. The left join keeps a payment whose form no longer
// exists, with an empty name.
void TPreContaMesaBase::AbrirPagamentos(int idVenda) {
  db::Connection& c = conexao();
  db::MemTable& p = *qrVendaPagAntecipado;
  p.Close();
  p.clearFields();
  p.addField(QStringLiteral("id_formapgto"), db::FieldType::Integer);
  p.addField(QStringLiteral("valor"), db::FieldType::Float);
  p.addField(QStringLiteral("desc_formapag"), db::FieldType::String, 100);
  p.CreateDataSet();
  auto q = AbrirConsulta(c,
                         QStringLiteral("select p.id_formapgto, p.valor, coalesce(f.for_002, '') as for_002"
                                        " from venda_pag_antecipado p"
                                        " left join formapgto f on f.for_001 = p.id_formapgto and f.emp_001 = p.id_empresa"
                                        " where p.id_venda = :VEN and p.id_empresa = :EMP and p.id_situacao = 4"
                                        " order by p.id_venda_pag_antecipado"),
                         ArrayDeVariant(idVenda, Projeto.iEmp));
  auto linha = [&](int forma, double valor, const QString& nome) {
    p.Append();
    p.FieldByName(QStringLiteral("id_formapgto")).setAsInteger(forma);
    p.FieldByName(QStringLiteral("valor")).setAsFloat(valor);
    p.FieldByName(QStringLiteral("desc_formapag")).setAsString(nome);
    p.Post();
  };
  for (q->First(); !q->Eof(); q->Next())
    linha(q->Fields(0).AsInteger(), q->Fields(1).AsFloat(), q->Fields(2).AsString());
  // If at least one item is in state 4, a last row with form 0 and value 0 carries the pending
  // text. It is added after the payments so that it ends the list, and its zero value leaves any
  // sum of them unchanged.
  int pendente = 0;
  if (BuscarInteiro(c, pendente,
                    QStringLiteral("select 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP and sit_001 = 4"
                                   " limit 1"),
                    ArrayDeVariant(idVenda, Projeto.iEmp)))
    linha(0, 0, kPendente);
  p.First();
}

// Fills two data sets: the fraction parts, one row per item, and their add-ons, one row per group
// and add-on.
void TPreContaMesaBase::AbrirFracionados(int idVenda) {
  db::Query& q = *qrVendaItemFracionadoRep;
  q.Close();
  // The quantity is rounded to three places before it is matched, so 0.3333 still reads "1/3"; any
  // other share, such as 0.75, gets an empty text. The parent product is found through touch_pai
  // and left joins, so a part without one stays in the list with an empty produto_pai.
  q.SQL.setText(QStringLiteral("select vi.ite_001 as nro_item, vi.ite_001 as ordem,") + kColunasItem +
                QStringLiteral(", vi.item_fracionado, case round(cast(vi.ite_002 as numeric), 3) when 0.5 then '1/2'"
                               " when 0.333 then '1/3' when 0.25 then '1/4' else '' end as qtd_fracao,"
                               " coalesce(mp.mat_003, '') as produto_pai") +
                QStringLiteral(
                    " from vendaitem vi"
                    " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
                    " left join desc_tamanho_material d on d.id_empresa = vi.emp_001"
                    " left join vendatouchpai tp on tp.id = vi.touch_pai"
                    " left join materiais mp on mp.mat_001 = tp.produto_pai and mp.emp_001 = vi.emp_001"
                    " where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.sit_001 not in (0, 1, 2, 3)"
                    " and coalesce(vi.item_fracionado, 0) > 0 order by vi.ite_001"));
  q.setParams(ArrayDeVariant(idVenda, Projeto.iEmp));
  q.Open();

  // Their add-ons, summed per group and add-on, under the group's highest item.
  db::MemTable& o = *qrVendaItemFracionadoOpcional;
  o.Close();
  o.clearFields();
  o.addField(QStringLiteral("id_vendaitem"), db::FieldType::Integer);
  o.addField(QStringLiteral("item_fracionado"), db::FieldType::Integer);
  o.addField(QStringLiteral("descricao"), db::FieldType::String, 300);
  o.addField(QStringLiteral("valor"), db::FieldType::Float);
  o.CreateDataSet();
  // One expression serves both the printed text and the valor column, so the two cannot drift
  // apart.
  const QString valor = QStringLiteral("sum(coalesce(o.valor, op.valor, 0) * coalesce(vi.ite_002, 0))");
  // Two halves, items 3 and 4, with the same add-on at 4.00 give 0.5 x 4.00 twice, so one row of
  // 4.00 under item 4. The inner max skips states 0 to 3 just as the fraction query does;
  // otherwise the add-ons could hang on an item that has no line. The name needs min because the
  // rows are grouped by the add-on's number alone.
  auto s = AbrirConsulta(
      conexao(),
      QStringLiteral("select (select max(g.ite_001) from vendaitem g where g.ven_001 = vi.ven_001"
                     "   and g.emp_001 = vi.emp_001 and g.item_fracionado = vi.item_fracionado"
                     "   and g.sit_001 not in (0, 1, 2, 3)) as item, vi.item_fracionado, ") +
          textoOpcionalSql(QStringLiteral("min(coalesce(op.descricao, mo.mat_003, ''))"), valor) +
          QStringLiteral(" as descricao, ") + valor + QStringLiteral(" as valor") + kOrigemOpcional +
          QStringLiteral(" and coalesce(vi.item_fracionado, 0) > 0"
                         " group by vi.ven_001, vi.emp_001, vi.item_fracionado, o.id_opcional order by 1, 3"),
      ArrayDeVariant(idVenda, Projeto.iEmp));
  for (s->First(); !s->Eof(); s->Next()) {
    o.Append();
    o.FieldByName(QStringLiteral("id_vendaitem")).setAsInteger(s->Fields(0).AsInteger());
    o.FieldByName(QStringLiteral("item_fracionado")).setAsInteger(s->Fields(1).AsInteger());
    o.FieldByName(QStringLiteral("descricao")).setAsString(s->Fields(2).AsString());
    o.FieldByName(QStringLiteral("valor")).setAsFloat(s->Fields(3).AsFloat());
    o.Post();
  }
  o.First();
}

// Joins items, fraction parts and their add-ons into the two tables that are printed. It works on
// a plain vector first, since merging and sorting are easier there than in a data set, and writes
// the tables at the end.
void TPreContaMesaBase::MontarLinhas(bool agruparEmMemoria) {
  const int idVenda = qrVendaMesaRep->IsEmpty() ? 0 : qrVendaMesaRep->FieldByName(QStringLiteral("id_venda")).AsInteger();
  // The add-ons of each item, by item number.
  QMap<int, QVector<QString>> opcionais;
  db::Query& qo = *qrVendaItemOpcional;
  for (qo.First(); !qo.Eof(); qo.Next())
    opcionais[qo.FieldByName(QStringLiteral("id_vendaitem")).AsInteger()] << qo.FieldByName(QStringLiteral("descricao")).AsString();
  // Each data set is put back on its first row after a pass, because they are public members and
  // others may read them from the current row.
  qo.First();

  std::vector<Linha> linhas;
  db::Query& qi = *qrVendaItemRep;
  for (qi.First(); !qi.Eof(); qi.Next()) {
    Linha l = linhaDoItem(qi);
    // Lines grouped by the query find nothing here, as their number is a negated product; they
    // were formed from items without add-ons.
    const QVector<QString> proprios = opcionais.value(l.nro);
    // Type 1 items keep their own line: they neither look for a match nor serve as one, since the
    // line found must be of type 0.
    if (agruparEmMemoria && l.tipo != 1) {
      // The match is on product and unit price. Item 2 with quantity 1 and item 5 with quantity 2
      // of the same product at 10.00 become one line numbered 2 with quantity 3 and total 30.00.
      // The first item's number and position stay, and the add-ons of item 5 are put after its
      // own.
      auto igual = std::find_if(linhas.begin(), linhas.end(), [&](const Linha& o) {
        return o.material == l.material && o.tipo == 0 && o.valor == l.valor;
      });
      if (igual != linhas.end()) {
        igual->qtde += l.qtde;
        igual->total += l.total;
        igual->opcionais += proprios;
        continue;
      }
    }
    l.opcionais = proprios;
    linhas.push_back(l);
  }
  qi.First();

  db::MemTable& agrupado = *CdsItemAgrupado;
  agrupado.Close();
  agrupado.clearFields();
  definirItem(agrupado);
  // Filled before the fraction parts join the vector, so CdsItemAgrupado holds whole items only.
  // Without in-memory grouping it stays open and empty.
  if (agruparEmMemoria)
    for (const Linha& l : linhas) gravarLinha(agrupado, l, idVenda);

  // The fraction parts join the lines in item order; the group's add-ons follow its highest item.
  QMap<int, QVector<QString>> opcionaisFracao;
  db::MemTable& fo = *qrVendaItemFracionadoOpcional;
  for (fo.First(); !fo.Eof(); fo.Next())
    opcionaisFracao[fo.FieldByName(QStringLiteral("id_vendaitem")).AsInteger()] << fo.FieldByName(QStringLiteral("descricao")).AsString();
  fo.First();
  db::Query& qf = *qrVendaItemFracionadoRep;
  for (qf.First(); !qf.Eof(); qf.Next()) {
    Linha l = linhaDoItem(qf);
    // Only the highest item of a group finds add-ons here; the other parts get an empty list.
    l.opcionais = opcionaisFracao.value(l.nro);
    linhas.push_back(l);
  }
  qf.First();
  // The fraction parts were appended at the end and have to move to their place among the items.
  // With items 1 and 4 and parts 2 and 3 the vector runs 1, 4, 2, 3 before the sort and 1, 2, 3, 4
  // after it. A grouped line stands where its first item was.
  std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) { return a.ordem < b.ordem; });

  db::MemTable& t = *cdsLinhas;
  db::MemTable& to = *cdsLinhasOpcionais;
  for (db::MemTable* m : {&t, &to}) {
    m->Close();
    m->clearFields();
  }
  definirItem(t);
  definirOpcional(to);
  for (const Linha& l : linhas) {
    gravarLinha(t, l, idVenda);
    for (const QString& o : l.opcionais) {
      to.Append();
      // This number must equal the nro_item of the line just written, because Opcoes links the two
      // tables by exactly these fields.
      to.FieldByName(QStringLiteral("id_vendaitem")).setAsInteger(l.nro);
      to.FieldByName(QStringLiteral("descricao")).setAsString(o);
      to.Post();
    }
  }
  t.First();
  to.First();
}

// ================================================================== printing

bool TPreContaMesaBase::ImprimeVenda(const PedidoPreConta& pedido, QString& erro) {
  // A reason left in `erro` by an earlier call is wiped first. A sale that is not found ends here,
  // before anything is sent; later failures are reported by the receipt routine through the same
  // string.
  erro.clear();
  if (!Preparar(pedido)) {
    erro = QStringLiteral("Venda não encontrada!");
    return false;
  }
  return ImprimeVendaPOSComRetorno(Opcoes(pedido), &erro);
}

// The data sets are passed as raw pointers to members, so this object must outlive the use of the
// result, and a new Preparar or CabecalhoVenda changes what they show. Call it after Preparar,
// which also sets the two messages. The initialisers have to follow the declaration order of
// OpcoesVendaPOS, as C++ requires for designated ones.
OpcoesVendaPOS TPreContaMesaBase::Opcoes(const PedidoPreConta& pedido) const {
  return {.dsVenda = qrVendaMesaRep.get(),
                                    .dsVendaItem = cdsLinhas.get(),
                                    .dsVendaItemOpcional = cdsLinhasOpcionais.get(),
                                    .dsVendaItemFracionadoRep = qrVendaItemFracionadoRep.get(),
                                    .dsVendaItemFracionadoOpcional = qrVendaItemFracionadoOpcional.get(),
                                    .dsParcelasPagamentos = qrVendaPagAntecipado.get(),
                                    .mensagem_couvert = sMensagemCouvert,
                                    .mensagem_final = sMensagemTxServico,
                                    .impressora = pedido.pImpMobile ? QStringLiteral("MOBILE") : QStringLiteral("CAIXA"),
                                    .numero_vias = 1,
                                    .cabecalho_conta = true,
                                    .pre_visualizar_relatorio = pedido.pre_visualizar,
                                    .conta = pedido.Conta,
                                    .valor_comissao = pedido.VlrComissao,
                                    .vinculos = {.opcionaisItem = {QStringLiteral("nro_item"),
                                                                   QStringLiteral("id_vendaitem")}},
                                    .conexao = conexao_};
}

// Needs no earlier Preparar and leaves the items and payments alone. For an unknown sale the type
// stays empty and the header has no row, so the result keeps encontrado false.
CabecalhoPreConta TPreContaMesaBase::CabecalhoVenda(int id_venda) {
  CabecalhoPreConta c;
  QString tipo;
  BuscarTexto(conexao(), tipo, QStringLiteral("select ven_024 from venda where ven_001 = :VEN and emp_001 = :EMP"),
              ArrayDeVariant(id_venda, Projeto.iEmp));
  // The request holds the sale number only, so the header's valor_comissao and vlr_total_venda
  // become 0; run Preparar again before printing from it.
  AbrirCabecalho(id_venda, tipo, false, {.id_venda = id_venda});
  db::MemTable& h = *qrVendaMesaRep;
  if (h.IsEmpty()) return c;
  auto s = [&](const char* n) { return h.FieldByName(QString::fromLatin1(n)).AsString(); };
  c.encontrado = true;
  c.fantasia = s("nome_fantasia");
  c.endereco = s("endereco");
  c.bairro = s("bairro");
  c.cidade = s("cidade");
  c.fone = s("fone");
  c.descricao_mesa = s("descricao_mesa");
  c.observacao = s("observacoes");
  c.abertura = h.FieldByName(QStringLiteral("data_abertura")).AsDateTime();
  return c;
}

// Run this before a screen asks for a pre-bill; it replaces any creator already installed. Each
// request makes a new form on the main connection, which reads the settings afresh. The class name
// must match exactly, and an unknown one yields null from the creator.
void RegistrarPreContas() {
  DefinirCriadorPreConta([](const QString& classe) -> std::unique_ptr<TImpressoraPreConta> {
    if (classe == kPreContaMesa) return std::make_unique<TfrmRelatorioImpressaoMesa>();
    if (classe == kPreContaRelatorios) return std::make_unique<TfrmControleMesaRelatorios>();
    return nullptr;
  });
}
