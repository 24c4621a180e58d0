#include "db/cp936.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "db/database_error.h"

namespace seaimport {
namespace {

// Stateless, so that a lone surrogate or a cut double-byte character at the end of the input
// is an error instead of waiting for more input. Each conversion gets a fresh encoder: an
// encoder's error flag stays set once raised.
QStringEncoder Cp936Encoder() {
  QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) {
    throw DatabaseError(QStringLiteral("This Qt build cannot convert text to code page 936 (GBK)"));
  }
  return encoder;
}

bool IsAscii(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() >= 0x80) return false;
  }
  return true;
}

// The length in UTF-16 units of the character that starts at position (2 for a surrogate pair).
qsizetype CharLength(const QString& text, qsizetype position) {
  return text.at(position).isHighSurrogate() && position + 1 < text.size() &&
                 text.at(position + 1).isLowSurrogate()
             ? 2
             : 1;
}

// "U+1F600 "😀"": the code always, the character itself unless it is half of a surrogate pair.
QString DescribeCharacter(const QString& character) {
  const char32_t code = character.size() == 2
                            ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                            : character.at(0).unicode();
  const QString hex = QStringLiteral("U+") +
                      QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
  if (character.at(0).isSurrogate() && character.size() == 1) return hex;
  return QStringLiteral("%1 \"%2\"").arg(hex, character);
}

[[noreturn]] void ThrowUnencodable(const QString& text, const QString& context) {
  const QString where = context.isEmpty() ? QString() : QStringLiteral(": ") + context;
  qsizetype position = 0;
  while (position < text.size()) {
    const qsizetype length = CharLength(text, position);
    const QString character = text.mid(position, length);
    QStringEncoder probe = Cp936Encoder();
    const QByteArray converted = probe.encode(character);  // encode() converts lazily
    if (probe.hasError()) {
      throw DatabaseError(
          QStringLiteral("Character %1 at position %2 cannot be written in code page 936%3")
              .arg(DescribeCharacter(character))
              .arg(position + 1)
              .arg(where));
    }
    position += length;
  }
  throw DatabaseError(QStringLiteral("Text cannot be written in code page 936") + where);
}

}  // namespace

QByteArray EncodeCp936(const QString& text, const QString& context) {
  if (IsAscii(text)) return text.toLatin1();
  QStringEncoder encoder = Cp936Encoder();
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) ThrowUnencodable(text, context);
  return bytes;
}

QString DecodeCp936(const QByteArray& bytes) {
  QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
  if (!decoder.isValid()) {
    throw DatabaseError(QStringLiteral("This Qt build cannot read code page 936 (GBK)"));
  }
  return decoder.decode(bytes);
}

int Cp936ByteLength(const QString& text) {
  if (IsAscii(text)) return static_cast<int>(text.size());
  QStringEncoder encoder = Cp936Encoder();
  return static_cast<int>(QByteArray(encoder.encode(text)).size());
}

QString TruncateToCp936Bytes(const QString& text, int max_bytes) {
  if (Cp936ByteLength(text) <= max_bytes) return text;
  QStringEncoder encoder = Cp936Encoder();
  qsizetype position = 0;
  int bytes = 0;
  while (position < text.size()) {
    const qsizetype length = CharLength(text, position);
    bytes += static_cast<int>(
        QByteArray(encoder.encode(QStringView(text).mid(position, length))).size());
    if (bytes > max_bytes) break;
    position += length;
  }
  return text.left(position);
}

}  // namespace seaimport
