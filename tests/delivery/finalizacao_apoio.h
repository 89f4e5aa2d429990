#pragma once
// The fixture of the courier dispatch, the finalise dialog and the batch
// closing: the payment methods, couriers, the closing's settings, capture
// printers, an NFC-e back-end that records what it is asked and authorises or
// refuses, a credit dialog stand-in that confirms or not, and the computer's
// clock fixed.
#include <QDateTime>
#include <memory>
#include <vector>

#include "../printing/impressoras_teste.h"
#include "itens_venda_apoio.h"
#include "platform/app/Clock.h"
#include "sales/closing/GeradoresFiscais.h"
#include "sales/closing/TfrmVendaFiadoCrediario.h"
#include "shell/Settings.h"

namespace kvtest {

// The credit dialog: a fixed plan of two instalments; confirmed unless told not to.
class CrediarioLote : public TfrmVendaFiadoCrediario {
 public:
  using TfrmVendaFiadoCrediario::TfrmVendaFiadoCrediario;
  // Fills the plan without any calculation by the base form. For sale 810 and a value of 65 the
  // rows are 810-1 and 810-2, due on 10 June and 10 July 2026, at 32.50 each.
  void FormShow() override {
    for (int n = 1; n <= 2; ++n) {
      cdsParcelasFiado.Append();
      cdsParcelasFiado.FieldByName(QStringLiteral("documento")).setAsString(QStringLiteral("%1-%2").arg(id_venda).arg(n));
      cdsParcelasFiado.FieldByName(QStringLiteral("vencimento")).setAsDate(QDate(2026, 5 + n, 10));
      cdsParcelasFiado.FieldByName(QStringLiteral("valor")).setAsFloat(valor_fiado / 2);
      cdsParcelasFiado.FieldByName(QStringLiteral("parcela_saldo_cliente")).setAsBoolean(false);
      cdsParcelasFiado.Post();
    }
  }
  // Confirms without validating anything. The modal script returns Tag, so a dialog that is not
  // confirmed reports whatever value Tag had before.
  void btConfirmaClick() override { Tag = 1; }
  // These members are static because the factory creates the form and a test has no instance to
  // set beforehand. They outlive a test, so SetUp resets them.
  static inline bool confirmar = true;
  static inline int abertos = 0;
  static inline bool clienteHabilitado = true;
};

// The payment methods of the fixture.
enum FormaTeste { kDinheiro = 1, kCartao = 2, kPix = 4, kFiado = 7, kVoucher = 60 };

// A delivery order of customer 1 (FinalizacaoDeliveryFixture::pedido): a pizza (40) and two soft drinks (20),
// the fee (ven_008) and the discount (ven_007) as given.
struct PedidoTeste {
  int id;
  int sit = 6;
  int entregador = 30;  // 0: none
  int canal = 0;
  // Null is stored as SQL null. The text is not copied here, so it must stay alive until pedido
  // has run.
  const char* pedido_ifood = nullptr;
  double taxa = 5;
  double desconto = 0;
  // Goes only to total_desconto_ifood; unlike desconto it does not lower the total that pedido
  // works out.
  double desconto_ifood = 0;
  bool entrega = true;  // b_taxa_entrega
  int cliente = 1;
  int minutos = 30;  // ven_004 this long before the clock
};
class FinalizacaoDeliveryFixture : public ItensVendaFixture {
 protected:
  void SetUp() override {
    ItensVendaFixture::SetUp();
    agora = QDateTime(QDate(2026, 5, 9), QTime(21, 30, 0));
    // The clock reads agora at each call, so assigning agora in the middle of a test moves the
    // time. It captures this fixture, and TearDown must therefore remove it.
    app::setClock([this] { return agora; });
    // Couriers 30 to 32 are in state 4 with the courier flag; 33 is in another state and 34 lacks
    // the flag, so a list that ignores either condition shows a name too many.
    conn().execScript(QStringLiteral(
        "delete from formapgto; delete from encerravendaitem; delete from encerravenda; delete from caixaitem;"
        "delete from creceber; delete from movimentocontacliente; delete from trocogarcom; delete from eventos_comandaweb;"
        "delete from venda_pag_antecipado; delete from usuarios where usu_001 between 30 and 39;"
        "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, id_conta, sit_001, invisivel) values"
        "  (1, 1, 'DINHEIRO', 1, false, null, 4, false), (2, 1, 'CARTAO CREDITO', 3, false, null, 4, false),"
        "  (4, 1, 'PIX', 17, false, null, 4, false), (7, 1, 'FIADO', 10, true, 9, 4, false),"
        "  (60, 1, 'IFOOD_VOUCHER', 10, false, null, 4, true);"
        "insert into usuarios (usu_001, usu_002, sit_001, b_funcao_entregador) values (30, 'CARLOS', 4, true),"
        "  (31, 'JOÃO', 4, true), (32, 'JOSÉ', 4, true), (33, 'JOANA', 1, true), (34, 'JOSUE', 4, false);"
        "update clientes set sit_001 = 4, limite_credito = 500, b_limite_fiado = true, id_situacao_spc = 1,"
        "  saldo_atual = 0, cli_004 = '' where cli_001 in (1, 2);"
        "update empresas set b_utiliza_controle_cliente = false, des_aber_auto = false, ifood_ativo = false,"
        "  b_pdv_coletivo = true;"));
    produto({.id = 9501, .nome = QStringLiteral("PIZZA"), .preco = 40, .impressora = 2});
    produto({.id = 9502, .nome = QStringLiteral("REFRI"), .preco = 10, .impressora = 2});
    for (const char* chave : {"CKIMPRIMIRCUPOMFECHAMENTODELIVERY", "CKUTILIZAGAVETA", "CKCEDERTROCOENTREGADORDELIVERY",
                              "CKSUPRIMIRCABECALHORODAPEDELIVERY", "CKNAOIMPRIMIRCOZINHADELIVERY",
                              "CKNFCEEMITIREMCONTINGENCIA", "CKNFCESUGERIRCONTINGENCIA", "CKEMITEFISCALBALCAO"})
      GravarConfiguracaoBoolean(QString::fromLatin1(chave), false);
    for (const char* chave : {"PERGUNTA_IMPRIMIR_PROD", "NFCE_ANTECIPADO", "ckUtilizaSAT"})
      GravarGeralBoolean(QString::fromLatin1(chave), false);
    GravarOpcaoImprimir(QStringLiteral("DELIVERY"), false);
    GravarOpcaoImprimir(QStringLiteral("DESPACHAR"), true);
    impressoras = std::make_unique<imptest::Impressoras>();
    imptest::SecaoImpressora(QStringLiteral("DELIVERY"), 48);
    imptest::SecaoImpressora(QStringLiteral("COZINHA"), 48);
    // A request is recorded before the decision, so refused ones are counted too. A refusal fills
    // code 539 and its message and writes nothing; an approval stores the same ven_038 text for
    // whichever sale asked, so that text cannot tell two sales apart.
    autorizadorAnterior_ = DefinirAutorizadorNFCe([this](const PedidoNFCe& p, int& codigo, QString& mensagem) {
      pedidosNFCe.push_back(p);
      if (!autorizarNFCe) {
        codigo = 539;
        mensagem = QStringLiteral("Rejeicao: duplicidade");
        return false;
      }
      ExecutarSQLParametros(QStringLiteral("update venda set ven_038 = '35260512345678000199650010000005551000005551' "
                                           "where ven_001 = :VEN"),
                            QVariant(p.pk_venda));
      return true;
    });
    substituir(QStringLiteral("TfrmVendaFiadoCrediario"),
               [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
                 return std::make_unique<CrediarioLote>(owner, a.value(0).toInt(), a.value(1).toInt(),
                                                        a.value(2).toDouble());
               });
    CrediarioLote::confirmar = true;
    CrediarioLote::abertos = 0;
    CrediarioLote::clienteHabilitado = true;
    // The batch shows the credit dialog modally: it answers as told.
    modal.reset();
    // Counts the showing and notes whether the customer field was enabled before it confirms, so
    // both values hold even when the dialog is left unconfirmed.
    modal = ModalScript::of<CrediarioLote>([](CrediarioLote& d) {
      ++CrediarioLote::abertos;
      CrediarioLote::clienteHabilitado = d.edCodCliente && d.edCodCliente->isEnabled();
      if (CrediarioLote::confirmar) d.btConfirmaClick();
      return d.Tag;
    });
  }
  void TearDown() override {
    DefinirAutorizadorNFCe(autorizadorAnterior_);
    impressoras.reset();
    app::setClock({});
    ItensVendaFixture::TearDown();
  }

  // The base method writes the sale and the update adds the rest. The 60 must match the two items
  // below, 40 + 2 x 10; with a fee of 5 and a discount of 10 the total is 55.
  void pedido(const PedidoTeste& p) {
    const double total = 60 + p.taxa - p.desconto;
    ItensVendaFixture::pedido(p.id, p.cliente, p.sit, p.taxa, total, p.entrega);
    ExecutarSQLParametros(QStringLiteral("update venda set id_entregador = :ent, canal = :canal, pedido_ifood = :ped,"
                                         " ven_007 = :desc, desconto_total = :desc, total_desconto_ifood = :difood,"
                                         " ven_004 = :data, status_integracao = 1, confirmou_ifood = true,"
                                         " retorno_despachar = 'ANTES' where ven_001 = :id"),
                          ArrayDeVariant(idOuNulo(p.entregador), p.canal,
                                         p.pedido_ifood ? QVariant(QString::fromUtf8(p.pedido_ifood)) : QVariant(),
                                         p.desconto, p.desconto_ifood, agora.addSecs(-60 * p.minutos), p.id));
    itemPedido({.venda = p.id, .item = 1, .produto = 9501, .qtde = 1, .preco = 40});
    itemPedido({.venda = p.id, .item = 2, .produto = 9502, .qtde = 2, .preco = 10});
  }
  // An advance payment of the order (state 4 unless told).
  void antecipado(int venda, int forma, double valor, int situacao = 4) {
    // The value is not compared with the sale's total, so a test can leave an order short or pay
    // it in several parts.
    ExecutarSQLParametros(QStringLiteral("insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor,"
                                         " forma_vinculada, code_ifood, id_situacao) values (:V, 1, :F, :VAL, true, '',"
                                         " :S)"),
                          ArrayDeVariant(venda, forma, valor, situacao));
  }
  // A list the server joined (string_agg): empty when there was nothing to join.
  QString lista(const QString& sql) {
    const QString v = valor(sql);
    return v == QLatin1String("-") ? QString() : v;
  }
  // Everything these screens may write, as text.
  QString retrato() {
    // The rows are sorted by their own text, not by insertion, so two snapshots are equal when the
    // tables hold the same data.
    QString r;
    for (const char* t : {"venda", "vendaitem", "venda_pag_antecipado", "encerravenda", "encerravendaitem", "caixaitem",
                          "creceber", "movimentocontacliente", "eventos_comandaweb"})
      r += QString::fromLatin1(t) + QStringLiteral(":\n") +
           valor(QStringLiteral("select string_agg(t::text, E'\\n' order by t::text) from %1 t")
                     .arg(QString::fromLatin1(t))) +
           QStringLiteral("\n");
    return r;
  }
  QString eventos() {
    return lista(QStringLiteral("select string_agg(evento || ':' || coalesce(id_pedido, '') || ':' || executou, ' '"
                                " order by id) from eventos_comandaweb"));
  }

  QDateTime agora;
  std::unique_ptr<imptest::Impressoras> impressoras;
  std::vector<PedidoNFCe> pedidosNFCe;
  bool autorizarNFCe = true;

 private:
  AutorizadorNFCe autorizadorAnterior_;
};

}  // namespace kvtest
