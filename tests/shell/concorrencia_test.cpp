// Several terminals taking numbers at the same moment: each terminal is a
// process of its own (this test program started again with the terminal test
// alone) with its own main connection, as the program runs on each computer.
// Sale ids, cash-movement numbers and order-call panel numbers must never be
// taken twice, and none of the three leaves a gap.
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

#include "TestDatabase.h"
#include "Terminais.h"
#include "platform/db/Connection.h"
#include "shell/Caixa.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"
#include "util_apoio.h"

namespace {

// What one terminal takes, by name: each call returns the number it took.
int tomar(const QString& rotina) {
  if (rotina == QLatin1String("venda"))
    return InserirVendaComProximoId([](int id) {
      ExecutarSQLParametros(
          QStringLiteral("insert into venda (ven_001, emp_001, sit_001, ven_024) values (:id, 1, 0, 'B')"),
          ArrayDeVariant(id));
    });
  if (rotina == QLatin1String("companheiro")) {
    // The companion program's insert: the id from the column's default, the sequence.
    auto q = NovaQuery();
    AbrirSQL(*q, QStringLiteral("insert into venda (emp_001, sit_001, ven_024) values (1, 0, 'D') returning ven_001"));
    return q->Fields(0).AsInteger();
  }
  if (rotina == QLatin1String("caixa"))
    return InserirItemCaixa(frmmenu().Conexao(), 1,
                            {.idCaixa = 10, .idFormaPgto = 1, .sTipoMovimento = QStringLiteral("E"), .dValor = 1,
                             .sObservacao = QStringLiteral("terminal"), .sClassificacao = QStringLiteral("S")});
  if (rotina == QLatin1String("lancamento")) {
    LancarItemCaixa(10, 1, QStringLiteral("E"), 1, QStringLiteral("terminal"), 0, 0, 0, false, QStringLiteral("S"), 0,
                    0, false);
    return 0;  // numbered inside; the test reads the numbers from the table
  }
  if (rotina == QLatin1String("painel")) return AvancarNumeroChamadaPainel();
  ADD_FAILURE() << "rotina desconhecida " << rotina.toStdString();
  return -1;
}

// One terminal: started by the test below with KV_TERMINAL_BANCO (the
// database), KV_TERMINAL_ROTINA and KV_TERMINAL_VEZES; prints each number taken.
TEST(TerminalConcorrente, DISABLED_Tomar) {
  auto c = kvtest::IniciarTerminal();
  ASSERT_TRUE(c) << "only run as a terminal of Concorrencia.TerminaisAoMesmoTempo";
  const QString rotina = qEnvironmentVariable("KV_TERMINAL_ROTINA");
  const int vezes = qEnvironmentVariableIntValue("KV_TERMINAL_VEZES");
  QByteArray saida;
  for (int i = 0; i < vezes; ++i) kvtest::ImprimirNumero(saida, tomar(rotina));
  fwrite(saida.constData(), 1, static_cast<size_t>(saida.size()), stdout);
  MenuServices::instance().setConexao(nullptr);
}

class Concorrencia : public kvtest::DbTest {
 protected:
  static void SetUpTestSuite() {
    DbTest::SetUpTestSuite();
    kvtest::garantirEsquemaVenda(*database().connect());
  }

  struct Terminal {
    QString rotina;
    int vezes;
  };

  // Starts the terminals, lets them go at once and returns the numbers each printed.
  std::vector<int> rodar(const std::vector<Terminal>& terminais) {
    std::vector<kvtest::AmbienteTerminal> ambientes;
    for (const Terminal& t : terminais)
      ambientes.push_back({{QStringLiteral("KV_TERMINAL_ROTINA"), t.rotina},
                           {QStringLiteral("KV_TERMINAL_VEZES"), QString::number(t.vezes)}});
    std::vector<int> numeros;
    for (const QByteArray& saida :
         kvtest::RodarTerminais(database().name(), QStringLiteral("TerminalConcorrente.DISABLED_Tomar"), ambientes)) {
      const std::vector<int> deste = kvtest::NumerosImpressos(saida);
      numeros.insert(numeros.end(), deste.begin(), deste.end());
    }
    return numeros;
  }

  std::vector<int> daTabela(const QString& sql) {
    std::vector<int> v;
    auto r = conn().exec(sql);
    for (int i = 0; i < r->rows(); ++i) v.push_back(r->value(i, 0).toInt());
    return v;
  }
};

// Distinct, and from the first to the last with none missing.
void semRepetidosNemFaltas(std::vector<int> numeros, size_t esperados) {
  ASSERT_EQ(numeros.size(), esperados);
  std::sort(numeros.begin(), numeros.end());
  const auto repetido = std::adjacent_find(numeros.begin(), numeros.end());
  EXPECT_TRUE(repetido == numeros.end()) << "taken twice: " << *repetido;
  EXPECT_EQ(numeros.back() - numeros.front() + 1, static_cast<int>(numeros.size())) << "gaps between "
                                                                                       << numeros.front() << " and "
                                                                                       << numeros.back();
}

TEST_F(Concorrencia, TerminaisAoMesmoTempo) {
  constexpr int kVezes = 150;
  struct Caso {
    const char* nome;
    const char* preparo;
    std::vector<Terminal> terminais;
    const char* tabela;  // the numbers as stored; empty: as printed by the terminals
    int primeiro;
  };
  const std::vector<Caso> casos = {
      {"sale ids, four terminals and the companion program",
       "delete from vendaitem; delete from venda; alter sequence seq_venda_id restart 1",
       {{QStringLiteral("venda"), kVezes},
        {QStringLiteral("venda"), kVezes},
        {QStringLiteral("venda"), kVezes},
        {QStringLiteral("venda"), kVezes},
        {QStringLiteral("companheiro"), kVezes}},
       "select ven_001 from venda",
       1},
      {"cash-movement numbers of one cash session",
       "delete from caixaitem; delete from caixa; insert into caixa (id_caixa, id_empresa, id_situacao) values (10, 1, 4)",
       {{QStringLiteral("caixa"), kVezes},
        {QStringLiteral("caixa"), kVezes},
        {QStringLiteral("lancamento"), kVezes},
        {QStringLiteral("lancamento"), kVezes}},
       "select item from caixaitem where id_caixa = 10 and id_empresa = 1",
       1},
      {"order-call panel numbers",
       "update empresas set painel_numero_chamada = 41",
       {{QStringLiteral("painel"), kVezes},
        {QStringLiteral("painel"), kVezes},
        {QStringLiteral("painel"), kVezes},
        {QStringLiteral("painel"), kVezes}},
       "",
       42},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().execScript(QString::fromLatin1(c.preparo));
    const std::vector<int> impressos = rodar(c.terminais);
    size_t total = 0;
    for (const Terminal& t : c.terminais) total += static_cast<size_t>(t.vezes);
    const std::vector<int> numeros = *c.tabela ? daTabela(QString::fromLatin1(c.tabela)) : impressos;
    semRepetidosNemFaltas(numeros, total);
    if (!numeros.empty()) {
      EXPECT_EQ(*std::min_element(numeros.begin(), numeros.end()), c.primeiro);
    }
  }
  int painel = 0;
  BuscarInteiro(painel, QStringLiteral("select painel_numero_chamada from empresas where emp_001 = 1"));
  EXPECT_EQ(painel, 41 + 4 * kVezes);
}

}  // namespace
