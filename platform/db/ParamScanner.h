#pragma once
// Finds the :NAME parameters of a SQL text and rewrites them as $1..$n.
//
// Names are matched without regard to letter case, and a name used twice is one
// parameter. Skipped: "::" casts, ':=' assignments, text inside '...', E'...',
// "..." identifiers, $tag$...$tag$ bodies, -- and /* */ comments, and a colon
// followed by a digit (array slices).
#include <QString>
#include <QStringList>

namespace db {

struct ScannedSql {
  QString text;        // the statement with $n in place of each :NAME
  QStringList names;   // parameter names in order of first appearance (as first written)
};

ScannedSql scanParameters(const QString& sql);

}  // namespace db
