// Whole documents through the NF-e writer, every group of the frame, the
// parties and the closing groups filled, validated against the published
// schemas with libxml2 and with xmllint: an NF-e 4.00 and 3.10, an NFC-e 4.00
// and the processed NFC-e (nfeProc) with its protocol.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "apoio_nfe_completa.h"

using namespace vvnNFe;
using namespace kvtest;

namespace {

// Fills whole documents, writes them and lets schema validators judge the resulting text. The
// parameterised test takes each case through the same path: fill, add a protocol if asked, write,
// validate, then remove the items and expect a refusal. The second test starts from the full NF-e
// 4.00 and lets a small function turn it into a variant before writing it.
Currency c(double v) { return Currency::DeDouble(v); }

// Call it once the document is filled, because the protocol's key is computed from the document. A
// filled protocol makes the writer wrap the text in nfeProc.
void Protocolar(TNFe& doc) {
  TProcNFe& p = doc.procNFe;
  p.tpAmb = dfe::taProducao;
  p.verAplic = u8("SP_NFCE_PL_009_V400");
  p.chNFe = ChaveDe(doc);
  p.dhRecbto = DataHora(2024, 5, 31, 14, 5, 20);
  p.nProt = u8("135240000012345");
  p.digVal = u8("vFL68WETQ+wDZjT4i4p2Xx9h1yE=");
  p.cStat = 100;
  p.xMotivo = u8("Autorizado o uso da NF-e");
}

// The fields protocolo and esquema go together: with a protocol the root is nfeProc, which needs
// the procNFe schema, and without one it is NFe.
struct CasoEsquema {
  const char* nome;
  int versao;
  bool nfce;
  bool protocolo;
  const char* esquema;
  // Last and with a default, so that cases without indentation can leave it out.
  bool identar = false;
};

class EsquemaNFeW : public ::testing::TestWithParam<CasoEsquema> {};

TEST_P(EsquemaNFeW, DocumentoCompletoSemAlertasEValidoNoEsquema) {
  const CasoEsquema& caso = GetParam();
  TNFe doc;
  // The version is not passed on for an NFC-e; there it only decides further down whether
  // infRespTec is looked for.
  if (caso.nfce) PreencherNFCeCompleta(doc);
  else PreencherNFeCompleta(doc, caso.versao);
  if (caso.protocolo) Protocolar(doc);
  Escritor e(doc);
  // The documents are not signed, yet the schema demands a Signature element, so the writer is
  // told to write it regardless.
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  e.w.Gerador.Opcoes.IdentarXML = caso.identar;
  // With the id and the code both set, idCSRT and hashCSRT are written into infRespTec and pass
  // through the schema too.
  e.w.IdCSRT = 1;
  e.w.setCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));

  EXPECT_TRUE(e.w.GerarXml());
  EXPECT_EQ(e.w.Gerador.ListaDeAlertas, QStringList());
  // Back at level 0 means that each group opened during the run was closed again.
  EXPECT_EQ(e.w.Gerador.Opcoes.NivelIdentacao(), 0);
  const QString xml = e.w.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(ErrosEsquema(xml, QString::fromLatin1(caso.esquema)), QStringList()) << xml.toStdString();
  EXPECT_EQ(ErrosXmllint(xml, QString::fromLatin1(caso.esquema)), QString());
  // The validators do look: without its item the document is refused.
  QString semItem = xml;
  // The pattern is greedy and its dot matches line breaks, so one match runs from the first det to
  // the last closing tag. The trailing blanks cover the indented case.
  semItem.remove(QRegularExpression(u8("<det nItem=.*</det>\\s*"), QRegularExpression::DotMatchesEverythingOption));
  // Shows that the pattern matched. Otherwise the refusal expected next would fail for a reason
  // hard to see.
  EXPECT_NE(semItem, xml);
  EXPECT_NE(ErrosEsquema(semItem, QString::fromLatin1(caso.esquema)), QStringList());
  // The groups these documents are meant to carry are there.
  for (const char* tag : {"ide", "emit", "total", "transp", "infRespTec", "Signature"}) {
    // Layouts before 4.00 have no such group. QByteArray compares the characters, where two plain
    // pointers would compare addresses.
    if (caso.versao < 400 && QByteArray(tag) == "infRespTec") continue;
    EXPECT_FALSE(Grupo(xml, QString::fromLatin1(tag)).isEmpty()) << tag;
  }
}

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Documentos, EsquemaNFeW,
    ::testing::Values(CasoEsquema{"NFe400", 400, false, false, "nfe_v4.00.xsd"},
                      CasoEsquema{"NFe310", 310, false, false, "nfe_v3.10.xsd"},
                      CasoEsquema{"NFCe400", 400, true, false, "nfe_v4.00.xsd"},
                      CasoEsquema{"NFCe400Processada", 400, true, true, "procNFe_v4.00.xsd"},
                      CasoEsquema{"NFe400Processada", 400, false, true, "procNFe_v4.00.xsd"},
                      CasoEsquema{"NFCe400ProcessadaIdentada", 400, true, true, "procNFe_v4.00.xsd", true}),
    [](const ::testing::TestParamInfo<CasoEsquema>& caso) { return std::string(caso.param.nome); });

// The groups the full documents leave out, each on a document of its own:
// a foreign recipient, a tax office's document, a carrier by wagon.
TEST(EsquemaNFeW, VariantesDoDestinatarioAvulsaETransporteSaoValidas) {
  struct Variante {
    const char* nome;
    // A plain function pointer, so the lambdas below cannot capture anything.
    void (*preparar)(TNFe&);
  };
  const Variante variantes[] = {
      {"estrangeiro",
       [](TNFe& d) {
         // The schema takes one identification of the recipient, so the CNPJ has to go before the
         // foreign one is set.
         d.Dest.CNPJCPF.clear();
         d.Dest.idEstrangeiro = u8("AB123456");
         d.Dest.EnderDest.cPais = 1600;
         d.Dest.EnderDest.xPais = u8("CHINA");
         d.Dest.EnderDest.CEP = 0;
         d.Dest.indIEDest = dfe::inNaoContribuinte;
         d.Dest.IE.clear();
         d.Ide.idDest = doExterior;
       }},
      {"avulsa",
       [](TNFe& d) {
         d.Avulsa.CNPJ = kCnpjDestinatario;
         d.Avulsa.xOrgao = u8("SECRETARIA DA FAZENDA");
         d.Avulsa.matr = u8("12345");
         d.Avulsa.xAgente = u8("AGENTE FISCAL");
         d.Avulsa.fone = u8("1130002000");
         d.Avulsa.UF = u8("SP");
         d.Avulsa.nDAR = u8("DAR-1");
         d.Avulsa.dEmi = DataHora(2024, 5, 30);
         d.Avulsa.vDAR = c(12.5);
         d.Avulsa.repEmi = u8("POSTO FISCAL 1");
         d.Avulsa.dPag = DataHora(2024, 5, 30);
         d.Ide.procEmi = dfe::peAvulsaFisco;
       }},
      {"vagao",
       [](TNFe& d) {
         // Vehicle and trailers on one side and a wagon on the other exclude each other in the
         // schema, so both are emptied first.
         d.Transp.veicTransp = TveicTransp();
         d.Transp.Reboque.Clear();
         d.Transp.vagao = u8("VAG-1");
       }},
      {"nfce_sem_destinatario",
       [](TNFe& d) {
         // Throws the full NF-e away and builds a model 65 document that names no recipient. The
         // schema wants at least one item, hence the simple one.
         d = TNFe();
         PreencherDocumentoBase(d, 400, 65);
         AdicionarItemSimples(d);
         d.Ide.tpAmb = dfe::taHomologacao;
       }},
  };
  for (const Variante& v : variantes) {
    TNFe doc;
    PreencherNFeCompleta(doc, 400);
    v.preparar(doc);
    Escritor e(doc);
    e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
    EXPECT_TRUE(e.w.GerarXml()) << v.nome << ": " << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
    const QString xml = e.w.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(ErrosEsquema(xml, QStringLiteral("nfe_v4.00.xsd")), QStringList()) << v.nome << "\n" << xml.toStdString();
  }
}

}  // namespace
