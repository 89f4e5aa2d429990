#pragma once
// The SAT component's cancellation and network documents as the program uses
// them: TCFeCanc and TRede behind the component's two document interfaces.
// RegistrarDocumentosSATPadrao installs them once at start.
#include "fiscal/sat/CFeCanc.h"
#include "fiscal/sat/DocumentosSAT.h"
#include "fiscal/sat/Rede.h"

namespace vvnSAT {

class TCancelamentoCFe : public TDocumentoCancelamentoSAT {
 public:
  vvnCFe::TCFeCanc* Documento() override { return &canc_; }
  void Clear() override { canc_.Clear(); }
  void PreencherDaVenda(const vvnCFe::TCFe& venda, const QString& chCanc) override;
  QByteArray GerarXML() override { return canc_.GerarXML(true); }
  void SetXMLString(const QByteArray& xml) override { canc_.SetXMLString(xml); }
  QByteArray AsXMLString() override { return canc_.AsXMLString(); }
  QString ID() const override { return canc_.infCFe.ID; }
  QString chCanc() const override { return canc_.infCFe.chCanc; }
  QString EmitCNPJ() const override { return canc_.Emit.CNPJ; }
  dfe::DataHora dEmi() const override { return canc_.ide.dEmi(); }
  void Identificar(const QString& cnpj, const dfe::DataHora& dEmi, const QString& id, const QString& chCanc) override;

 private:
  vvnCFe::TCFeCanc canc_;
};

class TRedeSAT : public TDocumentoRedeSAT {
 public:
  void Clear() override { rede_.Clear(); }
  void LerXml(const QByteArray& xml) override;
  QByteArray GerarXml() override { return rede_.GetXMLString(); }
  void DefinirLan(const QString& tipoLan, const QString& ip, const QString& mascara, const QString& gateway,
                  const QString& dns1, const QString& dns2) override;
  const vvnRede::TRede& Rede() const { return rede_; }

 private:
  vvnRede::TRede rede_;
};

void RegistrarDocumentosSATPadrao();

}  // namespace vvnSAT
