// The delivery closing against the real server, a fiscal back-end double and
// capture printers: the payments-only confirm (advance payments replaced with
// their link and channel code, the sale's discount, document and change, the
// items marked and printed or counted printed, the slip; refusals write
// nothing), the closing mode as a table of cases, a fiscal refusal that leaves
// only the receipt number and the earlier movements, the discount written over
// the items as they were at opening, and the slip in its three modes.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QLineEdit>
#include <functional>
#include <vector>

#include "../printing/impressoras_teste.h"
#include "delivery/PedidoDelivery.h"
#include "delivery/TfrmControleDeliveryFechamento.h"
#include "sales/tables/PedidoTouch.h"
#include "delivery/VendaDelivery.h"
#include "itens_venda_apoio.h"
#include "sales/closing/AreaBotoesPagamento.h"
#include "platform/text/Format.h"
#include "sales/closing/GeradoresFiscais.h"
#include "sales/closing/TfrmDescontoSeparado.h"
#include "sales/closing/TfrmVendaFiadoCrediario.h"

namespace kvtest {
namespace {

// The literals hold accented letters in UTF-8, so they are converted as such.
QString u(const char* s) { return QString::fromUtf8(s); }
const QString kAtencao = QStringLiteral("Atenção");

// Texts compared as std::string, so a failure shows them.
std::string s(const QString& t) { return t.toStdString(); }
const QString kPergunta = QStringLiteral("ZandriFood - Pergunta");

// Keys of the payment methods that SetUp inserts. Voucher 60 is the invisible one: no test pays
// with it by hand, but it appears in the cash movement of the iFood discount case.
enum Forma { kDinheiro = 1, kCredito = 2, kPix = 4, kFiado = 7, kVoucher = 60 };

// The credit dialog, run unshown by the closing: a fixed plan of two instalments.
class CrediarioDelivery : public TfrmVendaFiadoCrediario {
 public:
  using TfrmVendaFiadoCrediario::TfrmVendaFiadoCrediario;
  // Stands in for the step in which the cashier plans the instalments. An amount of 65 gives 800-1
  // and 800-2 at 32.50 each, due on 10 June and 10 July 2026. The base FormShow is not called.
  void FormShow() override {
    for (int n = 1; n <= 2; ++n) {
      cdsParcelasFiado.Append();
      cdsParcelasFiado.FieldByName(u("documento")).setAsString(QStringLiteral("800-%1").arg(n));
      cdsParcelasFiado.FieldByName(u("vencimento")).setAsDate(QDate(2026, 5 + n, 10));
      cdsParcelasFiado.FieldByName(u("valor")).setAsFloat(valor_fiado / 2);
      cdsParcelasFiado.FieldByName(u("parcela_saldo_cliente")).setAsBoolean(false);
      cdsParcelasFiado.Post();
    }
    mostrado = true;
  }
  // The closing reads Tag to learn whether the credit was accepted, so setting 1 is the whole
  // confirmation.
  void btConfirmaClick() override { Tag = 1; }
  // Static because the closing creates and destroys the dialog itself; the test can look only
  // afterwards.
  static inline bool mostrado = false;
};

// The cashier types the amount and presses the method's kind button.
void pagar(TfrmControleDeliveryFechamento& f, int forma, double valor) {
  // The amount has to be in the box before the method is chosen, since btonclick turns what was
  // typed into a payment of that method.
  f.edValorPagamento->setText(txt::Format(QStringLiteral("%.2f"), {valor}));
  f.Venda().lista.btonclick(forma);
}

// Every test starts from order 800, open in state 8: one pizza at 40, two soft drinks at 10 and a
// fee of 5, which makes the 65 that the payments in the cases are measured against.
class FechamentoDeliveryTest : public ItensVendaFixture {
 protected:
  void SetUp() override {
    ItensVendaFixture::SetUp();
    // Replaces the payment methods and empties the tables a closing writes to, so that counts and
    // listings in the tests see their own rows alone. The customer gets a limit of 500 and no
    // bureau entry, which lets sales on account pass unless a case changes that.
    conn().execScript(u(
        "delete from formapgto; delete from encerravendaitem; delete from encerravenda; delete from caixaitem;"
        "delete from creceber; delete from movimentocontacliente; delete from trocogarcom;"
        "delete from venda_pag_antecipado; delete from usuarios where usu_001 = 30;"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, id_conta, sit_001, invisivel) values"
        "  (1, 1, 'DINHEIRO', 1, false, null, 4, false), (2, 1, 'CARTAO CREDITO', 3, false, null, 4, false),"
        "  (4, 1, 'PIX', 17, false, null, 4, false), (7, 1, 'FIADO', 10, true, 9, 4, false),"
        "  (60, 1, 'IFOOD_VOUCHER', 10, false, null, 4, true);"
        "insert into usuarios (usu_001, usu_002, sit_001) values (30, 'CARLOS', 4);"
        "update clientes set sit_001 = 4, limite_credito = 500, b_limite_fiado = true, id_situacao_spc = 1,"
        "  saldo_atual = 0, cli_004 = '' where cli_001 = 1;"
        "update empresas set b_utiliza_controle_cliente = false, des_aber_auto = false;"
        "update usuarios set desconto_delivery = true where usu_001 = 1;"));
    produto({.id = 9501, .nome = u("PIZZA"), .preco = 40, .impressora = 2});
    produto({.id = 9502, .nome = u("REFRI"), .preco = 10, .impressora = 2});
    pedido(800, 1, 8, 5, 65);  // 40 + 2 x 10, fee 5
    itemPedido({.venda = 800, .item = 1, .produto = 9501, .qtde = 1, .preco = 40});
    itemPedido({.venda = 800, .item = 2, .produto = 9502, .qtde = 2, .preco = 10});
    // Both items start as neither sent nor printed. Without these marks the production step would
    // have nothing to print.
    conn().execScript(u("update vendaitem set ite_008 = 'N', ite_011 = 'N', quantidade_impressao = ite_002 "
                        "where ven_001 = 800; update venda set ven_023 = 'N' where ven_001 = 800"));
    // Settings are stored values that an earlier test may have changed, so those that steer
    // questions, printing and change are set explicitly; a test then turns on just the one it is
    // about.
    for (const char* chave : {"CKIMPRIMIRCUPOMFECHAMENTODELIVERY", "CKUTILIZAGAVETA", "CKCEDERTROCOENTREGADORDELIVERY",
                              "CKSUPRIMIRCABECALHORODAPEDELIVERY", "CKNAOIMPRIMIRCOZINHADELIVERY",
                              "CKNFCEEMITIREMCONTINGENCIA", "CKNFCESUGERIRCONTINGENCIA"})
      GravarConfiguracaoBoolean(u(chave), false);
    GravarConfiguracaoTexto(u("EDMENSAGEMCUPOMDELIVERY"), u("OBRIGADO PELA PREFERENCIA"));
    for (const char* chave : {"PERGUNTA_IMPRIMIR_PROD", "NFCE_ANTECIPADO", "ckUtilizaSAT"})
      GravarGeralBoolean(u(chave), false);
    GravarOpcaoImprimir(u("DELIVERY"), false);
    impressoras = std::make_unique<imptest::Impressoras>();
    imptest::SecaoImpressora(u("DELIVERY"), 48);
    imptest::SecaoImpressora(u("COZINHA"), 48);
    // Replaces the fiscal authority. The request is recorded before the answer is decided, so
    // pedidosNFCe counts refused documents too; an accepted one also writes ven_038, and a refused
    // one returns code 539 and leaves the sale alone. The previous authoriser is kept for
    // TearDown.
    autorizadorAnterior_ = DefinirAutorizadorNFCe([this](const PedidoNFCe& p, int& codigo, QString& mensagem) {
      pedidosNFCe.push_back(p);
      if (!autorizarNFCe) {
        codigo = 539;
        mensagem = u("Rejeicao: duplicidade");
        return false;
      }
      ExecutarSQLParametros(u("update venda set ven_038 = '35260512345678000199650010000005551000005551' "
                              "where ven_001 = :VEN"),
                            QVariant(p.pk_venda));
      return true;
    });
    // The closing creates the credit dialog by class name, so replacing that name is enough to get
    // the fixed plan. The arguments are passed on by position, and the third is the amount on
    // account.
    substituir(u("TfrmVendaFiadoCrediario"), [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
      return std::make_unique<CrediarioDelivery>(owner, a.value(0).toInt(), a.value(1).toInt(), a.value(2).toDouble());
    });
    // The flag is shared by all tests in the process and has to be reset for each.
    CrediarioDelivery::mostrado = false;
  }
  void TearDown() override {
    // The installed authoriser captures this fixture, so it has to be gone before the object is
    // destroyed.
    DefinirAutorizadorNFCe(autorizadorAnterior_);
    impressoras.reset();
    ItensVendaFixture::TearDown();
  }

  // The closing form shown, without a fiscal document unless a case ticks it.
  std::unique_ptr<TfrmControleDeliveryFechamento> abrir(bool concluir, int venda = 800) {
    // concluir chooses the mode: false stores the payments and leaves the order open, true closes
    // the sale. The fiscal box is cleared before FormShow, and the tests that want a document tick
    // it afterwards.
    auto f = std::make_unique<TfrmControleDeliveryFechamento>(nullptr, venda, concluir);
    f->ckFiscal->setChecked(false);
    f->FormShow();
    return f;
  }
  // Adds an advance payment to order 800 directly in the table. An unlinked one with a code stands
  // for a channel payment that was never matched to a method of the shop.
  void antecipado(int forma, double valor, bool vinculada = true, const char* codigo = "") {
    ExecutarSQLParametros(u("insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, forma_vinculada,"
                            " code_ifood, id_situacao) values (800, 1, :F, :V, :VINC, :CODE, 4)"),
                          ArrayDeVariant(forma, valor, vinculada, u(codigo)));
  }
  QString tabela(const char* sql) { return valor(u(sql)); }
  // One entry per payment, as method, amount, link flag, channel code and scheduled flag, in the
  // order they were stored: "2:30:true::false" is 30 by credit card, linked, without a code, on an
  // order that is not scheduled.
  QString antecipados() {
    return tabela("select string_agg(id_formapgto || ':' || valor || ':' || coalesce(forma_vinculada::text, '-') || ':' "
                  "|| coalesce(code_ifood, '') || ':' || coalesce(modo_encomenda::text, '-'), ' ' "
                  "order by id_venda_pag_antecipado) from venda_pag_antecipado where id_venda = 800");
  }
  QString movimentos() {
    return tabela("select string_agg(id_formapgto || ':' || valor || ':' || coalesce(observacao, ''), ' ' "
                  "order by item) from caixaitem where id_venda = 800");
  }
  // Entries read method, amount and change: "1:45:5" is 45 kept in cash after 5 of change. Closing
  // rows are joined by number and company together.
  QString itensEncerramento() {
    return tabela("select string_agg(i.id_formapgto || ':' || i.ite_003 || ':' || i.troco_dinheiro, ' ' order by i.ite_001) "
                  "from encerravendaitem i join encerravenda e on e.enc_001 = i.enc_001 and e.emp_001 = i.emp_001 "
                  "where e.ven_001 = 800");
  }
  // Everything a closing or a payments-only confirm may write, as text.
  QString retrato() {
    // Casts whole rows to text, so a change in any column shows up without naming it. The rows are
    // sorted by their text because an update may move a row and the server promises no order by
    // itself. It must be taken after a case's preparation and before the form opens.
    QString r;
    for (const char* t : {"venda", "vendaitem", "venda_pag_antecipado", "encerravenda", "encerravendaitem",
                          "caixaitem", "creceber", "movimentocontacliente", "trocogarcom"})
      r += u(t) + u(":\n") +
           valor(QStringLiteral("select string_agg(t::text, E'\\n' order by t::text) from %1 t").arg(u(t))) + u("\n");
    return r;
  }

  std::unique_ptr<imptest::Impressoras> impressoras;
  std::vector<PedidoNFCe> pedidosNFCe;
  bool autorizarNFCe = true;

 private:
  AutorizadorNFCe autorizadorAnterior_;
};

// ----------------------------------------------------------------- payments-only mode

TEST_F(FechamentoDeliveryTest, PaymentsOnlyReplacesTheAdvancePaymentsKeepingLinkAndCode) {
  antecipado(kCredito, 30);
  antecipado(kPix, 20, false, "IFOOD_ONLINE");  // an online code never mapped
  auto f = abrir(false);
  // Loaded as the order holds them: the unmapped one named by its code.
  QStringList nomes;
  for (const ParcelaPagamento& p : f->Venda().lista.Parcelas()) nomes << p.desc_formapag;
  EXPECT_EQ(nomes, (QStringList{u("CARTAO CREDITO (ANTECIPADO)"), u("IFOOD_ONLINE - NÃO VINCULADA")}));
  // 65 less the two advance payments of 30 and 20.
  EXPECT_DOUBLE_EQ(f->Venda().Valor(u("valor_restante")), 15);

  // 15 are due and 20 are given in cash. The payment is stored with the full 20, and the 5 go to
  // troco_novo.
  pagar(*f, kDinheiro, 20);  // 5 of change
  f->Venda().Definir(u("cpf_cliente"), u("52998224725"));
  f->ckImprimirCupom->setChecked(true);
  f->btConfirmaClick();

  EXPECT_EQ(f->FTag, 1);
  EXPECT_TRUE(f->Fechado());
  // The first two rows are written anew but keep their link flag and code; losing them would turn
  // the online payment into an ordinary PIX.
  EXPECT_EQ(s(antecipados()), s(u("2:30:true::false 4:20:false:IFOOD_ONLINE:false 1:20:true::false")));
  // State 8 at the end of the row shows that the order is still open, and no encerravenda row may
  // exist either.
  EXPECT_EQ(s(linha(u("select ven_007, desconto_total, ven_009, cpf_cliente, troco_novo, sit_001 from venda "
                    "where ven_001 = 800"))), s(u("0|0|65|52998224725|5|8")));
  // The items went to production and printed there; then the slip.
  EXPECT_EQ(s(tabela("select string_agg(ite_008 || ite_011, ',' order by ite_001) from vendaitem where ven_001 = 800")), s(u("SN,SN")));
  // The kitchen ticket has to come out before the customer's slip.
  EXPECT_EQ(impressoras->ordem(), (QStringList{u("COZINHA"), u("DELIVERY")}));
  const QString slip = impressoras->textos(u("DELIVERY")).value(0);
  EXPECT_TRUE(slip.contains(u("OBRIGADO PELA PREFERENCIA"))) << slip.toStdString();
  EXPECT_TRUE(slip.contains(u("PIZZA"))) << slip.toStdString();
  EXPECT_EQ(valor(u("select count(*) from encerravenda")), u("0"));
  EXPECT_EQ(LerImprimirFechamentoDelivery(), true);  // the tick is remembered
}

TEST_F(FechamentoDeliveryTest, PaymentsOnlyProductionFollowsTheSettingAndTheQuestion) {
  struct Caso {
    const char* nome;
    bool naoImprimir;  // CKNAOIMPRIMIRCOZINHADELIVERY
    bool pergunta;     // PERGUNTA_IMPRIMIR_PROD
    int resposta;
    const char* marcas;
    int tickets;
  };
  // Answering no gives the same marks as printing, SN, so that the items do not come up for
  // printing again later; the marks stay NN only where deliveries skip the kitchen altogether. Two
  // items share a printer, hence one ticket and not two.
  const Caso casos[] = {
      {"printed without asking", false, false, 0, "SN,SN", 1},
      {"asked, yes", false, true, ui::Yes, "SN,SN", 1},
      {"asked, no: counted printed", false, true, ui::No, "SN,SN", 0},
      {"no kitchen for deliveries", true, false, 0, "NN,NN", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Puts back the print marks and removes the payments of the case before; otherwise the items
    // would count as printed and the order as paid already.
    conn().execScript(u("update vendaitem set ite_008 = 'N', ite_011 = 'N' where ven_001 = 800;"
                        "delete from venda_pag_antecipado"));
    impressoras->jobs.clear();
    GravarConfiguracaoBoolean(u("CKNAOIMPRIMIRCOZINHADELIVERY"), c.naoImprimir);
    GravarGeralBoolean(u("PERGUNTA_IMPRIMIR_PROD"), c.pergunta);
    // The question is expected only when the setting is on, and it has to be registered before the
    // confirm asks it.
    if (c.pergunta) dialogos->expectMessage(kPergunta, u("Deseja imprimir as vias de PRODUÇÃO?")).answer(c.resposta);
    auto f = abrir(false);
    pagar(*f, kCredito, 65);
    f->btConfirmaClick();
    EXPECT_EQ(f->FTag, 1);
    EXPECT_EQ(s(tabela("select string_agg(ite_008 || ite_011, ',' order by ite_001) from vendaitem where ven_001 = 800")), s(u(c.marcas)));
    EXPECT_EQ(impressoras->textos(u("COZINHA")).size(), c.tickets);
    EXPECT_TRUE(impressoras->textos(u("DELIVERY")).isEmpty());  // "Imprimir" unticked
  }
}

TEST_F(FechamentoDeliveryTest, PaymentsOnlyRefusalsWriteNothing) {
  struct Caso {
    const char* nome;
    const char* preparo;  // SQL
    std::function<void(TfrmControleDeliveryFechamento&)> pagamentos;
    bool encomenda;
    const char* mensagem;  // nullptr: it confirms
  };
  // Of the 65, a scheduled order may leave a part open, but not the whole: 20 pass and nothing at
  // all is refused. A card payment of 70 is refused because change can be given from cash alone.
  // The bureau and limit cases pay on account, where the customer's record is checked.
  const Caso casos[] = {
      {"short", nullptr, [](auto& f) { pagar(f, kCredito, 60); }, false, "O valor recebido é inferior ao valor da venda!"},
      {"a scheduled order may be paid in part", nullptr, [](auto& f) { pagar(f, kCredito, 20); }, true, nullptr},
      {"a scheduled order with nothing paid", nullptr, [](auto&) {}, true, "O valor recebido é inferior ao valor da venda!"},
      {"change without cash", nullptr, [](auto& f) { pagar(f, kCredito, 70); }, false,
       "O valor recebido é superior ao valor da venda!"},
      // 65 less the order's discount of 5 is 60: the discount is not taken off twice.
      {"short by the order's discount", "update venda set ven_007 = 5, desconto_total = 5 where ven_001 = 800",
       [](auto& f) { pagar(f, kCredito, 55); }, false, "O valor recebido é inferior ao valor da venda!"},
      {"the total net of the order's discount", "update venda set ven_007 = 5, desconto_total = 5 where ven_001 = 800",
       [](auto& f) { pagar(f, kCredito, 60); }, false, nullptr},
      {"a customer on the credit bureau",
       "update clientes set id_situacao_spc = 4",
       [](auto& f) { pagar(f, kFiado, 65); }, false, "Não foi possível fazer a venda, cadastro do cliente está no SPC!"},
      {"closed on another terminal meanwhile", "update venda set sit_001 = 1 where ven_001 = 800",
       [](auto& f) { pagar(f, kCredito, 65); }, false, "A venda 800 não está mais em aberto (já foi fechada ou cancelada)!"},
      {"over the credit limit",
       "update clientes set limite_credito = 10",
       [](auto& f) { pagar(f, kFiado, 65); }, false, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts from an open, undiscounted order and a customer in good standing; the
    // case's own preparation then runs on top of that.
    conn().execScript(u("update venda set ven_007 = 0, desconto_total = 0, sit_001 = 8 where ven_001 = 800;"
                        "update clientes set id_situacao_spc = 1, limite_credito = 500;"
                        "delete from venda_pag_antecipado;"));
    if (c.preparo) conn().execScript(u(c.preparo));
    const QString antes = retrato();
    auto f = abrir(false);
    // Set after the form is open and before the payments, so that the confirm applies the rule for
    // scheduled orders.
    f->ModoEncomenda = c.encomenda;
    c.pagamentos(*f);
    // The limit case has no fixed message in the table, because its text is checked in part only.
    // It is recognised by the start of its name, so renaming that case would make the loop expect
    // a confirmation.
    const bool limite = QString::fromUtf8(c.nome).startsWith(u("over"));
    if (limite)
      dialogos->expectMessage(kAtencao).containing(u("não possui saldo suficente"));
    else if (c.mensagem)
      dialogos->expectMessage(kAtencao, u(c.mensagem));
    f->btConfirmaClick();
    // After a refusal the form stays open with its button enabled, so the cashier can correct the
    // payments and try again.
    if (c.mensagem || limite) {
      EXPECT_EQ(f->FTag, 0);
      EXPECT_FALSE(f->Fechado());
      EXPECT_TRUE(f->btConfirma->isEnabled());
      EXPECT_EQ(s(retrato()), s(antes));
    } else {
      EXPECT_EQ(f->FTag, 1);
    }
  }
}

TEST_F(FechamentoDeliveryTest, PaymentsOnlyIssuesTheNFCeInAdvanceWhenAsked) {
  GravarGeralBoolean(u("NFCE_ANTECIPADO"), true);
  struct Caso {
    const char* nome;
    int emitir;  // the answer to "Deseja emitir NFCe?"
    bool autoriza;
    const char* antecipado;  // NFCE_ANTECIPADO afterwards
    int slips;
  };
  // The slip comes out only when no document was asked for: a request suppresses it even if the
  // authority refuses. nfce_antecipado becomes true only after an authorisation.
  const Caso casos[] = {{"not asked for", ui::No, true, "false", 1},
                        {"refused by the authority", ui::Yes, false, "false", 0},
                        {"authorised", ui::Yes, true, "true", 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().execScript(u("update venda set nfce_antecipado = false, ven_038 = null where ven_001 = 800;"
                        "delete from venda_pag_antecipado"));
    impressoras->jobs.clear();
    pedidosNFCe.clear();
    autorizarNFCe = c.autoriza;
    dialogos->expectMessage(kPergunta, u("Deseja emitir NFCe?")).answer(c.emitir);
    // This second question follows only a yes to the first, so it is not expected in the other
    // case.
    if (c.emitir == ui::Yes) dialogos->expectMessage(kPergunta, u("Deseja imprimir a NFCE?")).answer(ui::Yes);
    if (!c.autoriza) dialogos->expectMessage(kAtencao).containing(u("Código erro NFCe: 539"));
    auto f = abrir(false);
    // The order belongs to company 1. Issuing for company 2 shows that the request carries the
    // company chosen on the form and not that of the sale.
    f->id_empresa_emissao = 2;
    f->ckImprimirCupom->setChecked(true);
    pagar(*f, kCredito, 65);
    f->btConfirmaClick();
    EXPECT_EQ(f->FTag, 1);  // the payments are stored whatever the document did
    EXPECT_EQ(s(antecipados()), s(u("2:65:true::false")));
    EXPECT_EQ(s(valor(u("select nfce_antecipado from venda where ven_001 = 800"))), c.antecipado);
    EXPECT_EQ(impressoras->textos(u("DELIVERY")).size(), c.slips);
    if (c.emitir == ui::Yes) {
      ASSERT_EQ(pedidosNFCe.size(), 1u);
      EXPECT_TRUE(pedidosNFCe[0].Antecipado);
      EXPECT_TRUE(pedidosNFCe[0].modoDelivery);
      EXPECT_EQ(pedidosNFCe[0].pIdEmpEmissao, 2);
    } else {
      EXPECT_TRUE(pedidosNFCe.empty());
    }
    EXPECT_EQ(valor(u("select count(*) from encerravenda")), u("0"));
  }
}

TEST_F(FechamentoDeliveryTest, EnterOnAPaymentButtonConfirmsOnlyOnceNothingRemains) {
  auto f = abrir(false);
  // Sends the key straight to the first payment button. sendEvent returns after the event was
  // handled, so the result can be checked at once.
  auto enter = [&] {
    QPushButton* b = f->ScrollBox1->Botoes().value(0);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
  };
  pagar(*f, kCredito, 30);
  enter();  // 35 remain: nothing confirmed
  EXPECT_EQ(f->FTag, 0);
  EXPECT_FALSE(f->Fechado());
  pagar(*f, kCredito, 35);
  enter();
  EXPECT_EQ(f->FTag, 1);
  // Two payments by the same method stay two rows and are not added together.
  EXPECT_EQ(s(antecipados()), s(u("2:30:true::false 2:35:true::false")));
}

// The amount field's "'" goes to the first payment button and types nothing;
// a key of another control is left alone.
TEST_F(FechamentoDeliveryTest, TheApostropheInTheAmountMovesToTheFirstPaymentButton) {
  auto f = abrir(false);
  ASSERT_FALSE(f->ScrollBox1->Botoes().isEmpty());
  // Keyboard focus needs a shown, active window, so this test shows the form, unlike its
  // neighbours; the assertion below makes sure that the field really has the focus before the key
  // is sent.
  f->show();
  f->activateWindow();
  QApplication::setActiveWindow(f.get());
  f->edValorPagamento->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), f->edValorPagamento);
  const QString antes = f->edValorPagamento->text();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier, u("'"));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Apostrophe, Qt::NoModifier, u("'"));
  // Both halves of the keystroke go to the amount field, as from a keyboard; the text must be
  // unchanged after the release too.
  QApplication::sendEvent(f->edValorPagamento, &press);
  QApplication::sendEvent(f->edValorPagamento, &release);
  QApplication::processEvents();
  EXPECT_EQ(f->edValorPagamento->text(), antes);
  EXPECT_EQ(QApplication::focusWidget(), f->ScrollBox1->Botoes().first());
  int k = Qt::Key_Apostrophe;
  // The handler gets the key as a variable. It must still hold the apostrophe when the sender is
  // another control.
  f->ControlKeyDown(f->ckImprimirCupom, k, {});
  EXPECT_EQ(k, int(Qt::Key_Apostrophe));
}

TEST_F(FechamentoDeliveryTest, AnInvalidDocumentIsRefusedAtEntryAndAValidOneKept) {
  auto f = abrir(false);
  // The check digits of this number do not match, so it is refused and the field stays empty.
  dialogos->expectInput(u("CPF")).answer("123.456.789-00");
  dialogos->expectMessage(kAtencao, u("CPF/CNPJ inválido"));
  f->btCPFClick();
  EXPECT_EQ(f->Venda().Texto(u("cpf_cliente")), QString());
  // The same box, titled CPF, takes a company number as well, and the text is kept with its
  // punctuation as typed.
  dialogos->expectInput(u("CPF")).answer("11.222.333/0001-81");
  f->btCPFClick();
  EXPECT_EQ(f->Venda().Texto(u("cpf_cliente")), u("11.222.333/0001-81"));
}

// ----------------------------------------------------------------- discount

TEST_F(FechamentoDeliveryTest, TheDiscountIsWrittenOverTheItemsAsAtOpeningAndGoesWithACancel) {
  // Gives the first item a discount of its own before the closing opens. The tests below depend on
  // this 1 surviving both a repeated discount and a cancel.
  conn().execScript(u("update vendaitem set desconto = 1 where ven_001 = 800 and ite_001 = 1"));
  // The script captures this variable by reference, so changing it later changes what the next
  // opening of the discount dialog enters.
  double percentual = 10;
  auto dialogo = ModalScript::of<TfrmDescontoSeparado>([&](TfrmDescontoSeparado& d) {
    d.edDescontoValor->setText(u("0"));
    d.edDescontoPercent->setText(txt::Format(QStringLiteral("%.2f"), {percentual}));
    d.AplicarPercentual();
    d.edtMotivo->setText(u("CLIENTE FIEL"));
    d.btConfirmarClick();
    return d.Tag;
  });
  auto descontos = [&] {
    return tabela("select string_agg(desconto::text, ',' order by ite_001) from vendaitem where ven_001 = 800");
  };
  {
    auto f = abrir(false);
    f->BtnDescontosClick();
    EXPECT_EQ(s(descontos()), s(u("5,2")));  // 1 + 10 % of 40, 10 % of 20
    EXPECT_DOUBLE_EQ(f->Venda().Valor(u("desconto")), 6.5);  // 10 % of 60 + the fee 5
    EXPECT_DOUBLE_EQ(f->Venda().Valor(u("valor_total_venda")), 58.5);
    percentual = 20;  // a second confirm replaces the first
    f->BtnDescontosClick();
    // 20 % of 40 on top of the original 1 gives 9, and 20 % of 20 gives 4. Had the second confirm
    // built on the first, the items would hold 13 and 6.
    EXPECT_EQ(s(descontos()), s(u("9,4")));
    // The discounts were already written to the items when the dialog was confirmed, so cancelling
    // has to restore them actively.
    f->btCancelarClick();
  }
  EXPECT_EQ(s(descontos()), s(u("1,0")));  // the cancel puts them back
  {
    auto f = abrir(false);
    percentual = 10;
    f->BtnDescontosClick();
    // The total after the discount, 65 less 6.50; paying it exactly lets the confirm pass.
    pagar(*f, kCredito, 58.5);
    f->btConfirmaClick();
    EXPECT_EQ(f->FTag, 1);
  }
  EXPECT_EQ(s(descontos()), s(u("5,2")));  // confirmed with the payments: kept
  EXPECT_EQ(s(linha(u("select ven_007, desconto_total, ven_009 from venda where ven_001 = 800"))), s(u("6.5|6.5|58.5")));
}

// ----------------------------------------------------------------- closing mode

struct CasoFechamento {
  // The name appears in gtest's output through PrintTo; the test itself is named by its position
  // in the table.
  const char* nome;
  const char* preparo;  // SQL run before the form opens
  std::function<void(TfrmControleDeliveryFechamento&)> pagamentos;
  bool encomenda;
  bool fiscal;  // ckFiscal
  const char* itens;        // the closing's payment rows
  const char* movimentos;   // the sale's cash movements afterwards
  const char* venda;        // sit_001, ven_009, ven_007, finalizou_encomenda, numero_cupom > 0
  int nfce;                 // documents asked for
};

// gtest finds this overload through the type's namespace. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const CasoFechamento& c, std::ostream* os) { *os << c.nome; }

class FechamentoModoTest : public FechamentoDeliveryTest, public ::testing::WithParamInterface<CasoFechamento> {};

TEST_P(FechamentoModoTest, ClosesTheOrder) {
  const CasoFechamento& c = GetParam();
  if (c.preparo) conn().execScript(u(c.preparo));
  // The question about printing comes only when a document is issued. Answering no must reach the
  // authoriser as imprimirNota false.
  if (c.nfce > 0) dialogos->expectMessage(kPergunta, u("Deseja imprimir a NFCE?")).answer(ui::No);
  auto f = abrir(true);
  f->ModoEncomenda = c.encomenda;
  // abrir has just cleared the box, so the case's choice has to be made after it.
  f->ckFiscal->setChecked(c.fiscal);
  c.pagamentos(*f);
  f->btConfirmaClick();
  EXPECT_EQ(f->FTag, 1);
  EXPECT_EQ(s(itensEncerramento()), s(u(c.itens)));
  EXPECT_EQ(s(movimentos()), s(u(c.movimentos)));
  EXPECT_EQ(linha(u("select sit_001, ven_009, ven_007, coalesce(finalizou_encomenda, false), numero_cupom > 0 "
                    "from venda where ven_001 = 800")),
            u(c.venda));
  EXPECT_EQ(static_cast<int>(pedidosNFCe.size()), c.nfce);
  if (c.nfce > 0) {
    EXPECT_TRUE(pedidosNFCe.back().modoDelivery);
    EXPECT_FALSE(pedidosNFCe.back().imprimirNota);
  }
  // Every movement of the sale must have gone to cash register 5, whatever the method.
  EXPECT_EQ(valor(u("select count(*) from caixaitem where id_venda = 800 and id_caixa <> 5")), u("0"));
}

// In the iFood case the fee is 0, so 60 less the channel's 5 leaves 55 in cash; the 5 appear as a
// movement by method 60 but not in the closing's rows. Two cases pay nothing by hand: one takes
// the stored advance payment, the other the movement already posted for the sale. The scheduled
// order keeps state 19 and is marked by finalizou_encomenda instead of moving to 1.
const CasoFechamento kCasosFechamento[] = {
    {"change on the cash row", nullptr,
     [](auto& f) {
       // 20 by card and 50 in cash make 70 against 65. The 5 of change come off the cash row
       // alone, leaving 45 there and the card at its full 20.
       pagar(f, kCredito, 20);
       pagar(f, kDinheiro, 50);
     },
     false, false, "2:20:0 1:45:5", "2:20: 1:45:", "1|65|0|false|true", 0},
    {"card", nullptr, [](auto& f) { pagar(f, kCredito, 65); }, false, false, "2:65:0", "2:65:",
     "1|65|0|false|true", 0},
    {"on account", nullptr, [](auto& f) { pagar(f, kFiado, 65); }, false, false, "7:65:0",
     "7:65:", "1|65|0|false|true", 0},
    {"iFood discount",
     "update venda set canal = 1, total_desconto_ifood = 5, ven_008 = 0 where ven_001 = 800",
     [](auto& f) { pagar(f, kDinheiro, 55); }, false, false, "1:55:0",
     "1:55: 60:5:DESCONTO IFOOD", "1|55|0|false|true", 0},
    {"advance payments posted anew, earlier movements replaced",
     "insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, id_situacao)"
     "  values (800, 1, 2, 65, 4);"
     "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda, antecipado)"
     "  values (5, 1, 90, 'E', 65, 2, 800, true)",
     [](auto&) {}, false, false, "2:65:0", "2:65:", "1|65|0|false|true", 0},
    {"with an NFC-e", nullptr, [](auto& f) { pagar(f, kPix, 65); }, false, true, "4:65:0",
     "4:65:", "1|65|0|false|true", 1},
    {"NFC-e issued in advance: no second document",
     "update venda set nfce_antecipado = true, numero_cupom = 55,"
     "  ven_038 = '35260512345678000199650010000005551000005551' where ven_001 = 800;"
     "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda)"
     "  values (5, 1, 91, 'E', 65, 4, 800)",
     [](auto&) {}, false, true, "4:65:0", "4:65:", "1|65|0|false|true", 0},
    {"a scheduled desk order stays 19", "update venda set sit_001 = 19 where ven_001 = 800",
     [](auto& f) { pagar(f, kCredito, 65); }, true, false, "2:65:0", "2:65:",
     "19|65|0|true|true", 0},
};
INSTANTIATE_TEST_SUITE_P(Casos, FechamentoModoTest, ::testing::ValuesIn(kCasosFechamento),
                         [](const ::testing::TestParamInfo<CasoFechamento>& i) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // the descriptive names with blanks and commas cannot be used.
                           return "caso" + std::to_string(i.index);
                         });

// The closing takes the net total once too, and a scheduled order is paid in
// full when it is finalised: only its advance may be a part.
TEST_F(FechamentoDeliveryTest, TheClosingAsksForTheNetTotalAlsoOfAScheduledOrder) {
  struct Caso {
    const char* nome;
    const char* preparo;
    bool encomenda;
    double pago;
    bool fecha;
  };
  // With a discount of 5 the net total is 60, so 55 is short and 60 closes. The advance of 20,
  // which the payments-only mode accepts for a scheduled order, is refused here.
  const Caso casos[] = {
      {"short by the order's discount", "update venda set ven_007 = 5, desconto_total = 5 where ven_001 = 800", false,
       55, false},
      {"a scheduled order with its advance only", "update venda set sit_001 = 19 where ven_001 = 800", true, 20, false},
      {"a scheduled order paid in full", "update venda set sit_001 = 19 where ven_001 = 800", true, 65, true},
      {"the net total", "update venda set ven_007 = 5, desconto_total = 5 where ven_001 = 800", false, 60, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A case that closes leaves rows and a changed state behind, so the order is reopened and its
    // closing removed before the next one.
    conn().execScript(u("delete from encerravendaitem; delete from encerravenda; delete from caixaitem;"
                        "update venda set ven_007 = 0, desconto_total = 0, ven_009 = 65, sit_001 = 8,"
                        " finalizou_encomenda = false where ven_001 = 800;"));
    conn().execScript(u(c.preparo));
    const QString antes = retrato();
    auto f = abrir(true);
    f->ModoEncomenda = c.encomenda;
    pagar(*f, kCredito, c.pago);
    if (!c.fecha) dialogos->expectMessage(kAtencao, u("O valor recebido é inferior ao valor da venda!"));
    f->btConfirmaClick();
    EXPECT_EQ(f->FTag, c.fecha ? 1 : 0);
    // arg() writes a whole amount without decimals, so 65 becomes "2:65:0", in the form the
    // listing uses.
    if (c.fecha)
      EXPECT_EQ(s(itensEncerramento()), s(QStringLiteral("2:%1:0").arg(c.pago)));
    else
      EXPECT_EQ(s(retrato()), s(antes));
  }
}

TEST_F(FechamentoDeliveryTest, AnItemAnotherTerminalAddsWhileTheClosingIsOpenRefusesIt) {
  auto f = abrir(true);
  // Pays exactly the total that was valid when the form opened; after the item of 10 is added, it
  // no longer covers the order.
  pagar(*f, kDinheiro, 65);
  // The order's entry form on another terminal adds a 10,00 soft drink.
  auto outra = database().connect();
  {
    TPedidoDelivery entrada(*outra);
    ASSERT_TRUE(entrada.Abrir(800));
    entrada.InserirItemCodigo({.id_material = 9502, .quantidade = 1, .valor_unit = 10, .valor_total = 10});
  }
  // Taken after the other terminal's item, which must stay; the refused closing may add nothing to
  // it.
  const QString antes = retrato();
  dialogos->expectMessage(kAtencao, u("A venda 800 foi alterada em outro terminal depois que o fechamento foi aberto "
                                      "(itens, total, desconto ou taxa de serviço). Nada foi gravado: feche esta tela e "
                                      "abra o fechamento novamente para conferir os valores."));
  f->btConfirmaClick();
  EXPECT_NE(f->FTag, 1);
  EXPECT_FALSE(f->Fechado());
  EXPECT_EQ(s(retrato()), s(antes));
  // Opened again, the closing pays for the whole order.
  auto g = abrir(true);
  // 65 plus the added 10. The form opened anew reads the current total.
  pagar(*g, kDinheiro, 75);
  g->btConfirmaClick();
  EXPECT_EQ(g->FTag, 1);
  EXPECT_EQ(s(itensEncerramento()), "1:75:0");
  EXPECT_EQ(s(movimentos()), "1:75:");
  // A dispatched order takes no item from the other terminal at all.
  pedido(801, 1, 6, 5, 65);
  itemPedido({.venda = 801, .item = 1, .produto = 9501, .qtde = 1, .preco = 40});
  TPedidoDelivery entrada(*outra);
  ASSERT_TRUE(entrada.Abrir(801));
  EXPECT_THROW(entrada.InserirItemCodigo({.id_material = 9502, .quantidade = 1, .valor_unit = 10, .valor_total = 10}),
               PedidoEmTransito);
  // One item worth 40: the refused insert left no row behind.
  EXPECT_EQ(valor(u("select count(*) || ':' || sum(ite_005) from vendaitem where ven_001 = 801")), u("1:40"));
  // Nor one of a closed order.
  conn().execScript(u("update venda set sit_001 = 1 where ven_001 = 801"));
  EXPECT_THROW(entrada.InserirItemCodigo({.id_material = 9502, .quantidade = 1, .valor_unit = 10, .valor_total = 10}),
               VendaNaoAbertaErro);
}

TEST_F(FechamentoDeliveryTest, OnAccountRunsTheCreditDialogUnshownAndWritesTheReceivables) {
  auto f = abrir(true);
  pagar(*f, kFiado, 65);
  f->btConfirmaClick();
  EXPECT_EQ(f->FTag, 1);
  // Shows that the closing ran the dialog's FormShow, which builds the instalments; without that
  // step there would be no receivables to write.
  EXPECT_TRUE(CrediarioDelivery::mostrado);
  EXPECT_EQ(s(tabela("select string_agg(documento || ':' || valor || ':' || descricao, ' ' order by documento) "
                   "from creceber where id_venda = 800")), s(u("800-1:32.5:Venda 800 800-2:32.5:Venda 800")));
  // The two instalments still make a single movement on the customer's account.
  EXPECT_EQ(valor(u("select count(*) from movimentocontacliente where id_venda = 800")), u("1"));
}

TEST_F(FechamentoDeliveryTest, AFiscalRefusalLeavesOnlyTheReceiptNumberAndPutsEarlierMovementsBack) {
  // Two movements carry the same sale number but belong to different companies. The closing
  // replaces those of its own company, so the one of company 2 must survive in any outcome.
  conn().execScript(u("insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda,"
                      "  observacao) values (5, 1, 90, 'E', 65, 2, 800, 'ANTERIOR');"
                      "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda,"
                      "  observacao) values (5, 2, 1, 'E', 12, 2, 800, 'OUTRA EMPRESA')"));
  const QString antes = retrato();
  autorizarNFCe = false;
  dialogos->expectMessage(kPergunta, u("Deseja imprimir a NFCE?")).answer(ui::Yes);
  dialogos->expectMessage(kAtencao).containing(u("Código erro NFCe: 539"));
  auto f = abrir(true);
  f->ckFiscal->setChecked(true);
  pagar(*f, kDinheiro, 65);
  f->btConfirmaClick();
  // FTag stays 0 although the form closes. This differs from a refusal found before the document
  // is asked for, which keeps the form open.
  EXPECT_EQ(f->FTag, 0);
  EXPECT_TRUE(f->Fechado());
  EXPECT_TRUE(pedidosNFCe.at(0).imprimirNota);
  // Only the receipt number changed.
  EXPECT_EQ(valor(u("select numero_cupom from venda where ven_001 = 800")), u("1"));
  // The receipt number is the one permitted difference, so it is taken back before the whole
  // snapshot is compared. This works because the order had no number at the start.
  conn().execScript(u("update venda set numero_cupom = null where ven_001 = 800"));
  EXPECT_EQ(s(retrato()), s(antes));
  EXPECT_EQ(valor(u("select string_agg(observacao, ',' order by id_empresa) from caixaitem")),
            u("ANTERIOR,OUTRA EMPRESA"));
}

TEST_F(FechamentoDeliveryTest, TheChangeGoesToTheCourierWhenTheCompanyAllowsIt) {
  GravarConfiguracaoBoolean(u("CKCEDERTROCOENTREGADORDELIVERY"), true);
  GravarConfiguracaoBoolean(u("CKIMPRIMIRCUPOMFECHAMENTODELIVERY"), true);
  // The question names the exact change, 70 less 65, and the courier set on the form, so both have
  // to reach the closing correctly.
  dialogos->expectMessage(kAtencao, u("Deseja ceder o troco de RS 5,00 ao entregador CARLOS?")).answer(ui::Yes);
  auto f = abrir(true);
  f->id_entregador = 30;
  f->nome_entregador = u("CARLOS");
  pagar(*f, kDinheiro, 70);
  f->btConfirmaClick();
  EXPECT_EQ(f->FTag, 1);
  EXPECT_EQ(s(linha(u("select id_caixa, id_usuario, valor from trocogarcom where id_venda = 800"))), s(u("5|30|5")));
  // Handing the change to the courier does not alter the closing row: the sale still keeps 65 and
  // shows 5 of change.
  EXPECT_EQ(s(itensEncerramento()), s(u("1:65:5")));
  EXPECT_EQ(impressoras->textos(u("DELIVERY")).size(), 1);  // the slip: no document
}

// ----------------------------------------------------------------- the slip

TEST_F(FechamentoDeliveryTest, TheSlipInItsModes) {
  // Stored under PIX but without a link, so the same payment can show the two treatments: named by
  // its code on an ordinary slip, counted as PIX on a dispatch slip.
  antecipado(kPix, 65, false, "IFOOD_ONLINE");
  // Sale 815 has a higher number than 800 and is listed first further down, which tells the order
  // of the list from the order of the keys.
  conn().execScript(u("insert into venda (ven_001, emp_001, ven_029, ven_024, sit_001, cli_001, ven_004, ven_009,"
                      "  id_entregador) values (815, 1, 815, 'D', 6, 2, '2026-05-10 20:00', 10, 30);"
                      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001)"
                      "  values (815, 1, 1, 9502, 1, 10, 10, 4);"
                      "update venda set ven_007 = 5 where ven_001 = 800"));
  struct Caso {
    const char* nome;
    OpcoesReciboDelivery opcoes;
    bool suprimir;
    int papeis;
    std::vector<const char*> contem, semTexto;
  };
  // A list replaces the form's own sale, and entries that are no sale numbers, such as "abc" and
  // 0, produce no paper. Two valid entries out of four therefore give two slips.
  const Caso casos[] = {
      {"the form's sale", {}, false, 1, {"IFOOD_ONLINE - NAO VINCULADA", "Venda: 800"}, {"2a. VIA"}},
      {"reprint with the courier", {.com_entregador = true, .pFlagReimpressao = true}, false, 1, {"2a. VIA"}, {}},
      {"list in order, junk skipped", {.pListaIds = QStringList{u("815"), u("abc"), u("0"), u("800")}}, false, 2,
       {"Venda: 815"}, {}},
      {"dispatch: every payment linked", {.pListaIds = QStringList{u("800")}, .pDespachar = true}, false, 1,
       {"TOTAL EM PIX: 65,00"}, {"NAO VINCULADA"}},
      {"without header and footer", {}, true, 1, {"Venda: 800"}, {"v."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    GravarConfiguracaoBoolean(u("CKSUPRIMIRCABECALHORODAPEDELIVERY"), c.suprimir);
    impressoras->jobs.clear();
    // Printing a list changes the values the object holds, so each case gets a fresh one.
    TVendaDelivery venda(800);
    // 60 for the items less the order's discount of 5.
    EXPECT_DOUBLE_EQ(venda.Valor(u("valor_venda")), 55);  // net of the order's discount
    venda.ImprimirRelatorio(c.opcoes);
    const QStringList papeis = impressoras->textos(u("DELIVERY"));
    ASSERT_EQ(papeis.size(), c.papeis);
    for (const char* t : c.contem) EXPECT_TRUE(papeis.join(u("#")).contains(u(t))) << t << "\n" << s(papeis.join(u("#")));
    for (const char* t : c.semTexto) EXPECT_FALSE(papeis.join(u("#")).contains(u(t))) << t;
    if (c.opcoes.pListaIds && c.papeis == 2) {
      EXPECT_TRUE(papeis[0].contains(u("Venda: 815")));
      EXPECT_TRUE(papeis[1].contains(u("Venda: 800")));
      // The object now holds the last listed sale, 800 again, but loaded by the list, which leaves
      // the discount in: 60 instead of the 55 read at the start.
      EXPECT_DOUBLE_EQ(venda.Valor(u("valor_venda")), 60);  // a listed sale: gross
    }
  }
  // With header: the company's name heads the slip; suppressed: it does not.
  GravarConfiguracaoBoolean(u("CKSUPRIMIRCABECALHORODAPEDELIVERY"), false);
  impressoras->jobs.clear();
  TVendaDelivery(800).ImprimirRelatorio({});
  GravarConfiguracaoBoolean(u("CKSUPRIMIRCABECALHORODAPEDELIVERY"), true);
  TVendaDelivery(800).ImprimirRelatorio({});
  const QStringList dois = impressoras->textos(u("DELIVERY"));
  ASSERT_EQ(dois.size(), 2);
  // The company's header pushes the sale line further down, so its position in the text is greater
  // on the first slip than on the one without a header.
  EXPECT_GT(dois[0].indexOf(u("Venda: 800")), dois[1].indexOf(u("Venda: 800")));
}

}  // namespace
}  // namespace kvtest
