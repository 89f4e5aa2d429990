// The test SAT library answers as a device: the sale's CF-e completed from
// the data sent, the cancellation, the test sale, the status in both
// lengths, the logs, earlier sessions, a busy device, another session, and
// answers in UTF-8 or Windows-1252 read by the component's code page.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <QRegularExpression>
#include <functional>
#include <memory>

#include "fiscal/sat/SATDinamico.h"
#include "fiscal/sat/VUVeSAT.h"
#include "sat_apoio.h"

using namespace vvnSAT;

namespace {

const QString kBiblioteca = QStringLiteral(KV_SAT_TESTE);

// A sale as the application writes it: application tags only.
const char* const kVenda =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versaoDadosEnt=\"0.07\">"
    "<ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO</signAC><numeroCaixa>001</numeroCaixa></ide>"
    "<emit><CNPJ>14200166000166</CNPJ><IE>111111111111</IE><IM>123123</IM><cRegTribISSQN>3</cRegTribISSQN>"
    "<indRatISSQN>N</indRatISSQN></emit><dest><CPF>11122233396</CPF></dest>"
    "<det nItem=\"1\"><prod><cProd>0001</cProd><xProd>Pizza grande de calabresa</xProd><CFOP>5102</CFOP>"
    "<uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>35.50</vUnCom><indRegra>A</indRegra></prod>"
    "<imposto><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>"
    "<PIS><PISAliq><CST>01</CST><vBC>71.00</vBC><pPIS>0.65</pPIS></PISAliq></PIS>"
    "<COFINS><COFINSAliq><CST>01</CST><vBC>71.00</vBC><pCOFINS>3.00</pCOFINS></COFINSAliq></COFINS></imposto></det>"
    "<det nItem=\"2\"><prod><cProd>0002</cProd><xProd>Refrigerante lata</xProd><CFOP>5405</CFOP><uCom>UN</uCom>"
    "<qCom>1.0000</qCom><vUnCom>8.00</vUnCom><indRegra>A</indRegra><vDesc>1.00</vDesc></prod>"
    "<imposto><ICMS><ICMS40><Orig>0</Orig><CST>60</CST></ICMS40></ICMS></imposto></det>"
    "<total/><pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP><MP><cMP>03</cMP><vMP>50.00</vMP></MP></pgto>"
    "</infCFe></CFe>";

// A decoded document and the texts of its paths.
class Xml {
 public:
  explicit Xml(const QByteArray& texto)
      : doc_(xmlReadMemory(texto.constData(), int(texto.size()), nullptr, "UTF-8", XML_PARSE_NONET), xmlFreeDoc) {}
  bool valido() const { return doc_ != nullptr; }
  QString operator()(const char* caminho) const {
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> ctx(xmlXPathNewContext(doc_.get()),
                                                                        xmlXPathFreeContext);
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> r(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(caminho), ctx.get()), xmlXPathFreeObject);
    if (!r || !r->nodesetval || r->nodesetval->nodeNr == 0) return QStringLiteral("<ausente>");
    xmlChar* t = xmlNodeGetContent(r->nodesetval->nodeTab[0]);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return s;
  }

 private:
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc_;
};

class SATBibliotecaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_.Inicializar();
    biblioteca_.Cenario("data_hora", "20240312143005");
  }
  void TearDown() override { driver_.DesInicializar(); }

  TVUVeSATResposta responder(const QByteArray& bruta) {
    TVUVeSATResposta r;
    r.setRetornoStr(QString::fromUtf8(bruta));
    return r;
  }
  QByteArray campo(const TVUVeSATResposta& r, int i) {
    return i < r.RetornoLst.size() ? r.RetornoLst[i].toUtf8() : QByteArray();
  }

  kvtest::BibliotecaSATTeste biblioteca_{kBiblioteca};
  kvtest::DonoSATTeste dono_;
  TVUVeSATDinamico_stdcall driver_{dono_};
};

TEST_F(SATBibliotecaTest, ASaleComesBackAsTheDevicesCompletedCFe) {
  dono_.sessao = 321;
  const TVUVeSATResposta r = responder(driver_.EnviarDadosVenda(kVenda));
  ASSERT_EQ(r.codigoDeRetorno, 6000) << r.RetornoStr().toStdString();
  EXPECT_EQ(r.numeroSessao, 321);
  EXPECT_EQ(r.codigoDeErro, 0);
  EXPECT_EQ(r.mensagemRetorno, QStringLiteral("Emitido com sucesso + conteúdo notas."));
  const QByteArray cfe = QByteArray::fromBase64(campo(r, 6));
  // Devices send the document without a declaration.
  EXPECT_TRUE(cfe.startsWith("<CFe>")) << cfe.left(40).constData();
  const Xml x(cfe);
  ASSERT_TRUE(x.valido());
  const QString id = x("/CFe/infCFe/@Id");
  ASSERT_TRUE(QRegularExpression(QStringLiteral("^CFe\\d{44}$")).match(id).hasMatch()) << id.toStdString();
  const QString chave = id.mid(3);
  // State, year and month, issuer, model, device serial, number.
  EXPECT_EQ(chave.left(6), QStringLiteral("352403"));
  EXPECT_EQ(chave.mid(6, 14), QStringLiteral("14200166000166"));
  EXPECT_EQ(chave.mid(20, 2), QStringLiteral("59"));
  EXPECT_EQ(chave.mid(22, 9), x("/CFe/infCFe/ide/nserieSAT"));
  EXPECT_EQ(chave.mid(31, 6), x("/CFe/infCFe/ide/nCFe"));
  EXPECT_EQ(chave.right(1), x("/CFe/infCFe/ide/cDV"));
  const struct {
    const char* caminho;
    const char* valor;
  } esperados[] = {
      {"/CFe/infCFe/ide/dEmi", "20240312"},
      {"/CFe/infCFe/ide/hEmi", "143005"},
      {"/CFe/infCFe/ide/mod", "59"},
      {"/CFe/infCFe/ide/CNPJ", "16716114000172"},
      {"/CFe/infCFe/ide/numeroCaixa", "001"},
      {"/CFe/infCFe/emit/cRegTrib", "1"},
      {"/CFe/infCFe/det[1]/prod/vProd", "71.00"},
      {"/CFe/infCFe/det[1]/prod/vItem", "71.00"},
      {"/CFe/infCFe/det[1]/imposto/ICMS/ICMS00/vICMS", "12.78"},
      {"/CFe/infCFe/det[1]/imposto/PIS/PISAliq/vPIS", "0.46"},
      {"/CFe/infCFe/det[2]/prod/vItem", "7.00"},
      {"/CFe/infCFe/total/ICMSTot/vProd", "79.00"},
      {"/CFe/infCFe/total/ICMSTot/vDesc", "1.00"},
      {"/CFe/infCFe/total/vCFe", "78.00"},
      {"/CFe/infCFe/pgto/vTroco", "22.00"},
      {"/CFe/infCFe/dest/CPF", "11122233396"},
  };
  for (const auto& e : esperados) EXPECT_EQ(x(e.caminho), QString::fromUtf8(e.valor)) << e.caminho;
  EXPECT_NE(x("/*[local-name()='CFe']/*[local-name()='Signature']/*[local-name()='SignatureValue']"),
            QStringLiteral("<ausente>"));
  // Then: the time stamp, the key, the total, the buyer.
  EXPECT_EQ(campo(r, 7), "20240312143005");
  EXPECT_EQ(campo(r, 8), id.toUtf8());
  EXPECT_EQ(campo(r, 9), "78.00");
  EXPECT_EQ(campo(r, 10), "11122233396");
  // Numbers follow on.
  const TVUVeSATResposta r2 = responder(driver_.EnviarDadosVenda(kVenda));
  EXPECT_EQ(Xml(QByteArray::fromBase64(campo(r2, 6)))("/CFe/infCFe/ide/nCFe"), QStringLiteral("000002"));
}

TEST_F(SATBibliotecaTest, ASaleMissingAnApplicationTagIsRefused) {
  const QByteArray venda(kVenda);
  const struct {
    QByteArray dados;
    const char* tag;
  } casos[] = {
      {QByteArray(venda).replace("<signAC>SGR-SAT SISTEMA DE GESTAO</signAC>", ""), "signAC"},
      {QByteArray(venda).replace("<IE>111111111111</IE>", ""), "IE"},
      {QByteArray(venda).replace("<vUnCom>35.50</vUnCom>", ""), "vUnCom"},
      {QByteArray(venda).replace(" versaoDadosEnt=\"0.07\"", ""), "infCFe/versaoDadosEnt"},
      {QByteArray(venda).left(venda.indexOf("<pgto>")) + "</infCFe></CFe>", "pgto"},
      {"isto não é XML", "CFe"},
      {"", "CFe"},
  };
  for (const auto& c : casos) {
    const TVUVeSATResposta r = responder(driver_.EnviarDadosVenda(c.dados));
    EXPECT_EQ(r.codigoDeRetorno, 6010) << c.tag;
    EXPECT_EQ(r.codigoDeErro, 1999) << c.tag;
    EXPECT_EQ(r.mensagemRetorno, QStringLiteral("Erro de validação do conteúdo. Falta a tag <%1>.").arg(c.tag));
  }
}

TEST_F(SATBibliotecaTest, TheLastSaleIsCancelledOnceWithItsCancellationCFe) {
  const TVUVeSATResposta venda = responder(driver_.EnviarDadosVenda(kVenda));
  const QByteArray chave = campo(venda, 8);
  const QByteArray dados = "<CFeCanc><infCFe chCanc=\"" + chave +
                           "\"><ide><CNPJ>16716114000172</CNPJ><signAC>SGR &amp; SAT</signAC>"
                           "<numeroCaixa>001</numeroCaixa></ide><emit/><dest/><total/><infAdic/></infCFe></CFeCanc>";
  // Another key than the last sale's is refused.
  EXPECT_EQ(responder(driver_.CancelarUltimaVenda("CFe1", dados)).codigoDeRetorno, 7002);
  const TVUVeSATResposta r = responder(driver_.CancelarUltimaVenda(chave, dados));
  ASSERT_EQ(r.codigoDeRetorno, 7000) << r.RetornoStr().toStdString();
  EXPECT_EQ(r.codigoDeErro, 0);
  const Xml x(QByteArray::fromBase64(campo(r, 6)));
  ASSERT_TRUE(x.valido());
  EXPECT_EQ(x("/CFeCanc/infCFe/@chCanc"), QString::fromUtf8(chave));
  EXPECT_NE(x("/CFeCanc/infCFe/@Id"), QString::fromUtf8(chave));
  EXPECT_EQ(x("/CFeCanc/infCFe/dEmi"), QStringLiteral("20240312"));
  EXPECT_EQ(x("/CFeCanc/infCFe/ide/signAC"), QStringLiteral("SGR & SAT"));
  EXPECT_EQ(x("/CFeCanc/infCFe/emit/CNPJ"), QStringLiteral("14200166000166"));
  EXPECT_EQ(x("/CFeCanc/infCFe/dest/CPF"), QStringLiteral("11122233396"));
  EXPECT_EQ(x("/CFeCanc/infCFe/total/vCFe"), QStringLiteral("78.00"));
  EXPECT_EQ(responder(driver_.CancelarUltimaVenda(chave, dados)).codigoDeRetorno, 7002);
  EXPECT_EQ(responder(driver_.CancelarUltimaVenda(chave, "<CFeCanc/>")).codigoDeRetorno, 7007);
}

TEST_F(SATBibliotecaTest, TheTestSaleStatusAndLogsCarryTheirDataWhereTheComponentReadsIt) {
  const TVUVeSATResposta teste = responder(driver_.TesteFimAFim(kVenda));
  ASSERT_EQ(teste.codigoDeRetorno, 9000);
  EXPECT_EQ(Xml(QByteArray::fromBase64(campo(teste, 5)))("/CFe/infCFe/total/vCFe"), QStringLiteral("78.00"));

  const struct {
    const char* campos;
    int total;
    int dhCFe;
  } status[] = {{"28", 28, 23}, {"27", 27, 22}};
  for (const auto& s : status) {
    biblioteca_.Cenario("status_campos", s.campos);
    const TVUVeSATResposta r = responder(driver_.ConsultarStatusOperacional());
    EXPECT_EQ(r.codigoDeRetorno, 10000);
    ASSERT_EQ(r.RetornoLst.size(), s.total);
    EXPECT_EQ(campo(r, 5), "900004019");
    EXPECT_EQ(campo(r, 13), "CONECTADO");
    EXPECT_EQ(campo(r, 14), "ALTO");
    EXPECT_EQ(campo(r, 19), "00.07");
    EXPECT_EQ(campo(r, s.dhCFe), "20240312143005") << s.campos;
    EXPECT_EQ(campo(r, s.total - 1), "0");
  }

  const TVUVeSATResposta logs = responder(driver_.ExtrairLogs());
  EXPECT_EQ(logs.codigoDeRetorno, 15000);
  const QByteArray texto = QByteArray::fromBase64(campo(logs, 5));
  EXPECT_TRUE(texto.contains("comando TesteFimAFim")) << texto.constData();
  EXPECT_TRUE(texto.contains("comando ConsultarStatusOperacional"));
}

TEST_F(SATBibliotecaTest, AnEarlierSessionAndTheLastFiscalSessionAreAnsweredAgain) {
  dono_.sessao = 500;
  const QByteArray venda = driver_.EnviarDadosVenda(kVenda);
  dono_.sessao = 501;
  driver_.ConsultarSAT();
  dono_.sessao = 502;
  EXPECT_EQ(driver_.ConsultarNumeroSessao(500), venda);
  EXPECT_TRUE(driver_.ConsultarNumeroSessao(501).startsWith("501|08000|"));
  const TVUVeSATResposta desconhecida = responder(driver_.ConsultarNumeroSessao(999));
  EXPECT_EQ(desconhecida.numeroSessao, 502);
  EXPECT_EQ(desconhecida.codigoDeRetorno, 11003);
  EXPECT_EQ(driver_.ConsultarUltimaSessaoFiscal(), venda);
}

TEST_F(SATBibliotecaTest, ScenariosAnswerBusyFromAnotherSessionOrRefuseTheCode) {
  EXPECT_FALSE(biblioteca_.Cenario("cenario_que_nao_existe", "1"));
  biblioteca_.Cenario("ocupado", "1");
  const struct {
    std::function<QByteArray()> comando;
    int codigo;
  } ocupados[] = {
      {[&] { return driver_.ConsultarSAT(); }, 8098},
      {[&] { return driver_.EnviarDadosVenda(kVenda); }, 6098},
      {[&] { return driver_.CancelarUltimaVenda("CFe1", "<CFeCanc/>"); }, 7098},
      {[&] { return driver_.ConsultarStatusOperacional(); }, 10098},
  };
  for (const auto& c : ocupados) {
    const TVUVeSATResposta r = responder(c.comando());
    EXPECT_EQ(r.codigoDeRetorno, c.codigo);
    EXPECT_EQ(r.mensagemRetorno, QStringLiteral("SAT em processamento. Tente novamente."));
  }
  biblioteca_.Cenario("ocupado", "0");

  dono_.sessao = 10;
  biblioteca_.Cenario("outra_sessao", "777");
  EXPECT_TRUE(driver_.ConsultarSAT().startsWith("777|08000|"));
  EXPECT_TRUE(driver_.ConsultarSAT().startsWith("10|08000|"));
  // The stored answer is the sent session's, so asking for it recovers it.
  EXPECT_TRUE(driver_.ConsultarNumeroSessao(10).startsWith("10|08000|"));

  biblioteca_.Cenario("codigo_ativacao", "87654321");
  EXPECT_EQ(responder(driver_.ConsultarStatusOperacional()).codigoDeRetorno, 10001);
  EXPECT_EQ(responder(driver_.TrocarCodigoDeAtivacao("87654321", 1, "11112222")).codigoDeRetorno, 18000);
  dono_.codigo = "11112222";
  EXPECT_EQ(responder(driver_.ConsultarStatusOperacional()).codigoDeRetorno, 10000);
}

// The component reads the device's answer in its settings' code page.
TEST(SATBibliotecaCodificacao, TheAnswerIsReadInTheConfiguredCodePage) {
  kvtest::BibliotecaSATTeste biblioteca(kBiblioteca);
  const struct {
    const char* codificacao;
    quint16 pagina;
    bool legivel;
  } casos[] = {
      {"UTF-8", 65001, true},
      {"WINDOWS-1252", 0, true},
      {"WINDOWS-1252", 1252, true},
      // Read in the wrong code page the accents are lost.
      {"WINDOWS-1252", 65001, false},
      {"UTF-8", 0, false},
  };
  for (const auto& c : casos) {
    TVUVeSAT sat;
    sat.setModelo(satDinamico_stdcall);
    sat.setNomeDLL(kBiblioteca);
    sat.Config.PaginaDeCodigo = c.pagina;
    sat.Inicializar();
    biblioteca.Cenario("codificacao", c.codificacao);
    sat.ConsultarSAT();
    EXPECT_EQ(sat.Resposta.mensagemRetorno == QStringLiteral("SAT em operação"), c.legivel)
        << c.codificacao << " " << c.pagina << " " << sat.Resposta.mensagemRetorno.toStdString();
    EXPECT_EQ(sat.Resposta.codigoDeRetorno, 8000);
  }
}

}  // namespace
