#pragma once
// What every receipt layout of a sale shares: the column helpers over the
// receipt's data sets (a field as an amount, a quantity, a date or a data
// text), the alignments of shell/LayoutTexto.h in short form, and the walk of a
// detail data set (the add-ons of an item) that follows its master.
//
// A field's text joins a receipt through dev::EscaparTagsPos: a tag typed into
// a name prints as text.
#include <QString>
#include <functional>

#include "shell/LayoutTexto.h"

namespace db {
class DataSet;
}

// A detail data set that follows its master: the rows of `detalhe` whose
// campoDetalhe equals the master's campoMestre. Without field names the detail
// is taken as the caller keeps it (already following the master).
struct VinculoDetalhe {
  QString campoMestre{};
  QString campoDetalhe{};
  bool vazio() const { return campoMestre.isEmpty() || campoDetalhe.isEmpty(); }
};

struct VinculosCupomPOS {
  VinculoDetalhe opcionaisItem{};        // dsVendaItemOpcional of dsVendaItem
  VinculoDetalhe opcionaisFracionado{};  // dsVendaItemFracionadoOpcional of dsVendaItemFracionadoRep
};

namespace cupom {

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString REGRA = QStringLiteral("</linha_simples>\r\n");

// Left-aligned, right-aligned and centred in n columns, filled with blanks (or
// dots) and cut to n.
QString E(const QString& t, int n);
QString D(const QString& t, int n);
QString C(const QString& t, int n);
QString Epontos(const QString& t, int n);
QString Dpontos(const QString& t, int n);
// FormatarTextoColunas.
QString Colunas(const QString& t, int n, const QString& prefixo = QString(), const QString& sufixo = QString());

// A field as "%.2f" (an amount) and "%.3f" (a quantity), in the program's decimal separator.
QString valor(db::DataSet& ds, const char* campo);
QString quantidade(db::DataSet& ds, const char* campo);
// A field as it joins a receipt: data, so its tags print as text (dev::EscaparTagsPos).
QString texto(db::DataSet& ds, const char* campo);
// A date field as "dd/mm/yyyy hh:nn".
QString dataHora(db::DataSet& ds, const char* campo);

// Calls `linha` for each row of the detail that belongs to the master's current
// row. Linked by field names: every row of the detail whose field equals the
// master's. Unlinked: the rows from where the detail stands (from its first row
// with doPrimeiro) to its end. Nothing for a closed detail.
void PercorrerDetalhe(db::DataSet& mestre, db::DataSet& detalhe, const VinculoDetalhe& v, bool doPrimeiro,
                      const std::function<void(db::DataSet&)>& linha);

// The data set is there, open and has rows.
bool TemLinhas(db::DataSet* ds);

}  // namespace cupom
