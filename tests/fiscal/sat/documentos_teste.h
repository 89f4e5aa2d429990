/*
 * Stands in for the cancellation and network documents with plain fields in place of a full
 * document object. A cancellation is filled from one of two sides: PreencherDaVenda copies what
 * the request needs from a sale and GerarXML writes it, while SetXMLString takes a finished text
 * and picks the identifying values out of it by pattern. The factories are set by
 * DocumentosSATDoTeste, so an instance has to exist by the time a component asks for its
 * documents.
 */
#pragma once
// The component's other documents for its tests: a cancellation with enough
// of the layout to send a cancellation to the test library and to name and
// save the one it answers, and network settings that keep what they are
// given. Registered by DocumentosSATDoTeste while it lives.
#include <QRegularExpression>
#include <QStringList>

#include "fiscal/sat/CFe.h"
#include "fiscal/sat/DocumentosSAT.h"

namespace kvtest {

class CancelamentoTeste : public vvnSAT::TDocumentoCancelamentoSAT {
 public:
  QString id, ch, cnpj, cnpjSw, signAC, destDoc;
  dfe::DataHora emissao;
  int caixa = 0;
  QByteArray xml;

  vvnCFe::TCFeCanc* Documento() override { return nullptr; }
  void Clear() override { *this = CancelamentoTeste{}; }
  void PreencherDaVenda(const vvnCFe::TCFe& v, const QString& chCanc) override {
    Clear();
    ch = chCanc;
    emissao = v.ide.dhEmi;
    cnpjSw = v.ide.CNPJ;
    signAC = v.ide.signAC;
    caixa = v.ide.numeroCaixa;
    destDoc = v.Dest.CNPJCPF;
  }
  QByteArray GerarXML() override {
    // The five texts go in with one call, so the number then fills %6, padded to three digits (1
    // becomes 001), and %7 takes the content of dest, which is empty without a customer document.
    xml = QStringLiteral(
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"%1\"><dEmi>%2</dEmi><hEmi>%3</hEmi>"
              "<ide><CNPJ>%4</CNPJ><signAC>%5</signAC><numeroCaixa>%6</numeroCaixa></ide><emit/><dest>%7</dest>"
              "<total/><infAdic/></infCFe></CFeCanc>")
              .arg(ch, emissao.Formatar(QStringLiteral("yyyyMMdd")), emissao.Formatar(QStringLiteral("HHmmss")), cnpjSw,
                   signAC)
              .arg(caixa, 3, 10, QLatin1Char('0'))
              .arg(destDoc.isEmpty() ? QString() : QStringLiteral("<CPF>") + destDoc + QStringLiteral("</CPF>"))
              .toUtf8();
    return xml;
  }
  void SetXMLString(const QByteArray& x) override {
    Clear();
    xml = x;
    const QString t = QString::fromUtf8(x);
    auto pegar = [&t](const char* padrao) {
      return QRegularExpression(QString::fromLatin1(padrao)).match(t).captured(1);
    };
    // The capture leaves the CFe prefix out of id, while ch keeps its value whole. A pattern that
    // finds nothing gives an empty string.
    id = pegar("<infCFe Id=\"CFe([^\"]*)\"");
    ch = pegar("chCanc=\"([^\"]*)\"");
    cnpj = pegar("<emit><CNPJ>([^<]*)</CNPJ>");
    // The dEmi is looked for after ide opens, because the layout also has one before it, which in
    // GerarXML is the date of the sale.
    emissao = dfe::DataHora(QDate::fromString(pegar("<ide>.*?<dEmi>([0-9]{8})</dEmi>"), QStringLiteral("yyyyMMdd")));
  }
  QByteArray AsXMLString() override { return xml; }
  QString ID() const override { return id; }
  QString chCanc() const override { return ch; }
  QString EmitCNPJ() const override { return cnpj; }
  dfe::DataHora dEmi() const override { return emissao; }
  void Identificar(const QString& c, const dfe::DataHora& d, const QString& i, const QString& k) override {
    cnpj = c;
    emissao = d;
    id = i;
    ch = k;
  }
};

class RedeTeste : public vvnSAT::TDocumentoRedeSAT {
 public:
  QByteArray xml = "<config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan></config>";
  QStringList lan;
  void Clear() override {
    xml.clear();
    lan.clear();
  }
  void LerXml(const QByteArray& x) override { xml = x; }
  QByteArray GerarXml() override { return xml; }
  void DefinirLan(const QString& tipo, const QString& ip, const QString& mascara, const QString& gw,
                  const QString& dns1, const QString& dns2) override {
    lan = QStringList{tipo, ip, mascara, gw, dns1, dns2};
  }
};

struct DocumentosSATDoTeste {
  DocumentosSATDoTeste() {
    vvnSAT::DefinirFabricasDocumentosSAT({[] { return std::make_unique<CancelamentoTeste>(); },
                                          [] { return std::make_unique<RedeTeste>(); }});
  }
  // Puts empty factories back, not the ones that were set before.
  ~DocumentosSATDoTeste() { vvnSAT::DefinirFabricasDocumentosSAT({}); }
};

}  // namespace kvtest
