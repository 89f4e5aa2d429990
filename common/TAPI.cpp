#include "common/TAPI.h"

#include <stdexcept>

#include "platform/text/Cp1252.h"

QByteArray TAPI::Cabecalho(const QByteArray& nome) const {
  for (const http::Header& h : cabecalhosResposta_)
    if (h.first.compare(nome, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

void TAPI::Limpar() {
  Params.clear();
  CustomHeaders.clear();
  ContentType.clear();
  statusLine_.clear();
  cabecalhosResposta_.clear();
}

http::Response TAPI::enviar(http::Request pedido) {
  pedido.timeoutMs = ReadTimeout;
  pedido.connectTimeoutMs = qMin(ReadTimeout, pedido.connectTimeoutMs);
  pedido.tls12Minimo = true;
  resposeCode = -1;
  statusLine_.clear();
  cabecalhosResposta_.clear();
  http::Response r = http::send(pedido);
  if (r.answered()) {
    resposeCode = r.status();
    statusLine_ = r.statusLine();
    cabecalhosResposta_ = r.headers();
  }
  return r;
}

QString TAPI::Consumir() {
  http::Request pedido;
  pedido.method = Method.toUpper();
  pedido.url = URL;
  if (!ContentType.isEmpty()) pedido.headers.append(http::Header{"Content-Type", ContentType});
  for (const http::Header& h : CustomHeaders) {
    // One Content-Type: the request's own wins over a custom one.
    if (!ContentType.isEmpty() && h.first.compare("Content-Type", Qt::CaseInsensitive) == 0) continue;
    pedido.headers.append(h);
  }
  for (const QString& linha : Params) pedido.body += linha.toUtf8() + "\r\n";
  const http::Response r = enviar(pedido);
  if (!r.answered()) return {};
  const bool comTexto = pedido.method != "POST" || r.status() == 200;
  return comTexto ? txt::TirarAcentos(QString::fromUtf8(r.body())) : QString();
}

QString TAPI::EnviarFormulario(const QString& endereco, const QList<QPair<QString, QString>>& campos,
                               const QList<http::Header>& cabecalhos) {
  http::Request pedido;
  pedido.method = "POST";
  pedido.url = endereco;
  pedido.headers.append(http::Header{"Content-Type", "application/x-www-form-urlencoded"});
  pedido.headers.append(cabecalhos);
  QStringList pares;
  for (const auto& [nome, valor] : campos) pares << nome + QLatin1Char('=') + http::encodeQueryValue(valor);
  pedido.body = pares.join(QLatin1Char('&')).toUtf8();
  const http::Response r = enviar(pedido);
  if (!r.answered()) throw std::runtime_error(r.error().toStdString());
  return QString::fromUtf8(r.body());
}
