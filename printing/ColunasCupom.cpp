/*
 * Supplies receipt layouts with aligned columns, formatted data set fields and a walk over detail
 * rows. The field helpers look a field up by name in the current row, so the caller positions the
 * data set first. PercorrerDetalhe moves the detail's cursor and leaves it at the end.
 */
#include "printing/ColunasCupom.h"

#include "platform/db/DataSet.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"

namespace cupom {

QString E(const QString& t, int n) { return AlinharTexto(t, QStringLiteral("E"), n, QStringLiteral(" ")); }
QString D(const QString& t, int n) { return AlinharTexto(t, QStringLiteral("D"), n, QStringLiteral(" ")); }
QString C(const QString& t, int n) { return AlinharTexto(t, QStringLiteral("C"), n, QStringLiteral(" ")); }
QString Epontos(const QString& t, int n) { return AlinharTexto(t, QStringLiteral("E"), n, QStringLiteral(".")); }
QString Dpontos(const QString& t, int n) { return AlinharTexto(t, QStringLiteral("D"), n, QStringLiteral(".")); }
QString Colunas(const QString& t, int n, const QString& prefixo, const QString& sufixo) {
  return FormatarTextoColunas(t, n, prefixo, sufixo);
}

QString valor(db::DataSet& ds, const char* campo) {
  return txt::Format(QStringLiteral("%.2f"), {ds.FieldByName(QString::fromLatin1(campo)).AsFloat()});
}
QString quantidade(db::DataSet& ds, const char* campo) {
  return txt::Format(QStringLiteral("%.3f"), {ds.FieldByName(QString::fromLatin1(campo)).AsFloat()});
}
QString texto(db::DataSet& ds, const char* campo) {
  return dev::EscaparTagsPos(ds.FieldByName(QString::fromLatin1(campo)).AsString());
}
QString dataHora(db::DataSet& ds, const char* campo) {
  return txt::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"),
                             ds.FieldByName(QString::fromLatin1(campo)).AsDateTime());
}

void PercorrerDetalhe(db::DataSet& mestre, db::DataSet& detalhe, const VinculoDetalhe& v, bool doPrimeiro,
                      const std::function<void(db::DataSet&)>& linha) {
  if (!detalhe.Active()) return;
  if (v.vazio()) {
    // Without doPrimeiro the walk starts at the current row, so a second call finds nothing unless
    // the detail was repositioned in between.
    if (doPrimeiro) detalhe.First();
    while (!detalhe.Eof()) {
      linha(detalhe);
      detalhe.Next();
    }
    return;
  }
  const QVariant chave = mestre.FieldByName(v.campoMestre).Value();
  // Scans the whole detail for each master row. The callback must not move this cursor, because
  // Next continues from wherever it stands.
  for (detalhe.First(); !detalhe.Eof(); detalhe.Next()) {
    // The text comparison lets keys of different field types match, such as the number 5 and the
    // text "5".
    if (detalhe.FieldByName(v.campoDetalhe).Value() == chave ||
        detalhe.FieldByName(v.campoDetalhe).AsString() == mestre.FieldByName(v.campoMestre).AsString())
      linha(detalhe);
  }
}

// The order matters: the pointer is tested before use, and IsEmpty is asked only of an open data
// set.
bool TemLinhas(db::DataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

}  // namespace cupom
