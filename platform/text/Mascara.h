#pragma once
// Masks credentials in texts that go to a log: addresses, request bodies and
// answers. The values of keys named like a token, a refresh token, a verifier,
// a secret, a password or an API key become "***", wherever they stand:
//   JSON members   "access_token": "abc"     -> "access_token": "***"
//   query / form   ?refresh_token=abc&x=1    -> ?refresh_token=***&x=1
//   INI-like lines senha = abc               -> senha = ***
//   headers        Authorization: Bearer abc -> Authorization: Bearer ***
// Key names match without regard to case and may carry a prefix or suffix
// (accessToken, client_secret, authorizationCodeVerifier, x-api-key).
#include <QString>

namespace txt {

QString MascararSegredos(const QString& texto);

}  // namespace txt
