// The processed document (nfeProc): from the two texts given, from the NF-e
// file and the protocol fields, from a receipt answer with several protNFe
// and from a situation answer of a voided document; the refusals when a text
// is missing; every document built validates against procNFe_v4.00.xsd.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "apoio_nfe_documentos.h"
#include "fiscal/nfe/NFeR.h"
#include "fiscal/nfe/ProcNFe.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

// Feeds a signed NF-e and its protocol to TProcNFe as texts, as files or as separate fields, and
// compares what GerarXML leaves behind: the joined document in Gerador.ArquivoFormatoXML, the
// protocol in XML_prot and the refusals in Gerador.ListaDeAlertas. NFeAssinada makes the note and
// its key, Prot a matching protocol text, and Gravar puts texts on disk for the path inputs.
// ValidarEsquema then holds joined 4.00 documents against the schema. Each run uses its own
// TProcNFe, so fields filled by one run cannot reach the next.
const QString kDeclaracao = u8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
// The comparison is by text, so the attribute order counts here: versao comes before xmlns.
const QString kInicio = u8("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">");

// A signed NF-e 4.00 as the writer gives it, and its key.
struct NFeAssinada {
  TNFe doc;
  QString xml;
  QString chave;
  NFeAssinada() {
    PreencherDocumentoBase(doc, 400, 55);
    AdicionarItemSimples(doc);
    // The same digest text stands in Prot's digVal, so note and protocol agree; change both
    // together.
    doc.signature.DigestValue = u8("q5bBxU0z3XkGBpFn4lU+o1vT0Jg=");
    doc.signature.SignatureValue = u8("Zm9vYmFyYmF6cXV4");
    doc.signature.X509Certificate = u8("MIIBkTCB+wIJAKHHIGAA");
    Escritor e(doc);
    e.w.Opcoes.GerarTagAssinatura = dfe::taSomenteSeAssinada;
    // EXPECT and not ASSERT, because a constructor cannot hold the return statement that ASSERT
    // expands to.
    EXPECT_TRUE(e.w.GerarXml()) << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
    xml = e.w.Gerador.ArquivoFormatoXML;
    // The ID is read only after the writer has run. Dropping its three-letter "NFe" prefix leaves
    // the bare key that chNFe carries.
    chave = doc.infNFe.ID.mid(3);
  }
  // The NFe element alone, as the processed document must hold it.
  QString Elemento() const { return xml.mid(xml.indexOf(u8("<NFe xmlns"))); }
};

// The number goes in twice, as the nProt value and, behind "ID", as the Id attribute. An empty
// number therefore leaves an empty nProt element, which a caller that wants none must take out
// itself. Only the status code follows cStat; the message text stays the same.
QString Prot(const QString& chave, const QString& nProt, const char* cStat = "100") {
  return u8("<protNFe versao=\"4.00\"><infProt Id=\"ID") + nProt + u8("\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
         "<chNFe>") + chave + u8("</chNFe><dhRecbto>2024-05-31T14:05:09-03:00</dhRecbto><nProt>") + nProt +
         u8("</nProt><digVal>q5bBxU0z3XkGBpFn4lU+o1vT0Jg=</digVal><cStat>") + u8(cStat) +
         u8("</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>");
}

// Two independent checks of the same text, each returning nothing when it is valid. Both are
// EXPECTs, so a failure in one still lets the other report, and the first prints the whole
// document.
void ValidarEsquema(const QString& xml) {
  EXPECT_EQ(ErrosEsquema(xml, u8("procNFe_v4.00.xsd")), QStringList()) << xml.toStdString();
  EXPECT_EQ(ErrosXmllint(xml, u8("procNFe_v4.00.xsd")), QString());
}

// The file is flushed and closed when f goes out of scope, so the path is ready to read on return.
// It lasts only as long as the caller's QTemporaryDir.
QString Gravar(const QTemporaryDir& dir, const char* nome, const QString& texto) {
  const QString caminho = dir.filePath(u8(nome));
  QFile f(caminho);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texto.toUtf8());
  return caminho;
}

// A fixed manual offset keeps the expected receipt times independent of the machine's own time
// zone.
dfe::TTimeZoneConf Fuso(const char* texto) {
  dfe::TTimeZoneConf f;
  f.setModoDeteccao(dfe::tzManual);
  f.setTimeZoneStr(u8(texto));
  return f;
}

TEST(ProcNFe, DosTextosDados) {
  const NFeAssinada nfe;
  const QString prot = Prot(nfe.chave, u8("135240000000001"));
  // The signed text with its declaration, and a stored nfeProc: only the NFe element is taken.
  for (const QString& entrada : {nfe.xml, kDeclaracao + kInicio + nfe.Elemento() + prot + u8("</nfeProc>")}) {
    TProcNFe p;
    p.Versao = u8("4.00");
    p.XML_NFe = entrada;
    p.XML_prot = prot;
    EXPECT_TRUE(p.GerarXML());
    const QString xml = p.Gerador.ArquivoFormatoXML;
    // The expected text is the same for both inputs, so a declaration or an nfeProc wrapper that
    // came in must not appear twice.
    QString esperado = kDeclaracao + kInicio + nfe.Elemento() + prot + u8("</nfeProc>");
    QString semQuebras = xml;
    // Line breaks are removed from both sides: the test fixes content and order, not where the
    // lines break.
    semQuebras.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    esperado.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    EXPECT_EQ(semQuebras, esperado);
    ValidarEsquema(xml);
    // And the reader takes it back, protocol included.
    TNFe lido;
    TNFeR r(lido);
    r.Leitor.Arquivo = xml;
    r.LerXml();
    EXPECT_EQ(lido.procNFe.nProt, u8("135240000000001"));
    EXPECT_EQ(lido.Emit.CNPJCPF, nfe.doc.Emit.CNPJCPF);
    // One item, the one that AdicionarItemSimples put into the fixture.
    EXPECT_EQ(lido.Det.Count(), 1);
  }
}

TEST(ProcNFe, SemArquivosNemCampos) {
  TProcNFe p;
  p.PathNFe = u8("/nao/existe/nfe.xml");
  // A text left from before shows that a refused run does not touch the output.
  p.Gerador.ArquivoFormatoXML = u8("anterior");
  EXPECT_FALSE(p.GerarXML());
  const QStringList& a = p.Gerador.ListaDeAlertas;
  // ASSERT, since the next lines index three entries. The order is fixed too: the file that was
  // not found, the missing key, then the missing protocol.
  ASSERT_EQ(a.size(), 3) << a.join(u8("\n")).toStdString();
  EXPECT_TRUE(a[0].contains(u8("XR04")) && a[0].contains(u8("Arquivo não encontrado")));
  EXPECT_TRUE(a[1].contains(u8("XR01")) && a[1].contains(u8("Numero da chave da NFe")));
  EXPECT_TRUE(a[2].contains(u8("XR06")) && a[2].contains(u8("RECIBO/SITUAÇÃO")));
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, u8("anterior"));
}

// The protocol built from the fields: its Id, the receipt time's offset by
// version (compared as numbers), the message pair only with a message, and
// every value escaped.
TEST(ProcNFe, DosCampos) {
  const NFeAssinada nfe;
  QTemporaryDir dir;
  const QString caminho = Gravar(dir, "nfe.xml", nfe.xml);
  struct Caso {
    const char* versao;
    const char* dhRecbto;
  };
  // "10.00" separates a numeric comparison from a text one: as text it sorts before "3.10" and
  // would lose its offset like "2.00".
  const Caso casos[] = {{"2.00", "2024-05-31T14:05:09"},
                        {"3.10", "2024-05-31T14:05:09-02:00"},
                        {"4.00", "2024-05-31T14:05:09-02:00"},
                        {"10.00", "2024-05-31T14:05:09-02:00"}};
  for (const Caso& c : casos) {
    TProcNFe p;
    p.PathNFe = caminho;
    p.Versao = u8(c.versao);
    p.tpAmb = dfe::taHomologacao;
    p.verAplic = u8("SP_NFE_PL009_V4");
    // The date carries no offset of its own. The -02:00 comes from the time zone given to GerarXML
    // and differs from the -03:00 used elsewhere, so a fixed offset would show.
    p.dhRecbto = DataHora(2024, 5, 31, 14, 5, 9);
    p.nProt = u8("135240000000001");
    p.digVal = nfe.doc.signature.DigestValue;
    p.cStat = 100;
    p.xMotivo = u8("Autorizado o uso da NF-e & <ok>");
    EXPECT_TRUE(p.GerarXML(Fuso("-02:00"))) << p.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
    // chNFe was not set above; the run has to take it from the note's file.
    EXPECT_EQ(p.chNFe, nfe.chave);
    EXPECT_EQ(p.XML_prot, u8("<protNFe versao=\"") + u8(c.versao) + u8("\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb>"
                                                                       "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>") +
                              nfe.chave + u8("</chNFe><dhRecbto>") + u8(c.dhRecbto) +
                              u8("</dhRecbto><nProt>135240000000001</nProt><digVal>q5bBxU0z3XkGBpFn4lU+o1vT0Jg=</digVal>"
                                 "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e &amp; &lt;ok&gt;</xMotivo>"
                                 "</infProt></protNFe>"))
        << c.versao;
    // The schema is the 4.00 one, so the other versions are compared as text only. QByteArray
    // makes the comparison one of contents and not of pointers.
    if (QByteArray(c.versao) == "4.00") ValidarEsquema(p.Gerador.ArquivoFormatoXML);
  }
  // A message is written with its code.
  TProcNFe p;
  p.PathNFe = caminho;
  p.Versao = u8("4.00");
  p.nProt = u8("135240000000001");
  p.verAplic = u8("SP_NFE_PL009_V4");
  p.cStat = 100;
  p.xMotivo = u8("Autorizado");
  p.dhRecbto = DataHora(2024, 5, 31, 14, 5, 9);
  p.cMsg = 200;
  p.xMsg = u8("Rejeicao prevista");
  EXPECT_TRUE(p.GerarXML(Fuso("-03:00")));
  EXPECT_TRUE(p.XML_prot.contains(u8("<cMsg>200</cMsg><xMsg>Rejeicao prevista</xMsg></infProt>")));
  ValidarEsquema(p.Gerador.ArquivoFormatoXML);
  // A protocol number that already carries ID is the Id as it is.
  TProcNFe q;
  q.PathNFe = caminho;
  q.Versao = u8("4.00");
  // Prefixing again would give "IDID135240000000001".
  q.nProt = u8("ID135240000000001");
  EXPECT_TRUE(q.GerarXML(Fuso("-03:00")));
  EXPECT_TRUE(q.XML_prot.contains(u8("<infProt Id=\"ID135240000000001\">")));
}

TEST(ProcNFe, RespostaDoReciboComVariosProtocolos) {
  const NFeAssinada nfe;
  QTemporaryDir dir;
  const QString outra = ChaveValida(55, 500);
  // Three protocols, with the wanted one in the middle, so taking the first or the last would
  // fail. The first is a rejected note's and has its empty nProt element removed.
  const QString retorno = u8("<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                             "<cStat>104</cStat>") +
                          Prot(outra, QString(), "225").replace(u8("<nProt></nProt>"), QString()) +
                          Prot(nfe.chave, u8("135240000000002")) + Prot(ChaveValida(55, 501), u8("135240000000003")) +
                          u8("</retConsReciNFe>");
  TProcNFe p;
  p.PathNFe = Gravar(dir, "nfe.xml", nfe.xml);
  p.PathRetConsReciNFe = Gravar(dir, "ret.xml", retorno);
  p.Versao = u8("4.00");
  EXPECT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
  // The field was empty before the run: the protocol whose chNFe equals the note's key fills it,
  // and XML_prot takes that element unchanged.
  EXPECT_EQ(p.nProt, u8("135240000000002"));
  EXPECT_EQ(p.XML_prot, Prot(nfe.chave, u8("135240000000002")));
  ValidarEsquema(p.Gerador.ArquivoFormatoXML);
  // A receipt answer that does not exist.
  TProcNFe q;
  q.PathNFe = p.PathNFe;
  q.PathRetConsReciNFe = dir.filePath(u8("nao.xml"));
  EXPECT_FALSE(q.GerarXML());
  EXPECT_TRUE(q.Gerador.ListaDeAlertas.join(QString()).contains(u8("PROTOCOLO")));
}

TEST(ProcNFe, RespostaDaSituacaoCancelada) {
  const NFeAssinada nfe;
  QTemporaryDir dir;
  // The answer holds two date and number pairs, one in protNFe and a later one in infCanc, while
  // status 101 and its message stand at the top level.
  const QString sit =
      u8("<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
         "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"
         "<cUF>35</cUF><chNFe>") + nfe.chave +
      u8("</chNFe><protNFe versao=\"4.00\"><infProt><dhRecbto>2024-05-31T14:05:09-03:00</dhRecbto>"
         "<nProt>135240000000001</nProt></infProt></protNFe><infCanc><dhRecbto>2024-06-01T09:00:00-03:00</dhRecbto>"
         "<nProt>135240000000009</nProt></infCanc></retConsSitNFe>");
  TProcNFe p;
  p.PathNFe = Gravar(dir, "nfe.xml", nfe.xml);
  p.PathRetConsSitNFe = Gravar(dir, "sit.xml", sit);
  p.Versao = u8("4.00");
  EXPECT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
  // The protocol is composed from both places: date and number from infCanc (ending in 9, not 1),
  // status and message from the answer itself. No digVal is written.
  EXPECT_EQ(p.XML_prot, u8("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000009\"><tpAmb>2</tpAmb>"
                           "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>") +
                            nfe.chave +
                            u8("</chNFe><dhRecbto>2024-06-01T09:00:00-03:00</dhRecbto><nProt>135240000000009</nProt>"
                               "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo></infProt></protNFe>"));
  EXPECT_TRUE(p.nProt.isEmpty());  // the fields are not changed
  ValidarEsquema(p.Gerador.ArquivoFormatoXML);
}

// Either text alone, or an NF-e text without its NFe element, is refused:
// nothing is written and the caller sees false.
TEST(ProcNFe, UmTextoSoOuSemElementoNFe) {
  const NFeAssinada nfe;
  const QString prot = Prot(nfe.chave, u8("135240000000001"));
  struct Caso {
    const char* nome;
    QString xmlNFe, xmlProt;
    // Name of the element that the alert must report as missing.
    const char* tag;
  };
  const Caso casos[] = {{"so NFe", nfe.xml, QString(), "protNFe"},
                        {"so protocolo", QString(), prot, "NFe"},
                        {"sem elemento NFe", u8("<outro>texto</outro>"), prot, "NFe"}};
  for (const Caso& c : casos) {
    TProcNFe p;
    p.Versao = u8("4.00");
    p.XML_NFe = c.xmlNFe;
    p.XML_prot = c.xmlProt;
    p.Gerador.ArquivoFormatoXML = u8("anterior");
    EXPECT_FALSE(p.GerarXML()) << c.nome;
    // ASSERT guards the [0] below, and one alert alone means that the text that was given raises
    // no complaint.
    ASSERT_EQ(p.Gerador.ListaDeAlertas.size(), 1) << c.nome;
    EXPECT_TRUE(p.Gerador.ListaDeAlertas[0].contains(u8("XR01"))) << c.nome;
    // The slash and the bracket pin the whole name; a plain search for "NFe" would also match
    // "protNFe".
    EXPECT_TRUE(p.Gerador.ListaDeAlertas[0].contains(u8("/") + u8(c.tag) + u8("("))) << c.nome;
    EXPECT_TRUE(p.Gerador.ListaDeAlertas[0].contains(u8("Nenhum valor informado"))) << c.nome;
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, u8("anterior")) << c.nome;
  }
}

}  // namespace
