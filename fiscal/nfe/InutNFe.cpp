/*
 * Builds the XML request that voids a range of invoice numbers and reads a saved request and its
 * answer back into objects. GerarXML has MontarID derive the identifier from the fields, then
 * writes the elements and, if one is held, the signature. LerXML loads a file and hands its text
 * to LerXMLFromString, which fills the request and then has TRetInutNFe::LerXml parse the same
 * text for the answer. ObterNomeArquivo uses the stored ID, so that must have been built or read
 * before.
 */
#include "fiscal/nfe/InutNFe.h"

#include <QFile>

#include "fiscal/dfe/Leitor.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/nfe/VUVeXmlDocument.h"
#include "platform/text/CheckDigits.h"

namespace vvnNFe {

namespace {

const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

using TC = TVUVeXmlTipoCampo;


// The issuer's number of an infInut: CNPJ, or CPF when CNPJ is blank.
QString Emitente(const TVUVeXmlNode* no) {
  const QString cnpj = LerCampoFilho(no, "CNPJ", TC::tcStr).AsString();
  return cnpj.isEmpty() ? LerCampoFilho(no, "CPF", TC::tcStr).AsString() : cnpj;
}

// A CPF of Mato Grosso goes as CPF (MT voids numbers of producers too).
bool EhCPFDeMT(int cUF, const QString& digitos) { return cUF == 51 && digitos.size() == 11; }

}  // namespace

// Both ends are kept to exactly the width when the number is not negative: 7 in width 3 gives
// "007", while 1234567890 in width 9 gives "123456789", losing its last digit.
QString NumeroNaLargura(qint64 numero, int largura) {
  const QString s = QString::number(numero);
  return s.size() >= largura ? s.left(largura) : s.rightJustified(largura, QLatin1Char('0'));
}

// ------------------------------------------------------------------ TRetInutNFe

bool TRetInutNFe::LerXml() {
  // The lambda's early return ends only the field reading; the result of LerXml still comes from
  // LerXmlRaiz.
  return LerXmlRaiz(XmlRetorno, [this](const TVUVeXmlNode& raiz) {
    versao = LerAtributoNo(&raiz, "versao");
    const TVUVeXmlNode* ret = FilhoAnyNs(&raiz, "retInutNFe");
    // In a ProcInutNFe the root's own infInut belongs to the request or is absent, so retInutNFe
    // is tried first. When the root is itself the retInutNFe, the search falls back to it.
    const TVUVeXmlNode* inf = FilhoAnyNs(ret ? ret : &raiz, "infInut");
    if (!inf) return;
    Id = LerAtributoNo(inf, "Id");
    tpAmb = LerAmbienteFilho(inf);
    verAplic = LerCampoFilho(inf, "verAplic", TC::tcStr).AsString();
    cStat = LerCampoFilho(inf, "cStat", TC::tcInt).AsInteger();
    xMotivo = LerCampoFilho(inf, "xMotivo", TC::tcStr).AsString();
    cUF = LerCampoFilho(inf, "cUF", TC::tcInt).AsInteger();
    ano = LerCampoFilho(inf, "ano", TC::tcInt).AsInteger();
    // The CNPJ field holds a CPF when the answer names the issuer that way.
    CNPJ = Emitente(inf);
    Modelo = LerCampoFilho(inf, "mod", TC::tcInt).AsInteger();
    Serie = LerCampoFilho(inf, "serie", TC::tcInt).AsInteger();
    nNFIni = LerCampoFilho(inf, "nNFIni", TC::tcInt).AsInteger();
    nNFFin = LerCampoFilho(inf, "nNFFin", TC::tcInt).AsInteger();
    dhRecbto = LerCampoFilho(inf, "dhRecbto", TC::tcDatHor).AsDataHora();
    nProt = LerCampoFilho(inf, "nProt", TC::tcStr).AsString();
    xJust = LerCampoFilho(inf, "xJust", TC::tcStr).AsString();
  });
}

// ------------------------------------------------------------------ TinutNFe

TinutNFe::TinutNFe() : FRetInutNFe(std::make_unique<TRetInutNFe>()), FSignature(std::make_unique<dfe::TSignature>()) {}

TinutNFe::~TinutNFe() = default;

// With cUF 35, year 2024, model 55, series 1 and numbers 1 to 10, the parts are "35", "24", the 14
// issuer digits, "55", "001", "000000001" and "000000010", 41 digits in all.
QString TinutNFe::MontarID() const {
  QString numero = txt::ApenasDigitos(CNPJ);
  if (EhCPFDeMT(cUF, numero)) numero.prepend(QStringLiteral("000"));
  // Padding to 4 before taking the last 2 makes 2024 and the reduced 24 give the same "24", so
  // GerarXML can run repeatedly without changing the identifier.
  const QString ano2 = NumeroNaLargura(ano, 4).right(2);
  const QString numero14 = numero.size() >= 14 ? numero.left(14) : numero.rightJustified(14, QLatin1Char('0'));
  return QStringLiteral("ID") + NumeroNaLargura(cUF, 2) + ano2 + numero14 + NumeroNaLargura(modelo, 2) +
         NumeroNaLargura(serie, 3) + NumeroNaLargura(nNFIni, 9) + NumeroNaLargura(nNFFin, 9);
}

QString TinutNFe::GerarXML() {
  ID = MontarID();
  if (ano > 2000) ano -= 2000;
  const QString numero = txt::ApenasDigitos(CNPJ);
  // The tag follows the same test MontarID uses for its "000" prefix, so both must change
  // together. The element carries the bare 11 digits, without that prefix.
  const QString tagEmitente = EhCPFDeMT(cUF, numero) ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
  auto elemento = [](const QString& tag, const QString& valor) {
    return QLatin1Char('<') + tag + QLatin1Char('>') + valor + QStringLiteral("</") + tag + QLatin1Char('>');
  };
  QString xml = QStringLiteral("<inutNFe xmlns=\"") + kNS + QStringLiteral("\" versao=\"") + dfe::EscaparXML(Versao) +
                QStringLiteral("\"><infInut Id=\"") + ID + QStringLiteral("\">");
  xml += elemento(QStringLiteral("tpAmb"), dfe::TipoAmbienteToStr(tpAmb));
  xml += elemento(QStringLiteral("xServ"), QStringLiteral("INUTILIZAR"));
  xml += elemento(QStringLiteral("cUF"), QString::number(cUF));
  xml += elemento(QStringLiteral("ano"), QString::number(ano));
  xml += elemento(tagEmitente, numero);
  xml += elemento(QStringLiteral("mod"), QString::number(modelo));
  xml += elemento(QStringLiteral("serie"), QString::number(serie));
  xml += elemento(QStringLiteral("nNFIni"), QString::number(nNFIni));
  xml += elemento(QStringLiteral("nNFFin"), QString::number(nNFFin));
  // The justification is the operator's text: escaped, so it can never add
  // elements to a signed request.
  xml += elemento(QStringLiteral("xJust"), dfe::EscaparXML(xJust));
  xml += QStringLiteral("</infInut>");
  // The signature refers to infInut through its URI, so it is written beside that element, not
  // inside it.
  if (!FSignature->URI.isEmpty()) {
    FSignature->GerarXML();
    xml += FSignature->Gerador.ArquivoFormatoXML;
  }
  xml += QStringLiteral("</inutNFe>");
  return xml;
}

QString TinutNFe::ObterNomeArquivo() const { return txt::ApenasDigitos(ID) + QStringLiteral("-ped-inu.xml"); }

bool TinutNFe::LerXML(const QString& CaminhoArquivo) {
  QFile f(CaminhoArquivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  dfe::TLeitor leitor;
  try {
    leitor.CarregarArquivo(f);
  } catch (const std::exception&) {
    return false;
  }
  return LerXMLFromString(leitor.Arquivo);
}

// XML and the fields are touched only after LoadFromXml succeeds, so a text that fails there
// leaves the object as it was.
bool TinutNFe::LerXMLFromString(const QString& AXML) {
  try {
    TVUVeXmlDocument doc;
    doc.LoadFromXml(AXML);
    XML = AXML;
    const TVUVeXmlNode* raiz = doc.Root();
    const TVUVeXmlNode* pedido = raiz;
    // Lower-casing accepts the wrapper's name in whatever capitalisation it was saved.
    if (raiz && raiz->LocalName().toLower() == QLatin1String("procinutnfe")) {
      Versao = LerAtributoNo(raiz, "versao");
      pedido = FilhoAnyNs(raiz, "inutNFe");
    }
    if (const TVUVeXmlNode* inf = FilhoAnyNs(pedido, "infInut")) {
      ID = LerAtributoNo(inf, "Id");
      tpAmb = LerAmbienteFilho(inf);
      cUF = LerCampoFilho(inf, "cUF", TC::tcInt).AsInteger();
      ano = LerCampoFilho(inf, "ano", TC::tcInt).AsInteger();
      CNPJ = Emitente(inf);
      modelo = LerCampoFilho(inf, "mod", TC::tcInt).AsInteger();
      serie = LerCampoFilho(inf, "serie", TC::tcInt).AsInteger();
      nNFIni = LerCampoFilho(inf, "nNFIni", TC::tcInt).AsInteger();
      nNFFin = LerCampoFilho(inf, "nNFFin", TC::tcInt).AsInteger();
      xJust = LerCampoFilho(inf, "xJust", TC::tcStr).AsString();
    }
    LerAssinatura(FilhoAnyNs(pedido, "Signature"), *FSignature);

    TRetInutNFe ret;
    ret.XmlRetorno = AXML;
    if (ret.LerXml()) {
      // The request's own identifier wins; the answer's only fills a blank.
      if (ID.isEmpty()) ID = ret.Id;
      tpAmb = ret.tpAmb;
      TRetInutNFe& r = *FRetInutNFe;
      r.Id = ret.Id;
      r.tpAmb = ret.tpAmb;
      r.verAplic = ret.verAplic;
      r.cStat = ret.cStat;
      r.xMotivo = ret.xMotivo;
      r.cUF = ret.cUF;
      // An answer without a justification takes the one just read from the request.
      r.xJust = ret.xJust.isEmpty() ? xJust : ret.xJust;
      r.ano = ret.ano;
      r.CNPJ = ret.CNPJ;
      r.Modelo = ret.Modelo;
      r.Serie = ret.Serie;
      r.nNFIni = ret.nNFIni;
      r.nNFFin = ret.nNFFin;
      r.dhRecbto = ret.dhRecbto;
      r.nProt = ret.nProt;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vvnNFe
