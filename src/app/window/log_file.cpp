#include "app/window/log_file.h"

#include <QDir>
#include <QSaveFile>

#include "db/cp936.h"
#include "db/database_error.h"

namespace seaimport {

void WriteLogFile(const QString& path, const QStringList& lines) {
  // Everything is encoded before the file is touched, so a line that cannot be written leaves
  // no half-written log behind.
  QByteArray bytes;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    bytes += EncodeCp936(lines.at(i), QStringLiteral("log line %1").arg(i + 1));
    bytes += "\r\n";
  }
  QSaveFile file(path);
  // Where no temporary file can be made beside the target (a writable file in a read-only
  // directory), write the file in place as a plain save would.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw DatabaseError(QStringLiteral("Cannot write the log to %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
  }
}

}  // namespace seaimport
