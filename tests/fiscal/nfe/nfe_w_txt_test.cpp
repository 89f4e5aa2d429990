// The TXT form written alongside the XML: whole documents against golden
// files, records in document order, and the XML of the same run unchanged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "apoio_nfe_documentos.h"
#include "fiscal/nfe/NFeW.h"

using namespace vvnNFe;
using namespace kvtest;
using namespace kvtest::documentos;

namespace {

struct CasoTXT {
  const char* nome;
  int versao;
  bool nfce;
};

void Preencher(TNFe& doc, const CasoTXT& c) {
  if (c.nfce) PreencherNFCeRestaurante(doc);
  else PreencherNFeRegimeNormal(doc, c.versao);
}

struct Execucao {
  QString xml;
  QString txt;
  bool ok = false;
};

Execucao Escrever(const CasoTXT& c, bool comTXT) {
  TNFe doc;
  Preencher(doc, c);
  Escritor e(doc);
  e.w.Opcoes.GerarTXTSimultaneamente = comTXT;
  Execucao r;
  r.ok = e.w.GerarXml();
  r.xml = e.w.Gerador.ArquivoFormatoXML;
  r.txt = e.w.Gerador.ArquivoFormatoTXT();
  if (!comTXT) {
    EXPECT_TRUE(e.w.Gerador.LayoutArquivoTXT.isEmpty());
  }
  return r;
}

class FormaTXT : public ::testing::TestWithParam<CasoTXT> {};

TEST_P(FormaTXT, AgainstGoldenAndXmlUnchanged) {
  const CasoTXT& c = GetParam();
  const Execucao com = Escrever(c, true);
  const Execucao sem = Escrever(c, false);
  EXPECT_TRUE(com.ok);
  EXPECT_EQ(com.xml, sem.xml);
  EXPECT_TRUE(sem.txt.isEmpty());

  const QString golden = QDir(pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data/txt"))).filePath(QString::fromLatin1(c.nome) + QStringLiteral(".txt"));
  if (qEnvironmentVariableIsSet("KV_GRAVAR_TXT")) {
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(com.txt.toUtf8());
  }
  QFile f(golden);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
  EXPECT_EQ(com.txt, QString::fromUtf8(f.readAll()));

  // Every record closed by CR LF, no placeholder, layout id or document id left.
  EXPECT_TRUE(com.txt.endsWith(QStringLiteral("\r\n")));
  EXPECT_FALSE(com.txt.contains(QChar(0x00A8)));
  EXPECT_FALSE(com.txt.contains(QStringLiteral("^ID^")));
  EXPECT_FALSE(com.txt.contains(QLatin1Char('<')));
  const QStringList linhas = com.txt.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_GE(linhas.size(), 3);
  // The 3.10 and 4.00 header is keyed by an id no group of the writer opens.
  const QString a = linhas[0];
  EXPECT_TRUE(a.startsWith(QStringLiteral("A|") + QString::number(c.versao / 100) + QLatin1Char('.')));
  EXPECT_EQ(a.section(QLatin1Char('|'), 2).size(), 47);  // the document id: NFe and the 44 digits
  EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("B|")));
}

INSTANTIATE_TEST_SUITE_P(Documentos, FormaTXT,
                         ::testing::Values(CasoTXT{"nfce_400", 400, true}, CasoTXT{"nfe_400", 400, false},
                                           CasoTXT{"nfe_310", 310, false}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST(FormaTXTExecucao, ItemsInDocumentOrderAndRunsRepeatable) {
  TNFe doc;
  PreencherNFeRegimeNormal(doc, 400);
  Escritor e(doc);
  e.w.Opcoes.GerarTXTSimultaneamente = true;
  e.w.GerarXml();
  const QString primeira = e.w.Gerador.ArquivoFormatoTXT();
  e.w.GerarXml();  // a second run starts from an empty form
  EXPECT_EQ(e.w.Gerador.ArquivoFormatoTXT(), primeira);
  QStringList itens;
  for (const QString& l : primeira.split(QStringLiteral("\r\n"))) {
    if (l.startsWith(QStringLiteral("H|"))) itens << l.section(QLatin1Char('|'), 1, 1);
  }
  EXPECT_EQ(itens, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_LT(primeira.indexOf(QStringLiteral("\r\nC|")), primeira.indexOf(QStringLiteral("\r\nE|")));
  EXPECT_LT(primeira.indexOf(QStringLiteral("\r\nH|8|")), primeira.indexOf(QStringLiteral("\r\nW\r\n")));
}

}  // namespace
