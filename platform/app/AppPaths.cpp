/*
 * Answers where the program's folder and working folder are, and turns Windows-style relative
 * paths into real ones on a case-sensitive disk. The two overrides are process-wide strings
 * guarded by one mutex, and an empty string in either means the default is computed on each call.
 * resolve() takes programDir() as its base and leaves the walk through the components to
 * resolveIn().
 */
#include "platform/app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace app {
namespace {
QMutex g_lock;
QString g_override;

QString executableDir() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  QFileInfo self(QStringLiteral("/proc/self/exe"));
  return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
}
}  // namespace

QString programDir() {
  {
    QMutexLocker lock(&g_lock);
    if (!g_override.isEmpty()) return g_override;
  }
  return executableDir();
}

void setProgramDir(const QString& dir) {
  QMutexLocker lock(&g_lock);
  g_override = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

namespace {
QString g_workDir;
}  // namespace

QString workDir() {
  {
    QMutexLocker lock(&g_lock);
    if (!g_workDir.isEmpty()) return g_workDir;
  }
  return QDir::currentPath();
}

void setWorkDir(const QString& dir) {
  QMutexLocker lock(&g_lock);
  g_workDir = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

QString resolveIn(const QString& baseDir, const QString& relativePath) {
  QString rel = relativePath;
  rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString current = QDir::cleanPath(baseDir);
  // Folders are listed only below a base that exists; otherwise the parts are joined as given.
  bool exists = QFileInfo(current).isDir();
  for (const QString& part : parts) {
    QString next = current + QLatin1Char('/') + part;
    // The exact spelling wins, and the folder is listed only when it is missing. With
    // conf/Server.xml on disk, CONF\SERVER.XML finds conf first and then Server.xml inside it.
    if (exists && !QFileInfo::exists(next)) {
      const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      for (const QString& e : entries) {
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
          next = current + QLatin1Char('/') + e;
          break;
        }
      }
    }
    // Once one component is missing, nothing below it can exist, so later parts skip the disk.
    exists = exists && QFileInfo::exists(next);
    current = next;
  }
  return current;
}

QString resolve(const QString& relativePath) { return resolveIn(programDir(), relativePath); }

}  // namespace app
