#include "shipments/week_of_year.h"

namespace seaimport {
namespace {

// Sunday = 1 ... Saturday = 7, the numbering the week count is defined in.
int DayOfWeek(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

// The Saturday that ends the Sunday-to-Saturday week holding date.
QDate WeekEnd(const QDate& date) { return date.addDays(7 - DayOfWeek(date)); }

}  // namespace

int WeekOfYear(const QDate& date) {
  // Counting from the day before shifts the Sunday-to-Saturday weeks to Monday-to-Sunday and
  // puts 1 January into the previous year.
  const QDate day_before = date.addDays(-1);
  const QDate first_of_year(day_before.year(), 1, 1);
  return static_cast<int>(WeekEnd(first_of_year).daysTo(WeekEnd(day_before)) / 7) + 1;
}

}  // namespace seaimport
