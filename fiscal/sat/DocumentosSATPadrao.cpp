#include "fiscal/sat/DocumentosSATPadrao.h"

#include <QUtf8StringView>

#include "fiscal/sat/CFe.h"

namespace vvnSAT {

void TCancelamentoCFe::PreencherDaVenda(const vvnCFe::TCFe& venda, const QString& chCanc) {
  canc_.Clear();
  // The request follows the layout of the data the application sends.
  canc_.infCFe.versao = venda.infCFe.versaoDadosEnt != dfe::Currency() ? venda.infCFe.versaoDadosEnt : venda.infCFe.versao;
  canc_.infCFe.chCanc = chCanc;
  canc_.infCFe.dhEmi = venda.ide.dhEmi;
  canc_.ide.CNPJ = venda.ide.CNPJ;
  canc_.ide.signAC = venda.ide.signAC;
  canc_.ide.numeroCaixa = venda.ide.numeroCaixa;
  canc_.Dest.CNPJCPF = venda.Dest.CNPJCPF;
}

void TCancelamentoCFe::Identificar(const QString& cnpj, const dfe::DataHora& dEmi, const QString& id,
                                   const QString& chCanc) {
  canc_.Emit.CNPJ = cnpj;
  canc_.ide.dhEmi = dEmi;
  canc_.infCFe.ID = id;
  canc_.infCFe.chCanc = chCanc;
}

void TRedeSAT::LerXml(const QByteArray& xml) {
  // The settings the application hands over are UTF-8; without a declaration
  // the reader would take them as Windows-1252 and garble an accented SSID or
  // key, which the device then could not join.
  if (!xml.trimmed().startsWith("<?xml") && QUtf8StringView(xml).isValidUtf8())
    rede_.SetXMLString(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml);
  else
    rede_.SetXMLString(xml);
}

void TRedeSAT::DefinirLan(const QString& tipoLan, const QString& ip, const QString& mascara, const QString& gateway,
                          const QString& dns1, const QString& dns2) {
  bool ok = false;
  const vvnRede::TTipoLan tipo = vvnRede::StrToTipoLan(ok, tipoLan);
  if (ok) rede_.tipoLan = tipo;
  rede_.lanIP = ip;
  rede_.lanMask = mascara;
  rede_.lanGW = gateway;
  rede_.lanDNS1 = dns1;
  rede_.lanDNS2 = dns2;
}

void RegistrarDocumentosSATPadrao() {
  DefinirFabricasDocumentosSAT({[] { return std::make_unique<TCancelamentoCFe>(); },
                                [] { return std::make_unique<TRedeSAT>(); }});
}

}  // namespace vvnSAT
