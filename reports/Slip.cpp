/*
 * Composes a management slip as one string of printer tags and CR LF lines, then hands it to the
 * sector printer. ComporSlip takes the heading from TextoCabecalhoSlip and appends the padded
 * rows, the totals and the cut. Both read the layout from Slip::colunas, which must already be 32
 * or 48, the two values LarguraSlip yields.
 */
#include "reports/Slip.h"

#include "platform/text/Format.h"
#include "printing/ImpressoraPOS.h"
#include "shell/LayoutTexto.h"
#include "shell/Settings.h"

namespace rel {

int LarguraSlip(int colunasImpressora) { return colunasImpressora == 32 || colunasImpressora == 42 ? 32 : 48; }

int LarguraSlipCaixa() { return LarguraSlip(LerColunasImpressora(QStringLiteral("CAIXA"))); }

QString NumeroSlip(double valor) { return txt::Format(QStringLiteral("%.2f"), {valor}); }

QString MoedaSlip(double valor) { return txt::Format(QStringLiteral("R$ %.2f"), {valor}); }

namespace {
// Tests for exactly 32, so a raw printer width of 42 stored in the slip would get the wide
// separator.
QString SeparadorSlip(const Slip& s) {
  return s.colunas == 32 ? QString(32, QLatin1Char('-')) : QStringLiteral("</linha_simples>");
}
}  // namespace

QString TextoCabecalhoSlip(const Slip& s) {
  const bool estreito = s.colunas == 32;
  const int w = estreito ? 32 : 48;
  const QString separador = SeparadorSlip(s);
  const QString fimLinha = QStringLiteral("\r\n");
  auto centro = [w](const QString& t) { return AlinharTexto(t, QStringLiteral("C"), w); };
  QString r;
  auto linha = [&](const QString& t) { r += t + fimLinha; };

  // The tags stay outside the centring, otherwise their 12 characters would count towards the line
  // width.
  linha(QStringLiteral("</zera></ae>") + centro(s.empresa));
  const QString stamp = txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), s.agora);
  linha(centro((estreito ? QStringLiteral("Imp: ") : QStringLiteral("Impressão: ")) + stamp +
               (estreito ? QStringLiteral(" Ope: ") : QStringLiteral(" Operador: ")) + s.operador));
  linha(centro(s.titulo.toUpper()));
  // QDate::toString takes MM as the month, unlike the stamp's format above, where mm is the month
  // and nn the minutes.
  const QString formatoData = estreito ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM/yyyy");
  linha(centro(s.inicio.toString(formatoData) + QStringLiteral(" à ") + s.fim.toString(formatoData)));
  linha(separador);
  linha(s.cabecalhoColunas);
  linha(separador);
  return r;
}

QString ComporSlip(const Slip& s) {
  const QString separador = SeparadorSlip(s);
  QString r = TextoCabecalhoSlip(s);
  auto linha = [&](const QString& t) { r += t + QStringLiteral("\r\n"); };
  for (const QStringList& cells : s.linhas) {
    QString l;
    // The column list drives the loop: a row with too few cells gets blank columns, since value(i)
    // returns an empty string past the end, and surplus cells are dropped.
    for (int i = 0; i < s.colunasLinha.size(); ++i)
      l += AlinharTexto(cells.value(i), s.colunasLinha[i].alinhamento, s.colunasLinha[i].largura);
    linha(l);
  }
  linha(separador);
  for (const QString& t : s.totais) linha(t);
  linha(separador);
  linha(QStringLiteral("</corte>"));
  return r;
}

bool ImprimirSlip(const QString& texto) { return ImprimirNoSetor(QStringLiteral("CAIXA"), texto); }

}  // namespace rel
