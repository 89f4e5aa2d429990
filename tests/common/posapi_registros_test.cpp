// The older POS API's records read from and written to JSON: keys in any case,
// missing and null members, values that are not objects, the nested records
// a record makes for itself, and orders that come back the same.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <functional>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "common/IFoodRegistros.h"

using nlohmann::json;
using namespace UPosAPIRetornoPedido;

namespace {

// An order with every part, as iFood sends one.
json pedidoCompleto() {
  // nlohmann reads a brace list of pairs that each start with a string as an object, so the lists
  // need json::array to stay arrays even with one entry. Items, payments and benefits hold one
  // entry each, which the cases reach as [0]. The amounts agree: 40.1234 times 1.5 is 60.1851, and
  // with the 5.5 fee 65.6851.
  return json{
      {"createdAt", "2026-12-19T13:00:00.000Z"},
      {"customer",
       {{"id", "1234567"}, {"name", "Ana"}, {"ordersCountOnRestaurant", 3}, {"phone", "0800"},
        {"taxPayerIdentificationNumber", "12345678909"}}},
      {"deliveryAddress",
       {{"city", "Fortaleza"}, {"coordinates", {{"latitude", -3.75}, {"longitude", -38.5}}}, {"country", "BR"},
        {"formattedAddress", "Rua A, 10"}, {"neighborhood", "Centro"}, {"postalCode", "60000000"},
        {"reference", "praça"}, {"state", "CE"}, {"streetName", "Rua A"}, {"streetNumber", "10"},
        {"complement", "ap 1"}}},
      {"deliveryDateTime", "2026-12-19T18:30:00.000Z"},
      {"deliveryFee", 5.5},
      {"id", "id-1"},
      {"isTest", true},
      {"items",
       json::array({{{"addition", 0},
                     {"discount", 0},
                     {"externalCode", "PZ"},
                     {"externalId", "ext-1"},
                     {"id", "it-1"},
                     {"name", "Pizza"},
                     {"price", 40.1234},
                     {"quantity", 1.5},
                     {"subItemsPrice", 2},
                     {"totalPrice", 60.1851},
                     {"subItems",
                      json::array({{{"addition", 0}, {"discount", 0}, {"id", "s-1"}, {"name", "1/2 Atum"},
                                    {"price", 2}, {"quantity", 1}, {"totalPrice", 2},
                                    {"subItems", json::array({{{"name", "Borda"}, {"price", 1}}})},
                                    {"observations", "bem"}, {"externalCode", ""}}})},
                     {"observations", "sem sal"}}})},
      {"localizer", {{"id", "loc"}}},
      {"merchant",
       {{"address", {{"city", "Fortaleza"}, {"postalCode", "60111000"}}}, {"id", "m-1"}, {"name", "Loja"},
        {"shortId", "42"}}},
      {"payments", json::array({{{"changeFor", 100}, {"code", "CASH"}, {"name", "DINHEIRO"}, {"prepaid", false},
                                 {"value", 62}, {"collector", "MERCHANT"}, {"transaction", "t"}, {"issuer", "i"}}})},
      {"preparationStartDateTime", "2026-12-19T13:05:00.000Z"},
      {"preparationTimeInSeconds", 600},
      {"reference", "ref-1"},
      {"scheduled", true},
      {"shortReference", "7788"},
      {"subTotal", 60.1851},
      {"totalPrice", 65.6851},
      {"type", "DELIVERY"},
      {"deliveryMethod",
       {{"mode", "DELIVERY"}, {"id", "dm"}, {"maxTime", 50}, {"deliveredBy", "IFOOD"}, {"value", 5}, {"minTime", 30}}},
      {"benefits", json::array({{{"sponsorshipValues", {{"IFOOD", 2.5}, {"MERCHANT", 1}}},
                                 {"target", "CART"},
                                 {"targetId", "x"},
                                 {"value", 3.5}}})},
      {"additionalFees", {{"values", json::array({{{"type", "SMALL_ORDER_FEE"}, {"value", 3}}})}, {"total", 3}}},
  };
}

// Goes through text so that the cases meet the same parser as a real answer. Gives a null pointer
// for the text null and lets ErroConversaoJson through to the caller.
std::unique_ptr<TPosAPIPedido> ler(const json& j) { return TPosAPIPedido::FromJsonString(QString::fromStdString(j.dump())); }

// A table of cases: each one alters its own copy of the full order, has it read, and checks the
// record that comes out.
TEST(PosAPIRegistros, OrdersReadAsTheirMembersSay) {
  struct Caso {
    const char* nome;
    // Edits the JSON before it is turned into text; an empty body leaves the full order as it is.
    std::function<void(json&)> mudar;
    // Receives a record already known to exist. An ASSERT in here leaves only this function, so
    // the loop still goes on to the next case.
    std::function<void(const TPosAPIPedido&)> conferir;
  };
  const std::vector<Caso> casos{
      {"every member", [](json&) {},
       [](const TPosAPIPedido& p) {
         EXPECT_EQ(p.reference, "ref-1");
         EXPECT_EQ(p.shortReference, "7788");
         // The raw value counts ten-thousandths: 5.5 is 55000, and 60.1851 is 601851 with nothing
         // rounded away.
         EXPECT_EQ(p.deliveryFee, dfe::Currency::DeBruto(55000));
         EXPECT_EQ(p.subTotal, dfe::Currency::DeBruto(601851));  // four decimals kept
         EXPECT_EQ(p.deliveryDateTime, QDateTime(QDate(2026, 12, 19), QTime(18, 30), QTimeZone::utc()));
         EXPECT_EQ(p.preparationTimeInSeconds, 600);
         EXPECT_TRUE(p.scheduled);
         EXPECT_TRUE(p.isTest);
         // The size is asserted before the entry is touched, because indexing an empty list would
         // crash the run instead of failing the check.
         ASSERT_EQ(p.items.size(), 1u);
         EXPECT_EQ(p.items[0]->quantity, dfe::Currency::DeBruto(15000));
         ASSERT_EQ(p.items[0]->subItems.size(), 1u);
         // Three levels deep: Pizza holds 1/2 Atum, which holds Borda. A reader that stopped after
         // the first level of subItems would fail here.
         ASSERT_EQ(p.items[0]->subItems[0]->subItems.size(), 1u);  // complements of a complement
         EXPECT_EQ(p.items[0]->subItems[0]->subItems[0]->name, "Borda");
         ASSERT_TRUE(p.deliveryAddress && p.deliveryAddress->coordinates);
         EXPECT_DOUBLE_EQ(p.deliveryAddress->coordinates->latitude, -3.75);
         ASSERT_TRUE(p.merchant && p.merchant->address);
         EXPECT_EQ(p.merchant->address->postalCode, "60111000");
         ASSERT_EQ(p.payments.size(), 1u);
         EXPECT_EQ(p.payments[0]->changeFor, dfe::Currency::DeInteiro(100));
         EXPECT_EQ(p.deliveryMethod->deliveredBy, "IFOOD");
         ASSERT_EQ(p.benefits.size(), 1u);
         // The two sponsors have different amounts, 2.5 and 1, so values swapped between the
         // members would show.
         EXPECT_EQ(p.benefits[0]->sponsorshipValues->IFOOD, dfe::Currency::DeBruto(25000));
         EXPECT_EQ(p.benefits[0]->sponsorshipValues->MERCHANT, dfe::Currency::DeInteiro(1));
         ASSERT_TRUE(p.additionalFees);
         EXPECT_EQ(p.additionalFees->total, dfe::Currency::DeInteiro(3));
         ASSERT_EQ(p.additionalFees->values.size(), 1u);
         EXPECT_EQ(p.additionalFees->values[0]->type, "SMALL_ORDER_FEE");
       }},
      {"keys in capitals",
       [](json& j) {
         // JSON keys are case-sensitive, so without the erase both spellings would sit in the
         // object and the check could not tell which one was read.
         j.erase("shortReference");
         j["SHORTREFERENCE"] = "9999";
         j.erase("deliveryMethod");
         // The assignment replaces the whole nested object, which shows that case is ignored
         // inside nested records too, with capitals and mixed case side by side.
         j["DELIVERYMETHOD"] = {{"DELIVEREDBY", "MERCHANT"}, {"Mode", "TAKEOUT"}};
         // Lower case here meets members declared in capitals, the opposite direction from the
         // keys above.
         j["benefits"][0]["sponsorshipValues"] = {{"ifood", 1}, {"merchant", 2}};
       },
       [](const TPosAPIPedido& p) {
         EXPECT_EQ(p.shortReference, "9999");
         EXPECT_EQ(p.deliveryMethod->deliveredBy, "MERCHANT");
         EXPECT_EQ(p.deliveryMethod->mode, "TAKEOUT");
         EXPECT_EQ(p.benefits[0]->sponsorshipValues->IFOOD, dfe::Currency::DeInteiro(1));
         EXPECT_EQ(p.benefits[0]->sponsorshipValues->MERCHANT, dfe::Currency::DeInteiro(2));
       }},
      {"no additionalFees, no items", [](json& j) {
         // A missing record leaves a null pointer and a missing list an empty one. The payments,
         // left untouched, must still be read.
         j.erase("additionalFees");
         j.erase("items");
       },
       [](const TPosAPIPedido& p) {
         EXPECT_FALSE(p.additionalFees);
         EXPECT_TRUE(p.items.empty());
         EXPECT_EQ(p.payments.size(), 1u);
       }},
      {"null members keep their empty values",
       [](json& j) {
         // One member of each kind is set to null: record, list, text, amount and date. The key
         // stays present, so this is a different path from a missing key, yet it must end in the
         // same empty values and must not throw.
         for (const char* k : {"additionalFees", "items", "customer", "reference", "deliveryFee", "deliveryDateTime"})
           j[k] = nullptr;
       },
       [](const TPosAPIPedido& p) {
         EXPECT_FALSE(p.additionalFees);
         EXPECT_TRUE(p.items.empty());
         EXPECT_FALSE(p.customer);
         EXPECT_TRUE(p.reference.isEmpty());
         EXPECT_TRUE(p.deliveryFee.Zero());
         // A QDateTime has no null pointer to tell that nothing came; being invalid is its empty
         // state.
         EXPECT_FALSE(p.deliveryDateTime.isValid());
       }},
      {"empty lists", [](json& j) {
         j["items"] = json::array();
         j["payments"] = json::array();
         j["benefits"] = json::array();
       },
       [](const TPosAPIPedido& p) {
         EXPECT_TRUE(p.items.empty());
         EXPECT_TRUE(p.payments.empty());
         EXPECT_TRUE(p.benefits.empty());
       }},
      {"an address without coordinates and a merchant without address still have them",
       [](json& j) {
         // Only the inner part goes; the address and the merchant around it are still sent and
         // read.
         j["deliveryAddress"].erase("coordinates");
         j["merchant"].erase("address");
       },
       [](const TPosAPIPedido& p) {
         ASSERT_TRUE(p.deliveryAddress->coordinates);
         // The coordinates come from the address's own construction, so latitude 0 here means that
         // nothing was read, not a place on the equator.
         EXPECT_DOUBLE_EQ(p.deliveryAddress->coordinates->latitude, 0);
         ASSERT_TRUE(p.merchant->address);
         EXPECT_TRUE(p.merchant->address->postalCode.isEmpty());
       }},
      {"unknown members and a date with an offset",
       [](json& j) {
         // A member the record does not know is skipped without an error, so a new field in the
         // answer does not stop the order.
         j["novidade"] = {{"x", 1}};
         // 15:30 at three hours behind UTC is 18:30 UTC, the same instant the full order gives
         // with a Z.
         j["deliveryDateTime"] = "2026-12-19T15:30:00-03:00";
       },
       [](const TPosAPIPedido& p) {
         EXPECT_EQ(p.deliveryDateTime, QDateTime(QDate(2026, 12, 19), QTime(18, 30), QTimeZone::utc()));
       }},
  };
  for (const Caso& c : casos) {
    // Adds the case's name to any failure below, since all the cases share the same source lines.
    SCOPED_TRACE(c.nome);
    // Built anew on each pass, so no case sees the changes of the one before.
    json j = pedidoCompleto();
    c.mudar(j);
    const auto p = ler(j);
    // The check function takes a reference, so a null pointer must stop the test before it is
    // dereferenced.
    ASSERT_TRUE(p);
    c.conferir(*p);
  }
}

TEST(PosAPIRegistros, TextsThatAreNoOrderGiveNoneOrTheConversionError) {
  // Empty text, blanks and null mean that there is no order: the result is a null pointer, and
  // nothing is thrown.
  for (const char* nada : {"", "  ", "null"}) EXPECT_FALSE(TPosAPIPedido::FromJsonString(nada)) << nada;
  // Valid JSON of another kind and text that is not JSON at all end in the same exception with the
  // same message, so callers have one error to handle.
  for (const char* ruim : {"[]", "[{}]", "\"texto\"", "12", "true", "{nao json"}) {
    // Written out instead of EXPECT_THROW because the message is checked as well as the type.
    try {
      (void)TPosAPIPedido::FromJsonString(ruim);
      // Reached only when the call returned normally, which is the failure here.
      ADD_FAILURE() << ruim;
    } catch (const ErroConversaoJson& e) {
      EXPECT_STREQ(e.what(), "The input value is not a valid Object") << ruim;
    }
  }
  // Members of the wrong kind stop the reading too.
  struct Caso {
    const char* chave;
    json valor;
  };
  // Each value has the wrong shape for its member: a list for a record, an object for a list, a
  // list of numbers where entries must be objects, a comma decimal as text, a word for a boolean
  // and a word for a date. Unlike null, none of them falls back to the empty value.
  for (const Caso& c : {Caso{"customer", json::array()}, Caso{"items", json::object()}, Caso{"items", json{1, 2}},
                        Caso{"deliveryFee", "5,00"}, Caso{"scheduled", "sim"}, Caso{"createdAt", "ontem"},
                        Caso{"additionalFees", json::array()}}) {
    // A full, valid order with one member spoiled, so the exception can come only from that
    // member.
    json j = pedidoCompleto();
    j[c.chave] = c.valor;
    EXPECT_THROW(ler(j), ErroConversaoJson) << c.chave << " " << c.valor.dump();
  }
  // A part read on its own follows the same rules.
  EXPECT_FALSE(TItems::FromJsonString("null"));
  EXPECT_THROW(TItems::FromJsonString("[]"), ErroConversaoJson);
  // The capital key is matched here too, 1.5 becomes 15000 raw, and the values that were not sent
  // give an empty list.
  const auto taxas = TadditionalFees::FromJsonString("{\"TOTAL\":1.5}");
  ASSERT_TRUE(taxas);
  EXPECT_EQ(taxas->total, dfe::Currency::DeBruto(15000));
  EXPECT_TRUE(taxas->values.empty());
}

TEST(PosAPIRegistros, AnOrderWrittenAndReadAgainIsTheSame) {
  const auto p = ler(pedidoCompleto());
  ASSERT_TRUE(p);
  // The order as sent has no such member, so it is set by hand to see it go out and come back.
  p->items[0]->item_nao_vinculado = true;  // the import's own mark travels too
  const QString texto = p->ToJsonString();
  // Parsed with plain nlohmann, whose lookup is case-sensitive. The records' own reader ignores
  // case and would hide a key written with the wrong capitals.
  const json escrito = json::parse(texto.toStdString());
  // Keys as declared with the first letter lowered.
  for (const char* k : {"shortReference", "deliveryMethod", "additionalFees", "preparationTimeInSeconds", "isTest"})
    EXPECT_TRUE(escrito.contains(k)) << k;
  EXPECT_EQ(escrito["items"][0]["item_nao_vinculado"], true);
  // Dates go out in UTC with milliseconds and a Z, the form in which the order gave them.
  EXPECT_EQ(escrito["deliveryDateTime"], "2026-12-19T18:30:00.000Z");
  EXPECT_DOUBLE_EQ(escrito["subTotal"].get<double>(), 60.1851);
  const auto de_novo = TPosAPIPedido::FromJsonString(texto);
  ASSERT_TRUE(de_novo);
  // Equal texts cover all written members at once. A member lost in the first reading would be
  // missing from both texts, though, so this cannot replace the checks by name.
  EXPECT_EQ(de_novo->ToJsonString(), texto);
  EXPECT_TRUE(de_novo->items[0]->item_nao_vinculado);
  EXPECT_EQ(de_novo->benefits[0]->sponsorshipValues->IFOOD, dfe::Currency::DeBruto(25000));
  // An empty order writes its nested records made at creation, and no others.
  TDeliveryAddress endereco;
  EXPECT_TRUE(json::parse(endereco.ToJsonString().toStdString()).contains("coordinates"));
  TMerchant loja;
  EXPECT_TRUE(json::parse(loja.ToJsonString().toStdString()).contains("address"));
  TPosAPIPedido vazio;
  const json v = json::parse(vazio.ToJsonString().toStdString());
  // A null record is left out instead of being written as null, while an empty list is still
  // written, as [].
  EXPECT_FALSE(v.contains("customer"));
  EXPECT_FALSE(v.contains("additionalFees"));
  EXPECT_EQ(v["items"], json::array());
}

// The parts both APIs send alike are read by one record each, yet every API
// keeps a type of its own and its own start: the POS API's address and store
// hold their parts from creation, the merchant API's none until read.
TEST(PosAPIRegistros, ThePartsBothApisShareReadAlikeAndStayApart) {
  // Checked at compile time: if one API's type became an alias of the other's, the build would
  // stop here.
  static_assert(!std::is_same_v<TDeliveryAddress, UMerchantPedido::TDeliveryAddress>);
  static_assert(!std::is_same_v<TMerchant, UMerchantPedido::TMerchant>);
  // The names do not line up: the merchant's TadditionalFees is a single fee and matches the POS
  // API's TValues, not its TadditionalFees, which holds a total and a list.
  static_assert(!std::is_same_v<TValues, UMerchantPedido::TadditionalFees>);
  // CITY is in capitals to show that both readers ignore case in the shared fields.
  const json endereco{{"CITY", "Fortaleza"},      {"coordinates", {{"latitude", -3.75}, {"longitude", -38.5}}},
                      {"neighborhood", "Centro"}, {"postalCode", "60111000"},
                      {"reference", "portão azul"}, {"streetName", "Rua A"},
                      {"streetNumber", "10"},     {"complement", "ap 2"}};
  const QString texto = QString::fromStdString(endereco.dump());
  const auto pos = TDeliveryAddress::FromJsonString(texto);
  const auto merchant = UMerchantPedido::TDeliveryAddress::FromJsonString(texto);
  ASSERT_TRUE(pos && merchant && pos->coordinates && merchant->coordinates);
  // The casts to the shared base let two unrelated types sit in one list, so the same checks run
  // on both. The pointers only borrow; pos and merchant keep ownership.
  for (const auto* e : {static_cast<const IFoodComum::CamposEnderecoEntrega*>(pos.get()),
                        static_cast<const IFoodComum::CamposEnderecoEntrega*>(merchant.get())}) {
    EXPECT_EQ(e->city, "Fortaleza");
    EXPECT_EQ(e->reference, QStringLiteral("portão azul"));
    EXPECT_EQ(e->complement, "ap 2");
    EXPECT_EQ(e->streetNumber, "10");
  }
  EXPECT_DOUBLE_EQ(merchant->coordinates->longitude, pos->coordinates->longitude);
  // With the same input both write the same text, so neither type adds a key of its own to the
  // address.
  EXPECT_EQ(pos->ToJsonString(), merchant->ToJsonString());

  // Freshly constructed records, with nothing read, show where the two APIs differ in what they
  // start with.
  EXPECT_TRUE(TDeliveryAddress().coordinates);
  EXPECT_TRUE(TMerchant().address);
  EXPECT_FALSE(UMerchantPedido::TDeliveryAddress().coordinates);
  EXPECT_FALSE(UMerchantPedido::TMerchant().address);
  // The merchant API's null address is left out of the text as well.
  const json semPartes = json::parse(UMerchantPedido::TMerchant().ToJsonString().toStdString());
  EXPECT_FALSE(semPartes.contains("address"));

  // A line's shared fields, with what each API adds: a currency quantity
  // against a whole one.
  const QString linha = QStringLiteral(
      R"({"id":"p-1","name":"Pizza","price":30.5,"externalCode":"PZ","quantity":2,"observations":"sem cebola"})");
  // Both APIs read the same line, so a difference in the results comes from the types and not from
  // the input.
  const auto item = TItems::FromJsonString(linha);
  const auto itemMerchant = UMerchantPedido::TItems::FromJsonString(linha);
  ASSERT_TRUE(item && itemMerchant);
  for (const auto* l : {static_cast<const IFoodComum::CamposLinha*>(item.get()),
                        static_cast<const IFoodComum::CamposLinha*>(itemMerchant.get())}) {
    EXPECT_EQ(l->id, "p-1");
    EXPECT_EQ(l->name, "Pizza");
    EXPECT_EQ(l->price, dfe::Currency::DeBruto(305000));
    EXPECT_EQ(l->externalCode, "PZ");
    // The line does not carry this mark, so it must stay false after reading.
    EXPECT_FALSE(l->item_nao_vinculado);
  }
  // The same 2 becomes 20000 raw as a currency and stays a plain 2 in the merchant's type.
  EXPECT_EQ(item->quantity, dfe::Currency::DeBruto(20000));
  EXPECT_EQ(itemMerchant->quantity, 2);
  EXPECT_EQ(item->observations, itemMerchant->observations);

  // One fee: an entry of the POS API's fee list, a list entry of the merchant's.
  const auto taxa = TValues::FromJsonString(QStringLiteral(R"({"type":"SMALL_ORDER_FEE","value":1.99})"));
  const auto taxaMerchant =
      UMerchantPedido::TadditionalFees::FromJsonString(QStringLiteral(R"({"type":"SMALL_ORDER_FEE","value":1.99})"));
  ASSERT_TRUE(taxa && taxaMerchant);
  EXPECT_EQ(taxa->value, taxaMerchant->value);
  EXPECT_EQ(taxa->type, taxaMerchant->type);
}

// The credential has its own pair of calls, JsonToClasse and ClasseToString, but follows the
// orders' rules: null gives no object and a list throws.
TEST(PosAPIRegistros, TheTokenAnswer) {
  const auto c = TPosAPICredencial::JsonToClasse(
      "{\"access_token\":\"abc\",\"token_type\":\"bearer\",\"expires_in\":3600,\"scope\":\"order\",\"jti\":\"x\"}");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Access_Token, "abc");
  EXPECT_EQ(c->Token_Type, "bearer");
  EXPECT_EQ(c->Expires_In, 3600);
  EXPECT_EQ(c->Scope, "order");
  // Reads back what the class itself wrote, so the keys it writes must be ones it can read.
  const auto de_novo = TPosAPICredencial::JsonToClasse(c->ClasseToString());
  ASSERT_TRUE(de_novo);
  EXPECT_EQ(de_novo->Access_Token, "abc");
  EXPECT_EQ(de_novo->Expires_In, 3600);
  EXPECT_FALSE(TPosAPICredencial::JsonToClasse("null"));
  EXPECT_THROW(TPosAPICredencial::JsonToClasse("[]"), ErroConversaoJson);
  // 1e300 is a valid JSON number but fits no built-in integer type, so the reader must refuse it
  // instead of storing a meaningless lifetime.
  EXPECT_THROW(TPosAPICredencial::JsonToClasse("{\"expires_in\":1e300}"), ErroConversaoJson);
}

}  // namespace
