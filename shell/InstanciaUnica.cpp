/*
 * Guards a program folder with two things: a lock file, which decides who the holder is, and a
 * local socket, through which other starts reach that holder. Both names derive from the same
 * canonical folder, so separate processes agree on them without exchanging anything. The lock is
 * taken before the socket opens and given up after it closes. A request is one line, answered by
 * one line, and the connection then ends.
 */
#include "shell/InstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <memory>

#include "platform/app/Timers.h"

namespace {
const QByteArray kPedido = QByteArrayLiteral("mostrar\n");
const QByteArray kResposta = QByteArrayLiteral("ok\n");

// Resolving links gives one installation reached by two paths a single name. canonicalFilePath()
// is empty for a folder that does not exist; the cleaned absolute path then stands in.
QString pastaCanonica(const QString& pasta) {
  const QFileInfo i(pasta);
  const QString c = i.canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(i.absoluteFilePath()) : c;
}
}  // namespace

TInstanciaUnica::TInstanciaUnica(const QString& pasta, QObject* parent) : QObject(parent), pasta_(pasta) {}

TInstanciaUnica::~TInstanciaUnica() { Liberar(); }

namespace {
// Socket and lock names are short; the folder's digest tells installations apart.
QString nomeDaPasta(const QString& pasta) {
  const QByteArray h = QCryptographicHash::hash(pastaCanonica(pasta).toUtf8(), QCryptographicHash::Sha256).toHex();
  return QStringLiteral("sinkora-") + QString::fromLatin1(h.left(24));
}
}  // namespace

QString TInstanciaUnica::ArquivoTrava(const QString& pasta) {
  // A program folder the user cannot write to (installed read-only) keeps its
  // lock in the temporary folder, named after it.
  const QString canonica = pastaCanonica(pasta);
  if (QFileInfo(canonica).isWritable()) return canonica + QStringLiteral("/sinkora.lock");
  return QDir::tempPath() + QLatin1Char('/') + nomeDaPasta(pasta) + QStringLiteral(".lock");
}

QString TInstanciaUnica::NomeServidor(const QString& pasta) { return nomeDaPasta(pasta); }

bool TInstanciaUnica::Adquirir() {
  if (ativa_) return true;
  trava_ = std::make_unique<QLockFile>(ArquivoTrava(pasta_));
  // Never stale by age: only a lock whose process is gone is taken over.
  trava_->setStaleLockTime(0);
  // A wait of 0 makes a taken lock fail at once. Dropping the object leaves no half-acquired
  // state, so Adquirir can be tried again.
  if (!trava_->tryLock(0)) {
    trava_.reset();
    return false;
  }
  servidor_ = std::make_unique<QLocalServer>();
  servidor_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString nome = NomeServidor(pasta_);
  // We hold the lock: a socket left behind belongs to a process that is gone.
  if (!servidor_->listen(nome)) {
    QLocalServer::removeServer(nome);
    servidor_->listen(nome);
  }
  connect(servidor_.get(), &QLocalServer::newConnection, this, [this] { atender(); });
  ativa_ = true;
  return true;
}

void TInstanciaUnica::atender() {
  while (servidor_ && servidor_->hasPendingConnections()) {
    QLocalSocket* s = servidor_->nextPendingConnection();
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    // readyRead may come before the whole line has arrived; the bytes stay buffered until the
    // newline is there. The callback runs before the reply, so the asker hears "ok" only after
    // OnOutraInstancia has returned.
    connect(s, &QLocalSocket::readyRead, this, [this, s] {
      if (!s->canReadLine()) return;
      const QByteArray linha = s->readLine();
      if (linha == kPedido && OnOutraInstancia) OnOutraInstancia();
      s->write(kResposta);
      s->flush();
      s->disconnectFromServer();
    });
  }
}

// Each pointer is tested, so the destructor may run this after an explicit call. The socket closes
// while the lock is still held, which keeps a new holder from opening the same name in between.
void TInstanciaUnica::Liberar() {
  if (servidor_) {
    servidor_->close();
    servidor_.reset();
  }
  if (trava_) {
    trava_->unlock();
    trava_.reset();
  }
  ativa_ = false;
}

bool TInstanciaUnica::PedirParaMostrar(const QString& pasta, int esperaMs) {
  QLocalSocket s;
  s.connectToServer(NomeServidor(pasta));
  if (!s.waitForConnected(esperaMs)) return false;
  s.write(kPedido);
  if (!s.waitForBytesWritten(esperaMs)) return false;
  while (!s.canReadLine())
    if (!s.waitForReadyRead(esperaMs)) return false;
  return s.readLine() == kResposta;
}

void TInstanciaUnica::PedirParaMostrarSemEsperar(const QString& pasta, QObject* contexto,
                                                 std::function<void(bool)> resposta, int esperaMs) {
  auto* s = new QLocalSocket(contexto);
  auto* prazo = new app::TTimer(s, esperaMs);
  // Answered once: by the holder's line, by a failed connection or by the time limit.
  auto fim = std::make_shared<std::function<void(bool)>>(std::move(resposta));
  // The handlers hold copies of this lambda but share one function through `fim`. It is emptied
  // before the call, so a later event, such as the disconnection that follows the "ok", finds
  // nothing to run.
  auto responder = [s, fim](bool ok) {
    if (!*fim) return;
    const auto r = std::move(*fim);
    *fim = nullptr;
    s->deleteLater();
    if (r) r(ok);
  };
  connect(s, &QLocalSocket::connected, s, [s] {
    s->write(kPedido);
    s->flush();
  });
  connect(s, &QLocalSocket::readyRead, s, [s, responder] {
    if (s->canReadLine()) responder(s->readLine() == kResposta);
  });
  connect(s, &QLocalSocket::errorOccurred, s, [responder](QLocalSocket::LocalSocketError) { responder(false); });
  prazo->OnTimer = [responder] { responder(false); };
  prazo->setEnabled(true);
  // Connecting comes last because a failure can be signalled during this very call, when the
  // handlers must already be in place.
  s->connectToServer(NomeServidor(pasta));
}
