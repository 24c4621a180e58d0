#pragma once

#include <QString>

namespace seaimport {

// The columns a text takes on a terminal: Chinese characters and other wide ones take two.
int DisplayWidth(const QString& text);

// The text followed by blanks up to `width` columns (negative: blanks before it, right-aligned).
QString PadToWidth(const QString& text, int width);

// A legacy code between quotes, so that its blanks show: codes are compared exactly.
QString QuotedCode(const QString& code);

}  // namespace seaimport
