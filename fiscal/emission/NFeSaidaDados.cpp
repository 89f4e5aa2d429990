/*
 * Reads what the NF-e generation needs from the database and records an invoice once the authority
 * has authorised it. LerDadosNFeSaida fills one structure through separate queries, first the
 * invoice, then the company, then the item, referenced-document and duplicate lists; a missing
 * invoice or company stops it with an exception. Results are fetched by column name, so each alias
 * in the SQL is tied to the string that reads it. AutorizaNFE is the only function here that
 * writes, and it does so in its own transaction, with the invoice row as the lock between
 * terminals.
 */
#include "fiscal/emission/NFeSaidaDados.h"

#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

// Keeps a null column apart from an empty text, which the plain texto helper does not report. It
// serves the invoice number and address fields declared optional, so the code that builds the
// document can tell "not filled in" from "filled in with nothing".
std::optional<QString> opcional(db::Query& q, const char* campo) {
  const db::Field& f = q.FieldByName(QLatin1String(campo));
  if (f.IsNull()) return std::nullopt;
  return f.AsString();
}
QString texto(db::Query& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).AsString(); }
double real(db::Query& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).AsFloat(); }
int inteiro(db::Query& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).AsInteger(); }

// The rows of one invoice's child table, by item.
void abrirDaNota(db::Query& q, const QString& select, int idNota, int idEmpresa) {
  // The caller's select must end at its from clause, since the where and order by are appended
  // here; a select with its own where would give invalid SQL. The table must also have the columns
  // id_nota_saida, id_empresa and item.
  q.SQL.setText(select + QStringLiteral(" where id_nota_saida = :id_nota_saida and id_empresa = :id_empresa order by item"));
  q.ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(idEmpresa);
  q.Open();
}

// Fills the invoice header together with its customer and carrier in one row. The customer is an
// inner join, so an invoice whose id_cliente has no row for the same company counts as not found.
// City, CFOP and carrier are left joins: an invoice without them is still read, with those columns
// null.
void lerNota(db::Connection& c, int idNota, int idEmpresa, NotaNFeSaida& n) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "select ns.id_nota_saida, ns.numero, coalesce(ns.serie, 1) as serie, ns.finalidade, ns.tipo_pagamento, "
      "coalesce(ns.ind_pres, 0) as ind_pres, coalesce(ns.ind_pag, 0) as ind_pag, ns.tipo_consumidor, "
      "cfop.cfop_descricao, ns.info_complementar, ns.numero_fatura, ns.data_saida, ns.valor_total, ns.valor_desconto, "
      "ns.valor_base_icms, ns.valor_icms, ns.valor_base_icms_sub, ns.valor_icms_sub, ns.valor_frete, ns.valor_seguro, "
      "ns.valor_ipi, ns.valor_pis, ns.valor_cofins, ns.valor_despesas, ns.valor_produtos, "
      "c.cli_002 as nome_cliente, c.cli_004 as CpfCnpj_cliente, c.cli_005 as ie, c.situacao_ie, "
      "c.cep_004 as logradouro_cliente, c.cli_008 as numero_end_cliente, c.cli_009 as complemento_end_cliente, "
      "c.cep_003 as bairro_cliente, c.cidade_desc as municipio_cliente, c.uf as estado_cliente, "
      "c.cep_002 as cep_cliente, replace(cli_cid.cid_003, '.', '') as codmunicip_ibge_cliente, "
      "ns.transp_modalidade, t.nome_fantasia as transp_nome, t.cnpj as transp_cnpj, "
      "t.inscricao_estadual as transp_ie, "
      "trim(coalesce(t.endereco_logradouro, '') || ' ' || coalesce(t.endereco_numero, '')) as transp_endereco, "
      "t.endereco_uf as transp_uf, t.endereco_cidade as transp_cidade, ns.transp_quantidade_volumes, "
      "ns.transp_especie, ns.transp_marca, ns.transp_numero_volumes, ns.transp_peso_liquido, ns.transp_peso_bruto, "
      "ns.transp_placa_numero, ns.transp_placa_uf, ns.transp_rntc "
      "from nota_saida ns "
      "join clientes c on c.cli_001 = ns.id_cliente and c.emp_001 = ns.id_empresa "
      "left join cidades cli_cid on cli_cid.cid_001 = c.cid_001 "
      "left join cfop on cfop.cfop_codigo = ns.cfop "
      "left join fornecedor t on t.id_fornecedor = ns.id_transportador and t.id_empresa = ns.id_empresa "
      "where ns.id_nota_saida = :id_nota_saida and ns.id_empresa = :id_empresa"));
  q.ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(idEmpresa);
  q.Open();
  // Raised before any member of n is assigned, so a failed read leaves the caller's structure as
  // it was.
  if (q.IsEmpty()) throw std::runtime_error(QStringLiteral("Nota %1 não encontrada.").arg(idNota).toStdString());
  n.id_nota_saida = inteiro(q, "id_nota_saida");
  n.numero = texto(q, "numero");
  // The query has already replaced a null series by 1, and the null presence and payment
  // indicators below by 0.
  n.serie = inteiro(q, "serie");
  n.finalidade = inteiro(q, "finalidade");
  n.tipo_pagamento = inteiro(q, "tipo_pagamento");
  n.ind_pres = inteiro(q, "ind_pres");
  n.ind_pag = inteiro(q, "ind_pag");
  n.tipo_consumidor = texto(q, "tipo_consumidor");
  n.cfop_descricao = texto(q, "cfop_descricao");
  n.info_complementar = texto(q, "info_complementar");
  n.numero_fatura = opcional(q, "numero_fatura");
  n.data_saida = q.FieldByName(QStringLiteral("data_saida")).AsDateTime();
  n.valor_total = real(q, "valor_total");
  n.valor_desconto = real(q, "valor_desconto");
  n.valor_base_icms = real(q, "valor_base_icms");
  n.valor_icms = real(q, "valor_icms");
  n.valor_base_icms_sub = real(q, "valor_base_icms_sub");
  n.valor_icms_sub = real(q, "valor_icms_sub");
  n.valor_frete = real(q, "valor_frete");
  n.valor_seguro = real(q, "valor_seguro");
  n.valor_ipi = real(q, "valor_ipi");
  n.valor_pis = real(q, "valor_pis");
  n.valor_cofins = real(q, "valor_cofins");
  n.valor_despesas = real(q, "valor_despesas");
  n.valor_produtos = real(q, "valor_produtos");
  n.nome_cliente = texto(q, "nome_cliente");
  n.CpfCnpj_cliente = texto(q, "CpfCnpj_cliente");
  n.ie = texto(q, "ie");
  n.situacao_ie = texto(q, "situacao_ie");
  n.logradouro_cliente = opcional(q, "logradouro_cliente");
  n.numero_end_cliente = opcional(q, "numero_end_cliente");
  n.complemento_end_cliente = texto(q, "complemento_end_cliente");
  n.bairro_cliente = opcional(q, "bairro_cliente");
  n.municipio_cliente = opcional(q, "municipio_cliente");
  n.estado_cliente = opcional(q, "estado_cliente");
  n.cep_cliente = texto(q, "cep_cliente");
  n.codmunicip_ibge_cliente = opcional(q, "codmunicip_ibge_cliente");
  n.transp_modalidade = inteiro(q, "transp_modalidade");
  n.transp_nome = texto(q, "transp_nome");
  n.transp_cnpj = texto(q, "transp_cnpj");
  n.transp_ie = texto(q, "transp_ie");
  // Street and number joined by a space and trimmed in the query; with only one of them present no
  // stray space is left, and with neither the text is empty rather than null.
  n.transp_endereco = texto(q, "transp_endereco");
  n.transp_uf = texto(q, "transp_uf");
  n.transp_cidade = texto(q, "transp_cidade");
  n.transp_quantidade_volumes = inteiro(q, "transp_quantidade_volumes");
  n.transp_especie = texto(q, "transp_especie");
  n.transp_marca = texto(q, "transp_marca");
  n.transp_numero_volumes = texto(q, "transp_numero_volumes");
  n.transp_peso_liquido = real(q, "transp_peso_liquido");
  n.transp_peso_bruto = real(q, "transp_peso_bruto");
  n.transp_placa_numero = texto(q, "transp_placa_numero");
  n.transp_placa_uf = texto(q, "transp_placa_uf");
  n.transp_rntc = texto(q, "transp_rntc");
}

// Fills the issuer from the company row. City and state are inner joins because the document needs
// both, so a company without a valid city gives no row and raises, even though the company itself
// exists. The postal code loses its hyphen, dots and spaces in the query: "12.345-678" is read as
// "12345678".
void lerEmpresa(db::Connection& c, int idEmpresa, EmpresaNFeSaida& e) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "select em.emp_004 as cnpj, em.emp_005 as ie, em.emp_002 as razao_social, em.emp_003 as nome_fantasia, "
      "em.emp_013 as telefone, est.est_003 as emit_uf, "
      "left(replace(replace(replace(em.cep_002, '-', ''), '.', ''), ' ', ''), 9) as emit_cep, "
      "em.cep_004 as emit_logradouro, em.emp_007 as emit_end_numero, em.emp_008 as emit_end_complemento, "
      "em.cep_003 as emit_bairro, cid.cid_002 as emit_cidade, replace(cid.cid_003, '.', '') as emit_codmunicip_ibge, "
      "coalesce(em.crt_codigo, 0) as regime, em.resptec_cnpj, em.resptec_contato, em.resptec_email, em.resptec_fone "
      "from empresas em join cidades cid on cid.cid_001 = em.cid_001 join estados est on est.est_001 = cid.est_001 "
      "where em.emp_001 = :id_empresa"));
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(idEmpresa);
  q.Open();
  if (q.IsEmpty()) throw std::runtime_error("Dados da empresa não encontrados (cidade e estado).");
  e.cnpj = texto(q, "cnpj");
  e.ie = texto(q, "ie");
  e.razao_social = texto(q, "razao_social");
  e.nome_fantasia = texto(q, "nome_fantasia");
  e.telefone = texto(q, "telefone");
  e.emit_uf = texto(q, "emit_uf");
  e.emit_cep = texto(q, "emit_cep");
  e.emit_logradouro = texto(q, "emit_logradouro");
  e.emit_end_numero = texto(q, "emit_end_numero");
  e.emit_end_complemento = texto(q, "emit_end_complemento");
  e.emit_bairro = texto(q, "emit_bairro");
  e.emit_cidade = texto(q, "emit_cidade");
  e.emit_codmunicip_ibge = texto(q, "emit_codmunicip_ibge");
  e.regime = inteiro(q, "regime");
  e.resptec_cnpj = texto(q, "resptec_cnpj");
  e.resptec_contato = texto(q, "resptec_contato");
  e.resptec_email = texto(q, "resptec_email");
  e.resptec_fone = texto(q, "resptec_fone");
}

// Reads the items with their product, unit and approximate taxes. Despite their names,
// aliqmunicipal, aliqestadual and aliqfederal come out as amounts, not rates: a rate of 2 on 3
// units at 10.00 gives 2 * 10.00 * 3 * 0.01 = 0.60. The lateral subquery with limit 1 yields at
// most one IBPT row per item; a plain join would repeat the item for each row sharing its NCM. An
// item without a product row is still returned, because materiais and unidades are left joins.
void lerItens(db::Connection& c, int idNota, int idEmpresa, std::vector<ItemNFeSaida>& itens) {
  db::Query q(&c);
  // The approximate taxes: the IBPT row of the product's NCM, else the company's default rates.
  q.SQL.setText(QStringLiteral(
      "select nsi.*, coalesce(nsi.ncm, m.ncm) as ncm_item, u.uni_003 as unidade_item, "
      "m.mat_003 as descricao_material, m.mat_004 as codigo_material, m.orm_codigo as icms_origem, "
      "lpad(nsi.cst_pis::text, 2, '0') as cst_pis_texto, lpad(nsi.cst_cofins::text, 2, '0') as cst_cofins_texto, "
      "coalesce(ib.aliqmunicipal, e.aliqmunicipalpadrao, 0) * nsi.valor_unitario * nsi.quantidade * 0.01 as aliqmunicipal, "
      "coalesce(ib.aliqestadual, e.aliqestadualpadrao, 0) * nsi.valor_unitario * nsi.quantidade * 0.01 as aliqestadual, "
      "coalesce(ib.aliqfednacional, e.aliqfednacionalpadrao, 0) * nsi.valor_unitario * nsi.quantidade * 0.01 "
      "as aliqfederal "
      "from nota_saida_item nsi "
      "join empresas e on e.emp_001 = nsi.id_empresa "
      "left join materiais m on nsi.id_material = m.mat_001 and nsi.id_empresa = m.emp_001 "
      "left join unidades u on m.uni_001 = u.uni_001 and m.emp_001 = u.emp_001 "
      "left join lateral (select i.aliqmunicipal, i.aliqestadual, i.aliqfednacional from ibpt i "
      "                   where i.ncm = coalesce(nsi.ncm, m.ncm) limit 1) ib on true "
      "where nsi.id_nota_saida = :id_nota_saida and nsi.id_empresa = :id_empresa order by nsi.item"));
  q.ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("id_empresa")).setAsInteger(idEmpresa);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    ItemNFeSaida i;
    i.item = inteiro(q, "item");
    i.codigo_material = texto(q, "codigo_material");
    i.descricao_material = texto(q, "descricao_material");
    // The item's own NCM wins over the product's. The alias ncm_item is needed because nsi.*
    // already brings a column named ncm.
    i.ncm = texto(q, "ncm_item");
    i.cfop = texto(q, "cfop");
    i.unidade = texto(q, "unidade_item");
    i.cest = texto(q, "cest");
    i.complemento_descricao = texto(q, "complemento_descricao");
    i.codigo_anp = texto(q, "codigo_anp");
    i.quantidade = real(q, "quantidade");
    i.valor_unitario = real(q, "valor_unitario");
    i.valor_total = real(q, "valor_total");
    i.valor_frete = real(q, "valor_frete");
    i.valor_seguro = real(q, "valor_seguro");
    i.valor_despesas = real(q, "valor_despesas");
    i.valor_desconto = real(q, "valor_desconto");
    i.icms_aliq = real(q, "icms_aliq");
    i.icms_aliq_reducao = real(q, "icms_aliq_reducao");
    i.valor_base_icms = real(q, "valor_base_icms");
    i.valor_icms = real(q, "valor_icms");
    i.icms_aliq_sub = real(q, "icms_aliq_sub");
    i.valor_base_icms_sub = real(q, "valor_base_icms_sub");
    i.valor_icms_sub = real(q, "valor_icms_sub");
    i.mvast = real(q, "mvast");
    i.valor_pis = real(q, "valor_pis");
    i.valor_cofins = real(q, "valor_cofins");
    i.valor_base_pis_cofins = real(q, "valor_base_pis_cofins");
    i.pis_aliq = real(q, "pis_aliq");
    i.cofins_aliq = real(q, "cofins_aliq");
    i.cst = inteiro(q, "cst");
    i.csosn = texto(q, "csosn");
    // The two-digit form padded by the query, 1 becoming "01". The suffix _texto separates it from
    // the unpadded cst_pis that nsi.* also returns; the COFINS code works the same way.
    i.cst_pis = texto(q, "cst_pis_texto");
    i.cst_cofins = texto(q, "cst_cofins_texto");
    i.icms_origem = texto(q, "icms_origem");
    i.aliqmunicipal = real(q, "aliqmunicipal");
    i.aliqestadual = real(q, "aliqestadual");
    i.aliqfederal = real(q, "aliqfederal");
    itens.push_back(i);
  }
}

}  // namespace

// The invoice is read first so that a wrong id fails before the other queries run. An invoice with
// no items, references or duplicates does not raise; the matching list is just empty.
DadosNFeSaida LerDadosNFeSaida(db::Connection& c, int idNota, int idEmpresa) {
  DadosNFeSaida d;
  lerNota(c, idNota, idEmpresa, d.nota);
  lerEmpresa(c, idEmpresa, d.empresa);
  lerItens(c, idNota, idEmpresa, d.itens);

  db::Query r(&c);
  abrirDaNota(r, QStringLiteral("select tipo_doc, chave_nfe, numero_ecf, numero_cupom_ecf from nota_saida_doc_referenciado"),
              idNota, idEmpresa);
  // The braces fill the members by position, so this order must follow the declaration of the
  // target structure. In the duplicates below the due date comes second and the value third,
  // unlike in their select, which does no harm because the columns are looked up by name.
  for (r.First(); !r.Eof(); r.Next())
    d.referencias.push_back({texto(r, "tipo_doc"), texto(r, "chave_nfe"), texto(r, "numero_ecf"),
                             texto(r, "numero_cupom_ecf")});

  db::Query u(&c);
  abrirDaNota(u, QStringLiteral("select numero_duplicata, valor, data_vencimento from nota_saida_duplicata"), idNota,
              idEmpresa);
  for (u.First(); !u.Eof(); u.Next())
    d.duplicatas.push_back(
        {texto(u, "numero_duplicata"), u.FieldByName(QStringLiteral("data_vencimento")).AsDate(), real(u, "valor")});
  return d;
}

// Finding no row is a normal result here, returned as nullopt, so the caller can tell a pair of
// states without registered rates from one whose rates are zero.
std::optional<PartilhaICMS> LerPartilhaICMS(db::Connection& c, const QString& ufEmpresa, const QString& ufDestino) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "SELECT ALIQUOTA_INTERNA, ALIQUOTA_UF, ALIQUOTA_FCP FROM ICMS_PARTILHA WHERE UF_EMPRESA = :EMP AND UF_DESTINO = "
      ":DEST LIMIT 1"));
  q.ParamByName(QStringLiteral("EMP")).setAsString(ufEmpresa);
  q.ParamByName(QStringLiteral("DEST")).setAsString(ufDestino);
  q.Open();
  if (q.IsEmpty()) return std::nullopt;
  return PartilhaICMS{real(q, "ALIQUOTA_INTERNA"), real(q, "ALIQUOTA_UF"), real(q, "ALIQUOTA_FCP")};
}

void AutorizaNFE(db::Connection& c, const AutorizacaoNFe& a, const LancamentoEstoqueNFe& lancarEstoque) {
  // An exception anywhere below leaves this scope without reaching commit, so neither the invoice,
  // the stock nor the quote is changed.
  db::TransactionScope tx(c);
  db::Query trava(&c);
  // The row lock makes a second terminal wait here until the first one commits. It then reads
  // state 11 instead of 0 and raises below. A plain select would let both see 0 and post the stock
  // twice.
  trava.SQL.setText(QStringLiteral(
      "select id_situacao from nota_saida where id_nota_saida = :id and id_empresa = :emp for update"));
  trava.ParamByName(QStringLiteral("id")).setAsInteger(a.idNota);
  trava.ParamByName(QStringLiteral("emp")).setAsInteger(a.idEmpresa);
  trava.Open();
  if (trava.IsEmpty()) throw std::runtime_error(QStringLiteral("Nota %1 não encontrada.").arg(a.idNota).toStdString());
  if (inteiro(trava, "id_situacao") != 0)
    throw std::runtime_error("A autorização desta nota já foi registrada por outro terminal.");

  db::Query q(&c);
  // Both dates come from the database server's current_date, not the terminal's clock, and the
  // exit date typed on the invoice is overwritten.
  q.SQL.setText(QStringLiteral(
      "update nota_saida set xml_nfe = :xml, id_situacao = 11, chave_autorizacao = :chave, "
      "data_emissao = current_date, data_saida = current_date where id_nota_saida = :id and id_empresa = :emp"));
  if (a.xml.isEmpty()) q.ParamByName(QStringLiteral("xml")).Clear();
  else q.ParamByName(QStringLiteral("xml")).setAsBytes(a.xml);
  q.ParamByName(QStringLiteral("chave")).setAsString(a.chave);
  q.ParamByName(QStringLiteral("id")).setAsInteger(a.idNota);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(a.idEmpresa);
  q.ExecSQL();

  // An empty std::function tests false, so a caller may pass none and the authorisation is
  // recorded without stock movement. Purposes other than 0 and 8 post nothing either.
  if (lancarEstoque) {
    // The callback gets the same connection so that its writes belong to this transaction; it must
    // not commit by itself, or the all-or-nothing rule is lost. An exception it raises also undoes
    // the invoice update above.
    if (a.finalidade == 0) lancarEstoque(c, a.idNota, QStringLiteral("S"));
    else if (a.finalidade == 8) lancarEstoque(c, a.idNota, QStringLiteral("E"));
  }
  // An idOrcamento of 0 means the invoice did not come from a quote.
  if (a.idOrcamento > 0) {
    db::Query o(&c);
    o.SQL.setText(QStringLiteral(
        "update orcamento set id_situacao = 1 where id_orcamento = :id and id_empresa = :emp"));
    o.ParamByName(QStringLiteral("id")).setAsInteger(a.idOrcamento);
    o.ParamByName(QStringLiteral("emp")).setAsInteger(a.idEmpresa);
    o.ExecSQL();
  }
  tx.commit();
}
