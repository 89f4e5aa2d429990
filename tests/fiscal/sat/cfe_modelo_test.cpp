// The CF-e document model: its initial values, the two views of the issue
// date, the two levels of clearing, the kept text and the files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "apoio_cfe.h"
#include "fiscal/dfe/Excecoes.h"
#include "platform/text/Cp1252.h"

using namespace cfeteste;
using namespace vvnCFe;

namespace {

// Only New() on the two lists touches the document here, so each row reads a value that
// construction or New() has set. The rest of the code may rely on these values without setting
// them.
TEST(ModeloCFe, ANewDocumentHasTheLayoutsInitialValues) {
  TCFe doc;
  doc.Det.New();
  doc.Pagto.New();
  const TDetCollectionItem& item = doc.Det.Items(0);
  // The checks are evaluated to bool while the table is built, so one loop can report them all by
  // name. A row that joins several conditions with && fails under one name; look at each of its
  // parts.
  struct Caso {
    const char* campo;
    bool valor;
  };
  const Caso casos[] = {
      {"tpAmb homologacao", doc.ide.tpAmb == dfe::taHomologacao},
      {"cRegTrib Simples", doc.Emit.cRegTrib == dfe::RTSimplesNacional},
      {"cRegTribISSQN nenhum", doc.Emit.cRegTribISSQN == dfe::RTISSNenhum},
      {"indRatISSQN sim", doc.Emit.indRatISSQN == dfe::irSim},
      {"TamanhoIdentacao 3", doc.TamanhoIdentacao == 3},
      {"RetirarAcentos", doc.RetirarAcentos},
      {"RetirarEspacos", doc.RetirarEspacos},
      {"IdentarXML off", !doc.IdentarXML},
      {"AjustarTagNro", doc.AjustarTagNro},
      {"versions 0", doc.infCFe.versao.Zero() && doc.infCFe.versaoDadosEnt.Zero() && doc.infCFe.versaoSB == 0},
      {"no issue date", doc.ide.dhEmi.EhZero()},
      {"indIncFisc nao", item.Imposto.ISSQN.indIncFisc == dfe::iiNao},
      {"indRegra rounding", item.Prod.indRegra == dfe::irArredondamento},
      {"not fuel", !item.Prod.EhCombustivel && item.Prod.cANP == 0},
      {"CSOSN empty", item.Imposto.ICMS.CSOSN == dfe::csosnVazio},
      {"payment cash", doc.Pagto.Items(0).cMP == dfe::mpDinheiro && doc.Pagto.Items(0).vMP.Zero()},
      {"no text", doc.XMLOriginal().isEmpty() && doc.NomeArquivo.isEmpty()},
  };
  for (const Caso& c : casos) EXPECT_TRUE(c.valor) << c.campo;
}

// Both setters write into dhEmi, and each has to leave the other's half alone. Traced: 2 May 2024
// at 9:00, then the time 14:30:15, gives 2 May at 14:30:15; setting 31 January 2025 afterwards
// moves the day and keeps 14:30:15.
TEST(ModeloCFe, TheIssueDateAndTimeAreTwoViewsOfOneValue) {
  Tide ide;
  ide.setdEmi(dfe::DataHora(2024, 5, 2, 9, 0, 0));  // only its date counts
  // The day that comes with this time has to be dropped. Were it stored, dhEmi would leave May
  // 2024.
  ide.sethEmi(dfe::DataHora(1899, 12, 30, 14, 30, 15));
  EXPECT_EQ(ide.dhEmi, dfe::DataHora(2024, 5, 2, 14, 30, 15));
  ide.setdEmi(dfe::DataHora(2025, 1, 31));
  EXPECT_EQ(ide.dhEmi, dfe::DataHora(2025, 1, 31, 14, 30, 15));
  EXPECT_EQ(ide.dEmi(), dfe::DataHora(2025, 1, 31));
  EXPECT_EQ(ide.hEmi().Hora(), QTime(14, 30, 15));
  // A time read alone carries the date of a default DataHora, so callers must not take hEmi() for
  // a full moment.
  EXPECT_EQ(ide.hEmi().Data(), dfe::DataHora().Data());
}

// ponto is the yardstick: it gets the header and the device's data but no sale, so what sessao
// shares with it is what ClearSessao() must keep. Both clearings run on copies, and doc stays full
// for comparison.
TEST(ModeloCFe, ClearingASaleKeepsThePointOfSaleAndClearEmptiesBoth) {
  TCFe doc;
  PreencherVendaNormal(doc, v009);
  PreencherDispositivo(doc);
  // The kept text, the file name and the indentation are filled here so that the checks below have
  // something to lose; on an untouched document they would pass without proving anything.
  doc.GerarXML(false);
  doc.NomeArquivo = QStringLiteral("x.xml");
  doc.IdentarXML = true;

  TCFe ponto;
  PreencherCabecalho(ponto, v009);
  PreencherDispositivo(ponto);
  // Emit is compared whole and ClearSessao() keeps the tax regime, so ponto needs the regime that
  // the normal sale carries.
  ponto.Emit.cRegTrib = dfe::RTRegimeNormal;

  TCFe sessao = doc;
  sessao.ClearSessao();
  EXPECT_EQ(sessao.infCFe, ponto.infCFe);
  EXPECT_EQ(sessao.Emit, ponto.Emit);
  EXPECT_EQ(sessao.ide.CNPJ, doc.ide.CNPJ);
  EXPECT_EQ(sessao.ide.signAC, doc.ide.signAC);
  EXPECT_EQ(sessao.ide.numeroCaixa, 1);
  EXPECT_EQ(sessao.ide.nserieSAT, doc.ide.nserieSAT);
  EXPECT_EQ(sessao.ide.cUF, 35);
  EXPECT_EQ(sessao.ide.modelo, 59);
  EXPECT_EQ(sessao.ide.tpAmb, dfe::taHomologacao);
  // These fields belong to one sale although they sit in the same ide as the kept ones. A field
  // added to ide has to be put on one side or the other in ClearSessao().
  EXPECT_EQ(sessao.ide.nCFe, 0);
  EXPECT_EQ(sessao.ide.cNF, 0);
  EXPECT_EQ(sessao.ide.cDV, 0);
  EXPECT_TRUE(sessao.ide.dhEmi.EhZero());
  EXPECT_TRUE(sessao.ide.assinaturaQRCODE.isEmpty());
  EXPECT_EQ(sessao.Det.Count(), 0);
  EXPECT_EQ(sessao.Pagto.Count(), 0);
  EXPECT_TRUE(sessao.Pagto.vTroco.Zero());
  EXPECT_EQ(sessao.Dest, TDest{});
  EXPECT_EQ(sessao.Entrega, TEntrega{});
  EXPECT_EQ(sessao.Total, TTotal{});
  EXPECT_EQ(sessao.InfAdic, TInfAdic{});
  EXPECT_EQ(sessao.obsFisco.Count(), 0);
  EXPECT_EQ(sessao.signature, dfe::TSignature{});
  EXPECT_TRUE(sessao.XMLOriginal().isEmpty());
  EXPECT_TRUE(sessao.NomeArquivo.isEmpty());

  TCFe limpo = doc;
  limpo.Clear();
  // Equality leaves the writer's options out: limpo still has IdentarXML on, a new TCFe has it
  // off, and the two compare equal. So == does not tell whether two documents would be written
  // alike.
  EXPECT_TRUE(limpo == TCFe{});
  EXPECT_TRUE(limpo.IdentarXML) << "the writer's options are no part of the document";
}

TEST(ModeloCFe, ACopyIsDeepAndEqual) {
  TCFe doc;
  PreencherVendaSimples(doc, v010);
  TCFe copia = doc;
  EXPECT_TRUE(copia == doc);
  // The change is made deep down, in an observation of an item's product, because a list shared at
  // any level on that path would let it reach doc.
  copia.Det.Items(1).Prod.obsFiscoDet.Items(0).xTextoDet = QStringLiteral("outro");
  EXPECT_FALSE(copia == doc);
  EXPECT_EQ(doc.Det.Items(1).Prod.obsFiscoDet.Items(0).xTextoDet, QStringLiteral("1234567890"));
  TDetCollectionItem& item = copia.Det.Items(0);
  item.Clear();
  EXPECT_EQ(item.Prod.cANP, 0);
  EXPECT_EQ(item, TDetCollectionItem{});
}

// AsXMLString() returns the kept text if there is one and generates only if there is none. After
// an edit, the old text therefore keeps coming back until it is cleared, here by ClearSessao().
TEST(ModeloCFe, TheTextIsKeptUntilTheSaleIsCleared) {
  TCFe doc;
  PreencherVendaSimples(doc, v008);
  const QByteArray primeiro = doc.AsXMLString();
  EXPECT_EQ(doc.XMLOriginal(), primeiro);
  doc.Det.Items(0).Prod.xProd = QStringLiteral("Outra coisa");
  EXPECT_EQ(doc.AsXMLString(), primeiro) << "the kept text, whatever changed since";
  doc.ClearSessao();
  const QByteArray novo = doc.AsXMLString();
  EXPECT_NE(novo, primeiro);
  // The versao attribute shows that AsXMLString() writes the full form. It is 0.00 because no
  // device data was filled in, while versaoDadosEnt outlives ClearSessao() and still says 0.08.
  EXPECT_TRUE(novo.contains("versao=\"0.00\" versaoDadosEnt=\"0.08\"")) << "the whole document, generated anew";
  EXPECT_FALSE(novo.contains("<det "));
}

TEST(ModeloCFe, TheTextGoesThroughTheSystemCodePageIntoUTF8) {
  struct Caso {
    const char* texto;
    bool retirarAcentos;
    const char* bytes;
  };
  // The break after \xBA is needed: a hex escape takes every hex digit that follows, so the c and
  // the a of "car" would become part of it.
  const Caso casos[] = {
      {"Pão de açúcar", false, "<xProd>P\xC3\xA3o de a\xC3\xA7\xC3\xBA" "car</xProd>"},
      {"Pão de açúcar", true, "<xProd>Pao de acucar</xProd>"},
      {"Caf\xC3\xA9 \xE2\x82\xAC" " 5", false, "<xProd>Caf\xC3\xA9 \xE2\x82\xAC 5</xProd>"},  // the euro sign is in Windows-1252
      {"Ch\xC3\xA1 \xC4\x80 \xE4\xB8\xAD", false, "<xProd>Ch\xC3\xA1 ? ?</xProd>"},  // outside it: "?"
  };
  for (const Caso& c : casos) {
    TCFe doc;
    PreencherVendaCombustivel(doc, v008);
    doc.RetirarAcentos = c.retirarAcentos;
    doc.Det.Items(0).Prod.xProd = QString::fromUtf8(c.texto);
    const QByteArray xml = doc.GerarXML(true);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe>"));
    EXPECT_TRUE(xml.contains(c.bytes)) << xml.toStdString();
  }
}

TEST(ModeloCFe, SavingWritesTheTextWholeAndNothingForAnEmptyName) {
  QTemporaryDir pasta;
  TCFe doc;
  PreencherVendaSimples(doc, v009);
  const QString arquivo = pasta.filePath(QStringLiteral("cfe.xml"));

  // The empty name comes first, while the folder is empty and doc has no text, so that both can
  // show that nothing was done. True from SaveToFile() therefore does not prove that a file
  // exists.
  EXPECT_TRUE(doc.SaveToFile(QString()));
  EXPECT_TRUE(doc.XMLOriginal().isEmpty()) << "nothing generated for no file";
  EXPECT_TRUE(QDir(pasta.path()).isEmpty());

  QFile velho(arquivo);
  ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
  // Old content, so that the comparison below fails if the new text is appended instead of taking
  // its place.
  velho.write("um texto anterior, mais longo que nada\r\n");
  velho.close();
  EXPECT_TRUE(doc.SaveToFile(arquivo));
  EXPECT_EQ(doc.NomeArquivo, arquivo);
  QFile lido(arquivo);
  ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
  EXPECT_EQ(lido.readAll(), doc.AsXMLString()) << "replaced whole, no final line break";
  lido.close();

  // An empty text never replaces a file that is there; it creates one that is not.
  GravarArquivoCFe(arquivo, QByteArray());
  ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
  EXPECT_EQ(lido.readAll(), doc.AsXMLString());
  lido.close();
  const QString vazio = pasta.filePath(QStringLiteral("vazio.xml"));
  GravarArquivoCFe(vazio, QByteArray());
  EXPECT_TRUE(QFile::exists(vazio));
  EXPECT_EQ(QFileInfo(vazio).size(), 0);

  // A missing folder is not created, and the failure is the caller's.
  const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/cfe.xml"));
  EXPECT_THROW(doc.SaveToFile(semPasta), dfe::EVUVeDFeException);
  EXPECT_FALSE(QFile::exists(semPasta));
  // A failed save must leave NomeArquivo on the last file that was written.
  EXPECT_EQ(doc.NomeArquivo, arquivo);
}

// LoadFromFile() rebuilds the text from its lines and ends each with CR LF, the last one too. A
// lone LF before the ide tag is kept as CR LF, and a text without a final break gains one, so the
// kept text can differ from the file's bytes.
TEST(ModeloCFe, LoadingJoinsTheLinesAndHonoursAByteOrderMark) {
  QTemporaryDir pasta;
  TCFe origem;
  PreencherVendaSimples(origem, v008);
  PreencherDispositivo(origem);
  const QByteArray xml = origem.GerarXML(false);
  struct Caso {
    const char* nome;
    QByteArray bytes;
    QByteArray esperado;  // what the document keeps
    bool acentos;         // the names read with their accents
  };
  // Cutting off the declaration leaves the bytes in UTF-8 but takes away the only sign of it, so
  // the accented name comes out different from the one written.
  const QByteArray semDeclaracao = xml.mid(xml.indexOf("<CFe>"));
  const Caso casos[] = {
      {"utf8", xml, xml + "\r\n", true},
      {"lf", QByteArray(xml).replace("<ide>", "\n<ide>"), QByteArray(xml).replace("<ide>", "\r\n<ide>") + "\r\n", true},
      // With a mark the text goes on in the system code page, which the
      // UTF-8 declaration then cannot decode: it is read as Windows-1252.
      {"bom", "\xEF\xBB\xBF" + xml, txt::ToCp1252(QString::fromUtf8(xml)) + "\r\n", true},
      // No declaration: the system code page, whatever the bytes.
      {"sem declaracao", semDeclaracao, semDeclaracao + "\r\n", false},
  };
  for (const Caso& c : casos) {
    const QString arquivo = pasta.filePath(QString::fromLatin1(c.nome) + QStringLiteral(".xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    TCFe doc;
    EXPECT_TRUE(doc.LoadFromFile(arquivo));
    EXPECT_EQ(doc.NomeArquivo, arquivo);
    EXPECT_EQ(doc.XMLOriginal(), c.esperado) << c.nome;
    // The Id and the tags are plain ASCII and survive either decoding. The issuer's accented name
    // is what tells a right decoding from a wrong one.
    EXPECT_EQ(doc.infCFe.ID, origem.infCFe.ID) << c.nome;
    EXPECT_EQ(doc.Det.Count(), 2) << c.nome;
    EXPECT_EQ(doc.Emit.xNome == origem.Emit.xNome, c.acentos) << c.nome << ": " << doc.Emit.xNome.toStdString();
  }
  TCFe doc;
  EXPECT_THROW(doc.LoadFromFile(pasta.filePath(QStringLiteral("nenhum.xml"))), dfe::EVUVeDFeException);
}

TEST(ModeloCFe, ABatchCreatesDocumentsWithTheirInitialValues) {
  TLoteCFeCollection lote;
  TCFe& a = lote.New();
  // The first document is changed before the second is made, so b would show it if New() copied
  // its predecessor. The address check below also needs a to stay valid while the batch grows.
  a.ide.nCFe = 5;
  TCFe& b = lote.New();
  EXPECT_EQ(lote.Count(), 2);
  EXPECT_EQ(&lote.Items(0), &a);
  EXPECT_TRUE(b == TCFe{});
  EXPECT_EQ(b.ide.tpAmb, dfe::taHomologacao);
  lote.Clear();
  EXPECT_EQ(lote.Count(), 0);
}

}  // namespace
