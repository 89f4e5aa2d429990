#pragma once
// The records of the older iFood POS API that the clients read: the token
// answer and the order as far as the operations name it. The merchant API's
// records are in common/MerchantRegistros.h (included here).
//
// The readers take the JSON text of an answer; a text that is not JSON (or not
// the expected kind of value at the top) raises ErroRegistroIFood. Keys are
// matched without regard to letter case, and a value of an unexpected kind is
// read as empty, so a field iFood leaves out or nulls never stops a reading.
#include <QString>
#include <QVector>
#include <stdexcept>

#include "common/MerchantRegistros.h"

class ErroRegistroIFood : public ErroConversaoJson {
 public:
  using ErroConversaoJson::ErroConversaoJson;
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

// A POS API order: its reference and the short reference that names its file.
class TPosAPIPedido {
 public:
  QString Reference;
  QString ShortReference;

  static TPosAPIPedido FromJsonString(const QString& texto);
};
