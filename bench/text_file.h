#pragma once

#include <QString>

namespace seaimport::bench {

// Writes `text` as UTF-8 to `path`, replacing what was there.
void WriteTextFile(const QString& path, const QString& text);

}  // namespace seaimport::bench
