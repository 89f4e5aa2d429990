// Whole documents with generated items, validated against the published
// schemas with libxml2 and with xmllint: a restaurant's NFC-e 4.00 under the
// Simples Nacional paid in cash and by card with change, and an NF-e 4.00 and
// 3.10 under the normal regime with several CSTs, IPI, an import with II,
// PIS and COFINS of each form, a service item, the destination state's share
// and returned goods.
#include <gtest/gtest.h>

#include "apoio_nfe_documentos.h"

using namespace vvnNFe;
using namespace kvtest;
using namespace kvtest::documentos;

namespace {

struct CasoDocumento {
  const char* nome;
  int versao;
  bool nfce;
  const char* esquema;
};

class DocumentosComItens : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(DocumentosComItens, SemAlertasEValidos) {
  const CasoDocumento& caso = GetParam();
  TNFe doc;
  if (caso.nfce) PreencherNFCeRestaurante(doc);
  else PreencherNFeRegimeNormal(doc, caso.versao);
  Escritor e(doc);
  e.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
  EXPECT_TRUE(e.w.GerarXml()) << e.w.Gerador.ListaDeAlertas.join(u8("\n")).toStdString();
  const QString xml = e.w.Gerador.ArquivoFormatoXML;
  const QString esquema = QString::fromLatin1(caso.esquema);
  EXPECT_EQ(ErrosEsquema(xml, esquema), QStringList()) << xml.toStdString();
  EXPECT_EQ(ErrosXmllint(xml, esquema), QString());
  EXPECT_EQ(static_cast<int>(xml.count(u8("</det>"))), doc.Det.Count());
}

INSTANTIATE_TEST_SUITE_P(Documentos, DocumentosComItens,
                         ::testing::Values(CasoDocumento{"NFCeRestaurante400", 400, true, "nfe_v4.00.xsd"},
                                           CasoDocumento{"NFeRegimeNormal400", 400, false, "nfe_v4.00.xsd"},
                                           CasoDocumento{"NFeRegimeNormal310", 310, false, "nfe_v3.10.xsd"}),
                         [](const ::testing::TestParamInfo<CasoDocumento>& p) { return std::string(p.param.nome); });

// What the documents carry, item by item.
TEST(DocumentosComItens, GruposDeCadaItem) {
  TNFe doc;
  PreencherNFeRegimeNormal(doc, 400);
  Escritor e(doc);
  e.w.GerarXml();
  const QString xml = e.w.Gerador.ArquivoFormatoXML;
  QStringList impostos;
  qsizetype pos = 0;
  while ((pos = xml.indexOf(u8("<imposto>"), pos)) >= 0) {
    const qsizetype fim = xml.indexOf(u8("</imposto>"), pos);
    impostos << Filhos(xml.mid(pos, fim + 10 - pos), u8("imposto")).join(QLatin1Char(' '));
    pos = fim;
  }
  EXPECT_EQ(impostos, (QStringList{u8("ICMS IPI PIS COFINS ICMSUFDest"), u8("ICMS IPI PIS PISST COFINS COFINSST"),
                                   u8("ICMS II PIS COFINS"), u8("ISSQN PIS COFINS"), u8("ICMS PIS COFINS"),
                                   u8("ICMS PIS COFINS"), u8("ICMS PIS COFINS"), u8("ICMS PIS COFINS")}));
  EXPECT_EQ(Filhos(xml, u8("det")), (QStringList{u8("prod"), u8("imposto"), u8("infAdProd"), u8("obsItem")}));
  EXPECT_TRUE(xml.contains(u8("</imposto><impostoDevol><pDevol>100.00</pDevol>")));
  // The restaurant's NFC-e: change, QR code and the items' Simples Nacional groups.
  TNFe nfce;
  PreencherNFCeRestaurante(nfce);
  Escritor e2(nfce);
  e2.w.GerarXml();
  const QString x2 = e2.w.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(x2.count(u8("<ICMSSN102>")), 2);
  EXPECT_EQ(x2.count(u8("<ICMSSN500>")), 1);
  EXPECT_TRUE(x2.contains(u8("<vTroco>5.00</vTroco>")));
  EXPECT_TRUE(x2.contains(u8("<infNFeSupl><qrCode>")));
  EXPECT_EQ(x2.count(u8("<PIS>")), 2);
  EXPECT_EQ(x2.count(u8("<COFINS>")), 2);
}

}  // namespace
