#pragma once
// Small helpers the CF-e readers share, the sale's and the cancellation's
// (not for other users).
#include <QString>

#include "fiscal/dfe/Currency.h"
#include "fiscal/dfe/Leitor.h"
#include "fiscal/sat/CFe.h"

namespace vvnCFe::leituraCFe {

// The fields of the reader's current group by tag.
struct Campos {
  dfe::TLeitor& l;
  QString texto(const char* tag) { return l.rCampo(dfe::tcStr, QString::fromLatin1(tag)).AsString(); }
  int inteiro(const char* tag) { return l.rCampo(dfe::tcInt, QString::fromLatin1(tag)).AsInteger(); }
  double real(dfe::TvvnTipoCampo tipo, const char* tag) { return l.rCampo(tipo, QString::fromLatin1(tag)).AsFloat(); }
  // Numbers that cannot be held read as 0, as numbers that cannot be read do.
  dfe::Currency moeda(const char* tag) {
    try {
      return dfe::Currency::DeDouble(real(dfe::tcDe4, tag));
    } catch (const std::exception&) {
      return dfe::Currency();
    }
  }
};

// Every obsFisco group at that level of the reader, in order, appended to
// the list (xCampo from its attribute, xTexto from its element).
inline void LerObsFisco(dfe::TLeitor& l, int nivel, TobsFiscoCollection& lista) {
  for (int n = 1; !l.rExtrai(nivel, QStringLiteral("obsFisco"), QString(), n).isEmpty(); ++n) {
    TobsFiscoCollectionItem& obs = lista.New();
    obs.xCampo = l.rAtributo(QStringLiteral("xCampo"));
    obs.xTexto = Campos{l}.texto("xTexto");
  }
}

}  // namespace vvnCFe::leituraCFe
