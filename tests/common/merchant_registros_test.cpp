// The merchant API's records read from iFood's answers: every part of an
// order, the store status, the token answer and the event list with its
// metadata; what a missing, null or odd value gives; and a record written and
// read back is the same record.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <functional>

#include "common/IfoodVincularAPP.h"
#include "common/MerchantRegistros.h"

namespace {

using dfe::Currency;

// Builds the expected amounts from decimal text, so they don't pass through a binary double on the
// way. The check is an EXPECT because a fatal ASSERT can't be used in a function that returns a
// value; when the text doesn't parse, the failure is recorded with that text and c is still
// returned.
Currency moeda(const char* texto) {
  Currency c;
  EXPECT_TRUE(Currency::TentarDeTexto(QString::fromLatin1(texto), c)) << texto;
  return c;
}

// Expected instant in UTC, with the month counted from 1 as QDate does. The milliseconds default
// to 0, so only a time with a fraction, such as 13:05:10.250, has to pass them.
QDateTime utc(int a, int m, int d, int h, int mi, int s, int ms = 0) {
  return QDateTime(QDate(a, m, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// A whole order as iFood sends it (keys in their usual case).
const char* kPedidoCompleto = R"({
  "id": "8f6e-uuid", "displayId": "4321", "orderType": "DELIVERY", "orderTiming": "SCHEDULED",
  "salesChannel": "IFOOD", "extraInfo": "sem cebola", "isTest": true,
  "createdAt": "2026-12-19T13:05:10.250Z", "preparationStartDateTime": "2026-12-19T10:15:00-03:00",
  "merchant": {"id": "loja-42", "name": "Pizzaria X", "shortId": "42",
               "address": {"city": "Curitiba", "country": "BR", "formattedAddress": "Rua A, 10", "neighborhood": "Centro",
                           "postalCode": "80000000", "state": "PR", "streetName": "Rua A", "streetNumber": "10"}},
  "customer": {"id": "c-1", "name": "Maria", "documentNumber": "12345678909", "ordersCountOnRestaurant": 7,
               "phone": {"number": "0800", "localizer": "123 456", "localizerExpiration": "2026-12-19T18:00:00Z"}},
  "items": [
    {"index": 1, "id": "i-1", "name": "Pizza", "externalCode": "P10", "unit": "UN", "quantity": 2,
     "unitPrice": 45.9, "price": 91.8, "optionsPrice": 6.5, "totalPrice": 98.3, "observations": "bem assada",
     "options": [{"index": 1, "id": "o-1", "name": "Borda", "externalCode": "B1", "unit": "UN", "quantity": 1,
                  "unitPrice": 6.5, "price": 6.5, "addition": 0.0001}]},
    {"index": 2, "id": "i-2", "name": "Refri", "quantity": 1, "unitPrice": 8, "totalPrice": 8}
  ],
  "total": {"subTotal": 106.3, "deliveryFee": 7.99, "benefits": 10, "additionalFees": 0.99, "orderAmount": 105.28},
  "payments": {"prepaid": false, "pending": 105.28,
               "methods": [{"method": "CASH", "type": "OFFLINE", "currency": "BRL", "value": 105.28, "prepaid": false,
                            "cash": {"changeFor": 150}},
                           {"method": "CREDIT", "type": "ONLINE", "value": 0, "prepaid": true,
                            "card": {"brand": "VISA"}, "wallet": {"name": "GOOGLE_PAY"}}]},
  "benefits": [{"target": "DELIVERY_FEE", "targetId": "t-1", "value": 10,
                "sponsorshipValues": [{"name": "IFOOD", "value": 7.5}, {"name": "MERCHANT", "value": 2.5}]}],
  "additionalFees": [{"type": "SMALL_ORDER_FEE", "value": 0.99}],
  "delivery": {"mode": "DEFAULT", "deliveredBy": "MERCHANT", "deliveryDateTime": "2026-12-19T13:50:00Z",
               "deliveryAddress": {"streetName": "Rua B", "streetNumber": "20", "formattedAddress": "Rua B, 20",
                                   "neighborhood": "Batel", "complement": "ap 3", "reference": "perto da praça",
                                   "postalCode": "80420000", "city": "Curitiba", "state": "PR", "country": "BR",
                                   "coordinates": {"latitude": -25.4431, "longitude": -49.2869}}},
  "takeout": {"mode": "DEFAULT", "takeoutDateTime": "2026-12-19T13:40:00Z", "observations": "balcão"},
  "indoor": {"mode": "TABLE", "table": "12", "deliveryDateTime": "2026-12-19T14:00:00Z", "observations": "janela"},
  "schedule": {"deliveryDateTimeStart": "2026-12-19T19:00:00Z", "deliveryDateTimeEnd": "2026-12-19T19:30:00Z"},
  "desconhecido": {"qualquer": [1, 2, 3]}
})";

// The expected values repeat the literals of kPedidoCompleto, so a change to that text needs the
// same change here. EscritoELidoDeNovoEIgual reads the same text and also depends on its amounts
// and dates.
TEST(MerchantRegistros, PedidoCompletoDaTodasAsPartes) {
  // The text holds accented words such as "praça" and "balcão" in UTF-8. Read as Latin-1, each
  // accented letter would turn into two characters and the comparisons further down would fail.
  const auto p = TMerchantPedido::FromJsonString(QString::fromUtf8(kPedidoCompleto));
  // A pointer is checked with ASSERT before it is followed, because ASSERT leaves the test at once
  // while EXPECT would go on and dereference an empty one. Getting a record here also shows that
  // the unknown key "desconhecido" doesn't stop the reading.
  ASSERT_TRUE(p);
  EXPECT_EQ(p->id, "8f6e-uuid");
  EXPECT_EQ(p->displayId, "4321");
  EXPECT_EQ(p->orderType, "DELIVERY");
  EXPECT_EQ(p->orderTiming, "SCHEDULED");
  EXPECT_EQ(p->salesChannel, "IFOOD");
  EXPECT_EQ(p->extraInfo, "sem cebola");
  EXPECT_TRUE(p->isTest);
  EXPECT_EQ(p->createdAt, utc(2026, 12, 19, 13, 5, 10, 250));
  // QDateTime's equality compares instants, so the comparison above would also hold for the same
  // moment expressed in another zone. This check pins the time specification itself.
  EXPECT_EQ(p->createdAt.timeSpec(), Qt::UTC);
  // 10:15 at -03:00 is 13:15 in UTC.
  EXPECT_EQ(p->preparationStartDateTime, utc(2026, 12, 19, 13, 15, 0)) << "an offset is taken to UTC";

  ASSERT_TRUE(p->merchant && p->merchant->address);
  EXPECT_EQ(p->merchant->name, "Pizzaria X");
  EXPECT_EQ(p->merchant->shortId, "42");
  EXPECT_EQ(p->merchant->address->postalCode, "80000000");
  EXPECT_EQ(p->merchant->address->streetNumber, "10");

  ASSERT_TRUE(p->customer && p->customer->phone);
  EXPECT_EQ(p->customer->documentNumber, "12345678909");
  EXPECT_EQ(p->customer->ordersCountOnRestaurant, 7);
  EXPECT_EQ(p->customer->phone->localizer, "123 456");
  EXPECT_EQ(p->customer->phone->localizerExpiration, "2026-12-19T18:00:00Z") << "a text, kept as sent";

  ASSERT_EQ(p->items.size(), 2u);
  const auto& pizza = *p->items[0];
  EXPECT_EQ(pizza.externalCode, "P10");
  EXPECT_EQ(pizza.quantity, 2);
  // The JSON carries 45.9 as a number and the expected value comes from the text "45.9"; equality
  // shows that both ways end in the same Currency.
  EXPECT_EQ(pizza.unitPrice, moeda("45.9"));
  EXPECT_EQ(pizza.totalPrice, moeda("98.3"));
  EXPECT_EQ(pizza.optionsPrice, moeda("6.5"));
  // The order's JSON has no key for this member, so what is checked is the value it holds when
  // nothing was read into it.
  EXPECT_FALSE(pizza.item_nao_vinculado);
  ASSERT_EQ(pizza.options.size(), 1u);
  EXPECT_EQ(pizza.options[0]->name, "Borda");
  // 0.0001 is one unit in the fourth decimal place. A reader that rounded to cents would give zero
  // here, though the other amounts in the text would still pass.
  EXPECT_EQ(pizza.options[0]->addition, moeda("0.0001")) << "four decimals kept";
  EXPECT_TRUE(p->items[1]->options.empty()) << "an item without options has an empty list";

  ASSERT_TRUE(p->total);
  EXPECT_EQ(p->total->orderAmount, moeda("105.28"));
  EXPECT_EQ(p->total->deliveryFee, moeda("7.99"));
  EXPECT_EQ(p->total->additionalFees, moeda("0.99"));

  ASSERT_TRUE(p->payments);
  EXPECT_EQ(p->payments->pending, moeda("105.28"));
  ASSERT_EQ(p->payments->methods.size(), 2u);
  const auto& dinheiro = *p->payments->methods[0];
  EXPECT_EQ(dinheiro.method, "CASH");
  ASSERT_TRUE(dinheiro.cash);
  EXPECT_EQ(dinheiro.cash->changeFor, moeda("150"));
  // A payment method carries just the sub-records that were sent: the CASH one has "cash" and no
  // "card", the CREDIT one has "card" and "wallet". Code that uses them has to test the pointer
  // first.
  EXPECT_FALSE(dinheiro.card);
  const auto& cartao = *p->payments->methods[1];
  ASSERT_TRUE(cartao.card && cartao.wallet);
  EXPECT_EQ(cartao.card->brand, "VISA");
  EXPECT_EQ(cartao.wallet->name, "GOOGLE_PAY");
  EXPECT_TRUE(cartao.prepaid);
  EXPECT_EQ(cartao.type, "ONLINE");

  ASSERT_EQ(p->benefits.size(), 1u);
  EXPECT_EQ(p->benefits[0]->target, "DELIVERY_FEE");
  ASSERT_EQ(p->benefits[0]->sponsorshipValues.size(), 2u);
  // Lists keep the order of the JSON array, so index 1 is the second sponsor, MERCHANT with 2.5.
  EXPECT_EQ(p->benefits[0]->sponsorshipValues[1]->name, "MERCHANT");
  EXPECT_EQ(p->benefits[0]->sponsorshipValues[1]->value, moeda("2.5"));
  ASSERT_EQ(p->additionalFees.size(), 1u);
  EXPECT_EQ(p->additionalFees[0]->type, "SMALL_ORDER_FEE");

  // The && stops at the first empty pointer, so each level is followed only after the one above it
  // is known to exist.
  ASSERT_TRUE(p->delivery && p->delivery->deliveryAddress && p->delivery->deliveryAddress->coordinates);
  EXPECT_EQ(p->delivery->deliveredBy, "MERCHANT");
  EXPECT_EQ(p->delivery->deliveryDateTime, "2026-12-19T13:50:00Z") << "kept as sent";
  EXPECT_EQ(p->delivery->deliveryAddress->complement, "ap 3");
  EXPECT_EQ(p->delivery->deliveryAddress->reference, "perto da praça");
  // Coordinates are floating-point values, not Currency, hence the comparison that allows for a
  // few units in the last place.
  EXPECT_DOUBLE_EQ(p->delivery->deliveryAddress->coordinates->latitude, -25.4431);
  ASSERT_TRUE(p->takeout && p->indoor && p->schedule);
  EXPECT_EQ(p->takeout->observations, "balcão");
  EXPECT_EQ(p->indoor->table, "12");
  // The same key name has two types: in the delivery part deliveryDateTime stays the text that was
  // sent, while here it is parsed into a QDateTime.
  EXPECT_EQ(p->indoor->deliveryDateTime, utc(2026, 12, 19, 14, 0, 0));
  EXPECT_EQ(p->schedule->deliveryDateTimeEnd, utc(2026, 12, 19, 19, 30, 0));
}

// Reading an order: each case a text and what it must give.
TEST(MerchantRegistros, PedidoCasos) {
  // One row per case, with its own check as a function. The lambdas return void, so an ASSERT
  // inside one is allowed, but it leaves only that lambda and the loop goes on to the next row.
  // The last row has a time without a zone: 10:00 must stay 10:00 in UTC, whatever zone the
  // machine runs in.
  struct Caso {
    const char* nome;
    QString json;
    std::function<void(const TMerchantPedido&)> confere;
  } casos[] = {
      {"sem entrega, retirada, mesa nem agenda",
       R"({"id":"a","orderType":"TAKEOUT","items":[{"name":"X","quantity":1}]})",
       [](const TMerchantPedido& p) {
         // A key that isn't in the text leaves its pointer empty; no empty record is made for it.
         EXPECT_FALSE(p.delivery);
         EXPECT_FALSE(p.takeout);
         EXPECT_FALSE(p.indoor);
         EXPECT_FALSE(p.schedule);
         EXPECT_FALSE(p.payments);
         EXPECT_TRUE(p.benefits.empty());
         // A missing date gives an invalid QDateTime, which has to be asked for with isValid().
         EXPECT_FALSE(p.createdAt.isValid());
         EXPECT_EQ(p.items.size(), 1u);
         EXPECT_TRUE(p.items[0]->options.empty());
       }},
      {"listas vazias", R"({"items":[],"benefits":[],"additionalFees":[],"payments":{"methods":[]}})",
       [](const TMerchantPedido& p) {
         EXPECT_TRUE(p.items.empty());
         EXPECT_TRUE(p.benefits.empty());
         EXPECT_TRUE(p.additionalFees.empty());
         // "payments" was sent, so the record exists even though its list of methods is empty.
         // This differs from the first case, where the key is missing and the pointer is empty.
         ASSERT_TRUE(p.payments);
         EXPECT_TRUE(p.payments->methods.empty());
       }},
      {"chaves em maiúsculas",
       R"({"ID":"b","DISPLAYID":"77","ORDERTYPE":"INDOOR","INDOOR":{"TABLE":"5","MODE":"TABLE"},
           "TOTAL":{"ORDERAMOUNT":12.3456},"CREATEDAT":"2026-01-02T03:04:05Z"})",
       [](const TMerchantPedido& p) {
         // Case is ignored at the inner levels too: TABLE and MODE are found inside INDOOR, and
         // ORDERAMOUNT inside TOTAL.
         EXPECT_EQ(p.id, "b");
         EXPECT_EQ(p.displayId, "77");
         ASSERT_TRUE(p.indoor);
         EXPECT_EQ(p.indoor->table, "5");
         EXPECT_EQ(p.indoor->mode, "TABLE");
         ASSERT_TRUE(p.total);
         EXPECT_EQ(p.total->orderAmount, moeda("12.3456"));
         EXPECT_EQ(p.createdAt, utc(2026, 1, 2, 3, 4, 5));
       }},
      {"nulos deixam o valor vazio",
       R"({"id":null,"delivery":null,"items":[null,{"name":"Y"}],"total":{"orderAmount":null},"isTest":null})",
       [](const TMerchantPedido& p) {
         EXPECT_TRUE(p.id.isEmpty());
         EXPECT_FALSE(p.delivery);
         // A null element is left out of the list instead of being kept as an empty pointer.
         // [null, {"name":"Y"}] gives one item, and Y moves to index 0, so positions can differ
         // from those in the JSON.
         ASSERT_EQ(p.items.size(), 1u);
         EXPECT_EQ(p.items[0]->name, "Y");
         // The null is inside "total", so the record itself exists and only its amount stays at
         // zero; "delivery": null, by contrast, leaves the pointer empty.
         ASSERT_TRUE(p.total);
         EXPECT_TRUE(p.total->orderAmount.Zero());
         EXPECT_FALSE(p.isTest);
       }},
      {"data sem fuso é UTC", R"({"createdAt":"2026-12-19T10:00:00"})",
       [](const TMerchantPedido& p) { EXPECT_EQ(p.createdAt, utc(2026, 12, 19, 10, 0, 0)); }},
  };
  for (const Caso& c : casos) {
    // Adds the case's name to failures reported inside the lambda, which otherwise would not tell
    // which row was running.
    SCOPED_TRACE(c.nome);
    const auto p = TMerchantPedido::FromJsonString(c.json);
    ASSERT_TRUE(p);
    c.confere(*p);
  }
}

// Texts that give no record or raise, for every top-level reader.
TEST(MerchantRegistros, TextosSemRegistroOuComErro) {
  // The readers return different record types, so each is wrapped to answer only whether a record
  // came back. That lets one loop hold them all to the same rules. The list also has the reader of
  // a single order item.
  const std::function<bool(const QString&)> leitores[] = {
      [](const QString& t) { return bool(TMerchantPedido::FromJsonString(t)); },
      [](const QString& t) { return bool(TMerchantStatus::FromJsonString(t)); },
      [](const QString& t) { return bool(TMerchantCredencial::JsonToClasse(t)); },
      [](const QString& t) { return bool(TMerchantPolling::FromJsonString(t)); },
      [](const QString& t) { return bool(TUserCode::jsonToClass(t)); },
      [](const QString& t) { return bool(UMerchantPedido::TItems::FromJsonString(t)); },
  };
  for (const auto& ler : leitores) {
    // A blank text or a JSON null, with or without spaces around it, is not an error: the reader
    // returns an empty pointer and raises nothing. Callers have to check the result before using
    // it.
    for (const char* nada : {"", "  ", "null", " null "}) EXPECT_FALSE(ler(QString::fromLatin1(nada))) << nada;
    // An empty object does give a record, with nothing filled in, so it is not the same as having
    // no record.
    EXPECT_TRUE(ler(QStringLiteral("{}")));
    // The bad texts are of three kinds: valid JSON that isn't an object ("[]", "42"), text that is
    // broken or cut short ("{\"id\":"), and a valid object followed by something else ("{} lixo").
    // The last one shows that the whole text must be consumed.
    for (const char* ruim : {"[1,2]", "[]", "\"texto\"", "42", "true", "nao e json", "{\"id\":", "{} lixo"}) {
      try {
        ler(QString::fromLatin1(ruim));
        // Reached only when the reader returned normally. An exception of another type isn't
        // caught here, so it would end the test as a failure.
        ADD_FAILURE() << "no error for " << ruim;
      } catch (const ErroConversaoJson& e) {
        // The full message is compared, and it must be the same for each reader and each kind of
        // bad text.
        EXPECT_STREQ(e.what(), "The input value is not a valid Object") << ruim;
      }
    }
  }
}

// A null or missing value is accepted, but a value of the wrong type or an unreadable date raises
// ErroConversaoJson, even deep inside the order. "2026-13-45T99:00:00Z" has the right shape and
// still fails, since its month, day and hour are out of range. The text "dez" is likewise not
// turned into a zero amount.
TEST(MerchantRegistros, ValoresInvalidosLevantamErro) {
  struct Caso {
    const char* json;
    const char* mensagem;  // a part of the error's message
  } casos[] = {
      {R"({"createdAt":"19/12/2026 10:00"})", "is not a valid date and time"},
      {R"({"schedule":{"deliveryDateTimeStart":"amanhã"}})", "is not a valid date and time"},
      {R"({"createdAt":"2026-13-45T99:00:00Z"})", "is not a valid date and time"},
      {R"({"delivery":"rua"})", "The input value is not a valid Object"},
      {R"({"items":[1]})", "The input value is not a valid Object"},
      {R"({"items":{"name":"x"}})", "items"},
      {R"({"total":{"orderAmount":"dez"}})", "orderAmount"},
      {R"({"id":12})", "id"},
  };
  for (const Caso& c : casos) {
    try {
      TMerchantPedido::FromJsonString(QString::fromUtf8(c.json));
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const ErroConversaoJson& e) {
      // Looks for a part of the message only, so the rest of its wording may change without
      // touching this table. The JSON and the message received are printed when the part isn't
      // found.
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << c.json << ": " << e.what();
    }
  }
}

TEST(MerchantRegistros, StatusCredencialEUserCode) {
  const auto s = TMerchantStatus::FromJsonString(QStringLiteral(
      R"({"Items":[{"operation":"delivery","salesChannel":"IFOOD","state":"CLOSED","available":false,
          "message":{"title":"Loja fechada","subtitle":"s","description":"d"},
          "reopenable":{"identifier":"r1","type":"UNAVAILABILITY","reopenable":true},
          "validations":[{"id":"v1","code":"is-connected","state":"ERROR","message":{"title":"Sem conexão"}}]}]})"));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->Items.size(), 1u);
  const auto& i = *s->Items[0];
  EXPECT_EQ(i.state, "CLOSED");
  // message and reopenable are optional records of the item, so both pointers are checked before
  // the lines below follow them.
  ASSERT_TRUE(i.message && i.reopenable);
  EXPECT_EQ(i.message->title, "Loja fechada");
  EXPECT_TRUE(i.reopenable->reopenable);
  ASSERT_EQ(i.validations.size(), 1u);
  ASSERT_TRUE(i.validations[0]->message);
  EXPECT_EQ(i.validations[0]->message->title, "Sem conexão");
  // The temporary result lives until the end of the full expression, so its list can be looked at
  // directly. An empty list still gives a record.
  EXPECT_TRUE(TMerchantStatus::FromJsonString(QStringLiteral("{\"Items\":[]}"))->Items.empty());

  const auto c = TMerchantCredencial::JsonToClasse(QStringLiteral(
      R"({"accessToken":"tok","refreshToken":"ref","expiresIn":21600,"scope":"merchant","token_type":"bearer"})"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->accessToken, "tok");
  EXPECT_EQ(c->expiresIn, 21600);
  // The key arrives as "token_type" and the member is Token_Type: the match ignores case, but the
  // underscore is part of the name.
  EXPECT_EQ(c->Token_Type, "bearer");
  EXPECT_EQ(c->scope, "merchant");

  const auto u = TUserCode::jsonToClass(QStringLiteral(
      R"({"userCode":"ABCD-1234","authorizationCodeVerifier":"ver","verificationUrl":"https://portal/",
          "verificationUrlComplete":"https://portal/?c=ABCD-1234","expiresIn":600})"));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->userCode, "ABCD-1234");
  EXPECT_EQ(u->authorizationCodeVerifier, "ver");
  EXPECT_EQ(u->verificationUrlComplete, "https://portal/?c=ABCD-1234");
  EXPECT_EQ(u->expiresIn, 600);
}

// Events: the metadata's three flags read anything but a Boolean as false,
// and the list stays readable.
TEST(MerchantRegistros, EventosComMetadadosDeTiposDiversos) {
  // The four events vary the metadata: flags sent as text, object and array; flags sent as true,
  // number and null; keys in lower case; and no metadata. One odd flag must not raise, since that
  // would lose the other events of the same answer.
  const auto l = TMerchantPolling::FromJsonString(QStringLiteral(R"({"items":[
      {"id":"e1","code":"CAN","fullCode":"CANCELLED","orderId":"o1","correlationId":"k1",
       "createdAt":"2026-12-19T12:00:00.000Z",
       "metaData":{"CANCEL_CODE":"501","PAYMENT_TYPE":{"x":1},"TIMEOUT_EVENT":[true],"CANCEL_ORIGIN":"RESTAURANT",
                   "CANCEL_REASON":"Sem entregador","CANCEL_STAGE":"PREPARING","CANCEL_USER":"u",
                   "CANCELLATION_REQUESTED_EVENT_ID":"e0",
                   "CANCELLATION_OCCURRENCE":{"CONSUMER":{"FINANCIAL_OCCURRENCE":"NONE","PAYMENT_TYPE":"ONLINE"},
                                              "RESTAURANT":{"FINANCIAL_OCCURRENCE":"CHARGE"}}}},
      {"id":"e2","fullCode":"PLACED","metaData":{"CANCEL_CODE":true,"PAYMENT_TYPE":1,"TIMEOUT_EVENT":null}},
      {"id":"e3","fullCode":"CONFIRMED","metaData":{"cancel_code":false,"timeout_event":true}},
      {"id":"e4","fullCode":"CONFIRMED"}]})"));
  ASSERT_TRUE(l);
  ASSERT_EQ(l->items.size(), 4u);
  const auto& e1 = *l->items[0];
  EXPECT_EQ(e1.fullCode, "CANCELLED");
  EXPECT_EQ(e1.orderId, "o1");
  EXPECT_EQ(e1.createdAt, utc(2026, 12, 19, 12, 0, 0));
  ASSERT_TRUE(e1.metaData);
  // A value being present is not enough to set the flag: the text "501" gives false, as do the
  // object in PAYMENT_TYPE and the array in TIMEOUT_EVENT. The code "501" itself is not kept in
  // this member.
  EXPECT_FALSE(e1.metaData->CANCEL_CODE);
  EXPECT_FALSE(e1.metaData->PAYMENT_TYPE);
  EXPECT_FALSE(e1.metaData->TIMEOUT_EVENT);
  EXPECT_EQ(e1.metaData->CANCEL_REASON, "Sem entregador");
  EXPECT_EQ(e1.metaData->CANCELLATION_REQUESTED_EVENT_ID, "e0");
  ASSERT_TRUE(e1.metaData->CANCELLATION_OCCURRENCE);
  const auto& oc = *e1.metaData->CANCELLATION_OCCURRENCE;
  ASSERT_TRUE(oc.CONSUMER && oc.RESTAURANT);
  EXPECT_FALSE(oc.LOGISTIC);
  // Inside an occurrence PAYMENT_TYPE is a text, while the member of the same name directly in the
  // metadata is a flag.
  EXPECT_EQ(oc.CONSUMER->PAYMENT_TYPE, "ONLINE");
  EXPECT_EQ(oc.RESTAURANT->FINANCIAL_OCCURRENCE, "CHARGE");
  ASSERT_TRUE(l->items[1]->metaData);
  EXPECT_TRUE(l->items[1]->metaData->CANCEL_CODE);
  // The number 1 is not taken as true; only a JSON Boolean can set the flag.
  EXPECT_FALSE(l->items[1]->metaData->PAYMENT_TYPE);
  EXPECT_FALSE(l->items[1]->metaData->TIMEOUT_EVENT);
  ASSERT_TRUE(l->items[2]->metaData);
  EXPECT_TRUE(l->items[2]->metaData->TIMEOUT_EVENT) << "keys without regard to case";
  // An event without "metaData" has an empty pointer, so code that handles events must test it
  // before reading any flag.
  EXPECT_FALSE(l->items[3]->metaData);

  const auto vazia = TMerchantPolling::FromJsonString(QStringLiteral("{\"items\":[]}"));
  ASSERT_TRUE(vazia);
  EXPECT_TRUE(vazia->items.empty());
}

// Written, the keys are in lowerCamel; read back, the record is the same.
TEST(MerchantRegistros, EscritoELidoDeNovoEIgual) {
  const auto p = TMerchantPedido::FromJsonString(QString::fromUtf8(kPedidoCompleto));
  ASSERT_TRUE(p);
  const QString escrito = p->ToJsonString();
  const auto lido = TMerchantPedido::FromJsonString(escrito);
  ASSERT_TRUE(lido);
  // Comparing the two texts covers every written field at once, but a field that was never written
  // would be absent from both and go unnoticed. The checks that follow therefore compare some
  // values with the first record or with a literal.
  EXPECT_EQ(lido->ToJsonString(), escrito);
  EXPECT_EQ(lido->total->orderAmount, p->total->orderAmount);
  EXPECT_EQ(lido->createdAt, p->createdAt);
  EXPECT_EQ(lido->items[0]->options[0]->addition, moeda("0.0001"));
  // Parsed with the JSON library directly because its key lookup is case-sensitive. The record
  // readers ignore case and would accept a wrongly spelled capital.
  const nlohmann::json j = nlohmann::json::parse(escrito.toStdString());
  for (const char* chave : {"displayId", "orderType", "preparationStartDateTime", "additionalFees", "isTest"})
    EXPECT_TRUE(j.contains(chave)) << chave;
  // Keys the record doesn't know are dropped on reading, so the written text is not a full copy of
  // what was received.
  EXPECT_FALSE(j.contains("desconhecido"));
  // Dates are written in UTC with three digits of milliseconds and a Z, so the 250 ms survive the
  // round trip.
  EXPECT_EQ(j["createdAt"], "2026-12-19T13:05:10.250Z");

  const auto e = TMerchantPolling::FromJsonString(QStringLiteral(
      R"({"items":[{"id":"e1","metaData":{"CANCEL_CODE":true,"CANCELLATION_OCCURRENCE":{"LOGISTIC":{"PAYMENT_TYPE":"X"}}}}]})"));
  ASSERT_TRUE(e);
  // Covers the metadata, whose upper-case member names are also changed on writing. It comes back
  // intact because reading ignores case.
  const auto e2 = TMerchantPolling::FromJsonString(e->ToJsonString());
  ASSERT_TRUE(e2);
  EXPECT_EQ(e2->ToJsonString(), e->ToJsonString());
  ASSERT_TRUE(e2->items[0]->metaData && e2->items[0]->metaData->CANCELLATION_OCCURRENCE);
  EXPECT_TRUE(e2->items[0]->metaData->CANCEL_CODE);
  EXPECT_EQ(e2->items[0]->metaData->CANCELLATION_OCCURRENCE->LOGISTIC->PAYMENT_TYPE, "X");

  const auto c = TMerchantCredencial::JsonToClasse(QStringLiteral(R"({"accessToken":"a","expiresIn":5,"Token_Type":"b"})"));
  ASSERT_TRUE(c);
  const QString ct = c->ClasseToString();
  // Only the first letter is lowered: Token_Type becomes "token_Type", not "token_type". It still
  // reads back into the same member, which the next check relies on.
  EXPECT_TRUE(ct.contains(QStringLiteral("\"token_Type\":\"b\""))) << ct.toStdString();
  EXPECT_EQ(TMerchantCredencial::JsonToClasse(ct)->ClasseToString(), ct);

  // An order with nothing filled in has empty pointers, empty lists and invalid dates. Writing
  // must cope with each of them and produce a text that the reader accepts and that is written the
  // same way again.
  const auto vazio = TMerchantPedido::FromJsonString(QStringLiteral("{}"));
  ASSERT_TRUE(vazio);
  EXPECT_EQ(TMerchantPedido::FromJsonString(vazio->ToJsonString())->ToJsonString(), vazio->ToJsonString());
}

}  // namespace
