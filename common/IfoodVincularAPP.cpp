/*
 * Links the application to a store: requests a user code, shows it with its link, offers to open
 * the portal, asks for the authorisation code and stores the result. The new values gather in
 * FConfig and reach the company row only at GravarConfig, so an exception before that leaves the
 * stored linking as it was.
 */
#include "common/IfoodVincularAPP.h"

#include <stdexcept>

#include "platform/app/ServicoSistema.h"
#include "platform/text/Mascara.h"
#include "platform/ui/Dialogs.h"
#include "shell/Utilidades.h"

namespace {
const QString kAreaIFood = QStringLiteral("IFOOD\\");
}

// The empty version selects the merchant API, without which GravarConfig would not write the
// linking values.
TIfoodVincularAPP::TIfoodVincularAPP(db::Connection& conexao, TLogView memoLog)
    : FConfig(std::make_unique<TIFoodConfig>(conexao, QString())), memo(std::move(memoLog)) {}

void TIfoodVincularAPP::exibir(const QString& linha) {
  if (memo) memo(txt::MascararSegredos(linha));
}

void TIfoodVincularAPP::GerarUserCode() {
  TFuncoesIFood::GravarLog(QStringLiteral("TIfoodVincularAPP.GerarUserCode: INICIANDO A GERAÇÃO DO CÓDIGO DE VINCULAÇÃO"),
                           kAreaIFood);

  // FAPI outlives the call, so leftovers of an earlier request are cleared first.
  FAPI.Limpar();
  FAPI.CustomHeaders.clear();
  FAPI.Method = "POST";
  // API ends with "/", so the path starts without one.
  FAPI.URL = FConfig->API + QStringLiteral("authentication/v1.0/oauth/userCode");
  FAPI.Formulario = true;
  FAPI.ContentType = "application/x-www-form-urlencoded";
  FAPI.Params = QStringList{QStringLiteral("clientId=") + FConfig->ClientID};
  TFuncoesIFood::GravarLog(QStringLiteral("URL: ") + FAPI.URL, kAreaIFood);
  const QString resposta = FAPI.Consumir();

  const std::unique_ptr<TUserCode> codigo = TUserCode::jsonToClass(resposta);
  if (!codigo) throw std::runtime_error("TIfoodVincularAPP.GerarUserCode: o iFood não respondeu o código de vinculação");

  const QString linhaCodigo = QStringLiteral("UserCode: ") + codigo->userCode;
  const QString linhaLink = QStringLiteral("Link de vinculação: ") + codigo->verificationUrlComplete;
  exibir(linhaCodigo);
  exibir(linhaLink);
  TFuncoesIFood::GravarLog(linhaCodigo, kAreaIFood);
  TFuncoesIFood::GravarLog(linhaLink, kAreaIFood);

  FConfig->UserCode = codigo->userCode;
  FConfig->authorizationCodeVerifier = codigo->authorizationCodeVerifier;

  // Either answer goes on to the code question below.
  if (PerguntaSimNao(QStringLiteral("Deseja acessar portal do parceiro? (") + codigo->userCode + QLatin1Char(')'),
                     QStringLiteral("Confirma"), false))
    app::AbrirEnderecoWeb(codigo->verificationUrlComplete);

  FConfig->authorizationCode =
      ui::InputBox(QStringLiteral("Atenção"), QStringLiteral("Informe o AuthorizationCode"), QString());

  // The old tokens belong to the previous linking; cleared here, they are overwritten in the row,
  // with a null validity.
  FConfig->refreshToken.clear();
  FConfig->TOKEN.clear();
  FConfig->validade = QDateTime();
  FConfig->GravarConfig();

  ui::Aviso(QStringLiteral("Reinicie a aplicação por favor"));
}
