#pragma once
// The iFood merchant API's messages as typed records: the order with all its
// parts, the store status, the token answer and the event list with its
// metadata (and the user-code answer of the app linking). The clients read
// the answers into them; nothing builds a request from them.
//
// Every record maps itself through its described fields (common/CamposObjeto.h):
//   - FromJsonString(text) builds a new record (JsonToClasse for the token
//     answer): none for an empty text or null; "The input value is not a valid
//     Object" (ErroConversaoJson) for anything that is not a JSON object;
//   - ToJsonString() (ClasseToString for the token answer) writes it, keys in
//     lowerCamel; reading matches keys without regard to case, ignores the
//     ones a record does not list, and leaves a missing field empty;
//   - date-times are ISO 8601 texts read as UTC ("... is not a valid date and
//     time" otherwise); money is Currency (four decimals) from JSON numbers;
//   - a nested object is a record of its own (none when absent), an array a
//     list (empty when absent).
// The three Boolean metadata fields read anything but a JSON Boolean as
// false, so an event list stays readable whatever iFood puts there.
//
// The same names for other records of the older POS API live elsewhere; each
// set has its own namespace. The parts both APIs send alike are written once
// in common/RegistrosIFoodComuns.h, a type of their own for each API.
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

#include "common/CamposObjeto.h"
#include "common/RegistrosIFoodComuns.h"
#include "platform/money/Currency.h"

namespace UMerchantPedido {


class TCard : public RegistroJson<TCard> {
 public:
  QString brand;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("brand"), brand);
  }
};

class Twallet : public RegistroJson<Twallet> {
 public:
  QString name;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("name"), name);
  }
};

class Tcash : public RegistroJson<Tcash> {
 public:
  dfe::Currency changeFor;  // what the customer hands over, for change

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("changeFor"), changeFor);
  }
};

class TMethods : public RegistroJson<TMethods> {
 public:
  std::unique_ptr<TCard> card;
  std::unique_ptr<Twallet> wallet;
  std::unique_ptr<Tcash> cash;
  QString currency;
  QString method;  // the method's code, such as "CASH"
  bool prepaid = false;
  QString type;  // "ONLINE" for a payment made online
  dfe::Currency value;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("card"), card);
    d.campo(QStringLiteral("wallet"), wallet);
    d.campo(QStringLiteral("cash"), cash);
    d.campo(QStringLiteral("currency"), currency);
    d.campo(QStringLiteral("method"), method);
    d.campo(QStringLiteral("prepaid"), prepaid);
    d.campo(QStringLiteral("type"), type);
    d.campo(QStringLiteral("value"), value);
  }
};

// iFood sends what was paid online and what is still to pay as amounts
// ("prepaid": 19.89, "pending": 0); each method row carries its own prepaid
// flag. An older sender's Boolean reads as no amount.
class TPayments : public RegistroJson<TPayments> {
 public:
  dfe::Currency pending;
  dfe::Currency prepaid;
  std::vector<std::unique_ptr<TMethods>> methods;

  void DescreverCampos(DescritorCampos& d) override {
    d.valorOuFlag(QStringLiteral("pending"), pending);
    d.valorOuFlag(QStringLiteral("prepaid"), prepaid);
    d.campo(QStringLiteral("methods"), methods);
  }
};

// Who pays a discount ("IFOOD" or "MERCHANT") and how much: one per sponsor.
class TSponsorshipValues : public RegistroJson<TSponsorshipValues> {
 public:
  QString name;
  dfe::Currency value;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("name"), name);
    d.campo(QStringLiteral("value"), value);
  }
};

using TBenefits = IFoodComum::TBenefits<IFoodComum::ApiMerchant, std::vector<std::unique_ptr<TSponsorshipValues>>>;

class TPhone : public RegistroJson<TPhone> {
 public:
  QString localizer;
  QString localizerExpiration;
  QString number;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("localizer"), localizer);
    d.campo(QStringLiteral("localizerExpiration"), localizerExpiration);
    d.campo(QStringLiteral("number"), number);
  }
};

class TCustomer : public RegistroJson<TCustomer>, public IFoodComum::CamposCliente {
 public:
  std::unique_ptr<TPhone> phone;
  QString documentNumber;  // the customer's CPF

  void DescreverCampos(DescritorCampos& d) override {
    DescreverCliente(d);
    d.campo(QStringLiteral("phone"), phone);
    d.campo(QStringLiteral("documentNumber"), documentNumber);
  }
};

// What an item and its options carry alike in this API (a whole quantity).
class CamposLinhaMerchant : public IFoodComum::CamposLinha {
 public:
  int index = 0;
  int quantity = 0;
  QString unit;
  dfe::Currency unitPrice;

 protected:
  void DescreverLinhaMerchant(DescritorCampos& d) {
    DescreverLinha(d);
    d.campo(QStringLiteral("index"), index);
    d.campo(QStringLiteral("quantity"), quantity);
    d.campo(QStringLiteral("unit"), unit);
    d.campo(QStringLiteral("unitPrice"), unitPrice);
  }
};

// A complement of an item.
class TOptions : public RegistroJson<TOptions>, public CamposLinhaMerchant {
 public:
  dfe::Currency addition;

  void DescreverCampos(DescritorCampos& d) override {
    DescreverLinhaMerchant(d);
    d.campo(QStringLiteral("addition"), addition);
  }
};

// An ordered product (id: iFood's id of the product).
class TItems : public RegistroJson<TItems>, public CamposLinhaMerchant {
 public:
  dfe::Currency optionsPrice;
  QString observations;
  dfe::Currency totalPrice;  // price plus optionsPrice
  std::vector<std::unique_ptr<TOptions>> options;

  void DescreverCampos(DescritorCampos& d) override {
    DescreverLinhaMerchant(d);
    d.campo(QStringLiteral("optionsPrice"), optionsPrice);
    d.campo(QStringLiteral("observations"), observations);
    d.campo(QStringLiteral("totalPrice"), totalPrice);
    d.campo(QStringLiteral("options"), options);
  }
};

class TTotal : public RegistroJson<TTotal> {
 public:
  dfe::Currency additionalFees;
  dfe::Currency benefits;
  dfe::Currency deliveryFee;
  dfe::Currency orderAmount;
  dfe::Currency subTotal;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("additionalFees"), additionalFees);
    d.campo(QStringLiteral("benefits"), benefits);
    d.campo(QStringLiteral("deliveryFee"), deliveryFee);
    d.campo(QStringLiteral("orderAmount"), orderAmount);
    d.campo(QStringLiteral("subTotal"), subTotal);
  }
};

class Tschedule : public RegistroJson<Tschedule> {
 public:
  QDateTime deliveryDateTimeStart;
  QDateTime deliveryDateTimeEnd;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("deliveryDateTimeStart"), deliveryDateTimeStart);
    d.campo(QStringLiteral("deliveryDateTimeEnd"), deliveryDateTimeEnd);
  }
};

using TCoordinates = IFoodComum::TCoordinates<IFoodComum::ApiMerchant>;
using TDeliveryAddress = IFoodComum::TDeliveryAddress<IFoodComum::ApiMerchant>;

class TDelivery : public RegistroJson<TDelivery> {
 public:
  QString deliveredBy;  // "IFOOD" or "MERCHANT"
  std::unique_ptr<TDeliveryAddress> deliveryAddress;
  QString deliveryDateTime;  // kept as sent
  QString mode;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("deliveredBy"), deliveredBy);
    d.campo(QStringLiteral("deliveryAddress"), deliveryAddress);
    d.campo(QStringLiteral("deliveryDateTime"), deliveryDateTime);
    d.campo(QStringLiteral("mode"), mode);
  }
};

class Ttakeout : public RegistroJson<Ttakeout> {
 public:
  QString mode;
  QString takeoutDateTime;
  QString observations;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("mode"), mode);
    d.campo(QStringLiteral("takeoutDateTime"), takeoutDateTime);
    d.campo(QStringLiteral("observations"), observations);
  }
};

using TadditionalFees = IFoodComum::TTaxaAdicional<IFoodComum::ApiMerchant>;
using TAddress = IFoodComum::TAddress<IFoodComum::ApiMerchant>;
using TMerchant = IFoodComum::TMerchant<IFoodComum::ApiMerchant>;

class Tindoor : public RegistroJson<Tindoor> {
 public:
  QString table;
  QString mode;  // "TABLE" for table service
  QDateTime deliveryDateTime;
  QString observations;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("table"), table);
    d.campo(QStringLiteral("mode"), mode);
    d.campo(QStringLiteral("deliveryDateTime"), deliveryDateTime);
    d.campo(QStringLiteral("observations"), observations);
  }
};

class TMerchantPedido : public RegistroJson<TMerchantPedido> {
 public:
  std::unique_ptr<TPayments> payments;
  QString orderType;
  QString orderTiming;
  std::vector<std::unique_ptr<TBenefits>> benefits;
  std::unique_ptr<TCustomer> customer;
  std::vector<std::unique_ptr<TItems>> items;
  std::unique_ptr<TTotal> total;
  std::unique_ptr<Tschedule> schedule;
  QString id;
  QDateTime preparationStartDateTime;
  QString displayId;
  QString extraInfo;
  std::unique_ptr<TDelivery> delivery;
  std::unique_ptr<Ttakeout> takeout;
  QDateTime createdAt;
  QString salesChannel;
  bool isTest = false;
  std::vector<std::unique_ptr<TadditionalFees>> additionalFees;
  std::unique_ptr<TMerchant> merchant;
  std::unique_ptr<Tindoor> indoor;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("payments"), payments);
    d.campo(QStringLiteral("orderType"), orderType);
    d.campo(QStringLiteral("orderTiming"), orderTiming);
    d.campo(QStringLiteral("benefits"), benefits);
    d.campo(QStringLiteral("customer"), customer);
    d.campo(QStringLiteral("items"), items);
    d.campo(QStringLiteral("total"), total);
    d.campo(QStringLiteral("schedule"), schedule);
    d.campo(QStringLiteral("id"), id);
    d.campo(QStringLiteral("preparationStartDateTime"), preparationStartDateTime);
    d.campo(QStringLiteral("displayId"), displayId);
    d.campo(QStringLiteral("extraInfo"), extraInfo);
    d.campo(QStringLiteral("delivery"), delivery);
    d.campo(QStringLiteral("takeout"), takeout);
    d.campo(QStringLiteral("createdAt"), createdAt);
    d.campo(QStringLiteral("salesChannel"), salesChannel);
    d.campo(QStringLiteral("isTest"), isTest);
    d.campo(QStringLiteral("additionalFees"), additionalFees);
    d.campo(QStringLiteral("merchant"), merchant);
    d.campo(QStringLiteral("indoor"), indoor);
  }
};

}  // namespace UMerchantPedido

namespace UMerchantStatus {

class TMessage : public RegistroJson<TMessage> {
 public:
  QString description;
  QString subtitle;
  QString title;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("description"), description);
    d.campo(QStringLiteral("subtitle"), subtitle);
    d.campo(QStringLiteral("title"), title);
  }
};

class TReopenable : public RegistroJson<TReopenable> {
 public:
  QString identifier;
  bool reopenable = false;
  QString type;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("identifier"), identifier);
    d.campo(QStringLiteral("reopenable"), reopenable);
    d.campo(QStringLiteral("type"), type);
  }
};

class TValidations : public RegistroJson<TValidations> {
 public:
  QString code;
  QString id;
  std::unique_ptr<TMessage> message;
  QString state;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("code"), code);
    d.campo(QStringLiteral("id"), id);
    d.campo(QStringLiteral("message"), message);
    d.campo(QStringLiteral("state"), state);
  }
};

class TItem : public RegistroJson<TItem> {
 public:
  bool available = false;
  std::unique_ptr<TMessage> message;
  QString operation;
  std::unique_ptr<TReopenable> reopenable;
  QString salesChannel;
  QString state;
  std::vector<std::unique_ptr<TValidations>> validations;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("available"), available);
    d.campo(QStringLiteral("message"), message);
    d.campo(QStringLiteral("operation"), operation);
    d.campo(QStringLiteral("reopenable"), reopenable);
    d.campo(QStringLiteral("salesChannel"), salesChannel);
    d.campo(QStringLiteral("state"), state);
    d.campo(QStringLiteral("validations"), validations);
  }
};

class TMerchantStatus : public RegistroJson<TMerchantStatus> {
 public:
  std::vector<std::unique_ptr<TItem>> Items;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("Items"), Items);
  }
};

}  // namespace UMerchantStatus

namespace UMerchantCredencial {

class TMerchantCredencial : public RegistroJson<TMerchantCredencial> {
 public:
  QString accessToken;
  qint64 expiresIn = 0;
  QString scope;
  QString Token_Type;
  QString refreshToken;

  static std::unique_ptr<TMerchantCredencial> JsonToClasse(const QString& texto) { return FromJsonString(texto); }
  QString ClasseToString() const { return ToJsonString(); }

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("accessToken"), accessToken);
    d.campo(QStringLiteral("expiresIn"), expiresIn);
    d.campo(QStringLiteral("scope"), scope);
    d.campo(QStringLiteral("Token_Type"), Token_Type);
    d.campo(QStringLiteral("refreshToken"), refreshToken);
  }
};

}  // namespace UMerchantCredencial

namespace UMerchantPolling {

// What a cancellation means to one party (the consumer, the logistics, the
// restaurant): the same two fields, one type per party.
template <class Parte>
class TParteOcorrencia : public RegistroJson<TParteOcorrencia<Parte>> {
 public:
  QString FINANCIAL_OCCURRENCE;
  QString PAYMENT_TYPE;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("FINANCIAL_OCCURRENCE"), FINANCIAL_OCCURRENCE);
    d.campo(QStringLiteral("PAYMENT_TYPE"), PAYMENT_TYPE);
  }
};
using TCONSUMER = TParteOcorrencia<struct ParteConsumidor>;
using TLOGISTIC = TParteOcorrencia<struct ParteLogistica>;
using TRESTAURANT = TParteOcorrencia<struct ParteRestaurante>;

class TCANCELLATION_OCCURRENCE : public RegistroJson<TCANCELLATION_OCCURRENCE> {
 public:
  std::unique_ptr<TCONSUMER> CONSUMER;
  std::unique_ptr<TLOGISTIC> LOGISTIC;
  std::unique_ptr<TRESTAURANT> RESTAURANT;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("CONSUMER"), CONSUMER);
    d.campo(QStringLiteral("LOGISTIC"), LOGISTIC);
    d.campo(QStringLiteral("RESTAURANT"), RESTAURANT);
  }
};

class TMetaData : public RegistroJson<TMetaData> {
 public:
  std::unique_ptr<TCANCELLATION_OCCURRENCE> CANCELLATION_OCCURRENCE;
  QString CANCELLATION_REQUESTED_EVENT_ID;
  bool CANCEL_CODE = false;
  QString CANCEL_ORIGIN;
  QString CANCEL_REASON;
  QString CANCEL_STAGE;
  QString CANCEL_USER;
  bool PAYMENT_TYPE = false;
  bool TIMEOUT_EVENT = false;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("CANCELLATION_OCCURRENCE"), CANCELLATION_OCCURRENCE);
    d.campo(QStringLiteral("CANCELLATION_REQUESTED_EVENT_ID"), CANCELLATION_REQUESTED_EVENT_ID);
    d.flagTolerante(QStringLiteral("CANCEL_CODE"), CANCEL_CODE);
    d.campo(QStringLiteral("CANCEL_ORIGIN"), CANCEL_ORIGIN);
    d.campo(QStringLiteral("CANCEL_REASON"), CANCEL_REASON);
    d.campo(QStringLiteral("CANCEL_STAGE"), CANCEL_STAGE);
    d.campo(QStringLiteral("CANCEL_USER"), CANCEL_USER);
    d.flagTolerante(QStringLiteral("PAYMENT_TYPE"), PAYMENT_TYPE);
    d.flagTolerante(QStringLiteral("TIMEOUT_EVENT"), TIMEOUT_EVENT);
  }
};

class TItemPedidos : public RegistroJson<TItemPedidos> {
 public:
  QString code;
  QString correlationId;
  QDateTime createdAt;
  QString id;
  std::unique_ptr<TMetaData> metaData;
  QString fullCode;
  QString orderId;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("code"), code);
    d.campo(QStringLiteral("correlationId"), correlationId);
    d.campo(QStringLiteral("createdAt"), createdAt);
    d.campo(QStringLiteral("id"), id);
    d.campo(QStringLiteral("metaData"), metaData);
    d.campo(QStringLiteral("fullCode"), fullCode);
    d.campo(QStringLiteral("orderId"), orderId);
  }
};

class TMerchantPolling : public RegistroJson<TMerchantPolling> {
 public:
  std::vector<std::unique_ptr<TItemPedidos>> items;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("items"), items);
  }
};

}  // namespace UMerchantPolling

using UMerchantPedido::TMerchantPedido;
using UMerchantStatus::TMerchantStatus;
using UMerchantCredencial::TMerchantCredencial;
using UMerchantPolling::TMerchantPolling;
