/*
 * Reads a sale's rows for a fiscal document and writes the resulting item taxes and payment codes
 * back. The reads open on the main connection, while the writes run on the connection the caller
 * passes and start no transaction themselves. Each write is a single UPDATE joined to a VALUES
 * list, with its parameters filled by position, so placeholders and values must be built in the
 * same order.
 */
#include "fiscal/emission/GravacaoVendaFiscal.h"

#include <QDate>
#include <QStringList>
#include <iterator>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/LayoutTexto.h"
#include "shell/SqlHelpers.h"

namespace fiscalvenda {

std::unique_ptr<db::Query> AbrirConsultaVenda(const QString& sql, int venda, int empresa) {
  auto q = NovaQuery(ConexaoPrincipal());
  q->SQL.setText(sql);
  // VENDA is bound only when the statement names it, in capitals; EMPRESA is bound
  // unconditionally, so every statement passed in needs it.
  if (sql.contains(QLatin1String(":VENDA"))) q->ParamByName(QStringLiteral("VENDA")).setAsInteger(venda);
  q->ParamByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
  q->Open();
  q->First();
  return q;
}

QString CampoTexto(db::Query& q, const char* nome) { return q.FieldByName(QString::fromLatin1(nome)).AsString(); }
double CampoNumero(db::Query& q, const char* nome) { return q.FieldByName(QString::fromLatin1(nome)).AsFloat(); }
int CampoInteiro(db::Query& q, const char* nome) { return q.FieldByName(QString::fromLatin1(nome)).AsInteger(); }

void GravarImpostosItens(db::Connection& c, const QList<ImpostosItem>& linhas, int venda, int empresa) {
  // One cast per column, in the order of the alias list after VALUES, with the item number last. A
  // change to the columns must touch this table, the alias list, the SET clause and the code that
  // fills the rows.
  static const char* const tipos[] = {"integer", "integer", "integer", "double precision", "double precision",
                                      "integer", "double precision", "double precision", "integer",
                                      "double precision", "double precision", "integer", "varchar",
                                      "double precision", "double precision", "integer"};
  // With no rows the VALUES list would be empty, which is invalid SQL.
  if (linhas.isEmpty()) return;
  QStringList marcas;
  QVariantList valores;  // in the order the statement names them: the rows, then the sale
  for (qsizetype i = 0; i < linhas.size(); ++i) {
    const ImpostosItem& linha = linhas[i];
    if (linha.size() != static_cast<qsizetype>(std::size(tipos)))
      throw std::logic_error("item tax row with the wrong number of columns");
    QStringList m;
    // Row 1, column 0 gives ":I1_0::integer". The cast fixes the column type, which PostgreSQL
    // could not infer from bare parameters, least of all from nulls.
    for (qsizetype k = 0; k < linha.size(); ++k)
      m << QStringLiteral(":I%1_%2::%3").arg(i).arg(k).arg(QString::fromLatin1(tipos[k]));
    marcas << QLatin1Char('(') + m.join(QStringLiteral(", ")) + QLatin1Char(')');
    valores += linha;
  }
  valores << venda << empresa;
  // Rows pair up by item number within the sale and company. A number without a stored item
  // changes nothing, and no count is checked here.
  ExecutarSQLParametros(
      c,
      QStringLiteral("UPDATE VENDAITEM I SET ORM_CODIGO = v.orm, CST_CONSUMIDOR = v.cst, CSO_CODIGO = v.csosn, "
                     "ICMS_PERC = v.icms_perc, ICMS_VALOR = v.icms_valor, PIS_CODIGO_SAIDA = v.pis_cst, "
                     "PIS_PERC = v.pis_perc, PIS_VALOR = v.pis_valor, COF_CODIGO_SAIDA = v.cof_cst, "
                     "COFINS_PERC = v.cof_perc, COFINS_VALOR = v.cof_valor, MOD_CODIGO = v.modalidade, "
                     "CFOP_CONSUMIDOR = v.cfop, REDBASECALCICMS = v.redbc, REDBASECALCST = v.redbcst "
                     "FROM (VALUES ") +
          marcas.join(QStringLiteral(", ")) +
          QStringLiteral(") v (orm, cst, csosn, icms_perc, icms_valor, pis_cst, pis_perc, pis_valor, cof_cst, "
                         "cof_perc, cof_valor, modalidade, cfop, redbc, redbcst, item) "
                         "WHERE I.VEN_001 = :VENDA AND I.EMP_001 = :EMPRESA AND I.ITE_001 = v.item"),
      valores);
}

void GravarCodigosPagamento(db::Connection& c, const QList<CodigoPagamento>& pagamentos, int encerramento,
                            int empresa) {
  if (pagamentos.isEmpty()) return;
  QStringList marcas;
  QVariantList valores;
  for (qsizetype j = 0; j < pagamentos.size(); ++j) {
    // Payment 0 gives "(:P0_SFI::integer, :P0_ITEM::integer)"; the values follow as sfi, then
    // item.
    marcas << QStringLiteral("(:P%1_SFI::integer, :P%1_ITEM::integer)").arg(j);
    valores << pagamentos[j].sfi << pagamentos[j].item;
  }
  valores << encerramento << empresa;
  ExecutarSQLParametros(c,
                        QStringLiteral("UPDATE ENCERRAVENDAITEM P SET SFI_CODIGO = v.sfi FROM (VALUES ") +
                            marcas.join(QStringLiteral(", ")) +
                            QStringLiteral(") v (sfi, item) WHERE P.ENC_001 = :ENC AND P.EMP_001 = :EMPRESA "
                                           "AND P.ITE_001 = v.item"),
                        valores);
}

// Builds one string with ";" closing each line: a heading, then document, due date and amount per
// row. No rows give an empty string, without the heading.
QString TextoRecebiveis(db::Query& q) {
  if (q.IsEmpty()) return {};
  QString t = QStringLiteral("Documento    Vencimento    Valor;");
  const QString ponto = QStringLiteral(".");
  // Rewinds first, so the query may arrive on any row; it is left at its end.
  for (q.First(); !q.Eof(); q.Next()) {
    t += AlinharTexto(CampoTexto(q, "documento"), QStringLiteral("E"), 16, ponto);
    t += AlinharTexto(q.FieldByName(QStringLiteral("data_vencimento")).AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                      QStringLiteral("E"), 16, ponto);
    t += QStringLiteral("R$ ") + txt::FormatFloat(QStringLiteral("0.00"), CampoNumero(q, "valor")) +
         QStringLiteral(";");
  }
  return t + QStringLiteral(" ;");
}

}  // namespace fiscalvenda
