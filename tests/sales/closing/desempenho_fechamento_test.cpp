// Benchmark, not a timed test (disabled; run with
// --gtest_also_run_disabled_tests --gtest_filter='*Desempenho*'): closes 200
// sales of three items paid three ways (cash with change, card, transfer),
// without and with a fiscal document (a back-end that authorises at once),
// and prints how long a whole confirm takes, how long transaction 1 takes and
// how long it holds the cash-session lock (from its first cash movement to its
// commit; other terminals posting into the session wait that long).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "FechamentoFixture.h"
#include "shell/SqlHelpers.h"

namespace kvtest {
namespace {

constexpr int kVendas = 200;

struct Serie {
  std::vector<double> ms;
  void add(double v) { ms.push_back(v); }
  void imprimir(const char* nome) {
    std::sort(ms.begin(), ms.end());
    const double media = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    std::printf("%-44s mediana %7.3f ms  p95 %7.3f ms  média %7.3f ms\n", nome, ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], media);
  }
};

class DesempenhoFechamentoTest : public FechamentoTest {
 protected:
  void fecharSerie(bool documento) {
    NFCeTeste nfce(&DefinirAutorizadorNFCe);
    opcoes.emite_fiscal = opcoes.ckFiscal = documento;
    Serie total, transacao, cadeado;
    for (int i = 0; i < kVendas; ++i) {
      const int id = (documento ? 20000 : 10000) + i;
      auto q = NovaQuery();
      DefinirSQL(*q, QStringLiteral("insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029, ven_009, "
                                    "desconto_total, id_caixa_abertura, cpf_cliente) "
                                    "values (:ID, 1, 'M', 8, :ID, 90, 0, 5, '')"));
      q->ParamByName(QStringLiteral("ID")).setAsInteger(id);
      q->ExecSQL();
      DefinirSQL(*q,
                 QStringLiteral("insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, "
                                "sit_001, ite_012) values (:ID, 1, 1, 101, 1, 40, 40, 4, 'N'), "
                                "(:ID, 1, 2, 102, 1, 30, 30, 4, 'N'), (:ID, 1, 3, 103, 2, 10, 20, 4, 'N')"));
      q->ParamByName(QStringLiteral("ID")).setAsInteger(id);
      q->ExecSQL();
      if (documento) nfce.respostas = {autorizaNFCe()};
      venda.id_venda = venda.nro_venda = id;
      lista->cdsParcelasPagamentos.EmptyDataSet();
      pagar(kDinheiro, 50);
      pagar(kCredito, 30);
      pagar(kPix, 20);
      QElapsedTimer relogio;
      relogio.start();
      const ResultadoFechamento r = fechar();
      total.add(relogio.nsecsElapsed() / 1e6);
      ASSERT_EQ(r.situacao, SituacaoFechamento::Fechada);
      transacao.add(r.usTransacao1 / 1e3);
      cadeado.add(r.usCadeadoCaixa / 1e3);
    }
    std::printf("%s (%d vendas):\n", documento ? "Com documento fiscal" : "Sem documento fiscal", kVendas);
    total.imprimir("  confirmação inteira");
    transacao.imprimir(documento ? "  transação 1" : "  transação 1 (com o sucesso)");
    cadeado.imprimir("  cadeado do caixa na transação 1");
  }
};

TEST_F(DesempenhoFechamentoTest, DISABLED_DesempenhoDeUmFechamentoDeTresPagamentos) {
  ScriptedDialogs d;
  fecharSerie(false);
  fecharSerie(true);
  EXPECT_EQ(texto(QStringLiteral("select count(*) from encerravendaitem")), QString::number(2 * 3 * kVendas));
}

}  // namespace
}  // namespace kvtest
