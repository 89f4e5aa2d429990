#pragma once
// Shared bits of the NF-e writer tests: a small valid document of any
// version and model, a writer set to a fixed zone and a fixed random source,
// a simple item, groups cut out of the text, the child tags of a group, and
// schema validation with libxml2 and with xmllint.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>

#include "../dfe/apoio_dfe.h"
#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/nfe/NFeW.h"

namespace kvtest {

inline QString u8(const char* s) { return QString::fromUtf8(s); }

// Valid registration numbers (check digits right).
inline const QString kCnpjEmitente = QStringLiteral("11222333000181");
inline const QString kCnpjDestinatario = QStringLiteral("11444777000161");
inline const QString kCpfDestinatario = QStringLiteral("11144477735");
inline const QString kCpfOutro = QStringLiteral("52998224725");

// Whole hundredths, as the documents carry them: 310 is 3.10.
inline void DefinirVersao(vvnNFe::TNFe& doc, int centesimos) { doc.infNFe.Versao = centesimos / 100.0; }

// A document that a writer turns into schema-valid XML once it has an item
// (AdicionarItemSimples): issuer, identification, totals, transport and (for model 55)
// a recipient in Brazil; payment in cash for the layouts that carry it.
inline void PreencherDocumentoBase(vvnNFe::TNFe& doc, int versao, int modelo) {
  using namespace vvnNFe;
  DefinirVersao(doc, versao);
  TIde& ide = doc.Ide;
  ide.cUF = 35;
  ide.cNF = 12345678;
  ide.natOp = u8("VENDA DE MERCADORIA");
  ide.indPag = ipVista;
  ide.modelo = modelo;
  ide.serie = 1;
  ide.nNF = 123;
  ide.dEmi = DataHora(2024, 5, 31, 14, 5, 9);
  ide.tpNF = dfe::tnSaida;
  ide.idDest = doInterna;
  ide.cMunFG = 3550308;
  ide.tpImp = modelo == 65 ? dfe::tiNFCe : dfe::tiRetrato;
  ide.tpEmis = dfe::teNormal;
  ide.tpAmb = dfe::taProducao;
  ide.finNFe = fnNormal;
  ide.indFinal = modelo == 65 ? cfConsumidorFinal : cfNao;
  ide.indPres = pcPresencial;
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = u8("Kestrova 1.0");

  TEmit& e = doc.Emit;
  e.CNPJCPF = kCnpjEmitente;
  e.xNome = u8("RESTAURANTE BOM SABOR LTDA");
  e.xFant = u8("BOM SABOR");
  e.EnderEmit.xLgr = u8("RUA DAS FLORES");
  e.EnderEmit.nro = u8("100");
  e.EnderEmit.xBairro = u8("CENTRO");
  e.EnderEmit.cMun = 3550308;
  e.EnderEmit.xMun = u8("SAO PAULO");
  e.EnderEmit.UF = u8("SP");
  e.EnderEmit.CEP = 1001000;
  e.EnderEmit.fone = u8("(11) 3333-4444");
  e.IE = u8("110.042.490.114");
  e.CRT = crtSimplesNacional;

  if (modelo == 55) {
    TDest& d = doc.Dest;
    d.CNPJCPF = kCnpjDestinatario;
    d.xNome = u8("CLIENTE EXEMPLO LTDA");
    d.EnderDest.xLgr = u8("AVENIDA BRASIL");
    d.EnderDest.nro = u8("2000");
    d.EnderDest.xBairro = u8("JARDIM AMERICA");
    d.EnderDest.cMun = 3550308;
    d.EnderDest.xMun = u8("SAO PAULO");
    d.EnderDest.UF = u8("SP");
    d.EnderDest.CEP = 1402000;
    d.indIEDest = dfe::inNaoContribuinte;
  }

  TICMSTot& t = doc.Total.ICMSTot;
  t.vProd = Currency::DeDouble(10);
  t.vNF = Currency::DeDouble(10);
  doc.Transp.modFrete = mfSemFrete;
  if ((versao >= 300 && modelo != 55) || versao >= 400) {
    TpagCollectionItem& p = doc.pag.New();
    p.tPag = fpDinheiro;
    p.vPag = Currency::DeDouble(10);
  }
}

// A writer whose offsets are "-03:00" and whose random codes come from a script.
struct Escritor {
  explicit Escritor(vvnNFe::TNFe& doc) : w(doc) {
    w.TimeZoneConf.setModoDeteccao(dfe::tzManual);
    w.TimeZoneConf.setTimeZoneStr(QStringLiteral("-03:00"));
    w.FonteAleatoria = [this](quint32 limite) {
      ++sorteios;
      return limite > 0 ? proximo % limite : 0;
    };
  }
  vvnNFe::TNFeW w;
  quint32 proximo = 47114711;
  int sorteios = 0;
};

// The key the writer builds for a document (from its fields, code as held).
inline QString ChaveDe(const vvnNFe::TNFe& doc) {
  dfe::DadosChaveAcesso d;
  d.codigoUF = doc.Ide.cUF;
  d.emissao = doc.Ide.dEmi;
  d.cnpjCpf = doc.Avulsa.CNPJ.isEmpty() ? doc.Emit.CNPJCPF : doc.Avulsa.CNPJ;
  d.serie = doc.Ide.serie;
  d.numero = doc.Ide.nNF;
  d.tipoEmissao = dfe::TipoEmissaoToStr(doc.Ide.tpEmis).toInt();
  d.codigo = doc.Ide.cNF;
  d.modelo = doc.Ide.modelo;
  return dfe::GerarChaveAcesso(d, [](quint32) -> quint32 { return 0; });
}

// A valid key of another document of that model.
inline QString ChaveValida(int modelo, int numero = 77) {
  vvnNFe::TNFe outro;
  PreencherDocumentoBase(outro, 400, modelo);
  outro.Ide.nNF = numero;
  outro.Ide.cNF = 87654321;
  return ChaveDe(outro);
}

// A restaurant dish under the Simples Nacional (CSOSN 102, PIS and COFINS not
// taxed): the one item that makes the base document schema-valid.
inline vvnNFe::TDetCollectionItem& AdicionarItemSimples(vvnNFe::TNFe& doc) {
  using namespace vvnNFe;
  TDetCollectionItem& d = doc.Det.New();
  d.Prod.nItem = doc.Det.Count();
  d.Prod.cProd = u8("001");
  d.Prod.xProd = u8("PRATO EXECUTIVO");
  d.Prod.NCM = u8("21069090");
  d.Prod.CFOP = u8("5102");
  d.Prod.uCom = u8("UN");
  d.Prod.qCom = Currency::DeDouble(1);
  d.Prod.vUnCom = 10;
  d.Prod.vProd = Currency::DeDouble(10);
  d.Prod.uTrib = u8("UN");
  d.Prod.qTrib = Currency::DeDouble(1);
  d.Prod.vUnTrib = 10;
  d.Imposto.ICMS.CSOSN = dfe::csosn102;
  d.Imposto.PIS.CST = dfe::pis07;
  d.Imposto.COFINS.CST = dfe::cof07;
  return d;
}

// From the first start tag of that name to the last end tag (so the
// repeated groups of one list come out together); empty when there is none.
inline QString Grupo(const QString& xml, const QString& tag) {
  qsizetype ini = xml.indexOf(QLatin1Char('<') + tag + QLatin1Char('>'));
  if (ini < 0) ini = xml.indexOf(QLatin1Char('<') + tag + QLatin1Char(' '));
  if (ini < 0) {
    const QString vazio = QLatin1Char('<') + tag + QStringLiteral("/>");
    ini = xml.indexOf(vazio);
    return ini < 0 ? QString() : vazio;
  }
  const QString fim = QStringLiteral("</") + tag + QLatin1Char('>');
  const qsizetype f = xml.lastIndexOf(fim);
  return f < ini ? QString() : xml.mid(ini, f + fim.size() - ini);
}

// The tags of the direct children of the first element of that name, in order.
inline QStringList Filhos(const QString& xml, const QString& tag) {
  QXmlStreamReader r(Grupo(xml, tag));
  QStringList filhos;
  int nivel = 0;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      if (++nivel == 2) filhos << r.name().toString();
    } else if (r.isEndElement()) {
      if (--nivel == 0) break;
    }
  }
  return filhos;
}

inline QString PastaEsquemas() { return pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data/schemas")); }

// The schema errors of a text (empty when it is valid).
inline QStringList ErrosEsquema(const QString& xml, const QString& esquema) {
  QStringList erros;
  const QByteArray caminho = QDir(PastaEsquemas()).filePath(esquema).toLocal8Bit();
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(caminho.constData());
  xmlSchemaPtr s = pc ? xmlSchemaParse(pc) : nullptr;
  if (!s) {
    if (pc) xmlSchemaFreeParserCtxt(pc);
    return {QStringLiteral("esquema ilegível: ") + QString::fromLocal8Bit(caminho)};
  }
  const QByteArray bytes = xml.toUtf8();
  xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "nfe.xml", "UTF-8", XML_PARSE_NONET);
  if (!doc) {
    erros << QStringLiteral("XML mal formado");
  } else {
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
    xmlSchemaSetValidStructuredErrors(
        vc, [](void* dados, auto erro) {
          static_cast<QStringList*>(dados)->append(QString::fromUtf8(erro->message).trimmed());
        },
        &erros);
    if (xmlSchemaValidateDoc(vc, doc) != 0 && erros.isEmpty()) erros << QStringLiteral("inválido");
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
  }
  xmlSchemaFree(s);
  xmlSchemaFreeParserCtxt(pc);
  return erros;
}

// An outside tool's verdict on the text written to a temporary file (its
// name follows the arguments): empty when it ends with status 0, else its
// messages behind `prefixo`.
inline QString ErrosFerramenta(const QString& xml, const QString& programa, QStringList argumentos,
                               const QString& prefixo = QString()) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("documento.xml"));
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("sem arquivo temporário");
  f.write(xml.toUtf8());
  f.close();
  argumentos << arquivo;
  QProcess p;
  p.start(programa, argumentos);
  if (!p.waitForFinished(60000)) return programa + QStringLiteral(" não terminou");
  if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QString();
  return prefixo + QString::fromUtf8(p.readAllStandardError());
}

// xmllint's verdict on the text: its messages, empty when it accepts it.
inline QString ErrosXmllint(const QString& xml, const QString& esquema) {
  return ErrosFerramenta(xml, QStringLiteral("xmllint"),
                         {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                          QDir(PastaEsquemas()).filePath(esquema)});
}

// xmlsec1's verdict on a signed text whose Id attribute is on elementoId,
// with the CA's PEM trusted: empty when it verifies the signature.
inline QString ErrosXmlsec(const QString& xml, const QString& elementoId, const QString& caPem) {
  return ErrosFerramenta(xml, QStringLiteral("xmlsec1"),
                         {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"), elementoId,
                          QStringLiteral("--trusted-pem"), caPem},
                         QStringLiteral("falhou: "));
}

}  // namespace kvtest
