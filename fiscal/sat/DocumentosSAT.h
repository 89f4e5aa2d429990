#pragma once
// The two documents the SAT component owns besides its CF-e, as it uses them:
// the cancellation (built from the sale to cancel, written as the
// application's XML, read from the device's answer or a batch, named and
// saved) and the device's network settings (read from and written as the
// network-configuration XML, partly filled by the status query). The
// documents themselves (TCFeCanc, TRede) answer through implementations of
// these interfaces, which the program registers once at start
// (DefinirFabricasDocumentosSAT); the component creates its own documents and
// the batch entries through them.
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

class TDocumentoRedeSAT {
 public:
  virtual ~TDocumentoRedeSAT() = default;
  virtual void Clear() = 0;
  // The network-configuration XML read into the settings (cleared first).
  virtual void LerXml(const QByteArray& xml) = 0;
  // The settings as the network-configuration XML.
  virtual QByteArray GerarXml() = 0;
  // What the status query reports: the LAN type as the device writes it and
  // the addresses.
  virtual void DefinirLan(const QString& tipoLan, const QString& ip, const QString& mascara, const QString& gateway,
                          const QString& dns1, const QString& dns2) = 0;
};

struct FabricasDocumentosSAT {
  std::function<std::unique_ptr<TDocumentoCancelamentoSAT>()> Cancelamento;
  std::function<std::unique_ptr<TDocumentoRedeSAT>()> Rede;
};
// Set once at start, before any component is created. A missing one leaves
// the component without that document: the commands that need it raise
// (cancellation) or pass the data as given (network).
void DefinirFabricasDocumentosSAT(FabricasDocumentosSAT fabricas);
std::unique_ptr<TDocumentoCancelamentoSAT> CriarCancelamentoSAT();
std::unique_ptr<TDocumentoRedeSAT> CriarRedeSAT();

}  // namespace vvnSAT
