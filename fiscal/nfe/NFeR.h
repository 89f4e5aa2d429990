#pragma once
// The NF-e / NFC-e XML reader: a document of any layout version (2.00 and
// before, 3.10, 4.00), ours or a supplier's, bare NFe or inside an nfeProc,
// read back into a TNFe. It is the writer's inverse: every tag the writer
// writes is read back into the field the writer takes it from.
//
// The reader is no DOM: it walks the text with the tag reader (first
// occurrence of each group in its parent, fields by tag), validates nothing
// and is lenient. Absent groups keep the model's values; a code no table
// knows takes its table's fallback and is named in Avisos; only a document
// without a usable infNFe Id or versao raises. Reading is data: per group one table of rows (tag, field,
// form, layout window) walked by one routine (NFeRTabelas.cpp).
#include <QString>
#include <QStringList>

#include "fiscal/dfe/Leitor.h"
#include "fiscal/nfe/NFe.h"

namespace vvnNFe {

class TNFeR {
 public:
  // Bound to the document for its lifetime; the document stays its owner's.
  explicit TNFeR(TNFe& AOwner) : NFe(AOwner) {}

  dfe::TLeitor Leitor;  // put the text in Leitor.Arquivo before each LerXml
  TNFe& NFe;
  // What the last LerXml could not map: one line per code no table knows (a
  // newer tPag, an unknown tpAmb ...), whose field kept the table's fallback.
  QStringList Avisos;

  // Reads Leitor.Arquivo into NFe; true, or raises: EVUVeDFeException
  // "Não encontrei o atributo: Id" / "... versao" for a document without its
  // identity, the tag reader's errors for impossible dates and numbers.
  bool LerXml();

 private:
  int FVersao100 = 0;  // the layout version in whole hundredths (310 for 3.10)
  QChar FAspas;        // the document's quote character, for the item numbers

  void LerIde();
  void LerPartes();
  void LerEndereco(const QString& grupo, TenderEmit& e);
  void LerLocal(const QString& grupo, TRetirada& local);
  void LerDet();
  void LerItem(TDetCollectionItem& d);
  void LerProd(TProd& p);
  void LerImposto(TDetCollectionItem& d);
  void LerTotal();
  void LerTransp();
  void LerCobr();
  void LerPag();
  void LerFechamento();
  void LerAssinatura();
  void LerProtNFe();
};

}  // namespace vvnNFe
