#pragma once
// The record templates of the legacy pipe-separated TXT form of an NF-e, per
// layout version, as one text for the generator's TXT mode: every template
// "<ID>   NAME|TAG¨|TAG¨..." upper-cased and followed by LF and CR.
//
// LerFormularioTXT reads such a form back: each record's values under the
// field tags of its template, so what the writer put in can be taken out.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vvnNFe {

// "1.10", "2.00", "3.10" or "4.00" exactly; any other text gives "" (TXT mode off).
QString MontarLayoutTXT(const QString& Versao);

// One record of a TXT form: its name as written and its values, each under
// the (upper-case) tag its template gives that position.
struct RegistroTXT {
  QString nome;
  QList<QPair<QString, QString>> campos;
};

// The records of one document's TXT form, in order: the "NOTA FISCAL|n"
// header, then the "A|<version>|<Id>" record, whose version chooses the
// layout, and the records of that layout. Raises std::runtime_error (its
// line named) for a form without its header or A record, a version without a
// layout, a record the layout lacks or one whose value count is not its
// template's.
QList<RegistroTXT> LerFormularioTXT(const QString& texto);

}  // namespace vvnNFe
