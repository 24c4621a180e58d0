#pragma once

#include <QByteArray>
#include <QString>

namespace seaimport {

// Code page 936 (GBK, with the Windows additions such as the euro sign at 0x80) is the legacy
// ANSI encoding of both databases; text is QString inside the program and meets these bytes only
// at the edges: the saved log and the byte widths of in-memory fields.

// The text in code page 936. A character that code page 936 cannot hold throws DatabaseError
// naming the character and its position, and context (a line or value) when given, instead of
// writing '?' in its place.
QByteArray EncodeCp936(const QString& text, const QString& context = {});

// Bytes in code page 936 as text. An invalid sequence becomes U+FFFD; an incomplete
// double-byte character at the very end is dropped.
QString DecodeCp936(const QByteArray& bytes);

// How many bytes the text takes in code page 936. A character it cannot hold counts as the one
// byte '?' that a lossy conversion puts there.
int Cp936ByteLength(const QString& text);

// The longest start of the text that fits in max_bytes bytes of code page 936; a double-byte
// character that would not fit whole is left out rather than cut in half.
QString TruncateToCp936Bytes(const QString& text, int max_bytes);

}  // namespace seaimport
