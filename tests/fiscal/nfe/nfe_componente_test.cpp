// The NF-e component: service lookup by layout, schema files, the classes of
// the answer codes, the status it reports, and the DANFE link.
#include <QFile>
#include <QObject>
#include <gtest/gtest.h>

#include "apoio_impressao_danfe.h"
#include "apoio_nfe_servicos.h"
#include "fiscal/nfe/NFeWebServices.h"
#include "fiscal/nfe/VUVeNFe.h"

using namespace vvnNFe;
using kvtest::mensagem;

namespace {

// Tests that use `nfe` get it from the base fixture, and googletest builds a new fixture object
// for each test. Several lean on its starting state: without setting a UF or a version they expect
// the SP address and layout 4.00. Where a test needs a second component it creates `outro` with
// dfe::Criar and configures that one itself.
class NFeComponente : public kvtest::NFeServicosFixture {};

// One lookup: the fields from `modelo` to `versao` configure the component, and the last four are
// what LerServicoDeParams must hand back. An empty `servico` or `acao` is a real expectation, that
// the output comes back empty, and not a field to skip.
struct CasoBusca {
  const char* nome;
  TvvnModeloDF modelo;
  const char* uf;
  dfe::TvvnTipoAmbiente ambiente;
  dfe::TvvnTipoEmissao forma;
  TvvnVersaoDF versao;
  const char* url;
  // Kept apart from `versao` because the two can differ: the 3.10 row expects 3.1, while the MG
  // row finds a 3.10 address and still expects 4.0.
  double versaoAchada;
  const char* servico;
  const char* acao;
};

// The first row is the base case and the others change the model, authoriser, environment,
// emission form or layout around it. With SP in homologation, for instance, teNormal gives the
// address under /sp/, while teSVCAN leaves the UF at SP and gives the one under /svc-an/. The BA
// and PR rows show that the action and the namespace are filled independently of each other.
TEST_F(NFeComponente, FindsEachServiceByModelAuthoriserEnvironmentAndLayout) {
  const CasoBusca casos[] = {
      {"estado proprio", moNFe, "SP", dfe::taHomologacao, dfe::teNormal, ve400,
       "https://sefaz.teste/sp/NFeStatusServico4", 4.0, "", ""},
      {"producao", moNFe, "SP", dfe::taProducao, dfe::teNormal, ve400,
       "https://sefaz.teste/sp-producao/NFeStatusServico4", 4.0, "", ""},
      {"NFC-e", moNFCe, "SP", dfe::taHomologacao, dfe::teNormal, ve400,
       "https://sefaz.teste/sp-nfce/NFeStatusServico4", 4.0, "", ""},
      {"leiaute 3.10", moNFe, "SP", dfe::taHomologacao, dfe::teNormal, ve310,
       "https://sefaz.teste/sp/NfeStatusServico2", 3.1, "", ""},
      // The address is the 3.10 one; the schema folder (consStatServ_v4.00.xsd) has the last word on the version.
      {"endereco abaixo da versao pedida", moNFe, "MG", dfe::taHomologacao, dfe::teNormal, ve400,
       "https://sefaz.teste/mg/NfeStatusServico2", 4.0, "", ""},
      {"autorizador compartilhado", moNFe, "AC", dfe::taHomologacao, dfe::teNormal, ve400,
       "https://nfe.svrs.sefaz.teste/svrs/NFeStatusServico4", 4.0, "", ""},
      {"SVC-AN", moNFe, "SP", dfe::taHomologacao, dfe::teSVCAN, ve400,
       "https://sefaz.teste/svc-an/NFeStatusServico4", 4.0, "", ""},
      {"SVC-RS", moNFe, "AC", dfe::taHomologacao, dfe::teSVCRS, ve400,
       "https://sefaz.teste/svc-rs/NFeStatusServico4", 4.0, "", ""},
      {"acao da secao SoapAction", moNFe, "BA", dfe::taHomologacao, dfe::teNormal, ve400,
       "https://sefaz.teste/ba/NFeStatusServico4", 4.0, "",
       "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/NFeStatusServicoNF"},
      {"espaco de nomes da secao WSDL", moNFe, "PR", dfe::taHomologacao, dfe::teNormal, ve400,
       "https://sefaz.teste/pr/NFeStatusServico4", 4.0, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4PR",
       ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    // A new component for each row keeps a setting or a lookup of one row from deciding the result
    // of the next.
    auto outro = dfe::Criar<TVUVeNFe>();
    auto& c = outro->Configuracoes();
    c.Arquivos().setIniServicos(kvtest::tabelaServicosNFe());
    c.Arquivos().setPathSchemas(kvtest::pastaSchemasNFe());
    c.Geral().setModeloDF(k.modelo);
    c.Geral().setVersaoDF(k.versao);
    c.Geral().FormaEmissao = k.forma;
    c.WebServices().setUF(QString::fromLatin1(k.uf));
    c.WebServices().Ambiente = k.ambiente;
    // The outputs start with values no lookup would give. A call that left one untouched would
    // then fail the comparison, even in the rows that expect an empty string.
    double versao = -1;
    QString url = QStringLiteral("lixo"), servico = QStringLiteral("lixo"), acao = QStringLiteral("lixo");
    outro->LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
    EXPECT_EQ(url, QString::fromLatin1(k.url));
    EXPECT_DOUBLE_EQ(versao, k.versaoAchada);
    EXPECT_EQ(servico, QString::fromLatin1(k.servico));
    EXPECT_EQ(acao, QString::fromLatin1(k.acao));
  }
}

// Three ways for the lookup to fail, each with its own text: a redirection that comes back to
// itself (RR), a section that is absent (GO) and a section present without the address of the
// service (PA). The messages name the section as prefix, UF and an ending, as in NFe_GO_H.
TEST_F(NFeComponente, ATableThatCannotGiveTheAddressRaisesTheBaseTexts) {
  const struct {
    const char* uf;
    const char* trecho;
  } casos[] = {
      {"RR", "Redirecionamento circular detectado: Sessão \"NFe_RR_H\""},
      {"GO", "Sessão \"NFe_GO_H\", não encontrada no arquivo"},
      {"PA", "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_PA_H\""},
  };
  // The same component serves the three rows, so a lookup that raised must not disturb the next
  // one: after RR, the GO row has to name its own section.
  for (const auto& k : casos) {
    SCOPED_TRACE(k.uf);
    nfe->Configuracoes().WebServices().setUF(QString::fromLatin1(k.uf));
    double v = 0;
    QString url;
    const QString m = mensagem([&] { nfe->LerServicoDeParams(LayNfeStatusServico, v, url); });
    EXPECT_TRUE(m.contains(QString::fromUtf8(k.trecho))) << m.toStdString();
    EXPECT_TRUE(url.isEmpty());
  }
}

// The address and the version come from different places. The service table gives the address for
// the layout asked, and then the schema files in the folder settle the version. The three folders
// here hold a schema of the service under another version, a schema of another service, and
// nothing.
TEST_F(NFeComponente, TheSchemaFolderSettlesTheVersionAndAnEmptyOneRaises) {
  QTemporaryDir so310;
  // The 4.00 schema is copied under a 3.10 name, so the version found, 3.1, can come only from the
  // file name. The address is still the 4.00 one of SP.
  ASSERT_TRUE(QFile::copy(kvtest::pastaSchemasNFe() + QStringLiteral("/consStatServ_v4.00.xsd"),
                          so310.filePath(QStringLiteral("consStatServ_v3.10.xsd"))));
  nfe->Configuracoes().Arquivos().setPathSchemas(so310.path());
  double v = 0;
  QString url;
  nfe->LerServicoDeParams(LayNfeStatusServico, v, url);
  EXPECT_EQ(url, QStringLiteral("https://sefaz.teste/sp/NFeStatusServico4"));
  EXPECT_DOUBLE_EQ(v, 3.1);

  // Without a schema of the service the version is the address's: 3.10 below the 4.00 asked.
  QTemporaryDir outroServico;
  // The folder needs some schema in it, since an empty one raises. With none for the status
  // service, the version falls back to that of the address, which for MG is 3.10.
  ASSERT_TRUE(QFile::copy(kvtest::pastaSchemasNFe() + QStringLiteral("/nfe_v4.00.xsd"),
                          outroServico.filePath(QStringLiteral("nfe_v4.00.xsd"))));
  nfe->Configuracoes().Arquivos().setPathSchemas(outroServico.path());
  nfe->Configuracoes().WebServices().setUF(QStringLiteral("MG"));
  nfe->LerServicoDeParams(LayNfeStatusServico, v, url);
  EXPECT_EQ(url, QStringLiteral("https://sefaz.teste/mg/NfeStatusServico2"));
  EXPECT_DOUBLE_EQ(v, 3.1);
  EXPECT_EQ(nfe->LerVersaoDeParams(LayNfeStatusServico), QStringLiteral("3.10"));

  QTemporaryDir vazia;
  // This component has not gone through the fixture's setup, so the table, the folder and the UF
  // are set here before the lookup. The table can answer for SP, which leaves the empty folder as
  // the cause of the error.
  auto outro = dfe::Criar<TVUVeNFe>();
  outro->Configuracoes().Arquivos().setIniServicos(kvtest::tabelaServicosNFe());
  outro->Configuracoes().Arquivos().setPathSchemas(vazia.path());
  outro->Configuracoes().WebServices().setUF(QStringLiteral("SP"));
  const QString m = mensagem([&] { outro->LerServicoDeParams(LayNfeStatusServico, v, url); });
  EXPECT_TRUE(m.startsWith(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n"))) << m.toStdString();
}

// The number is written with a fixed width after the point, 4.0 as "4.00", because the text goes
// into requests and file names in that form. MG gives "4.00" here and "3.10" in the test above:
// the difference is whether the folder holds a consStatServ schema.
TEST_F(NFeComponente, TheVersionOfAServiceIsWrittenWithTwoDecimals) {
  EXPECT_EQ(nfe->LerVersaoDeParams(LayNfeStatusServico), QStringLiteral("4.00"));
  nfe->Configuracoes().WebServices().setUF(QStringLiteral("MG"));
  EXPECT_EQ(nfe->LerVersaoDeParams(LayNfeStatusServico), QStringLiteral("4.00"));  // the schema file's
  // The contingency authorisers do not apply to the version.
  nfe->Configuracoes().WebServices().setUF(QStringLiteral("SP"));
  nfe->Configuracoes().Geral().FormaEmissao = dfe::teSVCAN;
  EXPECT_EQ(nfe->LerVersaoDeParams(LayNfeStatusServico), QStringLiteral("4.00"));
}

// The element inside the text decides the schema, and for an event the value of tpEvento does,
// with blanks around it ignored: " 210240 " counts as 210240. An event without tpEvento falls to
// schEnvCCe, and a text of no known kind falls to schNfe, so a result of schNfe does not prove
// that the text holds an invoice.
TEST_F(NFeComponente, IdentifiesTheSchemaOfASignedText) {
  const struct {
    const char* xml;
    TSchemaNFe schema;
  } casos[] = {
      {"<NFe><infNFe Id=\"x\"/></NFe>", schNfe},
      {"<cancNFe><infCanc/></cancNFe>", schcancNFe},
      {"<inutNFe><infInut/></inutNFe>", schInutNFe},
      {"<evento><infEvento><tpEvento>110111</tpEvento></infEvento></evento>", schEnvEventoCancNFe},
      {"<evento><infEvento><tpEvento> 210240 </tpEvento></infEvento></evento>", schEnvConfRecebto},
      {"<evento><infEvento><tpEvento>210200</tpEvento></infEvento></evento>", schEnvConfRecebto},
      {"<evento><infEvento><tpEvento>110140</tpEvento></infEvento></evento>", schEnvEPEC},
      {"<evento><infEvento><tpEvento>110110</tpEvento></infEvento></evento>", schEnvCCe},
      {"<evento><infEvento></infEvento></evento>", schEnvCCe},
      {"<consStatServ/>", schNfe},
  };
  for (const auto& k : casos) EXPECT_EQ(TVUVeNFe::IdentificaSchema(QString::fromLatin1(k.xml)), k.schema) << k.xml;
}

TEST_F(NFeComponente, NamesTheSchemaFilesOfServicesAndEvents) {
  const QString pasta = nfe->Configuracoes().Arquivos().PathSchemas();
  // The event names are compared as whole paths, so the separator is added only when the
  // configured folder does not already end in one.
  const QString sep = pasta.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
  EXPECT_EQ(QFileInfo(nfe->GerarNomeArqSchema(LayNfeStatusServico, 4.0)).fileName(),
            QStringLiteral("consStatServ_v4.00.xsd"));
  EXPECT_TRUE(QFileInfo::exists(nfe->GerarNomeArqSchema(LayNfeStatusServico, 4.0)));
  EXPECT_EQ(QFileInfo(nfe->GerarNomeArqSchema(LayNfeAutorizacao, 4.0)).fileName(), QStringLiteral("nfe_v4.00.xsd"));
  // The lookup takes the highest version present that is not above the one asked: 4.5 finds the
  // 4.00 file, while 3.1 finds none and gives an empty name. Callers must therefore handle an
  // empty result.
  EXPECT_EQ(QFileInfo(nfe->GerarNomeArqSchema(LayNfeStatusServico, 4.5)).fileName(),
            QStringLiteral("consStatServ_v4.00.xsd"));  // the highest below the one asked
  EXPECT_EQ(nfe->GerarNomeArqSchema(LayNfeStatusServico, 3.1), QString());  // no file at or below 3.10
  EXPECT_EQ(nfe->GerarNomeArqSchema(LayNFeURLQRCode, 4.0), QString());     // a layout without schema

  // Version 0 gives an empty name instead of a file called v0.00. For EPEC the model is part of
  // the name, e110140NFe or e110140NFCe, whereas the name for schEnvCCe carries no model.
  EXPECT_EQ(nfe->GerarNomeArqSchemaEvento(schEnvCCe, 0), QString());
  EXPECT_EQ(nfe->GerarNomeArqSchemaEvento(schEnvCCe, 1.0), pasta + sep + QStringLiteral("e110110_v1.00.xsd"));
  EXPECT_EQ(nfe->GerarNomeArqSchemaEvento(schEnvEPEC, 1.0), pasta + sep + QStringLiteral("e110140NFe_v1.00.xsd"));
  nfe->Configuracoes().Geral().setModeloDF(moNFCe);
  EXPECT_EQ(nfe->GerarNomeArqSchemaEvento(schEnvEPEC, 1.0), pasta + sep + QStringLiteral("e110140NFCe_v1.00.xsd"));
}

// The two groups do not overlap, and a code may belong to neither, as 107 and 204 do.
// CstatProcessado is held to the same answers as CstatConfirmada. Neighbouring codes are no guide:
// 135 counts as cancelled and 136 does not.
TEST(NFeCodigosResposta, ClassifiesTheAnswerCodes) {
  const struct {
    int cStat;
    bool confirmada, cancelada;
  } casos[] = {{100, true, false}, {110, true, false}, {150, true, false}, {301, true, false},
               {302, true, false}, {303, true, false}, {101, false, true}, {135, false, true},
               {151, false, true}, {155, false, true}, {107, false, false}, {204, false, false},
               {0, false, false},  {136, false, false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.cStat);
    EXPECT_EQ(TVUVeNFe::CstatConfirmada(k.cStat), k.confirmada);
    EXPECT_EQ(TVUVeNFe::CstatProcessado(k.cStat), k.confirmada);
    EXPECT_EQ(TVUVeNFe::CstatCancelada(k.cStat), k.cancelada);
  }
}

// The exception needs three conditions together: layout 3.10, NFC-e and UF 13. The rows undo them
// one at a time (NF-e in 13, layout 4.00 in 13, NFC-e in 35) and each of these gives true.
TEST(NFeCodigosResposta, TheAuthorisationServicesStartAtLayout310ExceptForNFCeOfAM) {
  const struct {
    TvvnVersaoDF versao;
    TvvnModeloDF modelo;
    int uf;
    bool esperado;
  } casos[] = {{ve200, moNFe, 35, false}, {ve300, moNFe, 35, false}, {ve310, moNFe, 35, true},
               {ve400, moNFe, 35, true},  {ve310, moNFCe, 13, false}, {ve310, moNFe, 13, true},
               {ve400, moNFCe, 13, true}, {ve310, moNFCe, 35, true}};
  for (const auto& k : casos)
    EXPECT_EQ(TVUVeNFe::EhAutorizacao(k.versao, k.modelo, k.uf), k.esperado)
        << int(k.versao) << " " << int(k.modelo) << " " << k.uf;
}

// The prefix follows the model and picks the section of the service table, such as NFe_RR_H. The
// namespace is read after the switch to NFC-e, to show that it does not follow the model.
TEST_F(NFeComponente, TheModelGivesTheSectionPrefixAndTheNamespaceIsTheNFeOne) {
  EXPECT_EQ(nfe->GetNomeModeloDFe(), QStringLiteral("NFe"));
  nfe->Configuracoes().Geral().setModeloDF(moNFCe);
  EXPECT_EQ(nfe->GetNomeModeloDFe(), QStringLiteral("NFCe"));
  EXPECT_EQ(nfe->GetNameSpaceURI(), QStringLiteral("http://www.portalfiscal.inf.br/nfe"));
  EXPECT_EQ(nfe->Configuracoes().Geral().ModeloDFCodigo(), 65);
}

TEST_F(NFeComponente, StatusChangesAreReportedOnceAndMailRestoresIdleWhenItFails) {
  std::vector<TStatusVUVeNFe> vistos;
  // The handler reads Status() while it is being called, so the new value must be stored before
  // the event is raised; otherwise `vistos` would hold the previous states.
  nfe->OnStatusChange = [&](QObject* s) {
    EXPECT_EQ(s, nfe.get());
    vistos.push_back(nfe->Status());
  };
  nfe->SetStatus(stNFeConsulta);
  nfe->SetStatus(stNFeConsulta);
  nfe->SetStatus(stIdle);
  EXPECT_EQ(vistos, (std::vector<TStatusVUVeNFe>{stNFeConsulta, stIdle}));

  vistos.clear();
  // No mail component is linked, so sending raises. The status has already gone to stNFeEmail by
  // then and must return to stIdle on the way out, or the component would look busy after the
  // failure.
  const QString m = mensagem([&] { nfe->EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e")); });
  EXPECT_EQ(m, QStringLiteral("Componente VUVeMail não associado"));
  EXPECT_EQ(vistos, (std::vector<TStatusVUVeNFe>{stNFeEmail, stIdle}));
  EXPECT_EQ(nfe->Status(), stIdle);
}

// ------------------------------------------------------------------ DANFE link

TEST_F(NFeComponente, TheDANFELinkIsKeptFromBothSides) {
  // The link is a pair of pointers, and setting either side has to update up to three objects: the
  // new partner, the partner left behind and the object itself. After each change the test
  // therefore also looks at the side that was not called.
  kvtest::ImpressaoDANFeGravada a, b;
  nfe->setDANFE(&a);
  EXPECT_EQ(nfe->DANFE(), &a);
  EXPECT_EQ(a.VUVeNFe(), nfe.get());

  nfe->setDANFE(&b);  // the old printout lets go
  EXPECT_EQ(nfe->DANFE(), &b);
  EXPECT_EQ(a.VUVeNFe(), nullptr);
  EXPECT_EQ(b.VUVeNFe(), nfe.get());

  a.SetVUVeNFe(nfe.get());  // from the printout's side
  EXPECT_EQ(nfe->DANFE(), &a);
  EXPECT_EQ(b.VUVeNFe(), nullptr);

  a.SetVUVeNFe(nullptr);
  EXPECT_EQ(nfe->DANFE(), nullptr);
  EXPECT_EQ(a.VUVeNFe(), nullptr);

  auto outro = dfe::Criar<TVUVeNFe>();
  b.SetVUVeNFe(nfe.get());
  b.SetVUVeNFe(outro.get());  // moving to another component unlinks the first
  EXPECT_EQ(nfe->DANFE(), nullptr);
  EXPECT_EQ(outro->DANFE(), &b);
}

// Neither side owns the other, so either may be destroyed first. The first block ends the printout
// before the component and the second ends the component before the printout; without the
// clearing, the survivor would keep a pointer to a destroyed object.
TEST_F(NFeComponente, ADestroyedSideClearsTheLink) {
  {
    kvtest::ImpressaoDANFeGravada d;
    nfe->setDANFE(&d);
  }
  EXPECT_EQ(nfe->DANFE(), nullptr);

  kvtest::ImpressaoDANFeGravada d;
  {
    auto outro = dfe::Criar<TVUVeNFe>();
    outro->setDANFE(&d);
    EXPECT_EQ(d.VUVeNFe(), outro.get());
  }
  EXPECT_EQ(d.VUVeNFe(), nullptr);
}

TEST_F(NFeComponente, APrintoutTakesOnlyAnNFeComponentAndTheComponentPrintsThroughIt) {
  kvtest::ImpressaoDANFeGravada d;
  QObject qualquer;
  EXPECT_EQ(mensagem([&] { d.SetVUVeNFe(&qualquer); }), QStringLiteral("VUVeDANFE.NFE deve ser do tipo TVUVeNFe"));
  EXPECT_EQ(d.VUVeNFe(), nullptr);
  // The message was compared above; this repeats the call to fix the exception type. ADD_FAILURE
  // is reached only when nothing is thrown.
  try {
    d.SetVUVeNFe(&qualquer);
    ADD_FAILURE();
  } catch (const EVUVeNFeException&) {
  }
  // A refused component leaves the link it had.
  d.SetVUVeNFe(nfe.get());
  EXPECT_THROW(d.SetVUVeNFe(&qualquer), EVUVeNFeException);
  EXPECT_EQ(d.VUVeNFe(), nfe.get());
  EXPECT_EQ(nfe->DANFE(), &d);
  d.SetVUVeNFe(nullptr);

  // This needs the unlinking just before it: with no printout, printing must raise instead of
  // doing nothing.
  EXPECT_EQ(mensagem([&] { nfe->ImprimirEvento(); }), QStringLiteral("Componente DANFE não associado."));
  nfe->setDANFE(&d);
  nfe->ImprimirEvento();
  nfe->ImprimirEventoPDF();
  nfe->ImprimirInutilizacao();
  nfe->ImprimirInutilizacaoPDF();
  // The recorded list shows that each print method reaches its own counterpart once, in the order
  // called.
  EXPECT_EQ(d.chamadas, (QStringList{QStringLiteral("ImprimirEVENTO"), QStringLiteral("ImprimirEVENTOPDF"),
                                     QStringLiteral("ImprimirINUTILIZACAO"), QStringLiteral("ImprimirINUTILIZACAOPDF")}));
}

}  // namespace

namespace {

// The table built into the program, read when no file replaces it.
TEST(NFeTabelaEmbutida, TheBuiltInTableAnswersTheStatusServiceOfTheSharedAuthorisers) {
  // The rows cover a state with its own address (SP) and states answered by a shared authoriser.
  // The model matters as well as the UF, as BA does for NFC-e, and SP under teSVCAN leaves its own
  // address for the contingency one.
  const struct {
    TvvnModeloDF modelo;
    const char* uf;
    dfe::TvvnTipoAmbiente ambiente;
    dfe::TvvnTipoEmissao forma;
    const char* url;
  } casos[] = {
      {moNFe, "SP", dfe::taProducao, dfe::teNormal, "https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx"},
      {moNFe, "AC", dfe::taHomologacao, dfe::teNormal,
       "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
      {moNFe, "MA", dfe::taProducao, dfe::teNormal,
       "https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx"},
      {moNFCe, "BA", dfe::taProducao, dfe::teNormal,
       "https://nfce.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
      {moNFe, "SP", dfe::taProducao, dfe::teSVCAN,
       "https://www.svc.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.uf);
    auto nfe = dfe::Criar<TVUVeNFe>();
    auto& c = nfe->Configuracoes();
    // A path with no file behind it sends the lookup to the built-in table. The schema folder is
    // still set to a filled one, because an empty folder would raise before any address could be
    // compared.
    c.Arquivos().setIniServicos(QStringLiteral("/nao/existe/servicos.ini"));
    c.Arquivos().setPathSchemas(kvtest::pastaSchemasNFe());
    c.Geral().setModeloDF(k.modelo);
    c.Geral().FormaEmissao = k.forma;
    c.WebServices().setUF(QString::fromLatin1(k.uf));
    c.WebServices().Ambiente = k.ambiente;
    double v = 0;
    QString url;
    nfe->LerServicoDeParams(LayNfeStatusServico, v, url);
    EXPECT_EQ(url, QString::fromLatin1(k.url));
    EXPECT_EQ(HostStatusSVRS(*nfe), QStringLiteral("svrs.rs.gov.br"));
  }
}

}  // namespace
