// The NF-e INI form: reader precedence and defaults per section, the keys
// the writer writes, references, downloaders, the parties, the items and
// their sub-groups, the text's shape, refusals, and the round trip of the
// writer tests' documents.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "../dfe/apoio_dfe.h"
#include "apoio_nfe_completa.h"
#include "apoio_nfe_documentos.h"
#include "apoio_nfe_itens.h"
#include "fiscal/dfe/FormularioIni.h"
#include "fiscal/nfe/ExcecoesNFe.h"
#include "fiscal/nfe/NFeIni.h"
#include "fiscal/nfe/NotasFiscais.h"
#include "fiscal/nfe/VUVeNFe.h"
#include "platform/app/Clock.h"

using namespace kvtest;
using namespace vvnNFe;
using namespace kvtest::documentos;

namespace {

// Every line gets its CRLF, the last one too, so results of several calls can be joined with + and
// the next section header still starts on its own line. The literals are decoded as UTF-8, which
// keeps accented values such as Devolução intact on their way into the reader.
QString linhas(std::initializer_list<const char*> l) {
  QString t;
  for (const char* s : l) t += QString::fromUtf8(s) + QStringLiteral("\r\n");
  return t;
}

// Fixture shared by the reader and writer tests. It owns every component a test creates, so the
// TNFe and NotaFiscal references its helpers return stay usable until TearDown. A test can
// therefore hold a written document and the one read back from it at the same time.
class NFeIniTest : public ::testing::Test {
 protected:
  // The INI form is installed for the whole suite rather than per test, and TearDownTestSuite puts
  // an empty one in its place. Because that state lives outside the fixture, nothing here may rely
  // on the form before the suite starts or after it ends.
  static void SetUpTestSuite() { InstalarFormularioIniNFe(); }
  static void TearDownTestSuite() { DefinirFormularioIniNFe({}); }

  // The application clock is pinned to 19/12/2026 10:00:00, so anything that asks it for the
  // current time gets the same answer on every run. TearDown destroys the components first and
  // hands the clock back afterwards.
  void SetUp() override { app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); }); }
  void TearDown() override {
    componentes.clear();
    app::setClock({});
  }

  // Each call builds a separate component, so a test starts from an empty set of documents with no
  // leftovers from an earlier case. The configuration matters to the expected values: the
  // precedence table wants tpAmb to read 2 when the key is absent, and 2 is the code of the
  // taHomologacao set here.
  TVUVeNFe& Componente(TvvnModeloDF modelo = moNFe) {
    componentes.push_back(dfe::Criar<TVUVeNFe>());
    auto& c = componentes.back()->Configuracoes();
    c.Geral().setModeloDF(modelo);
    c.Geral().FormaEmissao = dfe::teContingencia;
    c.WebServices().Ambiente = dfe::taHomologacao;
    c.WebServices().setUF(QStringLiteral("SP"));
    // A manually chosen offset of -03:00 keeps dates with a time zone from depending on the zone
    // of the machine that runs the tests.
    c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
    c.Arquivos().Salvar = false;
    return *componentes.back();
  }

  // The text read into the only document of a new set.
  TNFe& Ler(const QString& ini) {
    // Loading also generates the XML, so a field seen through the returned reference may hold what
    // generation put there: an empty cEAN, for instance, comes out as SEM GTIN. EXPECT_TRUE is
    // used because the ASSERT macros need a function returning void; after a failed load the code
    // still goes on to index document 0. Input that is meant to raise has to go through Componente
    // and LoadFromIni instead.
    TVUVeNFe& c = Componente();
    EXPECT_TRUE(c.NotasFiscais().LoadFromIni(ini));
    return c.NotasFiscais()[0].NFe();
  }

  // A document of a new set filled by the caller, generated once (so it has its key).
  NotaFiscal& Nota(const std::function<void(TNFe&)>& preencher, TvvnModeloDF modelo = moNFe) {
    // The callback runs before GerarXML, so whatever it sets takes part in generation, and
    // generation may in turn complete or change it. A test that needs a value to survive
    // untouched, or wants to damage the key, must change the document after this returns.
    NotaFiscal& n = Componente(modelo).NotasFiscais().Add();
    preencher(n.NFe());
    n.GerarXML();
    return n;
  }

  // The written text, loaded back as an ini to look into.
  static std::unique_ptr<ini::IniMemoria> Escrito(const QString& texto) {
    // Parsing the written text again lets the writer tests ask for sections and keys by name
    // without going through the document reader, so a fault in that reader cannot hide one in the
    // writer. The caller owns the returned object.
    auto ini = std::make_unique<ini::IniMemoria>();
    dfe::CarregarIni(texto, *ini);
    return ini;
  }

  // Holding unique_ptr rather than the components themselves means that growing the vector moves
  // pointers only. A reference handed out by an earlier Componente call stays valid when a later
  // call adds another.
  std::vector<std::unique_ptr<TVUVeNFe>> componentes;
};

// Turns a date into text so that the tables can compare it as a string. The unset date shows as
// 30/12/1899 00:00:00, which is what the rows expect for date keys that are absent or empty.
QString data(const DataHora& d) { return dfe::FormatarDataHora(QString(), d); }

// ------------------------------------------------------------------ reader precedence

// One field of one section: every key alone gives the value (a later key
// present beside it loses), an earlier key present but empty wins with its
// empty value, and all absent give the default.
struct Precedencia {
  // A row is turned into several small INI texts by the loop of the test below. The expected
  // results are strings, so one table can mix numbers, dates, enumerations and plain text, each
  // converted by the row's own accessor.
  const char* secao;
  const char* base;  // lines the section needs to be read at all
  // Ordered from the strongest name to the weakest. The test depends on this order: it puts losing
  // values in the names after the one under test and expects an empty name to beat the one that
  // follows it.
  std::vector<const char*> chaves;
  // Raw text as it would stand in the INI, deliberately in varied forms: "3,10" and "1.234,5"
  // check decimal commas and thousands points, "31-05-2024" and "01.06.2024" check other date
  // separators.
  const char* valor;
  const char* lido;   // the value read back from `valor`
  // Used only when another name follows in chaves, because the check sets an empty key against a
  // filled one after it. A nullptr here skips the check, as in the cNF row.
  const char* vazio;  // what an empty value gives
  const char* padrao; // nullptr: the writer fills it in on generation
  // Picks the field out of the document read and renders it as text. Accessors for item fields
  // index Items(0) directly, so the row's base and outras must supply enough for that item and
  // sub-group to exist.
  std::function<QString(const TNFe&)> campo;
  const char* outras = "";  // other sections the field's group needs
};

// Smallest text that makes the reader create item 1. The two constants after it add the opening
// key of a DI or of a fuel group, since an addition is read under its DI, and CIDE and origComb
// under a fuel group with a product code. Each ends in CRLF so it can be appended after the
// section under test.
const char* const kItem = "[Produto001]\r\ncProd=1\r\n";
const char* const kItemDI = "[Produto001]\r\ncProd=1\r\n[DI001001]\r\nnDi=1\r\n";
const char* const kItemComb = "[Produto001]\r\ncProd=1\r\n[Combustivel001]\r\ncProdANP=1\r\n";
// Shortens the DI rows. It assumes that item 1 and its first DI exist, which those rows guarantee
// through nDi=1 or kItemDI.
const TDICollectionItem& di(const TNFe& n) { return n.Det.Items(0).Prod.DI.Items(0); }

TEST_F(NFeIniTest, PrecedenciaDasChavesEPadroesPorSecao) {
  // Wraps each lambda in the std::function that the struct expects, so the rows of the initializer
  // list can be written uniformly.
  const auto de = [](auto f) { return std::function<QString(const TNFe&)>(f); };
  const auto num = [](auto v) { return QString::number(v); };
  const std::vector<Precedencia> casos = {
      {"infNFe", "", {"versao", "Versao"}, "3,10", "3.1", "4", "4", de([](const TNFe& n) { return QString::number(n.infNFe.Versao); })},
      {"Identificacao", "", {"cNF", "Codigo"}, "40239871", "40239871", nullptr, nullptr, de([&](const TNFe& n) { return num(n.Ide.cNF); })},
      {"Identificacao", "", {"natOp", "NaturezaOperacao"}, "VENDA", "VENDA", "", "", de([](const TNFe& n) { return n.Ide.natOp; })},
      {"Identificacao", "", {"indPag", "FormaPag"}, "1", "1", "", "0", de([](const TNFe& n) { return IndicadorPagamentoToStr(n.Ide.indPag); })},
      {"Identificacao", "", {"mod", "Modelo"}, "55", "55", "65", "65", de([&](const TNFe& n) { return num(n.Ide.modelo); })},
      {"Identificacao", "", {"Serie"}, "7", "7", "1", "1", de([&](const TNFe& n) { return num(n.Ide.serie); })},
      {"Identificacao", "", {"nNF", "Numero"}, "99", "99", "0", "0", de([&](const TNFe& n) { return num(n.Ide.nNF); })},
      {"Identificacao", "", {"dhEmi", "dEmi", "Emissao"}, "31-05-2024 14:05:09", "31/05/2024 14:05:09", "30/12/1899 00:00:00", "30/12/1899 00:00:00", de([](const TNFe& n) { return data(n.Ide.dEmi); })},
      {"Identificacao", "", {"dhSaiEnt", "dSaiEnt", "Saida"}, "01.06.2024 08:30:00", "01/06/2024 08:30:00", "30/12/1899 00:00:00", "30/12/1899 00:00:00", de([](const TNFe& n) { return data(n.Ide.dSaiEnt); })},
      {"Identificacao", "", {"tpNF", "Tipo"}, "0", "0", "0", "1", de([](const TNFe& n) { return dfe::TipoNFeToStr(n.Ide.tpNF); })},
      {"Identificacao", "", {"tpEmis"}, "9", "9", "1", "2", de([](const TNFe& n) { return dfe::TipoEmissaoToStr(n.Ide.tpEmis); })},
      {"Identificacao", "", {"tpAmb"}, "1", "1", "1", "2", de([](const TNFe& n) { return dfe::TipoAmbienteToStr(n.Ide.tpAmb); })},
      {"Identificacao", "", {"verProc"}, "Integrador 2", "Integrador 2", "", "VUVeNFe", de([](const TNFe& n) { return n.Ide.verProc; })},
      {"Identificacao", "", {"indIntermed"}, "1", "1", "", "", de([](const TNFe& n) { return IndIntermedToStr(n.Ide.indIntermed); })},
      {"Emitente", "", {"CNPJ", "CNPJCPF", "CPF"}, "11222333000181", "11222333000181", "", "", de([](const TNFe& n) { return n.Emit.CNPJCPF; })},
      {"Emitente", "", {"xNome", "Razao"}, "BOM SABOR", "BOM SABOR", "", "", de([](const TNFe& n) { return n.Emit.xNome; })},
      {"Emitente", "", {"CRT"}, "1", "1", "1", "3", de([](const TNFe& n) { return CRTToStr(n.Emit.CRT); })},
      {"Emitente", "", {"xLgr", "Logradouro"}, "RUA A", "RUA A", "", "", de([](const TNFe& n) { return n.Emit.EnderEmit.xLgr; })},
      {"Emitente", "", {"cMun", "CidadeCod"}, "3550308", "3550308", "0", "0", de([&](const TNFe& n) { return num(n.Emit.EnderEmit.cMun); })},
      {"Emitente", "", {"cPais", "PaisCod"}, "1600", "1600", "1058", "1058", de([&](const TNFe& n) { return num(n.Emit.EnderEmit.cPais); })},
      {"Emitente", "", {"xPais", "Pais"}, "CHINA", "CHINA", "", "BRASIL", de([](const TNFe& n) { return n.Emit.EnderEmit.xPais; })},
      {"Emitente", "", {"Fone"}, "1133334444", "1133334444", "", "", de([](const TNFe& n) { return n.Emit.EnderEmit.fone; })},
      {"Destinatario", "", {"CNPJ", "CNPJCPF", "CPF"}, "11144477735", "11144477735", "", "", de([](const TNFe& n) { return n.Dest.CNPJCPF; })},
      {"Destinatario", "", {"xNome", "NomeRazao"}, "JOAO", "JOAO", "", "", de([](const TNFe& n) { return n.Dest.xNome; })},
      {"Destinatario", "", {"indIEDest"}, "9", "9", "1", "1", de([](const TNFe& n) { return dfe::indIEDestToStr(n.Dest.indIEDest); })},
      {"Destinatario", "", {"xPais", "Pais"}, "ARGENTINA", "ARGENTINA", "", "BRASIL", de([](const TNFe& n) { return n.Dest.EnderDest.xPais; })},
      {"Destinatario", "", {"xCpl", "Complemento"}, "SALA 5", "SALA 5", "", "", de([](const TNFe& n) { return n.Dest.EnderDest.xCpl; })},
      {"Avulsa", "CNPJ=11444777000161", {"vDAR"}, "1.234,5", "1234.5", "0", "0", de([](const TNFe& n) { return n.Avulsa.vDAR.ToString(); })},
      {"Avulsa", "CNPJ=11444777000161", {"dEmi"}, "02/05/2024", "02/05/2024 00:00:00", "30/12/1899 00:00:00", "30/12/1899 00:00:00", de([](const TNFe& n) { return data(n.Avulsa.dEmi); })},
      {"Retirada", "CNPJ=11444777000161", {"cPais", "PaisCod"}, "1600", "1600", "1058", "1058", de([&](const TNFe& n) { return num(n.Retirada.cPais); })},
      {"Retirada", "CNPJ=11444777000161", {"xPais", "Pais"}, "CHINA", "CHINA", "", "BRASIL", de([](const TNFe& n) { return n.Retirada.xPais; })},
      {"Entrega", "CPF=11144477735", {"xPais", "Pais"}, "CHINA", "CHINA", "", "BRASIL", de([](const TNFe& n) { return n.Entrega.xPais; })},
      {"Entrega", "CPF=11144477735", {"Fone"}, "219999", "219999", "", "", de([](const TNFe& n) { return n.Entrega.fone; })},
      {"Produto001", "", {"cProd", "Codigo"}, "A1", "A1", "", "", de([](const TNFe& n) { return n.Det.Items(0).Prod.cProd; })},
      {"Produto001", "cProd=A1", {"xProd", "Descricao"}, "PUDIM", "PUDIM", "", "", de([](const TNFe& n) { return n.Det.Items(0).Prod.xProd; })},
      {"Produto001", "cProd=A1", {"qCom", "Quantidade"}, "1,5", "1.5", "0", "0", de([](const TNFe& n) { return n.Det.Items(0).Prod.qCom.ToString(); })},
      {"Produto001", "cProd=A1", {"vUnCom", "ValorUnitario"}, "2.1234567891", "2.1234567891", "0.0000000000", "0.0000000000", de([](const TNFe& n) { return QString::number(n.Det.Items(0).Prod.vUnCom, 'f', 10); })},
      {"Produto001", "cProd=A1", {"vDesc", "ValorDesconto"}, "0.5", "0.5", "0", "0", de([](const TNFe& n) { return n.Det.Items(0).Prod.vDesc.ToString(); })},
      {"Produto001", "cProd=A1", {"indTot"}, "0", "0", "0", "1", de([](const TNFe& n) { return IndicadorTotalToStr(n.Det.Items(0).Prod.IndTot); })},
      {"Produto001", "cProd=A1", {"vTotTrib"}, "3.45", "3.45", "0", "0", de([](const TNFe& n) { return n.Det.Items(0).Imposto.vTotTrib.ToString(); })},
      {"DI001001", "nDi=1", {"dDi", "DataRegistroDI"}, "02/05/2024", "02/05/2024 00:00:00", "30/12/1899 00:00:00", "30/12/1899 00:00:00", de([](const TNFe& n) { return data(di(n).dDi); }), kItem},
      {"DI001001", "nDi=1", {"xLocDesemb", "LocalDesembaraco"}, "SANTOS", "SANTOS", "", "", de([](const TNFe& n) { return di(n).xLocDesemb; }), kItem},
      {"DI001001", "nDi=1", {"UFDesemb", "UFDesembaraco"}, "SP", "SP", "", "", de([](const TNFe& n) { return di(n).UFDesemb; }), kItem},
      {"DI001001", "nDi=1", {"dDesemb", "DataDesembaraco"}, "10/05/2024", "10/05/2024 00:00:00", "30/12/1899 00:00:00", "30/12/1899 00:00:00", de([](const TNFe& n) { return data(di(n).dDesemb); }), kItem},
      {"DI001001", "nDi=1", {"cExportador", "CodigoExportador"}, "EXP", "EXP", "", "", de([](const TNFe& n) { return di(n).cExportador; }), kItem},
      {"DI001001", "nDi=1", {"tpViaTransp"}, "7", "7", "", "1", de([](const TNFe& n) { return TipoViaTranspToStr(di(n).tpViaTransp); }), kItem},
      {"LADI001001001", "nAdicao=1", {"cFabricante", "CodigoFabricante"}, "FAB", "FAB", "", "", de([](const TNFe& n) { return di(n).adi.Items(0).cFabricante; }), kItemDI},
      {"LADI001001001", "nAdicao=1", {"vDescDI", "DescontoADI"}, "1,25", "1.25", "0", "0", de([](const TNFe& n) { return di(n).adi.Items(0).vDescDI.ToString(); }), kItemDI},
      {"LADI001001001", "nAdicao=1", {"nSeqAdi"}, "4", "4", "1", "1", de([&](const TNFe& n) { return num(di(n).adi.Items(0).nSeqAdi); }), kItemDI},
      {"Veiculo001", "Chassi=9BW", {"Cilin", "CM3"}, "1600", "1600", "", "", de([](const TNFe& n) { return n.Det.Items(0).Prod.veicProd.Cilin; }), kItem},
      {"Veiculo001", "Chassi=9BW", {"CMT", "CMKG"}, "2.5", "2.5", "", "", de([](const TNFe& n) { return n.Det.Items(0).Prod.veicProd.CMT; }), kItem},
      {"Veiculo001", "Chassi=9BW", {"tpOP"}, "1", "1", "", "0", de([](const TNFe& n) { return TipoOperacaoToStr(n.Det.Items(0).Prod.veicProd.tpOP); }), kItem},
      {"Veiculo001", "Chassi=9BW", {"condVeic"}, "3", "3", "", "1", de([](const TNFe& n) { return CondicaoVeiculoToStr(n.Det.Items(0).Prod.veicProd.condVeic); }), kItem},
      {"Arma001001", "nSerie=S", {"tpArma"}, "1", "1", "", "0", de([](const TNFe& n) { return TipoArmaToStr(n.Det.Items(0).Prod.arma.Items(0).tpArma); }), kItem},
      {"Combustivel001", "cProdANP=1", {"UFCons"}, "PR", "PR", "", "", de([](const TNFe& n) { return n.Det.Items(0).Prod.comb.UFcons; }), kItem},
      {"CIDE001", "", {"qBCprod"}, "40", "40", "0", "0", de([](const TNFe& n) { return n.Det.Items(0).Prod.comb.CIDE.qBCProd.ToString(); }), kItemComb},
      {"origComb00101", "cUFOrig=35", {"indImport"}, "1", "1", "", "0", de([](const TNFe& n) { return IndImportToStr(n.Det.Items(0).Prod.comb.origComb.Items(0).indImport); }), kItemComb},
  };
  // The text # equals none of the expected values in the table, so a reader that took the wrong
  // name would not pass by chance.
  const QString outro = QStringLiteral("#");  // a later key's value that must lose
  for (const Precedencia& c : casos) {
    // Builds one document: the section under test with its base lines, the lines of the current
    // check, then the version section and the companion sections. Order in the text plays no part
    // in the lookup, so the companions can come last.
    const auto texto = [&](const QString& corpo) {
      // The infNFe section keeps the layout fixed unless the case is about it.
      QString t = QStringLiteral("[") + QString::fromLatin1(c.secao) + QStringLiteral("]\r\n") +
                  QString::fromLatin1(c.base) + QStringLiteral("\r\n") + corpo;
      // Without a version of its own each document would take the default layout. Pinning 4.00
      // keeps the other rows independent of that default, while the infNFe row has to be left
      // alone because the version is the very thing it reads.
      if (QString::fromLatin1(c.secao) != QLatin1String("infNFe")) t += linhas({"[infNFe]", "Versao=4.00"});
      return t + QString::fromLatin1(c.outras);
    };
    const QString nome = QString::fromLatin1(c.secao) + QLatin1Char('.') + QString::fromLatin1(c.chaves[0]);
    if (c.padrao) {
      // A key that no reader looks for stands in for the missing ones, so the section is present
      // and has a line while the field under test is absent. The product rows do not need it, as
      // their base already has a line.
      const QString base = QString::fromLatin1(c.secao).startsWith(QLatin1String("Produto")) ? QString() : QStringLiteral("Nada=1\r\n");
      // Leaves out the cProd row, whose base is empty. With neither cProd nor Codigo the reader
      // stops before creating the item, and the accessor would index an item that does not exist.
      if (QString::fromLatin1(c.secao) != QLatin1String("Produto001") || *c.base) {
        EXPECT_EQ(c.campo(Ler(texto(base))), QString::fromUtf8(c.padrao)) << "ausentes: " << nome.toStdString();
      }
    }
    // One pass per accepted name. For dhEmi, dEmi and Emissao the first text has dhEmi with the
    // date and # in the other two, the second has dEmi with the date and # in Emissao, and the
    // third has Emissao alone. Each must give the same date, so the stronger name wins and each
    // weaker one works when those before it are absent.
    for (std::size_t i = 0; i < c.chaves.size(); ++i) {
      QString corpo = QString::fromLatin1(c.chaves[i]) + QLatin1Char('=') + QString::fromUtf8(c.valor) + QStringLiteral("\r\n");
      for (std::size_t j = i + 1; j < c.chaves.size(); ++j) corpo += QString::fromLatin1(c.chaves[j]) + QLatin1Char('=') + outro + QStringLiteral("\r\n");
      EXPECT_EQ(c.campo(Ler(texto(corpo))), QString::fromUtf8(c.lido)) << nome.toStdString() << " pela chave " << c.chaves[i];
      // Shows that presence, not content, decides between two names. With xPais left empty and
      // Pais=CHINA the emitter's country reads as empty: the second name is not consulted, and
      // BRASIL, the default for absent keys, is not applied either.
      if (i + 1 < c.chaves.size() && c.vazio) {
        const QString vazio = QString::fromLatin1(c.chaves[i]) + QStringLiteral("=\r\n") + QString::fromLatin1(c.chaves[i + 1]) +
                              QLatin1Char('=') + QString::fromUtf8(c.valor) + QStringLiteral("\r\n");
        EXPECT_EQ(c.campo(Ler(texto(vazio))), QString::fromUtf8(c.vazio)) << nome.toStdString() << " vazia vence " << c.chaves[i];
      }
    }
  }
}

// LoadFromIni takes either a file name or the INI text itself. This test covers the first form
// with an existing and a missing file, and the refusal of an empty argument with a message of its
// own.
TEST_F(NFeIniTest, ArquivoINIEArquivoAusente) {
  kvtest::PastaProgramaTeste pasta;  // files are read from the program folder only
  const QString nome = pasta.filePath(QStringLiteral("nota.ini"));
  QFile f(nome);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(linhas({"[Identificacao]", "natOp=Devolução", "[Produto001]", "cProd=9"}).toUtf8());
  // Closing flushes the buffered bytes to disk. Without it the reader could open the file before
  // its content is there.
  f.close();
  const TNFe& n = Ler(nome);
  EXPECT_EQ(n.Ide.natOp, u8("Devolução"));
  EXPECT_EQ(n.Det.Count(), 1);

  TVUVeNFe& c = Componente();
  const QString ausente = pasta.filePath(QStringLiteral("outra.ini"));
  // The argument ends in .ini and has no section in it, and the expected message shows it was
  // taken as a file to look for rather than as INI text. The full path is part of the message.
  EXPECT_EQ(mensagem([&] { c.NotasFiscais().LoadFromIni(ausente); }), u8("Arquivo: ") + ausente + u8(" não encontrado."));
  EXPECT_EQ(mensagem([&] { c.NotasFiscais().LoadFromIni(QString()); }), u8("String INI informada não é válida."));
}

// Alternative section names are chosen whole, not key by key. Once Identificacao exists, nothing
// is borrowed from ide, and dest is shut out by Destinatario in the same way. That is why nNF is 0
// and IE is empty even though the weaker sections supply both.
TEST_F(NFeIniTest, IdentificacaoEscondeIdeEEmitenteEscondeEmit) {
  TNFe& a = Ler(linhas({"[Identificacao]", "natOp=VENDA", "[ide]", "natOp=OUTRA", "nNF=55", "[emit]", "xNome=EMIT",
                        "[Destinatario]", "xNome=D1", "[dest]", "xNome=D2", "IE=ISENTO"}));
  EXPECT_EQ(a.Ide.natOp, u8("VENDA"));
  EXPECT_EQ(a.Ide.nNF, 0);  // the ide section is not looked at at all
  // Here emit has no Emitente beside it, so the short name is the one that gets read.
  EXPECT_EQ(a.Emit.xNome, u8("EMIT"));
  EXPECT_EQ(a.Dest.xNome, u8("D1"));
  EXPECT_EQ(a.Dest.IE, QString());
  // The same ide lines without Identificacao are read in full, which shows that the values above
  // were lost to precedence and not to an unknown section name.
  TNFe& b = Ler(linhas({"[ide]", "natOp=OUTRA", "nNF=55"}));
  EXPECT_EQ(b.Ide.natOp, u8("OUTRA"));
  EXPECT_EQ(b.Ide.nNF, 55);
}

// Covers the emitter fields whose result depends on more than one key: the address number that
// falls back to SEM NUMERO, the state code taken from cUF or else from the UF abbreviation, and
// the city of the taxable event, which may come from three places.
TEST_F(NFeIniTest, EmitenteNumeroComplementoEstadoEMunicipioDoFatoGerador) {
  struct Caso {
    const char* nome;
    QString ini;
    const char* nro;
    const char* xCpl;
    int cUF;
    int cMunFG;
  };
  // Worked cases. UF=RJ gives 33, UF=MG with cUF=31 gives 31, and UF=SP with cUF=41 gives 41
  // because the emitter's number beats its abbreviation. For cMunFG the identification comes
  // first, so 3550308 stays although the emitter says 1; then the emitter's own cMunFG, 3106200
  // over its cMun; then cMun or CidadeCod. An empty nro still hides Numero=12, yet an empty number
  // is not stored, which leaves SEM NUMERO.
  const Caso casos[] = {
      {"ausentes mantêm o que havia", linhas({"[Emitente]", "UF=RJ", "cMun=3304557"}), "SEM NUMERO", "", 33, 3304557},
      {"nro vazio vence Numero, mas vazio mantém", linhas({"[Emitente]", "nro=", "Numero=12", "Complemento=FUNDOS", "UF=SP"}),
       "SEM NUMERO", "FUNDOS", 35, 0},
      {"Numero na falta de nro", linhas({"[Emitente]", "Numero=12", "UF=MG", "cUF=31"}), "12", "", 31, 0},
      {"cUF do emitente vence a sigla", linhas({"[Emitente]", "UF=SP", "cUF=41"}), "SEM NUMERO", "", 41, 0},
      {"sigla desconhecida dá 0", linhas({"[Emitente]", "UF=XX"}), "SEM NUMERO", "", 0, 0},
      {"cMunFG da identificação fica", linhas({"[Identificacao]", "cMunFG=3550308", "[Emitente]", "cMun=3304557", "cMunFG=1"}),
       "SEM NUMERO", "", 0, 3550308},
      {"cMunFG do emitente", linhas({"[Emitente]", "cMun=3304557", "cMunFG=3106200"}), "SEM NUMERO", "", 0, 3106200},
      {"CidadeCod do emitente", linhas({"[Emitente]", "CidadeCod=3304557"}), "SEM NUMERO", "", 0, 3304557},
  };
  for (const Caso& c : casos) {
    TNFe& n = Ler(c.ini);
    EXPECT_EQ(n.Emit.EnderEmit.nro, u8(c.nro)) << c.nome;
    EXPECT_EQ(n.Emit.EnderEmit.xCpl, u8(c.xCpl)) << c.nome;
    EXPECT_EQ(n.Ide.cUF, c.cUF) << c.nome;
    EXPECT_EQ(n.Ide.cMunFG, c.cMunFG) << c.nome;
  }
}

// Avulsa, Retirada and Entrega are read only when their tax number is there to open them. Any
// other key in the section, such as xOrgao or xLgr, has no effect by itself.
TEST_F(NFeIniTest, GruposCondicionaisDaCabeca) {
  TNFe& sem = Ler(linhas({"[Avulsa]", "CNPJ=", "xOrgao=SEFAZ", "[Retirada]", "CNPJ=", "CPF=11144477735", "xLgr=RUA",
                          "[Entrega]", "xLgr=RUA B"}));
  EXPECT_EQ(sem.Avulsa.xOrgao, QString());
  EXPECT_EQ(sem.Retirada.xLgr, QString());  // the first present key, empty, decides
  // The country default of 1058 belongs to reading the group. A skipped group stays at its initial
  // 0, so the two states can be told apart.
  EXPECT_EQ(sem.Retirada.cPais, 0);
  EXPECT_EQ(sem.Entrega.xLgr, QString());
  // The same groups with their opening key filled. Retirada is opened through CNPJCPF and then
  // receives the default country, while Entrega stays shut because of an empty CNPJ line beside a
  // good CPF.
  TNFe& com = Ler(linhas({"[Avulsa]", "CNPJ=11444777000161", "xOrgao=SEFAZ", "dPag=10/05/2024", "[Retirada]",
                          "CNPJCPF=11144477735", "xLgr=RUA", "[Entrega]", "CPF=11144477735", "CNPJ=", "xLgr=RUA B"}));
  EXPECT_EQ(com.Avulsa.xOrgao, u8("SEFAZ"));
  EXPECT_EQ(com.Avulsa.dPag, DataHora(2024, 5, 10));
  EXPECT_EQ(com.Retirada.xLgr, u8("RUA"));
  EXPECT_EQ(com.Retirada.cPais, 1058);
  EXPECT_EQ(com.Retirada.xPais, u8("BRASIL"));
  EXPECT_EQ(com.Entrega.xLgr, QString());  // CNPJ present but empty wins over CPF
}

// ------------------------------------------------------------------ references and downloaders

TEST_F(NFeIniTest, DocumentosReferenciados) {
  const QString chave = ChaveValida(55);
  // Each case supplies its own checks, because the references to inspect differ in kind and
  // number.
  struct Caso {
    const char* nome;
    QString ini;
    std::function<void(const TNFrefCollection&)> conferir;
  };
  // A given Tipo selects what is read: under nfe both NF-e keys are taken and refCTe is ignored,
  // and the comparison ignores case. SAT is handled as an NF-e reference. With no type, or with
  // FIM as the type, the keys present decide. The list ends at the first number whose section is
  // absent or offers neither a type nor a filled known key, so a gap at 002 hides 003.
  const Caso casos[] = {
      {"tipo dado", linhas({"[NFref001]", "Tipo=nfe", "refNFe=K1", "refNFeSig=K2", "refCTe=X"}),
       [](const TNFrefCollection& r) {
         ASSERT_EQ(r.Count(), 1);
         EXPECT_EQ(r.Items(0).refNFe, u8("K1"));
         EXPECT_EQ(r.Items(0).refNFeSig, u8("K2"));
         EXPECT_EQ(r.Items(0).refCTe, QString());
       }},
      {"SAT lido como NF-e", linhas({"[NFref001]", "Tipo=SAT", "refNFe=K9"}),
       [](const TNFrefCollection& r) {
         ASSERT_EQ(r.Count(), 1);
         EXPECT_EQ(r.Items(0).refNFe, u8("K9"));
       }},
      {"tipos deduzidos na ordem das chaves",
       linhas({"[NFref001]", "refNFeSig=S1", "CNPJ=1", "[NFref002]", "refCTe=C1", "IE=1", "[NFref003]", "nECF=5", "nCOO=9",
               "ModECF=2C", "IE=1", "[NFref004]", "IE=ISENTO", "CPF=52998224725", "mod=04", "CNPJ=", "[NFref005]",
               "CNPJ=11444777000161", "Modelo=1", "nNF=12", "[NFref006]", "Tipo=FIM", "refNFe=K6"}),
       [](const TNFrefCollection& r) {
         // Each entry carries a second key that would point to another type, to fix the order of
         // deduction. A signature key beats CNPJ, refCTe beats IE, nECF beats IE, and IE beats
         // CNPJ; CNPJ with no IE means a model 1 note. In entry 6 the FIM type does not end the
         // list and the NF-e key is still read.
         ASSERT_EQ(r.Count(), 6);
         EXPECT_EQ(r.Items(0).refNFeSig, u8("S1"));
         EXPECT_EQ(r.Items(0).RefNF.CNPJ, QString());
         EXPECT_EQ(r.Items(1).refCTe, u8("C1"));
         EXPECT_EQ(r.Items(1).RefNFP.IE, QString());
         EXPECT_EQ(r.Items(2).RefECF.nECF, u8("5"));
         EXPECT_EQ(r.Items(2).RefECF.modelo, ECFModRef2C);
         EXPECT_EQ(r.Items(3).RefNFP.IE, u8("ISENTO"));
         EXPECT_EQ(r.Items(3).RefNFP.CNPJCPF, QString());  // CNPJ present and empty wins
         EXPECT_EQ(r.Items(3).RefNFP.modelo, u8("04"));
         EXPECT_EQ(r.Items(4).RefNF.CNPJ, u8("11444777000161"));
         EXPECT_EQ(r.Items(4).RefNF.modelo, 1);
         EXPECT_EQ(r.Items(4).RefNF.nNF, 12);
         EXPECT_EQ(r.Items(5).refNFe, u8("K6"));
       }},
      {"a chave modelo do ECF não é lida", linhas({"[NFref001]", "Tipo=ECF", "modelo=2D", "nECF=1", "nCOO=2"}),
       [](const TNFrefCollection& r) {
         ASSERT_EQ(r.Count(), 1);
         EXPECT_EQ(r.Items(0).RefECF.modelo, ECFModRefVazio);
         EXPECT_EQ(r.Items(0).RefECF.nCOO, u8("2"));
       }},
      {"só o tipo NFe", linhas({"[NFref001]", "Tipo=NFe", "[NFref002]", "Tipo=NFA", "refNFe=K"}),
       [](const TNFrefCollection& r) {
         // A type is enough to create an entry. NFe without any key and the unknown NFA each
         // count, so the list has two items, both equal to a freshly built one.
         ASSERT_EQ(r.Count(), 2);
         EXPECT_TRUE(r.Items(0) == TNFrefCollectionItem());
         EXPECT_TRUE(r.Items(1) == TNFrefCollectionItem());  // an unknown type stays empty
       }},
      {"seção sem tipo nem chaves encerra a lista",
       linhas({"[NFref001]", "Tipo=", "refNFe=", "Outra=1", "[NFref002]", "refNFe=K2"}),
       [](const TNFrefCollection& r) { EXPECT_EQ(r.Count(), 0); }},
      {"lacuna encerra", linhas({"[NFRef001]", "refCTe=C", "[NFref003]", "refCTe=D"}),
       [](const TNFrefCollection& r) { EXPECT_EQ(r.Count(), 1); }},
  };
  for (const Caso& c : casos) {
    // Names the case in any failure raised inside the checking lambda, which has no access to the
    // name itself. The ASSERT_EQ on the count inside those lambdas leaves only the lambda, so the
    // remaining cases still run.
    SCOPED_TRACE(c.nome);
    c.conferir(Ler(c.ini).Ide.NFref);
  }
  (void)chave;
}

TEST_F(NFeIniTest, AutorizadosAoDownload) {
  struct Caso {
    const char* nome;
    QString ini;
    QStringList esperados;
  };
  // For each position the reader tries the three-digit section and, if it yields no digits, the
  // two-digit one. In the third case autXML001 has an empty CNPJ that hides its CPF, so position 1
  // comes from autXML01. In the last case ISENTO holds no digit, position 1 gives nothing, and the
  // valid second entry is not reached. Punctuation is stripped, so 11.444.777/0001-61 is stored as
  // 11444777000161.
  const Caso casos[] = {
      {"pontuação removida, 3 e 2 dígitos",
       linhas({"[autXML001]", "CNPJ=11.444.777/0001-61", "[autXML02]", "CPF=111.444.777-35", "[autXML003]", "CNPJCPF=52998224725"}),
       {u8("11444777000161"), u8("11144477735"), u8("52998224725")}},
      {"3 dígitos antes de 2", linhas({"[autXML001]", "CPF=11144477735", "[autXML01]", "CPF=52998224725"}), {u8("11144477735")}},
      {"CNPJ vazio vence CPF e cai para 2 dígitos", linhas({"[autXML001]", "CNPJ=", "CPF=11144477735", "[autXML01]", "CPF=52998224725"}),
       {u8("52998224725")}},
      {"sem dígito encerra", linhas({"[autXML01]", "CNPJ=ISENTO", "[autXML02]", "CNPJ=11444777000161"}), {}},
  };
  for (const Caso& c : casos) {
    const TNFe& n = Ler(c.ini);
    QStringList lidos;
    for (const auto& a : n.autXML) lidos << a.CNPJCPF;
    EXPECT_EQ(lidos, c.esperados) << c.nome;
  }
}

// ------------------------------------------------------------------ items

TEST_F(NFeIniTest, FimDaListaDeItens) {
  struct Caso {
    const char* nome;
    QString ini;
    QStringList codigos;
  };
  // Two separate lookups are at work. The end test looks at Codigo before cProd, while the stored
  // code prefers cProd over Codigo. Codigo=FIM therefore stops at item 2 in spite of cProd=B, and
  // an empty Codigo lets cProd=FIM through as an ordinary code. In the first case item 3 has
  // neither key, so item 4 is never reached.
  const Caso casos[] = {
      {"código vazio segue, ausente para",
       linhas({"[Produto001]", "cProd=", "[det002]", "Codigo=B", "[Produto003]", "xProd=SEM CODIGO", "[Produto004]", "cProd=D"}),
       {QString(), u8("B")}},
      {"Produto vence det", linhas({"[Produto001]", "cProd=P", "[det001]", "cProd=D"}), {u8("P")}},
      {"Codigo FIM encerra mesmo com cProd", linhas({"[Produto001]", "cProd=A", "[Produto002]", "Codigo=FIM", "cProd=B"}),
       {u8("A")}},
      {"Codigo vazio vence cProd FIM no teste de fim", linhas({"[Produto001]", "Codigo=", "cProd=FIM"}), {u8("FIM")}},
  };
  for (const Caso& c : casos) {
    const TNFe& n = Ler(c.ini);
    QStringList lidos;
    for (const auto& d : n.Det) lidos << d.Prod.cProd;
    EXPECT_EQ(lidos, c.codigos) << c.nome;
    // Item numbers follow the position in the list from 1, and the code of each item has no
    // influence on them.
    for (int i = 0; i < n.Det.Count(); ++i) EXPECT_EQ(n.Det.Items(i).Prod.nItem, i + 1) << c.nome;
  }
}

// The taxable unit, quantity and price fall back to the commercial ones, but not under the same
// condition: a quantity or price falls back when its text is absent, empty or unreadable, a unit
// only when its key is absent.
TEST_F(NFeIniTest, ProdutoUnidadeEValoresTributaveisECodigosDeBarras) {
  const TNFe& n = Ler(linhas({"[Produto001]", "cProd=1", "uCom=CX", "qCom=2", "vUnCom=3.5", "cEAN=789", "nItem=9",
                              "[Produto002]", "cProd=2", "uCom=CX", "uTrib=UN", "qCom=2", "qTrib=abc", "vUnCom=3.5",
                              "vUnTrib=", "cEAN=", "EAN=123", "cEANTrib=", "[Produto003]", "cProd=3", "uTrib=",
                              "qTrib=24", "vUnTrib=0,25"}));
  ASSERT_EQ(n.Det.Count(), 3);
  const TProd& a = n.Det.Items(0).Prod;
  // The text says nItem=9. The reader ignores it and uses the position, so an item that was moved
  // or removed cannot leave a wrong number behind.
  EXPECT_EQ(a.nItem, 1);
  // With no uTrib, qTrib or vUnTrib the three are copied from CX, 2 and 3.5.
  EXPECT_EQ(a.uTrib, u8("CX"));
  EXPECT_EQ(a.qTrib, moeda(2));
  EXPECT_EQ(a.vUnTrib, 3.5);
  EXPECT_EQ(a.cEAN, u8("789"));
  const TProd& b = n.Det.Items(1).Prod;
  EXPECT_EQ(b.uTrib, u8("UN"));
  EXPECT_EQ(b.qTrib, moeda(2));  // unreadable: the commercial quantity
  // Here the key is present but empty, and the commercial price still applies.
  EXPECT_EQ(b.vUnTrib, 3.5);
  // Empty barcodes leave what the generation put there.
  EXPECT_EQ(b.cEAN, u8("SEM GTIN"));
  EXPECT_EQ(b.cEANTrib, u8("SEM GTIN"));
  const TProd& c = n.Det.Items(2).Prod;
  // An empty uTrib line counts as an answer and leaves the unit empty, in contrast to the empty
  // price of item 2. The quantity 24 and the price 0,25 are then read as given, the comma being
  // accepted as the decimal sign.
  EXPECT_EQ(c.uTrib, QString());
  EXPECT_EQ(c.qTrib, moeda(24));
  EXPECT_EQ(c.vUnTrib, 0.25);
}

// Each list of an item ends at its own test; FIM ends only the lists that say so.
TEST_F(NFeIniTest, FimDeCadaSubgrupoDoItem) {
  struct Caso {
    const char* nome;
    QString secoes;
    std::function<int(const TDetCollectionItem&)> contar;
    int esperado;
  };
  const auto cred = [](const TDetCollectionItem& d) { return d.Prod.CredPresumido.Count(); };
  const auto nve = [](const TDetCollectionItem& d) { return d.Prod.NVE.Count(); };
  const auto rastro = [](const TDetCollectionItem& d) { return d.Prod.rastro.Count(); };
  const auto di = [](const TDetCollectionItem& d) { return d.Prod.DI.Count(); };
  // Returns -1 when no DI was read, so a lost DI cannot be taken for a DI that has no additions.
  const auto adi = [](const TDetCollectionItem& d) { return d.Prod.DI.Count() ? d.Prod.DI.Items(0).adi.Count() : -1; };
  const auto exp = [](const TDetCollectionItem& d) { return d.Prod.detExport.Count(); };
  const auto med = [](const TDetCollectionItem& d) { return d.Prod.med.Count(); };
  const auto arma = [](const TDetCollectionItem& d) { return d.Prod.arma.Count(); };
  const auto orig = [](const TDetCollectionItem& d) { return d.Prod.comb.origComb.Count(); };
  // Builds gCred0011 to gCred0019. The name is the item in three digits followed by the entry in a
  // single digit, which is why nine is the last entry the form can number and gCred00110 is not
  // read as a tenth.
  QString nove;
  for (int m = 1; m <= 9; ++m) nove += QStringLiteral("[gCred001%1]\r\ncCredPresumido=C%1\r\n").arg(m);
  // FIM as a value is an ordinary code for gCred and NVE, and an end mark for additions,
  // medicines, weapons and fuel origins. Export entries end only when nDraw, nRE and chNFe are
  // each empty or FIM, so entry 2 with chNFe=K and nRE=FIM stays and entry 3 stops the list. A DI
  // is closed by an empty NumeroDI even if nDi is filled. Fuel origins use two digits for the
  // entry: origComb00101 is item 001, origin 01.
  const Caso casos[] = {
      {"gCred: FIM é um código", linhas({"[gCred0011]", "cCredPresumido=FIM", "[gCred0012]", "cCredPresumido="}), cred, 1},
      {"gCred: um dígito, o nono é gCred0019 e não há décimo", nove + linhas({"[gCred00110]", "cCredPresumido=X"}), cred, 9},
      {"NVE: vazio encerra", linhas({"[NVE001001]", "NVE=FIM", "[NVE001002]", "NVE=", "[NVE001003]", "NVE=C"}), nve, 1},
      {"rastro: ausente encerra", linhas({"[Rastro001001]", "nLote=L1", "[rastro001002]", "qLote=1", "[rastro001003]", "nLote=L3"}), rastro, 1},
      {"DI: NumeroDI vazio vence nDi", linhas({"[DI001001]", "nDi=1", "[DI001002]", "NumeroDI=", "nDi=2"}), di, 1},
      {"DI: nDi na falta de NumeroDI", linhas({"[DI001001]", "nDi=1", "[DI001002]", "nDi=2"}), di, 2},
      {"adição: FIM encerra", linhas({"[DI001001]", "nDi=1", "[LADI001001001]", "nAdicao=1", "[adi001001002]", "NumeroAdicao=2",
                                      "[LADI001001003]", "nAdicao=FIM", "[LADI001001004]", "nAdicao=4"}), adi, 2},
      {"detExport: as três chaves vazias ou FIM", linhas({"[detExport001001]", "nRE=1", "[detExport001002]", "chNFe=K",
                                                          "nRE=FIM", "[detExport001003]", "nDraw=FIM", "nRE=", "chNFe=FIM"}), exp, 2},
      {"medicamento: FIM encerra", linhas({"[Medicamento001001]", "cProdANVISA=1", "[med001002]", "cProdANVISA=2",
                                           "[Medicamento001003]", "cProdANVISA=FIM"}), med, 2},
      {"medicamento: sem código ANVISA não é lido", linhas({"[med001001]", "nLote=L1", "vPMC=10"}), med, 0},
      {"arma: FIM encerra", linhas({"[Arma001001]", "nSerie=A", "[Arma001002]", "nSerie=FIM", "[Arma001003]", "nSerie=C"}), arma, 1},
      {"origem do combustível: dois dígitos", linhas({"[Combustivel001]", "cProdANP=320102001", "[origComb00101]", "cUFOrig=35",
                                                      "[origComb00102]", "cUFOrig=FIM", "[origComb001003]", "cUFOrig=41"}), orig, 1},
  };
  for (const Caso& c : casos) {
    // The product lines in front are the same for every case, so the count that comes back depends
    // on the sub-group sections alone.
    const TNFe& n = Ler(linhas({"[Produto001]", "cProd=1"}) + c.secoes);
    ASSERT_EQ(n.Det.Count(), 1) << c.nome;
    EXPECT_EQ(c.contar(n.Det.Items(0)), c.esperado) << c.nome;
  }
}

// The choice between LADI and adi is made for each addition separately, so one DI can take its
// first addition from one name and its second from the other.
TEST_F(NFeIniTest, AdicaoLADIVenceAdiESequenciaPelaPosicao) {
  // The digits nest: DI001001 is item 1, DI 1, and LADI001001001 adds addition 1. Addition 1
  // exists under both names and comes from LADI with number 7. Addition 2 exists only as adi and
  // is read through the older key names, the blanks around 9 being trimmed before conversion.
  const TNFe& n = Ler(linhas({"[Produto001]", "cProd=1", "[DI001001]", "NumeroDI=DI1", "dDi=02/05/2024", "[LADI001001001]",
                              "nAdicao=7", "cFabricante=LADI", "[adi001001001]", "nAdicao=8", "cFabricante=ADI",
                              "[adi001001002]", "NumeroAdicao= 9 ", "CodigoFabricante=F2", "DescontoADI=1,5", "nSeqAdi=x"}));
  const TDICollectionItem& di = n.Det.Items(0).Prod.DI.Items(0);
  EXPECT_EQ(di.nDi, u8("DI1"));
  EXPECT_EQ(di.dDi, DataHora(2024, 5, 2));
  ASSERT_EQ(di.adi.Count(), 2);
  EXPECT_EQ(di.adi.Items(0).nAdicao, 7);
  EXPECT_EQ(di.adi.Items(0).cFabricante, u8("LADI"));
  EXPECT_EQ(di.adi.Items(0).nSeqAdi, 1);
  EXPECT_EQ(di.adi.Items(1).nAdicao, 9);
  EXPECT_EQ(di.adi.Items(1).cFabricante, u8("F2"));
  EXPECT_EQ(di.adi.Items(1).vDescDI, moeda(1.5));
  EXPECT_EQ(di.adi.Items(1).nSeqAdi, 2);  // not an integer: its position
}

// The addition number and dates are converted strictly: text that does not convert raises instead
// of becoming 0 or an empty date. This is the opposite of nSeqAdi, where an unreadable value is
// quietly replaced by the position.
TEST_F(NFeIniTest, NAdicaoEstritoLevantaEDataInvalidaTambem) {
  const struct {
    const char* nome;
    QString ini;
    const char* mensagem;
  } casos[] = {
      {"nAdicao não inteiro", linhas({"[Produto001]", "cProd=1", "[DI001001]", "nDi=1", "[LADI001001001]", "nAdicao=1A"}),
       "'1A' não é um valor inteiro válido"},
      {"NumeroAdicao decimal", linhas({"[Produto001]", "cProd=1", "[DI001001]", "nDi=1", "[adi001001001]", "NumeroAdicao=1.5"}),
       "'1.5' não é um valor inteiro válido"},
      {"data que não é data", linhas({"[Identificacao]", "dhEmi=ontem"}), "'ontem' não é uma data e hora válida"},
  };
  for (const auto& c : casos) {
    // The component is used directly because the load is expected to raise and the document has to
    // be examined afterwards. The document is already in the set when the error comes, hence the
    // count of 1.
    TVUVeNFe& comp = Componente();
    EXPECT_EQ(mensagem([&] { comp.NotasFiscais().LoadFromIni(c.ini); }), u8(c.mensagem)) << c.nome;
    // What was read before the error stays; the XML was not generated.
    ASSERT_EQ(comp.NotasFiscais().Count(), 1) << c.nome;
    // The ID holds the access key, which comes from generation. An empty ID therefore shows that
    // loading stopped before that step.
    EXPECT_TRUE(comp.NotasFiscais()[0].NFe().infNFe.ID.isEmpty()) << c.nome;
  }
}

// Two items put the same groups through opposite conditions: item 1 has the returned-tax section
// and the vehicle open and the fuel shut, item 2 the other way round.
TEST_F(NFeIniTest, DevolucaoVeiculoECombustivel) {
  const TNFe& n = Ler(linhas({"[Produto001]", "cProd=1", "pDevol=10", "vIPIDevol=2", "[impostoDevol001]", "pDevol=50",
                              "[veicProd001]", "Chassi=9BW", "CM3=1600", "CMKG=2.5", "anoMod=2024", "condVeic=2",
                              "[Combustivel001]", "cProdANP=", "descANP=X", "[CIDE001]", "vCIDE=4", "[origComb00101]",
                              "cUFOrig=35", "[Produto002]", "cProd=2", "pDevol=10", "vIPIDevol=2", "[impostoDevol002]",
                              "vIPIDevol=9", "[Veiculo002]", "Chassi=FIM", "[comb002]", "cProdANP=210203001",
                              "UFCons=SP", "[CIDE002]", "qBCprod=40", "[ICMSInter002]", "vBCICMSSTDest=FIM",
                              "vICMSSTDest=3", "[ICMSCons002]", "vBCICMSSTCons=5", "UFCons=RJ", "[encerrante002]",
                              "nBico=3", "vEncFin=1040,5"}));
  const TDetCollectionItem& a = n.Det.Items(0);
  // The product says 10 and 2, and the section says 50 with no IPI value. Since the section has a
  // pDevol it decides both fields, so the IPI value becomes 0 rather than staying at 2.
  EXPECT_EQ(a.pDevol, moeda(50));
  EXPECT_EQ(a.vIPIDevol, moeda(0));  // the returned-tax section replaces both
  EXPECT_EQ(a.Prod.veicProd.chassi, u8("9BW"));
  EXPECT_EQ(a.Prod.veicProd.Cilin, u8("1600"));
  EXPECT_EQ(a.Prod.veicProd.CMT, u8("2.5"));
  EXPECT_EQ(a.Prod.veicProd.anoMod, 2024);
  EXPECT_EQ(a.Prod.veicProd.condVeic, cvInacabado);
  // Without its product code the fuel group is skipped whole.
  EXPECT_TRUE(a.Prod.comb == TComb());
  const TDetCollectionItem& b = n.Det.Items(1);
  // The section for item 2 has a vIPIDevol of 9 but no pDevol, so it is not used at all and the 9
  // is dropped.
  EXPECT_EQ(b.pDevol, moeda(10));  // no pDevol in impostoDevol: the product's values
  EXPECT_EQ(b.vIPIDevol, moeda(2));
  // A chassis of FIM shuts the vehicle group, which stays equal to a newly built one.
  EXPECT_TRUE(b.Prod.veicProd == TveicProd());
  EXPECT_EQ(b.Prod.comb.cProdANP, 210203001);
  EXPECT_EQ(b.Prod.comb.UFcons, u8("SP"));
  EXPECT_EQ(b.Prod.comb.CIDE.qBCProd, moeda(40));
  // Inside an open fuel group each part has its own opening value. FIM in vBCICMSSTDest leaves the
  // interstate part untouched, including its vICMSSTDest of 3, while the consumption part, CIDE
  // and the pump readings are read normally.
  EXPECT_TRUE(b.Prod.comb.ICMSInter == TICMSInter());
  EXPECT_EQ(b.Prod.comb.ICMSCons.vBCICMSSTCons, moeda(5));
  EXPECT_EQ(b.Prod.comb.ICMSCons.UFcons, u8("RJ"));
  EXPECT_EQ(b.Prod.comb.encerrante.nBico, 3);
  EXPECT_EQ(b.Prod.comb.encerrante.vEncFin, moeda(1040.5));
}

// ------------------------------------------------------------------ the writer

TEST_F(NFeIniTest, ChavesEscritasPorSecao) {
  // Starts from the complete sample document and adds what the sample may lack. The exit time is
  // set so that its absence from the text proves it is not written, and the foreign id is cleared
  // so that the recipient is identified by CNPJ alone.
  NotaFiscal& nota = Nota([](TNFe& d) {
    PreencherNFeCompleta(d, 400);
    d.Ide.hSaiEnt = DataHora(1899, 12, 30, 8, 0, 0);
    d.Ide.dhCont = DataHora(2024, 5, 31, 9, 1, 2);
    d.Ide.xJust = u8("Falha de comunicação com a SEFAZ");
    d.Avulsa.CNPJ = kCnpjDestinatario;
    d.Avulsa.dEmi = DataHora(2024, 5, 2, 10, 0, 0);
    d.Avulsa.vDAR = moeda(1234.5);
    d.Dest.idEstrangeiro.clear();
    // Ten decimals, to show that the unit price is not cut to the fewer places of a currency
    // value.
    d.Det.Items(0).Prod.vUnCom = 0.1234567891;
  });
  const QString texto = nota.GerarNFeIni();
  const auto ini = Escrito(texto);
  // One expected key. The value is compared as text, so the number format counts too: version 4 is
  // written as 4 and the quantity as 1, with no trailing zeros.
  struct Linha {
    const char* secao;
    const char* chave;
    const char* valor;  // nullptr: not written
  };
  const Linha esperadas[] = {
      {"infNFe", "Versao", "4"},
      {"infNFe", "ID", nullptr},  // checked below against the key
      {"Identificacao", "Modelo", "55"},
      {"Identificacao", "mod", nullptr},
      {"Identificacao", "tpemis", "1"},
      {"Identificacao", "cUF", "35"},
      {"Identificacao", "dhEmi", "31/05/2024 14:05:09"},
      {"Identificacao", "dhCont", "31/05/2024 09:01:02"},
      {"Identificacao", "hSaiEnt", nullptr},
      {"Identificacao", "verProc", "Kestrova 1.0"},
      {"Identificacao", "indIntermed", "1"},
      {"NFRef001", "Tipo", "NFe"},
      {"NFRef002", "Tipo", "NF"},
      {"NFRef002", "Modelo", "1"},
      {"NFRef003", "Tipo", "NFP"},
      {"NFRef003", "CNPJ", "52998224725"},
      {"NFRef003", "Modelo", "04"},
      {"NFRef004", "Tipo", "CTe"},
      {"NFRef005", "Tipo", "ECF"},
      {"NFRef005", "modelo", "2D"},
      {"Emitente", "CNPJCPF", "11222333000181"},
      {"Emitente", "CNPJ", nullptr},
      {"Emitente", "Fone", "(11) 3333-4444"},
      {"Emitente", "xPais", "BRASIL"},
      {"Avulsa", "dEmi", "02/05/2024"},
      {"Avulsa", "vDAR", "1234.5"},
      {"Destinatario", "idEstrangeiro", nullptr},
      {"Destinatario", "CNPJCPF", "11444777000161"},
      {"Destinatario", "Email", "compras@cliente.com.br"},
      {"Retirada", "CNPJCPF", "11444777000161"},
      {"Retirada", "cMun", "3550308"},
      {"Retirada", "xNome", nullptr},
      {"Retirada", "CEP", nullptr},
      {"Retirada", "IE", nullptr},
      {"Entrega", "xNome", nullptr},
      {"Produto001", "nItem", "1"},
      {"Produto001", "vUnCom", "0.1234567891"},
      {"Produto001", "qCom", "1"},
      {"Produto001", "IndTot", "1"},
      {"autXML01", "CNPJCPF", "11444777000161"},
      {"autXML02", "CNPJCPF", "52998224725"},
      {"autXML001", "CNPJCPF", nullptr},
  };
  for (const Linha& l : esperadas) {
    const QString s = QString::fromLatin1(l.secao), k = QString::fromLatin1(l.chave);
    // Absence is tested with ValueExists because an empty value would look the same through
    // ReadString. The ID row is skipped here: the key is written, but its value depends on the
    // generated document and is compared after the loop.
    if (!l.valor) {
      if (k != QLatin1String("ID")) {
        EXPECT_FALSE(ini->ValueExists(s, k)) << l.secao << "." << l.chave;
      }
      continue;
    }
    EXPECT_TRUE(ini->ValueExists(s, k)) << l.secao << "." << l.chave;
    EXPECT_EQ(ini->ReadString(s, k, QString()), u8(l.valor)) << l.secao << "." << l.chave;
  }
  EXPECT_EQ(ini->ReadString(QStringLiteral("infNFe"), QStringLiteral("ID"), QString()), nota.NFe().infNFe.ID);
  // The names of the written keys, exactly (a name under a second spelling is a fault).
  EXPECT_EQ(ini->ReadSection(QStringLiteral("Emitente")),
            QStringList({"CNPJCPF", "xNome", "xFant", "IE", "IEST", "IM", "CNAE", "CRT", "xLgr", "nro", "xCpl", "xBairro",
                         "cMun", "xMun", "UF", "CEP", "cPais", "xPais", "Fone"}));
  // ReadSection gives the keys in the order written, so these comparisons also fail when a key is
  // added, dropped or moved. Code that changes the writer has to update the lists together with
  // it.
  EXPECT_EQ(ini->ReadSection(QStringLiteral("Identificacao")),
            QStringList({"cNF", "natOp", "indPag", "Modelo", "Serie", "nNF", "dhEmi", "dhSaiEnt", "tpNF", "idDest", "tpImp",
                         "tpemis", "tpAmb", "finNFe", "indFinal", "indPres", "indIntermed", "procEmi", "verProc", "dhCont",
                         "xJust", "cMunFG", "cUF"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("Destinatario")),
            QStringList({"CNPJCPF", "xNome", "indIEDest", "IE", "ISUF", "IM", "Email", "xLgr", "nro", "xCpl", "xBairro",
                         "cMun", "xMun", "UF", "CEP", "cPais", "xPais", "Fone"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("Produto001")),
            QStringList({"nItem", "infAdProd", "cProd", "cEAN", "cBarra", "xProd", "NCM", "CEST", "indEscala", "CNPJFab",
                         "cBenef", "EXTIPI", "CFOP", "uCom", "qCom", "vUnCom", "vProd", "cEANTrib", "cBarraTrib", "uTrib",
                         "qTrib", "vUnTrib", "vFrete", "vSeg", "vDesc", "vOutro", "IndTot", "xPed", "nItemPed", "nFCI",
                         "nRECOPI", "pDevol", "vIPIDevol", "vTotTrib"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("Avulsa")),
            QStringList({"CNPJ", "xOrgao", "matr", "xAgente", "fone", "UF", "nDAR", "repEmi", "dEmi", "dPag", "vDAR"}));
  // The two kinds of paper reference differ in one key: a producer's note also has IE, while both
  // keep the issuer's number under CNPJ, even when it is a CPF.
  EXPECT_EQ(ini->ReadSection(QStringLiteral("NFRef002")), QStringList({"Tipo", "cUF", "AAMM", "CNPJ", "Modelo", "Serie", "nNF"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("NFRef003")),
            QStringList({"Tipo", "cUF", "AAMM", "CNPJ", "IE", "Modelo", "Serie", "nNF"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("NFRef005")), QStringList({"Tipo", "modelo", "nECF", "nCOO"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("Retirada")),
            QStringList({"CNPJCPF", "xLgr", "nro", "xCpl", "xBairro", "xMun", "UF", "cMun"}));
  QStringList ordem = ini->ReadSections();
  // The references come right after the identification and before the parties. The sample has five
  // of them, which is why the first eleven sections end at Retirada.
  EXPECT_EQ(ordem.mid(0, 11), QStringList({"infNFe", "Identificacao", "NFRef001", "NFRef002", "NFRef003", "NFRef004",
                                            "NFRef005", "Emitente", "Avulsa", "Destinatario", "Retirada"}));
  EXPECT_EQ(ordem.mid(11, 2), QStringList({"Entrega", "Produto001"}));
  // The downloaders go with the closing groups, after every item.
  EXPECT_GT(ordem.indexOf(QStringLiteral("autXML01")), ordem.lastIndexOf(QRegularExpression(QStringLiteral("^Produto"))));
  // The two downloaders are adjacent and use two digits, the width that limits the list to 99
  // entries.
  EXPECT_EQ(ordem.indexOf(QStringLiteral("autXML02")), ordem.indexOf(QStringLiteral("autXML01")) + 1);
}

TEST_F(NFeIniTest, TextoSemLinhasVaziasTerminadoEmCRLF) {
  // Uses the restaurant's NFC-e, so the shape of the text is checked on the other document model
  // as well.
  const QString texto = Nota([](TNFe& d) { PreencherNFCeRestaurante(d); }, moNFCe).GerarNFeIni();
  EXPECT_TRUE(texto.startsWith(QStringLiteral("[infNFe]\r\nVersao=4\r\nID=NFe")));
  EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
  EXPECT_FALSE(texto.endsWith(QStringLiteral("\r\n\r\n")));
  EXPECT_FALSE(texto.contains(QStringLiteral("\r\n\r\n")));
  // Equal counts mean that every line feed has its carriage return. Together with the checks
  // above, the text has no blank line in the middle or at the end and no bare line feed.
  EXPECT_EQ(texto.count(QLatin1Char('\n')), texto.count(QStringLiteral("\r\n")));
  EXPECT_TRUE(texto.contains(QStringLiteral("\r\n[Identificacao]\r\n")));
}

// A value stays one value: a line break cannot open a key or section of its
// own, and a backslash before an x is not read as an escape.
TEST_F(NFeIniTest, ValoresComQuebraDeLinhaOuBarraVoltamComoUmValor) {
  // The two values are chosen to look like INI syntax after writing. If a break were copied as it
  // is, the rest of natOp would form an Emitente section and replace the issuer's number.
  NotaFiscal& n = Nota([](TNFe& d) {
    PreencherNFeCompleta(d, 400);
    d.Ide.natOp = u8("VENDA\r\n[Emitente]\r\nCNPJCPF=99999999000191\nIE=1");
    // \x41 would turn into A if it were taken for an escape. The upper-case \X0D and the backslash
    // at the very end cover the other spots where an unescaping step could alter the text.
    d.Emit.xFant = u8("C:\\x41\\X0D\\ fim\\");
  });
  const QString texto = n.GerarNFeIni();
  const TNFe& l = Ler(texto);
  // A CRLF and a lone line feed each become one blank, so the value fits on its line but its
  // breaks do not come back. Everything after the first break stays inside natOp.
  EXPECT_EQ(l.Ide.natOp, u8("VENDA [Emitente] CNPJCPF=99999999000191 IE=1"));
  EXPECT_EQ(l.Emit.CNPJCPF, kCnpjEmitente);
  // Compared with the document that was written, since the false IE=1 inside natOp must not have
  // reached the issuer.
  EXPECT_EQ(l.Emit.IE, n.NFe().Emit.IE);
  EXPECT_EQ(l.Emit.xFant, u8("C:\\x41\\X0D\\ fim\\"));
}

// The writer checks the key and the list sizes first and raises without producing text. Cutting a
// list short, or numbering past the width of the section name, would lose entries or give names
// that the reader does not look for.
TEST_F(NFeIniTest, ChaveInvalidaEListasLongasDemaisRecusamAntesDeEscrever) {
  struct Caso {
    const char* nome;
    TvvnModeloDF modelo;
    // Applied once the key exists. Clearing the ID before generation would prove nothing, because
    // generation makes the key.
    std::function<void(TNFe&)> alterar;  // after the generation
    const char* mensagem;
  };
  // The limits come from the digits available in the section name: one for gCred gives 9, two for
  // origComb and autXML give 99, three for Lacre, pag and forDia give 999. The loops count on what
  // the sample already has: 2 downloaders plus 98 make 100, 2 payments plus 998 make 1000, and 1
  // day plus 999 makes 1000. Seals are counted per volume, so the message names volume 2.
  const Caso casos[] = {
      {"sem chave (NF-e)", moNFe, [](TNFe& d) { d.infNFe.ID.clear(); }, "NFe Inconsistente para gerar INI. Chave Inválida."},
      {"dígito errado (NFC-e)", moNFCe, [](TNFe& d) { d.infNFe.ID.chop(1); d.infNFe.ID += QLatin1Char('X'); },
       "NFCe Inconsistente para gerar INI. Chave Inválida."},
      {"dez créditos presumidos", moNFe,
       [](TNFe& d) { for (int i = 0; i < 10; ++i) d.Det.Items(0).Prod.CredPresumido.New().cCredPresumido = u8("C"); },
       "A lista gCred do item 1 tem 10 entradas; o formulário INI numera no máximo 9. Nada foi gerado."},
      {"cem origens de combustível", moNFe,
       [](TNFe& d) { for (int i = 0; i < 100; ++i) d.Det.Items(0).Prod.comb.origComb.New(); },
       "A lista origComb do item 1 tem 100 entradas; o formulário INI numera no máximo 99. Nada foi gerado."},
      {"cem autorizados", moNFe, [](TNFe& d) { for (int i = 0; i < 98; ++i) d.autXML.New().CNPJCPF = kCpfOutro; },
       "A lista autXML tem 100 entradas; o formulário INI numera no máximo 99. Nada foi gerado."},
      {"mil lacres no segundo volume", moNFe,
       [](TNFe& d) {
         TVolCollectionItem& v = d.Transp.Vol.New();
         for (int i = 0; i < 1000; ++i) v.Lacres.New().nLacre = u8("L");
       },
       "A lista Lacre do volume 2 tem 1000 entradas; o formulário INI numera no máximo 999. Nada foi gerado."},
      {"mil pagamentos", moNFe, [](TNFe& d) { for (int i = 0; i < 998; ++i) d.pag.New(); },
       "A lista pag tem 1000 entradas; o formulário INI numera no máximo 999. Nada foi gerado."},
      {"mil dias de cana", moNFe, [](TNFe& d) { for (int i = 0; i < 999; ++i) d.cana.fordia.New(); },
       "A lista forDia tem 1000 entradas; o formulário INI numera no máximo 999. Nada foi gerado."},
  };
  for (const Caso& c : casos) {
    NotaFiscal& n = Nota([](TNFe& d) { PreencherNFeCompleta(d, 400); }, c.modelo);
    c.alterar(n.NFe());
    EXPECT_EQ(mensagem([&] { n.GerarNFeIni(); }), u8(c.mensagem)) << c.nome;
  }
  // At the widths' limits the document is written.
  NotaFiscal& n = Nota([](TNFe& d) { PreencherNFeCompleta(d, 400); });
  // Nine is the largest count allowed. The last entry lands in gCred0019 and all nine are read
  // back, so the limit excludes nothing the form can hold.
  for (int i = 0; i < 9; ++i) n.NFe().Det.Items(0).Prod.CredPresumido.New().cCredPresumido = QString::number(i + 1);
  const auto ini = Escrito(n.GerarNFeIni());
  EXPECT_EQ(ini->ReadString(QStringLiteral("gCred0019"), QStringLiteral("cCredPresumido"), QString()), u8("9"));
  EXPECT_EQ(Ler(n.GerarNFeIni()).Det.Items(0).Prod.CredPresumido.Count(), 9);
}

// Checks which optional groups and keys of an item reach the text. Only presence is tested, since
// many of the keys listed are written with an empty or zero value.
TEST_F(NFeIniTest, CondicoesDoEscritorNosSubgruposDoItem) {
  struct Caso {
    const char* nome;
    // Layout version times 100, as the sample builders take it: 400 for 4.00 and 310 for 3.10. It
    // matters to the medicine group, whose keys change with the layout.
    int versao;
    std::function<void(TProd&, TDetCollectionItem&)> preencher;
    std::vector<std::pair<const char*, const char*>> presentes;  // section, key
    std::vector<std::pair<const char*, const char*>> ausentes;
  };
  const Caso casos[] = {
      {"NVE para no primeiro vazio", 400,
       [](TProd& p, TDetCollectionItem&) {
         // A filled, an empty and a filled code: writing stops at the empty one, so C is lost
         // although it has a value. The reader ends the list at the same point.
         p.NVE.New().NVE = u8("A");
         p.NVE.New();
         p.NVE.New().NVE = u8("C");
       },
       {{"NVE001001", "NVE"}}, {{"NVE001002", "NVE"}, {"NVE001003", "NVE"}}},
      {"lote e DI param no primeiro vazio", 400,
       [](TProd& p, TDetCollectionItem&) {
         p.rastro.New().nLote = u8("L1");
         p.rastro.New();
         // The first DI is left without a number on purpose. Nothing of the list is written then,
         // not even D2, which has one.
         p.DI.New();
         p.DI.New().nDi = u8("D2");
       },
       {{"Rastro001001", "nLote"}}, {{"Rastro001002", "nLote"}, {"DI001001", "nDi"}, {"DI001002", "nDi"}}},
      {"exportação sem drawback pulada, número não reusado", 400,
       [](TProd& p, TDetCollectionItem&) {
         // Entry 1 has no nDraw and is passed over, but entry 2 keeps its own number and becomes
         // detExport001002. Numbers follow the position in the document, so a skipped entry leaves
         // a gap.
         p.detExport.New().nRE = u8("R1");
         p.detExport.New().nDraw = u8("D2");
       },
       {{"detExport001002", "nDraw"}, {"detExport001002", "nRe"}}, {{"detExport001001", "nRe"}}},
      {"DI marítima com intermediário", 400,
       [](TProd& p, TDetCollectionItem&) {
         // Neither the AFRMM value nor the third party's data is filled in. The keys appear all
         // the same, because the transport route and the kind of intermediation decide whether
         // they are written, not their content.
         auto& di = p.DI.New();
         di.nDi = u8("D1");
         di.tpViaTransp = tvMaritima;
         di.tpIntermedio = tiContaOrdem;
         di.adi.New().nAdicao = 1;
       },
       {{"DI001001", "vAFRMM"}, {"DI001001", "CNPJ"}, {"DI001001", "UFTerceiro"}, {"LADI001001001", "nAdicao"}}, {}},
      {"DI rodoviária por conta própria", 400,
       [](TProd& p, TDetCollectionItem&) {
         // Road transport removes vAFRMM, and importing on one's own account removes CNPJ and
         // UFTerceiro. The DI itself and its route are still written.
         auto& di = p.DI.New();
         di.nDi = u8("D1");
         di.tpViaTransp = tvRodoviaria;
         di.tpIntermedio = tiContaPropria;
       },
       {{"DI001001", "tpViaTransp"}}, {{"DI001001", "vAFRMM"}, {"DI001001", "CNPJ"}, {"DI001001", "UFTerceiro"}}},
      {"medicamento desde 4.00", 400, [](TProd& p, TDetCollectionItem&) { ComMedicamento(p, 400); },
       {{"Medicamento001001", "cProdANVISA"}, {"Medicamento001001", "xMotivoIsencao"}, {"Medicamento001001", "vPMC"}},
       {{"Medicamento001001", "nLote"}, {"Medicamento001001", "dFab"}}},
      {"medicamento antes de 4.00", 310, [](TProd& p, TDetCollectionItem&) { ComMedicamento(p, 310); },
       {{"Medicamento001001", "nLote"}, {"Medicamento001001", "qLote"}, {"Medicamento001001", "dVal"}, {"Medicamento001001", "vPMC"}},
       {{"Medicamento001001", "cProdANVISA"}}},
      {"devolução, veículo e combustível vazios não escritos", 400, [](TProd&, TDetCollectionItem&) {}, {},
       {{"impostoDevol001", "pDevol"}, {"Veiculo001", "Chassi"}, {"Combustivel001", "cProdANP"}, {"CIDE001", "vCIDE"},
        {"obsContItem001", "xTexto"}, {"obsFiscoItem001", "xTexto"}}},
      {"combustível sem ICMS interestadual nem de consumo", 400, [](TProd& p, TDetCollectionItem&) { ComCombustivel(p, 400); },
       {{"Combustivel001", "UFCons"}, {"origComb00101", "cUFOrig"}, {"CIDE001", "qBCprod"}, {"encerrante001", "nBico"},
        {"ICMSComb001", "vBCICMS"}},
       {{"ICMSInter001", "vBCICMSSTDest"}, {"ICMSCons001", "vBCICMSSTCons"}}},
      {"combustível com os dois ICMS", 400,
       [](TProd& p, TDetCollectionItem&) {
         // The two ICMS parts of the fuel are each written once their base is other than zero. The
         // fuel case before this one leaves both bases alone and gets neither section.
         ComGLP(p, 400);
         p.comb.ICMSInter.vBCICMSSTDest = moeda(1);
         p.comb.ICMSCons.vBCICMSSTCons = moeda(2);
       },
       {{"ICMSInter001", "vICMSSTDest"}, {"ICMSCons001", "UFCons"}}, {}},
      {"devolução, veículo e observações", 400,
       [](TProd& p, TDetCollectionItem& d) {
         // The two remarks show the rule for such groups: obsFisco has a text and is written with
         // its empty xCampo, while obsCont has just the field name and is left out.
         ComVeiculo(p, 400);
         d.pDevol = moeda(100);
         d.obsFisco.xTexto = u8("T");
         d.obsCont.xCampo = u8("so o campo");
       },
       {{"impostoDevol001", "vIPIDevol"}, {"Veiculo001", "cCorDENATRAN"}, {"obsFiscoItem001", "xCampo"}},
       {{"obsContItem001", "xCampo"}}},
  };
  for (const Caso& c : casos) {
    NotaFiscal& n = Nota([&](TNFe& d) {
      PreencherNFeCompleta(d, c.versao);
      c.preencher(d.Det.Items(0).Prod, d.Det.Items(0));
    });
    const auto ini = Escrito(n.GerarNFeIni());
    for (const auto& [s, k] : c.presentes)
      EXPECT_TRUE(ini->ValueExists(QString::fromLatin1(s), QString::fromLatin1(k))) << c.nome << ": " << s << "." << k;
    for (const auto& [s, k] : c.ausentes)
      EXPECT_FALSE(ini->ValueExists(QString::fromLatin1(s), QString::fromLatin1(k))) << c.nome << ": " << s << "." << k;
  }
}

// The written section order of an item: sub-groups, fuel, then the presumed credits.
TEST_F(NFeIniTest, OrdemDasSecoesDoItem) {
  // Fills every optional group of item 1 so that no section is missing from the sequence. The tax
  // groups need a value of their own to be written: cEnq for IPI and a base for II, PISST,
  // COFINSST and ISSQN.
  NotaFiscal& n = Nota([](TNFe& d) {
    PreencherNFeCompleta(d, 400);
    TDetCollectionItem& i = d.Det.Items(0);
    for (auto com : {ComCredito, ComNVE, ComRastro, ComDI, ComVeiculo, ComMedicamento, ComArma, ComCombustivel})
      com(i.Prod, 400);
    // An entry with a drawback number is used because the writer passes over export entries that
    // have none.
    i.Prod.detExport.New().nDraw = u8("20240001");
    i.pDevol = moeda(10);
    i.obsCont.xTexto = u8("C");
    i.obsFisco.xTexto = u8("F");
    i.Imposto.IPI.cEnq = u8("999");
    i.Imposto.II.vBc = moeda(1);
    i.Imposto.PISST.vBc = moeda(1);
    i.Imposto.COFINSST.vBC = moeda(1);
    i.Imposto.ISSQN.vBC = moeda(1);
  });
  QStringList item;
  for (const QString& s : Escrito(n.GerarNFeIni())->ReadSections()) {
    // Stopping at Total keeps out closing sections such as Reboque001 or pag001, which also
    // contain 001. NFRef001 comes before the items and has to be filtered by name.
    if (s == QLatin1String("Total")) break;  // the closing groups follow the items
    if (s.contains(QLatin1String("001")) && !s.startsWith(QLatin1String("NFRef"))) item << s;
  }
  EXPECT_EQ(item.join(QLatin1Char(',')).toStdString(), QStringList({"Produto001", "NVE001001", "NVE001002", "Rastro001001", "DI001001", "LADI001001001",
                               "LADI001001002", "detExport001001", "impostoDevol001", "Veiculo001", "Medicamento001001",
                               "Arma001001", "Combustivel001", "origComb00101", "CIDE001", "encerrante001",
                               "ICMSComb001", "gCred0011", "ICMS001", "ICMSUFDEST001", "IPI001", "II001", "PIS001",
                               "PISST001", "COFINS001", "COFINSST001", "ISSQN001", "obsContItem001", "obsFiscoItem001"}).join(QLatin1Char(',')).toStdString());
}

// ------------------------------------------------------------------ item taxes

// One reading of one tax section: the text after the product, and what a
// field of the item's taxes reads as (the model's initial value when the
// section is skipped).
struct LeituraImposto {
  // A case supplies only the lines of its tax section. The accessor may join several fields with a
  // slash, so a single expected string checks values that must hold together.
  const char* nome;
  std::initializer_list<const char*> secao;
  std::function<QString(const TImposto&)> campo;
  const char* esperado;
};

// Short form for the many currency fields in the tables. It prints no trailing zeros, so 0 stands
// for a value that was not read or is zero.
QString txt(const Currency& v) { return v.ToString(); }

// Checks what opens each tax section and which key name wins. An ICMS section with CST=FIM and no
// CSOSN, or with both empty, is skipped whole. IPI, PIS and COFINS need a CST that the tables
// know: with 77 the IPI keeps CST 00 and an empty cEnq, and an unknown PIS code leaves 01 and a
// base of 0.
TEST_F(NFeIniTest, PresencaEChavesDasSecoesDeImposto) {
  // For PISST and COFINSST the reader joins ValorBase and Quantidade into one text and compares it
  // with FIM, an absent Quantidade counting as IM. ValorBase=F alone thus gives FIM, the old pair
  // counts as missing, and vBC=40 opens the group. ValorBase=FIM alone gives FIMIM, which opens
  // it, and the base is still taken from vBC. With F and IM and no new pair, nothing opens it and
  // pPis stays 0.
  const LeituraImposto casos[] = {
      // ICMS: CST, else CSOSN, opens it; the layout's name beats the old one.
      {"ICMS só com CSOSN", {"[ICMS001]", "CSOSN=102", "Origem=2"},
       [](const TImposto& i) { return dfe::CSOSNIcmsToStr(i.ICMS.CSOSN) + "/" + dfe::CSTIcmsToStr(i.ICMS.CST) + "/" +
                                      dfe::OrigemMercadoriaToStr(i.ICMS.orig); },
       "102/00/2"},
      {"ICMS com CST FIM e sem CSOSN", {"[ICMS001]", "CST=FIM", "orig=2"},
       [](const TImposto& i) { return dfe::OrigemMercadoriaToStr(i.ICMS.orig); }, "0"},
      {"ICMS com CST e CSOSN vazios", {"[ICMS001]", "CST=", "CSOSN=", "vICMS=5"},
       [](const TImposto& i) { return txt(i.ICMS.vICMS); }, "0"},
      {"ICMS vICMS vence Valor", {"[ICMS001]", "CST=00", "Valor=1", "vICMS=2"},
       [](const TImposto& i) { return txt(i.ICMS.vICMS); }, "2"},
      {"ICMS Valor sem vICMS", {"[ICMS001]", "CST=00", "Valor=1"},
       [](const TImposto& i) { return txt(i.ICMS.vICMS); }, "1"},
      {"ICMS CST de partilha lido", {"[ICMS001]", "CST=10part", "vBCFCPSTRet=1", "ValorBaseFCPSTRes=9"},
       [](const TImposto& i) { return QString::number(i.ICMS.CST == dfe::cstPart10) + "/" + txt(i.ICMS.vBCFCPSTRet); },
       "1/1"},
      // The shared ICMS under the writer's upper-case name is the reader's section.
      {"ICMSUFDEST do escritor", {"[ICMSUFDEST001]", "vBCUFDest=100", "pFCPUFDest=2", "vICMSUFRemet=3"},
       [](const TImposto& i) { return txt(i.ICMSUFDest.vBCUFDest) + "/" + txt(i.ICMSUFDest.pFCPUFDest) + "/" +
                                      txt(i.ICMSUFDest.vICMSUFRemet); },
       "100/2/3"},
      {"ICMSUFDest sem base", {"[ICMSUFDest001]", "vBCUFDest=", "pFCPUFDest=2"},
       [](const TImposto& i) { return txt(i.ICMSUFDest.pFCPUFDest); }, "0"},
      // IPI, PIS and COFINS read the rest only under a known CST.
      {"IPI completo", {"[IPI001]", "CST=50", "CodigoEnquadramento=999", "QuantidadeSelos=3", "Valor=4.5"},
       [](const TImposto& i) { return CSTIPIToStr(i.IPI.CST) + "/" + i.IPI.cEnq + "/" +
                                      QString::number(i.IPI.qSelo) + "/" + txt(i.IPI.vIPI); },
       "50/999/3/4.5"},
      {"IPI com CST desconhecido", {"[IPI001]", "CST=77", "cEnq=999", "vIPI=4.5"},
       [](const TImposto& i) { return CSTIPIToStr(i.IPI.CST) + "/" + i.IPI.cEnq + "/" + txt(i.IPI.vIPI); }, "00//0"},
      {"IPI sem CST", {"[IPI001]", "cEnq=999"}, [](const TImposto& i) { return i.IPI.cEnq; }, ""},
      {"II pelo nome antigo", {"[II001]", "ValorBase=50", "ValorII=5", "vIOF=1"},
       [](const TImposto& i) { return txt(i.II.vBc) + "/" + txt(i.II.vII) + "/" + txt(i.II.vIOF); }, "50/5/1"},
      {"II com vBC FIM", {"[II001]", "vBC=FIM", "ValorBase=50", "vII=5"},
       [](const TImposto& i) { return txt(i.II.vII); }, "0"},
      {"PIS 01", {"[PIS001]", "CST=01", "ValorBase=100", "Aliquota=1.65", "vPIS=1.65"},
       [](const TImposto& i) { return dfe::CstPisToStr(i.PIS.CST) + "/" + txt(i.PIS.vBC) + "/" + txt(i.PIS.pPIS) + "/" +
                                      txt(i.PIS.vPIS); },
       "01/100/1.65/1.65"},
      {"PIS com CST desconhecido", {"[PIS001]", "CST=00", "vBC=100", "vPIS=1.65"},
       [](const TImposto& i) { return dfe::CstPisToStr(i.PIS.CST) + "/" + txt(i.PIS.vBC); }, "01/0"},
      {"COFINS 03 pelos nomes antigos", {"[COFINS001]", "CST=03", "Quantidade=10", "ValorAliquota=0.5", "Valor=5"},
       [](const TImposto& i) { return dfe::CstCofinsToStr(i.COFINS.CST) + "/" + txt(i.COFINS.qBCProd) + "/" +
                                      txt(i.COFINS.vAliqProd) + "/" + txt(i.COFINS.vCOFINS); },
       "03/10/0.5/5"},
      // The substitution groups: the old pair, else the layout's pair.
      {"PISST só com Quantidade", {"[PISST001]", "Quantidade=3", "AliquotaValor=0.2"},
       [](const TImposto& i) { return txt(i.PISST.qBCProd) + "/" + txt(i.PISST.vAliqProd); }, "3/0.2"},
      {"PISST com pPis e sem as quatro", {"[PISST001]", "pPis=1.65", "vPIS=2"},
       [](const TImposto& i) { return txt(i.PISST.pPis) + "/" + txt(i.PISST.vPIS); }, "0/0"},
      {"PISST com ValorBase F cai para vBC", {"[PISST001]", "ValorBase=F", "vBC=40", "pPis=1"},
       [](const TImposto& i) { return txt(i.PISST.vBc) + "/" + txt(i.PISST.pPis); }, "40/1"},
      // "FIM" ends only as the whole joined text: with no Quantidade it is "FIMIM".
      {"PISST com ValorBase FIM e sem Quantidade", {"[PISST001]", "ValorBase=FIM", "vBC=40"},
       [](const TImposto& i) { return txt(i.PISST.vBc); }, "40"},
      {"PISST com ValorBase F, Quantidade IM e o par novo ausente", {"[PISST001]", "ValorBase=F", "Quantidade=IM", "pPis=1"},
       [](const TImposto& i) { return txt(i.PISST.pPis); }, "0"},
      {"COFINSST pelo vBC", {"[COFINSST001]", "vBC=20", "AliquotaPerc=3", "ValorCOFINSST=0.6", "indSomaCOFINSST=1"},
       [](const TImposto& i) { return txt(i.COFINSST.vBC) + "/" + txt(i.COFINSST.pCOFINS) + "/" +
                                      txt(i.COFINSST.vCOFINS) + "/" + dfe::EnumeradoToStr(i.COFINSST.indSomaCOFINSST, tabIndSomaCOFINSST); },
       "20/3/0.6/1"},
      // The service tax: the old name of the base wins and a zero base is no tax.
      {"ISSQN com vBC zero", {"[ISSQN001]", "vBC=0", "cMunFG=3550308", "vAliq=5"},
       [](const TImposto& i) { return txt(i.ISSQN.vAliq); }, "0"},
      {"ISSQN com ValorBase zero e vBC", {"[ISSQN001]", "ValorBase=0", "vBC=100", "cMunFG=3550308", "vAliq=5"},
       [](const TImposto& i) { return txt(i.ISSQN.vAliq); }, "0"},
      {"ISSQN lido", {"[ISSQN001]", "vBC=100", "Aliquota=5", "MunicipioFatoGerador=3550308", "CodigoServico=14.01"},
       [](const TImposto& i) { return txt(i.ISSQN.vBC) + "/" + txt(i.ISSQN.vAliq) + "/" +
                                      QString::number(i.ISSQN.cMunFG) + "/" + i.ISSQN.cListServ + "/" +
                                      QString::number(i.ISSQN.cPais); },
       "100/5/3550308/14.01/1058"},
  };
  // Each case is a complete small document with one item. For the service tax a base of 0 means no
  // tax and skips the section, so vAliq stays 0 even with 5 in the text; ValorBase=0 does so
  // although vBC says 100, because the old name is looked at first.
  for (const LeituraImposto& c : casos) {
    QString ini = linhas({"[Produto001]", "cProd=1"});
    for (const char* l : c.secao) ini += QString::fromUtf8(l) + QStringLiteral("\r\n");
    const TNFe& n = Ler(ini);
    ASSERT_EQ(n.Det.Count(), 1) << c.nome;
    EXPECT_EQ(c.campo(n.Det.Items(0).Imposto), u8(c.esperado)) << c.nome;
  }
}

// The keys of each tax section as the writer writes them (in order), and the
// values that come back.
TEST_F(NFeIniTest, ChavesEscritasDosImpostosEIdaEVolta) {
  // Checks one tax section in both directions: the exact keys in the text, and whether the values
  // read back match. The volta predicate receives the written and the read taxes, so a case can
  // compare them whole or state the loss it expects.
  struct Caso {
    const char* nome;
    std::function<void(TImposto&)> preencher;
    const char* secao;
    QStringList chaves;  // empty: the section is not written
    std::function<bool(const TImposto& escrito, const TImposto& lido)> volta;
  };
  // Fills all five amounts whatever the CST. The text then shows which of them the code lets
  // through: 04 writes the CST alone, 02 the base and the rate, 03 the quantity and the unit
  // amount, and 99 all of them.
  const auto setPIS = [](dfe::TvvnCstPis cst) {
    return [cst](TImposto& i) {
      i.PIS.CST = cst;
      i.PIS.vBC = moeda(100);
      i.PIS.pPIS = moeda(1.65);
      i.PIS.qBCProd = moeda(10);
      i.PIS.vAliqProd = moeda(0.5);
      i.PIS.vPIS = moeda(1.65);
    };
  };
  const Caso casos[] = {
      {"PIS 04 só com o CST", setPIS(dfe::pis04), "PIS001", {"CST"},
       [](const TImposto&, const TImposto& l) {
         // The amounts set for CST 04 are not written, so what comes back is a new PIS with the
         // code and nothing else.
         TPIS e;
         e.CST = dfe::pis04;
         return l.PIS == e;
       }},
      {"PIS 99 com os cinco valores", setPIS(dfe::pis99), "PIS001",
       {"CST", "vBC", "pPIS", "qBCProd", "vAliqProd", "vPIS"},
       [](const TImposto& e, const TImposto& l) { return l.PIS == e.PIS; }},
      {"PIS 02 pela alíquota", setPIS(dfe::pis02), "PIS001", {"CST", "vBC", "pPIS", "vPIS"},
       [](const TImposto&, const TImposto& l) { return l.PIS.vBC == moeda(100) && l.PIS.qBCProd == Currency(); }},
      {"PIS 03 pela quantidade", setPIS(dfe::pis03), "PIS001", {"CST", "qBCProd", "vAliqProd", "vPIS"},
       [](const TImposto&, const TImposto& l) { return l.PIS.vBC == Currency() && l.PIS.qBCProd == moeda(10); }},
      {"COFINS 99", [](TImposto& i) {
         i.COFINS.CST = dfe::cof99;
         i.COFINS.vBC = moeda(100);
         i.COFINS.pCOFINS = moeda(7.6);
         i.COFINS.qBCProd = moeda(2);
         i.COFINS.vAliqProd = moeda(0.1);
         i.COFINS.vCOFINS = moeda(7.6);
       },
       "COFINS001", {"CST", "vBC", "pCOFINS", "qBCProd", "vAliqProd", "vCOFINS"},
       [](const TImposto& e, const TImposto& l) { return l.COFINS == e.COFINS; }},
      {"IPI sem cEnq perdido", [](TImposto& i) {
         // The enquadramento code is what makes the writer produce the IPI section. Without it the
         // CST 50 and the value 3 are lost together, and the IPI read is the initial one.
         i.IPI.cEnq.clear();
         i.IPI.CST = ipi50;
         i.IPI.vIPI = moeda(3);
       },
       "IPI001", {}, [](const TImposto&, const TImposto& l) { return l.IPI == TIPI(); }},
      {"IPI com cEnq, cEnq logo após o CST", [](TImposto& i) {
         i.IPI.CST = ipi50;
         i.IPI.cEnq = u8("999");
         i.IPI.clEnq = u8("A");
         i.IPI.qSelo = 2;
         i.IPI.vBC = moeda(10);
         i.IPI.pIPI = moeda(5);
         i.IPI.vIPI = moeda(0.5);
       },
       "IPI001", {"CST", "cEnq", "clEnq", "CNPJProd", "cSelo", "qSelo", "vBC", "qUnid", "vUnid", "pIPI", "vIPI"},
       [](const TImposto& e, const TImposto& l) { return l.IPI == e.IPI; }},
      {"II com base zero não escrito", [](TImposto& i) { i.II.vII = moeda(4); }, "II001", {},
       [](const TImposto&, const TImposto& l) { return l.II == TII(); }},
      {"II com base", [](TImposto& i) {
         i.II.vBc = moeda(40);
         i.II.vDespAdu = moeda(1);
         i.II.vII = moeda(4);
       },
       "II001", {"vBc", "vDespAdu", "vII", "vIOF"}, [](const TImposto& e, const TImposto& l) { return l.II == e.II; }},
      {"PISST zerado não escrito", [](TImposto& i) { i.PISST.vPIS = moeda(3); }, "PISST001", {},
       [](const TImposto&, const TImposto& l) { return l.PISST == TPISST(); }},
      {"PISST por quantidade, sem base, escrito", [](TImposto& i) {
         // A substitution group can be charged by quantity and have no base. This shows that the
         // quantity also causes the section to be written, whereas a tax value alone, as in the
         // case before, does not.
         i.PISST.qBCProd = moeda(3);
         i.PISST.vAliqProd = moeda(0.2);
         i.PISST.vPIS = moeda(0.6);
       },
       "PISST001", {"vBc", "pPis", "qBCProd", "vAliqProd", "vPIS", "indSomaPISST"},
       [](const TImposto& e, const TImposto& l) { return l.PISST == e.PISST; }},
      {"COFINSST com base", [](TImposto& i) {
         i.COFINSST.vBC = moeda(20);
         i.COFINSST.vCOFINS = moeda(1);
         i.COFINSST.indSomaCOFINSST = iscCOFINSSTCompoe;
       },
       "COFINSST001", {"vBC", "pCOFINS", "qBCProd", "vAliqProd", "vCOFINS", "indSomaCOFINSST"},
       [](const TImposto& e, const TImposto& l) { return l.COFINSST == e.COFINSST; }},
      {"ISSQN sem indISSRet", [](TImposto& i) {
         i.ISSQN.vBC = moeda(100);
         i.ISSQN.vAliq = moeda(5);
         i.ISSQN.cMunFG = 3550308;
         i.ISSQN.cPais = 1058;
         i.ISSQN.indISSRet = iirNao;
         i.ISSQN.indISS = iiExigivel;
       },
       "ISSQN001",
       {"vBC", "vAliq", "vISSQN", "cMunFG", "cListServ", "cSitTrib", "vDeducao", "vOutro", "vDescIncond", "vDescCond",
        "vISSRet", "indISS", "cServico", "cMun", "cPais", "nProcesso", "indIncentivo"},
       [](const TImposto& e, const TImposto& l) {
         // The writer has no key for indISSRet, so the expected tax is the written one with that
         // field put back to its initial value. All the other fields have to match.
         TISSQN x = e.ISSQN;
         x.indISSRet = TISSQN().indISSRet;
         return l.ISSQN == x;
       }},
      {"ICMS de partilha volta como partilha", [](TImposto& i) {
         // The code for shared ICMS is written in a form of its own, distinct from the plain CST
         // 10, so the reader restores cstPart10 and the base share and state that go with it.
         i.ICMS.CST = dfe::cstPart10;
         i.ICMS.pBCOp = moeda(40);
         i.ICMS.UFST = u8("RJ");
       },
       "ICMS001", {},
       [](const TImposto& e, const TImposto& l) { return l.ICMS.CST == dfe::cstPart10 && l.ICMS == e.ICMS; }},
      {"ICMS de repasse volta como repasse", [](TImposto& i) { i.ICMS.CST = dfe::cstRep60; }, "ICMS001", {},
       [](const TImposto& e, const TImposto& l) { return l.ICMS.CST == dfe::cstRep60 && l.ICMS == e.ICMS; }},
      // Written for every item, all values zero included.
      {"ICMSUFDEST sempre", [](TImposto&) {}, "ICMSUFDEST001",
       {"vBCUFDest", "vBCFCPUFDest", "pICMSUFDest", "pICMSInter", "pICMSInterPart", "vICMSUFDest", "vICMSUFRemet",
        "pFCPUFDest", "vFCPUFDest"},
       [](const TImposto&, const TImposto& l) { return l.ICMSUFDest == TICMSUFDest(); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    NotaFiscal& n = Nota([&](TNFe& d) {
      PreencherNFeCompleta(d, 400);
      TImposto& i = d.Det.Items(0).Imposto;
      // The sample document may already have these taxes. Resetting them first means that a
      // section is present or absent because of the case and not because of the sample.
      i.IPI = TIPI();
      i.II = TII();
      i.PISST = TPISST();
      i.COFINSST = TCOFINSST();
      i.ISSQN = TISSQN();
      c.preencher(i);
    });
    // The case is applied a second time because generating the XML may fill in or change tax
    // fields. The comparison below needs the values of the case itself in the document when the
    // text is written.
    c.preencher(n.NFe().Det.Items(0).Imposto);  // over what generating the XML filled in
    const QString texto = n.GerarNFeIni();
    const auto ini = Escrito(texto);
    // The ICMS cases leave their key list empty because it is not checked there. For the other
    // sections an empty list means that nothing may be written.
    if (QByteArray(c.secao) != "ICMS001") {  // the ICMS keys: all of them, always
      EXPECT_EQ(ini->ReadSection(QString::fromLatin1(c.secao)), c.chaves);
    }
    // These four sections belong to every item, whatever the case changed, including the ones
    // where their values are all zero.
    for (const char* sempre : {"ICMS001", "PIS001", "COFINS001", "ICMSUFDEST001"})
      EXPECT_TRUE(ini->SectionExists(QString::fromLatin1(sempre))) << sempre;
    const TNFe& l = Ler(texto);
    EXPECT_TRUE(c.volta(n.NFe().Det.Items(0).Imposto, l.Det.Items(0).Imposto));
  }
}

// ------------------------------------------------------------------ closing groups

struct LeituraFinal {
  // Same idea as the tax cases, but the text holds whole sections and the accessor sees the
  // complete document, because these groups hang from the document and not from an item.
  const char* nome;
  std::initializer_list<const char*> texto;
  std::function<QString(const TNFe&)> campo;
  const char* esperado;
};

// Joins the entries of a list, so that one expected string fixes their number, order and content.
QString lista(const QStringList& l) { return l.join(QLatin1Char(',')); }

// Reads totals, transport, billing, payments and the remaining groups through their current and
// older names. As with the header sections, an existing Fatura hides fat completely: with only
// vOrig in the first, the number F-2 of the second is not used.
TEST_F(NFeIniTest, LeituraDosGruposFinais) {
  const LeituraFinal casos[] = {
      {"totais pelos nomes longos só sem os curtos", {"[Total]", "ValorNota=10", "vNF=12", "BaseICMS=5", "ValorPIS=1"},
       [](const TNFe& n) { return txt(n.Total.ICMSTot.vNF) + "/" + txt(n.Total.ICMSTot.vBC) + "/" +
                                  txt(n.Total.ICMSTot.vPIS); },
       "12/5/1"},
      {"totais do serviço e retenções", {"[ISSQNtot]", "ValorServicos=20", "dCompet=31/05/2024", "cRegTrib=5",
                                          "[retTrib]", "vIRRF=1.5"},
       [](const TNFe& n) { return txt(n.Total.ISSQNtot.vServ) + "/" + data(n.Total.ISSQNtot.dCompet) + "/" +
                                  dfe::RegTribISSQNToStr(n.Total.ISSQNtot.cRegTrib) + "/" + txt(n.Total.retTrib.vIRRF); },
       "20/31/05/2024 00:00:00/5/1.5"},
      {"transportador pelo nome antigo da seção", {"[transp]", "FretePorConta=1", "NomeRazao=TRANSP", "Placa=ABC1D23",
                                                    "UFPlaca=SP", "CidadeCod=3550308", "Valor=12"},
       [](const TNFe& n) { return ModalidadeFreteToStr(n.Transp.modFrete) + "/" + n.Transp.Transporta.xNome + "/" +
                                  n.Transp.veicTransp.placa + "/" + n.Transp.veicTransp.UF + "/" +
                                  QString::number(n.Transp.retTransp.cMunFG) + "/" + txt(n.Transp.retTransp.vICMSRet); },
       "1/TRANSP/ABC1D23/SP/3550308/12"},
      {"reboques até a placa FIM", {"[Reboque001]", "placa=AAA1111", "UF=MG", "[Reboque002]", "placa=FIM",
                                    "[Reboque003]", "placa=CCC3333"},
       [](const TNFe& n) {
         // The plate FIM in trailer 2 ends the list, so trailer 3 is not read although it has a
         // valid plate.
         QStringList l;
         for (const auto& r : n.Transp.Reboque) l << r.placa + ":" + r.UF;
         return lista(l);
       },
       "AAA1111:MG"},
      {"volume só com peso bruto; um vazio encerra", {"[Volume001]", "PesoBruto=11.5", "[Volume002]", "esp=",
                                                      "[Volume003]", "qVol=3"},
       [](const TNFe& n) {
         // A gross weight is enough for a volume to count, and its quantity then stays 0. Volume 2
         // has a key but no filled value, which ends the list before volume 3.
         QStringList l;
         for (const auto& v : n.Transp.Vol) l << txt(v.pesoB) + ":" + QString::number(v.qVol);
         return lista(l);
       },
       "11.5:0"},
      {"volume antigo com quantidade não inteira", {"[vol001]", "Quantidade=2.5", "Marca=BOA"},
       [](const TNFe& n) { return QString::number(n.Transp.Vol.Items(0).qVol) + "/" + n.Transp.Vol.Items(0).marca; },
       "0/BOA"},
      {"lacres: lacres vence Lacre, cada um por si", {"[Volume001]", "qVol=1", "[lacres001001]", "nLacre=A",
                                                      "[Lacre001001]", "nLacre=X", "[Lacre001002]", "nLacre=B",
                                                      "[Lacre001003]", "nLacre=FIM", "[Lacre001004]", "nLacre=D"},
       [](const TNFe& n) {
         // For seal 1 both names exist and lacres gives A. Seal 2 exists only as Lacre and is
         // still found, since the name is chosen anew for each number. FIM at 3 ends the list
         // before D.
         QStringList l;
         for (const auto& s : n.Transp.Vol.Items(0).Lacres) l << s.nLacre;
         return lista(l);
       },
       "A,B"},
      {"fatura pelo Numero", {"[Fatura]", "Numero=F-1", "ValorLiquido=9"},
       [](const TNFe& n) { return n.Cobr.Fat.nFat + "/" + txt(n.Cobr.Fat.vLiq); }, "F-1/9"},
      {"Fatura presente esconde fat", {"[Fatura]", "vOrig=5", "[fat]", "nFat=F-2"},
       [](const TNFe& n) { return n.Cobr.Fat.nFat + "/" + txt(n.Cobr.Fat.vOrig); }, "/5"},
      {"duplicatas pelo Numero e nome antigo", {"[Duplicata001]", "Numero=001", "DataVencimento=30/06/2024",
                                                "Valor=10", "[dup002]", "nDup=002", "[Duplicata003]", "nDup="},
       [](const TNFe& n) {
         // The second instalment has no due date and is shown with a dash, because the unset date
         // would otherwise print as a day in 1899. The third has an empty number and ends the
         // list.
         QStringList l;
         for (const auto& d : n.Cobr.Dup)
           l << d.nDup + ":" + (d.dVenc == DataHora() ? u8("-") : data(d.dVenc).left(10)) + ":" + txt(d.vDup);
         return lista(l);
       },
       "001:30/06/2024:10,002:-:0"},
      {"troco: zero mantém, o último positivo vence", {"[pag001]", "tpag=01", "vPag=5", "vTroco=2", "[pag002]",
                                                        "tpag=03", "vPag=8", "vTroco=0", "[pag003]", "tpag=04",
                                                        "vTroco=3", "[pag004]", "tpag=05", "vTroco=0"},
       [](const TNFe& n) {
         // Change belongs to the payment group as a whole, although each payment section may have
         // the key. Reading 2, 0, 3 and 0 in turn leaves 3: a positive value replaces the earlier
         // one and a zero does not.
         QStringList l;
         for (const auto& p : n.pag) l << FormaPagamentoToStr(p.tPag);
         return lista(l) + "/" + txt(n.pag.vTroco);
       },
       "01,03,04,05/3"},
      {"troco só zero", {"[pag001]", "tpag=01", "vTroco=0"}, [](const TNFe& n) { return txt(n.pag.vTroco); }, "0"},
      {"pagamentos até tpag vazio", {"[pag001]", "tpag=03", "tBand=01", "tpIntegra=2", "dPag=31/05/2024",
                                     "[pag002]", "tpag=", "[pag003]", "tpag=01"},
       [](const TNFe& n) {
         // An empty tpag in the second section ends the list, so the cash payment in the third is
         // not read and the count is 1.
         const TpagCollectionItem& p = n.pag.Items(0);
         return QString::number(n.pag.Count()) + "/" + BandeiraCartaoToStr(p.tBand) + "/" +
                dfe::tpIntegraToStr(p.tpIntegra) + "/" + data(p.dPag).left(10);
       },
       "1/01/2/31/05/2024"},
      {"intermediador", {"[infIntermed]", "CNPJ=11222333000181", "idCadIntTran=loja"},
       [](const TNFe& n) { return n.infIntermed.CNPJ + "/" + n.infIntermed.idCadIntTran; }, "11222333000181/loja"},
      {"dados adicionais pelo nome antigo", {"[infAdic]", "Fisco=F", "Complemento=C"},
       [](const TNFe& n) { return n.InfAdic.infAdFisco + "/" + n.InfAdic.infCpl; }, "F/C"},
      {"observações: obsCont vence InfAdic, ObsFisco sem caixa", {"[obsCont001]", "Campo=a", "Texto=1", "[InfAdic001]",
                                                                  "xCampo=x", "[InfAdic002]", "xCampo=b",
                                                                  "[InfAdic003]", "xCampo=FIM", "[ObsFisco001]",
                                                                  "xCampo=f", "xTexto=2"},
       [](const TNFe& n) {
         // Remark 1 comes from obsCont, which beats InfAdic001, and remark 2 from InfAdic002 with
         // an empty text. The leading F separates the remarks for the tax office, found here under
         // the spelling ObsFisco.
         QStringList l;
         for (const auto& o : n.InfAdic.obsCont) l << o.xCampo + ":" + o.xTexto;
         for (const auto& o : n.InfAdic.obsFisco) l << "F" + o.xCampo + ":" + o.xTexto;
         return lista(l);
       },
       "a:1,b:,Ff:2"},
      {"processos", {"[procRef001]", "nProc=P1", "indProc=1", "tpAto=08", "[procRef002]", "nProc=P2", "[procRef003]"},
       [](const TNFe& n) {
         // The second process has just its number, so its origin takes the initial value 0 and the
         // act type is empty. The third section has no key and ends the list.
         QStringList l;
         for (const auto& p : n.InfAdic.procRef)
           l << p.nProc + ":" + dfe::EnumeradoToStr(p.indProc, tabIndicadorProcesso) + ":" +
                    dfe::EnumeradoToStr(p.tpAto, tabTpAto);
         return lista(l);
       },
       "P1:1:08,P2:0:"},
      {"exportação pela UF de saída", {"[exporta]", "UFSaidaPais=SP", "xLocExporta=SANTOS"},
       [](const TNFe& n) { return n.exporta.UFSaidaPais + "/" + n.exporta.xLocExporta; }, "SP/SANTOS"},
      {"exportação com UFembarq FIM", {"[exporta]", "UFembarq=FIM", "UFSaidaPais=SP", "xLocExporta=SANTOS"},
       [](const TNFe& n) { return n.exporta.xLocExporta; }, ""},
      {"compra só com o pedido", {"[compra]", "xPed=PED-2"},
       [](const TNFe& n) { return n.compra.xNEmp + "/" + n.compra.xPed; }, "/PED-2"},
      {"compra vazia", {"[compra]", "xNEmp=", "xPed=", "xCont="},
       [](const TNFe& n) { return QString::number(n.compra == TCompra()); }, "1"},
      {"cana até o primeiro dia ausente", {"[cana]", "safra=2024", "qTotMes=1.5", "[forDia001]", "dia=1", "qtde=1.5",
                                            "[forDia002]", "qtde=2", "[forDia003]", "dia=3", "[deduc001]", "xDed=TAXA",
                                            "vDed=1", "[deduc002]", "xDed=FIM"},
       [](const TNFe& n) {
         // Day 2 has a quantity but no dia, which ends the list and leaves out day 3. Deductions
         // end on their own terms, at an xDed of FIM.
         QStringList l;
         for (const auto& d : n.cana.fordia) l << QString::number(d.dia) + ":" + txt(d.qtde);
         for (const auto& d : n.cana.deduc) l << d.xDed + ":" + txt(d.vDed);
         return n.cana.safra + "/" + QString::number(n.cana.qTotMes) + "/" + lista(l);
       },
       "2024/1.5/1:1.5,TAXA:1"},
      {"responsável técnico presente", {"[infRespTec]", "CNPJ=11222333000181", "email=a@b.c"},
       [](const TNFe& n) { return n.infRespTec.CNPJ + "/" + n.infRespTec.email + "/" + n.infRespTec.fone; },
       "11222333000181/a@b.c/"},
      {"protocolo nunca lido", {"[procNFe]", "nProt=135", "cStat=100", "xMotivo=Autorizado"},
       [](const TNFe& n) { return n.procNFe.nProt + "/" + QString::number(n.procNFe.cStat); }, "/0"},
  };
  // The texts have no product section. The closing groups are read all the same, so they do not
  // depend on an item being there.
  for (const LeituraFinal& c : casos) {
    QString ini;
    for (const char* l : c.texto) ini += QString::fromUtf8(l) + QStringLiteral("\r\n");
    EXPECT_EQ(c.campo(Ler(ini)), u8(c.esperado)) << c.nome;
  }
}

// The reader leaves a conditional group that is absent as it was.
TEST_F(NFeIniTest, GruposAusentesFicamComoEstavam) {
  // The document is filled by hand and read in place with LerArqIni, since LoadFromIni on a new
  // set would start from an untouched document and could not show what a read preserves.
  TVUVeNFe& comp = Componente();
  NotaFiscal& n = comp.NotasFiscais().Add();
  n.NFe().infRespTec.xContato = u8("ANTES");
  n.NFe().compra.xPed = u8("P");
  n.NFe().exporta.UFembarq = u8("PR");
  n.NFe().pag.vTroco = moeda(7);
  n.LerArqIni(linhas({"[Produto001]", "cProd=1", "[pag001]", "tpag=01", "vTroco=0"}));
  EXPECT_EQ(n.NFe().infRespTec.xContato, u8("ANTES"));
  EXPECT_EQ(n.NFe().compra.xPed, u8("P"));
  EXPECT_EQ(n.NFe().exporta.UFembarq, u8("PR"));
  // The payment section has a vTroco of 0, and a zero does not overwrite the change, so the 7 from
  // before the read is still there.
  EXPECT_EQ(n.NFe().pag.vTroco, moeda(7));
  n.LerArqIni(linhas({"[Produto001]", "cProd=1", "[infRespTec]", "fone=11"}));
  // Once the section exists the group is read in full: xContato, which the text does not mention,
  // is emptied instead of keeping ANTES. Reading replaces a group that is present and does not
  // merge with it.
  EXPECT_EQ(n.NFe().infRespTec.xContato, QString());
  EXPECT_EQ(n.NFe().infRespTec.fone, u8("11"));
}

// The service tax city and the cane day use the strict conversion, which raises on text that is
// not an integer.
TEST_F(NFeIniTest, ConversoesEstritasDoServicoEDaCana) {
  // The conversion happens after the group has been accepted. An ISSQN with vBC=0 is skipped
  // before its city is looked at, so the missing cMunFG does no harm, whereas with a base of 10
  // the same absence raises on the empty text. In the same way dia=FIM ends the list before any
  // conversion is tried.
  const struct {
    const char* nome;
    QString ini;
    const char* mensagem;  // nullptr: no error
  } casos[] = {
      {"cMunFG não inteiro", linhas({"[Produto001]", "cProd=1", "[ISSQN001]", "vBC=10", "cMunFG=SP"}),
       "'SP' não é um valor inteiro válido"},
      {"cMunFG ausente", linhas({"[Produto001]", "cProd=1", "[ISSQN001]", "ValorBase=10"}),
       "'' não é um valor inteiro válido"},
      {"MunicipioFatoGerador decimal", linhas({"[Produto001]", "cProd=1", "[ISSQN001]", "vBC=10",
                                               "MunicipioFatoGerador=3550308.5"}),
       "'3550308.5' não é um valor inteiro válido"},
      {"cMunFG ausente num ISSQN sem base", linhas({"[Produto001]", "cProd=1", "[ISSQN001]", "vBC=0"}), nullptr},
      {"dia não numérico", linhas({"[forDia001]", "dia=1", "[forDia002]", "dia=segunda"}),
       "'segunda' não é um valor inteiro válido"},
      {"dia FIM encerra sem erro", linhas({"[forDia001]", "dia=FIM"}), nullptr},
      {"vencimento que não é data", linhas({"[Duplicata001]", "nDup=1", "dVenc=amanhã"}),
       "'amanhã' não é uma data e hora válida"},
  };
  for (const auto& c : casos) {
    TVUVeNFe& comp = Componente();
    const QString m = mensagem([&] { comp.NotasFiscais().LoadFromIni(c.ini); });
    ASSERT_EQ(comp.NotasFiscais().Count(), 1) << c.nome;
    // For cases without an error the message is empty and the document has its key, so loading
    // went through to generation.
    if (!c.mensagem) {
      EXPECT_EQ(m, QString()) << c.nome;
      EXPECT_FALSE(comp.NotasFiscais()[0].NFe().infNFe.ID.isEmpty()) << c.nome;
      continue;
    }
    EXPECT_EQ(m, u8(c.mensagem)) << c.nome;
    EXPECT_TRUE(comp.NotasFiscais()[0].NFe().infNFe.ID.isEmpty()) << c.nome;
  }
  // What was read before the error stays: the first day is there.
  TVUVeNFe& comp = Componente();
  mensagem([&] { comp.NotasFiscais().LoadFromIni(linhas({"[forDia001]", "dia=1", "[forDia002]", "dia=x"})); });
  // The count is 2 because the second entry was added before its day failed to convert. Code that
  // keeps a document after a failed load must expect such a half-read last entry.
  EXPECT_EQ(comp.NotasFiscais()[0].NFe().cana.fordia.Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFe().cana.fordia.Items(0).dia, 1);
}

// Checks the closing groups from the writer's side. The cases start from the complete sample
// document, so values such as the change of 3 or the seal L0002 come from that sample.
TEST_F(NFeIniTest, EscritaDosGruposFinais) {
  struct Caso {
    const char* nome;
    std::function<void(TNFe&)> preencher;
    std::function<void(const ini::IniMemoria&)> conferir;
  };
  // Lists the keys of a section in the order written. The tests use it both for exact comparison
  // and to look at the last key.
  const auto chaves = [](const ini::IniMemoria& i, const char* s) { return i.ReadSection(QString::fromLatin1(s)); };
  const Caso casos[] = {
      {"troco uma vez, na última seção de pagamento", [](TNFe&) {},
       [&](const ini::IniMemoria& i) {
         // The change is written once, as the last key of the last payment section, and must not
         // appear in the first. The reader accepts it in any payment section, so the place matters
         // only to this form's layout.
         EXPECT_FALSE(chaves(i, "pag001").contains(u8("vTroco")));
         EXPECT_EQ(chaves(i, "pag002").last(), u8("vTroco"));
         EXPECT_EQ(i.ReadString(u8("pag002"), u8("vTroco"), QString()), u8("3"));
         EXPECT_EQ(chaves(i, "pag001"), QStringList({"tPag", "xPag", "vPag", "dPag", "CNPJPag", "UFPag", "indPag",
                                                      "tpIntegra", "CNPJ", "tBand", "cAut", "CNPJReceb", "idTermPag"}));
       }},
      {"sem pagamentos, sem troco", [](TNFe& d) { d.pag.Clear(); },
       [&](const ini::IniMemoria& i) {
         // With no payment there is no section to carry the change, so all sections are searched
         // to make sure it did not end up somewhere else.
         for (const QString& s : i.ReadSections()) EXPECT_FALSE(i.ValueExists(s, u8("vTroco"))) << s.toStdString();
       }},
      {"compra sem empenho não escrita", [](TNFe& d) { d.compra.xNEmp.clear(); },
       [&](const ini::IniMemoria& i) { EXPECT_FALSE(i.SectionExists(u8("Compra"))); }},
      {"exportação sem UF não escrita", [](TNFe& d) { d.exporta.UFSaidaPais.clear(); },
       [&](const ini::IniMemoria& i) { EXPECT_FALSE(i.SectionExists(u8("Exporta"))); }},
      {"volumes, lacres e observações pelos nomes do escritor", [](TNFe&) {},
       [&](const ini::IniMemoria& i) {
         EXPECT_EQ(chaves(i, "Volume001"), QStringList({"qVol", "esp", "marca", "nVol", "pesoL", "pesoB"}));
         EXPECT_EQ(i.ReadString(u8("Lacre001002"), u8("nLacre"), QString()), u8("L0002"));
         EXPECT_EQ(chaves(i, "InfAdic001"), QStringList({"xCampo", "xTexto"}));
         EXPECT_EQ(chaves(i, "ObsFisco001"), QStringList({"xCampo", "xTexto"}));
         // Due dates are written without a time, while dCompet on the next line carries 00:00:00.
         // The difference is part of the form, and the reader accepts both.
         EXPECT_EQ(i.ReadString(u8("Duplicata001"), u8("dVenc"), QString()), u8("30/06/2024"));
         EXPECT_EQ(i.ReadString(u8("ISSQNtot"), u8("dCompet"), QString()), u8("31/05/2024 00:00:00"));
       }},
      {"responsável técnico sempre, vazio incluído", [](TNFe& d) { d.infRespTec = TinfRespTec(); },
       [&](const ini::IniMemoria& i) {
         // The writer does not test this group for content, so the four keys appear even when it
         // was reset.
         EXPECT_EQ(chaves(i, "infRespTec"), QStringList({"CNPJ", "xContato", "email", "fone"}));
       }},
      {"protocolo do documento, por último", [](TNFe& d) {
         // Fills the protocol by hand, as no document is sent in these tests. It is a group that
         // is written but not read back.
         d.procNFe.tpAmb = dfe::taHomologacao;
         d.procNFe.nProt = u8("135240000012345");
         d.procNFe.cStat = 100;
         d.procNFe.dhRecbto = DataHora(2024, 5, 31, 14, 5, 20);
       },
       [&](const ini::IniMemoria& i) {
         EXPECT_EQ(i.ReadSections().last(), u8("procNFe"));
         EXPECT_EQ(chaves(i, "procNFe"),
                   QStringList({"tpAmb", "verAplic", "chNFe", "dhRecbto", "nProt", "digVal", "cStat", "xMotivo"}));
         EXPECT_EQ(i.ReadString(u8("procNFe"), u8("tpAmb"), QString()), u8("2"));
         EXPECT_EQ(i.ReadString(u8("procNFe"), u8("dhRecbto"), QString()), u8("31/05/2024 14:05:20"));
         EXPECT_EQ(i.ReadString(u8("procNFe"), u8("cStat"), QString()), u8("100"));
       }},
      {"protocolo de um documento não autorizado", [](TNFe&) {},
       [&](const ini::IniMemoria& i) {
         // The fallback x tells a missing key from one with an empty or zero value: a key that was
         // not written would give x here.
         EXPECT_EQ(i.ReadString(u8("procNFe"), u8("cStat"), u8("x")), u8("0"));
         EXPECT_EQ(i.ReadString(u8("procNFe"), u8("nProt"), u8("x")), QString());
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    NotaFiscal& n = Nota([&](TNFe& d) {
      PreencherNFeCompleta(d, 400);
      c.preencher(d);
    });
    c.conferir(*Escrito(n.GerarNFeIni()));
  }
  // The closing sections in the form's order, the downloaders among them.
  NotaFiscal& n = Nota([](TNFe& d) { PreencherNFeCompleta(d, 400); });
  QStringList depois;
  bool total = false;
  for (const QString& s : Escrito(n.GerarNFeIni())->ReadSections()) {
    // Stays true from the first sight of Total onwards, so the list takes in that section and
    // everything after it.
    total = total || s == QLatin1String("Total");
    if (total) depois << s;
  }
  // The downloaders stand between the carrier and the trailers. The trailer, volume and seals
  // follow, with each seal name holding the volume and then the seal.
  EXPECT_EQ(depois, QStringList({"Total", "ISSQNtot", "retTrib", "Transportador", "autXML01", "autXML02",
                                 "Reboque001", "Volume001", "Lacre001001", "Lacre001002", "Fatura", "Duplicata001",
                                 "pag001", "pag002", "infIntermed", "DadosAdicionais", "InfAdic001", "ObsFisco001",
                                 "procRef001", "Exporta", "Compra", "cana", "forDia001", "deduc001", "infRespTec",
                                 "procNFe"}));
}

// ------------------------------------------------------------------ round trip

// What the form does not carry back: each line changes the written document
// into what the reader gives.
struct Diferenca {
  // The round trip applies these changes to a copy of the written document and compares the result
  // with the document read. A loss not described here makes that test fail, and so does an entry
  // that no longer changes any of its documents.
  const char* nome;
  std::function<void(TNFe& esperado)> aplicar;
};

// The table is built on first use and shared by all calls. The entries run in order on the same
// document, so each sees the changes made by those before it.
const std::vector<Diferenca>& Diferencas() {
  static const std::vector<Diferenca> t = {
      {"hSaiEnt não escrito", [](TNFe& n) { n.Ide.hSaiEnt = DataHora(); }},
      {"referências perdidas a partir da primeira sem chave do escritor",
       [](TNFe& n) {
         // A reference is written if one of these six values has something other than blanks. The
         // first one without any of them leaves a gap in the numbering, and the reader stops
         // there, so that reference and all later ones are lost.
         const auto escrita = [](const TNFrefCollectionItem& r) {
           for (const QString& v : {r.refNFe, r.refNFeSig, r.RefNF.CNPJ, r.RefNFP.CNPJCPF, r.refCTe, r.RefECF.nCOO})
             if (!v.trimmed().isEmpty()) return true;
           return false;
         };
         int k = 0;
         while (k < n.Ide.NFref.Count() && escrita(n.Ide.NFref.Items(k))) ++k;
         while (n.Ide.NFref.Count() > k) n.Ide.NFref.Delete(k);
       }},
      {"modelo do ECF escrito como 'modelo'",
       [](TNFe& n) {
         // The writer names the key modelo, and the reader of a cash register reference does not
         // look at that name, so the model comes back unset. The test of the other keys picks the
         // references that are written as this type, which is the last one considered.
         for (auto& r : n.Ide.NFref)
           if (r.refNFe.trimmed().isEmpty() && r.refNFeSig.trimmed().isEmpty() && r.RefNF.CNPJ.trimmed().isEmpty() &&
               r.RefNFP.CNPJCPF.trimmed().isEmpty() && r.refCTe.trimmed().isEmpty())
             r.RefECF.modelo = ECFModRefVazio;
       }},
      {"retirada e entrega sem nome, CEP, país, fone, e-mail e IE",
       [](TNFe& n) {
         // Both addresses have the same type and lose the same fields, so one loop serves them.
         // The country does not come back as empty but as 1058 and BRASIL, the values the reader
         // applies when the keys are absent.
         for (TRetirada* l : {&n.Retirada, &n.Entrega}) {
           // An address without a tax number is not read at all, so it must not be given the
           // default country here.
           if (l->CNPJCPF.isEmpty()) continue;
           l->xNome.clear();
           l->CEP = 0;
           l->cPais = 1058;
           l->xPais = u8("BRASIL");
           l->fone.clear();
           l->Email.clear();
           l->IE.clear();
         }
       }},
      {"itens numerados pela posição",
       [](TNFe& n) {
         int i = 0;
         for (auto& d : n.Det) d.Prod.nItem = ++i;
       }},
      {"medicamentos antes de 4.00 sem código ANVISA, desde 4.00 sem o lote",
       [](TNFe& n) {
         for (auto& d : n.Det) {
           // The version is a floating-point number, so it is scaled and rounded before the
           // comparison with 400. Before 4.00 the text has no cProdANVISA and the reader creates
           // no medicine without it, which empties the list; from 4.00 on the code is written and
           // the lot data are not.
           if (qRound(n.infNFe.Versao * 100) < 400) {
             d.Prod.med.Clear();
             continue;
           }
           for (auto& m : d.Prod.med) {
             m.nLote.clear();
             m.qLote = Currency();
             m.dFab = m.dVal = DataHora();
           }
         }
       }},
      {"exportação perdida a partir da primeira sem drawback",
       [](TNFe& n) {
         for (auto& d : n.Det) {
           // Keeps the leading entries that have a drawback number and removes the rest. The
           // writer passes over an entry without one but keeps the numbering, and the reader stops
           // at that gap, so with entries R1 and D2 nothing comes back.
           int k = 0;
           while (k < d.Prod.detExport.Count() && !d.Prod.detExport.Items(k).nDraw.isEmpty()) ++k;
           while (d.Prod.detExport.Count() > k) d.Prod.detExport.Delete(k);
         }
       }},
      {"NVE, lotes e DI até o primeiro vazio",
       [](TNFe& n) {
         // Cuts a list at its first empty entry, including that entry and whatever follows.
         // Deleting at the same index repeatedly works because the later entries move down each
         // time.
         const auto cortar = [](auto& lista, auto vazio) {
           int k = 0;
           while (k < lista.Count() && !vazio(lista.Items(k))) ++k;
           while (lista.Count() > k) lista.Delete(k);
         };
         for (auto& d : n.Det) {
           cortar(d.Prod.NVE, [](const TNVECollectionItem& e) { return e.NVE.isEmpty(); });
           cortar(d.Prod.rastro, [](const TRastroCollectionItem& e) { return e.nLote.isEmpty(); });
           cortar(d.Prod.DI, [](const TDICollectionItem& e) { return e.nDi.isEmpty(); });
         }
       }},
      {"DI sem AFRMM fora do marítimo, sem terceiro por conta própria",
       [](TNFe& n) {
         for (auto& d : n.Det)
           for (auto& di : d.Prod.DI) {
             // Mirrors the writer's conditions for the DI: without the maritime route there is no
             // vAFRMM key, and on one's own account there are no keys for the third party, so
             // those values return to their initial state.
             if (di.tpViaTransp != tvMaritima) di.vAFRMM = Currency();
             if (di.tpIntermedio == tiContaPropria) di.CNPJ.clear(), di.UFTerceiro.clear();
           }
       }},
      {"compra sem nota de empenho não escrita",
       [](TNFe& n) {
         // The commitment note decides whether the purchase section is written. An order or a
         // contract by itself is therefore lost.
         if (n.compra.xNEmp.isEmpty()) n.compra = TCompra();
       }},
      {"protocolo escrito e nunca lido",
       [](TNFe& n) {
         // Field by field, the protocol goes back to its initial values, because its section is
         // written for information and the reader ignores it.
         TProcNFe& p = n.procNFe;
         p.tpAmb = TProcNFe().tpAmb;
         p.verAplic.clear();
         p.chNFe.clear();
         p.dhRecbto = DataHora();
         p.nProt.clear();
         p.digVal.clear();
         p.cStat = 0;
         p.xMotivo.clear();
       }},
      {"observação do item sem texto perdida",
       [](TNFe& n) {
         for (auto& d : n.Det) {
           if (d.obsCont.xTexto.isEmpty()) d.obsCont = TobsItem();
           if (d.obsFisco.xTexto.isEmpty()) d.obsFisco = TobsItem();
         }
       }},
  };
  return t;
}

// The lines of two INI texts that differ, for a readable failure.
QString Diferentes(const QString& a, const QString& b) {
  // Compares by membership, not by position, so a line that was moved, or that occurs a different
  // number of times, does not show. The result is meant for failure messages, and an empty one
  // does not prove that the texts are equal.
  const QStringList la = a.split(QStringLiteral("\r\n")), lb = b.split(QStringLiteral("\r\n"));
  QString r;
  for (const QString& l : la)
    if (!lb.contains(l)) r += QStringLiteral("- ") + l + QLatin1Char('\n');
  for (const QString& l : lb)
    if (!la.contains(l)) r += QStringLiteral("+ ") + l + QLatin1Char('\n');
  return r;
}

// Writes each sample document, reads the text into a new component and compares group by group,
// after applying the known losses to the expected side.
TEST_F(NFeIniTest, IdaEVoltaDosDocumentosDoEscritor) {
  struct Documento {
    const char* nome;
    TvvnModeloDF modelo;
    std::function<void(TNFe&)> preencher;
    // Left at nullptr where the document read is not expected to pass the schema, or where that is
    // not under test. The XML check is then skipped.
    const char* esquema = nullptr;  // the schema the XML generated again must pass
  };
  // Returns a filler for the given layout version, so the same detailed document can run in 4.00
  // and 3.10. It touches items 1 to 3 and so relies on the normal-regime sample having at least
  // three.
  const auto comDetalhes = [](int versao) {
    return [versao](TNFe& d) {
      PreencherNFeRegimeNormal(d, versao);
      TDetCollectionItem& i = d.Det.Items(0);
      for (auto com : {ComCredito, ComNVE, ComRastro, ComDI, ComExportacao, ComVeiculo, ComMedicamento, ComArma})
        com(i.Prod, versao);
      ComCombustivel(d.Det.Items(1).Prod, versao);
      ComGLP(d.Det.Items(2).Prod, versao);
      d.Det.Items(1).Prod.comb.ICMSCons.vBCICMSSTCons = moeda(3);
      d.Det.Items(1).Prod.comb.ICMSCons.UFcons = u8("PR");
      d.Det.Items(2).Prod.comb.ICMSInter.vBCICMSSTDest = moeda(4);
      i.Prod.detExport.New().nDraw = u8("20240001");  // after the ones without: lost
      i.pDevol = moeda(10);
      i.vIPIDevol = moeda(1.5);
      i.obsFisco.xCampo = u8("Lei");
      i.obsFisco.xTexto = u8("12.345");
      d.Det.Items(1).obsCont.xCampo = u8("sem texto");
      d.Det.Items(2).Prod.nItem = 7;  // the reader numbers by position
      TProd& p = d.Det.Items(1).Prod;
      // The lists of item 2 are built with an empty entry in the middle, for NVE, lots and DI
      // alike. The third entry of each is filled, which makes a loss after the gap visible.
      p.NVE.New().NVE = u8("AA0001");
      p.NVE.New();
      p.NVE.New().NVE = u8("AA0003");
      p.rastro.New().nLote = u8("L1");
      p.rastro.New().qLote = moeda(1);
      p.rastro.New().nLote = u8("L3");
      TDICollectionItem& rod = p.DI.New();
      // The road DI on its own account is given an AFRMM value and a third party on purpose,
      // because the writer drops them and the table of differences has to account for it. It is
      // completed before the next New adds to the same list.
      rod.nDi = u8("DI-ROD");
      rod.tpViaTransp = tvRodoviaria;
      rod.vAFRMM = moeda(3);
      rod.tpIntermedio = tiContaPropria;
      rod.CNPJ = kCnpjDestinatario;
      rod.adi.New().nAdicao = 3;
      p.DI.New();
      p.DI.New().nDi = u8("DI-3");
    };
  };
  const Documento documentos[] = {
      {"NF-e completa 4.00", moNFe, [](TNFe& d) { PreencherNFeCompleta(d, 400); }},
      // Without the ECF reference (its model is not carried back) the
      // document read is a valid document again.
      {"NF-e completa 4.00 sem cupom referenciado", moNFe,
       [](TNFe& d) {
         PreencherNFeCompleta(d, 400);
         d.Ide.NFref.Delete(d.Ide.NFref.Count() - 1);
       },
       "nfe_v4.00.xsd"},
      {"NF-e regime normal 4.00", moNFe, [](TNFe& d) { PreencherNFeRegimeNormal(d, 400); }, "nfe_v4.00.xsd"},
      {"NF-e completa 3.10", moNFe, [](TNFe& d) { PreencherNFeCompleta(d, 310); }},
      {"NFC-e completa", moNFCe, [](TNFe& d) { PreencherNFCeCompleta(d); }, "nfe_v4.00.xsd"},
      {"NFC-e do restaurante", moNFCe, [](TNFe& d) { PreencherNFCeRestaurante(d); }},
      {"NF-e regime normal 4.00 com os detalhes do produto", moNFe, comDetalhes(400)},
      {"NF-e regime normal 3.10 com os detalhes do produto", moNFe, comDetalhes(310)},
      {"NF-e avulsa, hora de saída e cUF fora da sigla", moNFe,
       [](TNFe& d) {
         // Gathers the losses that the other documents do not provoke: the exit time, a purchase
         // without commitment note, a filled protocol and an unwritable reference.
         PreencherNFeCompleta(d, 400);
         d.Avulsa.CNPJ = kCnpjDestinatario;
         d.Avulsa.xOrgao = u8("SEFAZ SP");
         d.Avulsa.dEmi = DataHora(2024, 5, 2);
         d.Avulsa.dPag = DataHora(2024, 5, 3);
         d.Avulsa.vDAR = moeda(10.25);
         d.Ide.hSaiEnt = DataHora(1899, 12, 30, 9, 15, 0);
         d.Ide.dhCont = DataHora(2024, 5, 31, 13, 0, 0);
         d.Ide.xJust = u8("Sem conexão com a SEFAZ por mais de 15 minutos");
         d.Dest.idEstrangeiro = u8("AR123");
         d.compra.xNEmp.clear();  // order and contract alone: not written
         d.procNFe.nProt = u8("135240000012345");
         d.procNFe.cStat = 100;
         d.procNFe.xMotivo = u8("Autorizado o uso da NF-e");
         // A third reference with nothing the writer writes: the rest is lost.
         const TNFrefCollection refs = d.Ide.NFref;
         // The references are copied before the list is cleared and then added again with an empty
         // one at index 2. The first two survive the round trip, and everything from the empty one
         // on is cut.
         d.Ide.NFref.Clear();
         for (int k = 0; k < refs.Count(); ++k) {
           if (k == 2) d.Ide.NFref.New();
           d.Ide.NFref.New() = refs.Items(k);
         }
       }},
  };
  // One flag per entry of the difference table, raised when that entry changes some document of
  // this test.
  std::vector<bool> usadas(Diferencas().size(), false);
  for (const Documento& doc : documentos) {
    SCOPED_TRACE(doc.nome);
    NotaFiscal& original = Nota(doc.preencher, doc.modelo);
    const QString texto = original.GerarNFeIni();
    // The reading component gets the same document model as the writing one, so the two differ
    // only in what passed through the text.
    TVUVeNFe& leitor = Componente(doc.modelo);
    ASSERT_TRUE(leitor.NotasFiscais().LoadFromIni(texto));
    NotaFiscal& lida = leitor.NotasFiscais()[0];
    const TNFe& l = lida.NFe();

    // The expected document is a copy taken after generation and writing, so it includes what
    // generation filled in.
    TNFe e = original.NFe();
    for (std::size_t k = 0; k < Diferencas().size(); ++k) {
      // Comparing before and after each entry shows whether that entry had anything to change
      // here, which is what the final check needs.
      const TNFe antes = e;
      Diferencas()[k].aplicar(e);
      if (!(antes == e)) usadas[k] = true;
    }
    // Writes the document read once more and lists the lines that changed. It serves as the
    // explanation in the failures below and is not itself required to be empty, because the known
    // losses show up in it.
    const QString diferencas = Diferentes(texto, lida.GerarNFeIni());
    EXPECT_TRUE(e.infNFe == l.infNFe) << diferencas.toStdString();
    EXPECT_TRUE(e.Ide == l.Ide) << diferencas.toStdString();
    EXPECT_TRUE(e.Emit == l.Emit) << diferencas.toStdString();
    EXPECT_TRUE(e.Avulsa == l.Avulsa) << diferencas.toStdString();
    EXPECT_TRUE(e.Dest == l.Dest) << diferencas.toStdString();
    EXPECT_TRUE(e.Retirada == l.Retirada) << diferencas.toStdString();
    EXPECT_TRUE(e.Entrega == l.Entrega) << diferencas.toStdString();
    EXPECT_TRUE(e.autXML == l.autXML) << diferencas.toStdString();
    // The loop below indexes both lists with the same number, so a different count has to stop the
    // test here.
    ASSERT_EQ(e.Det.Count(), l.Det.Count());
    for (int i = 0; i < e.Det.Count(); ++i) {
      const TDetCollectionItem &a = e.Det.Items(i), &b = l.Det.Items(i);
      EXPECT_TRUE(a.Prod == b.Prod) << "item " << i + 1 << "\n" << diferencas.toStdString();
      EXPECT_TRUE(a.infAdProd == b.infAdProd && a.pDevol == b.pDevol && a.vIPIDevol == b.vIPIDevol &&
                  a.obsCont == b.obsCont && a.obsFisco == b.obsFisco)
          << "item " << i + 1;
      // The taxes are compared one by one, so that a failure names the tax and the item instead of
      // only saying that the item differs.
      const TImposto &x = a.Imposto, &y = b.Imposto;
      const std::pair<const char*, bool> grupos[] = {
          {"vTotTrib", x.vTotTrib == y.vTotTrib}, {"ICMS", x.ICMS == y.ICMS},
          {"ICMSUFDest", x.ICMSUFDest == y.ICMSUFDest}, {"IPI", x.IPI == y.IPI}, {"II", x.II == y.II},
          {"PIS", x.PIS == y.PIS}, {"PISST", x.PISST == y.PISST}, {"COFINS", x.COFINS == y.COFINS},
          {"COFINSST", x.COFINSST == y.COFINSST}, {"ISSQN", x.ISSQN == y.ISSQN}};
      for (const auto& [grupo, igual] : grupos) EXPECT_TRUE(igual) << grupo << " do item " << i + 1;
    }
    EXPECT_TRUE(e.Total == l.Total) << diferencas.toStdString();
    EXPECT_TRUE(e.Transp == l.Transp) << diferencas.toStdString();
    EXPECT_TRUE(e.Cobr == l.Cobr) << diferencas.toStdString();
    EXPECT_TRUE(e.pag == l.pag) << diferencas.toStdString();
    EXPECT_TRUE(e.infIntermed == l.infIntermed) << diferencas.toStdString();
    EXPECT_TRUE(e.InfAdic == l.InfAdic) << diferencas.toStdString();
    EXPECT_TRUE(e.exporta == l.exporta) << diferencas.toStdString();
    EXPECT_TRUE(e.compra == l.compra) << diferencas.toStdString();
    EXPECT_TRUE(e.cana == l.cana) << diferencas.toStdString();
    EXPECT_TRUE(e.procNFe.nProt == l.procNFe.nProt && e.procNFe.cStat == l.procNFe.cStat &&
                e.procNFe.xMotivo == l.procNFe.xMotivo && e.procNFe.dhRecbto == l.procNFe.dhRecbto);
    EXPECT_TRUE(e.infRespTec.CNPJ == l.infRespTec.CNPJ && e.infRespTec.xContato == l.infRespTec.xContato &&
                e.infRespTec.email == l.infRespTec.email && e.infRespTec.fone == l.infRespTec.fone);
    // The document read back is a valid document of its layout again.
    if (doc.esquema) {
      // The writer is given a copy, so that generating again cannot alter the document under
      // comparison.
      TNFe copia = l;
      Escritor w(copia);
      // The NF-e schema requires a signature element, and nothing is signed here. Forcing the tag
      // lets the generated XML be checked against the whole document type.
      w.w.Opcoes.GerarTagAssinatura = dfe::taSempre;
      EXPECT_TRUE(w.w.GerarXml()) << w.w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
      const QString xml = w.w.Gerador.ArquivoFormatoXML;
      // The XML is checked in two separate ways, and each must report nothing for the document to
      // pass.
      EXPECT_EQ(ErrosEsquema(xml, QString::fromLatin1(doc.esquema)), QStringList());
      EXPECT_EQ(ErrosXmllint(xml, QString::fromLatin1(doc.esquema)), QString());
    }
    // The key survives, so the text written again is the same where nothing was lost.
    EXPECT_EQ(l.infNFe.ID, original.NFe().infNFe.ID);
  }
  // Every listed difference shows in some document.
  for (std::size_t k = 0; k < usadas.size(); ++k) EXPECT_TRUE(usadas[k]) << Diferencas()[k].nome;
}

// The state is not read back from the identification: the emitter's own
// cUF, else its abbreviation, gives it (and so the key).
TEST_F(NFeIniTest, EstadoDaIdentificacaoVemDoEmitente) {
  // The identification is given 41 while the sample's issuer is in SP, so the two sources of the
  // state disagree. The written text does have cUF=41, which proves that the value is ignored on
  // reading rather than missing.
  NotaFiscal& n = Nota([](TNFe& d) {
    PreencherNFeCompleta(d, 400);
    d.Ide.cUF = 41;
  });
  const QString texto = n.GerarNFeIni();
  EXPECT_TRUE(texto.contains(QStringLiteral("\r\ncUF=41\r\n")));
  const TNFe& l = Ler(texto);
  EXPECT_EQ(l.Ide.cUF, 35);
  // The access key starts with the state code, so the new key begins with 35. A document whose
  // identification and issuer disagree on the state therefore does not keep its key through the
  // form.
  EXPECT_TRUE(l.infNFe.ID.startsWith(QStringLiteral("NFe35")));
}

}  // namespace
