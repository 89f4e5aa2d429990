#pragma once
// The arithmetic of receivables, without database or widgets: splitting an
// amount into instalments, their due dates, and the late-payment interest of a
// receivable. Money is a double rounded to cents (halves to the even cent) and
// compared in whole cents.
#include <QDate>
#include <QString>
#include <QVector>

namespace receber {

// The amount in whole cents (rounded, halves to even).
long long Centavos(double valor);
// The value rounded to two decimals (halves to even).
double Arredondar2(double valor);
// Two amounts are the same money when their cents are equal.
bool MesmoValorCentavos(double a, double b);

// The amount split into n instalments: each one the amount divided by n,
// rounded to cents; the last one carries what is left, so they add up to the
// amount. With `repetir` every instalment is the whole amount. n below 1: none.
QVector<double> DividirParcelas(double total, int n, bool repetir = false);

// The day of the date limited to 28 in February (leap years too) and to 30 in
// April, June, September and November.
QDate LimitarDiaMes(const QDate& data);

// Due dates with a fixed day: the first on the limited date, each further one
// a calendar month after the one before (a day the month lacks becomes its last
// day, and the next months go on from that day).
QVector<QDate> VencimentosDiaFixo(const QDate& primeira, int n);
// Due dates every `intervalo` days from the first; a negative interval (none
// given) is 30 days.
QVector<QDate> VencimentosIntervalo(const QDate& primeira, int n, int intervalo);
// Due dates on day `dia` of the month (1 to 31), the day limited by
// LimitarDiaMes: the first in the month of `hoje`, or in the next month when
// that day has passed; instalment i falls i - 1 months after the first, each
// counted from the first date (the day cut to the month's last day).
QVector<QDate> VencimentosDiaVencimento(const QDate& hoje, int dia, int n);
// Due dates `hoje` plus each instalment's days.
QVector<QDate> VencimentosPrazos(const QDate& hoje, const QVector<int>& diasPrazo);

// Days a receivable is late on `hoje` (0 when not yet due).
int DiasAtraso(const QDate& vencimento, const QDate& hoje);
// Whole months from the due date to the day before `hoje` (the server's
// age(): years x 12 + months); 0 when `hoje` is on or before the due date.
int MesesAtraso(const QDate& vencimento, const QDate& hoje);

// The interest rules of the company (empresas.tipo_calculo_juros).
enum TipoJuros { JurosSimples = 1, JurosCompostos = 2 };
// Interest of a receivable of `valor` at `taxa` percent: simple (1) once the
// receivable is a day late, whatever the delay; compound monthly (2) over the
// whole months late; any other rule none. Rounded to cents.
double CalcularJuros(int tipo, double valor, double taxa, int diasAtraso, int mesesAtraso);

// What is still owed: value - already paid - discount + surcharge + interest.
double TotalRestante(double valor, double jaPago, double desconto, double acrescimo, double juros);

// The term's day offsets: n instalments every `periodicidade` days, starting
// at 0 with an entry, at `periodicidade` without one.
QVector<int> PrazosCondicao(int numeroParcelas, int periodicidade, bool possuiEntrada);

// A list of ids as the text of an integer array ("{1,2,3}"), bound as one
// parameter and cast in the statement: `id = any(:ids::integer[])`.
QString ArrayIds(const QVector<int>& ids);

}  // namespace receber
