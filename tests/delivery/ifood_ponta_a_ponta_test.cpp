// An iFood order from its import to its closing, on the real server: the
// companion's writer imports a merchant-API order (delivered by the store,
// a delivery fee, a discount of the store, one payment online and one in cash
// on delivery); Kestrova dispatches it to a courier, the courier's batch lists
// it and the delivery panel finalises it. The sale, its payments, the batch
// and the cash session agree to the cent: payments = items + fee - discount.
#include <nlohmann/json.hpp>

#include "common/IntegracaoPedido.h"
#include "common/MerchantIfood.h"
#include "delivery/TfrmControleDelivery.h"
#include "delivery/TfrmControleDeliveryFinaliza.h"
#include "delivery/TfrmControleDeliverySelecaoEntregador.h"
#include "delivery/TfrmDeliveryFinalizarEmLote.h"
#include "finalizacao_apoio.h"
#include "shell/SqlHelpers.h"

namespace kvtest {
namespace {

using nlohmann::json;

// What iFood sends: amounts in payments.prepaid and pending, each method
// with its own flag; no postal code, so no lookup leaves the machine.
json pedidoIFood() {
  return json::parse(R"({
    "id": "9d2f6c1e-7b3a-4c5d-8e9f-a1b2c3d4e5f6", "displayId": "4321", "orderType": "DELIVERY",
    "orderTiming": "IMMEDIATE", "salesChannel": "IFOOD", "createdAt": "2026-05-09T23:50:00.000Z",
    "merchant": {"id": "loja-42", "name": "Pizzaria Teste"},
    "customer": {"id": "c-77", "name": "Ana Pereira", "documentNumber": "",
                 "phone": {"number": "0800 200 300", "localizer": "55"}},
    "delivery": {"deliveredBy": "MERCHANT", "mode": "DEFAULT", "deliveryDateTime": "2026-05-10T00:30:00Z",
                 "deliveryAddress": {"streetName": "Rua das Flores", "streetNumber": "12", "neighborhood": "Centro",
                                     "city": "Fortaleza", "state": "CE", "complement": "", "reference": ""}},
    "items": [
      {"index": 1, "id": "it-pz", "name": "Pizza Grande Calabresa", "externalCode": "", "quantity": 1,
       "unitPrice": 40, "price": 40, "optionsPrice": 2.5, "totalPrice": 42.5,
       "options": [{"index": 1, "id": "op-borda", "name": "Borda recheada", "externalCode": "", "quantity": 1,
                    "unitPrice": 2.5, "addition": 0, "price": 2.5}]},
      {"index": 2, "id": "it-rf", "name": "Refrigerante lata", "externalCode": "", "quantity": 2,
       "unitPrice": 5, "price": 10, "optionsPrice": 0, "totalPrice": 10, "options": []}],
    "benefits": [{"target": "CART", "value": 5,
                  "sponsorshipValues": [{"name": "IFOOD", "value": 0}, {"name": "MERCHANT", "value": 5}]}],
    "total": {"subTotal": 52.5, "deliveryFee": 7.9, "benefits": 5, "orderAmount": 55.4, "additionalFees": 0},
    "payments": {"prepaid": 30, "pending": 25.4,
                 "methods": [{"method": "CREDIT", "type": "ONLINE", "value": 30, "prepaid": true,
                              "card": {"brand": "VISA"}},
                             {"method": "CASH", "type": "OFFLINE", "value": 25.4, "prepaid": false}]}
  })");
}

class IFoodPontaAPontaTest : public FinalizacaoDeliveryFixture {
 protected:
  void SetUp() override {
    FinalizacaoDeliveryFixture::SetUp();
    // The codes of the payments as the store mapped them: online to the card, cash to cash.
    conn().execScript(QStringLiteral("update pgtos_ifood set id_forma = null;"
                                     "update pgtos_ifood set id_forma = 2 where code = 'IFOOD_ONLINE';"
                                     "update pgtos_ifood set id_forma = 1 where code = 'CASH';"));
    GravarGeralBoolean(QStringLiteral("INTEGRACAO_ACEITA_AUTOMATICO"), false);
    DefinirGravadorPedidoIFood(std::make_shared<TGravadorPedidoMerchant>());
  }
  void TearDown() override {
    DefinirGravadorPedidoIFood(nullptr);
    FinalizacaoDeliveryFixture::TearDown();
  }
  double numero(const QString& sql) { return valor(sql).toDouble(); }
};

TEST_F(IFoodPontaAPontaTest, TheImportedSaleItsPaymentsTheCouriersBatchAndTheCashSessionAgree) {
  // ---- the companion imports the order
  const auto pedido = TMerchantPedido::FromJsonString(QString::fromStdString(pedidoIFood().dump()));
  ASSERT_TRUE(pedido);
  {
    TMerchantIfood companheiro(conn());
    companheiro.Pedido = pedido.get();
    ASSERT_TRUE(companheiro.Integrar());
  }
  const int venda = valor(QStringLiteral("select ven_001 from venda where pedido_ifood = "
                                         "'9d2f6c1e-7b3a-4c5d-8e9f-a1b2c3d4e5f6'"))
                        .toInt();
  ASSERT_GT(venda, 0);
  const QString v = QString::number(venda);
  // Items 40 + 2.50 + 2 x 5, the fee, the store's discount; the session of the company.
  EXPECT_EQ(linha(QStringLiteral("select sit_001, canal, ven_008, ven_007, ven_009, id_caixa_abertura,"
                                 " (select sum(ite_005) from vendaitem where ven_001 = v.ven_001 and sit_001 = 4)"
                                 " from venda v where ven_001 = %1")
                      .arg(v)),
            QStringLiteral("8|1|7.9|5|60.4|5|52.5"));
  EXPECT_DOUBLE_EQ(numero(QStringLiteral("select sum(valor) from venda_pag_antecipado where id_venda = %1").arg(v)),
                   55.4);

  // ---- Kestrova dispatches it to Carlos
  {
    TfrmControleDeliverySelecaoEntregador despacho(nullptr, v);
    despacho.FCanal = 1;
    despacho.FormShow();
    despacho.ckImprimir->setChecked(false);
    auto& q = *despacho.qrEntregador;
    for (q.First(); !q.Eof() && q.FieldByName(QStringLiteral("id_usuario")).AsInteger() != 30;) q.Next();
    ASSERT_FALSE(q.Eof());
    despacho.btConfirmarClick();
    ASSERT_EQ(despacho.FTag, 1);
  }
  EXPECT_EQ(linha(QStringLiteral("select sit_001, id_entregador from venda where ven_001 = %1").arg(v)),
            QStringLiteral("6|30"));

  // ---- the courier's batch: what he brings back
  {
    TfrmDeliveryFinalizarEmLote lote(nullptr);
    lote.FormShow();
    lote.SelecionarEntregador(30);
    EXPECT_EQ(lote.LblTotalPedidos->text(), QStringLiteral("R$ 55,40"));
    EXPECT_EQ(lote.LblTotalPgtos->text(), QStringLiteral("R$ 55,40"));
  }

  // ---- the panel finalises it, through the finalise dialog and its closing
  auto painel = std::make_unique<TfrmControleDelivery>(nullptr);
  painel->FormShow();
  painel->rbEntrega->setChecked(true);
  painel->rgFiltroVendasClick(painel->rbEntrega);
  ASSERT_TRUE(painel->FCdsDelivery->Locate(QStringLiteral("ID_VENDA"), venda));
  auto finalizar = ModalScript::of<TfrmControleDeliveryFinaliza>([](TfrmControleDeliveryFinaliza& d) {
    d.btConfirmaClick();
    return d.FTag;
  });
  dialogos->expectMessage(QStringLiteral("Atenção"), QStringLiteral("Confirmar a finalização da venda?")).answer(ui::Yes);
  painel->btFinalizarClick();
  ASSERT_EQ(finalizar->shown(), QStringList{QStringLiteral("TfrmControleDeliveryFinaliza")});

  // The sale closed with its two payments, as imported.
  EXPECT_EQ(valor(QStringLiteral("select sit_001 from venda where ven_001 = %1").arg(v)), QStringLiteral("1"));
  EXPECT_EQ(lista(QStringLiteral("select string_agg(i.id_formapgto || ':' || i.ite_003, ' ' order by i.ite_001)"
                                 " from encerravendaitem i join encerravenda e on e.enc_001 = i.enc_001"
                                 " and e.emp_001 = i.emp_001 where e.ven_001 = %1")
                      .arg(v)),
            QStringLiteral("2:30 1:25.4"));
  // The cash session that took the money holds exactly the order: 55.40.
  EXPECT_EQ(lista(QStringLiteral("select string_agg(id_caixa || ':' || id_formapgto || ':' || valor, ' ' order by item)"
                                 " from caixaitem where id_venda = %1")
                      .arg(v)),
            QStringLiteral("5:2:30 5:1:25.4"));
  const double sessao = numero(QStringLiteral("select sum(valor) from caixaitem where id_venda = %1 and id_caixa = 5"
                                              " and tipo_movimento = 'E'")
                                   .arg(v));
  const double itens = numero(QStringLiteral("select sum(ite_005) from vendaitem where ven_001 = %1 and sit_001 = 4").arg(v));
  const double taxa = numero(QStringLiteral("select ven_008 from venda where ven_001 = %1").arg(v));
  const double desconto = numero(QStringLiteral("select ven_007 from venda where ven_001 = %1").arg(v));
  EXPECT_NEAR(sessao, itens + taxa - desconto, 0.001);
  EXPECT_NEAR(sessao, 55.4, 0.001);
}

}  // namespace
}  // namespace kvtest
