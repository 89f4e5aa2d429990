// The Linux system service: /proc, starting and ending our own child, names and
// addresses, the desktop trash. Only processes this test starts are touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QThread>

#include "platform/os/SystemService.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void escrever(const QString& caminho, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(SystemService, ReadsAProcFolder) {
  QTemporaryDir proc;
  const QString base = proc.path();
  // Our own process: the executable link is readable.
  escrever(base + u("/100/cmdline"), QByteArray("sinkora\0--fundo\0", 16));
  QFile::link(u("/opt/kestrova/Sinkora"), base + u("/100/exe"));
  // Replaced on disk while running.
  escrever(base + u("/101/cmdline"), QByteArray("x\0", 2));
  QFile::link(u("/opt/kestrova/kestrova (deleted)"), base + u("/101/exe"));
  // Another user's process: only the command line.
  escrever(base + u("/102/cmdline"), QByteArray("/usr/bin/ZandriPainel\0-x\0", 25));
  escrever(base + u("/103/cmdline"), QByteArray("anydesk\0", 8));
  // A kernel thread or a zombie: no command line.
  escrever(base + u("/104/cmdline"), QByteArray());
  QDir().mkpath(base + u("/105"));
  escrever(base + u("/self/cmdline"), QByteArray("y\0", 2));
  escrever(base + u("/uptime"), QByteArray("1 1"));

  QList<os::ProcessInfo> lista = os::LinuxSystemService::readProcesses(base);
  std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
  ASSERT_EQ(lista.size(), 4);
  EXPECT_EQ(lista[0].pid, 100);
  EXPECT_EQ(lista[0].name, u("Sinkora"));
  EXPECT_EQ(lista[0].path, u("/opt/kestrova/Sinkora"));
  EXPECT_EQ(lista[1].name, u("kestrova"));
  EXPECT_EQ(lista[1].path, u("/opt/kestrova/kestrova"));
  EXPECT_EQ(lista[2].name, u("ZandriPainel"));
  EXPECT_EQ(lista[2].path, u("/usr/bin/ZandriPainel"));
  EXPECT_EQ(lista[3].name, u("anydesk"));
  EXPECT_EQ(lista[3].path, QString());
}

TEST(SystemService, FindsThisProcess) {
  os::LinuxSystemService s;
  const QString proprio = QFileInfo(QFile::symLinkTarget(u("/proc/self/exe"))).fileName();
  bool achou = false;
  for (const os::ProcessInfo& p : s.processes()) {
    if (p.pid == ::getpid()) {
      achou = true;
      EXPECT_EQ(p.name, proprio);
      EXPECT_EQ(p.path, QFile::symLinkTarget(u("/proc/self/exe")));
    }
  }
  EXPECT_TRUE(achou);
}

qint64 procurar(os::SystemService& s, const QString& nome) {
  for (const os::ProcessInfo& p : s.processes())
    if (p.name == nome) return p.pid;
  return 0;
}

TEST(SystemService, StartsWithAnArgumentVectorAndEndsItsOwnChild) {
  QTemporaryDir pasta;
  const QString programa = pasta.path() + u("/KvSonoDeTeste");
  ASSERT_TRUE(QFile::copy(u("/bin/sleep"), programa));
  QFile::setPermissions(programa, QFileDevice::ExeOwner | QFileDevice::ReadOwner);

  os::LinuxSystemService s;
  ASSERT_TRUE(s.startDetached(programa, {u("30")}, pasta.path()));
  qint64 pid = 0;
  for (int i = 0; i < 6000 && !pid; ++i) {
    pid = procurar(s, u("KvSonoDeTeste"));
    if (!pid) QThread::msleep(10);
  }
  ASSERT_NE(pid, 0);
  EXPECT_TRUE(s.terminate(pid));
  for (int i = 0; i < 6000 && procurar(s, u("KvSonoDeTeste")); ++i) QThread::msleep(10);
  EXPECT_EQ(procurar(s, u("KvSonoDeTeste")), 0);

  EXPECT_FALSE(s.terminate(0));  // never a process group
  EXPECT_FALSE(s.terminate(-1));
  EXPECT_FALSE(s.startDetached(pasta.path() + u("/nao_existe"), {}, pasta.path()));
}

TEST(SystemService, NamesAndAddresses) {
  os::LinuxSystemService s;
  char buf[256] = {};
  ::gethostname(buf, sizeof buf - 1);
  EXPECT_EQ(s.computerName(), QString::fromLocal8Bit(buf));
  EXPECT_EQ(s.hostName(), s.computerName());

  EXPECT_EQ(s.resolveIPv4(u("127.0.0.1")), QStringList{u("127.0.0.1")});
  EXPECT_TRUE(s.resolveIPv4(u("localhost")).contains(u("127.0.0.1")));
  EXPECT_TRUE(s.resolveIPv4(u("  ")).isEmpty());

  const QString ip = s.localIPv4();
  EXPECT_EQ(QHostAddress(ip).protocol(), QAbstractSocket::IPv4Protocol) << qPrintable(ip);
}

TEST(SystemService, LoopbackAddresses) {
  EXPECT_TRUE(os::isLoopbackIPv4(u("127.0.0.1")));
  EXPECT_TRUE(os::isLoopbackIPv4(u("127.0.1.1")));
  EXPECT_FALSE(os::isLoopbackIPv4(u("192.168.0.127")));
  EXPECT_FALSE(os::isLoopbackIPv4(u("10.127.0.1")));
}

// HOME and XDG_DATA_HOME pointed at a temporary folder for the test's lifetime.
class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = qgetenv("HOME");
    data_ = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", casa.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (casa.path() + u("/.local/share")).toLocal8Bit());
  }
  void TearDown() override {
    qputenv("HOME", home_);
    if (data_.isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", data_);
  }
  QTemporaryDir casa;

 private:
  QByteArray home_, data_;
};

QByteArray ler(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(TrashTest, MovesAFolderToTheDesktopTrash) {
  const QString alvo = casa.path() + u("/Backup antigo");
  escrever(alvo + u("/a.zip"), "zip");
  os::LinuxSystemService s;
  EXPECT_EQ(os::LinuxSystemService::homeTrashDir(), casa.path() + u("/.local/share/Trash"));
  EXPECT_TRUE(s.moveToTrash(alvo));
  EXPECT_FALSE(QFileInfo::exists(alvo));
  const QString lixeira = casa.path() + u("/.local/share/Trash");
  EXPECT_EQ(ler(lixeira + u("/files/Backup antigo/a.zip")), QByteArray("zip"));
  const QByteArray info = ler(lixeira + u("/info/Backup antigo.trashinfo"));
  EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QFile::encodeName(casa.path()).toPercentEncoding("/") +
                              "/Backup%20antigo\nDeletionDate="))
      << info.constData();
  EXPECT_FALSE(s.moveToTrash(alvo));  // gone

  // The same name again gets an entry of its own.
  escrever(alvo + u("/b.zip"), "b");
  EXPECT_TRUE(s.moveToTrash(alvo));
  EXPECT_EQ(ler(lixeira + u("/files/Backup antigo.2/b.zip")), QByteArray("b"));
  EXPECT_TRUE(QFileInfo::exists(lixeira + u("/info/Backup antigo.2.trashinfo")));

  // A single file, and the trash under HOME when XDG_DATA_HOME is not set.
  qunsetenv("XDG_DATA_HOME");
  escrever(casa.path() + u("/nota.xml"), "<x/>");
  EXPECT_TRUE(s.moveToTrash(casa.path() + u("/nota.xml")));
  EXPECT_EQ(ler(lixeira + u("/files/nota.xml")), QByteArray("<x/>"));
}

TEST_F(TrashTest, RemovesForGoodWhenThereIsNoTrash) {
  // The trash folder cannot be created where a file is in the way.
  escrever(casa.path() + u("/.local/share/Trash"), "não é uma pasta");
  const QString alvo = casa.path() + u("/temp");
  escrever(alvo + u("/sub/b.txt"), "b");
  os::LinuxSystemService s;
  EXPECT_TRUE(s.moveToTrash(alvo));
  EXPECT_FALSE(QFileInfo::exists(alvo));
  EXPECT_FALSE(os::LinuxSystemService::moveToHomeTrash(alvo, casa.path() + u("/.local/share/Trash")));
}

class Falso : public os::LinuxSystemService {
 public:
  QString computerName() override { return u("falso"); }
};

TEST(SystemService, ReplaceableForTests) {
  Falso falso;
  os::SystemService* anterior = os::setSystemService(&falso);
  EXPECT_EQ(os::systemService().computerName(), u("falso"));
  EXPECT_EQ(os::setSystemService(anterior), &falso);
  EXPECT_NE(dynamic_cast<os::LinuxSystemService*>(&os::systemService()), nullptr);
  EXPECT_NE(os::systemService().computerName(), u("falso"));
}

TEST(SystemService, SleepWaits) {
  os::LinuxSystemService s;
  QElapsedTimer t;
  t.start();
  s.sleep(30);
  EXPECT_GE(t.elapsed(), 29);
  s.sleep(-5);
}

}  // namespace
