// The TXT form written alongside the XML: whole documents against golden
// files, records in document order, and the XML of the same run unchanged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>

#include "apoio_nfe_documentos.h"
#include "apoio_nfe_completa.h"
#include "fiscal/nfe/LayoutTXT.h"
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
  ASSERT_GE(linhas.size(), 4);
  // The form opens with its header, then the A record.
  EXPECT_EQ(linhas[0], QStringLiteral("NOTA FISCAL|1"));
  const QString a = linhas[1];
  EXPECT_TRUE(a.startsWith(QStringLiteral("A|") + QString::number(c.versao / 100) + QLatin1Char('.')));
  EXPECT_EQ(a.section(QLatin1Char('|'), 2).size(), 47);  // the document id: NFe and the 44 digits
  EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("B|")));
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

// ----------------------------------------------------------------- read back

// Every value of the XML's leaf elements and attributes, by upper-case tag,
// outside the signature, the NFC-e's QR-code group and the frame's own
// versao and Id (the A record carries those).
QList<QPair<QString, QString>> FolhasDoXml(const QString& xml) {
  QList<QPair<QString, QString>> r;
  QXmlStreamReader x(xml);
  QStringList pilha;
  QString texto;
  bool folha = false;
  auto fora = [&pilha] { return pilha.contains(QStringLiteral("Signature")) || pilha.contains(QStringLiteral("infNFeSupl")); };
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      pilha << x.name().toString();
      texto.clear();
      folha = true;
      if (!fora())
        for (const QXmlStreamAttribute& at : x.attributes()) {
          const QString nome = at.name().toString();
          if (nome != QLatin1String("versao") && nome != QLatin1String("Id") && nome != QLatin1String("xmlns"))
            r.append({nome.toUpper(), at.value().toString()});
        }
    } else if (x.isCharacters()) {
      texto += x.text();
    } else if (x.isEndElement()) {
      if (folha && !fora() && !texto.isEmpty()) r.append({x.name().toString().toUpper(), texto});
      folha = false;
      pilha.removeLast();
    }
  }
  EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
  return r;
}

// A document with every group the writer has: the frame, parties and closing
// groups of the complete NF-e, and one item per product detail group, with
// ICMS-ST, IPI, import tax and the interstate sharing.
void PreencherTudo(TNFe& doc, int versao) {
  PreencherNFeCompleta(doc, versao);
  const std::pair<const char*, void (*)(TProd&, int)> grupos[] = {
      {"NVE", ComNVE},       {"gCred", ComCredito},   {"DI", ComDI},         {"detExport", ComExportacao},
      {"rastro", ComRastro}, {"veicProd", ComVeiculo}, {"med", ComMedicamento}, {"arma", ComArma},
      {"comb", ComCombustivel}};
  for (const auto& [nome, preencher] : grupos) {
    TDetCollectionItem& d = AdicionarItemSimples(doc);
    d.Prod.xProd = QString::fromLatin1(nome);
    preencher(d.Prod, versao);
  }
  TDetCollectionItem& st = doc.Det.Items(1);
  doc.Emit.CRT = crtRegimeNormal;
  for (TDetCollectionItem& d : doc.Det) {
    PreencherICMSTudo(d.Imposto.ICMS);
    d.Imposto.ICMS.CST = dfe::cst00;
  }
  st.Imposto.ICMS.CST = dfe::cst10;
  st.Prod.vDesc = Currency::DeDouble(1);
}

struct CasoLeitura {
  const char* nome;
  int versao;
  bool nfce;
  // Fields of groups later technical notes added, for which the published
  // TXT layout of the version has no record (nothing else may be missing).
  QStringList semRegistro;
};

// The text without its accents: the TXT form keeps them, the XML (with
// RetirarAcentos) does not.
QString SemAcentos(const QString& t) {
  QString r;
  for (const QChar c : t.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) r += c;
  return r;
}

class LeituraTXT : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(LeituraTXT, AFormWrittenIsReadBackByTheTxtReaderWithNothingLost) {
  const CasoLeitura& c = GetParam();
  TNFe doc;
  if (c.nfce) PreencherNFCeCompleta(doc);
  else PreencherTudo(doc, c.versao);
  Escritor e(doc);
  e.w.Opcoes.GerarTXTSimultaneamente = true;
  e.w.GerarXml();
  const QString xml = e.w.Gerador.ArquivoFormatoXML;
  const QString txt = e.w.Gerador.ArquivoFormatoTXT();
  EXPECT_TRUE(txt.startsWith(QStringLiteral("NOTA FISCAL|1\r\nA|"))) << txt.left(80).toStdString();
  QList<RegistroTXT> registros;
  ASSERT_NO_THROW(registros = LerFormularioTXT(txt)) << txt.toStdString();
  QMultiHash<QString, QString> lidos;
  for (const RegistroTXT& r : registros)
    for (const auto& [tag, valor] : r.campos)
      if (!valor.isEmpty()) lidos.insert(tag, SemAcentos(valor));
  QStringList perdidos;
  for (const auto& [tag, valor] : FolhasDoXml(xml)) {
    const auto lido = lidos.find(tag, SemAcentos(valor));
    if (lido != lidos.end()) lidos.erase(lido);
    else perdidos << tag;
  }
  perdidos.sort();
  QStringList esperados = c.semRegistro;
  esperados.sort();
  EXPECT_EQ(perdidos.join(QLatin1Char(' ')).toStdString(), esperados.join(QLatin1Char(' ')).toStdString())
      << txt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Documentos, LeituraTXT,
                         ::testing::Values(
                             CasoLeitura{"NFe400", 400, false,
                                         // intermediary, credit, single-phase, fuel origin, payment and process act
                                         {"INDINTERMED", "VICMSSTDESON", "MOTDESICMSST", "CCREDPRESUMIDO",
                                          "PCREDPRESUMIDO", "VCREDPRESUMIDO", "PBIO", "INDIMPORT", "CUFORIG", "PORIG",
                                          "QBCMONO", "VICMSMONO", "DPAG", "CNPJPAG", "UFPAG", "CNPJRECEB",
                                          "IDTERMPAG", "CNPJ", "IDCADINTTRAN", "TPATO"}},
                             // the pump's meter readings came with 4.00's LA11
                             CasoLeitura{"NFe310", 310, false, {"NBICO", "NBOMBA", "NTANQUE", "VENCINI", "VENCFIN"}},
                             CasoLeitura{"NFCe400", 400, true, {}}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

TEST(LeituraTXT, AValueWithTheSeparatorStaysInItsField) {
  TNFe doc;
  PreencherNFeRegimeNormal(doc, 400);
  doc.Det.Items(0).Prod.xProd = QStringLiteral("PIZZA|GRANDE");
  Escritor e(doc);
  e.w.Opcoes.GerarTXTSimultaneamente = true;
  e.w.GerarXml();
  const QList<RegistroTXT> registros = LerFormularioTXT(e.w.Gerador.ArquivoFormatoTXT());
  const auto item = std::find_if(registros.begin(), registros.end(), [](const RegistroTXT& r) { return r.nome == QLatin1String("I"); });
  ASSERT_NE(item, registros.end());
  // Every later field of the record in its own place.
  EXPECT_EQ(item->campos.value(2), (QPair<QString, QString>{QStringLiteral("XPROD"), QStringLiteral("PIZZA/GRANDE")}));
  EXPECT_EQ(item->campos.value(3).first, QStringLiteral("NCM"));
  EXPECT_EQ(item->campos.value(3).second, doc.Det.Items(0).Prod.NCM);
}

TEST(LeituraTXT, WhatIsNoFormOfTheLayoutIsRefusedByItsLine) {
  const struct {
    const char* texto;
    const char* inicio;
  } casos[] = {
      {"A|4.00|NFe1\r\n", "Linha 1 do TXT"},
      {"NOTA FISCAL|1\r\nB|35\r\n", "Linha 2 do TXT"},
      {"NOTA FISCAL|1\r\nA|9.99|NFe1\r\n", "Linha 2 do TXT"},
      {"NOTA FISCAL|1\r\nA|4.00|NFe1\r\nQQ|1\r\n", "Linha 3 do TXT"},
      {"NOTA FISCAL|1\r\nA|4.00|NFe1\r\nC02|1|2\r\n", "Linha 3 do TXT"},
  };
  for (const auto& k : casos) {
    try {
      LerFormularioTXT(QString::fromLatin1(k.texto));
      ADD_FAILURE() << k.texto;
    } catch (const std::runtime_error& erro) {
      EXPECT_TRUE(QString::fromUtf8(erro.what()).startsWith(QLatin1String(k.inicio))) << erro.what();
    }
  }
}

}  // namespace
