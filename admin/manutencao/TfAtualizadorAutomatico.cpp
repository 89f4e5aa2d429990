/*
 * Updates the program in its own folder from archives fetched over HTTPS, with a signature check
 * before an archive is written to disk. A run works on a worker thread started by iniciar;
 * whatever touches the window is queued to the interface thread through naTelaPrincipal, and
 * terminar joins the worker there and closes the form. The same form serves a visible update,
 * started by its first showing, and background runs that are started directly. Two process-wide
 * flags tie it together: g_emExecucao admits one run, and g_trabalhando tells AguardarFim when the
 * worker's part has ended.
 */
#include "admin/manutencao/TfAtualizadorAutomatico.h"

#include <sodium.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMutex>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <atomic>
#include <stdexcept>

#include "platform/app/AppPaths.h"
#include "platform/app/Timers.h"
#include "platform/http/HttpClient.h"
#include "platform/ini/IniFile.h"
#include "platform/os/SystemService.h"
#include "platform/ui/Dialogs.h"
#include "platform/zip/Zip.h"
#include "shell/DailyLog.h"
#include "shell/forms/FormFactory.h"
#include "shell/MenuServices.h"
#include "shell/Settings.h"
#include "shell/Terminal.h"
#include "shell/Utilidades.h"

namespace {

// The public half of the release key: the archives of an update are signed
// with its secret half, which only the release process holds.
const unsigned char kChavePublicaLiberacao[crypto_sign_PUBLICKEYBYTES] = {
    0x67, 0xb5, 0x49, 0x33, 0xdb, 0x01, 0xdc, 0xd2, 0x94, 0x45, 0x25, 0xcb, 0x3a, 0x0f, 0xb1, 0x15,
    0x0f, 0x91, 0x9b, 0xad, 0x72, 0xb5, 0xe2, 0xa1, 0x18, 0xb0, 0x06, 0x72, 0x7b, 0x99, 0xe2, 0x37};

const QString kEnderecoPadrao = QStringLiteral("https://atualizacao.kestrova.com.br");
const QString kTituloBalao = QStringLiteral("Atualização do Sistema");

// Guards g_chaveTeste, which AssinaturaValida reads on the worker thread while another thread may
// set it.
QMutex g_chave;
QByteArray g_chaveTeste;
// One update at a time; and whether a run's worker has work left (tests wait for it).
std::atomic<bool> g_emExecucao{false};
std::atomic<bool> g_trabalhando{false};

// Raised by a step of the run; its text goes to the log.
struct FalhaAtualizacao : std::runtime_error {
  // The text is stored as UTF-8, and the handlers that log it read it back with fromUtf8.
  explicit FalhaAtualizacao(const QString& t) : std::runtime_error(t.toStdString()) {}
};

QString autoridades() {
  const QString ca = ini::IniFile(ArquivoConfig())
                         .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("URL_ATUALIZACAO_CA"), QString())
                         .trimmed();
  // An empty result means that no authority file is configured; a relative path counts from the
  // program's folder.
  if (ca.isEmpty()) return QString();
  return QFileInfo(ca).isAbsolute() ? ca : app::resolve(ca);
}

// A GET of a path under <base>/Kestrova/.
http::Response buscar(const QString& caminho, int conexaoMs, int totalMs,
                      std::function<void(qint64, qint64)> progresso = {}) {
  const QString base = TfAtualizadorAutomatico::EnderecoServidor();
  // The scheme is tested before a request is built, so a plain HTTP address in the settings fails
  // without contacting the server.
  if (!base.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    throw FalhaAtualizacao(QStringLiteral("o endereço do servidor de atualização não é HTTPS: %1").arg(base));
  http::Request r;
  r.url = base + QStringLiteral("/Kestrova/") + caminho;
  r.connectTimeoutMs = conexaoMs;
  r.timeoutMs = totalMs;
  r.caFile = autoridades();
  // No cached copy on the way: the files come from the server.
  r.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
  r.progresso = std::move(progresso);
  return http::send(r);
}

void gravar(const QString& arquivo, const QByteArray& dados) {
  QFile f(arquivo);
  // A short write counts as a failure too.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size())
    throw FalhaAtualizacao(QStringLiteral("não foi possível gravar %1: %2").arg(arquivo, f.errorString()));
}

}  // namespace

// ---------------------------------------------------------------- class-level operations

QString TfAtualizadorAutomatico::EnderecoServidor() {
  QString base = ini::IniFile(ArquivoConfig())
                     .ReadString(QStringLiteral("INSTALACAO"), QStringLiteral("URL_ATUALIZACAO"), kEnderecoPadrao)
                     .trimmed();
  // The default above covers a missing key, this line a blank one. Trailing slashes are then cut
  // because buscar adds "/Kestrova/" itself.
  if (base.isEmpty()) base = kEnderecoPadrao;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base;
}

http::Response TfAtualizadorAutomatico::BuscarArquivoServidor(const QString& caminho, int conexaoMs, int totalMs) {
  return buscar(caminho, conexaoMs, totalMs);
}

QString TfAtualizadorAutomatico::PastaPrograma() { return IncluirBarraFinal(app::programDir()); }

QString TfAtualizadorAutomatico::ArquivoPrograma() {
  // The running program when it lies in the program's folder; otherwise the
  // program's own name there.
  const QFileInfo executavel(QCoreApplication::applicationFilePath());
  // The name chosen here is also the entry that InstalarAtualizacao demands from the package.
  // Without an application object the path of the executable is unknown, hence the test of
  // instance().
  const bool aqui = QCoreApplication::instance() && QDir(executavel.absolutePath()) == QDir(app::programDir());
  return PastaPrograma() + (aqui ? executavel.fileName() : QStringLiteral("kestrova"));
}

QString TfAtualizadorAutomatico::ArquivoProgramaAnterior() {
  const QFileInfo p(ArquivoPrograma());
  // Just the last suffix is dropped: "kestrova" and "kestrova.bin" both give "kestrova.old".
  return PastaPrograma() + p.completeBaseName() + QStringLiteral(".old");
}

QString TfAtualizadorAutomatico::GetVersaoExecutavelAtual() { return VersaoProgramaAtual(); }

QString TfAtualizadorAutomatico::GetVersaoExecutavelSite() {
  try {
    const http::Response r = buscar(QStringLiteral("versao"), 3000, 10000);
    // A failed request answers with the running version, which compares as not newer, so callers
    // see "no update" instead of an error.
    if (!r.ok()) return GetVersaoExecutavelAtual();
    // Line ends and other trailing characters are cut back to the last digit: "2.4.1\r\n" becomes
    // "2.4.1". A body without digits ends up empty.
    QString versao = QString::fromUtf8(r.body());
    while (!versao.isEmpty() && !versao.back().isDigit()) versao.chop(1);
    return versao;
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Atualização: ") + QString::fromUtf8(e.what()), 1);
    return GetVersaoExecutavelAtual();
  }
}

bool TfAtualizadorAutomatico::VersaoDesatualizada(const QString& VersaoAtual, const QString& VersaoRequerida) {
  bool ok = false;
  // The leading "::" is needed, since the member of the same name hides the global function. When
  // the versions cannot be compared, ok stays false and the answer is "not outdated".
  const bool desatualizada = ::VersaoDesatualizada(VersaoAtual, VersaoRequerida, &ok);
  return ok && desatualizada;
}

bool TfAtualizadorAutomatico::ExisteAtualizacao() {
  return VersaoDesatualizada(GetVersaoExecutavelAtual(), GetVersaoExecutavelSite());
}

bool TfAtualizadorAutomatico::AssinaturaValida(const QByteArray& dados, const QByteArray& assinatura) {
  // sodium_init returns 1 when it was already initialised, so just negative values are failures.
  // The length is checked first because the verification reads a fixed number of bytes from the
  // pointer.
  if (sodium_init() < 0 || assinatura.size() != crypto_sign_BYTES) return false;
  QByteArray chave;
  {
    // The lock covers the copy of the key and is released before the verification.
    QMutexLocker l(&g_chave);
    chave = g_chaveTeste;
  }
  if (chave.isEmpty()) chave = QByteArray(reinterpret_cast<const char*>(kChavePublicaLiberacao), crypto_sign_PUBLICKEYBYTES);
  if (chave.size() != crypto_sign_PUBLICKEYBYTES) return false;
  // libsodium returns 0 for a matching signature.
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(assinatura.constData()),
                                     reinterpret_cast<const unsigned char*>(dados.constData()),
                                     static_cast<unsigned long long>(dados.size()),
                                     reinterpret_cast<const unsigned char*>(chave.constData())) == 0;
}

void TfAtualizadorAutomatico::DefinirChavePublicaTeste(const QByteArray& chave) {
  QMutexLocker l(&g_chave);
  g_chaveTeste = chave;
}

bool TfAtualizadorAutomatico::AguardarFim(int ms) {
  QDeadlineTimer prazo(ms);
  // The end of a run is queued to the interface thread, so that thread must call this and keep its
  // events moving; merely sleeping here would wait until the deadline.
  while (g_trabalhando && !prazo.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents leaves deferred deletions alone, so closed background forms are freed
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return !g_trabalhando;
}

void TfAtualizadorAutomatico::AtualizarVersao(bool AEmSegundoPlano) {
  // exchange tests and takes the flag in one step, so two simultaneous calls cannot both pass.
  if (g_emExecucao.exchange(true)) return;  // one update at a time
  try {
    if (AEmSegundoPlano) {
      // This form is not shown, so the run is started directly instead of by showEvent. terminar
      // closes it, which frees it, and releases g_emExecucao.
      auto* f = new TfAtualizadorAutomatico();
      f->setAttribute(Qt::WA_DeleteOnClose);
      f->emSegundoPlano_ = true;
      f->ExecutarAtualizacao(true);
    } else {
      TfAtualizadorAutomatico f;
      ExibirModal(f);
      // A showing that ended before its run did (closed from outside) waits for it.
      if (f.worker_.joinable()) f.worker_.join();
      g_emExecucao = false;
    }
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Atualização: ") + QString::fromUtf8(e.what()), 1);
    // Reached when the run could not be set up, for instance when the thread failed to start;
    // without the release, later updates would be refused until a restart.
    g_emExecucao = false;
  } catch (...) {
    g_emExecucao = false;
  }
}

void TfAtualizadorAutomatico::AtualizarCEF() {
  try {
    // Tested before the flag is taken, so this return has nothing to release.
    if (!frmmenu().ganchos().InternetDisponivel()) return;
    // The flag is shared with AtualizarVersao, so this download is skipped while an update runs.
    if (g_emExecucao.exchange(true)) return;
    auto* f = new TfAtualizadorAutomatico();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->emSegundoPlano_ = true;
    f->BaixarCEF();
  } catch (...) {
    g_emExecucao = false;
  }
}

// ---------------------------------------------------------------- the form

TfAtualizadorAutomatico::TfAtualizadorAutomatico(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("fAtualizadorAutomatico"));
  setWindowTitle(QStringLiteral("Atualizador Automático"));
  setModal(true);
  resize(420, 90);
  auto* raiz = new QVBoxLayout(this);
  lbStatus = new QLabel(QStringLiteral("Download em andamento..."), this);
  lbStatus->setObjectName(QStringLiteral("lbStatus"));
  lbStatus->setAlignment(Qt::AlignCenter);
  pbDownload = new QProgressBar(this);
  pbDownload->setObjectName(QStringLiteral("pbDownload"));
  pbDownload->setRange(0, 100);
  pbDownload->setValue(0);
  raiz->addWidget(lbStatus);
  raiz->addWidget(pbDownload);
  // The icon stays hidden until ShowBalloonHint needs it. As a child of the form it disappears
  // with it.
  TrayIconAtualizacao = new QSystemTrayIcon(this);
  TrayIconAtualizacao->setToolTip(kTituloBalao);
}

TfAtualizadorAutomatico::~TfAtualizadorAutomatico() {
  // Destroying a std::thread that is still joinable ends the program, and the worker uses this
  // object, so the destructor waits for it.
  if (worker_.joinable()) {
    worker_.join();
    g_trabalhando = false;  // its end, queued to this form, is dropped with it
  }
}

void TfAtualizadorAutomatico::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous events come from the window system, such as a restore after minimising, and do not
  // start a run.
  if (e->spontaneous()) return;
  // A second showing must not reach iniciar: assigning to worker_ while it is joinable would end
  // the program.
  if (iniciadoNestaExibicao_) return;
  iniciadoNestaExibicao_ = true;
  ExecutarAtualizacao(false);
}

void TfAtualizadorAutomatico::keyPressEvent(QKeyEvent* e) {
  // The window cannot be closed while it works: it closes itself.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Returns at once; the action runs later in the form's thread. Actions run in the order they were
// queued, so progress updates come before the closing queued by terminar, and Qt drops those still
// pending when the form is destroyed.
void TfAtualizadorAutomatico::naTelaPrincipal(std::function<void()> acao) {
  QMetaObject::invokeMethod(this, std::move(acao), Qt::QueuedConnection);
}

void TfAtualizadorAutomatico::iniciar(std::function<void()> trabalho) {
  // Raised before the thread exists, so AguardarFim called right after this does not take the run
  // for finished.
  g_trabalhando = true;
  // The work must call terminar on its normal paths; when it throws, the handlers below do so.
  // They also catch everything, because an exception leaving a thread function ends the program.
  worker_ = std::thread([this, trabalho = std::move(trabalho)] {
    try {
      trabalho();
    } catch (const std::exception& e) {
      GravarLogDiario(QStringLiteral("Atualização: ") + QString::fromUtf8(e.what()), 1);
      terminar();
    } catch (...) {
      terminar();
    }
  });
}

void TfAtualizadorAutomatico::terminar(std::function<void()> depois) {
  naTelaPrincipal([this, depois = std::move(depois)] {
    // This runs on the interface thread, so the worker is not joining itself. It has little left
    // to do after queuing this action, so the wait is short.
    if (worker_.joinable()) worker_.join();
    const bool fundo = emSegundoPlano_;
    if (fundo)
      close();  // freed when closed
    else
      done(QDialog::Accepted);
    // Runs after the window was closed, so a warning or restart does not appear behind it.
    // g_trabalhando falls afterwards and therefore covers this action too.
    if (depois) depois();
    g_trabalhando = false;
    if (fundo) g_emExecucao = false;  // the shown one is released by the one who showed it
  });
}

void TfAtualizadorAutomatico::ShowBalloonHint(const QString& AMensagem) {
  // The log is written right away on the calling thread, while the icon is touched on the
  // interface thread.
  GravarLogDiario(AMensagem, 0);
  naTelaPrincipal([this, AMensagem] {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;  // the log keeps it
    TrayIconAtualizacao->setVisible(true);
    TrayIconAtualizacao->showMessage(kTituloBalao, AMensagem, QSystemTrayIcon::Information, 5000);
  });
}

void TfAtualizadorAutomatico::URL_OnDownloadProgress(qint64 recebidos, qint64 total) {
  // 5 MB of 20 MB gives 25. An unknown total, reported as zero or less, stays at 0 and avoids the
  // division.
  const int percentual = total > 0 ? static_cast<int>(recebidos * 100 / total) : 0;
  // Without this test each progress report would queue an event, even when the bar would not move.
  if (percentual == ultimoPercentual_) return;
  ultimoPercentual_ = percentual;
  naTelaPrincipal([this, percentual] { pbDownload->setValue(percentual); });
}

bool TfAtualizadorAutomatico::InternetConectada() {
  // This computer is on a network: it has an address that is not a loopback one.
  return !os::isLoopbackIPv4(os::systemService().localIPv4());
}

void TfAtualizadorAutomatico::LimparCacheInternet() {
  // The program keeps no cache of its downloads; the requests ask the proxies
  // on the way for none either (buscar).
}

bool TfAtualizadorAutomatico::BaixarArquivo(const QString& endereco, const QString& arquivo, bool opcional) {
  // No real percentage equals -1, so the first report of the new file gets through.
  ultimoPercentual_ = -1;
  naTelaPrincipal([this] { pbDownload->setValue(0); });
  // Up to 15 seconds to connect and 30 minutes for the whole download.
  const http::Response r =
      buscar(endereco, 15000, 30 * 60 * 1000, [this](qint64 recebidos, qint64 total) { URL_OnDownloadProgress(recebidos, total); });
  // A server that does not answer is a failure even for an optional file.
  if (!r.answered()) throw FalhaAtualizacao(r.error());
  // A missing or empty optional file, such as a 404 answer, is reported as false with nothing
  // written.
  if (opcional && (!r.ok() || r.body().isEmpty())) return false;
  if (!r.ok()) throw FalhaAtualizacao(QStringLiteral("%1: resposta HTTP %2").arg(endereco).arg(r.status()));
  const http::Response assinatura = buscar(endereco + QStringLiteral(".sig"), 15000, 60000);
  // The check works on the bytes in memory, and the file is written after it passes. A refusal
  // also deletes an older file of that name, so the install step cannot pick it up.
  if (!assinatura.ok() || !AssinaturaValida(r.body(), assinatura.body())) {
    QFile::remove(arquivo);
    throw FalhaAtualizacao(QStringLiteral("%1 recusado: a assinatura não confere").arg(endereco));
  }
  gravar(arquivo, r.body());
  naTelaPrincipal([this] { pbDownload->setValue(100); });
  return true;
}

void TfAtualizadorAutomatico::BaixarArquivosAtualizacao() {
  const QString extra = PastaPrograma() + QStringLiteral("extra.zip");
  const QString programa = PastaPrograma() + QStringLiteral("Kestrova.zip");
  // InstalarAtualizacao extracts this file whenever it exists, so one left from an earlier run
  // must not survive when the server no longer offers it.
  QFile::remove(extra);
  try {
    BaixarArquivo(QStringLiteral("extra.zip"), extra, true);
    BaixarArquivo(QStringLiteral("Kestrova.zip"), programa, false);
  } catch (...) {
    // Either failure removes both archives, so a half-downloaded pair is not left behind.
    QFile::remove(extra);
    QFile::remove(programa);
    throw;
  }
}

void TfAtualizadorAutomatico::InstalarAtualizacao() {
  const QString pasta = app::programDir();
  const QString extra = PastaPrograma() + QStringLiteral("extra.zip");
  if (QFileInfo::exists(extra)) {
    try {
      arqzip::ExtrairZip(extra, pasta);
    } catch (...) {
      QFile::remove(extra);
      throw;
    }
    QFile::remove(extra);
  }
  const QString programa = ArquivoPrograma();
  const QString anterior = ArquivoProgramaAnterior();
  const QString pacote = PastaPrograma() + QStringLiteral("Kestrova.zip");
  // Checked before the running program is moved, so a package without it leaves the installed one
  // in place.
  if (!arqzip::ListarEntradas(pacote).contains(QFileInfo(programa).fileName()))
    throw FalhaAtualizacao(QStringLiteral("Kestrova.zip não traz %1").arg(QFileInfo(programa).fileName()));
  // QFile::rename does not overwrite, so the ".old" file of the previous update has to go first.
  QFile::remove(anterior);
  if (QFileInfo::exists(programa) && !QFile::rename(programa, anterior))
    throw FalhaAtualizacao(QStringLiteral("não foi possível renomear %1").arg(programa));
  try {
    arqzip::ExtrairZip(pacote, pasta);
    // The new program runs whatever mode its archive recorded for it.
    const auto execucao = QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The execute bits are added to the recorded ones: 0644 becomes 0755.
    if (!QFile::setPermissions(programa, QFile::permissions(programa) | execucao))
      throw FalhaAtualizacao(QStringLiteral("não foi possível tornar %1 executável").arg(programa));
  } catch (...) {
    // The program as it was.
    QFile::remove(programa);
    // The rename would refuse an existing target, hence the removal of the new file just before
    // it.
    QFile::rename(anterior, programa);
    throw;
  }
  GravarLogDiario(QStringLiteral("Atualização instalada; a versão anterior ficou em ") + anterior, 0);
}

void TfAtualizadorAutomatico::ExecutarAtualizacao(bool AEmSegundoPlano) {
  // Each path below ends in terminar, and exceptions thrown by the steps are logged and ended by
  // iniciar.
  iniciar([this, AEmSegundoPlano] {
    if (AEmSegundoPlano) ShowBalloonHint(QStringLiteral("Realizando download da atualização do sistema..."));
    if (!InternetConectada()) {
      terminar();
      return;
    }
    // The archives are signed, but an older signed release is still signed:
    // whoever answers for the server could roll this computer back with one.
    // So the server must announce a version newer than the running one.
    const QString atual = GetVersaoExecutavelAtual();
    // When the server cannot be asked, this equals the running version, and the run stops at the
    // refusal below.
    const QString publicada = GetVersaoExecutavelSite();
    if (!VersaoDesatualizada(atual, publicada)) {
      const QString aviso = QStringLiteral("Atualização recusada: a versão do servidor (%1) não é mais nova que a versão "
                                           "em uso (%2).")
                                .arg(publicada, atual);
      GravarLogDiario(aviso, 1);
      if (AEmSegundoPlano) {
        ShowBalloonHint(aviso);
        terminar();
      } else {
        // The warning is passed to terminar because dialogs belong to the interface thread.
        terminar([aviso] { ui::Aviso(aviso); });
      }
      return;
    }
    LimparCacheInternet();
    BaixarArquivosAtualizacao();
    InstalarAtualizacao();
    if (AEmSegundoPlano) {
      ShowBalloonHint(QStringLiteral("Atualização concluída! Reinicie o sistema para que a nova versão entre em vigor."));
      // The balloon's icon belongs to the form, so the form is kept for the five seconds the hint
      // may show.
      app::esperar(5000);
      terminar();
    } else {
      // The new program is started before this one is told to quit, both on the interface thread
      // once the window has closed.
      terminar([] {
        IniciarPrograma(ArquivoPrograma());
        frmmenu().Encerrar(0);
      });
    }
  });
}

void TfAtualizadorAutomatico::ExtrairCEF() { arqzip::ExtrairZip(PastaPrograma() + QStringLiteral("CEF.zip"), app::programDir()); }

void TfAtualizadorAutomatico::BaixarCEF() {
  iniciar([this] {
    const QString arquivo = PastaPrograma() + QStringLiteral("CEF.zip");
    // The old archive and the folder's content go before the download, so files of an earlier
    // release do not mix with the new ones.
    QFile::remove(arquivo);
    ApagarDiretorio(PastaPrograma() + QStringLiteral("CEF"), QStringLiteral("*"));
    // Not optional: an HTTP error or a bad signature throws, so ExtrairCEF is not reached and
    // iniciar ends the run.
    BaixarArquivo(QStringLiteral("Dlls/CEF.zip"), arquivo, false);
    ExtrairCEF();
    terminar();
  });
}
