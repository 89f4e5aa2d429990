#pragma once
// The iFood settings of the establishment, read for one client object.
//
// From the company row (EMPRESAS, emp_001 = 1): the API version
// (IFOOD_VERSAO: "pos-api" the older POS API, anything else the merchant
// API), the merchant id, the POS login and password, the current token and
// its validity, the switches, and for the merchant API the values of the app
// linking (user code, authorisation code and verifier, refresh token).
//
// From the installation (config.ini [INSTALACAO] of the program folder), one
// base address and application credential per version:
//   IFOOD_MERCHANT_URL, IFOOD_MERCHANT_CLIENT_ID, IFOOD_MERCHANT_CLIENT_SECRET
//   IFOOD_POS_URL, IFOOD_POS_CLIENT_ID, IFOOD_POS_CLIENT_SECRET
// The base addresses default to iFood's and always end with "/". The merchant
// API has three application credentials: production, and two homologation
// pairs (IFOOD_MERCHANT_HOMOLOGACAO_CLIENT_ID / _CLIENT_SECRET and
// IFOOD_MERCHANT_HOMOLOGACAO_JAN_CLIENT_ID / _CLIENT_SECRET) chosen by the
// marker files "Homologação_jan.txt" (tested first) and "Homologação.txt" in
// the working folder (app::workDir()), tested only for presence.
//
// The secrets (client secret, login and password, tokens, authorisation code
// and verifier) are kept through the secret module (platform/security/Segredos.h):
// read deciphered (older clear values as they are) and written ciphered.
#include <QDateTime>
#include <QString>

#include "common/TAPI.h"
#include "platform/db/Connection.h"

// One version's base address and application credential as the installation
// keeps them (the secret deciphered; empty when it does not decipher here).
struct CredencialIFood {
  QString url;
  QString clientId;
  QString clientSecret;
};
// Which application credential of the merchant API is used.
enum class ParClienteIFood { Producao, Homologacao, HomologacaoJan };
// The pair the marker files of the folder choose.
ParClienteIFood EscolherParClienteIFood(const QString& pasta);
// Its name for the log ("produção", "homologação (Homologação.txt)" ...).
QString NomeParClienteIFood(ParClienteIFood par);

CredencialIFood LerCredencialIFood(bool posApi, ParClienteIFood par = ParClienteIFood::Producao);
// Stores them in config.ini [INSTALACAO] (the secret through the secret module;
// an empty address keeps iFood's own). The address is the API's, whatever the
// pair; a homologation pair given without one leaves it as it is.
void GravarCredencialIFood(bool posApi, const CredencialIFood& credencial,
                           ParClienteIFood par = ParClienteIFood::Producao);

class TIFoodConfig {
 public:
  // Reads the settings on the connection (the main one when none is given).
  explicit TIFoodConfig(db::Connection& conexao);
  TIFoodConfig();
  // The companion's reading: the version is the owner's (not read from the
  // company row); empty or "merchant" is the merchant API.
  TIFoodConfig(db::Connection& conexao, const QString& versao);

  QString Versao;
  QString API;          // base address of this version's API
  QString APIMerchant;  // base address of the merchant API, whatever the version
  QString ClientID;
  QString ClientSecret;
  QString MerchantID;
  QString Login;
  QString Senha;
  QString TOKEN;
  QDateTime validade;
  bool Ativo = false;
  bool integracao_ativo = false;
  QString UserCode;
  QString authorizationCodeVerifier;
  QString authorizationCode;
  QString refreshToken;

  // The merchant API's application credential in use (marker files).
  ParClienteIFood ParCliente = ParClienteIFood::Producao;

  bool PosApi() const { return Versao == kVersaoPosApi; }

  // Reads the token state (token, validity and the linking values) again.
  void RecarregarToken();
  // Writes the token state back to the company row: the token and its
  // validity, and for the merchant API the linking values too.
  void GravarConfig();

  db::Connection& Conexao() { return conexao_; }
  TFuncoesIFood& Funcoes() { return funcoes_; }

  // The values of the secrets this object holds (to keep them out of texts).
  QStringList Segredos() const;

  static constexpr const char* kVersaoPosApi = "pos-api";
  static constexpr const char* kVersaoMerchant = "merchant";
  static constexpr const char* kUrlMerchantPadrao = "https://merchant-api.ifood.com.br/";
  static constexpr const char* kUrlPosPadrao = "https://pos-api.ifood.com.br/";

 private:
  void ler(bool versaoDoBanco);
  db::Connection& conexao_;
  TFuncoesIFood funcoes_;
};
