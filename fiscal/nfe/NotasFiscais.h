#pragma once
// The NF-e component's document set as a reader of received documents uses
// it: a supplier's NF-e file (layout 2.00 to 4.00, bare NFe or inside an
// nfeProc) read into a TNFe.
//
// A 4.00 document is first validated against the official schemas of the
// component's schema folder (nfe_v4.00.xsd, procNFe_v4.00.xsd for an
// nfeProc) through the libxml2 validator: no network, no external entities,
// no DTD. Older layouts have no schema there and are read unvalidated. A
// file that is no readable NF-e raises EVUVeNFeException with the reason (the
// validator's own text for a document the schema refuses) and adds nothing.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "fiscal/nfe/NFe.h"

namespace vvnNFe {

class TVUVeNFe;

struct TNotaFiscal {
  TNFe NFe;
  QByteArray XMLOriginal;  // the bytes as read
  QString NomeArq;         // the file it came from (empty for a text)
};

class TNotasFiscais {
 public:
  // The component gives the schema folder and the signing facade.
  explicit TNotasFiscais(TVUVeNFe& owner) : owner_(owner) {}

  void Clear() { itens_.clear(); }
  int Count() const { return static_cast<int>(itens_.size()); }
  // Out of 0 .. Count() - 1 raises std::out_of_range.
  TNotaFiscal& Items(int i);

  // Reads one document into a new entry (generating is not done here: a
  // received document is kept as it came). True, or raises.
  bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe = false);
  bool LoadFromString(const QByteArray& AXMLString, bool AGerarNFe = false);

 private:
  TVUVeNFe& owner_;
  std::vector<std::unique_ptr<TNotaFiscal>> itens_;
};

}  // namespace vvnNFe
