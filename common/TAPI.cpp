/*
 * Sends HTTP requests one at a time and turns each answer into text, with the outcome left in the
 * object. The public calls build a request from the object's properties or their own arguments,
 * and all of them pass through enviar, which applies the timeouts, TLS minimum and CA file and
 * resets the last outcome. What a caller reads afterwards through resposeCode, StatusLine and
 * Cabecalho therefore belongs to the latest request sent. Consumir and ConsumirUpload report
 * failure by an empty text, while EnviarFormulario throws when no answer came.
 */
#include "common/TAPI.h"

#include <QFile>
#include <stdexcept>

#include "platform/ini/IniFile.h"
#include "platform/text/Cp1252.h"
#include "shell/Settings.h"

QString AutoridadesInstalacao() {
  return ini::IniFile(ArquivoConfig()).ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("CA_BUNDLE"), QString()).trimmed();
}

// The setting is read once per object, so a later change in the configuration reaches only objects
// created after it.
TAPI::TAPI() : CaFile(AutoridadesInstalacao()) {}

QByteArray TAPI::Cabecalho(const QByteArray& nome) const {
  for (const http::Header& h : cabecalhosResposta_)
    if (h.first.compare(nome, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

// URL, Method, Formulario, the timeouts and resposeCode keep their values.
void TAPI::Limpar() {
  Params.clear();
  CustomHeaders.clear();
  ContentType.clear();
  statusLine_.clear();
  cabecalhosResposta_.clear();
}

QByteArray TAPI::CorpoFormulario(const QList<QPair<QString, QString>>& campos) {
  QStringList pares;
  for (const auto& [nome, valor] : campos)
    pares << http::encodeQueryValue(nome) + QLatin1Char('=') + http::encodeQueryValue(valor);
  return pares.join(QLatin1Char('&')).toUtf8();
}

void TAPI::log(const QString& texto) const { TFuncoesIFood::GravarLog(texto, Dir_Log); }

void TAPI::logFalha(const QString& motivo) const {
  log(motivo + QLatin1Char(' ') + QString::fromUtf8(Cabecalho("WWW-Authenticate")));
}

http::Response TAPI::enviar(http::Request pedido) {
  pedido.timeoutMs = ReadTimeout;
  // Connecting may not outlast the whole wait: with ReadTimeout at 5000, a longer connect limit is
  // cut to 5000.
  pedido.connectTimeoutMs = qMin(ReadTimeout, pedido.connectTimeoutMs);
  pedido.tls12Minimo = true;
  pedido.caFile = CaFile;
  // Cleared before sending, so a request without an answer cannot show the status or headers of
  // the one before.
  resposeCode = -1;
  statusLine_.clear();
  cabecalhosResposta_.clear();
  http::Response r = http::send(pedido);
  if (r.answered()) {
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
  if (pedido.method != "GET") {
    if (Formulario) {
      QList<QPair<QString, QString>> campos;
      for (const QString& linha : Params) {
        // Only the first equals sign splits: "a=b=c" gives name "a" and value "b=c". A line
        // without one becomes a name with an empty value.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        campos.append(igual < 0 ? qMakePair(linha, QString()) : qMakePair(linha.left(igual), linha.mid(igual + 1)));
      }
      pedido.body = CorpoFormulario(campos);
    } else {
      for (const QString& linha : Params) pedido.body += linha.toUtf8() + "\r\n";
    }
  }
  const http::Response r = enviar(pedido);
  QString resposta;
  if (!r.answered()) {
    // resposeCode is still the -1 set by enviar, here and in the next branch.
    logFalha(r.error());
  } else if (ErroHttpLevanta && r.status() >= 400) {
    logFalha(QString::fromUtf8(r.statusLine()));
  } else {
    resposeCode = r.status();
    const QString texto = QString::fromUtf8(r.body());
    // A POST answered with 201 returns an empty text, yet resposeCode is 201 and the body is
    // logged.
    const bool comTexto = pedido.method == "GET" || r.status() == 200;
    if (!comTexto) log(QString::fromUtf8(Cabecalho("WWW-Authenticate")));
    log(QStringLiteral("URL: ") + URL + QStringLiteral(" - Response Code: ") + QString::number(r.status()));
    log(texto);
    if (comTexto) resposta = txt::TirarAcentos(texto);
  }
  log(QString());
  log(QString());
  return resposta;
}

QString TAPI::ConsumirUpload(const QString& pFileName) {
  const int tempo = ReadTimeout;
  // enviar takes its limit from ReadTimeout, so the upload limit stands in for it until the end of
  // this method.
  ReadTimeout = UploadTimeout;
  QString resposta;
  QFile arquivo(pFileName);
  if (!arquivo.open(QIODevice::ReadOnly)) {
    // enviar, which normally resets the code, is not reached on this path.
    resposeCode = -1;
    logFalha(QStringLiteral("Não foi possível abrir o arquivo ") + pFileName + QStringLiteral(": ") + arquivo.errorString());
  } else {
    http::Request pedido;
    pedido.method = "POST";
    pedido.url = URL;
    if (!ContentType.isEmpty()) pedido.headers.append(http::Header{"Content-Type", ContentType});
    for (const http::Header& h : CustomHeaders)
      if (ContentType.isEmpty() || h.first.compare("Content-Type", Qt::CaseInsensitive) != 0) pedido.headers.append(h);
    pedido.body = arquivo.readAll();
    const http::Response r = enviar(pedido);
    if (!r.answered())
      logFalha(r.error());
    else if (ErroHttpLevanta && r.status() >= 400)
      logFalha(QString::fromUtf8(r.statusLine()));
    else if (r.status() == 200)
      resposta = txt::TirarAcentos(QString::fromUtf8(r.body()));
    // The caller judges an upload by its answer.
    resposeCode = -1;
  }
  ReadTimeout = tempo;
  log(QString());
  return resposta;
}

// ErroHttpLevanta is not consulted: a 400 answer sets resposeCode to 400 and its body is returned,
// accents kept.
QString TAPI::EnviarFormulario(const QString& endereco, const QList<QPair<QString, QString>>& campos,
                               const QList<http::Header>& cabecalhos) {
  http::Request pedido;
  pedido.method = "POST";
  pedido.url = endereco;
  pedido.headers.append(http::Header{"Content-Type", "application/x-www-form-urlencoded"});
  pedido.headers.append(cabecalhos);
  pedido.body = CorpoFormulario(campos);
  const http::Response r = enviar(pedido);
  if (!r.answered()) {
    logFalha(r.error());
    log(QString());
    log(QString());
    throw std::runtime_error(r.error().toStdString());
  }
  resposeCode = r.status();
  log(QStringLiteral("URL: ") + endereco + QStringLiteral(" - Response Code: ") + QString::number(r.status()));
  log(QString::fromUtf8(r.body()));
  log(QString());
  log(QString());
  return QString::fromUtf8(r.body());
}
