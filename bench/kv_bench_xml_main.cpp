// What the XML tree of the NF-e answers (fiscal/nfe/VUVeXmlDocument.h) costs
// next to libxml2 itself: a 990-item nfeProc loaded into the tree and every
// field read through the node readers, against a bare libxml2 parse of the
// same text with every field's content read from its nodes. Run by hand
// (build/bin/kv_bench_xml [--pares N]); the tests never run it.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fiscal/nfe/VUVeXmlBase.h"
#include "fiscal/nfe/VUVeXmlDocument.h"

using namespace vvnNFe;

namespace {

// An authorised NF-e of `itens` items, in the layout's groups and order.
QByteArray nfeProc(int itens) {
  QByteArray x;
  // Reserves 990 * 1400 + 8000 = 1,394,000 bytes for the benchmark's document, to spare repeated
  // reallocation while the items are appended.
  x.reserve(itens * 1400 + 8000);
  x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
       "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe35240512345678000195550010000012341000012345\" "
       "versao=\"4.00\"><ide><cUF>35</cUF><cNF>00001234</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie>"
       "<nNF>1234</nNF><dhEmi>2024-05-01T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
       "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal>"
       "<indPres>1</indPres><procEmi>0</procEmi><verProc>Kestrova</verProc></ide><emit><CNPJ>12345678000195</CNPJ>"
       "<xNome>Restaurante Exemplo Ltda</xNome><enderEmit><xLgr>Rua das Flores</xLgr><nro>100</nro><xBairro>Centro"
       "</xBairro><cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>123456789012"
       "</IE><CRT>3</CRT></emit><dest><CPF>12345678909</CPF><xNome>Consumidor</xNome><indIEDest>9</indIEDest></dest>";
  for (int i = 1; i <= itens; ++i) {
    const QByteArray n = QByteArray::number(i);
    // The &amp; in the product name and the accented letter make both readers handle an entity and
    // multi-byte UTF-8, not just plain ASCII.
    x += "<det nItem=\"" + n + "\"><prod><cProd>" + n + "</cProd><cEAN>SEM GTIN</cEAN><xProd>Produto número " + n +
         " &amp; cia</xProd><NCM>21069090</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>"
         "12.5000000000</vUnCom><vProd>25.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>"
         "<vUnTrib>12.5000000000</vUnTrib><indTot>1</indTot></prod><imposto><vTotTrib>3.21</vTotTrib><ICMS><ICMS00>"
         "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>25.00</vBC><pICMS>18.0000</pICMS><vICMS>4.50</vICMS></ICMS00>"
         "</ICMS><PIS><PISAliq><CST>01</CST><vBC>25.00</vBC><pPIS>1.6500</pPIS><vPIS>0.41</vPIS></PISAliq></PIS><COFINS>"
         "<COFINSAliq><CST>01</CST><vBC>25.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>1.90</vCOFINS></COFINSAliq></COFINS>"
         "</imposto></det>";
  }
  // These totals are literals that agree with 990 items: 990 * 25.00 = 24750.00 and 990 * 4.50 =
  // 4455.00. Another item count would leave them unchanged.
  x += "<total><ICMSTot><vBC>24750.00</vBC><vICMS>4455.00</vICMS><vProd>24750.00</vProd><vNF>24750.00</vNF></ICMSTot>"
       "</total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>24750.00</vPag></detPag></pag>"
       "<infAdic><infCpl>Documento de teste</infCpl></infAdic></infNFe><Signature xmlns=\"http://www.w3.org/2000/09/"
       "xmldsig#\"><SignedInfo><Reference URI=\"#NFe35240512345678000195550010000012341000012345\"><DigestValue>"
       "dGVzdGU=</DigestValue></Reference></SignedInfo><SignatureValue>YXNzaW5hdHVyYQ==</SignatureValue><KeyInfo>"
       "<X509Data><X509Certificate>TUlJQw==</X509Certificate></X509Data></KeyInfo></Signature></NFe><protNFe "
       "versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"
       "35240512345678000195550010000012341000012345</chNFe><dhRecbto>2024-05-01T10:20:35-03:00</dhRecbto><nProt>"
       "135240000012345</nProt><digVal>dGVzdGU=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
       "</infProt></protNFe></nfeProc>";
  return x;
}

// Every field through the tree: leaves by the kind their name suggests, each
// value used as what it is (a number as a number, a text as a text).
qint64 lerArvore(const TVUVeXmlNode* no) {
  // The sum has no meaning of its own. It makes use of every value read, so the work cannot be
  // dropped, and main checks that it is positive.
  qint64 soma = 0;
  bool folha = true;
  // Only element children make a node a parent. A field's text is a child node too, and must not
  // stop the field from counting as a leaf.
  for (const TVUVeXmlNode* f : no->Childrens())
    if (f->NodeType() == ntElement) {
      folha = false;
      soma += lerArvore(f);
    }
  for (const TVUVeXmlAttribute* a : no->Attributes()) soma += LerConteudoAtributo(a).size();
  if (folha) {
    const QString nome = no->LocalName();
    TVUVeXmlTipoCampo tipo = TVUVeXmlTipoCampo::tcStr;
    // The tests are case sensitive and the first match wins: vProd, qCom and pICMS are read as
    // decimals, dhEmi as a date and time, cUF as an integer. cEAN and cEANTrib stay text because
    // they hold "SEM GTIN" here. Whatever matches no test, such as xProd, is text as well.
    if (nome.startsWith(QLatin1Char('v')) || nome.startsWith(QLatin1Char('q')) || nome.startsWith(QLatin1Char('p')))
      tipo = TVUVeXmlTipoCampo::tcDe2;
    else if (nome.startsWith(QLatin1String("dh")))
      tipo = TVUVeXmlTipoCampo::tcDatHor;
    else if (nome.startsWith(QLatin1Char('c')) && nome != QLatin1String("cEAN") && nome != QLatin1String("cEANTrib"))
      tipo = TVUVeXmlTipoCampo::tcInt64;
    // Each value taken by its kind, as the answer readers take it.
    const dfe::Valor v = LerConteudoNo(no, tipo);
    // Each accessor yields a pointer only when the value holds that kind, so one branch runs per
    // leaf. The + 1 lets a zero still count: 0.41 adds 1 and 25.00 adds 26. Integers are cut to
    // their last three digits to keep the sum small, so 3550308 adds 309.
    if (const double* d = v.SeReal())
      soma += static_cast<qint64>(*d) + 1;
    else if (const std::int64_t* i = v.SeInteiro())
      soma += *i % 1000 + 1;
    else if (const dfe::DataHora* dh = v.SeData())
      soma += dh->Data().day();
    else
      soma += v.AsString().size();
  }
  return soma;
}

// The document lives only inside this call, so the time main takes around it covers parsing,
// reading and tearing the tree down, matching medirBruto, which also frees its document before
// returning.
qint64 medirArvore(const QByteArray& texto) {
  TVUVeXmlDocument doc;
  doc.LoadFromBytes(texto);
  return lerArvore(doc.Root());
}

// Walks the same elements and attributes as lerArvore but adds up lengths in bytes and converts
// nothing. The two sums therefore differ and are not meant to be compared.
qint64 lerBruto(xmlNodePtr no) {
  qint64 soma = 0;
  bool folha = true;
  for (xmlNodePtr f = no->children; f; f = f->next)
    if (f->type == XML_ELEMENT_NODE) {
      folha = false;
      soma += lerBruto(f);
    }
  for (xmlAttrPtr a = no->properties; a; a = a->next) {
    // An attribute can be passed as a node because libxml2 gives both structures the same leading
    // fields. The content comes back as a new allocation that the caller must release with
    // xmlFree.
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    soma += static_cast<qint64>(std::strlen(reinterpret_cast<const char*>(v)));
    xmlFree(v);
  }
  // Asked of a parent, xmlNodeGetContent would join the text of all its descendants, counting each
  // field again at every level above it.
  if (folha) {
    xmlChar* v = xmlNodeGetContent(no);
    soma += static_cast<qint64>(std::strlen(reinterpret_cast<const char*>(v)));
    xmlFree(v);
  }
  return soma;
}

qint64 medirBruto(const QByteArray& texto) {
  xmlDocPtr d = xmlReadMemory(texto.constData(), static_cast<int>(texto.size()), nullptr, nullptr, XML_PARSE_NONET);
  // The nodes belong to the document, so the reading has to finish before xmlFreeDoc. The result
  // is a plain number and outlives it.
  const qint64 r = lerBruto(xmlDocGetRootElement(d));
  xmlFreeDoc(d);
  return r;
}

// Takes a copy because sorting would otherwise reorder the caller's measurements. With 15 pairs it
// returns index 7; the vector must not be empty.
double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

QString carga() {
  // Keeps the first three fields, the load averages: "0.10 0.20 0.30 1/234 567" becomes "0.10 0.20
  // 0.30". The result is empty if the file cannot be opened.
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

}  // namespace

int main(int argc, char** argv) {
  int pares = 15;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--pares") == 0) pares = std::max(1, std::atoi(argv[i + 1]));
  const QByteArray texto = nfeProc(990);
  std::printf("carga no início: %s\n", qPrintable(carga()));
  std::printf("nfeProc de 990 itens: %lld bytes\n", static_cast<long long>(texto.size()));
  medirArvore(texto);  // warm-up of both
  medirBruto(texto);
  std::vector<double> nossos, brutos, razoes;
  for (int p = 0; p < pares; ++p) {
    double t[2];
    for (int k = 0; k < 2; ++k) {
      // Swaps the order from pair to pair: in pair 0 the tree runs first, in pair 1 the bare parse
      // does. Neither side then gains steadily from running second.
      const bool arvore = (k == 0) == (p % 2 == 0);
      QElapsedTimer cron;
      cron.start();
      const qint64 r = arvore ? medirArvore(texto) : medirBruto(texto);
      // The slot depends on what was measured, not on when: t[0] is the tree and t[1] is libxml2,
      // whichever ran first.
      t[arvore ? 0 : 1] = static_cast<double>(cron.nsecsElapsed()) / 1e6;
      if (r <= 0) return 1;
    }
    nossos.push_back(t[0]);
    brutos.push_back(t[1]);
    // Both times of a pair are taken back to back, under much the same load, so their ratio is
    // steadier than either time alone. The median of these ratios need not equal the ratio of the
    // two medians, and both are printed.
    razoes.push_back(t[0] / t[1]);
  }
  std::printf("árvore + leitores: mediana %.2f ms; libxml2 puro: mediana %.2f ms; razão das medianas %.2f "
              "(razões dos pares: mediana %.2f, menor %.2f, maior %.2f; %d pares)\n",
              mediana(nossos), mediana(brutos), mediana(nossos) / mediana(brutos), mediana(razoes),
              *std::min_element(razoes.begin(), razoes.end()), *std::max_element(razoes.begin(), razoes.end()), pares);
  std::printf("carga no fim: %s\n", qPrintable(carga()));
  return 0;
}
