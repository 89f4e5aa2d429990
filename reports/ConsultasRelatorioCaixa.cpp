#include "reports/ConsultasRelatorioCaixa.h"

#include <QDate>
#include <QTime>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/Caixa.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {

using Valores = QVector<QPair<QString, QVariant>>;

std::unique_ptr<db::Query> abrir(db::Connection& conexao, const QString& sql, const Valores& valores) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, sql);
  for (const auto& [nome, valor] : valores) q->ParamByName(nome).setValue(valor);
  q->Open();
  return q;
}

// Sum of VALOR of the movements the condition takes.
QString soma(const QString& condicao, const QString& nome) {
  return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN COALESCE(CI.VALOR, 0) ELSE 0 END), 0) AS %2")
      .arg(condicao, nome);
}

// The session's sales per type or channel: a count and the sum of their totals.
QString vendas(const QString& condicao, const QString& nome, bool total) {
  return QStringLiteral("(SELECT %1 FROM VENDA VS WHERE VS.ID_CAIXA_ABERTURA = :CX AND VS.EMP_001 = :EMP "
                        "AND VS.SIT_001 = 1 AND %2) AS %3")
      .arg(total ? QStringLiteral("COALESCE(SUM(COALESCE(VS.VEN_009, 0)), 0)") : QStringLiteral("COUNT(*)"), condicao,
           nome);
}

QString movimentosValidos() {
  return QStringLiteral("CI.CLASSIFICACAO IN ('C', 'V') AND V.SIT_001 <> 2 AND ");
}

// The recalculation's totals: no row when the session has no movement of a sale.
QString sqlTotais() {
  const QString m = movimentosValidos();
  QStringList c{
      soma(m + QStringLiteral("F.SFI_CODIGO = 1"), QStringLiteral("TOTAL_DINHEIRO")),
      soma(m + QStringLiteral("F.SFI_CODIGO = 2"), QStringLiteral("TOTAL_CHEQUE")),
      soma(m + QStringLiteral("F.SFI_CODIGO = 3"), QStringLiteral("TOTAL_CREDITO")),
      soma(m + QStringLiteral("F.SFI_CODIGO = 4"), QStringLiteral("TOTAL_DEBITO")),
      soma(m + QStringLiteral("F.SFI_CODIGO = 5"), QStringLiteral("TOTAL_FIADO")),
      soma(m + QStringLiteral("F.SFI_CODIGO = 10"), QStringLiteral("TOTAL_OUTRAS")),
      soma(m + QStringLiteral("F.SFI_CODIGO IN (11, 17)"), QStringLiteral("TOTAL_TRANSFERENCIAS")),
      soma(m + QStringLiteral("F.SFI_CODIGO = 12"), QStringLiteral("TOTAL_ONLINE")),
      QStringLiteral("(SELECT COALESCE(SUM(VALOR), 0) FROM SUPRIMENTO WHERE ID_CAIXA = :CX AND ID_EMP = :EMP "
                     "AND NOT COALESCE(CANCELADO, FALSE)) AS TOTAL_SUPRIMENTOS"),
      QStringLiteral("(SELECT COALESCE(SUM(VALOR), 0) FROM SANGRIA WHERE ID_CAIXA = :CX AND ID_EMP = :EMP "
                     "AND NOT COALESCE(CANCELADO, FALSE)) AS TOTAL_SANGRIAS"),
  };
  const QStringList tipos{QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("P")};
  const QStringList nomes{QStringLiteral("MESAS"), QStringLiteral("BALCAO"), QStringLiteral("DELIVERY"),
                          QStringLiteral("PDV")};
  for (int i = 0; i < tipos.size(); ++i) {
    const QString cond = QStringLiteral("VS.VEN_024 = '%1'").arg(tipos[i]);
    c << vendas(cond, QStringLiteral("QTDE_") + nomes[i], false) << vendas(cond, QStringLiteral("TOTAL_") + nomes[i], true);
  }
  const QStringList canais{QStringLiteral("PC"), QStringLiteral("IFOOD"), QStringLiteral("SITE")};
  for (int i = 0; i < canais.size(); ++i) {
    const QString cond = QStringLiteral("VS.VEN_024 = 'D' AND VS.CANAL = %1").arg(i);
    c << vendas(cond, QStringLiteral("QTDE_") + canais[i], false) << vendas(cond, QStringLiteral("TOTAL_") + canais[i], true);
  }
  return QStringLiteral("SELECT ") + c.join(QStringLiteral(",\n       ")) +
         QStringLiteral(
             "\n  FROM CAIXAITEM CI\n"
             "  LEFT JOIN VENDA V ON V.VEN_001 = CI.ID_VENDA AND V.EMP_001 = CI.ID_EMPRESA\n"
             "  LEFT JOIN FORMAPGTO F ON F.FOR_001 = CI.ID_FORMAPGTO AND F.EMP_001 = CI.ID_EMPRESA\n"
             " WHERE CI.ID_CAIXA = :CX AND CI.ID_EMPRESA = :EMP AND CI.ID_VENDA IS NOT NULL\n"
             " GROUP BY CI.ID_CAIXA");
}

const QString kUpdate = QStringLiteral(
    "UPDATE CAIXA SET TOTAL_DINHEIRO = :DIN, TOTAL_CHEQUE = :CHE, TOTAL_CREDITO = :CRE, TOTAL_DEBITO = :DEB, "
    "TOTAL_CONTA = :CTA, TOTAL_OUTRAS = :OUT, TOTAL_SANGRIAS = :SAN, TOTAL_SUPRIMENTOS = :SUP, TOTAL_MESAS = :MES, "
    "TOTAL_BALCAO = :BAL, TOTAL_DELIVERY = :DEL, TOTAL_PDV = :PDV, QTDE_VENDAS = :TOT, QTDE_VENDAS_MESAS = :QME, "
    "QTDE_VENDAS_DELIVERY = :QDE, QTDE_VENDAS_BALCAO = :QBA, QTDE_VENDAS_PDV = :QPD, TOTAL_RECEBIMENTO_FIADO = :TFI, "
    "QTDE_RECEBIMENTO_FIADO = :QFI, QTDE_PC = :QPC, QTDE_IFOOD = :QFO, QTDE_SITE = :QSI, TOTAL_PC = :TPC, "
    "TOTAL_IFOOD = :TFO, TOTAL_SITE = :TSI, TOTAL_TRANSFERENCIAS = :TTR, TOTAL_ONLINE = :ONL, TOTAL_DESCONTO = :TOD, "
    "TOTAL_SERVICOS = :TOA WHERE ID_CAIXA = :CX AND ID_EMPRESA = :EMP");

// The joins every list of this report makes from a movement.
const QString kJuncoes = QStringLiteral(
    "  LEFT JOIN VENDA V ON V.VEN_001 = CI.ID_VENDA AND V.EMP_001 = CI.ID_EMPRESA\n"
    "  LEFT JOIN FORMAPGTO F ON F.FOR_001 = CI.ID_FORMAPGTO AND F.EMP_001 = CI.ID_EMPRESA\n");

QString entradas(const QString& formas, const QString& extra, const QString& nome) {
  return soma(QStringLiteral("CI.TIPO_MOVIMENTO = 'E' AND F.SFI_CODIGO IN (%1)%2").arg(formas, extra), nome);
}

QString suprimentosSangrias(const QString& caixa, const QString& empresa) {
  return QStringLiteral(
             "(SELECT COALESCE(SUM(VALOR), 0) FROM SUPRIMENTO WHERE ID_CAIXA = %1 AND ID_EMP = %2 "
             "AND NOT COALESCE(CANCELADO, FALSE))")
             .arg(caixa, empresa) +
         QStringLiteral("|") +
         QStringLiteral(
             "(SELECT COALESCE(SUM(VALOR), 0) FROM SANGRIA WHERE ID_CAIXA = %1 AND ID_EMP = %2 "
             "AND NOT COALESCE(CANCELADO, FALSE))")
             .arg(caixa, empresa);
}

// The columns per kind of payment of the panel and of "Lista"; `transferencia`
// and `recebidas` are the kinds each of them counts.
QStringList colunasTotais(const QString& transferencia, const QString& recebidas, const QString& subtotal,
                          const QString& caixa, const QString& empresa) {
  const QStringList ss = suprimentosSangrias(caixa, empresa).split(QLatin1Char('|'));
  const QString naoSuprimento = QStringLiteral(" AND COALESCE(CI.CLASSIFICACAO, '') <> 'S'");
  const QString devolucao = QStringLiteral("F.SFI_CODIGO = 1 AND CI.CLASSIFICACAO = 'D'");
  const QString recebido =
      QStringLiteral("CI.TIPO_MOVIMENTO = 'E' AND F.SFI_CODIGO IN (%1) AND CI.CLASSIFICACAO IN ('C', 'V')").arg(recebidas);
  return {
      entradas(QStringLiteral("1"), {}, QStringLiteral("TOTALDINHEIRO")),
      entradas(QStringLiteral("3"), {}, QStringLiteral("TOTALCREDITO")),
      entradas(QStringLiteral("4"), {}, QStringLiteral("TOTALDEBITO")),
      entradas(QStringLiteral("5"), naoSuprimento, QStringLiteral("TOTALPRAZO")),
      entradas(QStringLiteral("10"), {}, QStringLiteral("TOTALOUTROS")),
      entradas(transferencia, {}, QStringLiteral("TOTALTRANSFERENCIA")),
      entradas(QStringLiteral("12"), {}, QStringLiteral("TOTALONLINE")),
      entradas(QStringLiteral("19"), {}, QStringLiteral("TOTALCORTESIA")),
      soma(QStringLiteral("CI.TIPO_MOVIMENTO = 'E' AND F.SFI_CODIGO IN (%1) AND CI.CLASSIFICACAO = 'V'")
               .arg(subtotal),
           QStringLiteral("SUBTOTAL")),
      ss[0] + QStringLiteral(" AS TOTALSUPRIMENTOS"),
      ss[1] + QStringLiteral(" AS TOTALSANGRIAS"),
      entradas(recebidas, QStringLiteral(" AND CI.CLASSIFICACAO = 'C'"), QStringLiteral("TOTALRECEBIMENTOSFIADO")),
      soma(devolucao, QStringLiteral("TOTALDEVOLUCOES")),
      QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN COALESCE(CI.VALOR, 0) ELSE 0 END), 0) "
                     "- COALESCE(SUM(CASE WHEN %2 THEN COALESCE(CI.VALOR, 0) ELSE 0 END), 0) "
                     "+ COALESCE(C.VALOR_INICIAL, 0) + %3 - %4 AS TOTAL")
          .arg(recebido, devolucao, ss[0], ss[1]),
  };
}

}  // namespace

QString CondicaoSituacaoMovimentoCaixa() {
  return QStringLiteral(
      "(COALESCE(V.SIT_001, 1) NOT IN (2, 6, 8, 19, 21) OR (V.SIT_001 = 19 AND V.FINALIZOU_ENCOMENDA = TRUE))");
}

void RecalcularTotaisCaixa(int idCaixa) { RecalcularTotaisCaixa(frmmenu().Conexao(), idCaixa); }

void RecalcularTotaisCaixa(db::Connection& conexao, int idCaixa, bool somenteAberto) {
  const int empresa = Projeto.iEmp;
  auto qrTotais = abrir(conexao, sqlTotais(), {{QStringLiteral("CX"), idCaixa}, {QStringLiteral("EMP"), empresa}});
  const bool tem = !qrTotais->IsEmpty();
  auto v = [&](const char* campo) { return tem ? qrTotais->FieldByName(QString::fromLatin1(campo)).AsFloat() : 0.0; };
  auto n = [&](const char* campo) {
    return tem ? static_cast<int>(qrTotais->FieldByName(QString::fromLatin1(campo)).AsInteger()) : 0;
  };
  double rDinheiro, rCheque, rDebito, rCredito, rOutros, rTransferencia, rOnline;
  TotaisCaixaPorForma(conexao, idCaixa, rDinheiro, rCheque, rDebito, rCredito, rOutros, rTransferencia, rOnline);
  const double desconto = TotalDescontoCaixa(conexao, idCaixa);
  const double acrescimo = TotalAcrescimoCaixa(conexao, idCaixa);
  const int qMesas = n("QTDE_MESAS"), qBalcao = n("QTDE_BALCAO"), qDelivery = n("QTDE_DELIVERY"), qPdv = n("QTDE_PDV");

  auto q = NovaQuery(conexao);
  DefinirSQL(*q, somenteAberto ? kUpdate + QStringLiteral(" AND DATA_FECHAMENTO IS NULL") : kUpdate);
  auto p = [&](const char* nome) -> db::Param& { return q->ParamByName(QString::fromLatin1(nome)); };
  p("DIN").setAsFloat(v("TOTAL_DINHEIRO") + rDinheiro);
  p("CHE").setAsFloat(v("TOTAL_CHEQUE") + rCheque);
  p("CRE").setAsFloat(v("TOTAL_CREDITO") + rCredito);
  p("DEB").setAsFloat(v("TOTAL_DEBITO") + rDebito);
  p("CTA").setAsFloat(v("TOTAL_FIADO"));
  p("OUT").setAsFloat(v("TOTAL_OUTRAS") + rOutros);
  p("SAN").setAsFloat(v("TOTAL_SANGRIAS"));
  p("SUP").setAsFloat(v("TOTAL_SUPRIMENTOS"));
  p("MES").setAsFloat(v("TOTAL_MESAS"));
  p("BAL").setAsFloat(v("TOTAL_BALCAO"));
  p("DEL").setAsFloat(v("TOTAL_DELIVERY"));
  p("PDV").setAsFloat(v("TOTAL_PDV"));
  // The channel counts are part of the delivery count.
  p("TOT").setAsInteger(qMesas + qDelivery + qPdv + qBalcao);
  p("QME").setAsInteger(qMesas);
  p("QDE").setAsInteger(qDelivery);
  p("QBA").setAsInteger(qBalcao);
  p("QPD").setAsInteger(qPdv);
  // The receipts are already inside the totals per kind.
  p("TFI").setAsFloat(0);
  p("QFI").setAsInteger(0);
  p("QPC").setAsInteger(n("QTDE_PC"));
  p("QFO").setAsInteger(n("QTDE_IFOOD"));
  p("QSI").setAsInteger(n("QTDE_SITE"));
  p("TPC").setAsFloat(v("TOTAL_PC"));
  p("TFO").setAsFloat(v("TOTAL_IFOOD"));
  p("TSI").setAsFloat(v("TOTAL_SITE"));
  p("TTR").setAsFloat(v("TOTAL_TRANSFERENCIAS") + rTransferencia);
  p("ONL").setAsFloat(v("TOTAL_ONLINE") + rOnline);
  p("TOD").setAsFloat(desconto);
  p("TOA").setAsFloat(acrescimo);
  p("CX").setAsInteger(idCaixa);
  p("EMP").setAsInteger(empresa);
  db::TransactionScope tx(conexao);
  q->ExecSQL();
  tx.commit();
}

QVector<int> CaixasAbertosRecentes(db::Connection& conexao, const QDateTime& agora, int idEmpresa) {
  auto q = abrir(conexao,
                         QStringLiteral("SELECT ID_CAIXA FROM CAIXA WHERE DATA_FECHAMENTO IS NULL AND ID_EMPRESA = :EMP "
                                        "AND DATA_ABERTURA BETWEEN :INI AND :FIM"),
                         {{QStringLiteral("EMP"), idEmpresa},
                          {QStringLiteral("INI"), QDateTime(agora.date().addDays(-5), QTime(0, 0))},
                          {QStringLiteral("FIM"), QDateTime(agora.date(), QTime(23, 59, 59, 999))}});
  QVector<int> r;
  for (q->First(); !q->Eof(); q->Next()) r << static_cast<int>(q->FieldByName(QStringLiteral("ID_CAIXA")).AsInteger());
  return r;
}

QString MontarSqlCaixas(bool comCaixa, bool comTurno) {
  QString sql = QStringLiteral(
                    "SELECT DISTINCT C.ID_CAIXA, C.DATA_ABERTURA, C.DATA_FECHAMENTO, C.HORA_ABERTURA, "
                    "C.HORA_FECHAMENTO, U.USU_002 AS NOME_USUARIO, C.VALOR_INICIAL , C.TURNO\n"
                    "  FROM CAIXAITEM CI\n"
                    "  LEFT JOIN CAIXA C ON C.ID_CAIXA = CI.ID_CAIXA AND C.ID_EMPRESA = CI.ID_EMPRESA\n"
                    "  LEFT JOIN USUARIOS U ON U.USU_001 = C.ID_USUARIO\n"
                    "  LEFT JOIN USUARIOS UF ON UF.USU_001 = C.ID_USUARIO_FECHAMENTO\n") +
                kJuncoes +
                QStringLiteral(" WHERE CAST(C.DATA_ABERTURA AS DATE) BETWEEN :DATAINI AND :DATAFIM\n"
                               "   AND C.ID_EMPRESA = :ID_EMPRESA\n   AND ") +
                CondicaoSituacaoMovimentoCaixa() + QStringLiteral("\n");
  if (comCaixa) sql += QStringLiteral("  AND C.ID_CAIXA = :ID_CAIXA ");
  if (comTurno) sql += QStringLiteral("  AND C.TURNO = :TURNO ");
  return sql + QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8 ORDER BY 2 ");
}

QString MontarSqlTotaisCaixa() {
  QStringList colunas = colunasTotais(QStringLiteral("17"), QStringLiteral("1, 3, 4, 5, 10, 17, 12"),
                                      QStringLiteral("1, 3, 4, 5, 10, 17, 12, 19"), QStringLiteral(":CAI"), QStringLiteral(":ID_EMPRESA"));
  colunas << QStringLiteral("COALESCE(C.VALOR_INICIAL, 0) AS ABERTURA");
  return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) +
         QStringLiteral("\n  FROM CAIXAITEM CI\n"
                        "  JOIN CAIXA C ON C.ID_CAIXA = CI.ID_CAIXA AND C.ID_EMPRESA = CI.ID_EMPRESA\n") +
         kJuncoes +
         QStringLiteral(" WHERE C.ID_CAIXA = :CAI AND C.ID_EMPRESA = :ID_EMPRESA AND ") + CondicaoSituacaoMovimentoCaixa() +
         QStringLiteral("\n GROUP BY C.VALOR_INICIAL");
}

QString SqlCaixaLista() {
  const QStringList colunas = colunasTotais(QStringLiteral("11"), QStringLiteral("1, 3, 4, 5, 10, 11, 12"),
                                            QStringLiteral("1, 3, 4, 5, 10, 11, 12"), QStringLiteral("C.ID_CAIXA"), QStringLiteral("C.ID_EMPRESA"));
  return QStringLiteral(
             "SELECT C.ID_CAIXA, C.DATA_ABERTURA, C.DATA_FECHAMENTO, C.HORA_ABERTURA, C.HORA_FECHAMENTO, "
             "U.USU_002 AS NOME_USUARIO, C.VALOR_INICIAL, C.TURNO,\n       ") +
         colunas.join(QStringLiteral(",\n       ")) +
         QStringLiteral("\n  FROM CAIXA C\n"
                        "  JOIN CAIXAITEM CI ON CI.ID_CAIXA = C.ID_CAIXA AND CI.ID_EMPRESA = C.ID_EMPRESA\n"
                        "  LEFT JOIN USUARIOS U ON U.USU_001 = C.ID_USUARIO\n") +
         kJuncoes +
         QStringLiteral(" WHERE C.ID_EMPRESA = :EMP AND CAST(C.DATA_ABERTURA AS DATE) BETWEEN :INI AND :FIM\n"
                        "   AND (COALESCE(V.SIT_001, 1) NOT IN (2, 8, 19) OR (V.SIT_001 = 19 AND V.FINALIZOU_ENCOMENDA = TRUE))\n"
                        " GROUP BY C.ID_CAIXA, C.DATA_ABERTURA, C.DATA_FECHAMENTO, C.HORA_ABERTURA, C.HORA_FECHAMENTO, "
                        "U.USU_002, C.VALOR_INICIAL, C.TURNO, C.ID_EMPRESA\n"
                        " ORDER BY C.DATA_ABERTURA");
}

QString MontarSqlTotaisPagamento() {
  const QString naoSuprimento = QStringLiteral(" AND COALESCE(CI.CLASSIFICACAO, '') <> 'S'");
  const QStringList colunas{
      entradas(QStringLiteral("1"), {}, QStringLiteral("TOTALDINHEIRO")),
      entradas(QStringLiteral("3"), {}, QStringLiteral("TOTALCREDITO")),
      entradas(QStringLiteral("4"), {}, QStringLiteral("TOTALDEBITO")),
      entradas(QStringLiteral("5"), naoSuprimento, QStringLiteral("TOTALPRAZO")),
      entradas(QStringLiteral("10"), {}, QStringLiteral("TOTALOUTROS")),
      entradas(QStringLiteral("11, 17"), {}, QStringLiteral("TOTALTRANSFERENCIA")),
      entradas(QStringLiteral("12"), {}, QStringLiteral("TOTALONLINE")),
      entradas(QStringLiteral("19"), {}, QStringLiteral("TOTALCORTESIA")),
      entradas(QStringLiteral("1, 3, 4, 5, 10, 12"), {}, QStringLiteral("SUBTOTAL")),
  };
  return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) +
         QStringLiteral("\n  FROM CAIXAITEM CI\n"
                        "  JOIN CAIXA C ON C.ID_CAIXA = CI.ID_CAIXA AND C.ID_EMPRESA = CI.ID_EMPRESA\n") +
         kJuncoes +
         QStringLiteral(" WHERE CAST(C.DATA_ABERTURA AS DATE) BETWEEN :DATAINI AND :DATAFIM\n"
                        "   AND C.ID_EMPRESA = :ID_EMPRESA\n   AND ") +
         CondicaoSituacaoMovimentoCaixa() + QStringLiteral("\n   AND CI.CLASSIFICACAO = 'V'");
}
