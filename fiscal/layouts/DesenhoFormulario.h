#pragma once
// The controls the event and voiding printouts are drawn with: a text, a
// memo, a line, a frame, and the framed grids of boxes (a caption over its
// value) they print their data in. Sizes in report pixels; fonts by the
// character height in pixels, as the forms are designed.
#include <QString>
#include <vector>

#include "fiscal/layouts/DFeReportFortes.h"
#include "fiscal/layouts/NFeDANFeRL.h"
#include "platform/report/RLReport.h"

namespace vvnLayouts::desenho {

rpt::TRLLabel& Texto(rpt::TRLBand& b, const QString& nome, const QString& texto, double esq, double topo,
                     const rpt::TRLFont& f, int tag = 0, rpt::TRLAlignment a = rpt::taLeftJustify,
                     double largura = 0);
rpt::TRLMemo& Memo(rpt::TRLBand& b, const QString& nome, double esq, double topo, double larg, double alt,
                   const rpt::TRLFont& f, int tag = 0, rpt::TRLAlignment a = rpt::taLeftJustify);
rpt::TRLDraw& Linha(rpt::TRLBand& b, const QString& nome, double x1, double y1, double x2, double y2);
rpt::TRLDraw& Quadro(rpt::TRLBand& b, const QString& nome, double esq, double topo, double larg, double alt);

// One box of a grid: its left and right edges within the row.
struct Caixa {
  const char* titulo;  // caption, UTF-8
  QString valor;       // name of the value label
  double esquerda;
  double direita;
};

// A frame of rows of boxes: each row a line of boxes, each box its caption at
// the top left and its value label under it. Returns the value labels in order.
struct EstiloGrade {
  rpt::TRLFont titulo;
  rpt::TRLFont valor;
  int tagTitulo = 0;
  int tagValor = 0;
  double alturaLinha = 30;
  double topoValor = 12;  // from the row's top
};
std::vector<rpt::TRLLabel*> Grade(rpt::TRLBand& b, const QString& prefixo, double esq, double topo, double largura,
                                  const std::vector<std::vector<Caixa>>& linhas, const EstiloGrade& estilo,
                                  bool quadroPorCaixa = false);

// The font face of every label and memo lying directly in the report's
// bands: Times New Roman, Courier New (one point smaller) or Arial.
void AplicarFace(rpt::TRLReport& r, TNomeFonte face);

// With AlterarEscalaPadrao the form stops following the screen and is scaled
// by NovaEscala against the screen's pixels per inch: false and that factor;
// otherwise true and 1.
bool EscalaDaTela(const dfe::TVUVeDFeReport& AConfig, double& AEscala);

// Every rectangle of the report drawn with that pen width.
void EspessuraRetangulos(rpt::TRLReport& r, double largura);

}  // namespace vvnLayouts::desenho
