// The taxpayer registry query and the NFC-e security-code administration
// over HTTPS against the SEFAZ stand-in: the requests against their schema
// or byte for byte, Mato Grosso's body element and wrapping, the records and
// codes read back in order, the refusals, and the codes kept out of every
// log line while the saved exchange files keep them, readable by their
// owner only.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "apoio_servicos_sefaz.h"
#include "fiscal/nfe/AdmCSCNFCe.h"

using namespace vvnNFe;
using kvtest::mensagem;
using kvtest::SefazTeste;

namespace {

// ------------------------------------------------------------------ the identifiers

TEST(IdentificadoresCadastro, UmNaoVazioLimpaOsOutrosUmVazioNaoMexe) {
  // The component stays alive in nfe for the whole test, because cad is a reference to the service
  // it hands out.
  auto nfe = dfe::Criar<TVUVeNFe>();
  TNFeConsultaCadastro& cad = nfe->WebServices().ConsultaCadastro();
  // One setter call and the state it must leave: ie, cnpj and cpf are what all three getters
  // return after the call, not just the one that was set.
  struct Passo {
    char qual;  // I, J (CNPJ), F (CPF)
    const char* valor;
    const char* ie;
    const char* cnpj;
    const char* cpf;
  };
  // The rows share one object, so each expectation builds on the row before and the order matters.
  // The CNPJ in the second row clears the IE. The empty CPF and empty IE that follow leave that
  // CNPJ standing, and the filled CPF then clears it. The last row shows that an IE need not be
  // numeric: ISENTO is kept as typed and clears the CPF.
  const Passo passos[] = {
      {'I', "110042490114", "110042490114", "", ""},   {'J', "11222333000181", "", "11222333000181", ""},
      {'F', "", "", "11222333000181", ""},             {'I', "", "", "11222333000181", ""},
      {'F', "52998224725", "", "", "52998224725"},     {'J', "", "", "", "52998224725"},
      {'I', "ISENTO", "ISENTO", "", ""},
  };
  for (const Passo& p : passos) {
    const QString v = QString::fromLatin1(p.valor);
    if (p.qual == 'I') cad.setIE(v);
    if (p.qual == 'J') cad.setCNPJ(v);
    if (p.qual == 'F') cad.setCPF(v);
    SCOPED_TRACE(std::string(1, p.qual) + "=" + p.valor);
    EXPECT_EQ(cad.IE(), QString::fromLatin1(p.ie));
    EXPECT_EQ(cad.CNPJ(), QString::fromLatin1(p.cnpj));
    EXPECT_EQ(cad.CPF(), QString::fromLatin1(p.cpf));
  }
}

// Plain fields on TConsCad do not clear each other as the service's setters do, so the choice
// falls to GerarXML. The fields are filled from the weakest to the strongest and never emptied,
// which makes each step prove one more level of precedence: IE before CNPJ before CPF.
TEST(RequisicaoCadastro, IdentificadorEscolhidoEEscapado) {
  TConsCad c;
  c.UF = QStringLiteral("SP");
  c.Versao = QStringLiteral("2.00");
  const QString ns = QStringLiteral("<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                                    "<xServ>CONS-CAD</xServ><UF>SP</UF>");
  // With no identifier at all, the request still carries an element, an empty CPF.
  EXPECT_EQ(c.GerarXML(), ns + QStringLiteral("<CPF></CPF></infCons></ConsCad>"));
  c.CPF = QStringLiteral("52998224725");
  c.CNPJ = QStringLiteral("11222333000181");
  EXPECT_EQ(c.GerarXML(), ns + QStringLiteral("<CNPJ>11222333000181</CNPJ></infCons></ConsCad>"));
  // CPF and CNPJ are still filled here, yet IE alone is written. Its markup characters must come
  // out as entities, so 1<2>& becomes 1&lt;2&gt;&amp;.
  c.IE = QStringLiteral("1<2>&");
  EXPECT_EQ(c.GerarXML(), ns + QStringLiteral("<IE>1&lt;2&gt;&amp;</IE></infCons></ConsCad>"));
}

// ------------------------------------------------------------------ the registry over HTTPS

class CadastroHttps : public kvtest::ServicosSefazHttps {
 protected:
  // Cuts the ConsCad element out of the last request received, so that it can be checked against
  // its schema without the SOAP envelope. Gives an empty string when nothing was sent, which makes
  // the caller's checks fail instead of reading past the list.
  QString consCadEnviado() {
    const auto pedidos = sefaz.pedidos();
    return pedidos.empty() ? QString() : kvtest::ElementoDoPedido(pedidos.back().corpo, QStringLiteral("ConsCad"));
  }
  // The last request whole, for checks on what surrounds ConsCad: the header, the body element and
  // their namespaces.
  QString envelopeEnviado() {
    const auto pedidos = sefaz.pedidos();
    return pedidos.empty() ? QString() : QString::fromUtf8(pedidos.back().corpo);
  }
};

TEST_F(CadastroHttps, PedidoValidoPorIdentificadorEUmRegistroPreenchido) {
  // The CNPJ is given with 13 digits on purpose: it must be read back as 01222333000181, filled
  // with a zero on the left to 14. Complement and closing date are left out to see how absent
  // fields are read.
  QMap<QString, QString> registro{{"CNPJ", "1222333000181"},
                                  {"IE", "110042490114"},
                                  {"xNome", "PADARIA DO CENTRO LTDA"},
                                  {"xFant", "PADARIA CENTRO"},
                                  {"xRegApur", "NORMAL - REGIME PERIÓDICO DE APURAÇÃO"},
                                  {"CNAE", "1091102"},
                                  {"dIniAtiv", "2010-03-15"},
                                  {"dUltSit", "2020-01-02"},
                                  {"IEUnica", "110042490114"},
                                  {"ender.xLgr", "RUA DAS FLORES"},
                                  {"ender.nro", "100"},
                                  {"ender.xBairro", "CENTRO"},
                                  {"ender.cMun", "3550308"},
                                  {"ender.xMun", "SAO PAULO"},
                                  {"ender.CEP", "1001000"}};
  // One programmed answer serves the three queries below; only the request changes between them.
  sefaz.cadastro("/sp/CadConsultaCadastro4", {registro});
  TNFeConsultaCadastro& cad = ws().ConsultaCadastro();
  struct Caso {
    const char* qual;
    const char* valor;
  };
  // The same service object is reused without any reset. This works because a filled identifier
  // clears the others, so each request names just the one under test.
  for (const Caso c : {Caso{"IE", "110042490114"}, Caso{"CNPJ", "11222333000181"}, Caso{"CPF", "52998224725"}}) {
    SCOPED_TRACE(c.qual);
    const QString v = QString::fromLatin1(c.valor);
    if (QLatin1String(c.qual) == QLatin1String("IE")) cad.setIE(v);
    if (QLatin1String(c.qual) == QLatin1String("CNPJ")) cad.setCNPJ(v);
    if (QLatin1String(c.qual) == QLatin1String("CPF")) cad.setCPF(v);
    ASSERT_TRUE(cad.Executar()) << cad.Msg().toStdString();
    const QString pedido = consCadEnviado();
    // The request is checked by two separate validators, so a mistake in one of them cannot hide
    // an invalid request.
    EXPECT_EQ(kvtest::ErrosEsquema(pedido, QStringLiteral("consCad_v2.00.xsd")), QStringList());
    EXPECT_EQ(kvtest::ErrosXmllint(pedido, QStringLiteral("consCad_v2.00.xsd")), QString());
    EXPECT_TRUE(pedido.contains(QLatin1Char('<') + QLatin1String(c.qual) + QLatin1Char('>') + v));
    // The answer is held to its own schema too, so the values read below come from a reply of the
    // published shape.
    EXPECT_EQ(kvtest::ErrosEsquema(cad.RetWS(), QStringLiteral("retConsCad_v2.00.xsd")), QStringList());
  }
  EXPECT_EQ(cad.UF, QStringLiteral("SP"));
  EXPECT_EQ(SefazTeste::acao(sefaz.pedidos().back()),
            "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro");
  EXPECT_TRUE(envelopeEnviado().contains(QStringLiteral("<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\"><ConsCad")));
  // The status follows the number of records in these tests: 111 for one, 112 for the three in the
  // next test and 259 when there is none.
  EXPECT_EQ(cad.cStat(), 111);
  EXPECT_EQ(cad.cUF(), 35);
  EXPECT_EQ(cad.versao(), QStringLiteral("2.00"));
  EXPECT_EQ(cad.DhCons().Formatar(QStringLiteral("dd/MM/yyyy HH:mm:ss")), QStringLiteral("19/12/2026 10:00:05"));
  const TInfCadCollection& lista = cad.RetConsCad().InfCad();
  ASSERT_EQ(lista.Count(), 1);
  const TInfCadCollectionItem& r = lista.GetItem(0);
  EXPECT_EQ(r.CNPJ, QStringLiteral("01222333000181"));
  EXPECT_EQ(r.IE, QStringLiteral("110042490114"));
  EXPECT_EQ(r.UF, QStringLiteral("SP"));
  EXPECT_EQ(r.cSit, 1);
  EXPECT_EQ(r.indCredNFe, 1);
  EXPECT_EQ(r.indCredCTe, 4);
  EXPECT_EQ(r.xNome, QStringLiteral("PADARIA DO CENTRO LTDA"));
  EXPECT_EQ(r.xFant, QStringLiteral("PADARIA CENTRO"));
  EXPECT_EQ(r.xRegApur, QStringLiteral("NORMAL - REGIME PERIÓDICO DE APURAÇÃO"));
  EXPECT_EQ(r.CNAE, 1091102);
  EXPECT_EQ(r.dIniAtiv.Formatar(QStringLiteral("dd/MM/yyyy")), QStringLiteral("15/03/2010"));
  EXPECT_EQ(r.dUltSit.Formatar(QStringLiteral("dd/MM/yyyy")), QStringLiteral("02/01/2020"));
  // A date missing from the answer reads as the zero date, so callers must test EhZero before
  // formatting it.
  EXPECT_TRUE(r.dBaixa.EhZero());
  EXPECT_EQ(r.IEUnica, QStringLiteral("110042490114"));
  EXPECT_EQ(r.xLgr, QStringLiteral("RUA DAS FLORES"));
  EXPECT_EQ(r.nro, QStringLiteral("100"));
  EXPECT_EQ(r.xCpl, QString());
  EXPECT_EQ(r.cMun, 3550308);
  EXPECT_EQ(r.xMun, QStringLiteral("SAO PAULO"));
  EXPECT_EQ(r.CEP, 1001000);
}

// The records differ in which fields they carry, so a value leaking from one item into another
// would show: the first has a CPF and no CNPJ, and only the third has a street.
TEST_F(CadastroHttps, TresRegistrosEmOrdemComNumerosPreenchidos) {
  sefaz.cadastro("/sp/CadConsultaCadastro4",
                 {{{"CPF", "2998224725"}, {"xNome", "PRIMEIRO"}},
                  {{"CNPJ", "11222333000181"}, {"xNome", "SEGUNDO"}},
                  {{"CPF", "52998224725"}, {"xNome", "TERCEIRO"}, {"ender.xLgr", "RUA B"}}});
  TNFeConsultaCadastro& cad = ws().ConsultaCadastro();
  // Ten digits, one short of a CPF. Both the answer's own CPF and the first record's must read
  // 02998224725, filled to eleven.
  cad.setCPF(QStringLiteral("2998224725"));
  ASSERT_TRUE(cad.Executar());
  EXPECT_EQ(cad.cStat(), 112);
  EXPECT_EQ(cad.RetConsCad().CPF, QStringLiteral("02998224725"));
  const TInfCadCollection& lista = cad.RetConsCad().InfCad();
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista[0].xNome, QStringLiteral("PRIMEIRO"));
  EXPECT_EQ(lista[0].CPF, QStringLiteral("02998224725"));
  EXPECT_EQ(lista[0].CNPJ, QString());
  EXPECT_EQ(lista[1].xNome, QStringLiteral("SEGUNDO"));
  EXPECT_EQ(lista[1].CNPJ, QStringLiteral("11222333000181"));
  EXPECT_EQ(lista[2].xNome, QStringLiteral("TERCEIRO"));
  EXPECT_EQ(lista[2].CPF, QStringLiteral("52998224725"));
  EXPECT_EQ(lista[2].xLgr, QStringLiteral("RUA B"));
  EXPECT_EQ(lista[0].xLgr, QString());

  // A new run starts from an empty answer.
  sefaz.cadastro("/sp/CadConsultaCadastro4", {});
  // The object still holds the three records of the run before. The refused run must drop them, or
  // a caller would take the old taxpayers for the new answer.
  EXPECT_FALSE(cad.Executar());
  EXPECT_EQ(cad.RetConsCad().InfCad().Count(), 0);
}

// A refusal by the registry is an ordinary result: Executar returns false without raising, and the
// reason is left in both Msg and xMotivo.
TEST_F(CadastroHttps, NaoCadastradoDaFalsoComOMotivo) {
  sefaz.cadastro("/sp/CadConsultaCadastro4", {});
  TNFeConsultaCadastro& cad = ws().ConsultaCadastro();
  cad.setCNPJ(QStringLiteral("11222333000181"));
  EXPECT_FALSE(cad.Executar());
  EXPECT_EQ(cad.cStat(), 259);
  EXPECT_EQ(cad.Msg(), QStringLiteral("Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF"));
  EXPECT_EQ(cad.xMotivo(), cad.Msg());
  EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Status Código: 259 \r\n")));
}

// A spelling of the state and a document version, with the envelope they must produce. The
// spelling counts: upper and lower case share the wrapping but not the header code.
struct CasoMT {
  const char* uf;
  vvnNFe::TvvnVersaoDF versao;
  const char* corpo;       // what the envelope's body must hold
  const char* cabecalho;   // the header's state element, empty when no header
  // Used twice: as the namespace of the header element and as the start of the SOAP action.
  const char* servico;
};

class CadastroMT : public CadastroHttps, public ::testing::WithParamInterface<CasoMT> {};

TEST_P(CadastroMT, ElementoDoCorpoEmbrulhoECodigoDoCabecalho) {
  const CasoMT& c = GetParam();
  // One path answers all the rows, the 3.10 ones included, whose namespace ends in
  // CadConsultaCadastro2. The result element is named here because the reply must also be read
  // back, as the record count at the end proves.
  sefaz.cadastro("/mt/CadConsultaCadastro4", {{{"CNPJ", "11222333000181"}}}, 0, "consultaCadastroResult");
  componente(moNFe, QStringLiteral("MT"));
  nfe->Configuracoes().Geral().setVersaoDF(c.versao);
  TNFeConsultaCadastro& cad = ws().ConsultaCadastro();
  // Set after the component is configured for MT, so the spelling in the row is the one that
  // reaches the request.
  cad.UF = QString::fromLatin1(c.uf);
  cad.setCNPJ(QStringLiteral("11222333000181"));
  ASSERT_TRUE(cad.Executar()) << cad.Msg().toStdString();
  const QString envelope = envelopeEnviado();
  EXPECT_TRUE(envelope.contains(QString::fromLatin1(c.corpo))) << envelope.toStdString();
  // An empty expected header is a demand in itself: the envelope must then have no Header element
  // at all.
  if (*c.cabecalho)
    EXPECT_TRUE(envelope.contains(QStringLiteral("<soap12:Header><nfeCabecMsg xmlns=\"") + QString::fromLatin1(c.servico) +
                                  QStringLiteral("\">") + QString::fromLatin1(c.cabecalho)))
        << envelope.toStdString();
  else
    EXPECT_FALSE(envelope.contains(QStringLiteral("Header")));
  EXPECT_EQ(SefazTeste::acao(sefaz.pedidos().back()).startsWith(QByteArray(c.servico)), true);
  // Compares two booleans, so the row also fails if the schema accepts what it should refuse. MT
  // must give no errors; the lower-case mt is sent as typed and must give some.
  EXPECT_EQ(kvtest::ErrosEsquema(consCadEnviado(), QStringLiteral("consCad_v2.00.xsd")).isEmpty(),
            QLatin1String(c.uf) == QLatin1String("MT"));
  // Holds in the 4.00 rows as well, where the envelope had consultaCadastro around nfeDadosMsg:
  // the change of body element lasts for the run and is undone afterwards.
  EXPECT_EQ(cad.BodyElement(), QStringLiteral("nfeDadosMsg"));
  EXPECT_EQ(cad.RetConsCad().InfCad().Count(), 1);
}

// In 4.00 the body gains the consultaCadastro wrapper and the header disappears; in 3.10 it is the
// reverse. The 3.10 header carries the state's code, which is 51 for MT but 0 for mt, since the
// code is found by the exact spelling while the wrapping ignores case.
INSTANTIATE_TEST_SUITE_P(
    Tabela, CadastroMT,
    ::testing::Values(
        CasoMT{"MT", ve400,
               "<soap12:Body><consultaCadastro xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"
               "<nfeDadosMsg><ConsCad ",
               "", "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4"},
        CasoMT{"mt", ve400,
               "<soap12:Body><consultaCadastro xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"
               "<nfeDadosMsg><ConsCad ",
               "", "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4"},
        CasoMT{"MT", ve310,
               "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2\"><ConsCad ",
               "<cUF>51</cUF><versaoDados>2.00</versaoDados>", "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2"},
        CasoMT{"mt", ve310,
               "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2\"><ConsCad ",
               "<cUF>0</cUF><versaoDados>2.00</versaoDados>", "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2"}),
    [](const auto& caso) {
      // Yields names such as MT_400 and mt_310. GoogleTest needs them unique within the suite, and
      // here case alone keeps two pairs apart.
      return std::string(caso.param.uf) + (caso.param.versao == ve400 ? "_400" : "_310");
    });

// With status 500 the run ends in an exception, so the body element has to be restored on that way
// out too. Otherwise the next query made with this object would start from the wrong element.
TEST_F(CadastroHttps, ElementoDoCorpoVoltaTambemQuandoOCicloFalha) {
  componente(moNFe, QStringLiteral("MT"));
  sefaz.servidor().responder("/mt/CadConsultaCadastro4", "falhou", 500);
  TNFeConsultaCadastro& cad = ws().ConsultaCadastro();
  cad.setIE(QStringLiteral("131234567"));
  EXPECT_FALSE(mensagem([&] { cad.Executar(); }).isEmpty());
  EXPECT_EQ(cad.UF, QStringLiteral("MT"));  // the configured state, kept
  EXPECT_EQ(cad.BodyElement(), QStringLiteral("nfeDadosMsg"));
}

// ------------------------------------------------------------------ the CSC

const QString kCodigoA = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
// The three codes differ from each other and from the configured one, so a match in a log line or
// a file can only come from the code being looked for.
const QString kCodigoB = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
const QString kNovo = QStringLiteral("AAAABBBBCCCCDDDDEEEEFFFF00001111");

struct CasoPedidoCsc {
  const char* nome;
  TvvnIndOperacao op;
  int id;
  const char* codigo;
  const char* corpo;  // after raizCNPJ
};

// Needs no server or component: the request text is built from the fields of TAdmCSCNFCe alone.
class PedidoCsc : public ::testing::TestWithParam<CasoPedidoCsc> {};

// Identifier and code are filled for every operation, so the rows with an empty corpo prove that
// GerarXML leaves them out rather than having nothing to write.
TEST_P(PedidoCsc, DadosCscSoAoRevogar) {
  const CasoPedidoCsc& c = GetParam();
  TAdmCSCNFCe adm;
  adm.Versao = QStringLiteral("1.00");
  adm.tpAmb = dfe::taHomologacao;
  adm.indOP = c.op;
  adm.raizCNPJ = QStringLiteral("11222333");
  adm.idCsc = c.id;
  adm.codigoCsc = QString::fromLatin1(c.codigo);
  EXPECT_EQ(adm.GerarXML(), QStringLiteral("<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                                           "<tpAmb>2</tpAmb><indOp>") +
                                IndOperacaoToStr(c.op) + QStringLiteral("</indOp><raizCNPJ>11222333</raizCNPJ>") +
                                QString::fromLatin1(c.corpo) + QStringLiteral("</admCscNFCe>"));
}

// The identifier is written with exactly six digits: 2 becomes 000002, and 1234567 is cut to its
// first six, 123456. The code is escaped like any other text, so X&Y becomes X&amp;Y.
INSTANTIATE_TEST_SUITE_P(
    Tabela, PedidoCsc,
    ::testing::Values(CasoPedidoCsc{"Consulta", ioConsultaCSC, 2, "ABC", ""},
                      CasoPedidoCsc{"NovoCodigo", ioNovoCSC, 2, "ABC", ""},
                      CasoPedidoCsc{"Revoga", ioRevogaCSC, 2, "0123456789ABCDEF",
                                    "<dadosCsc><idCsc>000002</idCsc><codigoCsc>0123456789ABCDEF</codigoCsc></dadosCsc>"},
                      CasoPedidoCsc{"RevogaIdLongo", ioRevogaCSC, 1234567, "X&Y",
                                    "<dadosCsc><idCsc>123456</idCsc><codigoCsc>X&amp;Y</codigoCsc></dadosCsc>"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// Two ways of hiding are covered. Inside a codigoCsc element, with a prefix, with attributes or
// with its markup escaped, the content goes whatever it is: SEGREDO is not in the list of known
// codes. Outside one, a known code is replaced wherever it stands, but a known value as short as
// 1234 stays, since masking it would spoil unrelated numbers.
TEST(MascaraCsc, EscondeOCodigoEmTodaForma) {
  struct Caso {
    const char* texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {"<dadosCsc><idCsc>000001</idCsc><codigoCsc>SEGREDO</codigoCsc></dadosCsc>",
       "<dadosCsc><idCsc>000001</idCsc><codigoCsc>***</codigoCsc></dadosCsc>"},
      {"<ns2:codigoCsc a=\"1\">SEGREDO</ns2:codigoCsc >", "<ns2:codigoCsc a=\"1\">***</ns2:codigoCsc >"},
      {"&lt;codigoCsc&gt;SEGREDO&lt;/codigoCsc&gt;", "&lt;codigoCsc&gt;***&lt;/codigoCsc&gt;"},
      {"Código 0123456789ABCDEF solto", "Código *** solto"},
      {"curto 1234 fica", "curto 1234 fica"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(MascararCodigoCsc(QString::fromUtf8(c.texto), {QStringLiteral("0123456789ABCDEF"), QStringLiteral("1234")}),
              QString::fromUtf8(c.esperado));
}

class CscHttps : public kvtest::ServicosSefazHttps {
 protected:
  void SetUp() override {
    kvtest::ServicosSefazHttps::SetUp();
    componente(moNFCe, QStringLiteral("SP"));
    nfe->Configuracoes().Geral().setIdCSC(QStringLiteral("1"));
    nfe->Configuracoes().Geral().setCSC(QStringLiteral("CSC-DAS-CONFIGURACOES-0000000000"));
  }
  TAdministrarCSCNFCe& adm() { return ws().AdministrarCSCNFCe(); }
  QString envelopeEnviado() {
    const auto pedidos = sefaz.pedidos();
    return pedidos.empty() ? QString() : QString::fromUtf8(pedidos.back().corpo);
  }
  // Looks for each code in each captured line. It passes on an empty log, so tests that depend on
  // something having been logged check that separately.
  void semCodigoNoLog() {
    for (const QString& linha : log)
      for (const QString& codigo : {kCodigoA, kCodigoB, kNovo})
        EXPECT_FALSE(linha.contains(codigo)) << linha.toStdString();
  }
};

TEST_F(CscHttps, ConsultaDevolveOsDoisCodigosEmOrdemComCabecalho) {
  sefaz.csc("/sp-nfce/CscNFCe", {{1, kCodigoA}, {2, kCodigoB}});
  // Identifier 7 and a code are passed although a query has no use for them; the envelope is
  // checked below for not carrying dadosCsc.
  ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("11222333"), ioConsultaCSC, 7, kCodigoA));
  const TRetAdmCSCNFCe& r = adm().retAdmCSCNFCe();
  EXPECT_EQ(r.cStat, 150);
  EXPECT_EQ(r.versao, QStringLiteral("1.00"));
  EXPECT_EQ(r.indOP, ioConsultaCSC);
  EXPECT_EQ(r.tpAmb, dfe::taHomologacao);
  ASSERT_EQ(r.dadosCsc().Count(), 2);
  EXPECT_EQ(r.dadosCsc()[0].idCsc, 1);
  EXPECT_EQ(r.dadosCsc()[0].codigoCsc, kCodigoA);
  EXPECT_EQ(r.dadosCsc()[1].idCsc, 2);
  EXPECT_EQ(r.dadosCsc()[1].codigoCsc, kCodigoB);

  const QString envelope = envelopeEnviado();
  EXPECT_TRUE(envelope.contains(QStringLiteral(
      "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\"><cUF>35</cUF>"
      "<versaoDados>1.00</versaoDados></nfeCabecMsg></soap12:Header>")))
      << envelope.toStdString();
  EXPECT_FALSE(envelope.contains(QStringLiteral("dadosCsc")));
  EXPECT_EQ(SefazTeste::acao(sefaz.pedidos().back()), "http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe");
  // The header is this service's only: the element in force comes back.
  EXPECT_EQ(adm().HeaderElement(), QStringLiteral("nfeCabecMsg"));
  EXPECT_EQ(nfe->Configuracoes().Geral().CSC(), QStringLiteral("CSC-DAS-CONFIGURACOES-0000000000"));
  // Set as 1 in SetUp and read back with six digits, the same form the requests use.
  EXPECT_EQ(nfe->Configuracoes().Geral().IdCSC(), QStringLiteral("000001"));
  semCodigoNoLog();
  EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Status Código: 150 \r\n")));
}

TEST_F(CscHttps, NovoCodigoERevogacaoSoNoRetornoNuncaNasConfiguracoes) {
  sefaz.csc("/sp-nfce/CscNFCe", {{1, kCodigoA}}, kNovo);
  ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("11222333"), ioNovoCSC));
  EXPECT_EQ(adm().retAdmCSCNFCe().cStat, 151);
  ASSERT_EQ(adm().retAdmCSCNFCe().dadosCsc().Count(), 2);
  EXPECT_EQ(adm().retAdmCSCNFCe().dadosCsc()[1].codigoCsc, kNovo);

  ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("11222333"), ioRevogaCSC, 1, kCodigoA));
  EXPECT_EQ(adm().retAdmCSCNFCe().cStat, 152);
  // The previous answer held two codes, so a count of zero also shows that the list is emptied
  // between runs.
  EXPECT_EQ(adm().retAdmCSCNFCe().dadosCsc().Count(), 0);
  EXPECT_TRUE(envelopeEnviado().contains(QStringLiteral("<dadosCsc><idCsc>000001</idCsc><codigoCsc>") + kCodigoA +
                                         QStringLiteral("</codigoCsc></dadosCsc>")));
  EXPECT_EQ(nfe->Configuracoes().Geral().CSC(), QStringLiteral("CSC-DAS-CONFIGURACOES-0000000000"));
  semCodigoNoLog();
}

TEST_F(CscHttps, RecusaLevantadaPeloComponente) {
  sefaz.csc("/sp-nfce/CscNFCe", {{1, kCodigoA}});
  // The component's AdministrarCSC turns a refusal into an exception carrying the service's
  // reason. The service's own Executar, called below with the same fields still in place, just
  // returns false.
  EXPECT_EQ(mensagem([&] { nfe->AdministrarCSC(QStringLiteral("11222333"), ioRevogaCSC, 2, kCodigoB); }),
            QStringLiteral("Rejeição: Código de identificação do CSC inválido"));
  // The parsed answer outlives the exception, so a caller that catches it can still read the
  // status.
  EXPECT_EQ(adm().retAdmCSCNFCe().cStat, 462);
  EXPECT_FALSE(adm().Executar());
  semCodigoNoLog();
}

TEST_F(CscHttps, CodigosDeSucessoDe150A153) {
  // The four accepted statuses with one neighbour on each side, to catch a limit that is off by
  // one. Executar is called directly so that 149 and 154 give false instead of raising.
  for (const int cStat : {149, 150, 151, 152, 153, 154}) {
    SCOPED_TRACE(cStat);
    sefaz.csc("/sp-nfce/CscNFCe", {}, {}, cStat);
    EXPECT_EQ(adm().Executar(), cStat >= 150 && cStat <= 153);
    EXPECT_EQ(adm().retAdmCSCNFCe().cStat, cStat);
  }
}

TEST_F(CscHttps, ServicoEAcaoFixosQualquerQueSejaATabela) {
  SefazTeste pr;
  pr.csc("/pr-nfce/CscNFCe", {});
  tabela = kvtest::GravarTabelaServicosTeste(
      kvtest::pastaDadosTeste(QStringLiteral("tests/fiscal/nfe/data")) + QStringLiteral("/servicos_inut_cad_csc_teste.ini"),
      pasta.filePath(QStringLiteral("pr.ini")), pr.endereco());
  componente(moNFCe, QStringLiteral("PR"));
  ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("11222333"), ioConsultaCSC));
  EXPECT_EQ(SefazTeste::acao(pr.pedidos().back()), "http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe");
  EXPECT_TRUE(QString::fromUtf8(pr.pedidos().back().corpo)
                  .contains(QStringLiteral("<nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\"><cUF>41</cUF>")));
}

TEST_F(CscHttps, CicloQueFalhaTrazOTextoDoServicoSemOCodigo) {
  struct Caso {
    const char* nome;
    QByteArray corpo;
    int status;
  };
  // A well-formed envelope sent with status 200 but without the result element the service looks
  // for. It carries a code, so an error text that quotes the reply would expose it.
  const QByteArray semResultado =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<soap:Body><outro><dadosCsc><idCsc>000001</idCsc><codigoCsc>" +
      kCodigoA.toUtf8() + "</codigoCsc></dadosCsc></outro></soap:Body></soap:Envelope>";
  const Caso casos[] = {{"Falha500", "indisponivel", 500}, {"SemResultadoComCodigo", semResultado, 200}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Cleared for each case, so that the last line examined below belongs to this failure and not
    // to the one before.
    log.clear();
    sefaz.servidor().responder("/sp-nfce/CscNFCe", c.corpo, c.status);
    // A revocation puts the code in the request as well, so it could reach the message from either
    // direction.
    const QString erro = mensagem([&] { nfe->AdministrarCSC(QStringLiteral("11222333"), ioRevogaCSC, 1, kCodigoA); });
    EXPECT_TRUE(erro.startsWith(
        QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.\r\n")))
        << erro.toStdString();
    EXPECT_FALSE(erro.contains(kCodigoA)) << erro.toStdString();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("ERRO: WebService Administrar CSC da NFC-e:")));
    semCodigoNoLog();
  }
  // Taken by the log handler, the failure makes the run false.
  tratarLog = true;
  EXPECT_FALSE(adm().Executar());
  semCodigoNoLog();
}

TEST_F(CscHttps, ArquivosDaTrocaGuardamOCodigoSoParaODono) {
  sefaz.csc("/sp-nfce/CscNFCe", {{1, kCodigoA}, {2, kCodigoB}});
  // Both switches are turned on, and the four files expected below cover the plain messages and
  // their SOAP envelopes.
  nfe->Configuracoes().Geral().Salvar = true;
  nfe->Configuracoes().WebServices().Salvar = true;
  const QString salvar = pasta.filePath(QStringLiteral("salvar"));
  // The prefix is fixed, so every pass looks for the same four names.
  auto arquivo = [&](const char* stem) { return QDir(salvar).filePath(QStringLiteral("20261219100000-") + QLatin1String(stem)); };
  // Returns the permission bits, special ones included, or -1 when the file does not exist. A file
  // that was never saved therefore fails the comparison with 0600 too.
  auto modo = [](const QString& nome) {
    struct stat st {};
    return ::stat(QFile::encodeName(nome).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  struct Passo {
    TvvnIndOperacao op;
    int id;
    QString codigo;
    const char* stem;  // the file that must carry the code
    QString esperado;
  };
  // A query brings codes only in the answer, and a revocation sends one only in the request. Each
  // pair of rows therefore looks at the plain file and the SOAP file of the side that carries the
  // code.
  const Passo passos[] = {{ioConsultaCSC, 0, QString(), "csc.xml", kCodigoA},
                          {ioConsultaCSC, 0, QString(), "csc-soap.xml", kCodigoB},
                          {ioRevogaCSC, 2, kCodigoB, "ped-csc.xml", kCodigoB},
                          {ioRevogaCSC, 2, kCodigoB, "ped-csc-soap.xml", kCodigoB}};
  for (const Passo& p : passos) {
    SCOPED_TRACE(p.stem);
    sefaz.csc("/sp-nfce/CscNFCe", {{1, kCodigoA}, {2, kCodigoB}});
    ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("11222333"), p.op, p.id, p.codigo));
    for (const char* stem : {"ped-csc.xml", "ped-csc-soap.xml", "csc.xml", "csc-soap.xml"}) {
      SCOPED_TRACE(stem);
      // All four files must be readable and writable by the owner alone in every pass, including
      // those that hold no code for that operation.
      EXPECT_EQ(modo(arquivo(stem)), 0600);
    }
    EXPECT_TRUE(kvtest::LerArquivoTeste(arquivo(p.stem)).contains(p.esperado.toUtf8()));
  }
  semCodigoNoLog();
}

}  // namespace
