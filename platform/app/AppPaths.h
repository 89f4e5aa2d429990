#pragma once
// Where the program's own files live.
//
// Settings, logs and every relative path the program uses resolve from the
// folder of the running executable, never from the current folder. Tests point
// it at a temporary folder with setProgramDir().
#include <QString>

namespace app {

// The program's folder (no trailing separator).
QString programDir();

// Overrides the program's folder (tests; empty restores the executable's folder).
void setProgramDir(const QString& dir);

// The working folder: where the companion program keeps its logs, order
// copies and backups (default the process's current folder).
QString workDir();

// Overrides the working folder (tests; empty restores the current folder).
void setWorkDir(const QString& dir);

// Joins a relative path written the Windows way ("CONF\\SERVER.XML") to the
// program folder. Each existing component is matched without regard to letter
// case, so files written by the older Windows program are found; components
// that do not exist keep the spelling given.
QString resolve(const QString& relativePath);

// Same, below an explicit base folder.
QString resolveIn(const QString& baseDir, const QString& relativePath);

}  // namespace app
