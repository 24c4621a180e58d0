/*
 * Measures and pads text by terminal columns, counting each character in the listed wide ranges as
 * two, so that columns of mixed Chinese and Latin text line up.
 */
#include "migration/text_columns.h"

#include <QList>
#include <algorithm>
#include <cstdlib>

namespace seaimport {
namespace {

// The East Asian wide and fullwidth ranges that occur in this program's texts.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

int DisplayWidth(const QString& text) {
  int width = 0;
  // toUcs4 joins surrogate pairs, so a character above U+FFFF counts once: two columns if wide,
  // else one.
  for (const uint c : text.toUcs4()) width += IsWide(char32_t(c)) ? 2 : 1;
  return width;
}

QString PadToWidth(const QString& text, int width) {
  // No blanks when the text already fills the width or more; e.g. two Chinese characters padded to
  // 6 get 2 blanks.
  const QString blanks(std::max(0, std::abs(width) - DisplayWidth(text)), QLatin1Char(' '));
  return width < 0 ? blanks + text : text + blanks;
}

QString QuotedCode(const QString& code) { return QLatin1Char('\'') + code + QLatin1Char('\''); }

}  // namespace seaimport
