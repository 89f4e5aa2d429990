/*
 * Builds the query that lists outgoing invoices and the condition that narrows it, and deletes,
 * reads and stores single invoices. The list text and its condition are made apart: one function
 * gives a query with a marked line, another the text for that line and the values to bind, and the
 * caller joins the two and runs them. The functions that reach the database work on the caller's
 * connection and match invoice id and company together, so an id of another company finds no row.
 * Only the deletion opens a transaction here.
 */
#include "fiscal/emission/ListaNotaSaida.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

// Until the reserved line is replaced the query runs unrestricted, over every company. That line
// holds a "--" comment, which ends only at the line break, so the replacement must take the whole
// line and leave the "order by" on its own. The customer is an inner join: an invoice without its
// customer row drops out of the list, while a missing city, CFOP or carrier only leaves nulls.
QString SqlListaNotaSaida() {
  return QStringLiteral(
      "select ns.id_nota_saida, ns.id_cliente, ns.serie, ns.cfop, ns.valor_total, ns.valor_desconto,\n"
      " ns.valor_base_icms, ns.valor_icms, ns.valor_base_icms_sub, ns.valor_icms_sub, ns.valor_frete,\n"
      " ns.valor_seguro, ns.valor_ipi, ns.valor_pis, ns.valor_cofins, ns.valor_despesas, ns.id_situacao,\n"
      " ns.valor_produtos, ns.data_saida, ns.data_emissao, ns.numero, ns.chave_autorizacao,\n"
      " ns.chave_cancelamento, ns.data_cancelamento, ns.finalidade, ns.chave_nf_devolvida, ns.info_complementar,\n"
      " ns.numero_fatura, ns.tipo_pagamento, ns.transp_numero_volumes, ns.transp_quantidade_volumes,\n"
      " ns.transp_especie, ns.ind_pres, ns.ind_pag, ns.tipo_consumidor, ns.transp_marca, ns.transp_peso_liquido,\n"
      " ns.transp_peso_bruto, ns.transp_modalidade, ns.transp_placa_numero, ns.transp_placa_uf, ns.transp_rntc,\n"
      " ns.id_orcamento, coalesce(ns.carta_correcao_sequencial, 0) as carta_correcao_sequencial,\n"
      " case ns.id_situacao when 0 then 'EM DIGITAÇÃO' when 11 then 'AUTORIZADA' when 2 then 'CANCELADA'\n"
      "  else '' end as situacao,\n"
      " c.cli_002 as nome_cliente, c.cli_004 as CpfCnpj_cliente, c.cli_005 as ie, c.cep_004 as logradouro_cliente,\n"
      " c.cli_008 as numero_end_cliente, c.cli_009 as complemento_end_cliente, c.cep_003 as bairro_cliente,\n"
      " c.cidade_desc as municipio_cliente, c.uf as estado_cliente, c.tipo_pessoa, c.situacao_ie,\n"
      " c.cep_002 as cep_cliente, c.email as email_cliente,\n"
      " replace(cli_cid.cid_003, '.', '') as codmunicip_ibge_cliente, cfop.cfop_descricao,\n"
      " t.nome_fantasia as transp_nome, t.cnpj as transp_cnpj, t.inscricao_estadual as transp_ie,\n"
      " trim(coalesce(t.endereco_logradouro, '') || ' ' || coalesce(t.endereco_numero, '')) as transp_endereco,\n"
      " t.endereco_uf as transp_uf, t.endereco_cidade as transp_cidade\n"
      "from nota_saida ns\n"
      " join clientes c on c.cli_001 = ns.id_cliente and c.emp_001 = ns.id_empresa\n"
      " left join cidades cli_cid on cli_cid.cid_001 = c.cid_001\n"
      " left join cfop on cfop.cfop_codigo = ns.cfop\n"
      " left join fornecedor t on t.id_fornecedor = ns.id_transportador and t.id_empresa = ns.id_empresa\n"
      "where true -- Linha reservada para aplicar o filtro where não remover\n"
      "order by ns.data_emissao, ns.numero");
}

// The company condition comes first and unconditionally, so each later piece can simply start with
// " and ". A parameter enters the map only together with its text, which keeps the map equal to
// the names the query holds.
CondicaoNotaSaida MontarFiltroNotaSaida(const FiltroNotaSaida& f) {
  CondicaoNotaSaida c;
  c.where = QStringLiteral("where ns.id_empresa = :id_empresa");
  c.parametros[QStringLiteral("id_empresa")] = f.idEmpresa;
  // A column name cannot be a bound parameter, so it is picked from three fixed literals.
  // Filtering by cancellation date also drops invoices that have none, since a comparison with
  // null is not true.
  const char* coluna = f.tipoData == TipoDataNotaSaida::Saida          ? "ns.data_saida"
                       : f.tipoData == TipoDataNotaSaida::Cancelamento ? "ns.data_cancelamento"
                                                                       : "ns.data_emissao";
  // Half-open range: 1 to 31 March becomes >= 1 March and < 1 April, so an invoice of 31 March at
  // 23:59 is still listed. The single arg fills both places of %1.
  c.where += QStringLiteral(" and %1 >= :data_inicio and %1 < :data_fim").arg(QLatin1String(coluna));
  c.parametros[QStringLiteral("data_inicio")] = f.inicio;
  c.parametros[QStringLiteral("data_fim")] = f.fim.addDays(1);  // the whole end day
  if (f.idCliente != 0) {
    c.where += QStringLiteral(" and ns.id_cliente = :id_cliente");
    c.parametros[QStringLiteral("id_cliente")] = f.idCliente;
  }
  // 0 is a real state here, so "no filter" has to be a negative number, unlike the customer's 0.
  if (f.situacao >= 0) {
    c.where += QStringLiteral(" and ns.id_situacao = :id_situacao");
    c.parametros[QStringLiteral("id_situacao")] = f.situacao;
  }
  if (!f.cfop.trimmed().isEmpty()) {
    c.where += QStringLiteral(" and ns.cfop = :cfop");
    c.parametros[QStringLiteral("cfop")] = f.cfop.trimmed();
  }
  if (f.finalidade != 99) {
    c.where += QStringLiteral(" and ns.finalidade = :finalidade");
    c.parametros[QStringLiteral("finalidade")] = f.finalidade;
  }
  return c;
}

int FinalidadeDoFiltro(int indice) {
  static constexpr int valores[] = {99, 0, 3, 7, 8, 9};
  // Entry 2 gives 3; an index outside the list, such as -1 or 6, gives 99, for which
  // MontarFiltroNotaSaida adds no purpose condition.
  return indice >= 0 && indice < 6 ? valores[indice] : 99;
}

ExclusaoNotaSaida ExcluirNotaSaida(db::Connection& c, int idNota, int idEmpresa) {
  db::TransactionScope tx(c);
  db::Query q(&c);
  // "for update" holds the header row until the transaction ends, so its state cannot change
  // between the test below and the deletes.
  q.SQL.setText(QStringLiteral(
      "select id_situacao from nota_saida where id_nota_saida = :id and id_empresa = :emp for update"));
  q.ParamByName(QStringLiteral("id")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  if (q.IsEmpty()) return ExclusaoNotaSaida::NaoEncontrada;
  if (q.FieldByName(QStringLiteral("id_situacao")).AsInteger() != kNotaSaidaEmDigitacao)
    return ExclusaoNotaSaida::JaEnviada;
  // The header goes last, after the rows that carry its id. The table names are put into the text
  // because they cannot be bound; they come only from this list.
  for (const char* tabela : {"nota_saida_duplicata", "nota_saida_item", "nota_saida_doc_referenciado", "nota_saida"}) {
    db::Query d(&c);
    d.SQL.setText(QStringLiteral("delete from %1 where id_nota_saida = :id and id_empresa = :emp")
                      .arg(QLatin1String(tabela)));
    d.ParamByName(QStringLiteral("id")).setAsInteger(idNota);
    d.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
    d.ExecSQL();
  }
  tx.commit();
  return ExclusaoNotaSaida::Excluida;
}

// An unknown invoice gives the same empty result as one with neither XML nor key; the caller
// cannot tell them apart.
XmlNotaSaida LerXmlNotaSaida(db::Connection& c, int idNota, int idEmpresa) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "select xml_nfe, chave_autorizacao from nota_saida where id_nota_saida = :id and id_empresa = :emp"));
  q.ParamByName(QStringLiteral("id")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.Open();
  XmlNotaSaida r;
  if (q.IsEmpty()) return r;
  if (!q.FieldByName(QStringLiteral("xml_nfe")).IsNull()) r.xml = q.FieldByName(QStringLiteral("xml_nfe")).AsBytes();
  r.chave = q.FieldByName(QStringLiteral("chave_autorizacao")).AsString().trimmed();
  return r;
}

// Replaces the stored XML whatever the invoice's state; an id that matches no row changes nothing.
void GravarXmlNotaSaida(db::Connection& c, int idNota, int idEmpresa, const QByteArray& xml) {
  db::Query q(&c);
  q.SQL.setText(QStringLiteral(
      "update nota_saida set xml_nfe = :xml where id_nota_saida = :id and id_empresa = :emp"));
  q.ParamByName(QStringLiteral("xml")).setAsBytes(xml);
  q.ParamByName(QStringLiteral("id")).setAsInteger(idNota);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q.ExecSQL();
}

QString NomeArquivoChave(const QString& chave) {
  QString digitos;
  // isDigit also accepts digits of other scripts, hence the limit to ASCII: "NFe35-12/a" gives
  // "3512".
  for (const QChar ch : chave)
    if (ch.isDigit() && ch.unicode() < 128) digitos += ch;
  return digitos;
}
