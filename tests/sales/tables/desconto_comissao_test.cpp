// The total discount dialog (its base, refusals, recording and "Excluir"), the
// service charge dialog (recalculation, limits, history rows, rights) and one
// table of service-charge cases run across the screens that show the charge.
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "montar_apoio.h"
#include "platform/text/Format.h"
#include "printing/CupomVenda.h"
#include "sales/tables/PreContaMesa.h"
#include "sales/tables/TfrmComissao.h"
#include "sales/tables/TfrmDescontoTotal.h"
#include "sales/tables/TotaisMesa.h"
#include "shell/SqlHelpers.h"

namespace {

using kvtest::MontarItensFixture;

// Sale 700 holds 100 of items, of which only the 60 of PRATO bear the service charge. With the
// rate at 10 % the charge is 6 and the full total 106, the figures used throughout this file.
class DescontoComissaoTest : public MontarItensFixture {
 protected:
  void SetUp() override {
    MontarItensFixture::SetUp();
    produto({.id = 9601, .nome = QStringLiteral("PRATO"), .preco = 60, .comissao = true});
    produto({.id = 9602, .nome = QStringLiteral("AGUA"), .preco = 40});
    item({.venda = 700, .item = 1, .produto = 9601, .qtde = 1, .preco = 60});
    item({.venda = 700, .item = 2, .produto = 9602, .qtde = 1, .preco = 40});
    // The charge history is emptied after the recalculation, so the row counts checked later
    // include only what the dialogs write.
    conn().execScript(QStringLiteral("select fn_calcula_total_venda(700, 1); delete from historico_comissao"));
  }
  // Switches the service charge on or off for every company in the test database.
  static void taxa(bool ligada) {
    ExecutarSQLParametros(QStringLiteral("update empresas set taxa_comissao = :T"), ArrayDeVariant(ligada));
  }
};

// ================================================================== total discount

TEST_F(DescontoComissaoTest, TheDiscountBaseAndItsRefusals) {
  taxa(true);  // 100 + 10 % of the 60 that bear the fee
  TfrmDescontoTotal f;
  f.FIdVenda = 700;
  f.FormShow();
  EXPECT_DOUBLE_EQ(f.BaseDesconto(), 106);
  f.edValor->setText(QStringLiteral("10,6"));
  f.edValorExit();
  // 10,6 over the base of 106 is 10 %, and in the other direction 12,5 % of 106 is 13,25. Leaving
  // either field fills in the other.
  EXPECT_EQ(f.edPorcentagem->text(), QStringLiteral("10,000"));
  f.edPorcentagem->setText(QStringLiteral("12,5"));
  f.edPorcentagemExit();
  EXPECT_EQ(f.edValor->text(), QStringLiteral("13,250"));
  struct Caso {
    QString valor, mensagem;
  } casos[] = {
      {QStringLiteral("0"), QStringLiteral("Informe o valor do desconto")},
      {QStringLiteral("106,01"),
       QStringLiteral("Valor do desconto não pode ser maior que o total da venda, verifique...")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor.toStdString());
    f.edValor->setText(c.valor);
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    f.LancarDesconto();
    EXPECT_FALSE(f.FLancouDesconto);
  }
  // An item discount already logged keeps the total discount out.
  conn().execScript(QStringLiteral("insert into vendadesconto (valor, id_venda, motivo) values (1, 700, 'DESCONTO NO ITEM')"));
  // 5 passes both checks above, so only the discount already logged on an item can refuse it.
  f.edValor->setText(QStringLiteral("5"));
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção")).containing(QStringLiteral("Já existe um desconto lançado"));
  f.LancarDesconto();
  EXPECT_FALSE(f.FLancouDesconto);
  EXPECT_EQ(valor(QStringLiteral("select desconto_total from venda where ven_001 = 700")), QStringLiteral("0"));
}

// The fee is not switched on here and the base is 100, so the percentage equals the typed value.
TEST_F(DescontoComissaoTest, RecordingAndDeletingTheTotalDiscount) {
  TfrmDescontoTotal f;
  f.FIdVenda = 700;
  f.FormShow();
  f.edValor->setText(QStringLiteral("12,345"));
  f.edValorExit();
  f.edObs->setText(QStringLiteral("aniversario"));
  f.LancarDesconto();
  EXPECT_TRUE(f.FLancouDesconto);
  // The amount is kept to two decimals, 12,345 becoming 12.34, while the percentage keeps the
  // 12.345 as typed.
  EXPECT_DOUBLE_EQ(f.DescontoLancado, 12.34);
  EXPECT_DOUBLE_EQ(f.PercentualLancado, 12.345);
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(linha(QStringLiteral("select valor, data, motivo, id_usuario from vendadesconto where id_venda = 700")),
            QStringLiteral("12.34|2026-05-10|aniversario|1"));
  EXPECT_EQ(valor(QStringLiteral("select desconto_total from venda where ven_001 = 700")), QStringLiteral("12.34"));

  // Excluir clears every discount of the sale.
  conn().execScript(QStringLiteral("update vendaitem set desconto = 3 where ven_001 = 700; update venda set ven_007 = 3"
                             " where ven_001 = 700"));
  // A second dialog starts from the stored sale and owes nothing to the first one's fields.
  TfrmDescontoTotal g;
  g.FIdVenda = 700;
  g.FormShow();
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Desconto excluido com sucesso."));
    g.btExcluirClick();
  }
  // Four zeros: no discount rows, the sale's ven_007 and desconto_total, and the sum of the item
  // discounts.
  EXPECT_EQ(linha(QStringLiteral("select (select count(*) from vendadesconto), ven_007, desconto_total,"
                                 " (select sum(desconto) from vendaitem where ven_001 = 700) from venda"
                                 " where ven_001 = 700")),
            QStringLiteral("0|0|0|0"));
  ScriptedDialogs d;
  // A second click finds nothing left to delete and says so, without reporting success again.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Nenhum desconto lançado, verifique..."));
  g.btExcluirClick();
}

// The percentage is needed for the spread over the items, so LancarDesconto has to work it out
// itself when edValorExit never ran: 10,6 of 106 gives 10.
TEST_F(DescontoComissaoTest, AValueRecordedWithoutLeavingItsFieldStillGivesThePercentage) {
  taxa(true);
  TfrmDescontoTotal f;
  f.FIdVenda = 700;
  f.FormShow();
  f.edValor->setText(QStringLiteral("10,6"));  // Enter straight in the reason: the percentage was never shown
  f.LancarDesconto();
  ASSERT_TRUE(f.FLancouDesconto);
  EXPECT_DOUBLE_EQ(f.PercentualLancado, 10);
}

// ================================================================== service charge

class ComissaoDialogoTest : public DescontoComissaoTest {
 protected:
  // Fills the fields by hand, as the order entry does before opening the dialog; FormShow reads
  // them, so it comes last. The charge of 6 is also the maximum, which makes 106 the highest total
  // accepted.
  std::unique_ptr<TfrmComissao> abrirComissao() {
    auto f = std::make_unique<TfrmComissao>();
    f->FIdVenda = 700;
    f->FComissao = 6;
    f->FTotal = 106;
    f->FTotalSemComissao = 100;
    f->FVlrComissaoMaxima = 6;
    f->FormShow();
    return f;
  }
  QString venda700() {
    return linha(QStringLiteral("select alterou_comissao, valor_comissao, revogou_comissao, perc_comissao from venda"
                                " where ven_001 = 700"));
  }
  // Gives the number of history rows, then type:value:user for each in id order. The coalesce
  // turns a sale without rows into "0|" instead of a null.
  QString historico() {
    return linha(QStringLiteral("select count(*), coalesce(string_agg(tipo || ':' || valor_comissao || ':' || usuario,"
                                " ',' order by id), '') from historico_comissao where id_venda = 700"));
  }
};

// The charge is the typed total less the 100 of items: 95 gives 0, 106,01 gives 6,01 and passes
// the limit of 6, and 105 gives 5, which is accepted after the question.
TEST_F(ComissaoDialogoTest, TheChargeFollowsTheTypedTotalWithinItsLimits) {
  taxa(true);
  auto f = abrirComissao();
  EXPECT_EQ(f->edTotal->text(), QStringLiteral("106,00"));
  EXPECT_EQ(f->edComissao->text(), QStringLiteral("6,00"));
  // Not above the total without the charge: "0,00" and Alterar stops without asking.
  f->edTotal->setText(QStringLiteral("95"));
  f->btAlterarClick();
  EXPECT_EQ(f->edComissao->text(), QStringLiteral("0,00"));
  EXPECT_FALSE(f->Fechado());
  {
    f->edTotal->setText(QStringLiteral("106,01"));
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O valor da comissão não pode exceder 6,00, verifique..."));
    f->btAlterarClick();
  }
  {
    f->edTotal->setText(QStringLiteral("105"));
    ScriptedDialogs d;
    d.expectQuestion(QStringLiteral("Deseja utilizar o valor R$ 5,00 de comissão?")).answer(ui::No);
    f->btAlterarClick();
    EXPECT_EQ(f->edComissao->text(), QStringLiteral("5,00"));
    // Answering No keeps the typed total and its charge, so the next click asks about the same
    // 5,00.
    EXPECT_EQ(f->edTotal->text(), QStringLiteral("105,00"));
  }
  // Neither the refusals nor the No wrote to the history.
  EXPECT_EQ(historico(), QStringLiteral("0|"));
  ScriptedDialogs d;
  d.expectQuestion().containing(QStringLiteral("R$ 5,00")).answer(ui::Yes);
  f->btAlterarClick();
  EXPECT_TRUE(f->Fechado());
  // The charge is marked as altered, with its value and a rate of 5, which is 5 over the 100
  // without the charge.
  EXPECT_EQ(venda700(), QStringLiteral("true|5|false|5"));
  EXPECT_EQ(historico(), QStringLiteral("1|1:5:1"));
}

// A user without the right is refused, then a manager identifies and the action goes through. This
// is done once for revoking and once for restoring.
TEST_F(ComissaoDialogoTest, RevokingAndRestoringNeedTheRight) {
  taxa(true);
  usuario(40, QStringLiteral("GARCOM"), {});
  usuario(41, QStringLiteral("GERENTE"), {QStringLiteral("b_revogar_comissao")});
  entrarComo(40);
  const QString negado = QStringLiteral("Usuário NÃO tem permissão para revogar a comissão, verifique!");
  {
    auto f = abrirComissao();
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), negado);
    f->btRevogarClick();
    EXPECT_FALSE(f->Fechado());
  }
  // Holds a single answer, so the manager authorises just the next request and the one after it
  // finds nobody.
  identificacao->respostas = {41};  // the manager identifies
  abrirComissao()->btRevogarClick();
  EXPECT_EQ(venda700(), QStringLiteral("false|0|true|0"));
  // The row names user 40, who is logged in, and not manager 41, who authorised it.
  EXPECT_EQ(historico(), QStringLiteral("1|0:0:40"));
  // The waiter alone cannot undo the manager's revocation.
  {
    auto f = abrirComissao();
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), negado);
    f->btRestaurarClick();
    EXPECT_EQ(venda700(), QStringLiteral("false|0|true|0"));
  }
  identificacao->respostas = {41};
  abrirComissao()->btRestaurarClick();
  // Restoring puts back the calculated charge, 10 % of 60, and clears the revoked mark.
  EXPECT_EQ(venda700(), QStringLiteral("false|6|false|10"));
  EXPECT_EQ(historico(), QStringLiteral("1|0:0:40"));  // no row for a restoration
  // Asked for each refusal and each authorisation.
  EXPECT_EQ(identificacao->pedidos, QStringList(4, QStringLiteral("b_revogar_comissao")));
  // A charge that was not revoked is restored by anyone.
  conn().execScript(QStringLiteral("update venda set alterou_comissao = true, valor_comissao = 2 where ven_001 = 700"));
  // No answer is left for an identification, yet the charge goes from 2 back to 6: the right is
  // needed only to undo a revocation.
  abrirComissao()->btRestaurarClick();
  EXPECT_EQ(venda700(), QStringLiteral("false|6|false|10"));
}

// ================================================================== across the screens

// One sale (100 of items, 60 of them bearing the fee) under each state of the
// charge, and what every screen makes of it.
TEST_F(DescontoComissaoTest, TheServiceChargeAcrossTheScreens) {
  // The screens do not share one figure. A charge altered by hand to 4 counts as 4 in the discount
  // base (104) and in a pre-bill that is not a bill, while the panel and the printed bill show the
  // calculated 6.
  struct Caso {
    const char* nome;
    bool taxaLigada;
    bool revogou;
    bool alterou;
    double valorComissao;  // VENDA.VALOR_COMISSAO
    double totais;         // the order entry's panel and the dialog's FComissao
    double baseDesconto;
    double contaImpressa;     // what a bill prints as "Comissão (+): "
    double preContaSemConta;  // the charge of a pre-bill that is not a bill
    double rateio;            // the fee share of the "Desconto" spread (%)
  };
  // With the rate off the stored 4 is ignored everywhere. Revoking brings the charge to 0 but
  // leaves the share used to spread a discount at 10, because that share follows the company's
  // rate and not the sale.
  const Caso casos[] = {
      {"taxa desligada", false, false, false, 4, 0, 100, 0, 0, 0},
      {"taxa ligada", true, false, false, 0, 6, 106, 6, 0, 10},
      {"alterada a mao", true, false, true, 4, 6, 104, 6, 4, 10},
      {"revogada", true, true, false, 0, 0, 100, 0, 0, 10},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    taxa(c.taxaLigada);
    ExecutarSQLParametros(QStringLiteral("update venda set revogou_comissao = :R, alterou_comissao = :A,"
                                         " valor_comissao = :V where ven_001 = 700"),
                          ArrayDeVariant(c.revogou, c.alterou, c.valorComissao));
    db::Connection& cx = ConexaoPrincipal();
    EXPECT_DOUBLE_EQ(LerTotaisMesa(cx, 700).comissao, c.totais);
    EXPECT_DOUBLE_EQ(BaseDescontoMesa(cx, 700), c.baseDesconto);
    EXPECT_DOUBLE_EQ(TaxaServicoPreConta(cx, 700, true), c.contaImpressa);
    EXPECT_DOUBLE_EQ(TaxaServicoPreConta(cx, 700, false), c.preContaSemConta);
    EXPECT_DOUBLE_EQ(PercentualRateioDesconto(cx), c.rateio);
    // The same in all four cases: the ceiling does not depend on the rate being on, on a
    // revocation or on a changed value.
    EXPECT_DOUBLE_EQ(ComissaoMaximaMesa(cx, 700), 6);

    // The printed bill and the order entry's dialog agree with the module.
    TfrmRelatorioImpressaoMesa p;
    const PedidoPreConta pedido{.id_venda = 700};
    // Preparar loads the sale, and Opcoes then gives the receipt builder its input, so the order
    // of the two matters.
    ASSERT_TRUE(p.Preparar(pedido));
    const QString texto = MontarCupomVendaPOS(p.Opcoes(pedido)).texto;
    // Checks the amount as well as the line: when there is a charge to print it is 6,00, even with
    // 4 stored on the sale.
    EXPECT_EQ(texto.contains(QStringLiteral("Comissão (+): 6,00")), c.contaImpressa > 0) << texto.toStdString();
    // With no charge the line is left out altogether, not printed as zero.
    EXPECT_EQ(texto.contains(QStringLiteral("Comissão (+)")), c.contaImpressa > 0);

    TfrmDescontoTotal d;
    d.FIdVenda = 700;
    // The base is read with only the sale's id set; FormShow is not needed for it.
    EXPECT_DOUBLE_EQ(d.BaseDesconto(), c.baseDesconto);

    auto f = abrir();
    EXPECT_EQ(f->lbComissao->text(), txt::FormatFloat(QStringLiteral("###,##0.00"), c.totais));
    // The checks run while the dialog is open, triggered by the click below. The hook refers to
    // this round's c, so it is set again for each case.
    aoExibir[QStringLiteral("TfrmComissao")] = [&](QDialog& dlg) {
      auto& k = dynamic_cast<TfrmComissao&>(dlg);
      EXPECT_DOUBLE_EQ(k.FComissao, c.totais);
      // The dialog's total follows the panel's charge: in the altered case it is 106, not the 104
      // of the discount base.
      EXPECT_DOUBLE_EQ(k.FTotal, 100 + c.totais);
      EXPECT_DOUBLE_EQ(k.FTotalSemComissao, 100);
      EXPECT_DOUBLE_EQ(k.FVlrComissaoMaxima, 6);
      EXPECT_EQ(k.FIdVenda, 700);
      return 0;
    };
    f->btComissaoClick();
  }
}

}  // namespace
