/*
 * Writes text as UTF-8, reporting a file that cannot be opened as a DatabaseError naming its path.
 */
#include "text_file.h"

#include <QFile>

#include "db/database_error.h"

namespace seaimport::bench {

void WriteTextFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw DatabaseError(QStringLiteral("cannot write %1").arg(path));
  }
  file.write(text.toUtf8());
}

}  // namespace seaimport::bench
