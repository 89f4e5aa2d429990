#pragma once
// The cancellation document as the SAT component uses it: built from the
// sale to cancel, written as the application's XML, read from the device's
// answer or a batch, named and saved. The cancellation document itself
// (TCFeCanc) answers through an implementation of this interface, which the
// program registers once at start (DefinirFabricaCancelamentoSAT); the
// component creates its own document and the batch entries through it.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "fiscal/dfe/DataHora.h"

namespace vvnCFe {
class TCFe;
class TCFeCanc;
}  // namespace vvnCFe

namespace vvnSAT {

class TDocumentoCancelamentoSAT {
 public:
  virtual ~TDocumentoCancelamentoSAT() = default;

  // The document the receipt prints (may be null for a document of another kind).
  virtual vvnCFe::TCFeCanc* Documento() = 0;
  virtual void Clear() = 0;
  // Cleared, then from the sale: its layout version, the key to cancel
  // (chCanc), the sale's issue date and time, the software house's CNPJ and
  // signature, the register number and the buyer's document.
  virtual void PreencherDaVenda(const vvnCFe::TCFe& venda, const QString& chCanc) = 0;
  // The application's XML (UTF-8 under its declaration), kept as the text.
  virtual QByteArray GerarXML() = 0;
  // Reads the text into the document and keeps it; the reader's errors propagate.
  virtual void SetXMLString(const QByteArray& xml) = 0;
  // The text last generated or read.
  virtual QByteArray AsXMLString() = 0;

  virtual QString ID() const = 0;
  virtual QString chCanc() const = 0;
  virtual QString EmitCNPJ() const = 0;
  virtual dfe::DataHora dEmi() const = 0;
  // What a file name needs (a batch entry's values copied to the component's document).
  virtual void Identificar(const QString& cnpj, const dfe::DataHora& dEmi, const QString& id,
                           const QString& chCanc) = 0;
};

using FabricaCancelamentoSAT = std::function<std::unique_ptr<TDocumentoCancelamentoSAT>()>;
// Set once at start, before any component is created; empty: no cancellation
// document, and the cancellation commands that need one raise.
void DefinirFabricaCancelamentoSAT(FabricaCancelamentoSAT fabrica);
std::unique_ptr<TDocumentoCancelamentoSAT> CriarCancelamentoSAT();

}  // namespace vvnSAT
