// The cancellation against the test SAT library: the request the writer
// makes is one the device takes, and the cancellation CF-e the device
// returns reads into the document.
#include <gtest/gtest.h>

#include "apoio_cfe_canc.h"
#include "fiscal/sat/CFeCancW.h"
#include "fiscal/sat/SATDinamico.h"
#include "sat_apoio.h"

using namespace cfeteste;
using namespace vvnCFe;

namespace {

class CancelamentoNoDispositivo : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_.Inicializar();
    biblioteca_.Cenario("data_hora", "20240312143005");
  }
  void TearDown() override { driver_.DesInicializar(); }

  // The answer's field i (0 the session), as the device sent it.
  static QByteArray Campo(const QByteArray& resposta, int i) {
    const QList<QByteArray> campos = resposta.split('|');
    return i < campos.size() ? campos[i] : QByteArray();
  }

  kvtest::BibliotecaSATTeste biblioteca_{QStringLiteral(KV_SAT_TESTE)};
  kvtest::DonoSATTeste dono_;
  vvnSAT::TVUVeSATDinamico_stdcall driver_{dono_};
};

TEST_F(CancelamentoNoDispositivo, TheRequestIsTakenAndTheAnswerReadsBack) {
  TCFe venda;
  PreencherVendaSimples(venda, v007);
  const QByteArray respostaVenda = driver_.EnviarDadosVenda(venda.GerarXML(true));
  ASSERT_EQ(Campo(respostaVenda, 1), "06000") << respostaVenda.constData();
  const QByteArray chave = Campo(respostaVenda, 8);  // "CFe" and the key

  TCFeCanc pedido;
  PreencherPedidoCancelamento(pedido, v007);
  pedido.infCFe.chCanc = QString::fromLatin1(chave);
  const QByteArray resposta = driver_.CancelarUltimaVenda(chave, pedido.GerarXML(true));
  ASSERT_EQ(Campo(resposta, 1), "07000") << resposta.constData();
  EXPECT_EQ(biblioteca_.UltimaChamada().value(4), QString::fromUtf8(pedido.XMLOriginal()));

  const QByteArray texto = QByteArray::fromBase64(Campo(resposta, 6));
  TCFeCanc lido;
  lido.SetXMLString(texto);
  const QString chaveCancelamento = QString::fromLatin1(Campo(resposta, 8)).mid(3);
  EXPECT_EQ(lido.infCFe.ID, chaveCancelamento);
  EXPECT_EQ(lido.infCFe.chCanc, QString::fromLatin1(chave));
  EXPECT_EQ(lido.infCFe.versao, C("0.07"));
  EXPECT_EQ(lido.infCFe.dhEmi, dfe::DataHora(2024, 3, 12, 14, 30, 5));  // the sale's
  EXPECT_EQ(lido.ide.dhEmi, dfe::DataHora(2024, 3, 12, 14, 30, 5));
  EXPECT_EQ(lido.ide.modelo, 59);
  EXPECT_GT(lido.ide.nserieSAT, 0);
  EXPECT_EQ(lido.ide.CNPJ, pedido.ide.CNPJ);
  EXPECT_EQ(lido.ide.signAC, pedido.ide.signAC);
  EXPECT_EQ(lido.ide.numeroCaixa, 1);
  EXPECT_EQ(lido.Emit.CNPJ, venda.Emit.CNPJ);
  EXPECT_EQ(lido.Emit.IE, venda.Emit.IE);
  EXPECT_EQ(lido.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(lido.Total.vCFe.Texto(2), QString::fromLatin1(Campo(resposta, 9)));
  EXPECT_FALSE(lido.signature.SignatureValue.isEmpty());
  EXPECT_EQ(lido.AsXMLString(), texto);
  EXPECT_EQ(TCFeCancW(lido).ObterNomeArquivo(), chaveCancelamento + QStringLiteral("-can-cfe.xml"));

  // The same request once more: the sale is already cancelled.
  EXPECT_EQ(Campo(driver_.CancelarUltimaVenda(chave, pedido.GerarXML(true)), 1), "07002");
}

}  // namespace
