// The finalise dialog against the real server, the fiscal back-end double and
// capture printers: the courier rule (pickup, delivery, scheduled); the
// closing through the hidden delivery closing and then the delivery and exit
// times; the online-menu 'F' row by channel; the fiscal document following
// CKEMITEFISCALBALCAO for "Confirmar" and never for F4; payments changed
// through a payment row; a failed document or a refusal that leaves no times
// and the NFC-e delivery switch cleared.
#include <QKeyEvent>

#include "delivery/TfrmControleDeliveryFechamento.h"
#include "delivery/TfrmControleDeliveryFinaliza.h"
#include "finalizacao_apoio.h"
#include "platform/text/Format.h"
#include "sales/closing/ListaPagamentos.h"
#include "shell/forms/FormFactory.h"

namespace kvtest {
namespace {

std::string s(const QString& t) { return t.toStdString(); }
const QString kAtencao = QStringLiteral("Atenção");
const QString kPergunta = QStringLiteral("ZandriFood - Pergunta");
const QString kConfirmar = QStringLiteral("Confirmar a finalização da venda?");

class FinalizaDeliveryTest : public FinalizacaoDeliveryFixture {
 protected:
  // Opens the dialog without a modal loop. The channel and mode fields are set before FormShow, so
  // that whatever loads there already sees them.
  std::unique_ptr<TfrmControleDeliveryFinaliza> abrir(int venda = 810, int canal = 0, bool encomenda = false) {
    auto f = std::make_unique<TfrmControleDeliveryFinaliza>(nullptr, venda);
    f->FCanal = canal;
    f->FModoFinalizacao = true;
    f->FModoEncomenda = encomenda;
    f->FormShow();
    return f;
  }
  // The sale's state, exit and delivery times (as "-" when empty or as hh:mm).
  QString tempos(int venda = 810) {
    // Only hours and minutes are read, so the date of a time goes unchecked. "1|21:30|21:30" is
    // state 1 with both times taken from the fixture's fixed clock.
    return linha(QStringLiteral("select sit_001, coalesce(to_char(data_saida, 'HH24:MI'), '-'), "
                                "coalesce(to_char(data_entrega, 'HH24:MI'), '-') from venda where ven_001 = %1")
                     .arg(venda));
  }
  QString itensEncerramento(int venda = 810) {
    // Gives one method:value pair per payment of the closing, so 65 by card reads "2:65". Without
    // a closing string_agg returns null, which lista turns into an empty string.
    return lista(QStringLiteral("select string_agg(i.id_formapgto || ':' || i.ite_003, ' ' order by i.ite_001) "
                                "from encerravendaitem i join encerravenda e on e.enc_001 = i.enc_001 "
                                "and e.emp_001 = i.emp_001 where e.ven_001 = %1")
                     .arg(venda));
  }
  static void tecla(TfrmControleDeliveryFinaliza& f, int key) {
    int k = key;
    f.FormKeyDown(k, Qt::NoModifier);
  }
};

TEST_F(FinalizaDeliveryTest, TheCourierRule) {
  struct Caso {
    const char* nome;
    bool entrega;  // b_taxa_entrega
    int entregador;
    bool encomenda;
    int sit;
    bool finaliza;
    const char* depois;  // sit_001 | exit | delivery
  };
  // Each order totals 65 (items 60, fee 5) and is paid in full by card, so the payments cannot be
  // what stops a closing. The scheduled one keeps state 19 but still gets both times.
  const Caso casos[] = {
      {"a pickup without courier", false, 0, false, 8, true, "1|21:30|21:30"},
      {"a delivery with its courier", true, 30, false, 6, true, "1|21:30|21:30"},
      {"a delivery without courier", true, 0, false, 6, false, "6|-|-"},
      {"a scheduled delivery without courier", true, 0, true, 19, true, "19|21:30|21:30"},
  };
  int venda = 820;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ++venda;
    pedido({.id = venda, .sit = c.sit, .entregador = c.entregador, .entrega = c.entrega});
    antecipado(venda, kCartao, 65);
    auto f = abrir(venda, 0, c.encomenda);
    // The answer is queued before the click because the dialog asks during btConfirmaClick.
    // Without a courier the refusal is expected in place of the question, not after it.
    if (c.finaliza)
      dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::Yes);
    else
      dialogos->expectMessage(kAtencao, QStringLiteral("Não foi informado o entregador!"));
    f->btConfirmaClick();
    EXPECT_EQ(f->FTag, c.finaliza ? 1 : 0);
    EXPECT_EQ(f->Fechado(), c.finaliza);
    EXPECT_EQ(s(tempos(venda)), c.depois);
    EXPECT_EQ(s(itensEncerramento(venda)), c.finaliza ? "2:65" : "");
  }
}

// A scheduled order's advance is a part of it: finalising asks for the rest.
TEST_F(FinalizaDeliveryTest, AScheduledOrderIsNotFinalisedWithItsAdvanceAlone) {
  pedido({.id = 840, .sit = 19, .entregador = 0});
  antecipado(840, kCartao, 20);
  auto f = abrir(840, 0, true);
  dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::Yes);
  // The value is checked after the user has said yes, so the messages are queued in that order.
  // The 20 advanced leaves 45 of 65 open.
  dialogos->expectMessage(kAtencao, QStringLiteral("O valor recebido é inferior ao valor da venda!"));
  f->btConfirmaClick();
  EXPECT_EQ(f->FTag, 0);
  EXPECT_EQ(s(tempos(840)), "19|-|-");
  EXPECT_EQ(s(itensEncerramento(840)), "");
  // The rest paid: it closes (a desk order finalised in scheduled mode stays 19, marked finalised).
  antecipado(840, kDinheiro, 45);
  // The first dialog was shown before the second advance was stored; a new one reads both, and 20
  // + 45 = 65 covers the total.
  auto g = abrir(840, 0, true);
  dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::Yes);
  g->btConfirmaClick();
  EXPECT_EQ(g->FTag, 1);
  EXPECT_EQ(s(itensEncerramento(840)), "2:20 1:45");
}

TEST_F(FinalizaDeliveryTest, TheExitTimeOfTheDispatchStaysTheCourierChangeIsPostedAndTheOrderMarked) {
  pedido({.id = 810, .sit = 6, .entregador = 30});
  antecipado(810, kCartao, 65);
  // 21:05 differs from the clock's 21:30, so the check below can tell a kept exit time from one
  // written again at the closing.
  conn().execScript(QStringLiteral("update venda set data_saida = '2026-05-09 21:05' where ven_001 = 810"));
  auto f = abrir();
  EXPECT_EQ(f->lblEntregador->text(), QStringLiteral("CARLOS"));
  f->cbEntregador->setCurrentIndex(f->cbEntregador->findData(32));
  f->edObservacao->setText(QStringLiteral("PORTAO AZUL"));
  dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::Yes);
  f->btConfirmaClick();
  EXPECT_EQ(f->FTag, 1);
  EXPECT_EQ(s(tempos()), "1|21:05|21:30");
  // pedido stores status_integracao as 1, so the 0 expected here must have been written during the
  // finalising and cannot be left over from the setup.
  EXPECT_EQ(s(linha(QStringLiteral("select id_entregador, ven_027, status_integracao, "
                                   "data_atualizacao_integracao is not null from venda where ven_001 = 810"))),
            "32|PORTAO AZUL|0|true");
}

TEST_F(FinalizaDeliveryTest, TheFinaliseEventIsQueuedForWebChannelOrdersOnly) {
  struct Caso {
    int canal;
    const char* eventos;
  };
  // The last text is a template: %1 becomes the sale number, giving "F:CW-833:false". The false is
  // the executou column, so the event is waiting in the queue.
  const Caso casos[] = {{0, ""}, {1, ""}, {2, "F:CW-%1:false"}};
  int venda = 830;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.canal);
    ++venda;
    conn().execScript(QStringLiteral("delete from eventos_comandaweb"));
    // PedidoTeste keeps only a char pointer, so this named QByteArray has to outlive the pedido
    // call that reads it.
    const QByteArray id = QStringLiteral("CW-%1").arg(venda).toUtf8();
    pedido({.id = venda, .canal = c.canal, .pedido_ifood = id.constData()});
    antecipado(venda, kCartao, 65);
    auto f = abrir(venda, c.canal);
    dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::Yes);
    f->btConfirmaClick();
    EXPECT_EQ(f->FTag, 1);
    QString esperado = QString::fromUtf8(c.eventos);
    if (esperado.contains(QLatin1String("%1"))) esperado = esperado.arg(venda);
    EXPECT_EQ(s(eventos()), s(esperado));
  }
}

TEST_F(FinalizaDeliveryTest, TheDocumentFollowsTheSettingForConfirmAndNeverForF4) {
  struct Caso {
    const char* nome;
    bool emiteFiscal;  // CKEMITEFISCALBALCAO
    bool f4;
    size_t documentos;
  };
  // These are the four combinations of setting and key. The sale closes in each of them; only the
  // button with the setting on asks for a document.
  const Caso casos[] = {
      {"confirm, setting off", false, false, 0},
      {"confirm, setting on", true, false, 1},
      {"F4, setting off", false, true, 0},
      {"F4, setting on", true, true, 0},
  };
  int venda = 840;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ++venda;
    pedidosNFCe.clear();
    GravarConfiguracaoBoolean(QStringLiteral("CKEMITEFISCALBALCAO"), c.emiteFiscal);
    pedido({.id = venda});
    antecipado(venda, kPix, 65);
    auto f = abrir(venda);
    dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::Yes);
    if (c.documentos > 0) dialogos->expectMessage(kPergunta, QStringLiteral("Deseja imprimir a NFCE?")).answer(ui::No);
    if (c.f4)
      tecla(*f, Qt::Key_F4);
    else
      f->btConfirmaClick();
    EXPECT_EQ(f->FTag, 1);
    EXPECT_EQ(s(tempos(venda)), "1|21:30|21:30");
    // ASSERT ends the test on a wrong count, because reading element 0 of an empty vector is
    // undefined.
    ASSERT_EQ(pedidosNFCe.size(), c.documentos);
    if (c.documentos > 0) {
      EXPECT_TRUE(pedidosNFCe[0].modoDelivery);
      EXPECT_TRUE(pedidosNFCe[0].bFinalizacaoDelivery);  // this closing's document only
    }
    // The global is true in the recorded request but must be false again once the closing returns,
    // or the next document would carry the mark of this one.
    EXPECT_FALSE(bFinalizacaoDelivery);
  }
}

TEST_F(FinalizaDeliveryTest, PaymentsChangedThroughAPaymentRowAreTheOnesClosed) {
  pedido({.id = 810});
  antecipado(810, kCartao, 65);
  auto f = abrir();
  ASSERT_EQ(f->cxGridPagamentos->count(), 1);
  // The old script is destroyed first. A plain assignment would build the new one while the old
  // still exists and run the old destructor afterwards.
  modal.reset();
  // Runs while btAlterarFormaClick shows the closing dialog. It replaces the whole payment: row 0,
  // the card's 65, is removed, then 65,00 is typed before the PIX button takes it. The dialog's
  // FTag becomes the modal result.
  modal = ModalScript::of<TfrmControleDeliveryFechamento>([this](TfrmControleDeliveryFechamento& p) {
    EXPECT_FALSE(p.venda_concluida);
    dialogos->expectQuestion(QStringLiteral("Deseja excluir o registro?")).answer(ui::Yes);
    p.cxGrid1ExcluirClick(0);
    p.edValorPagamento->setText(QStringLiteral("65,00"));
    p.Venda().lista.btonclick(kPix);
    p.btConfirmaClick();
    return p.FTag;
  });
  f->btAlterarFormaClick();
  EXPECT_EQ(f->cxGridPagamentos->count(), 1);
  EXPECT_TRUE(f->cxGridPagamentos->item(0)->text().startsWith(QStringLiteral("PIX"))) << s(f->cxGridPagamentos->item(0)->text());
  dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::Yes);
  f->btConfirmaClick();
  EXPECT_EQ(f->FTag, 1);
  EXPECT_EQ(s(itensEncerramento()), "4:65");
}

TEST_F(FinalizaDeliveryTest, AFailedDocumentOrARefusalLeavesNoTimesAndTheSwitchCleared) {
  struct Caso {
    const char* nome;
    const char* preparo;
    bool emiteFiscal;
    bool autoriza;
  };
  // The cases stop at different steps: the fiscal document, the value check with 0 received
  // against 65, and the question itself.
  const Caso casos[] = {
      {"the document refused", nullptr, true, false},
      {"payments short of the value", "delete from venda_pag_antecipado where id_venda = 810", false, true},
      {"the question answered no", nullptr, false, true},
  };
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.nome);
    conn().execScript(QStringLiteral("delete from encerravendaitem; delete from encerravenda; delete from caixaitem;"
                                     "delete from eventos_comandaweb; delete from venda_pag_antecipado;"
                                     "delete from vendaitem; delete from venda"));
    pedido({.id = 810, .canal = 2, .pedido_ifood = "CW-810"});
    antecipado(810, kDinheiro, 65);
    if (c.preparo) conn().execScript(QString::fromUtf8(c.preparo));
    GravarConfiguracaoBoolean(QStringLiteral("CKEMITEFISCALBALCAO"), c.emiteFiscal);
    autorizarNFCe = c.autoriza;
    pedidosNFCe.clear();
    auto f = abrir(810, 2);
    // The answer "no" is tied to the position in the table, not to a field, so a case inserted
    // above the last one would take it over.
    if (i == 2) {
      dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::No);
    } else {
      dialogos->expectMessage(kAtencao, kConfirmar).answer(ui::Yes);
      if (c.emiteFiscal) {
        dialogos->expectMessage(kPergunta, QStringLiteral("Deseja imprimir a NFCE?")).answer(ui::No);
        dialogos->expectMessage(kAtencao).containing(QStringLiteral("Código erro NFCe: 539"));
      } else {
        dialogos->expectMessage(kAtencao, QStringLiteral("O valor recebido é inferior ao valor da venda!"));
      }
    }
    f->btConfirmaClick();
    EXPECT_EQ(f->FTag, 0);
    EXPECT_FALSE(f->Fechado());
    EXPECT_EQ(s(tempos()), "6|-|-");
    // The order is of channel 2, for which a successful closing queues an F event; the empty list
    // shows that none survives the refusal.
    EXPECT_EQ(s(eventos()), "");
    EXPECT_EQ(valor(QStringLiteral("select count(*) from encerravenda")), QStringLiteral("0"));
    EXPECT_FALSE(bFinalizacaoDelivery);
    // The next document asked for (another sale's) does not take the switch.
    GerarNFCe().Autorizar(999, 1, false, false, -1);
    // Where no document was requested, the call above makes the first entry. The check precedes
    // back(), which is undefined on an empty vector.
    ASSERT_FALSE(pedidosNFCe.empty());
    EXPECT_FALSE(pedidosNFCe.back().bFinalizacaoDelivery);
  }
}

TEST_F(FinalizaDeliveryTest, SaveCourierAndRefusalsAtCreation) {
  pedido({.id = 810, .entregador = 0});
  {
    auto f = abrir();
    dialogos->expectMessage(kAtencao, QStringLiteral("Não foi informado o entregador!"));
    f->btSalvarEntregadorClick();
    EXPECT_FALSE(f->Fechado());
    f->cbEntregador->setCurrentIndex(f->cbEntregador->findData(31));
    // Saving a courier is not finalising: the dialog closes but FTag stays 0, and the sale keeps
    // state 6 without a delivery time.
    f->btSalvarEntregadorClick();
    EXPECT_TRUE(f->Fechado());
    EXPECT_EQ(f->FTag, 0);
  }
  EXPECT_EQ(s(linha(QStringLiteral("select id_entregador, sit_001, data_entrega is null from venda "
                                   "where ven_001 = 810"))),
            "31|6|true");
  dialogos->expectMessage(kAtencao, QStringLiteral("Não foi informada a venda!"));
  EXPECT_THROW(CriarFormulario(QStringLiteral("TfrmControleDeliveryFinaliza"), nullptr, {0}), ui::AbortException);
  // The session held in memory and the stored ones are both changed, so the constructor cannot
  // fall back from one to the other.
  Projeto.iIDCaixa = 0;
  conn().execScript(QStringLiteral("update caixa set id_situacao = 1"));
  dialogos->expectMessage(kAtencao).containing(QStringLiteral("Não existe caixa aberto para o usuário"));
  EXPECT_THROW(TfrmControleDeliveryFinaliza(nullptr, 810), ui::AbortException);
}

}  // namespace
}  // namespace kvtest
