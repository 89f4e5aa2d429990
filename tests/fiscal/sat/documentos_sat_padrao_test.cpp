// The program's own cancellation and network documents inside the SAT
// component, against the test SAT library: the last sale cancelled with the
// request the cancellation writer makes, the device's cancellation read back
// into TCFeCanc and saved; the network settings sent from TRede, the status
// query's LAN data kept in them, and their secrets never in the log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "apoio_cfe.h"
#include "fiscal/sat/DocumentosSATPadrao.h"
#include "fiscal/sat/VUVeSAT.h"
#include "platform/app/Clock.h"
#include "sat_apoio.h"

using namespace vvnSAT;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

struct RegistroPadrao {
  RegistroPadrao() { RegistrarDocumentosSATPadrao(); }
  ~RegistroPadrao() { DefinirFabricasDocumentosSAT({}); }
};

class DocumentosSATPadraoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    app::setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(10, 30, 15)); });
    kvtest::PrepararSATTeste(sat, pasta, [this] { return proximaSessao++; });
    sat.ArqLOG = pasta.filePath(u("sat.log"));
    sat.Inicializar();
    biblioteca.Reiniciar();
  }
  void TearDown() override { app::setClock({}); }

  RegistroPadrao registro;  // before the component: it creates its documents
  QTemporaryDir pasta;
  TVUVeSAT sat;
  kvtest::BibliotecaSATTeste biblioteca{u(KV_SAT_TESTE)};
  int proximaSessao = 100;
};

TEST_F(DocumentosSATPadraoTest, TheLastSaleIsCancelledWithTheCancellationDocument) {
  sat.InicializaCFe();
  cfeteste::PreencherVendaSimples(sat.CFe, cfeteste::v007);
  sat.EnviarDadosVenda();
  ASSERT_EQ(sat.Resposta.codigoDeRetorno, 6000);
  const QString idVenda = sat.CFe.infCFe.ID;
  ASSERT_NE(sat.CFeCanc, nullptr);

  sat.ConfigArquivos.SalvarCFeCanc = true;
  sat.CancelarUltimaVenda();
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 7000) << sat.RespostaComando.toStdString();
  // What went to the device is the writer's application request for that sale.
  const QString enviado = biblioteca.UltimaChamada().value(4);
  EXPECT_TRUE(enviado.contains(u("chCanc=\"CFe") + idVenda + u("\""))) << enviado.toStdString();
  EXPECT_TRUE(enviado.contains(u("<CNPJ>11444777000161</CNPJ>"))) << enviado.toStdString();
  EXPECT_TRUE(enviado.contains(u("<numeroCaixa>001</numeroCaixa>"))) << enviado.toStdString();
  // The device's cancellation is read into the document and saved by its own key.
  const QString idCanc = sat.CFeCanc->infCFe.ID;
  ASSERT_EQ(idCanc.size(), 44);
  EXPECT_NE(idCanc, idVenda);
  EXPECT_EQ(sat.CFeCanc->infCFe.chCanc, u("CFe") + idVenda);
  EXPECT_EQ(sat.CFeCanc->Emit.CNPJ, u("11222333000181"));
  EXPECT_TRUE(QFile::exists(pasta.filePath(u("Cancelamentos/ADC") + idCanc + u(".xml"))));
}

TEST_F(DocumentosSATPadraoTest, TheNetworkSettingsGoFromTRedeAndTheirSecretsStayOutOfTheLog) {
  auto* rede = dynamic_cast<TRedeSAT*>(sat.Rede());
  ASSERT_NE(rede, nullptr);
  const QByteArray wifi =
      "<config><tipoInter>WIFI</tipoInter><SSID>Café da Loja</SSID><seg>WPA-PERSONAL</seg>"
      "<codigo>chave  secreta</codigo><tipoLan>DHCP</tipoLan></config>";
  sat.ConfigurarInterfaceDeRede(wifi);
  EXPECT_EQ(sat.Resposta.codigoDeRetorno, 12000);
  EXPECT_EQ(rede->Rede().SSID, u("Café da Loja"));
  EXPECT_EQ(rede->Rede().codigo, u("chave  secreta"));
  // Sent again from the settings: the device gets the key as typed.
  sat.ConfigurarInterfaceDeRede(QByteArray());
  EXPECT_TRUE(biblioteca.UltimaChamada().value(3).contains(u("<codigo>chave  secreta</codigo>")));
  QFile log(sat.ArqLOG);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_FALSE(log.readAll().contains("chave  secreta"));

  rede->DefinirLan(u("IPFIX"), u("10.0.0.5"), u("255.255.255.0"), u("10.0.0.1"), u("8.8.8.8"), QString());
  EXPECT_EQ(rede->Rede().tipoLan, vvnRede::lanIPFIX);
  EXPECT_EQ(rede->Rede().lanGW, u("10.0.0.1"));
}

}  // namespace
