#pragma once

#include <QRect>
#include <QString>
#include <ostream>

// Readable failure messages for the Qt types the window tests compare. gtest finds these by
// argument-dependent lookup, so they live in the namespace of the types.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height()
       << ")";
}
