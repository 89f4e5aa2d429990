/*
 * Pure functions for receivables: amounts pass through whole cents before they are split or
 * compared, due dates come from QDate arithmetic, and the lateness from DiasAtraso and MesesAtraso
 * feeds CalcularJuros. Nothing is kept between calls.
 */
#include "finance/CalculosReceber.h"

#include <QStringList>
#include <cmath>

#include "platform/text/Format.h"

namespace receber {

// llround clears the binary residue of the product: 0.29 * 100.0 is 28.999999999999996, which a
// plain cast would cut to 28.
long long Centavos(double valor) { return std::llround(txt::Arredondar(valor, 2) * 100.0); }

double Arredondar2(double valor) { return txt::Arredondar(valor, 2); }

bool MesmoValorCentavos(double a, double b) { return Centavos(a) == Centavos(b); }

QVector<double> DividirParcelas(double total, int n, bool repetir) {
  QVector<double> parcelas;
  if (n < 1) return parcelas;
  if (repetir) {
    parcelas.fill(Arredondar2(total), n);
    return parcelas;
  }
  // 100.00 in 3 gives base 3333; resto goes 10000, 6667, 3334, so the last instalment is 33.34.
  const long long base = Centavos(total / n);
  long long resto = Centavos(total);
  for (int k = 1; k <= n; ++k) {
    const long long valor = k < n ? base : resto;
    resto -= base;
    parcelas.push_back(static_cast<double>(valor) / 100.0);
  }
  return parcelas;
}

QDate LimitarDiaMes(const QDate& data) {
  if (!data.isValid()) return data;
  int limite = data.daysInMonth();
  switch (data.month()) {
    case 2: limite = 28; break;
    case 4: case 6: case 9: case 11: limite = 30; break;
    default: break;
  }
  return data.day() > limite ? QDate(data.year(), data.month(), limite) : data;
}

QVector<QDate> VencimentosDiaFixo(const QDate& primeira, int n) {
  QVector<QDate> datas;
  // Only the first date is limited: 31/01/2024 is followed by 29/02 and 29/03.
  QDate d = LimitarDiaMes(primeira);
  for (int k = 0; k < n; ++k) {
    if (k > 0) d = d.addMonths(1);  // from the one before: a shortened day stays short
    datas.push_back(d);
  }
  return datas;
}

QVector<QDate> VencimentosIntervalo(const QDate& primeira, int n, int intervalo) {
  if (intervalo < 0) intervalo = 30;
  QVector<QDate> datas;
  // Widened before multiplying, so a long list can't overflow int.
  for (int k = 0; k < n; ++k) datas.push_back(primeira.addDays(static_cast<qint64>(k) * intervalo));
  return datas;
}

namespace {
// Day `dia` of the month of `mes`, limited like a fixed day and to the month's end.
QDate DiaDoMes(const QDate& mes, int dia) {
  // The day is cut to the month's length first, because LimitarDiaMes returns an invalid date
  // unchanged.
  const QDate inicio(mes.year(), mes.month(), 1);
  return LimitarDiaMes(QDate(mes.year(), mes.month(), qMin(dia, inicio.daysInMonth())));
}
}  // namespace

QVector<QDate> VencimentosDiaVencimento(const QDate& hoje, int dia, int n) {
  QVector<QDate> datas;
  if (dia < 1 || dia > 31 || !hoje.isValid()) return datas;
  QDate primeira = DiaDoMes(hoje, dia);
  // A day equal to today stays in this month; on 20/01, day 10 moves to 10/02.
  if (primeira < hoje) primeira = DiaDoMes(QDate(hoje.year(), hoje.month(), 1).addMonths(1), dia);
  for (int i = 0; i < n; ++i) datas.push_back(primeira.addMonths(i));  // each from the first date
  return datas;
}

QVector<QDate> VencimentosPrazos(const QDate& hoje, const QVector<int>& diasPrazo) {
  QVector<QDate> datas;
  for (int dias : diasPrazo) datas.push_back(hoje.addDays(dias));
  return datas;
}

int DiasAtraso(const QDate& vencimento, const QDate& hoje) {
  if (!vencimento.isValid() || !hoje.isValid() || hoje <= vencimento) return 0;
  return static_cast<int>(vencimento.daysTo(hoje));
}

int MesesAtraso(const QDate& vencimento, const QDate& hoje) {
  if (!vencimento.isValid() || !hoje.isValid() || hoje <= vencimento) return 0;
  // Due 15/01: on 15/02 `ate` is 14/02 and the result is 0; on 16/02 it is 1.
  const QDate ate = hoje.addDays(-1);
  int meses = (ate.year() - vencimento.year()) * 12 + (ate.month() - vencimento.month());
  if (ate.day() < vencimento.day()) --meses;
  return qMax(0, meses);
}

double CalcularJuros(int tipo, double valor, double taxa, int diasAtraso, int mesesAtraso) {
  switch (tipo) {
    case JurosSimples:
      return diasAtraso >= 1 ? Arredondar2(valor * taxa / 100.0) : 0.0;
    case JurosCompostos:
      // 100.00 at 10 percent over 2 months gives 121.00 - 100.00 = 21.00; zero months give 0.
      return Arredondar2(valor * std::pow(1.0 + taxa / 100.0, mesesAtraso) - valor);
    default:
      return 0.0;
  }
}

double TotalRestante(double valor, double jaPago, double desconto, double acrescimo, double juros) {
  // Neither rounded nor held at zero, so an overpayment comes out negative.
  return valor - jaPago - desconto + acrescimo + juros;
}

QVector<int> PrazosCondicao(int numeroParcelas, int periodicidade, bool possuiEntrada) {
  QVector<int> prazos;
  // Three instalments of 30 days: 0, 30, 60 with an entry, otherwise 30, 60, 90.
  for (int k = 0; k < numeroParcelas; ++k) prazos.push_back((possuiEntrada ? k : k + 1) * periodicidade);
  return prazos;
}

QString ArrayIds(const QVector<int>& ids) {
  QStringList t;
  for (int id : ids) t << QString::number(id);
  return QStringLiteral("{") + t.join(QLatin1Char(',')) + QStringLiteral("}");
}

}  // namespace receber
