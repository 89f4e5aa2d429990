#pragma once
// What the program asks of the operating system: the running processes,
// starting another program, this computer's names and addresses, the desktop
// trash and short waits.
//
// One replaceable service, like the dialog service: the program uses the Linux
// implementation, tests install a fake so that nothing they run ever touches a
// real process, the real trash or the wall clock.
#include <QList>
#include <QString>
#include <QStringList>

namespace os {

struct ProcessInfo {
  qint64 pid = 0;
  QString name;  // file name of the executable ("sinkora")
  QString path;  // full path of the executable; empty when it cannot be read
  qint64 uid = -1;  // the user the process runs as; -1 when unknown
};

class SystemService {
 public:
  virtual ~SystemService() = default;

  // The running programs (kernel threads and zombies left out).
  virtual QList<ProcessInfo> processes() = 0;
  // Asks the process to end (SIGTERM); true when the request was delivered.
  virtual bool terminate(qint64 pid) = 0;
  // Starts a program with an argument vector (never through a shell) in the
  // given folder, without waiting for it; true when it started.
  virtual bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) = 0;

  // This computer's name; empty when the system refuses.
  virtual QString computerName() = 0;
  // The network host name.
  virtual QString hostName() = 0;
  // The IPv4 addresses ("a.b.c.d") a name or a numeric address resolves to, in
  // the resolver's order; empty when it does not resolve.
  virtual QStringList resolveIPv4(const QString& name) = 0;
  // This computer's address on the network: the first IPv4 address of the host
  // name that is not a loopback one (Debian maps the host name to 127.0.1.1),
  // else the first such address of an interface that is up, else "127.0.0.1".
  virtual QString localIPv4() = 0;

  // Moves a file or a folder with everything in it to the desktop trash (the
  // freedesktop.org trash of the user); where that trash cannot take it (another
  // file system, no trash folder) removes it for good. True when it is gone.
  virtual bool moveToTrash(const QString& path) = 0;

  // Blocks the calling thread for the given time.
  virtual void sleep(int milliseconds) = 0;
};

// The process-wide service. Until one is installed, the Linux implementation is used.
SystemService& systemService();
// Installs a service (not owned; nullptr restores the Linux one). Returns the previous one.
SystemService* setSystemService(SystemService* service);

// The real one: /proc, signals, QProcess, the resolver, getifaddrs and the
// freedesktop.org trash.
class LinuxSystemService : public SystemService {
 public:
  QList<ProcessInfo> processes() override;
  bool terminate(qint64 pid) override;
  bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override;
  QString computerName() override;
  QString hostName() override;
  QStringList resolveIPv4(const QString& name) override;
  QString localIPv4() override;
  bool moveToTrash(const QString& path) override;
  void sleep(int milliseconds) override;

  // Reads one process of a /proc-like folder (tests point it elsewhere); false
  // for an entry that is not a running program.
  static bool readProcess(const QString& procDir, qint64 pid, ProcessInfo& out);
  // Every process of a /proc-like folder.
  static QList<ProcessInfo> readProcesses(const QString& procDir);
  // The user's trash: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
  static QString homeTrashDir();
  // Moves the file or folder into files/ of the trash with its info/ entry;
  // false when that cannot be done (nothing changed then).
  static bool moveToHomeTrash(const QString& absolutePath, const QString& trashDir);
};

// True for an address of 127.0.0.0/8.
bool isLoopbackIPv4(const QString& address);

}  // namespace os
