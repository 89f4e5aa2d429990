#pragma once
// What the orders of the two iFood APIs (the merchant API,
// common/MerchantRegistros.h, and the older POS API, common/IFoodRegistros.h)
// carry alike, written once:
//   - the parts they send with the same fields: the coordinates, the store's
//     address, the delivery address, the store, a discount (whose sponsors
//     differ) and one additional fee. Each is a record template taking its
//     API as argument, so that each API's unit keeps a type of its own under
//     the name iFood gives it (UMerchantPedido::TAddress is not
//     UPosAPIRetornoPedido::TAddress);
//   - the fields that records of their own share: the customer's
//     (CamposCliente) and those of every ordered line, item, option or
//     sub-item (CamposLinha), which the import's product matching reads and
//     marks.
// Where the APIs really differ the records stay apart in their units: the
// customer's phone (a record with number and localizer against a text) and
// CPF (documentNumber against taxPayerIdentificationNumber); the quantity of
// a line (a whole number against a currency amount) and its parts (options
// against sub-items); the payments (methods with card, wallet and cash
// records against one flat list); the sponsors of a discount (a list of
// named values against one record of the two shares); the fees (a list
// against one record with the list and its sum); the token answers.
//
// JSON mapping as for every record of the two units (RegistroJson,
// common/CamposObjeto.h): keys matched without regard to case, written with
// the first letter lowered, in key order.
#include <QString>
#include <memory>

#include "common/CamposObjeto.h"
#include "platform/money/Currency.h"

namespace IFoodComum {

// The two APIs, as the argument of the shared records. The POS API's
// delivery address and store hold their coordinates and address from their
// creation, so a reader never meets a missing one; the merchant API's hold
// none until iFood sends them.
struct ApiMerchant {
  static constexpr bool kPartesDesdeACriacao = false;
};
struct ApiPosAPI {
  static constexpr bool kPartesDesdeACriacao = true;
};

// A nested part as the API's record starts with it.
template <class Api, class T>
std::unique_ptr<T> ParteInicial() {
  if constexpr (Api::kPartesDesdeACriacao)
    return std::make_unique<T>();
  else
    return nullptr;
}

// ---------------------------------------------------------------- shared fields

// A postal address as iFood sends it (the store's; a delivery address adds to it).
class CamposEndereco {
 public:
  QString city;
  QString country;
  QString formattedAddress;
  QString neighborhood;
  QString postalCode;
  QString state;
  QString streetName;
  QString streetNumber;

 protected:
  void DescreverEndereco(DescritorCampos& d) {
    d.campo(QStringLiteral("city"), city);
    d.campo(QStringLiteral("country"), country);
    d.campo(QStringLiteral("formattedAddress"), formattedAddress);
    d.campo(QStringLiteral("neighborhood"), neighborhood);
    d.campo(QStringLiteral("postalCode"), postalCode);
    d.campo(QStringLiteral("state"), state);
    d.campo(QStringLiteral("streetName"), streetName);
    d.campo(QStringLiteral("streetNumber"), streetNumber);
  }
};

// Where the customer is: the address with its reference and complement (the
// coordinates are a part of the API's record).
class CamposEnderecoEntrega : public CamposEndereco {
 public:
  QString reference;
  QString complement;

 protected:
  void DescreverEnderecoEntrega(DescritorCampos& d) {
    DescreverEndereco(d);
    d.campo(QStringLiteral("reference"), reference);
    d.campo(QStringLiteral("complement"), complement);
  }
};

// The customer's fields both APIs send alike.
class CamposCliente {
 public:
  QString id;  // iFood's numeric customer id
  QString name;
  int ordersCountOnRestaurant = 0;

 protected:
  void DescreverCliente(DescritorCampos& d) {
    d.campo(QStringLiteral("id"), id);
    d.campo(QStringLiteral("name"), name);
    d.campo(QStringLiteral("ordersCountOnRestaurant"), ordersCountOnRestaurant);
  }
};

// What every ordered line carries in both APIs: an item, an option of a
// merchant-API item, a sub-item of a POS-API item.
class CamposLinha {
 public:
  QString id;
  QString name;
  dfe::Currency price;
  QString externalCode;  // the store's own product code as registered at iFood
  bool item_nao_vinculado = false;  // not sent by iFood; set by the import: the product was created for it

 protected:
  void DescreverLinha(DescritorCampos& d) {
    d.campo(QStringLiteral("id"), id);
    d.campo(QStringLiteral("name"), name);
    d.campo(QStringLiteral("price"), price);
    d.campo(QStringLiteral("externalCode"), externalCode);
    d.campo(QStringLiteral("item_nao_vinculado"), item_nao_vinculado);
  }
};

// ---------------------------------------------------------------- shared parts

template <class Api>
class TCoordinates : public RegistroJson<TCoordinates<Api>> {
 public:
  double latitude = 0;
  double longitude = 0;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("latitude"), latitude);
    d.campo(QStringLiteral("longitude"), longitude);
  }
};

template <class Api>
class TAddress : public RegistroJson<TAddress<Api>>, public CamposEndereco {
 public:
  void DescreverCampos(DescritorCampos& d) override { DescreverEndereco(d); }
};

template <class Api>
class TDeliveryAddress : public RegistroJson<TDeliveryAddress<Api>>, public CamposEnderecoEntrega {
 public:
  std::unique_ptr<TCoordinates<Api>> coordinates = ParteInicial<Api, TCoordinates<Api>>();

  void DescreverCampos(DescritorCampos& d) override {
    DescreverEnderecoEntrega(d);
    d.campo(QStringLiteral("coordinates"), coordinates);
  }
};

template <class Api>
class TMerchant : public RegistroJson<TMerchant<Api>> {
 public:
  std::unique_ptr<TAddress<Api>> address = ParteInicial<Api, TAddress<Api>>();
  QString id;  // the merchant id
  QString name;  // the store's name
  QString shortId;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("address"), address);
    d.campo(QStringLiteral("id"), id);
    d.campo(QStringLiteral("name"), name);
    d.campo(QStringLiteral("shortId"), shortId);
  }
};

// A discount of the order; who pays it (Patrocinios) is told differently by
// each API.
template <class Api, class Patrocinios>
class TBenefits : public RegistroJson<TBenefits<Api, Patrocinios>> {
 public:
  Patrocinios sponsorshipValues;
  QString target;  // what it applies to: "DELIVERY_FEE" for the delivery fee
  QString targetId;
  dfe::Currency value;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("sponsorshipValues"), sponsorshipValues);
    d.campo(QStringLiteral("target"), target);
    d.campo(QStringLiteral("targetId"), targetId);
    d.campo(QStringLiteral("value"), value);
  }
};

// One additional fee of the order.
template <class Api>
class TTaxaAdicional : public RegistroJson<TTaxaAdicional<Api>> {
 public:
  QString type;
  dfe::Currency value;

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("type"), type);
    d.campo(QStringLiteral("value"), value);
  }
};

}  // namespace IFoodComum
