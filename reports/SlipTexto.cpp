/*
 * Builds a slip by appending to the single buffer texto_, so the order of calls is the order on
 * paper. The appending methods return the object for chaining, while Centro, Carimbo and Periodo
 * only return text that the caller must pass to Linha.
 */
#include "reports/SlipTexto.h"

#include "platform/text/Format.h"
#include "shell/LayoutTexto.h"

namespace rel {

SlipTexto& SlipTexto::Linha(const QString& texto) {
  texto_ += texto + QStringLiteral("\r\n");
  return *this;
}

SlipTexto& SlipTexto::Separador() {
  return Linha(estreito_ ? QString(32, QLatin1Char('-')) : QStringLiteral("</linha_simples>"));
}

SlipTexto& SlipTexto::Celulas(const QVector<QPair<QString, ColunaSlip>>& celulas) {
  QString l;
  // Cells are joined with no gap, so the column widths alone set the line length: 15 + 8 + 8 gives
  // 31 characters.
  for (const auto& [texto, coluna] : celulas) l += AlinharTexto(texto, coluna.alinhamento, coluna.largura);
  return Linha(l);
}

// The label is not counted in `largura`: a 16-character label with the default 32 fills a
// 48-column line.
SlipTexto& SlipTexto::Valor(const QString& rotulo, const QString& valor, int largura) {
  return Linha(rotulo + AlinharTexto(valor, QStringLiteral("D"), largura));
}

SlipTexto& SlipTexto::Corte(bool comFimDeLinha) {
  if (comFimDeLinha) return Linha(QStringLiteral("</corte>"));
  texto_ += QStringLiteral("</corte>");
  return *this;
}

// The width is independent of the layout, which here only selects the stamp's wording.
SlipTexto& SlipTexto::Topo(const CabecalhoSlip& c, int largura) {
  Linha(QStringLiteral("</zera></ae>") + Centro(c.empresa, largura));
  return Linha(Centro(Carimbo(c), largura));
}

QString SlipTexto::Centro(const QString& texto, int largura) { return AlinharTexto(texto, QStringLiteral("C"), largura); }

QString SlipTexto::Carimbo(const CabecalhoSlip& c) const {
  return (estreito_ ? QStringLiteral("Imp: ") : QStringLiteral("Impressão: ")) +
         txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), c.agora) +
         (estreito_ ? QStringLiteral(" Ope: ") : QStringLiteral(" Operador: ")) + c.operador;
}

QString SlipTexto::Periodo(const CabecalhoSlip& c) const {
  const QString formato = estreito_ ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM/yyyy");
  return c.inicio.toString(formato) + QStringLiteral(" à ") + c.fim.toString(formato);
}

}  // namespace rel
