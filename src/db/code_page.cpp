/*
 * Finds the first character that a Windows code page cannot encode, using one stateless
 * QStringEncoder per CodePage. The encoder is GBK for 936 and windows-N otherwise, and the
 * constructor throws when Qt has no such codec.
 */
#include "db/code_page.h"

#include "db/database_error.h"

namespace seaimport {
namespace {

QByteArray EncoderName(int number) {
  return number == 936 ? QByteArray("GBK") : QByteArray("windows-") + QByteArray::number(number);
}

}  // namespace

CodePage::CodePage(int number)
    : number_(number), encoder_(EncoderName(number), QStringConverter::Flag::Stateless) {
  if (!encoder_.isValid()) {
    throw DatabaseError(
        QStringLiteral("This Qt build cannot convert text to code page %1").arg(number));
  }
}

QString CodePage::FirstUnfit(const QString& text) {
  bool ascii = true;
  // An all-ASCII text is taken to fit without encoding anything.
  for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) return {};
  // One character at a time only once the whole text has failed: the error flag stays set.
  encoder_.resetState();
  // The conversion runs only when its result becomes bytes.
  QByteArray bytes = encoder_.encode(text);
  if (!encoder_.hasError()) return {};
  // A surrogate pair is tried as one character, and i then steps past its low half.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2
                                                                                               : 1;
    const QString character = text.mid(i, length);
    encoder_.resetState();
    bytes = encoder_.encode(character);
    if (encoder_.hasError()) {
      const char32_t code = length == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                        : character.at(0).unicode();
      // The code is padded to four hex digits only, so 0xE9 gives U+00E9 and 0x1F600 gives
      // U+1F600.
      return QStringLiteral("U+%1 \"%2\"")
          .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')), character);
    }
    i += length - 1;
  }
  return {};
}

}  // namespace seaimport
