/*
 * Builds ODBC connection-string items and uses braces only when a plain value could be misread.
 */
#include "db/odbc_string.h"

namespace seaimport {

QString OdbcItem(const QString& key, const QString& value) {
  const bool needs_braces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('}')) ||
                            value.startsWith(QLatin1Char('{')) || value != value.trimmed();
  if (needs_braces) return OdbcBracedItem(key, value);
  return key + QLatin1Char('=') + value + QLatin1Char(';');
}

QString OdbcBracedItem(const QString& key, const QString& value) {
  QString escaped = value;
  escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
  return key + QStringLiteral("={") + escaped + QStringLiteral("};");
}

}  // namespace seaimport
