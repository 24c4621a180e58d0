#pragma once

#include <QDate>

namespace seaimport {

// The week number that the target stores in 周次. Weeks run from Monday to Sunday; week 1 runs
// from 2 January to the first Sunday after 1 January, and 1 January itself is counted as the
// last week of the year before (53 for 2008-01-01, 54 for 2001-01-01).
int WeekOfYear(const QDate& date);

}  // namespace seaimport
