/*
 * Turns the program's arguments into a CliRequest. Qt's parser separates options from the
 * positional words, and ReadCommands maps those words to commands and conversions in the order
 * given. The option values are then parsed and checked against the commands that read them. An
 * out-of-range number, an option given without a command that uses it, or two conflicting options
 * ends in UsageError instead of being ignored.
 */
#include "app/cli/cli_request.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace seaimport {
namespace {

// The commands that are not conversions; together with the conversion names, they decide where
// query's optional SQL stops.
const QStringList kOtherCommands = {QStringLiteral("query"), QStringLiteral("init-demo"),
                                    QStringLiteral("init-target"), QStringLiteral("all"),
                                    QStringLiteral("verify")};

bool IsCommand(const QString& word) {
  // all counts as a command here, so query followed by all takes no SQL.
  return FindConversion(word) != nullptr || kOtherCommands.contains(word);
}

QString Description() {
  QString text = QStringLiteral(
      "Migrates the legacy freight database into the target database, as the window does.\n"
      "Commands run in the order given; the databases are connected once for all of them.\n"
      "\n"
      "  query [SQL]      run the operator's query into busicard (default: the start query)\n"
      "  init-demo DIR    write a demo configuration, legacy and target database into DIR\n"
      "                   (--target sqlserver or postgresql: into the database that\n"
      "                   DIR/server.ini names)\n"
      "  init-target      create the target's tables and procedures where missing\n");
  // Collects the conversion names in AllConversions order for the all line below.
  QStringList names;
  for (const Conversion& conversion : AllConversions()) {
    // Negative field widths left-align the name in 16 and the description in 33 columns, so the
    // captions line up.
    text += QStringLiteral("  %1 %2 (%3)\n")
                .arg(conversion.name, -16)
                .arg(conversion.description, -33)
                .arg(conversion.caption);
    names << conversion.name;
  }
  text += QStringLiteral(
      "                   (shipments without a query before it runs the start query, or\n"
      "                   --query, first)\n");
  text += QStringLiteral("  all              ") + names.join(QLatin1Char(' ')) +
          QStringLiteral(
              "\n"
              "  verify           compare the shipments of the last query (as shipments takes\n"
              "                   them) and the master data with the target; prints the\n"
              "                   mismatches and ends with status 1 if there are any\n"
              "\n"
              "Standard output gets the operator log and \"导入完成！\" after each import;\n"
              "an error goes to standard error and ends the run with status 1. Standard error\n"
              "also gets the summary of each import and the path of its report, saved in the\n"
              "folder reports of the configuration directory.");
  return text;
}

// An unset option returns the fallback unparsed. A set one is read as unsigned 64-bit and checked
// against Number's maximum. For int, "70000" passes while "3000000000" and "-1" fail; for quint32,
// values up to 4294967295 pass.
template <typename Number>
Number ParseNumber(const QCommandLineParser& parser, const QString& option, Number fallback) {
  if (!parser.isSet(option)) return fallback;
  bool ok = false;
  const qulonglong value = parser.value(option).toULongLong(&ok);
  if (!ok || value > qulonglong(std::numeric_limits<Number>::max())) {
    throw UsageError(QStringLiteral("--%1 needs a whole number from 0 to %2, not \"%3\"")
                         .arg(option)
                         .arg(qulonglong(std::numeric_limits<Number>::max()))
                         .arg(parser.value(option)));
  }
  return Number(value);
}

std::vector<CliCommand> ReadCommands(const QStringList& words) {
  std::vector<CliCommand> commands;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& word = words.at(i);
    const bool has_next = i + 1 < words.size();
    // all expands in place into every conversion in AllConversions order, each carrying its
    // conversion pointer.
    if (word == QLatin1String("all")) {
      for (const Conversion& conversion : AllConversions()) {
        commands.push_back({conversion.name, {}, &conversion});
      }
    } else if (word == QLatin1String("query")) {
      // The word after query is its SQL unless it is the next command.
      const bool with_sql = has_next && !IsCommand(words.at(i + 1));
      // ++i consumes the SQL word so that the loop does not read it again as a command.
      commands.push_back({word, with_sql ? words.at(++i) : QString()});
    } else if (word == QLatin1String("init-demo")) {
      if (!has_next) throw UsageError(QStringLiteral("init-demo needs a directory"));
      // The next word is taken as the directory whatever it is, even a command name.
      commands.push_back({word, words.at(++i)});
    } else if (IsCommand(word)) {
      // Reached by conversion names and by init-target and verify. The runner tests the conversion
      // pointer before dispatching on the name.
      commands.push_back({word, {}, FindConversion(word)});
    } else {
      throw UsageError(QStringLiteral("unknown command \"%1\"").arg(word));
    }
  }
  return commands;
}

// The name is compared case-insensitively with each engine's EngineName, so capitalization does
// not matter.
Engine DemoTarget(const QString& name) {
  for (Engine engine : {Engine::kSqlite, Engine::kPostgres, Engine::kSqlServer}) {
    if (name.compare(EngineName(engine), Qt::CaseInsensitive) == 0) return engine;
  }
  throw UsageError(
      QStringLiteral("--target takes sqlite, postgresql or sqlserver, not \"%1\"").arg(name));
}

// True when any command's name is in names; all has already been expanded, so conversions given
// through all count too.
bool Uses(const std::vector<CliCommand>& commands, const QStringList& names) {
  for (const CliCommand& command : commands) {
    if (names.contains(command.name)) return true;
  }
  return false;
}

}  // namespace

CliRequest ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(Description());
  parser.addHelpOption();
  const QCommandLineOption config(
      QStringLiteral("config"),
      QStringLiteral("Directory of server.ini and aliases.ini (default: the program's own)."),
      QStringLiteral("DIR"));
  const QCommandLineOption shipments(QStringLiteral("shipments"),
                                     QStringLiteral("init-demo: number of legacy shipments."),
                                     QStringLiteral("N"));
  const QCommandLineOption seed(QStringLiteral("seed"),
                                QStringLiteral("init-demo: seed of the demo data."),
                                QStringLiteral("S"));
  const QCommandLineOption query(
      QStringLiteral("query"),
      QStringLiteral("query, shipments, verify: the operator's query instead of the default."),
      QStringLiteral("SQL"));
  const QCommandLineOption dry_run(
      QStringLiteral("dry-run"),
      QStringLiteral("Run the conversions exactly, with their log and summaries, and leave the "
                     "target as it was."));
  const QCommandLineOption report(
      QStringLiteral("report"),
      QStringLiteral("Also write the summaries of the conversions to FILE as JSON."),
      QStringLiteral("FILE"));
  const QCommandLineOption existing(
      QStringLiteral("existing"),
      QStringLiteral("shipments: what to do with queried shipments the target already holds "
                     "(its 委托编号 is their BSNO), as after a stopped run: skip them, or import "
                     "them again under new keys (the default)."),
      QStringLiteral("skip|again"));
  const QCommandLineOption cache_lookups(
      QStringLiteral("cache-lookups"),
      QStringLiteral("shipments: read each looked-up name (customer, staff, fee, vessel) once per "
                     "run, misses included, instead of once per shipment. Assumes that nobody "
                     "changes customers, staff or fee names during the run."));
  const QCommandLineOption unbatched(
      QStringLiteral("unbatched"),
      QStringLiteral("Send every statement to the target as a request of its own, as Qt's drivers "
                     "do, instead of a shipment's statements together in a few (a T-SQL batch on "
                     "SQL Server, a pipeline on PostgreSQL). Slower across a network; the rows "
                     "and the log are the same."));
  const QCommandLineOption silence_notice(
      QStringLiteral("silence-notice"),
      QStringLiteral("After S seconds without an answer from the database, the progress says so "
                     "while the run goes on waiting (default 60). The time-outs are not changed."),
      QStringLiteral("S"));
  const QCommandLineOption target(
      QStringLiteral("target"),
      QStringLiteral("init-demo: sqlite (default), or sqlserver or postgresql for the target "
                     "that server.ini in the demo directory names."),
      QStringLiteral("ENGINE"));
  parser.addOptions({config, shipments, seed, query, dry_run, report, existing, cache_lookups,
                     unbatched, silence_notice, target});
  parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("Commands to run."),
                               QStringLiteral("COMMAND..."));
  // A parse failure such as an unknown option or a missing value becomes a UsageError with Qt's
  // text. showHelp prints the usage and exits the process with status 0.
  if (!parser.parse(arguments)) throw UsageError(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);

  CliRequest request;
  // The default is the executable's directory, not the working directory.
  request.config_dir =
      parser.isSet(config) ? parser.value(config) : QCoreApplication::applicationDirPath();
  request.commands = ReadCommands(parser.positionalArguments());
  if (request.commands.empty()) throw UsageError(QStringLiteral("no command given"));
  // names().first() is the long name the option was built with, so it matches isSet and reads well
  // in the range error. When the option is unset, DemoOptions' own default stays.
  request.demo.shipments =
      ParseNumber<int>(parser, shipments.names().first(), request.demo.shipments);
  request.demo.seed = ParseNumber<quint32>(parser, seed.names().first(), request.demo.seed);
  if (parser.isSet(query)) request.query = parser.value(query);
  if (parser.isSet(target)) request.demo.target = DemoTarget(parser.value(target));
  request.dry_run = parser.isSet(dry_run);
  // Clamped to at least 1, so --silence-notice 0 becomes one second.
  request.silence_notice_seconds = std::max(
      1, ParseNumber<int>(parser, silence_notice.names().first(), request.silence_notice_seconds));
  if (parser.isSet(report)) request.report = parser.value(report);
  // The struct's default is kImportAgain, so "again" leaves it as is. The value is checked before
  // the command, so a bad value is reported even without shipments.
  if (parser.isSet(existing)) {
    const QString value = parser.value(existing);
    if (value == QLatin1String("skip")) {
      request.existing = ExistingShipments::kSkip;
    } else if (value != QLatin1String("again")) {
      throw UsageError(QStringLiteral("--existing takes skip or again, not \"%1\"").arg(value));
    }
    if (!Uses(request.commands, {QStringLiteral("shipments")})) {
      throw UsageError(QStringLiteral("--existing belongs to shipments"));
    }
  }

  request.cache_lookups = parser.isSet(cache_lookups);
  request.unbatched = parser.isSet(unbatched);
  if (request.cache_lookups && !Uses(request.commands, {QStringLiteral("shipments")})) {
    throw UsageError(QStringLiteral("--cache-lookups belongs to shipments"));
  }

  // These checks run after the numbers were parsed, so an out-of-range --shipments reports its
  // range error first.
  if ((parser.isSet(shipments) || parser.isSet(seed) || parser.isSet(target)) &&
      !Uses(request.commands, {QStringLiteral("init-demo")})) {
    throw UsageError(QStringLiteral("--shipments, --seed and --target belong to init-demo"));
  }
  if (parser.isSet(query) &&
      !Uses(request.commands,
            {QStringLiteral("query"), QStringLiteral("shipments"), QStringLiteral("verify")})) {
    throw UsageError(QStringLiteral("--query belongs to query, shipments and verify"));
  }
  // A dry run rolls back what the conversions write over the workspace's connection; these two
  // write elsewhere and would keep what they wrote.
  if (request.dry_run &&
      Uses(request.commands, {QStringLiteral("init-demo"), QStringLiteral("init-target")})) {
    throw UsageError(QStringLiteral("--dry-run cannot be combined with init-demo or init-target"));
  }
  // "--query X query Y" fails, but "--query X query" is allowed, and the bare query then runs X as
  // the default query.
  for (const CliCommand& command : request.commands) {
    // Both would name the query that shipments converts; neither may silently lose.
    if (parser.isSet(query) && command.name == QLatin1String("query") &&
        !command.argument.isEmpty()) {
      throw UsageError(QStringLiteral("give the query either as --query or after query, not both"));
    }
  }
  return request;
}

}  // namespace seaimport
