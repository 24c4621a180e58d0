/*
 * Runs one conversion and turns how it ended into a summary. RunConversion catches any exception
 * so that the summary is built either way. DescribeError turns the caught exception back into text
 * for the summary's error field.
 */
#include "migration/conversion_run.h"

#include <QElapsedTimer>

#include "db/database_error.h"
#include "workspace/workspace.h"

namespace seaimport {

ConversionOutcome RunConversion(Workspace& ws, const Conversion& conversion) {
  ConversionOutcome outcome;
  ws.record().Start();
  const QDateTime started = QDateTime::currentDateTimeUtc();
  QElapsedTimer timer;
  timer.start();
  try {
    conversion.run(ws);
  } catch (...) {
    // The exception is kept rather than rethrown, so the summary below is still built.
    outcome.error = std::current_exception();
  }
  outcome.summary =
      SummarizeRun(ws.record(), conversion.name, conversion.caption, started, timer.elapsed());
  if (outcome.error) outcome.summary.error = DescribeError(outcome.error);
  return outcome;
}

QString DescribeError(std::exception_ptr error) {
  try {
    // Rethrowing is how the exception's type is learned; DatabaseError is tried before the general
    // std::exception.
    std::rethrow_exception(error);
  } catch (const DatabaseError& database_error) {
    return database_error.Describe();
  } catch (const std::exception& other) {
    return QString::fromLocal8Bit(other.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace seaimport
