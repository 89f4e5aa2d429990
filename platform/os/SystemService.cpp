/*
 * Answers questions about the running system from /proc, the resolver and the interface list, and
 * acts on it through signals, QProcess and the trash folder. Callers come in through
 * systemService(), which falls back to one static Linux object when nothing is installed.
 * readProcesses walks the numeric folders and lets readProcess decide which of them are programs;
 * localIPv4 builds on resolveIPv4; moveToTrash tries moveToHomeTrash first and deletes when that
 * returns false. Failures are reported as false, empty values or -1.
 */
#include "platform/os/SystemService.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace os {
namespace {

std::atomic<SystemService*> g_installed{nullptr};

SystemService& linuxService() {
  static LinuxSystemService service;
  return service;
}

QString ipv4Text(const in_addr& a) {
  char buf[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &a, buf, sizeof buf)) return QString();
  return QString::fromLatin1(buf);
}

// The first argument of a NUL-separated command line.
QString firstArgument(const QByteArray& cmdline) {
  const int end = cmdline.indexOf('\0');
  return QString::fromLocal8Bit(end < 0 ? cmdline : cmdline.left(end));
}

}  // namespace

SystemService& systemService() {
  SystemService* installed = g_installed.load();
  return installed ? *installed : linuxService();
}

// The exchange swaps and fetches the previous pointer in one atomic step, so the caller can put
// that one back later.
SystemService* setSystemService(SystemService* service) { return g_installed.exchange(service); }

bool isLoopbackIPv4(const QString& address) { return address.startsWith(QLatin1String("127.")); }

bool LinuxSystemService::readProcess(const QString& procDir, qint64 pid, ProcessInfo& out) {
  const QString base = procDir + QLatin1Char('/') + QString::number(pid);
  QFile cmd(base + QStringLiteral("/cmdline"));
  QByteArray cmdline;
  if (cmd.open(QIODevice::ReadOnly)) cmdline = cmd.readAll();
  // Kernel threads and zombies have no command line: they are not programs.
  if (cmdline.isEmpty()) return false;

  // The executable itself; readable only for our own processes (or as root).
  QString path = QFile::symLinkTarget(base + QStringLiteral("/exe"));
  // Linux adds this ten-character suffix to the link when the executable was removed or replaced
  // while running.
  if (path.endsWith(QLatin1String(" (deleted)"))) path.chop(10);
  QString name;
  if (!path.isEmpty()) {
    name = QFileInfo(path).fileName();
  } else {
    // Another user's process: the program as it was started.
    const QString arg0 = firstArgument(cmdline);
    name = QFileInfo(arg0).fileName();
    // A relative first argument gives a name but no path, since the folder it was relative to is
    // not known here.
    if (QFileInfo(arg0).isAbsolute()) path = arg0;
  }
  if (name.isEmpty()) return false;
  out.pid = pid;
  out.name = name;
  out.path = path;
  // The process's folder belongs to the user it runs as.
  const QFileInfo pasta(base);
  // The process may have ended since its command line was read; its folder is then gone and the
  // user stays unknown.
  out.uid = pasta.exists() ? static_cast<qint64>(pasta.ownerId()) : -1;
  return true;
}

QList<ProcessInfo> LinuxSystemService::readProcesses(const QString& procDir) {
  QList<ProcessInfo> list;
  const QStringList entries = QDir(procDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    bool ok = false;
    const qint64 pid = e.toLongLong(&ok);
    // Skips the entries of /proc that are not processes, such as "self" or "net".
    if (!ok || pid <= 0) continue;
    ProcessInfo info;
    if (readProcess(procDir, pid, info)) list << info;
  }
  return list;
}

QList<ProcessInfo> LinuxSystemService::processes() { return readProcesses(QStringLiteral("/proc")); }

bool LinuxSystemService::terminate(qint64 pid) {
  if (pid <= 0) return false;  // 0 and negative values address process groups
  return ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

bool LinuxSystemService::startDetached(const QString& program, const QStringList& arguments,
                                       const QString& workingDirectory) {
  return QProcess::startDetached(program, arguments, workingDirectory);
}

QString LinuxSystemService::computerName() {
  char buf[256] = {};
  // The last byte is held back and stays zero, so a cut-off name is still terminated.
  if (::gethostname(buf, sizeof buf - 1) != 0) return QString();
  return QString::fromLocal8Bit(buf);
}

QString LinuxSystemService::hostName() { return computerName(); }

QStringList LinuxSystemService::resolveIPv4(const QString& name) {
  QStringList out;
  if (name.trimmed().isEmpty()) return out;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type the resolver may list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(name.trimmed().toLocal8Bit().constData(), nullptr, &hints, &res) != 0) return out;
  for (addrinfo* p = res; p; p = p->ai_next) {
    if (p->ai_family != AF_INET) continue;
    const QString a = ipv4Text(reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr);
    if (!a.isEmpty() && !out.contains(a)) out << a;
  }
  ::freeaddrinfo(res);
  return out;
}

QString LinuxSystemService::localIPv4() {
  const QStringList own = resolveIPv4(hostName());
  for (const QString& a : own)
    if (!isLoopbackIPv4(a)) return a;
  ifaddrs* list = nullptr;
  QString found;
  if (::getifaddrs(&list) == 0) {
    for (ifaddrs* p = list; p && found.isEmpty(); p = p->ifa_next) {
      if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET) continue;
      // Leaves out interfaces that are down and the loopback one, whose address other computers
      // cannot reach.
      if (!(p->ifa_flags & IFF_UP) || (p->ifa_flags & IFF_LOOPBACK)) continue;
      const QString a = ipv4Text(reinterpret_cast<sockaddr_in*>(p->ifa_addr)->sin_addr);
      if (!a.isEmpty() && !isLoopbackIPv4(a)) found = a;
    }
    ::freeifaddrs(list);
  }
  if (!found.isEmpty()) return found;
  return own.isEmpty() ? QStringLiteral("127.0.0.1") : own.first();
}

bool LinuxSystemService::moveToTrash(const QString& path) {
  const QFileInfo info(path);
  // exists() follows links, so a link whose target is gone needs the second test.
  if (!info.exists() && !info.isSymLink()) return false;
  if (moveToHomeTrash(info.absoluteFilePath(), homeTrashDir())) return true;
  // No trash can take it (another file system, no trash folder): remove it for
  // good, as the Windows recycle bin does for a drive it does not cover.
  if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
  // A link to a folder also ends here: the link itself is removed and the folder it points to is
  // left alone.
  return QFile::remove(path);
}

QString LinuxSystemService::homeTrashDir() {
  QString dados = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  if (dados.isEmpty() || QDir::isRelativePath(dados)) {
    QString casa = qEnvironmentVariable("HOME");
    if (casa.isEmpty()) casa = QDir::homePath();
    dados = casa + QStringLiteral("/.local/share");
  }
  return dados + QStringLiteral("/Trash");
}

bool LinuxSystemService::moveToHomeTrash(const QString& absolutePath, const QString& trashDir) {
  const QString arquivos = trashDir + QStringLiteral("/files");
  const QString infos = trashDir + QStringLiteral("/info");
  // Any false from this method makes moveToTrash delete the item for good.
  if (!QDir().mkpath(arquivos) || !QDir().mkpath(infos)) return false;
  const QString base = QFileInfo(absolutePath).fileName();
  // The first try uses the plain name and later ones add a number from 2: "a.txt", then "a.txt.2".
  for (int n = 1; n < 10000; ++n) {
    const QString nome = n == 1 ? base : QStringLiteral("%1.%2").arg(base).arg(n);
    const QString destino = arquivos + QLatin1Char('/') + nome;
    // The link test catches dangling links, which exists() reports as absent and rename would
    // replace.
    if (QFileInfo::exists(destino) || QFileInfo(destino).isSymLink()) continue;
    // The info file is created first and exclusively: it reserves the name.
    QFile info(infos + QLatin1Char('/') + nome + QStringLiteral(".trashinfo"));
    if (!info.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      // An existing entry means the name is taken, so the next number is tried; any other failure
      // would repeat for each name.
      if (info.exists()) continue;
      return false;
    }
    // Percent-encoding keeps a line break in the file name from adding a line to the entry; the
    // slashes stay readable.
    info.write(QByteArray("[Trash Info]\nPath=") + QUrl::toPercentEncoding(absolutePath, "/") +
               QByteArray("\nDeletionDate=") +
               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n');
    info.close();
    // One rename moves a file or a whole folder, but it fails across file systems; the entry
    // written above is then removed to free the name.
    if (::rename(QFile::encodeName(absolutePath).constData(), QFile::encodeName(destino).constData()) == 0) return true;
    info.remove();
    return false;
  }
  return false;
}

void LinuxSystemService::sleep(int milliseconds) {
  // A negative value would become an enormous unsigned wait.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace os
