// The order entry's action bar: each button's right and refusal, what it hands
// to the dialog it opens and what it does with the answer ("Desconto" and its
// spread, "Pagar", "Conta" and the sale's state, "Cliente", "Transf. Item" and
// its busy mark, the map's cancellation and reprint).
#include <gtest/gtest.h>

#include <QApplication>

#include "ScriptedDialogs.h"
#include "montar_apoio.h"
#include "sales/tables/PreConta.h"
#include "sales/tables/TfrmDescontoTotal.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

using kvtest::ComposicaoTeste;
using kvtest::MontarItensFixture;

const QString kSemPermissao =
    QStringLiteral("Usuário não tem permissão para este processo, verifique o cadastro do usuário!");

// The map as the order entry's host, recording what it was asked.
class HospedeTeste : public THospedeMesa {
 public:
  // Records the request and answers with cancelar; on false the order entry must stay open.
  bool CancelarMesa(int idVenda) override {
    canceladas.push_back(idVenda);
    return cancelar;
  }
  void ReimprimirProducao(int idVenda) override { reimpressas.push_back(idVenda); }
  void AtualizarMapa() override {}
  TImpressoraPreConta& PreConta() override { return *preConta; }
  std::vector<int> canceladas, reimpressas;
  bool cancelar = true;
  std::unique_ptr<TImpressoraPreConta> preConta = CriarPreConta(kPreContaRelatorios);
};

// A pre-bill that records what it was asked and answers as told.
class PreContaTeste : public TImpressoraPreConta {
 public:
  // Both pointers belong to the test and must outlive this object. Sharing imprime lets a test
  // switch the printer on after the pre-bill was created.
  explicit PreContaTeste(std::vector<PedidoPreConta>* p, bool* imprime) : pedidos(p), imprime(imprime) {}
  // The request is recorded before the outcome is decided, so a failed print counts in pedidos as
  // well. erro is filled only when false is returned.
  bool ImprimeVenda(const PedidoPreConta& pedido, QString& erro) override {
    pedidos->push_back(pedido);
    if (!*imprime) erro = QStringLiteral("Impressora desligada");
    return *imprime;
  }
  std::vector<PedidoPreConta>* pedidos;
  bool* imprime;
};

// Sale 700 starts with one stored item of 50 (product 9601). Product 9602, at 10 and with stock,
// is the one the tests add as a pending item. Dialogs of other parts are replaced by class name,
// and the hooks in aoExibir play the user while a dialog is open.
class AcoesMesaTest : public MontarItensFixture {
 protected:
  void SetUp() override {
    MontarItensFixture::SetUp();
    produto({.id = 9601, .nome = QStringLiteral("PRATO"), .preco = 50, .comissao = true});
    produto({.id = 9602, .nome = QStringLiteral("SUCO"), .preco = 10, .comissao = true});
    item({.venda = 700, .item = 1, .produto = 9601, .qtde = 1, .preco = 50});
    // The item row was inserted directly, so the sale's total has to be calculated before a form
    // reads it.
    conn().execScript(QStringLiteral("select fn_calcula_total_venda(700, 1)"));
    estoque(9602, 1, 100);
  }
  void TearDown() override {
    // An empty factory takes the replacement away. The registered lambdas capture this fixture, so
    // they must be gone before it is destroyed.
    for (const QString& c : substituidos_) SubstituirFormulario(c, {});
    MontarItensFixture::TearDown();
  }
  // A stand-in of another part's form: records its arguments and answers with `tag`.
  void substituir(const QString& classe, int tag, std::function<void(QDialog&)> aoMostrar = {}) {
    substituidos_ << classe;
    // The arguments are stored when the form is created, so a test can read them after the click.
    // A second creation of the same class overwrites the first.
    SubstituirFormulario(classe, [this, classe](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
      argumentos[classe] = a;
      return std::make_unique<ComposicaoTeste>(classe, owner);
    });
    // aoMostrar runs while the dialog counts as open, before the tag is set. It often captures a
    // test's locals by reference, so those must still exist when the button is clicked.
    aoExibir[classe] = [tag, aoMostrar](QDialog& d) {
      if (aoMostrar) aoMostrar(d);
      d.setProperty("Tag", tag);
      return tag;
    };
  }
  std::unique_ptr<TfrmMontarItensMesa> abrirComHospede(HospedeTeste& h) {
    // Only the host's address is handed over, so h must outlive the returned form.
    ArgumentosMontarItensMesa a{.FMesaPK = 3, .nroMesa = 3, .FIdVenda = 700, .FTipoTela = ttMesas, .Status = 8,
                                .hospede = &h};
    auto f = std::make_unique<TfrmMontarItensMesa>(nullptr, a);
    // Called directly, so the form loads its data without a window being shown.
    f->FormShow();
    return f;
  }
  std::map<QString, QVariantList> argumentos;

 private:
  QStringList substituidos_;
};

// User 40 has no rights and no supervisor identifies, so each action has to ask once for its own
// right, show the refusal and stop there.
TEST_F(AcoesMesaTest, EachGuardedButtonChecksItsRightAndShowsTheRefusal) {
  usuario(40, QStringLiteral("GARCOM"), {});
  entrarComo(40);
  // Member pointers let one loop click four different buttons; the text beside each is the right
  // it must ask for.
  const std::pair<void (TfrmMontarItensMesa::*)(), const char*> acoes[] = {
      {&TfrmMontarItensMesa::btTransfItemClick, "b_permite_transferencia_item"},
      {&TfrmMontarItensMesa::btDescontoClick, "mesas_desconto"},
      {&TfrmMontarItensMesa::btParcialClick, "mesas_pgto_parcial"},
      {&TfrmMontarItensMesa::btContaClick, "mesas_conta"},
  };
  auto f = abrir();
  for (const auto& [acao, direito] : acoes) {
    SCOPED_TRACE(direito);
    // Emptied for each action, so the list compared below holds this button's request alone.
    identificacao->pedidos.clear();
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"), kSemPermissao);
    ((*f).*acao)();
    EXPECT_EQ(identificacao->pedidos, QStringList{QString::fromLatin1(direito)});  // the supervisor was asked
  }
  // A refused button opens no dialog, and the bill button has not moved the sale out of state 8.
  EXPECT_TRUE(abertos.isEmpty());
  EXPECT_EQ(valor(QStringLiteral("select sit_001 from venda where ven_001 = 700")), QStringLiteral("8"));
}

// With the fee on, 50 + 10 plus 10 % makes 66, so a discount of 10 % is 6,60, spread as 5,50 and
// 1,10. With it off the base is 60 and the shares are 5,00 and 1,00.
TEST_F(AcoesMesaTest, DescontoConfirmsPendingItemsThenSpreadsTheDiscountWithAndWithoutTheFee) {
  struct Caso {
    const char* nome;
    bool taxa;
    double pratoDesconto, sucoDesconto;
  } casos[] = {{"taxa ligada", true, 5.50, 1.10}, {"taxa desligada", false, 5.00, 1.00}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutarSQLParametros(QStringLiteral("update empresas set taxa_comissao = :T"), ArrayDeVariant(c.taxa));
    // Undoes the previous round: the confirmed second item, the logged discount and the item
    // discounts go, and the total is calculated again from item 1 alone.
    conn().execScript(QStringLiteral("delete from vendadesconto; update venda set desconto_total = 0;"
                               "delete from vendaitem where ite_001 > 1; update vendaitem set desconto = 0;"
                               "select fn_calcula_total_venda(700, 1)"));
    auto f = abrir();
    adicionar(*f, 9602);  // pending: confirmed before the discount
    // Plays the user inside the dialog. Leaving the percentage field works out the value, which
    // LancarDesconto then records.
    aoExibir[QStringLiteral("TfrmDescontoTotal")] = [](QDialog& d) {
      auto& k = dynamic_cast<TfrmDescontoTotal&>(d);
      EXPECT_EQ(k.FIdVenda, 700);
      k.edPorcentagem->setText(QStringLiteral("10"));
      k.edPorcentagemExit();
      k.LancarDesconto();
      return 0;
    };
    {
      ScriptedDialogs d;
      d.expectQuestion(QStringLiteral("Para conceder o desconto é preciso confirmar os itens inseridos. Deseja aplicar?"))
          .answer(ui::Yes);
      f->btDescontoClick();
    }
    // The pending item was confirmed on the way; otherwise it would have no stored row to take its
    // share of the discount.
    EXPECT_TRUE(f->itens->Vazio());
    // arg() writes a double in its short form, 5.50 as 5.5 and 5.00 as 5, to match the column's
    // text.
    EXPECT_EQ(linha(QStringLiteral("select string_agg(desconto::text, ',' order by ite_001) from vendaitem"
                                   " where ven_001 = 700")),
              QStringLiteral("%1,%2").arg(c.pratoDesconto).arg(c.sucoDesconto));
    EXPECT_EQ(f->lbDesconto->text(), c.taxa ? QStringLiteral("6,60") : QStringLiteral("6,00"));
  }
  // No to the question: nothing is confirmed and no dialog opens.
  auto f = abrir();
  adicionar(*f, 9602);
  // The rounds above opened the discount dialog, so the record is emptied before checking that
  // none opens now.
  abertos.clear();
  ScriptedDialogs d;
  d.expectQuestion().containing(QStringLiteral("conceder o desconto")).answer(ui::No);
  f->btDescontoClick();
  EXPECT_FALSE(f->itens->Vazio());
  EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(AcoesMesaTest, DescontoNeedsAStoredItem) {
  // Items in state 2 do not count, so the sale has a row in vendaitem and still nothing to
  // discount.
  conn().execScript(QStringLiteral("update vendaitem set sit_001 = 2"));
  auto f = abrir();
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"),
                  QStringLiteral("Para conceder desconto, tem que ter pelo menos 1 produto lançado!"));
  f->btDescontoClick();
}

// The first case has a pending item and no stored ones, and it expects the message about pending
// items: that check comes before the one for an empty sale.
TEST_F(AcoesMesaTest, PagarChecksTheItemsAndFollowsTheClosing) {
  prepagamento(700, 20);
  struct Caso {
    const char* nome;
    bool pendente, semItens;
    int tag;
    QString mensagem;
    bool fechada;
  } casos[] = {
      {"so pendentes", true, true, 1, QStringLiteral("Necessário confirmar os itens para Pagar!"), false},
      {"sem itens", false, true, 1, QStringLiteral("Esta venda não possui itens!"), false},
      {"fechamento desistiu", false, false, 0, {}, false},
      {"venda fechada", false, false, 1, {}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // State 2 makes the stored item stop counting; 4 brings it back for the later cases.
    ExecutarSQLParametros(QStringLiteral("update vendaitem set sit_001 = :S where ven_001 = 700"),
                          ArrayDeVariant(c.semItens ? 2 : 4));
    abertos.clear();
    argumentos.clear();
    // -1 cannot be a real total, so a dialog that never received FTotalMesa would show up.
    double totalMesa = -1;
    substituir(QStringLiteral("TfrmControleMesaFechamento"), c.tag,
               [&](QDialog& d) { totalMesa = d.property("FTotalMesa").toDouble(); });
    auto f = abrir();
    if (c.pendente) adicionar(*f, 9602);
    ScriptedDialogs d;
    if (!c.mensagem.isEmpty()) d.expectMessage(QStringLiteral("Atenção"), c.mensagem);
    f->btPagarClick();
    EXPECT_EQ(abertos.contains(QStringLiteral("TfrmControleMesaFechamento")), c.mensagem.isEmpty());
    if (c.mensagem.isEmpty()) {
      // The sale's id and two flags are the constructor arguments; the total travels separately,
      // as a property read while the dialog is open.
      EXPECT_EQ(argumentos[QStringLiteral("TfrmControleMesaFechamento")], (QVariantList{700, false, true}));
      EXPECT_DOUBLE_EQ(totalMesa, 30);  // 50 less the prepayment
    }
    // Tag 1 from the closing form also closes the order entry, while 0 leaves it open. The two
    // refused cases carry tag 1 as well and stay open because the form was never reached.
    EXPECT_EQ(f->Fechado(), c.fechada);
  }
}

// The closing form lies over the order entry's left area: its width, its
// height plus 90 pixels, its left position.
TEST_F(AcoesMesaTest, PagarPlacesTheClosingOverTheLeftArea) {
  QRect fechamento;
  // The geometry is copied while the dialog is up, since the dialog no longer exists when the
  // comparisons run.
  substituir(QStringLiteral("TfrmControleMesaFechamento"), 0, [&](QDialog& d) { fechamento = d.geometry(); });
  auto f = abrir();
  f->resize(1366, 700);
  f->show();
  // The layout gives the panel its size only once the shown window has handled its events.
  QApplication::processEvents();
  const QRect esquerda = f->pnEsquerda->geometry();
  // Stops the test if the layout has not run, as comparing with a panel of no real width would
  // prove nothing.
  ASSERT_GT(esquerda.width(), 100);
  f->btPagarClick();
  EXPECT_EQ(fechamento.width(), esquerda.width());
  EXPECT_EQ(fechamento.height(), esquerda.height() + 90);
  // The panel's position is relative to PnlDados, while the dialog's is in screen coordinates, so
  // the panel's corner is mapped before the two are compared.
  EXPECT_EQ(fechamento.x(), f->PnlDados->mapToGlobal(esquerda.topLeft()).x());
}

// Clicks the bill button with the printer off, with it on, without the supervisor's password, and
// on a sale with no items. Only the second click may change the sale, and only the first two may
// reach the printer.
TEST_F(AcoesMesaTest, ContaChangesTheSaleOnlyAfterABillPrinted) {
  std::vector<PedidoPreConta> pedidos;
  bool imprime = false;
  // The creator is shared by the whole program. The previous one is kept and put back at the end,
  // because this lambda refers to locals of the test.
  const CriadorPreConta anterior = DefinirCriadorPreConta([&](const QString& classe) -> std::unique_ptr<TImpressoraPreConta> {
    EXPECT_EQ(classe, kPreContaMesa);
    return std::make_unique<PreContaTeste>(&pedidos, &imprime);
  });
  prepagamento(700, 20);
  conn().execScript(QStringLiteral("update venda set valor_comissao = 4 where ven_001 = 700"));
  usuario(40, QStringLiteral("GARCOM"), {QStringLiteral("mesas_conta")});
  entrarComo(40);
  auto f = abrir(8);
  {
    ScriptedDialogs d;
    d.expectMessage(QStringLiteral("Atenção"))
        .containing(QStringLiteral("Não foi possível imprimir a pré-conta. Detalhes do erro:\nImpressora desligada"));
    f->btContaClick();
  }
  // The failed print leaves the state at 8 and records no user for the bill.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, coalesce(id_usuario_conta, 0) from venda where ven_001 = 700")),
            QStringLiteral("8|0"));
  imprime = true;
  f->btContaClick();
  // Both clicks reached the printer, the failed one included, so the good request is the one at
  // index 1.
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].id_venda, 700);
  EXPECT_TRUE(pedidos[1].Conta);
  EXPECT_FALSE(pedidos[1].pImpMobile);
  // The fee travels apart from the total: 50 of items less the 20 prepaid gives 30, and the 4 is
  // not added to it.
  EXPECT_DOUBLE_EQ(pedidos[1].VlrComissao, 4);
  EXPECT_DOUBLE_EQ(pedidos[1].VlrTotalVenda, 30);
  // The state goes from 8 to 21, user 40 is stored in both user columns, and status_integracao is
  // 0.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, id_usuario_conta, usu_001_2, status_integracao from venda"
                                 " where ven_001 = 700")),
            QStringLiteral("21|40|40|0"));
  EXPECT_EQ(f->Status, 8);  // a later confirmation does not reopen the sale

  // With the supervisor's password asked and nobody identifying, nothing is printed.
  GravarGeralBoolean(QStringLiteral("CKEXIGIRSENHAPREFECHAMENTOMESA"), true);
  f->btContaClick();
  // The count stays at 2, so the password is asked for before a print is tried. User 40 holds
  // mesas_conta, which does not replace this second right.
  EXPECT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(identificacao->pedidos.last(), QStringLiteral("b_permite_prefechamento_mesa_comanda"));
  // A sale without items prints nothing.
  GravarGeralBoolean(QStringLiteral("CKEXIGIRSENHAPREFECHAMENTOMESA"), false);
  conn().execScript(QStringLiteral("update vendaitem set sit_001 = 2"));
  f->btContaClick();
  EXPECT_EQ(pedidos.size(), 2u);
  DefinirCriadorPreConta(anterior);
}

TEST_F(AcoesMesaTest, ClienteStoresTheChosenCustomer) {
  conn().execScript(QStringLiteral("update venda set cli_001 = 5, cpf_cliente = '111', nome_cliente = 'ANA'"
                             " where ven_001 = 700"));
  // An id of 0 with a CPF and a name is a customer without a record: cli_001 must become null
  // instead of 0 or the old 5, while the other two columns are still stored.
  substituir(QStringLiteral("TfrmPDVCliente"), 1, [](QDialog& d) {
    d.setProperty("id_cliente", 0);
    d.setProperty("cpf", QStringLiteral("52998224725"));
    d.setProperty("nome_cliente", QStringLiteral("MARIA"));
  });
  auto f = abrir();
  f->btClienteClick();
  // The dialog opens with the customer the sale has now.
  EXPECT_EQ(argumentos[QStringLiteral("TfrmPDVCliente")], (QVariantList{5, QStringLiteral("111"), QStringLiteral("ANA")}));
  EXPECT_EQ(linha(QStringLiteral("select cli_001, cpf_cliente, nome_cliente from venda where ven_001 = 700")),
            QStringLiteral("-|52998224725|MARIA"));
}

// Reads the busy mark from inside the dialog and again afterwards, to show that it is set before
// the dialog opens and released once it closes.
TEST_F(AcoesMesaTest, TransfItemMarksTheSaleBusyWhileTheDialogIsOpen) {
  // Sale 701 is stored with a total of 0 although its item is worth 20, so a recalculation can be
  // seen.
  venda({.id = 701, .total = 0});
  item({.venda = 701, .item = 1, .produto = 9602, .qtde = 2, .preco = 10});
  QString ocupadaDurante;
  substituir(QStringLiteral("TfrmTransferenciaitem"), 1, [&](QDialog& d) {
    ocupadaDurante = valor(QStringLiteral("select ocupado from venda where ven_001 = 700"));
    d.setProperty("id_venda_destino", 701);
  });
  auto f = abrir();
  f->btTransfItemClick();
  EXPECT_EQ(argumentos[QStringLiteral("TfrmTransferenciaitem")], (QVariantList{700, 3}));
  EXPECT_EQ(ocupadaDurante, QStringLiteral("true"));
  EXPECT_EQ(valor(QStringLiteral("select ocupado from venda where ven_001 = 700")), QStringLiteral("false"));
  EXPECT_EQ(valor(QStringLiteral("select ven_009 from venda where ven_001 = 701")), QStringLiteral("20"));
  // With no item left that counts, the button must refuse before it opens the dialog.
  conn().execScript(QStringLiteral("update vendaitem set sit_001 = 2 where ven_001 = 700"));
  abertos.clear();
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Venda sem itens!"));
  f->btTransfItemClick();
  EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(AcoesMesaTest, TheMapsActionsGoThroughTheHost) {
  HospedeTeste h;
  h.cancelar = false;
  auto f = abrirComHospede(h);
  f->btCozinhaClick();
  // The reprint goes to the host with the sale's id; the order entry itself stays open.
  EXPECT_EQ(h.reimpressas, std::vector<int>{700});
  f->btCancelarClick();
  EXPECT_FALSE(f->Fechado());  // not cancelled: the order entry stays
  h.cancelar = true;
  f->btCancelarClick();
  // Both attempts reached the host, the refused one too; only the answer true closed the form.
  EXPECT_EQ(h.canceladas, (std::vector<int>{700, 700}));
  EXPECT_TRUE(f->Fechado());
  // Without a map these say they are not available.
  auto g = abrir();
  ScriptedDialogs d;
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O cancelamento da mesa ainda não está disponível neste sistema."));
  g->btCancelarClick();
}

TEST_F(AcoesMesaTest, ParcialAndItensOpenTheirDialogsForTheSale) {
  HospedeTeste h;
  // Tag 0 lets the dialog close with nothing done; this test looks only at what was passed in.
  substituir(QStringLiteral("TfrmControleMesaPagamentoAntecipado"), 0);
  QVariantMap itens;
  // These values are set as properties after the dialog is created, so they are read while it is
  // shown and not from its arguments.
  substituir(QStringLiteral("TfrmItensMesas"), 0, [&](QDialog& d) {
    for (const char* p : {"Mesa", "FPkVenda", "NomeCliente", "Titulo"}) itens[QString::fromLatin1(p)] = d.property(p);
  });
  conn().execScript(QStringLiteral("update venda set nome_cliente = 'ANA' where ven_001 = 700"));
  auto f = abrirComHospede(h);
  f->btParcialClick();
  const QVariantList a = argumentos[QStringLiteral("TfrmControleMesaPagamentoAntecipado")];
  // Asserted before the list is indexed, because reading past its end would stop the whole
  // program.
  ASSERT_EQ(a.size(), 4);
  EXPECT_EQ(a[0].toInt(), 700);
  EXPECT_FALSE(a[1].toBool());
  EXPECT_DOUBLE_EQ(a[2].toDouble(), 50);
  // The host travels as a variant in the last argument; the very same pointer must come out, so
  // that the dialog reaches the same map.
  EXPECT_EQ(HospedeDoArgumento(a[3]), &h);
  f->btItensClick();
  EXPECT_EQ(itens[QStringLiteral("Mesa")].toInt(), 3);
  EXPECT_EQ(itens[QStringLiteral("FPkVenda")].toInt(), 700);
  EXPECT_EQ(itens[QStringLiteral("NomeCliente")].toString(), QStringLiteral("ANA"));
  EXPECT_EQ(itens[QStringLiteral("Titulo")].toString(), QStringLiteral("Itens da Mesa: 3"));
  // value(0) gives an empty variant when there are no arguments, so a missing host fails the
  // comparison instead of crashing.
  EXPECT_EQ(HospedeDoArgumento(argumentos[QStringLiteral("TfrmItensMesas")].value(0)), &h);
}

}  // namespace
