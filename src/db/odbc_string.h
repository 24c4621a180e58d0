#pragma once

#include <QString>

namespace seaimport {

// One "KEY=value;" item of an ODBC connection string. A value that could end the item early or
// start another one (it holds ';' or '}', starts with '{', or has blanks at an end that the
// driver would drop) goes inside braces with each '}' doubled, so that a password cannot add
// items of its own.
QString OdbcItem(const QString& key, const QString& value);

// "KEY={value};" whatever the value holds: the customary form of DRIVER={SQL Server}.
QString OdbcBracedItem(const QString& key, const QString& value);

}  // namespace seaimport
