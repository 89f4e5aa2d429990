// Processes, this computer's names and addresses and the network tests of shell/Utilidades.h.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "platform/app/AppPaths.h"
#include "platform/http/HttpClient.h"
#include "platform/os/SystemService.h"
#include "platform/ui/Dialogs.h"
#include "shell/Settings.h"
#include "shell/Utilidades.h"

namespace {

struct Programa {
  const char* chave;
  const char* padrao;
};

Programa programa(ProgramaExterno p) {
  switch (p) {
    case ProgramaExterno::Integracao:
      return {"EXECUTAVEL_INTEGRACAO", "sinkora"};
    case ProgramaExterno::PainelChamada:
      return {"EXECUTAVEL_PAINEL", "zandripainel"};
    case ProgramaExterno::Sincronizador:
      return {"EXECUTAVEL_SYNC", "zandrisync"};
    case ProgramaExterno::Suporte:
      return {"EXECUTAVEL_SUPORTE", "anydesk"};
  }
  return {"EXECUTAVEL_INTEGRACAO", "sinkora"};
}

// A socket closed when it goes out of scope.
struct Soquete {
  int fd = -1;
  ~Soquete() {
    if (fd >= 0) ::close(fd);
  }
};

int codigoErro(int e) { return e == 0 ? kConexaoErroSemCodigo : e; }

}  // namespace

QString ExecutavelPrograma(ProgramaExterno p) {
  const Programa prog = programa(p);
  const QString padrao = QString::fromLatin1(prog.padrao);
  const QString nome = LerConfiguracaoTexto(QString::fromLatin1(prog.chave), QString(), padrao).trimmed();
  return nome.isEmpty() ? padrao : nome;
}

bool ProcessoEmExecucao(const QString& executavel) {
  const QString nome = executavel.trimmed();
  if (nome.isEmpty()) return false;
  const QList<os::ProcessInfo> lista = os::systemService().processes();
  for (const os::ProcessInfo& p : lista)
    if (p.name.compare(nome, Qt::CaseInsensitive) == 0) return true;
  return false;
}

namespace {

// The folder as the file system names it (links resolved), or as given when it is gone.
QString pastaCanonica(const QString& pasta) {
  const QString c = QFileInfo(pasta).canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(QFileInfo(pasta).absoluteFilePath()) : c;
}

// Ours to end: a process of this same user whose executable lies in this
// program's folder. Another user's instance, or one of another installation
// or checkout on the same machine, is never touched.
bool ProcessoDestaInstalacao(const os::ProcessInfo& p, const QString& pastaPrograma) {
  if (p.uid < 0 || p.uid != static_cast<qint64>(::getuid()) || p.path.isEmpty()) return false;
  return pastaCanonica(QFileInfo(p.path).absolutePath()) == pastaPrograma;
}

}  // namespace

bool EncerrarProcesso(const QString& executavel) {
  const QString nome = executavel.trimmed();
  if (nome.isEmpty()) return false;
  bool resultado = false;
  os::SystemService& sistema = os::systemService();
  const QString pasta = pastaCanonica(app::programDir());
  const QList<os::ProcessInfo> lista = sistema.processes();
  for (const os::ProcessInfo& p : lista) {
    if (p.name.compare(nome, Qt::CaseInsensitive) != 0 && p.path.compare(nome, Qt::CaseInsensitive) != 0) continue;
    if (ProcessoDestaInstalacao(p, pasta)) resultado = sistema.terminate(p.pid);
  }
  return resultado;
}

bool IniciarPrograma(const QString& programa, const QStringList& argumentos, const QString& pasta) {
  return os::systemService().startDetached(programa, argumentos, pasta.isEmpty() ? app::programDir() : pasta);
}

void IniciarProgramaIntegracao() {
  const QString nome = ExecutavelPrograma(ProgramaExterno::Integracao);
  const QString arquivo = QDir::isAbsolutePath(nome) ? nome : app::resolve(nome);
  const QFileInfo info(arquivo);
  if (!info.isFile()) return;
  if (ProcessoEmExecucao(info.fileName())) return;
  IniciarPrograma(info.absoluteFilePath());
}

QString NomeComputador() { return os::systemService().computerName(); }

QString NomeTerminal() { return NomeComputador(); }

QString NomeHost() { return os::systemService().hostName(); }

QString EnderecoIPLocal() { return os::systemService().localIPv4(); }

QString ResolverEnderecoIP(const QString& host) {
  QString nome = host.trimmed();
  const QString proprio = NomeHost();
  if (nome.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) nome = proprio;
  // This computer's own name resolves to a loopback address on many Linux
  // systems; the address other computers reach it by is what is wanted.
  if (!proprio.isEmpty() && nome.compare(proprio, Qt::CaseInsensitive) == 0) return EnderecoIPLocal();
  const QStringList enderecos = os::systemService().resolveIPv4(nome);
  if (enderecos.isEmpty())
    throw std::runtime_error(QStringLiteral("Não foi possível resolver o endereço \"%1\"").arg(host).toStdString());
  return enderecos.first();
}

int TestarConexaoTCP(int tempoLimiteMs, const QString& host, int porta) {
  const QString h = host.trimmed();
  if (h.isEmpty()) {
    ui::Aviso(QStringLiteral("Host inválido"));
    ui::Abort();
  }
  if (porta <= 0 || porta > 65535) {
    ui::Aviso(QStringLiteral("Porta inválida"));
    ui::Abort();
  }
  QString endereco = h;
  if (!h[0].isDigit()) {
    const QStringList lista = os::systemService().resolveIPv4(h);
    if (lista.isEmpty()) return kConexaoHostDesconhecido;
    endereco = lista.first();
  }
  sockaddr_in alvo{};
  alvo.sin_family = AF_INET;
  alvo.sin_port = htons(static_cast<uint16_t>(porta));
  if (::inet_pton(AF_INET, endereco.toLatin1().constData(), &alvo.sin_addr) != 1) return kConexaoHostDesconhecido;

  Soquete s;
  s.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s.fd < 0) return codigoErro(errno);
  if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&alvo), sizeof alvo) == 0) return 0;
  if (errno != EINPROGRESS) return codigoErro(errno);

  QElapsedTimer relogio;
  relogio.start();
  while (true) {
    pollfd p{s.fd, POLLOUT, 0};
    const int pronto = ::poll(&p, 1, 10);
    if (pronto > 0) {
      int erro = 0;
      socklen_t tamanho = sizeof erro;
      if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0) return codigoErro(errno);
      return erro == 0 ? 0 : erro;
    }
    if (pronto < 0 && errno != EINTR) return codigoErro(errno);
    if (relogio.elapsed() > tempoLimiteMs) return kConexaoTempoEsgotado;
    if (QCoreApplication::instance()) {
      QCoreApplication::processEvents();
      if (QCoreApplication::closingDown()) ui::Abort();
    }
  }
}

QString SiteTesteInternet() {
  const QString padrao = QStringLiteral("www.google.com");
  const QString site = LerConfiguracaoTexto(QStringLiteral("SITE_TESTE_INTERNET"), QString(), padrao).trimmed();
  return site.isEmpty() ? padrao : site;
}

bool InternetDisponivel() {
  try {
    return TestarConexaoTCP(6000, SiteTesteInternet(), 80) == 0;
  } catch (...) {
    return false;
  }
}

bool UrlDisponivel(const QString& url, qint64& tamanho) {
  tamanho = -1;
  http::Request pedido;
  pedido.method = "HEAD";
  pedido.url = url;
  pedido.followRedirects = true;
  const http::Response resposta = http::send(pedido);
  if (!resposta.answered()) throw std::runtime_error(resposta.error().toStdString());
  if (resposta.status() >= 400) return false;
  bool ok = false;
  const qint64 comprimento = resposta.header(QByteArrayLiteral("Content-Length")).trimmed().toLongLong(&ok);
  if (ok) tamanho = comprimento;
  return tamanho > 0;
}
