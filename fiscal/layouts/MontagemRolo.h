#pragma once
// Small builders the roll printouts (NFC-e and CF-e receipts) lay their bands
// out with: fonts designed in pixels, memos, labels, rules, blank gaps, and
// the stacking of the visible controls of a band from top to bottom, as
// panels aligned to the top do, so that a hidden line leaves no gap.
#include <QString>
#include <cmath>
#include <initializer_list>

#include "fiscal/layouts/DFeReportFortes.h"
#include "platform/report/RLReport.h"

namespace vvnLayouts::rolo {

// Fonts are designed by character height in pixels; the engine takes points.
inline rpt::TRLFont Fonte(double pixels, bool negrito = false, const QString& nome = QStringLiteral("Arial")) {
  return FontePorPixels(pixels, negrito, nome);
}

inline rpt::TRLMemo& NovoMemo(rpt::TRLBand& b, const QString& nome, const rpt::TRLFont& f, double largura,
                              rpt::TRLAlignment a = rpt::taCenter, double esquerda = 0) {
  auto& m = b.Add<rpt::TRLMemo>(nome);
  m.Font = f;
  m.Alignment = a;
  m.SetBounds(esquerda, 0, largura, 12);
  return m;
}

inline rpt::TRLLabel& NovoRotulo(rpt::TRLBand& b, const QString& nome, const rpt::TRLFont& f, double esquerda,
                                 double topo, double largura, rpt::TRLAlignment a = rpt::taLeftJustify,
                                 const QString& texto = QString()) {
  auto& l = b.Add<rpt::TRLLabel>(nome);
  l.Font = f;
  l.Alignment = a;
  l.AutoSize = false;
  l.Caption = texto;
  l.SetBounds(esquerda, topo, largura, std::ceil(rpt::Metricas(f).height()));
  return l;
}

inline rpt::TRLDraw& NovaLinha(rpt::TRLBand& b, const QString& nome, double largura, double espessura = 1) {
  auto& d = b.Add<rpt::TRLDraw>(nome);
  d.DrawKind = rpt::TRLDraw::dkLine;
  d.PenWidth = espessura;
  d.SetBounds(0, 0, largura, 0);
  return d;
}

// A blank panel of that height (prints nothing, takes its room).
inline rpt::TRLLabel& NovoEspaco(rpt::TRLBand& b, const QString& nome, double altura) {
  auto& l = b.Add<rpt::TRLLabel>(nome);
  l.AutoSize = false;
  l.SetBounds(0, 0, 1, altura);
  return l;
}

// Lays the visible controls out top to bottom; returns the height they take.
inline double Empilhar(std::initializer_list<rpt::TRLCustomControl*> controles, double topo = 0) {
  double y = topo;
  for (rpt::TRLCustomControl* c : controles) {
    if (!c->Visible) continue;
    c->Top = y;
    if (auto* d = dynamic_cast<rpt::TRLDraw*>(c); d && d->DrawKind == rpt::TRLDraw::dkLine) {
      c->Top = y + 1;
      y += d->PenWidth + 2;
    } else {
      y += c->AlturaMedida();
    }
  }
  return y - topo;
}

inline void DefinirTexto(rpt::TRLMemo& m, const QString& texto) {
  m.SetText(texto);
  m.Visible = !texto.trimmed().isEmpty();
}

}  // namespace vvnLayouts::rolo
