#include "db/engines/odbc_options.h"

#include <QStringList>

namespace seaimport {

void ConfigureOdbc(QSqlDatabase& database, const ConnectionSettings& settings) {
  database.setDatabaseName(settings.database);
  if (!settings.user.isEmpty()) database.setUserName(settings.user);
  if (!settings.password.isEmpty()) database.setPassword(settings.password);
  // Without a login time-out FreeTDS waits for minutes on a host that never answers.
  QStringList options{
      QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(settings.connect_timeout_seconds),
      QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(settings.connect_timeout_seconds)};
  if (settings.read_only) options << QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
  database.setConnectOptions(options.join(QLatin1Char(';')));
}

}  // namespace seaimport
