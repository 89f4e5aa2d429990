/*
 * Answers small pricing and service-charge questions, for the most part with one short query per
 * call. Forms without a connection only forward to the form that takes one, passing the main
 * connection, so the logic stands once. Nothing is kept between calls, but queries for the session
 * company bind Projeto.iEmp as it is at that moment, so the session must be set up first. Timed
 * product promotions are read as rows and tested here, while category promotions are filtered
 * inside the SQL. RecalcularComissaoItens is the one routine here that writes to the database.
 */
#include "shell/Comissao.h"

#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QtGlobal>
#include <optional>

#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "shell/Caixa.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

// Weekday of a promotion day name: Monday 1 ... Saturday 6, any other text 7.
int diaDaSemana(const QString& nome) {
  static const QStringList dias{QStringLiteral("SEGUNDA"), QStringLiteral("TERCA"), QStringLiteral("QUARTA"),
                                QStringLiteral("QUINTA"), QStringLiteral("SEXTA"), QStringLiteral("SABADO")};
  // The result uses the numbering of QDate::dayOfWeek(), so callers can compare the two directly:
  // " quarta " is trimmed and uppercased, found at index 2 and returned as 3.
  const int i = dias.indexOf(nome.trimmed().toUpper());
  return i >= 0 ? i + 1 : 7;
}

// "hh:nn" (also "h:nn" or with seconds, which are ignored); nothing when the
// text is not a time of day.
std::optional<QTime> horaPromocao(const QString& texto) {
  const QStringList partes = texto.trimmed().split(QLatin1Char(':'));
  if (partes.size() < 2 || partes.size() > 3) return std::nullopt;
  bool okH = false, okM = false, okS = true;
  const int h = partes[0].toInt(&okH);
  const int m = partes[1].toInt(&okM);
  // The seconds must be a number, but their value is dropped: "8:05" and "08:05:30" both give
  // 08:05, "08:05:xx" gives nothing, and "24:00" fails the isValid test.
  if (partes.size() == 3) partes[2].toInt(&okS);
  if (!okH || !okM || !okS || !QTime::isValid(h, m, 0)) return std::nullopt;
  return QTime(h, m);
}

// The sale of the session company, one column.
QVariant colunaVenda(db::Connection& conexao, const char* coluna, int idVenda) {
  auto q = NovaQuery(conexao);
  // A column name cannot be bound as a parameter, so it goes into the statement text. Pass only
  // names fixed in the code, as the callers below do; the sale and company are bound.
  DefinirSQL(*q, QStringLiteral("SELECT %1 FROM VENDA WHERE VEN_001 = :VEN AND EMP_001 = :EMP").arg(QLatin1String(coluna)));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  return q->IsEmpty() ? QVariant() : q->Fields(0).Value();
}

}  // namespace

double PrecoPromocional(int idProduto) { return PrecoPromocional(ConexaoPrincipal(), idProduto); }

double PrecoPromocional(db::Connection& conexao, int idProduto) {
  // Happy hour is tested first and switches off the timed promotions altogether, so no promotion
  // row is read then.
  if (HappyHourAtivo(conexao)) return 0;
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT MP.PROMO_PRECO, MP.PROMO_DIAINI, MP.PROMO_DIAFIM, MP.PROMO_DIAINI_HORA, "
                                "       MP.PROMO_DIAFIM_HORA, M.PROMO_ATIVA "
                                "  FROM MATERIAIS_PROMO MP "
                                "  JOIN MATERIAIS M ON M.MAT_001 = MP.ID_PRODUTO AND M.EMP_001 = :EMP "
                                " WHERE MP.ID_PRODUTO = :MAT"));
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->ParamByName(QStringLiteral("MAT")).setAsInteger(idProduto);
  q->Open();
  if (q->IsEmpty() || !q->FieldByName(QStringLiteral("PROMO_ATIVA")).AsBoolean()) return 0;

  const QDateTime agora = app::agora();
  // The clock is read once, before the loop, so all rows are judged against the same instant even
  // if a minute or the day changes meanwhile.
  const int hoje = agora.date().dayOfWeek();
  double preco = 0;
  while (!q->Eof()) {
    const double promo = q->FieldByName(QStringLiteral("PROMO_PRECO")).AsFloat();
    const int inicio = diaDaSemana(q->FieldByName(QStringLiteral("PROMO_DIAINI")).AsString());
    const int fim = diaDaSemana(q->FieldByName(QStringLiteral("PROMO_DIAFIM")).AsString());
    const QString textoIni = q->FieldByName(QStringLiteral("PROMO_DIAINI_HORA")).AsString().trimmed();
    const QString textoFim = q->FieldByName(QStringLiteral("PROMO_DIAFIM_HORA")).AsString().trimmed();
    // The time texts are parsed only for a row that has a price and covers today. A bad time text
    // in a row for another day therefore does not end the search.
    if (promo > 0 && hoje >= inicio && hoje <= fim && !textoIni.isEmpty() && !textoFim.isEmpty()) {
      const std::optional<QTime> horaIni = horaPromocao(textoIni);
      const std::optional<QTime> horaFim = horaPromocao(textoFim);
      if (!horaIni || !horaFim) break;  // what was found so far stands
      const QDateTime de(agora.date(), *horaIni);
      // The 59 seconds keep the end minute inside the promotion: with an end of "18:00" the price
      // still applies at 18:00:30.
      const QDateTime ate(agora.date(), horaFim->addSecs(59));
      if (agora >= de && agora <= ate) preco = promo;
    }
    q->Next();
  }
  return preco;
}

bool DescontoPromocaoCategoria(const QString& sTipoVenda, int idCategoria, double& dDesconto) {
  return DescontoPromocaoCategoria(ConexaoPrincipal(), sTipoVenda, idCategoria, dDesconto);
}

QString SqlDescontoPromocaoCategoria(db::Connection& conexao, const QString& sTipoVenda, const QString& categoria) {
  // The order follows dayOfWeek(): Wednesday is 3, and index 3 - 1 picks DIA_QUA. The qBound below
  // keeps the index inside the array even for an invalid date, whose weekday is 0.
  static const char* const colunasDia[] = {"DIA_SEG", "DIA_TER", "DIA_QUA", "DIA_QUI", "DIA_SEX", "DIA_SAB", "DIA_DOM"};
  const int dia = AgoraServidor(conexao).date().dayOfWeek();  // Monday 1 ... Sunday 7
  const QString tipo = sTipoVenda.toUpper();
  QString colunaTipo = QStringLiteral("TIPO_PDV");
  if (tipo == QLatin1String("M")) colunaTipo = QStringLiteral("TIPO_MESA");
  else if (tipo == QLatin1String("C")) colunaTipo = QStringLiteral("TIPO_COMANDA");
  else if (tipo == QLatin1String("D")) colunaTipo = QStringLiteral("TIPO_DELIVERY");
  else if (tipo == QLatin1String("B")) colunaTipo = QStringLiteral("TIPO_BALCAO");
  // The day and type columns are fixed when the text is built, so a statement kept past midnight
  // still asks for the old weekday; build it anew for each use. The category is inserted as
  // written, while :EMP is left for the caller to bind.
  return QStringLiteral("SELECT DESCONTO FROM PROMOCAO "
                        " WHERE ID_CATEGORIA = %1 AND %2 = TRUE AND %3 = TRUE "
                        "   AND ID_SITUACAO = 4 AND ID_EMPRESA = :EMP "
                        " ORDER BY ID_PROMOCAO")
      .arg(categoria, QLatin1String(colunasDia[qBound(1, dia, 7) - 1]), colunaTipo);
}

bool DescontoPromocaoCategoria(db::Connection& conexao, const QString& sTipoVenda, int idCategoria, double& dDesconto) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, SqlDescontoPromocaoCategoria(conexao, sTipoVenda, QStringLiteral(":CAT")));
  q->ParamByName(QStringLiteral("CAT")).setAsInteger(idCategoria);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(Projeto.iEmp);
  q->Open();
  // Leaving before the assignment is what keeps the caller's discount as it was when no promotion
  // applies.
  if (q->IsEmpty()) return false;
  dDesconto = q->Fields(0).AsFloat();
  return true;
}

void CalcularDescontoPercentualItem(double& dDesconto, double& dTotal, double dPercentual, double dQuantidade,
                                    double dValorUnitario, double dAcrescimo) {
  // Example: 3 x 3.33 at 10 % is 9.99 gross, giving a discount of 1.00 and a total of 8.99. The
  // unit price 8.99 / 3 rounds to 3.00, and 3 x 3.00 is 0.01 above the total, so the result
  // becomes discount 0.99 and total 9.00.
  const double bruto = dAcrescimo + dValorUnitario * dQuantidade;
  dDesconto = txt::ArredondarMoeda(bruto * dPercentual / 100);
  dTotal = txt::ArredondarMoeda(bruto - dDesconto);
  // Without a quantity there is no unit price to even out (and no division).
  if (dQuantidade == 0) return;
  const double diferenca = dQuantidade * txt::ArredondarMoeda(dTotal / dQuantidade) - dTotal;
  // A fractional quantity can give exactly half a cent, as 1.5 x 0.67 - 1.00 = 0.005; the small
  // tolerance keeps binary noise from missing it. The difference may be negative, and then the
  // discount grows and the total shrinks. What one gains the other loses.
  if (qAbs(diferenca) >= 0.005 - 1e-9) {
    dDesconto = txt::ArredondarMoeda(dDesconto - diferenca);
    dTotal = txt::ArredondarMoeda(dTotal + diferenca);
  }
}

double PercentualTaxaServico() { return PercentualTaxaServico(ConexaoPrincipal()); }

double PercentualTaxaServico(db::Connection& conexao) {
  bool taxa = false;
  BuscarPermissao(conexao, taxa, QStringLiteral("SELECT TAXA_COMISSAO FROM EMPRESAS WHERE EMP_001 = :EMP"),
                  ArrayDeVariant(Projeto.iEmp));
  return taxa ? 10 : 0;
}

double TotalItensComissao(int idVenda) { return TotalItensComissao(ConexaoPrincipal(), idVenda); }

double TotalItensComissao(db::Connection& conexao, int idVenda) {
  return TotalItensComissao(conexao, idVenda, Projeto.iEmp);
}

double TotalItensComissao(db::Connection& conexao, int idVenda, int idEmpresa) {
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("SELECT FN_TOTAL_ITENS_COMISSAO(:VEN, :EMP)"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->Open();
  return q->IsEmpty() ? 0.0 : q->Fields(0).AsFloat();
}

double BuscarValorComissaoVenda(db::Connection& c, int idVenda) {
  return colunaVenda(c, "VALOR_COMISSAO", idVenda).toDouble();
}
bool VendaRevogouComissao(db::Connection& c, int idVenda) { return colunaVenda(c, "REVOGOU_COMISSAO", idVenda).toBool(); }
bool VendaAlterouComissao(db::Connection& c, int idVenda) { return colunaVenda(c, "ALTEROU_COMISSAO", idVenda).toBool(); }
double BuscarValorComissaoVenda(int idVenda) { return BuscarValorComissaoVenda(ConexaoPrincipal(), idVenda); }
bool VendaRevogouComissao(int idVenda) { return VendaRevogouComissao(ConexaoPrincipal(), idVenda); }
bool VendaAlterouComissao(int idVenda) { return VendaAlterouComissao(ConexaoPrincipal(), idVenda); }

bool ComissionamentoTipo1(int idUsuario) { return ComissionamentoTipo1(ConexaoPrincipal(), idUsuario); }

bool ComissionamentoTipo1(db::Connection& conexao, int idUsuario) {
  int tipo = 0;
  BuscarInteiro(conexao, tipo,
                QStringLiteral("SELECT COALESCE(TIPO_COMISSIONAMENTO, 0) FROM USUARIOS WHERE USU_001 = :USU"),
                ArrayDeVariant(idUsuario));
  // A NULL scheme is read as 0 by the COALESCE, so it counts as not being scheme 1.
  return tipo == 1;
}

void RecalcularComissaoItens() { RecalcularComissaoItens(ConexaoPrincipal()); }

void RecalcularComissaoItens(db::Connection& c) {
  if (!LerTaxaComissaoEmpresa(c)) return;

  // The select covers the items of every company in the database, so its rows carry the company
  // number that the update needs. Items already given a share above 0 are not selected, so running
  // the fix again leaves them alone.
  db::Query itens(&c);
  itens.SQL.setText(
      QStringLiteral("SELECT VI.EMP_001, VI.VEN_001, VI.ITE_001, VI.ITE_005 "
                     "  FROM VENDAITEM VI "
                     "  JOIN VENDA V ON V.VEN_001 = VI.VEN_001 AND V.EMP_001 = VI.EMP_001 "
                     " WHERE V.VEN_024 = 'M' AND V.SIT_001 IN (1, 2) "
                     "   AND V.VALOR_COMISSAO > 0 AND V.REVOGOU_COMISSAO = FALSE "
                     "   AND COALESCE(VI.VALOR_COMISSAO, 0) = 0 "
                     " ORDER BY VI.EMP_001, VI.VEN_001, VI.ITE_001"));
  itens.Open();

  // One update statement serves all rows, with its four parameters bound anew on each pass. An
  // item total of 12.34 gets a share of 1.23.
  db::Query upd(&c);
  upd.SQL.setText(
      QStringLiteral("UPDATE VENDAITEM SET PERC_COMISSAO = 10, VALOR_COMISSAO = :VALOR "
                     " WHERE EMP_001 = :EMP AND VEN_001 = :VEN AND ITE_001 = :ITE"));
  while (!itens.Eof()) {
    const double total = itens.FieldByName(QStringLiteral("ITE_005")).AsFloat();
    upd.ParamByName(QStringLiteral("VALOR")).setAsFloat(txt::ArredondarMoeda(total * 10 / 100));
    // The item is addressed by its own company (a multi-company database has
    // the same sale and item numbers in each company).
    upd.ParamByName(QStringLiteral("EMP")).setAsInteger(itens.FieldByName(QStringLiteral("EMP_001")).AsInteger());
    upd.ParamByName(QStringLiteral("VEN")).setAsInteger(itens.FieldByName(QStringLiteral("VEN_001")).AsInteger());
    upd.ParamByName(QStringLiteral("ITE")).setAsInteger(itens.FieldByName(QStringLiteral("ITE_001")).AsInteger());
    upd.ExecSQL();
    itens.Next();
  }
}
