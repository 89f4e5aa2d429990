#pragma once
// A slip written line by line, for the reports whose slips do not follow the
// common layout of ComporSlip: headings centred to a width of their own,
// separators of the narrow or the wide layout, rows of cells padded with
// AlinharTexto, amounts right-aligned after a fixed label. Pure: no database,
// no clock, no printer.
//
//   rel::SlipTexto s(32);
//   s.Linha("</zera></ae>" + s.Centro(empresa, 42));
//   s.Separador();
//   s.Celulas({{nome, {15, "E"}}, {rel::NumeroSlip(total), {8, "D"}}});
//   s.Valor("TOTAL VENDA:    ", rel::MoedaSlip(total));
//   s.Corte();
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVector>

#include "reports/Slip.h"

namespace rel {

// What heads a report slip: the trade name, the print stamp and the period.
struct CabecalhoSlip {
  QString empresa;
  QString operador;
  QDateTime agora;
  QDate inicio, fim;
};

class SlipTexto {
 public:
  // The layout of a slip of 32 columns (narrow: separator of 32 "-") or of
  // any other width (wide: "</linha_simples>").
  explicit SlipTexto(int colunas) : estreito_(colunas == 32) {}
  bool Estreito() const { return estreito_; }

  // One line ended by CR LF.
  SlipTexto& Linha(const QString& texto);
  SlipTexto& Separador();
  // The cells, each padded (and cut) to its column, on one line.
  SlipTexto& Celulas(const QVector<QPair<QString, ColunaSlip>>& celulas);
  // A label followed by the value right-aligned to `largura`.
  SlipTexto& Valor(const QString& rotulo, const QString& valor, int largura = 32);
  // "</corte>", with or without the line end.
  SlipTexto& Corte(bool comFimDeLinha = true);

  static QString Centro(const QString& texto, int largura);
  // The two heading lines every report slip opens with: "</zera></ae>" and
  // the trade name, then the print stamp, each centred to `largura`.
  SlipTexto& Topo(const CabecalhoSlip& c, int largura);
  // "Impressão: dd/mm/yyyy hh:nn Operador: name" ("Imp: " / " Ope: " on the narrow slip).
  QString Carimbo(const CabecalhoSlip& c) const;
  // The period "start à end" ("dd/MM/yy" on the narrow slip, "dd/MM/yyyy" on the wide one).
  QString Periodo(const CabecalhoSlip& c) const;

  const QString& Texto() const { return texto_; }

 private:
  bool estreito_;
  QString texto_;
};

}  // namespace rel
