/*
 * Gathers one establishment's iFood settings from the company row, config.ini and the marker
 * files, and writes the token state back. Each constructor ends in ler, which needs the version
 * settled first, because PosApi() then decides which linking values RecarregarToken reads and
 * which credential keys are looked up. RecarregarToken and GravarConfig work on the same columns,
 * so a column added or ciphered in one has to change in the other. The free functions work without
 * the database.
 */
#include "common/IFoodConfig.h"

#include <QDir>
#include <QFileInfo>

#include "platform/app/AppPaths.h"
#include "platform/ini/IniFile.h"
#include "platform/security/Segredos.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"

namespace {

const QString kSecao = QStringLiteral("INSTALACAO");

// A relative path can then be appended directly: "host/v1" becomes "host/v1/". An empty address
// stays empty instead of turning into a lone "/".
QString comBarra(QString url) {
  url = url.trimmed();
  if (!url.isEmpty() && !url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
  return url;
}

// The keys of one version and pair in [INSTALACAO].
struct Chaves {
  // padrao is not a key but the default address handed to the read of url.
  QString url, id, segredo, padrao;
};
// The pair enters only the merchant id and secret names, so all merchant pairs share one address.
// With posApi false, HomologacaoJan gives IFOOD_MERCHANT_URL but
// IFOOD_MERCHANT_HOMOLOGACAO_JAN_CLIENT_ID; with posApi true the pair is ignored.
Chaves chaves(bool posApi, ParClienteIFood par) {
  const QString v = posApi ? QStringLiteral("IFOOD_POS_") : QStringLiteral("IFOOD_MERCHANT_");
  QString p;
  if (!posApi && par == ParClienteIFood::Homologacao) p = QStringLiteral("HOMOLOGACAO_");
  if (!posApi && par == ParClienteIFood::HomologacaoJan) p = QStringLiteral("HOMOLOGACAO_JAN_");
  return {v + QStringLiteral("URL"), v + p + QStringLiteral("CLIENT_ID"), v + p + QStringLiteral("CLIENT_SECRET"),
          QLatin1String(posApi ? TIFoodConfig::kUrlPosPadrao : TIFoodConfig::kUrlMerchantPadrao)};
}

const QString kMarcadorHomologacaoJan = QStringLiteral("Homologação_jan.txt");
const QString kMarcadorHomologacao = QStringLiteral("Homologação.txt");

}  // namespace

ParClienteIFood EscolherParClienteIFood(const QString& pasta) {
  const QDir d(pasta);
  if (QFileInfo::exists(d.filePath(kMarcadorHomologacaoJan))) return ParClienteIFood::HomologacaoJan;
  if (QFileInfo::exists(d.filePath(kMarcadorHomologacao))) return ParClienteIFood::Homologacao;
  return ParClienteIFood::Producao;
}

QString NomeParClienteIFood(ParClienteIFood par) {
  switch (par) {
    case ParClienteIFood::HomologacaoJan:
      return QStringLiteral("homologação (") + kMarcadorHomologacaoJan + QLatin1Char(')');
    case ParClienteIFood::Homologacao:
      return QStringLiteral("homologação (") + kMarcadorHomologacao + QLatin1Char(')');
    // Leaves for the return below the switch, which also names any value outside the enum.
    case ParClienteIFood::Producao:
      break;
  }
  return QStringLiteral("produção");
}

CredencialIFood LerCredencialIFood(bool posApi, ParClienteIFood par) {
  const Chaves k = chaves(posApi, par);
  ini::IniFile ini(ArquivoConfig());
  return {comBarra(ini.ReadString(kSecao, k.url, k.padrao)), ini.ReadString(kSecao, k.id, QString()).trimmed(),
          seg::LerSegredo(ini.ReadString(kSecao, k.segredo, QString()))};
}

void GravarCredencialIFood(bool posApi, const CredencialIFood& c, ParClienteIFood par) {
  const Chaves k = chaves(posApi, par);
  ini::IniFile ini(ArquivoConfig());
  // A homologation pair without an address leaves the API's address as it is.
  if (par == ParClienteIFood::Producao || !c.url.trimmed().isEmpty())
    ini.WriteString(kSecao, k.url, c.url.trimmed().isEmpty() ? k.padrao : comBarra(c.url));
  // Unlike the address, the id and the secret are written whatever they hold: an empty one
  // replaces what was stored, so a caller changing one field must pass the other as read.
  ini.WriteString(kSecao, k.id, c.clientId.trimmed());
  ini.WriteString(kSecao, k.segredo, seg::GuardarSegredo(c.clientSecret));
}

TIFoodConfig::TIFoodConfig() : TIFoodConfig(ConexaoPrincipal()) {}

// Only a reference is kept, so the connection has to outlive this object.
TIFoodConfig::TIFoodConfig(db::Connection& conexao) : conexao_(conexao) { ler(true); }

TIFoodConfig::TIFoodConfig(db::Connection& conexao, const QString& versao) : conexao_(conexao) {
  // Set before ler, which with false does not overwrite it and already relies on it through
  // PosApi().
  Versao = versao;
  ler(false);
}

void TIFoodConfig::ler(bool versaoDoBanco) {
  auto q = NovaQuery(conexao_);
  // When the query fails or finds no row, these fields keep their values and reading goes on; a
  // version left empty counts as the merchant API, whose credential is still loaded from
  // config.ini.
  if (AbrirSQL(*q, QStringLiteral("SELECT IFOOD_VERSAO, IFOOD_MERCHANTID, IFOOD_LOGIN, IFOOD_SENHA, IFOOD_ATIVO,"
                                  " INTEGRACAO_ATIVO FROM EMPRESAS WHERE EMP_001 = 1")) &&
      !q->IsEmpty()) {
    if (versaoDoBanco) Versao = q->FieldByName(QStringLiteral("IFOOD_VERSAO")).AsString();
    MerchantID = q->FieldByName(QStringLiteral("IFOOD_MERCHANTID")).AsString();
    Login = seg::LerSegredo(q->FieldByName(QStringLiteral("IFOOD_LOGIN")).AsString());
    Senha = seg::LerSegredo(q->FieldByName(QStringLiteral("IFOOD_SENHA")).AsString());
    Ativo = q->FieldByName(QStringLiteral("IFOOD_ATIVO")).AsBoolean();
    integracao_ativo = q->FieldByName(QStringLiteral("INTEGRACAO_ATIVO")).AsBoolean();
  }
  RecarregarToken();

  ParCliente = EscolherParClienteIFood(app::workDir());
  // For the merchant API this equals API below, since the pair does not change the address key.
  APIMerchant = LerCredencialIFood(false).url;
  const CredencialIFood credencial = LerCredencialIFood(PosApi(), ParCliente);
  API = credencial.url;
  ClientID = credencial.clientId;
  ClientSecret = credencial.clientSecret;
}

// A failed read or an absent row returns before any assignment, so the values already in memory
// stay in use.
void TIFoodConfig::RecarregarToken() {
  auto q = NovaQuery(conexao_);
  if (!AbrirSQL(*q, QStringLiteral("SELECT IFOOD_TOKEN, IFOOD_VALIDADE, IFOOD_USERCODE, IFOOD_AUTHORIZATIONCODEVERIFIER,"
                                   " IFOOD_AUTHORIZATIONCODE, IFOOD_REFRESHTOKEN FROM EMPRESAS WHERE EMP_001 = 1")) ||
      q->IsEmpty())
    return;
  TOKEN = seg::LerSegredo(q->FieldByName(QStringLiteral("IFOOD_TOKEN")).AsString());
  const db::Field& v = q->FieldByName(QStringLiteral("IFOOD_VALIDADE"));
  // A null date becomes an invalid QDateTime, which GravarConfig turns back into null.
  validade = v.IsNull() ? QDateTime() : v.AsDateTime();
  // For the POS API the linking fields stay as they were, matching GravarConfig, which leaves
  // their columns alone.
  if (PosApi()) return;
  UserCode = q->FieldByName(QStringLiteral("IFOOD_USERCODE")).AsString();
  authorizationCodeVerifier = seg::LerSegredo(q->FieldByName(QStringLiteral("IFOOD_AUTHORIZATIONCODEVERIFIER")).AsString());
  authorizationCode = seg::LerSegredo(q->FieldByName(QStringLiteral("IFOOD_AUTHORIZATIONCODE")).AsString());
  refreshToken = seg::LerSegredo(q->FieldByName(QStringLiteral("IFOOD_REFRESHTOKEN")).AsString());
}

void TIFoodConfig::GravarConfig() {
  const QVariant quando = validade.isValid() ? QVariant(validade) : QVariant();
  if (PosApi()) {
    // The values carry no names, so their order must follow the placeholders: validity, then
    // token.
    ExecutarSQLParametros(conexao_,
                          QStringLiteral("UPDATE EMPRESAS SET IFOOD_VALIDADE = :VALIDADE, IFOOD_TOKEN = :TOKEN"
                                         " WHERE EMP_001 = 1"),
                          ArrayDeVariant(quando, seg::GuardarSegredo(TOKEN)));
    return;
  }
  ExecutarSQLParametros(
      conexao_,
      QStringLiteral("UPDATE EMPRESAS SET IFOOD_VALIDADE = :VALIDADE, IFOOD_TOKEN = :TOKEN, IFOOD_USERCODE = :USERCODE,"
                     " IFOOD_AUTHORIZATIONCODEVERIFIER = :VERIFIER, IFOOD_AUTHORIZATIONCODE = :CODE,"
                     " IFOOD_REFRESHTOKEN = :REFRESH WHERE EMP_001 = 1"),
      ArrayDeVariant(quando, seg::GuardarSegredo(TOKEN), UserCode, seg::GuardarSegredo(authorizationCodeVerifier),
                     seg::GuardarSegredo(authorizationCode), seg::GuardarSegredo(refreshToken)));
}

QStringList TIFoodConfig::Segredos() const {
  QStringList r;
  // Empty values are skipped because an empty string is found in every text, which would spoil a
  // search built on this list. The client id and the user code are not included.
  for (const QString& s : {ClientSecret, Login, Senha, TOKEN, authorizationCodeVerifier, authorizationCode, refreshToken})
    if (!s.isEmpty()) r << s;
  return r;
}
