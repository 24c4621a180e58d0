/*
 * Entry point of the command-line tool. It parses the arguments and runs the commands, and turns
 * each exception reaching main into a message on standard error and exit status 1.
 */
#include <QCoreApplication>
#include <cstdio>

#include "app/cli/cli_request.h"
#include "app/cli/command_runner.h"
#include "app/cli/console.h"
#include "db/database_error.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

int Fail(seaimport::Console& console, const QString& message) {
  // The console's progress is cleared before the message is written, so the two do not interleave.
  console.ClearProgress();
  std::fputs((QStringLiteral("seaimport-cli: ") + message + '\n').toUtf8().constData(), stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("seaimport-cli"));
  seaimport::Console console(StderrIsTerminal());
  try {
    return seaimport::RunCommands(seaimport::ParseCommandLine(QCoreApplication::arguments()),
                                  console);
  } catch (const seaimport::UsageError& error) {
    return Fail(console, QString::fromUtf8(error.what()) +
                             QStringLiteral(" (seaimport-cli --help lists the commands)"));
  } catch (const seaimport::DatabaseError& error) {
    return Fail(console, error.Describe());
  } catch (const std::exception& error) {
    // Other exceptions' text is decoded as local 8-bit. UsageError's message was built with
    // toStdString, which is UTF-8.
    return Fail(console, QString::fromLocal8Bit(error.what()));
  }
}
