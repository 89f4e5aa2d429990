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

QString linhas(std::initializer_list<const char*> l) {
  QString t;
  for (const char* s : l) t += QString::fromUtf8(s) + QStringLiteral("\r\n");
  return t;
}

class NFeIniTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InstalarFormularioIniNFe(); }
  static void TearDownTestSuite() { DefinirFormularioIniNFe({}); }

  void SetUp() override { app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)); }); }
  void TearDown() override {
    componentes.clear();
    app::setClock({});
  }

  TVUVeNFe& Componente(TvvnModeloDF modelo = moNFe) {
    componentes.push_back(dfe::Criar<TVUVeNFe>());
    auto& c = componentes.back()->Configuracoes();
    c.Geral().setModeloDF(modelo);
    c.Geral().FormaEmissao = dfe::teContingencia;
    c.WebServices().Ambiente = dfe::taHomologacao;
    c.WebServices().setUF(QStringLiteral("SP"));
    c.WebServices().TimeZoneConf().setModoDeteccao(dfe::tzManual);
    c.WebServices().TimeZoneConf().setTimeZoneStr(QStringLiteral("-03:00"));
    c.Arquivos().Salvar = false;
    return *componentes.back();
  }

  // The text read into the only document of a new set.
  TNFe& Ler(const QString& ini) {
    TVUVeNFe& c = Componente();
    EXPECT_TRUE(c.NotasFiscais().LoadFromIni(ini));
    return c.NotasFiscais()[0].NFe();
  }

  // A document of a new set filled by the caller, generated once (so it has its key).
  NotaFiscal& Nota(const std::function<void(TNFe&)>& preencher, TvvnModeloDF modelo = moNFe) {
    NotaFiscal& n = Componente(modelo).NotasFiscais().Add();
    preencher(n.NFe());
    n.GerarXML();
    return n;
  }

  // The written text, loaded back as an ini to look into.
  static std::unique_ptr<ini::IniMemoria> Escrito(const QString& texto) {
    auto ini = std::make_unique<ini::IniMemoria>();
    dfe::CarregarIni(texto, *ini);
    return ini;
  }

  std::vector<std::unique_ptr<TVUVeNFe>> componentes;
};

QString data(const DataHora& d) { return dfe::FormatarDataHora(QString(), d); }

// ------------------------------------------------------------------ reader precedence

// One field of one section: every key alone gives the value (a later key
// present beside it loses), an earlier key present but empty wins with its
// empty value, and all absent give the default.
struct Precedencia {
  const char* secao;
  const char* base;  // lines the section needs to be read at all
  std::vector<const char*> chaves;
  const char* valor;
  const char* lido;   // the value read back from `valor`
  const char* vazio;  // what an empty value gives
  const char* padrao; // nullptr: the writer fills it in on generation
  std::function<QString(const TNFe&)> campo;
  const char* outras = "";  // other sections the field's group needs
};

const char* const kItem = "[Produto001]\r\ncProd=1\r\n";
const char* const kItemDI = "[Produto001]\r\ncProd=1\r\n[DI001001]\r\nnDi=1\r\n";
const char* const kItemComb = "[Produto001]\r\ncProd=1\r\n[Combustivel001]\r\ncProdANP=1\r\n";
const TDICollectionItem& di(const TNFe& n) { return n.Det.Items(0).Prod.DI.Items(0); }

TEST_F(NFeIniTest, PrecedenciaDasChavesEPadroesPorSecao) {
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
  const QString outro = QStringLiteral("#");  // a later key's value that must lose
  for (const Precedencia& c : casos) {
    const auto texto = [&](const QString& corpo) {
      // The infNFe section keeps the layout fixed unless the case is about it.
      QString t = QStringLiteral("[") + QString::fromLatin1(c.secao) + QStringLiteral("]\r\n") +
                  QString::fromLatin1(c.base) + QStringLiteral("\r\n") + corpo;
      if (QString::fromLatin1(c.secao) != QLatin1String("infNFe")) t += linhas({"[infNFe]", "Versao=4.00"});
      return t + QString::fromLatin1(c.outras);
    };
    const QString nome = QString::fromLatin1(c.secao) + QLatin1Char('.') + QString::fromLatin1(c.chaves[0]);
    if (c.padrao) {
      const QString base = QString::fromLatin1(c.secao).startsWith(QLatin1String("Produto")) ? QString() : QStringLiteral("Nada=1\r\n");
      if (QString::fromLatin1(c.secao) != QLatin1String("Produto001") || *c.base) {
        EXPECT_EQ(c.campo(Ler(texto(base))), QString::fromUtf8(c.padrao)) << "ausentes: " << nome.toStdString();
      }
    }
    for (std::size_t i = 0; i < c.chaves.size(); ++i) {
      QString corpo = QString::fromLatin1(c.chaves[i]) + QLatin1Char('=') + QString::fromUtf8(c.valor) + QStringLiteral("\r\n");
      for (std::size_t j = i + 1; j < c.chaves.size(); ++j) corpo += QString::fromLatin1(c.chaves[j]) + QLatin1Char('=') + outro + QStringLiteral("\r\n");
      EXPECT_EQ(c.campo(Ler(texto(corpo))), QString::fromUtf8(c.lido)) << nome.toStdString() << " pela chave " << c.chaves[i];
      if (i + 1 < c.chaves.size() && c.vazio) {
        const QString vazio = QString::fromLatin1(c.chaves[i]) + QStringLiteral("=\r\n") + QString::fromLatin1(c.chaves[i + 1]) +
                              QLatin1Char('=') + QString::fromUtf8(c.valor) + QStringLiteral("\r\n");
        EXPECT_EQ(c.campo(Ler(texto(vazio))), QString::fromUtf8(c.vazio)) << nome.toStdString() << " vazia vence " << c.chaves[i];
      }
    }
  }
}

TEST_F(NFeIniTest, ArquivoINIEArquivoAusente) {
  QTemporaryDir pasta;
  const QString nome = pasta.filePath(QStringLiteral("nota.ini"));
  QFile f(nome);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(linhas({"[Identificacao]", "natOp=Devolução", "[Produto001]", "cProd=9"}).toUtf8());
  f.close();
  const TNFe& n = Ler(nome);
  EXPECT_EQ(n.Ide.natOp, u8("Devolução"));
  EXPECT_EQ(n.Det.Count(), 1);

  TVUVeNFe& c = Componente();
  const QString ausente = pasta.filePath(QStringLiteral("outra.ini"));
  EXPECT_EQ(mensagem([&] { c.NotasFiscais().LoadFromIni(ausente); }), u8("Arquivo: ") + ausente + u8(" não encontrado."));
  EXPECT_EQ(mensagem([&] { c.NotasFiscais().LoadFromIni(QString()); }), u8("String INI informada não é válida."));
}

TEST_F(NFeIniTest, IdentificacaoEscondeIdeEEmitenteEscondeEmit) {
  TNFe& a = Ler(linhas({"[Identificacao]", "natOp=VENDA", "[ide]", "natOp=OUTRA", "nNF=55", "[emit]", "xNome=EMIT",
                        "[Destinatario]", "xNome=D1", "[dest]", "xNome=D2", "IE=ISENTO"}));
  EXPECT_EQ(a.Ide.natOp, u8("VENDA"));
  EXPECT_EQ(a.Ide.nNF, 0);  // the ide section is not looked at at all
  EXPECT_EQ(a.Emit.xNome, u8("EMIT"));
  EXPECT_EQ(a.Dest.xNome, u8("D1"));
  EXPECT_EQ(a.Dest.IE, QString());
  TNFe& b = Ler(linhas({"[ide]", "natOp=OUTRA", "nNF=55"}));
  EXPECT_EQ(b.Ide.natOp, u8("OUTRA"));
  EXPECT_EQ(b.Ide.nNF, 55);
}

TEST_F(NFeIniTest, EmitenteNumeroComplementoEstadoEMunicipioDoFatoGerador) {
  struct Caso {
    const char* nome;
    QString ini;
    const char* nro;
    const char* xCpl;
    int cUF;
    int cMunFG;
  };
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

TEST_F(NFeIniTest, GruposCondicionaisDaCabeca) {
  TNFe& sem = Ler(linhas({"[Avulsa]", "CNPJ=", "xOrgao=SEFAZ", "[Retirada]", "CNPJ=", "CPF=11144477735", "xLgr=RUA",
                          "[Entrega]", "xLgr=RUA B"}));
  EXPECT_EQ(sem.Avulsa.xOrgao, QString());
  EXPECT_EQ(sem.Retirada.xLgr, QString());  // the first present key, empty, decides
  EXPECT_EQ(sem.Retirada.cPais, 0);
  EXPECT_EQ(sem.Entrega.xLgr, QString());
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
  struct Caso {
    const char* nome;
    QString ini;
    std::function<void(const TNFrefCollection&)> conferir;
  };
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
    for (int i = 0; i < n.Det.Count(); ++i) EXPECT_EQ(n.Det.Items(i).Prod.nItem, i + 1) << c.nome;
  }
}

TEST_F(NFeIniTest, ProdutoUnidadeEValoresTributaveisECodigosDeBarras) {
  const TNFe& n = Ler(linhas({"[Produto001]", "cProd=1", "uCom=CX", "qCom=2", "vUnCom=3.5", "cEAN=789", "nItem=9",
                              "[Produto002]", "cProd=2", "uCom=CX", "uTrib=UN", "qCom=2", "qTrib=abc", "vUnCom=3.5",
                              "vUnTrib=", "cEAN=", "EAN=123", "cEANTrib=", "[Produto003]", "cProd=3", "uTrib=",
                              "qTrib=24", "vUnTrib=0,25"}));
  ASSERT_EQ(n.Det.Count(), 3);
  const TProd& a = n.Det.Items(0).Prod;
  EXPECT_EQ(a.nItem, 1);
  EXPECT_EQ(a.uTrib, u8("CX"));
  EXPECT_EQ(a.qTrib, moeda(2));
  EXPECT_EQ(a.vUnTrib, 3.5);
  EXPECT_EQ(a.cEAN, u8("789"));
  const TProd& b = n.Det.Items(1).Prod;
  EXPECT_EQ(b.uTrib, u8("UN"));
  EXPECT_EQ(b.qTrib, moeda(2));  // unreadable: the commercial quantity
  EXPECT_EQ(b.vUnTrib, 3.5);
  // Empty barcodes leave what the generation put there.
  EXPECT_EQ(b.cEAN, u8("SEM GTIN"));
  EXPECT_EQ(b.cEANTrib, u8("SEM GTIN"));
  const TProd& c = n.Det.Items(2).Prod;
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
  const auto adi = [](const TDetCollectionItem& d) { return d.Prod.DI.Count() ? d.Prod.DI.Items(0).adi.Count() : -1; };
  const auto exp = [](const TDetCollectionItem& d) { return d.Prod.detExport.Count(); };
  const auto med = [](const TDetCollectionItem& d) { return d.Prod.med.Count(); };
  const auto arma = [](const TDetCollectionItem& d) { return d.Prod.arma.Count(); };
  const auto orig = [](const TDetCollectionItem& d) { return d.Prod.comb.origComb.Count(); };
  QString nove;
  for (int m = 1; m <= 9; ++m) nove += QStringLiteral("[gCred001%1]\r\ncCredPresumido=C%1\r\n").arg(m);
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
    const TNFe& n = Ler(linhas({"[Produto001]", "cProd=1"}) + c.secoes);
    ASSERT_EQ(n.Det.Count(), 1) << c.nome;
    EXPECT_EQ(c.contar(n.Det.Items(0)), c.esperado) << c.nome;
  }
}

TEST_F(NFeIniTest, AdicaoLADIVenceAdiESequenciaPelaPosicao) {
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
    TVUVeNFe& comp = Componente();
    EXPECT_EQ(mensagem([&] { comp.NotasFiscais().LoadFromIni(c.ini); }), u8(c.mensagem)) << c.nome;
    // What was read before the error stays; the XML was not generated.
    ASSERT_EQ(comp.NotasFiscais().Count(), 1) << c.nome;
    EXPECT_TRUE(comp.NotasFiscais()[0].NFe().infNFe.ID.isEmpty()) << c.nome;
  }
}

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
  EXPECT_EQ(b.pDevol, moeda(10));  // no pDevol in impostoDevol: the product's values
  EXPECT_EQ(b.vIPIDevol, moeda(2));
  EXPECT_TRUE(b.Prod.veicProd == TveicProd());
  EXPECT_EQ(b.Prod.comb.cProdANP, 210203001);
  EXPECT_EQ(b.Prod.comb.UFcons, u8("SP"));
  EXPECT_EQ(b.Prod.comb.CIDE.qBCProd, moeda(40));
  EXPECT_TRUE(b.Prod.comb.ICMSInter == TICMSInter());
  EXPECT_EQ(b.Prod.comb.ICMSCons.vBCICMSSTCons, moeda(5));
  EXPECT_EQ(b.Prod.comb.ICMSCons.UFcons, u8("RJ"));
  EXPECT_EQ(b.Prod.comb.encerrante.nBico, 3);
  EXPECT_EQ(b.Prod.comb.encerrante.vEncFin, moeda(1040.5));
}

// ------------------------------------------------------------------ the writer

TEST_F(NFeIniTest, ChavesEscritasPorSecao) {
  NotaFiscal& nota = Nota([](TNFe& d) {
    PreencherNFeCompleta(d, 400);
    d.Ide.hSaiEnt = DataHora(1899, 12, 30, 8, 0, 0);
    d.Ide.dhCont = DataHora(2024, 5, 31, 9, 1, 2);
    d.Ide.xJust = u8("Falha de comunicação com a SEFAZ");
    d.Avulsa.CNPJ = kCnpjDestinatario;
    d.Avulsa.dEmi = DataHora(2024, 5, 2, 10, 0, 0);
    d.Avulsa.vDAR = moeda(1234.5);
    d.Dest.idEstrangeiro.clear();
    d.Det.Items(0).Prod.vUnCom = 0.1234567891;
  });
  const QString texto = nota.GerarNFeIni();
  const auto ini = Escrito(texto);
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
  EXPECT_EQ(ini->ReadSection(QStringLiteral("NFRef002")), QStringList({"Tipo", "cUF", "AAMM", "CNPJ", "Modelo", "Serie", "nNF"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("NFRef003")),
            QStringList({"Tipo", "cUF", "AAMM", "CNPJ", "IE", "Modelo", "Serie", "nNF"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("NFRef005")), QStringList({"Tipo", "modelo", "nECF", "nCOO"}));
  EXPECT_EQ(ini->ReadSection(QStringLiteral("Retirada")),
            QStringList({"CNPJCPF", "xLgr", "nro", "xCpl", "xBairro", "xMun", "UF", "cMun"}));
  QStringList ordem = ini->ReadSections();
  EXPECT_EQ(ordem.mid(0, 11), QStringList({"infNFe", "Identificacao", "NFRef001", "NFRef002", "NFRef003", "NFRef004",
                                            "NFRef005", "Emitente", "Avulsa", "Destinatario", "Retirada"}));
  EXPECT_EQ(ordem.mid(11, 2), QStringList({"Entrega", "Produto001"}));
  // The downloaders go with the closing groups, after every item.
  EXPECT_GT(ordem.indexOf(QStringLiteral("autXML01")), ordem.lastIndexOf(QRegularExpression(QStringLiteral("^Produto"))));
  EXPECT_EQ(ordem.indexOf(QStringLiteral("autXML02")), ordem.indexOf(QStringLiteral("autXML01")) + 1);
}

TEST_F(NFeIniTest, TextoSemLinhasVaziasTerminadoEmCRLF) {
  const QString texto = Nota([](TNFe& d) { PreencherNFCeRestaurante(d); }, moNFCe).GerarNFeIni();
  EXPECT_TRUE(texto.startsWith(QStringLiteral("[infNFe]\r\nVersao=4\r\nID=NFe")));
  EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
  EXPECT_FALSE(texto.endsWith(QStringLiteral("\r\n\r\n")));
  EXPECT_FALSE(texto.contains(QStringLiteral("\r\n\r\n")));
  EXPECT_EQ(texto.count(QLatin1Char('\n')), texto.count(QStringLiteral("\r\n")));
  EXPECT_TRUE(texto.contains(QStringLiteral("\r\n[Identificacao]\r\n")));
}

// A value stays one value: a line break cannot open a key or section of its
// own, and a backslash before an x is not read as an escape.
TEST_F(NFeIniTest, ValoresComQuebraDeLinhaOuBarraVoltamComoUmValor) {
  NotaFiscal& n = Nota([](TNFe& d) {
    PreencherNFeCompleta(d, 400);
    d.Ide.natOp = u8("VENDA\r\n[Emitente]\r\nCNPJCPF=99999999000191\nIE=1");
    d.Emit.xFant = u8("C:\\x41\\X0D\\ fim\\");
  });
  const QString texto = n.GerarNFeIni();
  const TNFe& l = Ler(texto);
  EXPECT_EQ(l.Ide.natOp, u8("VENDA [Emitente] CNPJCPF=99999999000191 IE=1"));
  EXPECT_EQ(l.Emit.CNPJCPF, kCnpjEmitente);
  EXPECT_EQ(l.Emit.IE, n.NFe().Emit.IE);
  EXPECT_EQ(l.Emit.xFant, u8("C:\\x41\\X0D\\ fim\\"));
}

TEST_F(NFeIniTest, ChaveInvalidaEListasLongasDemaisRecusamAntesDeEscrever) {
  struct Caso {
    const char* nome;
    TvvnModeloDF modelo;
    std::function<void(TNFe&)> alterar;  // after the generation
    const char* mensagem;
  };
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
  };
  for (const Caso& c : casos) {
    NotaFiscal& n = Nota([](TNFe& d) { PreencherNFeCompleta(d, 400); }, c.modelo);
    c.alterar(n.NFe());
    EXPECT_EQ(mensagem([&] { n.GerarNFeIni(); }), u8(c.mensagem)) << c.nome;
  }
  // At the widths' limits the document is written.
  NotaFiscal& n = Nota([](TNFe& d) { PreencherNFeCompleta(d, 400); });
  for (int i = 0; i < 9; ++i) n.NFe().Det.Items(0).Prod.CredPresumido.New().cCredPresumido = QString::number(i + 1);
  const auto ini = Escrito(n.GerarNFeIni());
  EXPECT_EQ(ini->ReadString(QStringLiteral("gCred0019"), QStringLiteral("cCredPresumido"), QString()), u8("9"));
  EXPECT_EQ(Ler(n.GerarNFeIni()).Det.Items(0).Prod.CredPresumido.Count(), 9);
}

TEST_F(NFeIniTest, CondicoesDoEscritorNosSubgruposDoItem) {
  struct Caso {
    const char* nome;
    int versao;
    std::function<void(TProd&, TDetCollectionItem&)> preencher;
    std::vector<std::pair<const char*, const char*>> presentes;  // section, key
    std::vector<std::pair<const char*, const char*>> ausentes;
  };
  const Caso casos[] = {
      {"NVE para no primeiro vazio", 400,
       [](TProd& p, TDetCollectionItem&) {
         p.NVE.New().NVE = u8("A");
         p.NVE.New();
         p.NVE.New().NVE = u8("C");
       },
       {{"NVE001001", "NVE"}}, {{"NVE001002", "NVE"}, {"NVE001003", "NVE"}}},
      {"lote e DI param no primeiro vazio", 400,
       [](TProd& p, TDetCollectionItem&) {
         p.rastro.New().nLote = u8("L1");
         p.rastro.New();
         p.DI.New();
         p.DI.New().nDi = u8("D2");
       },
       {{"Rastro001001", "nLote"}}, {{"Rastro001002", "nLote"}, {"DI001001", "nDi"}, {"DI001002", "nDi"}}},
      {"exportação sem drawback pulada, número não reusado", 400,
       [](TProd& p, TDetCollectionItem&) {
         p.detExport.New().nRE = u8("R1");
         p.detExport.New().nDraw = u8("D2");
       },
       {{"detExport001002", "nDraw"}, {"detExport001002", "nRe"}}, {{"detExport001001", "nRe"}}},
      {"DI marítima com intermediário", 400,
       [](TProd& p, TDetCollectionItem&) {
         auto& di = p.DI.New();
         di.nDi = u8("D1");
         di.tpViaTransp = tvMaritima;
         di.tpIntermedio = tiContaOrdem;
         di.adi.New().nAdicao = 1;
       },
       {{"DI001001", "vAFRMM"}, {"DI001001", "CNPJ"}, {"DI001001", "UFTerceiro"}, {"LADI001001001", "nAdicao"}}, {}},
      {"DI rodoviária por conta própria", 400,
       [](TProd& p, TDetCollectionItem&) {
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
         ComGLP(p, 400);
         p.comb.ICMSInter.vBCICMSSTDest = moeda(1);
         p.comb.ICMSCons.vBCICMSSTCons = moeda(2);
       },
       {{"ICMSInter001", "vICMSSTDest"}, {"ICMSCons001", "UFCons"}}, {}},
      {"devolução, veículo e observações", 400,
       [](TProd& p, TDetCollectionItem& d) {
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
  NotaFiscal& n = Nota([](TNFe& d) {
    PreencherNFeCompleta(d, 400);
    TDetCollectionItem& i = d.Det.Items(0);
    for (auto com : {ComCredito, ComNVE, ComRastro, ComDI, ComVeiculo, ComMedicamento, ComArma, ComCombustivel})
      com(i.Prod, 400);
    i.Prod.detExport.New().nDraw = u8("20240001");
    i.pDevol = moeda(10);
    i.obsCont.xTexto = u8("C");
    i.obsFisco.xTexto = u8("F");
  });
  QStringList item;
  for (const QString& s : Escrito(n.GerarNFeIni())->ReadSections())
    if (s.contains(QLatin1String("001")) && !s.startsWith(QLatin1String("NFRef"))) item << s;
  EXPECT_EQ(item, QStringList({"Produto001", "NVE001001", "NVE001002", "Rastro001001", "DI001001", "LADI001001001",
                               "LADI001001002", "detExport001001", "impostoDevol001", "Veiculo001", "Medicamento001001",
                               "Arma001001", "Combustivel001", "origComb00101", "CIDE001", "encerrante001",
                               "ICMSComb001", "gCred0011", "obsContItem001", "obsFiscoItem001"}));
}

// ------------------------------------------------------------------ round trip

// What the form does not carry back: each line changes the written document
// into what the reader gives.
struct Diferenca {
  const char* nome;
  std::function<void(TNFe& esperado)> aplicar;
};

const std::vector<Diferenca>& Diferencas() {
  static const std::vector<Diferenca> t = {
      {"hSaiEnt não escrito", [](TNFe& n) { n.Ide.hSaiEnt = DataHora(); }},
      {"referências perdidas a partir da primeira sem chave do escritor",
       [](TNFe& n) {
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
         for (auto& r : n.Ide.NFref)
           if (r.refNFe.trimmed().isEmpty() && r.refNFeSig.trimmed().isEmpty() && r.RefNF.CNPJ.trimmed().isEmpty() &&
               r.RefNFP.CNPJCPF.trimmed().isEmpty() && r.refCTe.trimmed().isEmpty())
             r.RefECF.modelo = ECFModRefVazio;
       }},
      {"retirada e entrega sem nome, CEP, país, fone, e-mail e IE",
       [](TNFe& n) {
         for (TRetirada* l : {&n.Retirada, &n.Entrega}) {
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
           int k = 0;
           while (k < d.Prod.detExport.Count() && !d.Prod.detExport.Items(k).nDraw.isEmpty()) ++k;
           while (d.Prod.detExport.Count() > k) d.Prod.detExport.Delete(k);
         }
       }},
      {"NVE, lotes e DI até o primeiro vazio",
       [](TNFe& n) {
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
             if (di.tpViaTransp != tvMaritima) di.vAFRMM = Currency();
             if (di.tpIntermedio == tiContaPropria) di.CNPJ.clear(), di.UFTerceiro.clear();
           }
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
  const QStringList la = a.split(QStringLiteral("\r\n")), lb = b.split(QStringLiteral("\r\n"));
  QString r;
  for (const QString& l : la)
    if (!lb.contains(l)) r += QStringLiteral("- ") + l + QLatin1Char('\n');
  for (const QString& l : lb)
    if (!la.contains(l)) r += QStringLiteral("+ ") + l + QLatin1Char('\n');
  return r;
}

TEST_F(NFeIniTest, IdaEVoltaDosDocumentosDoEscritor) {
  struct Documento {
    const char* nome;
    TvvnModeloDF modelo;
    std::function<void(TNFe&)> preencher;
  };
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
      p.NVE.New().NVE = u8("AA0001");
      p.NVE.New();
      p.NVE.New().NVE = u8("AA0003");
      p.rastro.New().nLote = u8("L1");
      p.rastro.New().qLote = moeda(1);
      p.rastro.New().nLote = u8("L3");
      TDICollectionItem& rod = p.DI.New();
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
      {"NF-e completa 3.10", moNFe, [](TNFe& d) { PreencherNFeCompleta(d, 310); }},
      {"NFC-e completa", moNFCe, [](TNFe& d) { PreencherNFCeCompleta(d); }},
      {"NFC-e do restaurante", moNFCe, [](TNFe& d) { PreencherNFCeRestaurante(d); }},
      {"NF-e regime normal 4.00 com os detalhes do produto", moNFe, comDetalhes(400)},
      {"NF-e regime normal 3.10 com os detalhes do produto", moNFe, comDetalhes(310)},
      {"NF-e avulsa, hora de saída e cUF fora da sigla", moNFe,
       [](TNFe& d) {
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
         // A third reference with nothing the writer writes: the rest is lost.
         const TNFrefCollection refs = d.Ide.NFref;
         d.Ide.NFref.Clear();
         for (int k = 0; k < refs.Count(); ++k) {
           if (k == 2) d.Ide.NFref.New();
           d.Ide.NFref.New() = refs.Items(k);
         }
       }},
  };
  std::vector<bool> usadas(Diferencas().size(), false);
  for (const Documento& doc : documentos) {
    SCOPED_TRACE(doc.nome);
    NotaFiscal& original = Nota(doc.preencher, doc.modelo);
    const QString texto = original.GerarNFeIni();
    TVUVeNFe& leitor = Componente(doc.modelo);
    ASSERT_TRUE(leitor.NotasFiscais().LoadFromIni(texto));
    NotaFiscal& lida = leitor.NotasFiscais()[0];
    const TNFe& l = lida.NFe();

    TNFe e = original.NFe();
    for (std::size_t k = 0; k < Diferencas().size(); ++k) {
      const TNFe antes = e;
      Diferencas()[k].aplicar(e);
      if (!(antes == e)) usadas[k] = true;
    }
    const QString diferencas = Diferentes(texto, lida.GerarNFeIni());
    EXPECT_TRUE(e.infNFe == l.infNFe) << diferencas.toStdString();
    EXPECT_TRUE(e.Ide == l.Ide) << diferencas.toStdString();
    EXPECT_TRUE(e.Emit == l.Emit) << diferencas.toStdString();
    EXPECT_TRUE(e.Avulsa == l.Avulsa) << diferencas.toStdString();
    EXPECT_TRUE(e.Dest == l.Dest) << diferencas.toStdString();
    EXPECT_TRUE(e.Retirada == l.Retirada) << diferencas.toStdString();
    EXPECT_TRUE(e.Entrega == l.Entrega) << diferencas.toStdString();
    EXPECT_TRUE(e.autXML == l.autXML) << diferencas.toStdString();
    ASSERT_EQ(e.Det.Count(), l.Det.Count());
    for (int i = 0; i < e.Det.Count(); ++i) {
      const TDetCollectionItem &a = e.Det.Items(i), &b = l.Det.Items(i);
      EXPECT_TRUE(a.Prod == b.Prod) << "item " << i + 1 << "\n" << diferencas.toStdString();
      EXPECT_TRUE(a.infAdProd == b.infAdProd && a.pDevol == b.pDevol && a.vIPIDevol == b.vIPIDevol &&
                  a.obsCont == b.obsCont && a.obsFisco == b.obsFisco && a.Imposto.vTotTrib == b.Imposto.vTotTrib)
          << "item " << i + 1;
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
  NotaFiscal& n = Nota([](TNFe& d) {
    PreencherNFeCompleta(d, 400);
    d.Ide.cUF = 41;
  });
  const QString texto = n.GerarNFeIni();
  EXPECT_TRUE(texto.contains(QStringLiteral("\r\ncUF=41\r\n")));
  const TNFe& l = Ler(texto);
  EXPECT_EQ(l.Ide.cUF, 35);
  EXPECT_TRUE(l.infNFe.ID.startsWith(QStringLiteral("NFe35")));
}

}  // namespace
