// The reader against the writer: every document of the writer's tests
// (NFC-e 4.00, NF-e 4.00 and 3.10, the base document with each product
// detail group in 2.00, 3.00, 3.10 and 4.00, signed and with its protocol)
// read into a new document and written again gives the same text, and the
// document read equals the one written on every field the writer writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "apoio_nfe_documentos.h"
#include "fiscal/nfe/NFeR.h"

using namespace vvnNFe;
using namespace kvtest;
using namespace kvtest::documentos;

namespace {

struct CasoIdaVolta {
  std::string nome;
  int versao;
  void (*preencher)(TNFe&, int);
  void (*detalhe)(TProd&, int) = nullptr;
};

void Assinar(TNFe& doc) {
  doc.signature.DigestValue = u8("q5bBxU0z3XkGBpFn4lU+o1vT0Jg=");
  doc.signature.SignatureValue = u8("Zm9vYmFyYmF6cXV4");
  doc.signature.X509Certificate = u8("MIIBkTCB+wIJAKHHIG");
  doc.procNFe.tpAmb = dfe::taHomologacao;
  doc.procNFe.verAplic = u8("SP_NFE_PL009_V4");
  doc.procNFe.dhRecbto = DataHora(2024, 5, 31, 14, 5, 9);
  doc.procNFe.nProt = u8("135240000000001");
  doc.procNFe.digVal = doc.signature.DigestValue;
  doc.procNFe.cStat = 100;
  doc.procNFe.xMotivo = u8("Autorizado o uso da NF-e");
}

QString Escrever(TNFe& doc) {
  Escritor e(doc);
  e.w.Opcoes.GerarTagAssinatura = dfe::taSomenteSeAssinada;
  e.w.GerarXml();
  return e.w.Gerador.ArquivoFormatoXML;
}

TNFe Ler(const QString& xml) {
  TNFe lido;
  TNFeR r(lido);
  r.Leitor.Arquivo = xml;
  EXPECT_TRUE(r.LerXml());
  return lido;
}

void NFCe(TNFe& d, int) { PreencherNFCeRestaurante(d); }
void RegimeNormal(TNFe& d, int v) { PreencherNFeRegimeNormal(d, v); }
void Base(TNFe& d, int v) {
  PreencherDocumentoBase(d, v, 55);
  d.Emit.CRT = crtRegimeNormal;
  TDetCollectionItem& item = AdicionarItemSimples(d);
  item.Imposto.ICMS.CST = dfe::cst00;
}

std::vector<CasoIdaVolta> casos() {
  std::vector<CasoIdaVolta> r = {{"NFCeRestaurante400", 400, NFCe},
                                 {"NFeRegimeNormal400", 400, RegimeNormal},
                                 {"NFeRegimeNormal310", 310, RegimeNormal}};
  const std::pair<const char*, void (*)(TProd&, int)> grupos[] = {
      {"NVE", ComNVE},         {"gCred", ComCredito}, {"DI", ComDI},   {"detExport", ComExportacao},
      {"rastro", ComRastro},   {"veicProd", ComVeiculo}, {"med", ComMedicamento}, {"arma", ComArma},
      {"comb", ComCombustivel}, {"GLP", ComGLP}};
  for (const int v : {200, 300, 310, 400})
    for (const auto& [nome, f] : grupos) r.push_back({std::string(nome) + "_" + std::to_string(v), v, Base, f});
  return r;
}

class IdaVoltaNFeR : public ::testing::TestWithParam<CasoIdaVolta> {};

TEST_P(IdaVoltaNFeR, MesmoTextoEMesmoDocumento) {
  const CasoIdaVolta& caso = GetParam();
  TNFe doc;
  caso.preencher(doc, caso.versao);
  if (caso.detalhe) caso.detalhe(doc.Det.Items(0).Prod, caso.versao);
  Assinar(doc);
  const QString xml = Escrever(doc);
  ASSERT_TRUE(xml.contains(u8("<protNFe"))) << xml.toStdString();

  // KV_CORPUS_NFE=<folder> keeps each document there: the fuzz driver's seeds.
  if (const QString pasta = qEnvironmentVariable("KV_CORPUS_NFE"); !pasta.isEmpty()) {
    QFile f(QDir(pasta).filePath(QString::fromStdString(caso.nome) + u8(".xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
  }

  TNFe lido = Ler(xml);
  TNFe copia = lido;
  EXPECT_EQ(Escrever(copia), xml);

  // Field by field, group by group, so a difference names its group.
  EXPECT_EQ(lido.infNFe, doc.infNFe);
  EXPECT_EQ(lido.Ide, doc.Ide);
  EXPECT_EQ(lido.Emit, doc.Emit);
  EXPECT_EQ(lido.Dest, doc.Dest);
  ASSERT_EQ(lido.Det.Count(), doc.Det.Count());
  for (int i = 0; i < doc.Det.Count(); ++i) {
    const TDetCollectionItem& a = lido.Det.Items(i);
    const TDetCollectionItem& b = doc.Det.Items(i);
    EXPECT_EQ(a.Prod, b.Prod) << "item " << i + 1;
    EXPECT_EQ(a.Imposto.ICMS, b.Imposto.ICMS) << "item " << i + 1;
    EXPECT_EQ(a.Imposto.IPI, b.Imposto.IPI) << "item " << i + 1;
    EXPECT_EQ(a.Imposto.PIS, b.Imposto.PIS) << "item " << i + 1;
    EXPECT_EQ(a.Imposto.COFINS, b.Imposto.COFINS) << "item " << i + 1;
    EXPECT_EQ(a.Imposto, b.Imposto) << "item " << i + 1;
    EXPECT_EQ(a, b) << "item " << i + 1;
  }
  EXPECT_EQ(lido.Total, doc.Total);
  EXPECT_EQ(lido.Transp, doc.Transp);
  EXPECT_EQ(lido.pag, doc.pag);
  EXPECT_EQ(lido.infNFeSupl, doc.infNFeSupl);
  EXPECT_EQ(lido.signature, doc.signature);
  EXPECT_EQ(lido.procNFe, doc.procNFe);
  EXPECT_EQ(lido.InfAdic, doc.InfAdic);
}

INSTANTIATE_TEST_SUITE_P(Documentos, IdaVoltaNFeR, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<CasoIdaVolta>& p) { return p.param.nome; });

}  // namespace
