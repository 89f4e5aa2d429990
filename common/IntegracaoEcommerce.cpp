#include "common/IntegracaoEcommerce.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "platform/app/AppPaths.h"
#include "platform/http/HttpClient.h"
#include "platform/ini/IniFile.h"
#include "shell/SqlHelpers.h"

namespace {

const QString kSecao = QStringLiteral("INTEGRACAO");

// The answer of a status change read as an integer: blanks may lead, nothing
// may follow the digits; anything else is -1.
int LerRespostaInteira(const QByteArray& resposta) {
  static const QRegularExpression numero(QStringLiteral("^[ \\t]*[+-]?[0-9]{1,9}$"));
  const QString texto = QString::fromUtf8(resposta);
  if (!numero.match(texto).hasMatch()) return -1;
  bool ok = false;
  const int valor = texto.trimmed().toInt(&ok);
  return ok ? valor : -1;
}

}  // namespace

// ---------------------------------------------------------------- settings

QString TConfigECommerce::ArquivoIntegracaoLoja() { return app::resolve(QStringLiteral("IntegracaoLoja.ini")); }

QString TConfigECommerce::CalcularToken(const QString& prefixo, const QString& email) {
  const QByteArray texto = (prefixo + email.trimmed()).toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex());
}

TConfigECommerce::TConfigECommerce() {
  ini::IniFile ini(ArquivoIntegracaoLoja());
  URL = ini.ReadString(kSecao, QStringLiteral("URL"), QString()).trimmed();
  while (URL.endsWith(QLatin1Char('/'))) URL.chop(1);
  const QString prefixo = ini.ReadString(kSecao, QStringLiteral("PREFIXO_TOKEN"), QString());

  auto q = NovaQuery();
  if (AbrirSQL(*q, QStringLiteral("SELECT EMP_014, ECOMMERCE_ATIVO FROM EMPRESAS WHERE EMP_001 = 1")) &&
      !q->IsEmpty()) {
    Email = q->FieldByName(QStringLiteral("EMP_014")).AsString();
    Ativo = q->FieldByName(QStringLiteral("ECOMMERCE_ATIVO")).AsBoolean();
  }
  Token = CalcularToken(prefixo, Email);
}

// ---------------------------------------------------------------- client

TIntegracaoEcommerce::TIntegracaoEcommerce() = default;

bool TIntegracaoEcommerce::StatusCancelado(int idPedido) { return MudarStatus(idPedido, 5); }

bool TIntegracaoEcommerce::MudarStatus(int idPedido, int situacao) {
  FResponse = -1;
  // The values go into the query as they are, the way the store expects them.
  const QString endereco = FConfig.URL + QStringLiteral("/_mudancaStatus.php?email=") + FConfig.Email +
                           QStringLiteral("&token=") + FConfig.Token + QStringLiteral("&idPedido=") +
                           QString::number(idPedido) + QStringLiteral("&situacao=") + QString::number(situacao);
  QByteArray resposta;
  if (Consumir(endereco, resposta)) FResponse = LerRespostaInteira(resposta);
  return FResponse == situacao;
}

bool TIntegracaoEcommerce::Consumir(const QString& endereco, QByteArray& resposta) {
  resposta.clear();
  if (FConfig.URL.isEmpty()) return false;
  http::Request pedido;
  pedido.url = endereco;
  pedido.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}, {"cache-control", "no-cache"}};
  pedido.timeoutMs = kTempoLimiteSegundos * 1000;
  // An HTTP error status is an answer like any other; a request that got no
  // HTTP answer at all (refused, timed out, certificate refused) is a failure.
  const http::Response r = http::send(pedido);
  if (r.answered()) resposta = r.body();
  return r.answered();
}
