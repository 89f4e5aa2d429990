// Prepayments of an open sale: a prepayment posts its movement, the sale's
// running total and its row as one unit with the movement's number; deleting
// removes exactly that movement while its cash session is open and refuses
// otherwise; the list's sums; the receipt on the cashier's queue.
#include <gtest/gtest.h>

#include "QtApp.h"
#include "ScriptedDialogs.h"
#include "VendaMesaFixture.h"
#include "platform/db/Errors.h"
#include "reports/Saida.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/PreContaMesa.h"
#include "sales/tables/TfrmControleMesaPagamentoAntecipado.h"
#include "shell/MenuServices.h"
#include "shell/SqlHelpers.h"

namespace {

// A map lending its pre-bill instance, as the table map does.
class HospedePreConta : public THospedeMesa {
 public:
  // The prepayment tests need only the pre-bill from the map, so the other operations do nothing.
  bool CancelarMesa(int) override { return false; }
  void ReimprimirProducao(int) override {}
  void AtualizarMapa() override {}
  TImpressoraPreConta& PreConta() override {
    // Counted so that the receipt test can tell that the dialog really went to its host for the
    // instance, and how often.
    ++leituras;
    return preConta;
  }
  // Owned by the host and lent by reference, so the host has to outlive the dialog that uses it.
  TfrmControleMesaRelatorios preConta;
  int leituras = 0;
};

class PagamentoAntecipadoTest : public kvtest::VendaMesaFixture {
 protected:
  // Sale 700 has one item of 90 and a total of 90, the same figure the tests pass to the dialogs;
  // the remaining values in the list are computed from it.
  void SetUp() override {
    VendaMesaFixture::SetUp();
    kvtest::ensureQApplication();
    mesa({.id = 3, .nome = QStringLiteral("MESA 3")});
    venda({.id = 700, .mesa = 3, .total = 90, .titulo = QStringLiteral("JOAO")});
    produto(9501, QStringLiteral("CERVEJA"), 90);
    item({.venda = 700, .item = 1, .produto = 9501, .qtde = 1, .preco = 90});
  }

  // Records a prepayment through the entry dialog, answering the receipt question.
  void pagar(const QString& valor, int forma = 1, bool recibo = false, THospedeMesa* hospede = nullptr) {
    TfrmControleMesaPagamentoAntecipadoNovo f(nullptr, 700, 1, 90, false, hospede);
    f.FormShow();
    // Chosen by the id stored with the entry, not by its position. An unknown id would give index
    // -1, which means no method at all.
    f.cbFormaPagamento->setCurrentIndex(f.cbFormaPagamento->findData(forma));
    f.edValor->setText(valor);
    f.edValorChange();
    // The question is asked inside btConfirmaClick, so its answer has to be scripted beforehand.
    ScriptedDialogs d;
    d.expectQuestion().containing(QStringLiteral("imprimir o recibo")).answer(recibo ? ui::Yes : ui::No);
    f.btConfirmaClick();
    // Tag 1 means recorded, whatever was answered about the receipt.
    EXPECT_EQ(f.Tag, 1);
  }
  // Count and list of the sale's cash movements as one text, ordered by movement number:
  // "2|1:10,3:20" is two movements, number 1 of 10 and number 3 of 20.
  QString movimentos() {
    return linha(QStringLiteral("select count(*), coalesce(string_agg(item || ':' || valor, ',' order by item), '')"
                                " from caixaitem where id_venda = 700"));
  }
  // Joins the three places a prepayment writes to: the cash movements, the prepayment rows and the
  // sale's running total. One comparison of this text before and after an action therefore reveals
  // a partial write. After a single payment of 10 it reads "1|1:10 / 1|10 / 10".
  QString estado() {
    return movimentos() + QStringLiteral(" / ") +
           linha(QStringLiteral("select count(*), coalesce(sum(valor), 0) from venda_pag_antecipado"
                                " where id_venda = 700")) +
           QStringLiteral(" / ") +
           valor(QStringLiteral("select coalesce(total_pgto_antecipado, 0) from venda where ven_001 = 700"));
  }
};

TEST_F(PagamentoAntecipadoTest, APrepaymentPostsItsMovementAndStoresItsNumber) {
  TfrmControleMesaPagamentoAntecipadoNovo f(nullptr, 700, 1, 90, false);
  f.FormShow();
  EXPECT_EQ(f.lbDescricao->text(), QStringLiteral("MESA 3"));
  EXPECT_EQ(f.cbFormaPagamento->currentIndex(), 0);  // the first method is preselected
  // The change handler drops the sign, so a typed -20 is recorded as 20.
  f.edValor->setText(QStringLiteral("-20"));
  f.edValorChange();
  EXPECT_EQ(f.edValor->text(), QStringLiteral("20"));
  f.edObservacao->setText(QStringLiteral("adiantado"));
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Deseja imprimir o recibo do pagamento?")).answer(ui::No);
    f.btConfirmaClick();
  }
  // Read from the preselected entry, so the expected row does not depend on which method comes
  // first in the list.
  const int forma = f.cbFormaPagamento->itemData(0).toInt();
  EXPECT_EQ(linha(QStringLiteral("select id_caixa, tipo_movimento, classificacao, antecipado, valor, id_formapgto,"
                                 " observacao from caixaitem where id_venda = 700")),
            QStringLiteral("5|E|V|true|20|%1|Pagamento antecipado MESA 3adiantado").arg(forma));
  // Joining by sale alone is enough because it has just one payment and one movement; the
  // comparison in the select proves that the row stored that movement's number.
  EXPECT_EQ(linha(QStringLiteral("select p.id_caixa, p.id_caixaitem = c.item, p.valor, p.id_usuario, p.id_situacao"
                                 " from venda_pag_antecipado p join caixaitem c on c.id_venda = p.id_venda")),
            QStringLiteral("5|true|20|1|4"));
  EXPECT_EQ(valor(QStringLiteral("select total_pgto_antecipado from venda where ven_001 = 700")), QStringLiteral("20"));
  // Recorded: Confirmar does nothing more.
  f.btConfirmaClick();
  // The same form was confirmed twice, with no answer scripted for the second time; a single row
  // shows that the repeat was ignored.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda_pag_antecipado")), 1);
}

TEST_F(PagamentoAntecipadoTest, ARefusedOrFailedPrepaymentWritesNothing) {
  struct Caso {
    const char* nome;
    QString valor;
    bool semForma;
    QString sql;  // what puts the case in place
    QString mensagem;
  };
  // The first three cases fail on what was entered, the last on the state of the cash session.
  // Each must end in its own message.
  const Caso casos[] = {
      {"valor zero", QStringLiteral("0"), false, {}, QStringLiteral("Valor inválido!")},
      {"valor vazio", QString(), false, {}, QStringLiteral("Valor inválido!")},
      {"sem forma", QStringLiteral("10"), true, {}, QStringLiteral("Selecione uma forma de pagamento!")},
      {"caixa fechado", QStringLiteral("10"), false, QStringLiteral("update caixa set id_situacao = 1"),
       QStringLiteral("Não existe caixa aberto para o usuário ADM!")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Opens the session again before each case, so that a case which closes it cannot affect
    // another.
    conn().execScript(QStringLiteral("update caixa set id_situacao = 4"));
    if (!c.sql.isEmpty()) conn().execScript(c.sql);
    // Taken after the case's own SQL, so the comparison covers only what the dialog did.
    const QString antes = estado();
    TfrmControleMesaPagamentoAntecipadoNovo f(nullptr, 700, 1, 90, false);
    f.FormShow();
    f.edValor->setText(c.valor);
    // FormShow preselects the first method, so the selection can be removed only after it.
    if (c.semForma) f.cbFormaPagamento->setCurrentIndex(-1);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    f.btConfirmaClick();
    // Tag stays 0, which tells the caller that nothing was recorded.
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(estado(), antes);
  }
  // A failure after the movement was posted takes the movement back with it.
  conn().execScript(QStringLiteral("update caixa set id_situacao = 4;"
                             "alter table venda_pag_antecipado add constraint teste_valor check (valor < 15)"));
  // The constraint rejects 20 in the prepayment table, after the cash movement has been posted. An
  // unchanged state therefore shows that both writes share one transaction.
  const QString antes = estado();
  TfrmControleMesaPagamentoAntecipadoNovo f(nullptr, 700, 1, 90, false);
  f.FormShow();
  f.edValor->setText(QStringLiteral("20"));
  EXPECT_THROW(f.btConfirmaClick(), db::Error);
  EXPECT_EQ(estado(), antes);
  // The form must still treat the payment as new, since nothing of it was stored.
  EXPECT_TRUE(f.bNovo);
  // Removed so that the limit does not outlive this test; the checks above are EXPECTs, so this
  // line is reached even when one of them fails.
  conn().execScript(QStringLiteral("alter table venda_pag_antecipado drop constraint teste_valor"));
}

TEST_F(PagamentoAntecipadoTest, DeletingRemovesExactlyItsOwnMovement) {
  // Two payments alike in method and value: only the stored movement number can tell which
  // movement belongs to which row.
  pagar(QStringLiteral("10"));
  pagar(QStringLiteral("10"));  // same method, same value
  pagar(QStringLiteral("20"), 2);
  const int primeiro = inteiro(QStringLiteral("select min(id_venda_pag_antecipado) from venda_pag_antecipado"));
  // The payments were recorded one after another, so the second one's id follows the lowest.
  const int segundoMovimento = inteiro(QStringLiteral("select id_caixaitem from venda_pag_antecipado"
                                                      " where id_venda_pag_antecipado = %1")
                                           .arg(primeiro + 1));
  TfrmControleMesaPagamentoAntecipado lista(nullptr, 700, false, 90);
  lista.FormShow();
  // 10 + 10 + 20 = 40 paid in advance, leaving 90 - 40 = 50.
  EXPECT_EQ(lista.lbAntecipado->text(), QStringLiteral("Antecipado: R$ 40,00"));
  EXPECT_EQ(lista.lbValor->text(), QStringLiteral("Valor: R$ 50,00"));
  // The delete button works on the list's current row, so the second payment has to be located
  // first.
  ASSERT_TRUE(lista.qrPagamentos->Locate(QStringLiteral("id_venda_pag_antecipado"), primeiro + 1));
  {
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Confirma a exclusão do pagamento de valor R$ 10,00?")).answer(ui::Yes);
    lista.btExcluirClick();
  }
  // Movements 1 and 3 stay; the second one, which the deleted row named, is gone.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from caixaitem where item = %1").arg(segundoMovimento)), 0);
  // The remaining movements keep their numbers, 1 and 3; the gap is not filled.
  EXPECT_EQ(movimentos(), QStringLiteral("2|1:10,3:20"));
  EXPECT_EQ(valor(QStringLiteral("select total_pgto_antecipado from venda where ven_001 = 700")), QStringLiteral("30"));
  // The labels follow the deletion without another FormShow: 40 - 10 = 30 paid, 90 - 30 = 60 left.
  EXPECT_EQ(lista.lbAntecipado->text(), QStringLiteral("Antecipado: R$ 30,00"));
  EXPECT_EQ(lista.lbValor->text(), QStringLiteral("Valor: R$ 60,00"));
  EXPECT_EQ(lista.qrPagamentos->RecordCount(), 2);
}

TEST_F(PagamentoAntecipadoTest, APrepaymentOfAClosedSessionOrWithoutItsMovementIsNotDeleted) {
  // Different values, 10 and 5, let each case find its own row by value.
  pagar(QStringLiteral("10"));
  prepagamento(700, 5);  // an older row that never named its movement
  struct Caso {
    const char* nome;
    QString sql;
    bool antigo;
    QString mensagem;
  };
  // The second case opens the session again, so the missing movement is the only reason left to
  // refuse.
  const Caso casos[] = {
      {"caixa fechado", QStringLiteral("update caixa set id_situacao = 1"), false,
       QStringLiteral("Este pagamento foi lançado em um caixa que já está fechado e não pode ser excluído.")},
      {"sem movimento", QStringLiteral("update caixa set id_situacao = 4"), true,
       QStringLiteral("Não foi possível identificar o movimento de caixa deste pagamento, a exclusão não foi feita.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().execScript(c.sql);
    const QString antes = estado();
    TfrmControleMesaPagamentoAntecipado lista(nullptr, 700, false, 90);
    lista.FormShow();
    ASSERT_TRUE(lista.qrPagamentos->Locate(QStringLiteral("valor"), c.antigo ? 5.0 : 10.0));
    ScriptedDialogs d;
    // The refusal comes after the operator has confirmed, so a question and then a message are
    // expected.
    d.expectQuestion().containing(QStringLiteral("Confirma a exclusão")).answer(ui::Yes);
    d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    lista.btExcluirClick();
    // Neither the movement, the row nor the running total may change when the deletion is refused.
    EXPECT_EQ(estado(), antes);
  }
  // With an empty list the message comes at once, and no confirmation is asked.
  TfrmControleMesaPagamentoAntecipado vazia(nullptr, 701, false, 0);
  vazia.FormShow();
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não existe pagamento a excluir!"));
  vazia.btExcluirClick();
}

TEST_F(PagamentoAntecipadoTest, TheReceiptGoesToTheCashierQueueWithTheHostsHeader) {
  std::vector<std::pair<rel::Relatorio, QString>> impressos;
  // Printing is diverted into a list of report and queue pairs. The handler that was active is
  // kept, to be put back once the receipt has been captured.
  const rel::Impressao anterior =
      rel::DefinirImpressao([&](const rel::Relatorio& r, const QString& fila) { impressos.push_back({r, fila}); });
  // The receipt's queue comes from this setting, so the name used here must come back with the
  // captured report.
  frmmenu().GravaString(QStringLiteral("CAMIMPCAIXA"), QStringLiteral("TERMICA_CAIXA"));
  HospedePreConta hospede;
  // The comma is the decimal separator; 1234,5 is printed as 1.234,50 on the receipt. The amount
  // exceeds the sale's 90 and is accepted all the same.
  pagar(QStringLiteral("1234,5"), 1, true, &hospede);
  rel::DefinirImpressao(anterior);
  ASSERT_EQ(impressos.size(), 1u);
  EXPECT_EQ(impressos[0].second, QStringLiteral("TERMICA_CAIXA"));
  // Exactly one read: the receipt took its header from the host's pre-bill instance.
  EXPECT_EQ(hospede.leituras, 1);
  QStringList textos;
  for (const auto& b : impressos[0].first.blocos())
    if (auto* t = dynamic_cast<const rel::BlocoTexto*>(b.get())) textos << t->texto;
  // Only the text blocks are compared, in printing order: the pre-bill's heading and table name
  // first, then the receipt's title, the method and the value.
  EXPECT_EQ(textos, (QStringList{"*** CUPOM PARA SIMPLES CONFERENCIA *** ", "MESA 3", "*** RECIBO DE PAGAMENTO ***",
                                 "DINHEIRO", "R$: 1.234,50"}));
  // The customer and the opening time are in a block of labelled fields, which the text comparison
  // above leaves out.
  const auto* campos = impressos[0].first.primeiro<rel::BlocoCampos>();
  ASSERT_NE(campos, nullptr);
  EXPECT_EQ(campos->valor(QStringLiteral("Cliente:")), QStringLiteral("JOAO"));
  EXPECT_EQ(campos->valor(QStringLiteral("Abertura:")), QStringLiteral("10/05/2026 21:30"));
  // No: the payment is recorded all the same, and nothing is printed.
  impressos.clear();
  pagar(QStringLiteral("5"));
  EXPECT_TRUE(impressos.empty());
  // Both payments are stored, the one with a receipt and the one without.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from venda_pag_antecipado")), 2);
}

}  // namespace
