/*
 * Checks the code page 936 conversion used for text. Encoding and decoding must round-trip, and
 * Cp936ByteLength must match the encoded size. Characters that cannot be encoded must raise a
 * DatabaseError naming them. Truncation must never split a two-byte character.
 */
#include "db/cp936.h"

#include <gtest/gtest.h>

#include "db/database_error.h"

namespace seaimport {
namespace {

const QString kChinese = QStringLiteral("中文");  // D6 D0 CE C4

TEST(Cp936Test, EncodesAndDecodesBothWays) {
  // The empty string maps to empty bytes, ASCII to itself, and Chinese to two bytes per character.
  const struct {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {QString(), QByteArray()},
      {QStringLiteral("20GP;a\\b"), QByteArray("20GP;a\\b")},
      {kChinese, QByteArray::fromHex("d6d0cec4")},
      {QStringLiteral("A中1"), QByteArray::fromHex("41d6d031")},
      {QStringLiteral("€"), QByteArray::fromHex("80")},  // the Windows single-byte euro
      {QStringLiteral("·"), QByteArray::fromHex("a1a4")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeCp936(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(DecodeCp936(c.bytes), c.text) << c.text.toStdString();
    EXPECT_EQ(Cp936ByteLength(c.text), c.bytes.size()) << c.text.toStdString();
  }
}

TEST(Cp936Test, RefusesCharactersOutsideTheCodePageNamingThem) {
  // Positions count characters from 1, with a surrogate pair counting as one. A lone surrogate is
  // named by its code point only, and the context argument is appended after ": ".
  const struct {
    QString text;
    const char* named;
  } cases[] = {
      {QStringLiteral("ab😀"), "U+1F600 \"😀\" at position 3"},
      {QStringLiteral("中ｱ"), "U+FF71 \"ｱ\" at position 2"},
      {QStringLiteral("ÿ"), "U+00FF"},
      {QStringLiteral("x") + QChar(0xD800), "U+D800 at position 2"},
  };
  for (const auto& c : cases) {
    try {
      EncodeCp936(c.text, QStringLiteral("log line 7"));
      ADD_FAILURE() << "no error for " << c.text.toStdString();
    } catch (const DatabaseError& error) {
      EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.named))) << error.what();
      EXPECT_TRUE(error.message().endsWith(QStringLiteral(": log line 7"))) << error.what();
    }
  }
}

TEST(Cp936Test, DecodesBadBytesWithoutFailing) {
  // Four input bytes give three characters: a malformed sequence becomes a single U+FFFD and
  // decoding carries on.
  EXPECT_EQ(DecodeCp936(QByteArray::fromHex("61813081")), QStringLiteral("a\uFFFD0"));
}

TEST(Cp936Test, CountsUnencodableCharactersAsOneByte) {
  // 中 counts 2 bytes and the emoji, which cannot be encoded, counts 1, giving 3.
  EXPECT_EQ(Cp936ByteLength(QStringLiteral("中😀")), 3);
}

TEST(Cp936Test, TruncatesWithoutCuttingADoubleByteCharacter) {
  // A character is kept only if all its bytes fit. "A中文" in 3 bytes keeps "A中" (1+2), and in 2
  // bytes only "A". An unencodable emoji counts as one byte, so "a😀b" in 2 bytes keeps "a😀".
  const struct {
    QString text;
    int max_bytes;
    QString kept;
  } cases[] = {
      {QStringLiteral("ABC"), 3, QStringLiteral("ABC")},
      {QStringLiteral("ABCD"), 3, QStringLiteral("ABC")},
      {QStringLiteral("A中文"), 5, QStringLiteral("A中文")},
      {QStringLiteral("A中文"), 4, QStringLiteral("A中")},
      {QStringLiteral("A中文"), 3, QStringLiteral("A中")},
      {QStringLiteral("A中文"), 2, QStringLiteral("A")},
      {QStringLiteral("中"), 1, QString()},
      {QStringLiteral("€€"), 1, QStringLiteral("€")},
      {QStringLiteral("a😀b"), 2, QStringLiteral("a😀")},
      {QStringLiteral("abc"), 0, QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncateToCp936Bytes(c.text, c.max_bytes), c.kept)
        << c.text.toStdString() << " in " << c.max_bytes;
  }
}

}  // namespace
}  // namespace seaimport
