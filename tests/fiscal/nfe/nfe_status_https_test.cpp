// The status service over HTTPS against the SEFAZ stand-in: verified TLS
// with the test authority, the company certificate as client certificate,
// and the answers and faults a real authoriser gives.
#include <QFile>
#include <gtest/gtest.h>

#include "SefazTeste.h"
#include "apoio_nfe_servicos.h"
#include "fiscal/nfe/NFeWebServices.h"

using namespace vvnNFe;
using kvtest::mensagem;
using kvtest::SefazTeste;

namespace {

// Drives the status service over a real TLS connection to a local test server and checks three
// things: the parsed answer, the request that arrived and the text a failure leaves. A test
// creates the server first, then calls preparar, which points a new component at it through a
// generated services table, then sets the answer with sefaz.status and only then runs Executar.
// Failure texts are compared by their beginning and a fragment, since the rest comes from the
// layers below.
const QString kErroStatus =
    QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");

// An unreadable file gives an empty array, the same as an empty file, so a wrong path is not
// reported here.
QByteArray lerArquivo(const QString& nome) {
  QFile f(nome);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StatusHttps : public kvtest::NFeServicosFixture {
 protected:
  // The server has to exist before this call, because its address is written into the services
  // table. With comCertificado false the caller loads another certificate afterwards or leaves the
  // component with none.
  void preparar(SefazTeste& sefaz, bool comCertificado = true) {
    // The case without a certificate depends on this fresh component: the block before it in the
    // same test has loaded one, and nothing below clears it.
    novoComponente();
    const QString tabela = kvtest::GravarTabelaServicosTeste(
        kvtest::tabelaServicosNFe(), pasta.filePath(QStringLiteral("servicos.ini")), sefaz.endereco());
    ASSERT_FALSE(tabela.isEmpty());
    auto& c = nfe->Configuracoes();
    c.Arquivos().setIniServicos(tabela);
    c.WebServices().setTimeOut(30000);  // no case here waits for it: far above a loaded machine's handshake
    if (comCertificado) {
      c.Certificados().setDadosPFX(lerArquivo(kvtest::ServidorHttpsLocal::certificadoCliente().pfx));
      c.Certificados().setSenha(kvtest::ServidorHttpsLocal::senhaCliente());
    }
    // Set in both modes. The check of the server is separate from the client certificate, and the
    // client certificate cases must get past it to reach their own refusal.
    nfe->SSL().setArquivoCA(kvtest::ServidorHttpsLocal::autoridade().certificado);
  }
};

TEST_F(StatusHttps, AsksTheAuthoriserOverVerifiedTlsWithTheClientCertificate) {
  SefazTeste sefaz;
  preparar(sefaz);
  // The fields given here are laid over a default answer: cStat is not among them and still
  // arrives as 107.
  sefaz.status("/sp/NFeStatusServico4", {{"xObs", "Tudo certo"}});
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar()) << status.Msg().toStdString();
  EXPECT_EQ(status.cStat(), 107);
  // Reason and observation are joined by CR LF. With no observation the line break stays, as
  // "Paralisado\r\n" in the next test shows.
  EXPECT_EQ(status.Msg(), QStringLiteral("Serviço em Operação\r\nTudo certo"));

  const auto pedidos = sefaz.pedidos();
  // ASSERT and not EXPECT, because the next line reads element 0.
  ASSERT_EQ(pedidos.size(), 1u);
  const auto& p = pedidos[0];
  EXPECT_EQ(p.metodo, "POST");
  EXPECT_EQ(p.caminho, "/sp/NFeStatusServico4");
  EXPECT_EQ(SefazTeste::acao(p), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
  // The server has a subject to record only when the client presented its certificate in the
  // handshake.
  EXPECT_FALSE(p.subjectCliente.isEmpty());
  // Compared byte for byte. The XML declaration is not part of EnvelopeSoap; it is put in front
  // when the request is sent.
  EXPECT_EQ(p.corpo, ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + status.EnvelopeSoap()).toUtf8());
}

TEST_F(StatusHttps, EveryWayTheResultTravelsIsRead) {
  SefazTeste sefaz;
  preparar(sefaz);
  for (auto v : {SefazTeste::Variante::Normal, SefazTeste::Variante::Prefixada, SefazTeste::Variante::Escapada}) {
    SCOPED_TRACE(int(v));
    sefaz.status("/sp/NFeStatusServico4", {{"cStat", "108"}, {"xMotivo", "Paralisado"}}, v);
    TNFeStatusServico status(*nfe);
    // A false result does not mean a failed exchange: the answer was read, but 108 does not count
    // as the service being in operation.
    EXPECT_FALSE(status.Executar());
    EXPECT_EQ(status.cStat(), 108);
    EXPECT_EQ(status.Msg(), QStringLiteral("Paralisado\r\n"));
  }
}

TEST_F(StatusHttps, FaultsOfTheServerAndOfTheConnectionGiveTheStatusServiceText) {
  const struct {
    const char* nome;
    SefazTeste::Variante variante;
    const char* trecho;  // in the message after the status service's text
  } casos[] = {
      {"corpo vazio", SefazTeste::Variante::CorpoVazio, "Erro ao obter resposta do webservice."},
      {"sem resultado", SefazTeste::Variante::SemResultado, "Erro ao obter resposta do webservice.\r\n<?xml"},
      {"HTTP 500", SefazTeste::Variante::Falha500, "Erro HTTP: 500"},
      {"conexao fechada", SefazTeste::Variante::Fechar, "Empty reply from server"},
      // libcurl's time-out, whether it fell in the handshake or in the wait for the answer
      {"sem resposta", SefazTeste::Variante::Segurar, "Erro Interno: 28"},
  };
  SefazTeste sefaz;
  preparar(sefaz);
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    // Short only where the wait is the case: on a loaded machine the other
    // answers may take longer than the held one is allowed.
    nfe->Configuracoes().WebServices().setTimeOut(k.variante == SefazTeste::Variante::Segurar ? 700 : 20000);
    sefaz.status("/sp/NFeStatusServico4", {}, k.variante);
    TNFeStatusServico status(*nfe);
    const QString m = mensagem([&] { status.Executar(); });
    EXPECT_TRUE(m.startsWith(kErroStatus + QStringLiteral("\r\n"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromLatin1(k.trecho))) << m.toStdString();
    // A failure must bring the component back to idle, since the same component serves the next
    // case.
    EXPECT_EQ(nfe->Status(), stIdle);
  }
}

TEST_F(StatusHttps, AnUntrustedServerOrAMissingClientCertificateIsRefused) {
  {
    kvtest::OpcoesHttps o;
    o.certificado = kvtest::OpcoesHttps::Certificado::NaoConfiavel;
    o.exigirCliente = true;
    SefazTeste sefaz(o);
    preparar(sefaz);
    sefaz.status("/sp/NFeStatusServico4");
    TNFeStatusServico status(*nfe);
    const QString m = mensagem([&] { status.Executar(); });
    // The arg call binds to the second literal alone, so the port goes into that text and
    // kErroStatus is not searched for a place marker.
    EXPECT_TRUE(m.startsWith(kErroStatus + QStringLiteral("\r\nO servidor 127.0.0.1:%1 não é confiável")
                                               .arg(sefaz.servidor().porta())))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("\"Autoridades certificadoras\"")));
    EXPECT_TRUE(m.contains(QStringLiteral("\r\nErro Interno:")));
    EXPECT_TRUE(m.contains(QStringLiteral("SSL certificate problem"))) << m.toStdString();
    for (const auto& p : sefaz.pedidos()) EXPECT_TRUE(p.corpo.isEmpty());  // nothing reached it
  }
  {
    // A client certificate the server's authority did not issue.
    SefazTeste sefaz;
    preparar(sefaz, false);
    const auto alheio = kvtest::CriarCertificadoTeste(pasta.path(), QStringLiteral("alheio"), "1234",
                                                      QStringLiteral("0A"),
                                                      QStringLiteral("/C=BR/CN=ALHEIO:11222333000181"));
    nfe->Configuracoes().Certificados().setDadosPFX(lerArquivo(alheio.pfx));
    nfe->Configuracoes().Certificados().setSenha("1234");
    sefaz.status("/sp/NFeStatusServico4");
    TNFeStatusServico status(*nfe);
    const QString m = mensagem([&] { status.Executar(); });
    EXPECT_TRUE(m.startsWith(kErroStatus + QStringLiteral("\r\nErro Interno:"))) << m.toStdString();
    // Here the client accepts the server, and the refusal comes from the other side as a TLS alert
    // about the certificate's issuer.
    EXPECT_TRUE(m.contains(QStringLiteral("unknown ca"))) << m.toStdString();
    for (const auto& p : sefaz.pedidos()) EXPECT_TRUE(p.corpo.isEmpty());
  }
  {
    // No certificate at all: nothing is sent.
    SefazTeste sefaz;
    preparar(sefaz, false);
    sefaz.status("/sp/NFeStatusServico4");
    TNFeStatusServico status(*nfe);
    const QString m = mensagem([&] { status.Executar(); });
    EXPECT_TRUE(m.startsWith(kErroStatus + QStringLiteral("\r\nDadosPFX, ArquivoPFX, URLPFX ou NumeroSerie"))) << m.toStdString();
    // Stricter than the blocks above, which accept a recorded entry as long as its body is empty:
    // here not even a connection may be recorded.
    EXPECT_TRUE(sefaz.pedidos().empty());
  }
}

TEST_F(StatusHttps, TheSVRSReceiptTimeIsCorrectedOnAFixedClock) {
  SefazTeste sefaz;
  preparar(sefaz);
  // The answer below says 10:00 while this clock stands at 9:00 on the same day, and 09:00:00 is
  // expected. With a running clock that distance would change from run to run.
  fixarRelogio(QDateTime(QDate(2026, 12, 19), QTime(9, 0)));
  // This state is served from the /svrs/ address of the table, so the answer must be set on that
  // path and not under /sp/.
  nfe->Configuracoes().WebServices().setUF(QStringLiteral("AC"));
  sefaz.status("/svrs/NFeStatusServico4", {{"cUF", "12"}, {"dhRecbto", "2026-12-19T10:00:00-03:00"}});
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar()) << status.Msg().toStdString();
  EXPECT_EQ(status.dhRecbto(), dfe::DataHora(2026, 12, 19, 9, 0, 0));
}

TEST_F(StatusHttps, AnNFeGoesOverHttpsAndKeepsTheMiddlewareLinkedAlsoAfterAFailure) {
  SefazTeste sefaz;
  preparar(sefaz);
  kvtest::DiviveviriGravador middleware;
  nfe->setDiviveviri(&middleware);
  sefaz.status("/sp/NFeStatusServico4");
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar()) << status.Msg().toStdString();
  EXPECT_EQ(sefaz.pedidos().size(), 1u);
  // The linked middleware must see no send at all, because the request takes the HTTPS path.
  EXPECT_EQ(middleware.chamadas.count(QStringLiteral("Enviar")), 0);
  EXPECT_EQ(nfe->Diviveviri(), &middleware);

  // The same status object runs again after a success, so the link is checked on the failing path
  // too.
  sefaz.status("/sp/NFeStatusServico4", {}, SefazTeste::Variante::Falha500);
  EXPECT_FALSE(mensagem([&] { status.Executar(); }).isEmpty());
  EXPECT_EQ(middleware.chamadas.count(QStringLiteral("Enviar")), 0);
  EXPECT_EQ(nfe->Diviveviri(), &middleware);
  // The recorder is a local of this test and the component outlives it, so the link is cut before
  // the recorder is destroyed.
  nfe->setDiviveviri(nullptr);
}

}  // namespace
