#pragma once
// The older iFood POS API's messages as typed records: the order with all its
// parts (namespace UPosAPIRetornoPedido) and the token answer
// (UPosAPICredencial). The merchant API's records are in
// common/MerchantRegistros.h (included here); several carry the same names
// with other fields, each set in its own namespace. The parts both APIs send
// alike (coordinates, addresses, the store, a discount, a fee; the customer's
// and the lines' common fields) are written once in
// common/RegistrosIFoodComuns.h, a type of their own for each API.
//
// The records map themselves the way the merchant records do (RegistroJson,
// common/CamposObjeto.h): FromJsonString / ToJsonString (JsonToClasse /
// ClasseToString for the token answer); none for an empty text or null;
// "The input value is not a valid Object" (ErroConversaoJson) for anything
// but a JSON object; keys matched without regard to case, written with the
// first letter lowered; a missing key leaves the field empty; dates ISO 8601
// in UTC; money Currency with four decimals from JSON numbers.
//
// A delivery address holds its coordinates and a merchant its address from
// the start, so a reader never meets a missing one.
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

#include "common/CamposObjeto.h"
#include "common/MerchantRegistros.h"
#include "common/RegistrosIFoodComuns.h"
#include "platform/money/Currency.h"

namespace UPosAPIRetornoPedido {


class TCustomer : public RegistroJson<TCustomer>, public IFoodComum::CamposCliente {
 public:
  QString phone;
  QString taxPayerIdentificationNumber;  // the customer's CPF

  void DescreverCampos(DescritorCampos& d) override {
    DescreverCliente(d);
    d.campo(QStringLiteral("phone"), phone);
    d.campo(QStringLiteral("taxPayerIdentificationNumber"), taxPayerIdentificationNumber);
  }
};

using TCoordinates = IFoodComum::TCoordinates<IFoodComum::ApiPosAPI>;
using TDeliveryAddress = IFoodComum::TDeliveryAddress<IFoodComum::ApiPosAPI>;

// What an item and its sub-items carry alike in this API (a currency quantity).
class CamposLinhaPosAPI : public IFoodComum::CamposLinha {
 public:
  dfe::Currency addition;
  dfe::Currency discount;
  dfe::Currency quantity;
  dfe::Currency totalPrice;
  QString observations;

 protected:
  void DescreverLinhaPosAPI(DescritorCampos& d) {
    DescreverLinha(d);
    d.campo(QStringLiteral("addition"), addition);
    d.campo(QStringLiteral("discount"), discount);
    d.campo(QStringLiteral("quantity"), quantity);
    d.campo(QStringLiteral("totalPrice"), totalPrice);
    d.campo(QStringLiteral("observations"), observations);
  }
};

// A complement or flavour of an item (and its own complements).
class TSubItems : public RegistroJson<TSubItems>, public CamposLinhaPosAPI {
 public:
  std::vector<std::unique_ptr<TSubItems>> subItems;

  void DescreverCampos(DescritorCampos& d) override {
    DescreverLinhaPosAPI(d);
    d.campo(QStringLiteral("subItems"), subItems);
  }
};

// An ordered product (price: the unit price).
class TItems : public RegistroJson<TItems>, public CamposLinhaPosAPI {
 public:
  QString externalId;
  dfe::Currency subItemsPrice;
  std::vector<std::unique_ptr<TSubItems>> subItems;

  void DescreverCampos(DescritorCampos& d) override {
    DescreverLinhaPosAPI(d);
    d.campo(QStringLiteral("externalId"), externalId);
    d.campo(QStringLiteral("subItemsPrice"), subItemsPrice);
    d.campo(QStringLiteral("subItems"), subItems);
  }
};

class TPayments : public RegistroJson<TPayments> {
 public:
  dfe::Currency changeFor;  // cash: what the customer hands over
  QString code;             // iFood's payment code
  QString name;             // "DINHEIRO" for cash
  bool prepaid = false;     // paid online
  dfe::Currency value;
  QString collector;
  QString transaction;
  QString issuer;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("changeFor"), changeFor);
    d.campo(QStringLiteral("code"), code);
    d.campo(QStringLiteral("name"), name);
    d.campo(QStringLiteral("prepaid"), prepaid);
    d.campo(QStringLiteral("value"), value);
    d.campo(QStringLiteral("collector"), collector);
    d.campo(QStringLiteral("transaction"), transaction);
    d.campo(QStringLiteral("issuer"), issuer);
  }
};

class TLocalizer : public RegistroJson<TLocalizer> {
 public:
  QString id;

  void DescreverCampos(DescritorCampos& d) override { d.campo(QStringLiteral("id"), id); }
};

using TAddress = IFoodComum::TAddress<IFoodComum::ApiPosAPI>;
using TMerchant = IFoodComum::TMerchant<IFoodComum::ApiPosAPI>;

class TdeliveryMethod : public RegistroJson<TdeliveryMethod> {
 public:
  QString mode;  // "DELIVERY" for a delivery
  QString id;
  int maxTime = 0;
  QString deliveredBy;  // "IFOOD" when iFood's couriers deliver
  int value = 0;
  int minTime = 0;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("mode"), mode);
    d.campo(QStringLiteral("id"), id);
    d.campo(QStringLiteral("maxTime"), maxTime);
    d.campo(QStringLiteral("deliveredBy"), deliveredBy);
    d.campo(QStringLiteral("value"), value);
    d.campo(QStringLiteral("minTime"), minTime);
  }
};

// Who pays a discount: iFood's part and the store's.
class TSponsorshipValues : public RegistroJson<TSponsorshipValues> {
 public:
  dfe::Currency IFOOD;
  dfe::Currency MERCHANT;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("IFOOD"), IFOOD);
    d.campo(QStringLiteral("MERCHANT"), MERCHANT);
  }
};

using TBenefits = IFoodComum::TBenefits<IFoodComum::ApiPosAPI, std::unique_ptr<TSponsorshipValues>>;
using TValues = IFoodComum::TTaxaAdicional<IFoodComum::ApiPosAPI>;

// The order's additional fees: one record, its list and their sum.
class TadditionalFees : public RegistroJson<TadditionalFees> {
 public:
  std::vector<std::unique_ptr<TValues>> values;
  dfe::Currency total;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("values"), values);
    d.campo(QStringLiteral("total"), total);
  }
};

class TPosAPIPedido : public RegistroJson<TPosAPIPedido> {
 public:
  QDateTime createdAt;
  std::unique_ptr<TCustomer> customer;
  std::unique_ptr<TDeliveryAddress> deliveryAddress;
  QDateTime deliveryDateTime;  // when the order is to be delivered
  dfe::Currency deliveryFee;
  QString id;
  bool isTest = false;
  std::vector<std::unique_ptr<TItems>> items;
  std::unique_ptr<TLocalizer> localizer;
  std::unique_ptr<TMerchant> merchant;
  std::vector<std::unique_ptr<TPayments>> payments;
  QDateTime preparationStartDateTime;
  int preparationTimeInSeconds = 0;
  QString reference;  // iFood's order id: every status path
  bool scheduled = false;
  QString shortReference;  // the short number people read; the order file's name
  dfe::Currency subTotal;  // the items' total
  dfe::Currency totalPrice;  // with the delivery fee
  QString type;
  std::unique_ptr<TdeliveryMethod> deliveryMethod;
  std::vector<std::unique_ptr<TBenefits>> benefits;
  std::unique_ptr<TadditionalFees> additionalFees;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("createdAt"), createdAt);
    d.campo(QStringLiteral("customer"), customer);
    d.campo(QStringLiteral("deliveryAddress"), deliveryAddress);
    d.campo(QStringLiteral("deliveryDateTime"), deliveryDateTime);
    d.campo(QStringLiteral("deliveryFee"), deliveryFee);
    d.campo(QStringLiteral("id"), id);
    d.campo(QStringLiteral("isTest"), isTest);
    d.campo(QStringLiteral("items"), items);
    d.campo(QStringLiteral("localizer"), localizer);
    d.campo(QStringLiteral("merchant"), merchant);
    d.campo(QStringLiteral("payments"), payments);
    d.campo(QStringLiteral("preparationStartDateTime"), preparationStartDateTime);
    d.campo(QStringLiteral("preparationTimeInSeconds"), preparationTimeInSeconds);
    d.campo(QStringLiteral("reference"), reference);
    d.campo(QStringLiteral("scheduled"), scheduled);
    d.campo(QStringLiteral("shortReference"), shortReference);
    d.campo(QStringLiteral("subTotal"), subTotal);
    d.campo(QStringLiteral("totalPrice"), totalPrice);
    d.campo(QStringLiteral("type"), type);
    d.campo(QStringLiteral("deliveryMethod"), deliveryMethod);
    d.campo(QStringLiteral("benefits"), benefits);
    d.campo(QStringLiteral("additionalFees"), additionalFees);
  }
};

}  // namespace UPosAPIRetornoPedido

namespace UPosAPICredencial {

// The token answer ({"access_token", "token_type", "expires_in", "scope"}:
// keys are matched without regard to case).
class TPosAPICredencial : public RegistroJson<TPosAPICredencial> {
 public:
  QString Access_Token;
  qint64 Expires_In = 0;  // seconds
  QString Scope;
  QString Token_Type;

  static std::unique_ptr<TPosAPICredencial> JsonToClasse(const QString& texto) { return FromJsonString(texto); }
  QString ClasseToString() const { return ToJsonString(); }

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("Access_Token"), Access_Token);
    d.campo(QStringLiteral("Expires_In"), Expires_In);
    d.campo(QStringLiteral("Scope"), Scope);
    d.campo(QStringLiteral("Token_Type"), Token_Type);
  }
};

}  // namespace UPosAPICredencial

using UPosAPICredencial::TPosAPICredencial;
using UPosAPIRetornoPedido::TPosAPIPedido;
