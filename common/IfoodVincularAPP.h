#pragma once
// Linking the establishment's iFood account to the application, once, by
// iFood's user-code flow: a user code and a link are asked for, the operator
// authorises the application on iFood's partner portal and types the
// authorisation code it shows, which is stored for the merchant client to
// exchange for tokens (the tokens are cleared so that it does).
//
// The verifier, the code and the tokens are secrets: stored through the
// secret module (TIFoodConfig::GravarConfig), never logged or shown.
#include <QString>
#include <memory>

#include "common/CamposObjeto.h"
#include "common/FuncoesIFood.h"
#include "common/IFoodConfig.h"
#include "common/TAPI.h"

namespace db {
class Connection;
}

// iFood's answer to a user-code request.
class TUserCode : public RegistroJson<TUserCode> {
 public:
  QString verificationUrl;
  QString userCode;
  QString verificationUrlComplete;  // the link that carries the code
  int expiresIn = 0;                // seconds
  QString authorizationCodeVerifier;

  // A new record from the text (none for an empty text or null).
  static std::unique_ptr<TUserCode> jsonToClass(const QString& json) { return FromJsonString(json); }

  void DescreverCampos(DescritorCampos& d) override {
    d.campo(QStringLiteral("verificationUrl"), verificationUrl);
    d.campo(QStringLiteral("userCode"), userCode);
    d.campo(QStringLiteral("verificationUrlComplete"), verificationUrlComplete);
    d.campo(QStringLiteral("expiresIn"), expiresIn);
    d.campo(QStringLiteral("authorizationCodeVerifier"), authorizationCodeVerifier);
  }
};

class TIfoodVincularAPP {
 public:
  // The settings are read on the connection now; memo is the caller's iFood
  // log view (may be empty).
  TIfoodVincularAPP(db::Connection& conexao, TLogView memo);

  // The linking dialogue. Raises when iFood gave no readable answer (the
  // caller's exception handler logs it); nothing is stored then.
  void GerarUserCode();

  TIFoodConfig& Config() { return *FConfig; }

 private:
  void exibir(const QString& linha);

  std::unique_ptr<TIFoodConfig> FConfig;
  TAPI FAPI;
  TFuncoesIFood FFuncoes;
  TLogView memo;
};
