#include "platform/mail/Smtp.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/http/HttpClient.h"

namespace mail {

namespace {

constexpr const char* kFimLinha = "\r\n";

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

QString semQuebras(QString texto) {
  texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
  texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return texto;
}

bool asciiImprimivel(const QString& texto) {
  for (const QChar c : texto)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  return true;
}

// RFC 2047 encoded words (UTF-8, Base64), each short enough for a header line;
// a code point is never split between two words.
QByteArray palavrasCodificadas(const QString& texto) {
  QByteArray saida;
  QByteArray pedaco;
  auto fechar = [&] {
    if (pedaco.isEmpty()) return;
    if (!saida.isEmpty()) saida += "\r\n ";
    saida += "=?UTF-8?B?" + pedaco.toBase64() + "?=";
    pedaco.clear();
  };
  for (int i = 0; i < texto.size(); ++i) {
    QString cp(texto[i]);
    if (texto[i].isHighSurrogate() && i + 1 < texto.size()) cp += texto[++i];
    const QByteArray bytes = cp.toUtf8();
    if (pedaco.size() + bytes.size() > 45) fechar();
    pedaco += bytes;
  }
  fechar();
  return saida;
}

QByteArray textoCabecalho(const QString& texto) {
  const QString t = semQuebras(texto);
  return asciiImprimivel(t) ? t.toLatin1() : palavrasCodificadas(t);
}

QByteArray enderecoCabecalho(const Endereco& e) {
  const QByteArray endereco = "<" + semQuebras(e.email).trimmed().toLatin1() + ">";
  const QString nome = semQuebras(e.nome).trimmed();
  if (nome.isEmpty()) return endereco;
  if (!asciiImprimivel(nome)) return palavrasCodificadas(nome) + " " + endereco;
  QString citado = nome;
  citado.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  citado.replace(QLatin1Char('"'), QLatin1String("\\\""));
  return "\"" + citado.toLatin1() + "\" " + endereco;
}

QByteArray base64EmLinhas(const QByteArray& dados) {
  const QByteArray b64 = dados.toBase64();
  QByteArray saida;
  saida.reserve(b64.size() + b64.size() / 76 * 2 + 2);
  for (qsizetype i = 0; i < b64.size(); i += 76) saida += b64.mid(i, 76) + kFimLinha;
  return saida;
}

QByteArray aleatorioHex(int bytes) {
  QByteArray b(bytes, '\0');
  for (auto& c : b) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
  return b.toHex();
}

// The file name parameters of an attachment: an ASCII name as it is, any other
// name as RFC 2231 (filename*) with an encoded-word name for older readers.
QByteArray parametrosNome(const QString& nome, const char* parametro) {
  QString limpo = semQuebras(nome);
  limpo.remove(QLatin1Char('"'));
  limpo.remove(QLatin1Char('\\'));
  if (asciiImprimivel(limpo)) return QByteArray(parametro) + "=\"" + limpo.toLatin1() + "\"";
  if (QByteArray(parametro) == "name") return "name=\"" + palavrasCodificadas(limpo).replace("\r\n ", "") + "\"";
  return QByteArray(parametro) + "*=UTF-8''" + QUrl::toPercentEncoding(limpo);
}

QString motivoCurl(CURLcode codigo) {
  switch (codigo) {
    case CURLE_LOGIN_DENIED:
      return QStringLiteral("o servidor recusou o usuário ou a senha");
    case CURLE_COULDNT_RESOLVE_HOST:
      return QStringLiteral("servidor de e-mail não encontrado");
    case CURLE_COULDNT_CONNECT:
      return QStringLiteral("conexão recusada pelo servidor de e-mail");
    case CURLE_OPERATION_TIMEDOUT:
      return QStringLiteral("tempo limite esgotado");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
      return QStringLiteral("falha na conexão segura (certificado)");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return QStringLiteral("endereço do servidor inválido");
    default:
      return QStringLiteral("o servidor não aceitou a mensagem");
  }
}

// The message as curl reads it, from where the last read stopped.
struct Leitura {
  const QByteArray& corpo;
  qsizetype posicao = 0;
};

size_t lerCorpo(char* destino, size_t tamanho, size_t n, void* dados) {
  auto* l = static_cast<Leitura*>(dados);
  const size_t quanto = std::min(tamanho * n, static_cast<size_t>(l->corpo.size() - l->posicao));
  std::memcpy(destino, l->corpo.constData() + l->posicao, quanto);
  l->posicao += static_cast<qsizetype>(quanto);
  return quanto;
}

bool hostValido(const QString& host) {
  if (host.isEmpty()) return false;
  for (const QChar c : host)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'))) return false;
  return true;
}

Resultado falha(const QString& texto) { return Resultado{false, texto}; }

}  // namespace

bool EnderecoValido(const QString& email) {
  const qsizetype arroba = email.indexOf(QLatin1Char('@'));
  if (arroba <= 0 || arroba != email.lastIndexOf(QLatin1Char('@')) || arroba == email.size() - 1) return false;
  for (const QChar c : email)
    if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>') ||
        c == QLatin1Char(',') || c == QLatin1Char(';'))
      return false;
  return true;
}

QByteArray MontarMensagem(const Mensagem& m) {
  const QByteArray fronteira = "=_kv_" + aleatorioHex(12);
  const QString dominio = m.remetente.email.mid(m.remetente.email.indexOf(QLatin1Char('@')) + 1);
  QByteArray s;
  auto linha = [&s](const QByteArray& texto) { s += texto + kFimLinha; };
  linha("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
  linha("From: " + enderecoCabecalho(m.remetente));
  auto lista = [](const QList<Endereco>& enderecos) {
    QByteArray l;
    for (const Endereco& d : enderecos) l += (l.isEmpty() ? "" : ",\r\n ") + enderecoCabecalho(d);
    return l;
  };
  linha("To: " + (m.destinatarios.isEmpty() ? QByteArray("undisclosed-recipients:;") : lista(m.destinatarios)));
  if (!m.responderPara.isEmpty()) linha("Reply-To: " + lista(m.responderPara));
  linha("Subject: " + textoCabecalho(m.assunto));
  linha("Message-ID: <" + aleatorioHex(16) + "@" + semQuebras(dominio).toLatin1() + ">");
  linha("MIME-Version: 1.0");
  linha("Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"");
  linha("");
  linha("--" + fronteira);
  linha("Content-Type: text/html; charset=UTF-8");
  linha("Content-Transfer-Encoding: base64");
  linha("");
  s += base64EmLinhas(m.html.toUtf8());
  const QMimeDatabase tipos;
  for (const Anexo& a : m.anexos) {
    QFile f(a.arquivo);
    if (!f.open(QIODevice::ReadOnly))
      throw std::runtime_error(QStringLiteral("não foi possível ler o anexo %1").arg(a.arquivo).toStdString());
    const QByteArray dados = f.readAll();
    const QString nome = a.nome.isEmpty() ? QFileInfo(a.arquivo).fileName() : a.nome;
    linha("--" + fronteira);
    linha("Content-Type: " + tipos.mimeTypeForFile(a.arquivo).name().toLatin1() + "; " + parametrosNome(nome, "name"));
    linha("Content-Transfer-Encoding: base64");
    linha("Content-Disposition: attachment; " + parametrosNome(nome, "filename"));
    linha("");
    s += base64EmLinhas(dados);
  }
  linha("--" + fronteira + "--");
  return s;
}

Resultado enviar(const Conta& conta, const Mensagem& m) {
  if (!hostValido(conta.host)) return falha(QStringLiteral("servidor de e-mail não configurado ou inválido"));
  if (!EnderecoValido(m.remetente.email)) return falha(QStringLiteral("endereço do remetente inválido"));
  if (m.destinatarios.isEmpty() && m.copiasOcultas.isEmpty()) return falha(QStringLiteral("nenhum destinatário"));
  for (const QList<Endereco>* l : {&m.destinatarios, &m.copiasOcultas})
    for (const Endereco& d : *l)
      if (!EnderecoValido(d.email))
        return falha(QStringLiteral("endereço de destinatário inválido: %1").arg(semQuebras(d.email)));
  for (const Endereco& d : m.responderPara)
    if (!EnderecoValido(d.email))
      return falha(QStringLiteral("endereço de resposta inválido: %1").arg(semQuebras(d.email)));
  QByteArray corpo;
  try {
    corpo = MontarMensagem(m);
  } catch (const std::exception& e) {
    return falha(QString::fromUtf8(e.what()));
  }

  http::initialise();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return falha(QStringLiteral("não foi possível iniciar o cliente de e-mail"));
  CURL* c = easy.get();
  const QByteArray url = QStringLiteral("smtps://%1:%2").arg(conta.host).arg(conta.porta).toUtf8();
  const QByteArray usuario = conta.usuario.toUtf8();
  const QByteArray senha = conta.senha.toUtf8();
  const QByteArray caFile = QFile::encodeName(conta.caFile);
  const QByteArray de = "<" + m.remetente.email.toUtf8() + ">";
  curl_slist* lista = nullptr;
  for (const QList<Endereco>* l : {&m.destinatarios, &m.copiasOcultas})
    for (const Endereco& d : *l) lista = curl_slist_append(lista, ("<" + d.email.toUtf8() + ">").constData());
  std::unique_ptr<curl_slist, ListDeleter> destinatarios(lista);
  char detalhe[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtps");
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(conta.connectTimeoutMs));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(conta.timeoutMs));
  if (!usuario.isEmpty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.get());
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(corpo.size()));
  curl_easy_setopt(c, CURLOPT_READFUNCTION, lerCorpo);
  Leitura leitura{corpo, 0};
  curl_easy_setopt(c, CURLOPT_READDATA, &leitura);

  const CURLcode codigo = curl_easy_perform(c);
  if (codigo != CURLE_OK) {
    const QString d = *detalhe ? QString::fromUtf8(detalhe) : QString::fromUtf8(curl_easy_strerror(codigo));
    return falha(QStringLiteral("%1 (%2)").arg(motivoCurl(codigo), d));
  }
  return Resultado{true, QString()};
}

}  // namespace mail
