#pragma once

#include <QString>
#include <QStringList>

namespace seaimport {

// Writes the operator log as plain text in code page 936, every line ended by CR LF, creating or
// replacing the file. A line that code page 936 cannot hold, or a file that cannot be written,
// throws DatabaseError; the file is then left as it was.
void WriteLogFile(const QString& path, const QStringList& lines);

}  // namespace seaimport
