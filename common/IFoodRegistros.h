#pragma once
// The records of the two iFood APIs that the clients read: the token answers,
// the merchant's store status and the order records the operations name.
//
// The readers take the JSON text of an answer; a text that is not JSON (or not
// the expected kind of value at the top) raises ErroRegistroIFood. Keys are
// matched without regard to letter case, and a value of an unexpected kind is
// read as empty, so a field iFood leaves out or nulls never stops a reading.
#include <QString>
#include <QVector>
#include <stdexcept>

class ErroRegistroIFood : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The merchant API's token answer ({"accessToken", "type", "expiresIn",
// "refreshToken", ...}).
class TMerchantCredencial {
 public:
  QString AccessToken;
  QString refreshToken;
  QString Scope;
  QString Token_Type;
  qint64 ExpiresIn = 0;  // seconds

  static TMerchantCredencial JsonToClasse(const QString& texto);
};

// The older POS API's token answer ({"access_token", "token_type", "expires_in", "scope"}).
class TPosAPICredencial {
 public:
  QString Access_Token;
  QString Scope;
  QString Token_Type;
  qint64 Expires_In = 0;  // seconds

  static TPosAPICredencial JsonToClasse(const QString& texto);
};

// The store status: one item per operation of the merchant.
class TMerchantStatusMensagem {
 public:
  QString Title;
  QString Subtitle;
  QString Description;
};

class TMerchantStatusItem {
 public:
  QString Operation;
  QString SalesChannel;
  QString State;
  bool Available = false;
  TMerchantStatusMensagem Message;
};

class TMerchantStatus {
 public:
  QVector<TMerchantStatusItem> Items;

  // Reads {"Items":[...]}.
  static TMerchantStatus FromJsonString(const QString& texto);
};

// A merchant API order as far as the operations name it: the order id and the
// short number that names its order file. May be made empty and filled.
class TMerchantPedido {
 public:
  QString Id;
  QString DisplayId;

  // Reads the order answer ({"id": ..., "displayId": ...}).
  static TMerchantPedido FromJsonString(const QString& texto);
};

// A POS API order: its reference and the short reference that names its file.
class TPosAPIPedido {
 public:
  QString Reference;
  QString ShortReference;

  static TPosAPIPedido FromJsonString(const QString& texto);
};
