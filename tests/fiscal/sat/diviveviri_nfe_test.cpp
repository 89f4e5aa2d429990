// An NFC-e service sent through the real middleware exchange to the test
// middleware: the request file the middleware reads and the answer piece the
// service takes back.
#include <gtest/gtest.h>

#include <QDir>

#include "../nfe/apoio_nfe_servicos.h"
#include "SefazTeste.h"
#include "fiscal/nfe/NFeWebServices.h"
#include "fiscal/sat/VUVeDiviveviri.h"
#include "support/MiddlewareDiviveviriTeste.h"

namespace {

using namespace vvnNFe;

QString u(const char* s) { return QString::fromUtf8(s); }

class DiviveviriNFe : public kvtest::NFeServicosFixture {
 protected:
  void SetUp() override {
    // The base runs first because nfe, which is configured below, comes from it.
    kvtest::NFeServicosFixture::SetUp();
    QDir(pastas.path()).mkpath(u("in"));
    QDir(pastas.path()).mkpath(u("out"));
    mw = std::make_unique<kvtest::MiddlewareDiviveviriTeste>(pastas.filePath(u("in")), pastas.filePath(u("out")));
    mw->InstalarNaEspera(QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)));
    mfe.setPastaInput(pastas.filePath(u("in")));
    mfe.setPastaOutput(pastas.filePath(u("out")));
    // The model has to be NFC-e for the service to take the middleware's route; a linked NF-e
    // component keeps to HTTPS.
    nfe->Configuracoes().Geral().setModeloDF(moNFCe);
    nfe->setDiviveviri(&mfe);
  }
  void TearDown() override {
    // mfe is a member of this class and is destroyed before the base's members, so nfe must drop
    // its address first.
    nfe->setDiviveviri(nullptr);
    mw.reset();
    kvtest::NFeServicosFixture::TearDown();
  }

  QTemporaryDir pastas;
  std::unique_ptr<kvtest::MiddlewareDiviveviriTeste> mw;
  vvnSAT::TVUVeDiviveviri mfe;
};

TEST_F(DiviveviriNFe, TheStatusServiceGoesThroughTheFolders) {
  // The expected answer is built by hand, so RetornoWS can be compared with it character for
  // character.
  const QString soap =
      u("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">") +
      QString::fromUtf8(kvtest::SefazTeste::documentoStatus()) + u("</nfeResultMsg></soap:Body></soap:Envelope>");
  // The envelope sits after six other pieces. The handler refers to the local soap, which lives
  // until the test body ends, after the last request.
  mw->retorno = [&](const kvtest::RequisicaoDiviveviri& r) {
    return QString::number(r.identificador) + u("|AP|ok|1|2|3|") + QString::fromLatin1(soap.toUtf8().toBase64());
  };
  TNFeStatusServico status(*nfe);
  ASSERT_TRUE(status.Executar()) << status.Msg().toStdString();
  EXPECT_EQ(status.RetornoWS(), soap);

  ASSERT_EQ(mw->Requisicoes().size(), 1);
  const kvtest::RequisicaoDiviveviri r = mw->Requisicoes().first();
  EXPECT_TRUE(r.completa);
  EXPECT_EQ(r.componente, u("NFCE"));
  EXPECT_EQ(r.metodo, u("HNfeStatusServico2Soap12"));
  EXPECT_EQ(r.NomesParametros(), (QStringList{u("numeroSessao"), u("versaoDados"), u("cUF"), u("dados")}));
  EXPECT_EQ(r.Parametro(u("numeroSessao")).toInt(), r.identificador);
  EXPECT_EQ(r.Parametro(u("versaoDados")), u("4.00"));
  const QByteArray dados = QByteArray::fromBase64(r.Parametro(u("dados")).toLatin1());
  EXPECT_TRUE(dados.contains("<consStatServ ")) << dados.constData();
  // The name holds the method in lower case, the clock's time (10:00:00 gives 20261219100000) and
  // then the session. No session source is fixed in this fixture, so the check stops at the dash.
  EXPECT_TRUE(r.arquivo.startsWith(u("hnfestatusservico2soap12-20261219100000-")));
}

TEST_F(DiviveviriNFe, AMiddlewareWithoutAnswerFailsTheServiceWithItsText) {
  // mw never answers, and the wait runs out on the replaced clock.
  mw->cenario = kvtest::MiddlewareDiviveviriTeste::Cenario::Nunca;
  TNFeStatusServico status(*nfe);
  QString erro;
  // If nothing were thrown, erro would stay empty and the check below would fail. That check uses
  // endsWith, so the service may put text of its own before the message.
  try {
    status.Executar();
  } catch (const std::exception& e) {
    erro = QString::fromUtf8(e.what());
  }
  EXPECT_TRUE(erro.endsWith(u("Sem Resposta do Diviveviri"))) << erro.toStdString();
  // A request that got no answer is taken out of the input folder again, so it cannot be processed
  // later.
  EXPECT_TRUE(QDir(pastas.filePath(u("in"))).entryList(QDir::Files).isEmpty());
}

}  // namespace
