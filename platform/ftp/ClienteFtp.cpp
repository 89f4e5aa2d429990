#include "platform/ftp/ClienteFtp.h"

#include <curl/curl.h>

#include <QFile>
#include <QUrl>
#include <memory>

#include "platform/http/HttpClient.h"

namespace ftp {

namespace {

struct LiberaCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaLista {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

size_t guardar(char* dados, size_t tamanho, size_t n, void* destino) {
  static_cast<QByteArray*>(destino)->append(dados, static_cast<qsizetype>(tamanho * n));
  return tamanho * n;
}

size_t descartar(char*, size_t tamanho, size_t n, void*) { return tamanho * n; }

size_t ler(char* destino, size_t tamanho, size_t n, void* origem) {
  const qint64 lidos = static_cast<QFile*>(origem)->read(destino, static_cast<qint64>(tamanho * n));
  return lidos < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(lidos);
}

// Path segments encoded for the address; "/" between them kept.
QByteArray caminhoUrl(const QString& caminho) {
  QByteArray r;
  const QStringList partes = caminho.split(QLatin1Char('/'));
  for (int i = 0; i < partes.size(); ++i) {
    if (i) r += '/';
    r += QUrl::toPercentEncoding(partes[i]);
  }
  return r;
}

class Sessao {
 public:
  Sessao(const ConfigFtp& c, const QString& caminho) : c_(curl_easy_init()) {
    http::initialise();
    url_ = QByteArray("ftp://") + c.servidor.toUtf8() + ':' + QByteArray::number(c.porta) + '/' + caminhoUrl(caminho);
    usuario_ = c.usuario.toUtf8();
    senha_ = c.senha.toUtf8();
    ca_ = c.caFile.toUtf8();
    CURL* h = c_.get();
    curl_easy_setopt(h, CURLOPT_URL, url_.constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, usuario_.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, senha_.constData());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(c.tempoLimiteMs));
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);  // passive
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);  // binary
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro_);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, descartar);
    if (c.tls) {
      curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
      if (!ca_.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca_.constData());
    }
  }
  CURL* get() { return c_.get(); }
  bool executar(QString* erro) {
    erro_[0] = 0;
    const CURLcode r = curl_easy_perform(c_.get());
    if (r == CURLE_OK) return true;
    if (erro) *erro = erro_[0] ? QString::fromUtf8(erro_) : QString::fromUtf8(curl_easy_strerror(r));
    return false;
  }
  void comandos(const QStringList& lista) {
    curl_slist* l = nullptr;
    for (const QString& s : lista) l = curl_slist_append(l, s.toUtf8().constData());
    lista_.reset(l);
    curl_easy_setopt(c_.get(), CURLOPT_QUOTE, l);
  }

 private:
  std::unique_ptr<CURL, LiberaCurl> c_;
  std::unique_ptr<curl_slist, LiberaLista> lista_;
  QByteArray url_, usuario_, senha_, ca_;
  char erro_[CURL_ERROR_SIZE] = {0};
};

QString pastaComBarra(const QString& pasta) {
  return pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

}  // namespace

QStringList ClienteFtp::Listar(const QString& pasta, bool& ok, QString* erro) const {
  Sessao s(config_, pastaComBarra(pasta));
  QByteArray corpo;
  curl_easy_setopt(s.get(), CURLOPT_DIRLISTONLY, 1L);
  curl_easy_setopt(s.get(), CURLOPT_WRITEFUNCTION, guardar);
  curl_easy_setopt(s.get(), CURLOPT_WRITEDATA, &corpo);
  ok = s.executar(erro);
  QStringList nomes;
  if (!ok) return nomes;
  for (const QByteArray& linha : corpo.split('\n')) {
    const QString nome = QString::fromUtf8(linha).trimmed();
    if (!nome.isEmpty()) nomes << nome;
  }
  return nomes;
}

bool ClienteFtp::ExistePasta(const QString& pasta, QString* erro) const {
  Sessao s(config_, pastaComBarra(pasta));
  curl_easy_setopt(s.get(), CURLOPT_NOBODY, 1L);
  return s.executar(erro);
}

bool ClienteFtp::CriarPasta(const QString& pasta, QString* erro) const {
  Sessao s(config_, QString());
  s.comandos({QStringLiteral("MKD ") + pasta});
  curl_easy_setopt(s.get(), CURLOPT_NOBODY, 1L);
  return s.executar(erro);
}

bool ClienteFtp::Excluir(const QString& caminho, QString* erro) const {
  Sessao s(config_, QString());
  s.comandos({QStringLiteral("DELE ") + caminho});
  curl_easy_setopt(s.get(), CURLOPT_NOBODY, 1L);
  return s.executar(erro);
}

bool ClienteFtp::Enviar(const QString& arquivoLocal, const QString& caminhoRemoto, QString* erro) const {
  QFile f(arquivoLocal);
  if (!f.open(QIODevice::ReadOnly)) {
    if (erro) *erro = QStringLiteral("não foi possível ler %1").arg(arquivoLocal);
    return false;
  }
  Sessao s(config_, caminhoRemoto);
  curl_easy_setopt(s.get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(s.get(), CURLOPT_READFUNCTION, ler);
  curl_easy_setopt(s.get(), CURLOPT_READDATA, &f);
  curl_easy_setopt(s.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(f.size()));
  return s.executar(erro);
}

}  // namespace ftp
