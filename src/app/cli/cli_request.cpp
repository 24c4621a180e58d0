#include "app/cli/cli_request.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <limits>

namespace seaimport {
namespace {

const QStringList kConversionOrder = {QStringLiteral("staff"),   QStringLiteral("customers"),
                                      QStringLiteral("routes"),  QStringLiteral("fees"),
                                      QStringLiteral("sources"), QStringLiteral("shipments")};

const QStringList kOtherCommands = {QStringLiteral("query"), QStringLiteral("init-demo"),
                                    QStringLiteral("init-target"), QStringLiteral("all")};

bool IsCommand(const QString& word) {
  return kConversionOrder.contains(word) || kOtherCommands.contains(word);
}

const char kDescription[] =
    "Migrates the legacy freight database into the target database, as the window does.\n"
    "Commands run in the order given; the databases are connected once for all of them.\n"
    "\n"
    "  query [SQL]      run the operator's query into busicard (default: the start query)\n"
    "  init-demo DIR    write a demo configuration, legacy and target database into DIR\n"
    "                   (--target sqlserver or postgresql: into the database that\n"
    "                   DIR/server.ini names)\n"
    "  init-target      create the target's tables and procedures where missing\n"
    "  staff            import departments and staff      (导入部门人员)\n"
    "  customers        import customers                  (导入客户资料)\n"
    "  routes           import routes                     (导入航线资料)\n"
    "  fees             import fee names                  (导入费用名称)\n"
    "  sources          import business sources           (导入业务分析资料)\n"
    "  shipments        run the operator's query, then import its shipments (导入业务数据)\n"
    "  all              staff customers routes fees sources shipments\n"
    "\n"
    "Standard output gets the operator log and \"导入完成！\" after each import;\n"
    "an error goes "
    "to standard error and ends the run with status 1.";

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
    if (word == QLatin1String("all")) {
      for (const QString& name : kConversionOrder) commands.push_back({name, {}});
    } else if (word == QLatin1String("query")) {
      // The word after query is its SQL unless it is the next command.
      const bool with_sql = has_next && !IsCommand(words.at(i + 1));
      commands.push_back({word, with_sql ? words.at(++i) : QString()});
    } else if (word == QLatin1String("init-demo")) {
      if (!has_next) throw UsageError(QStringLiteral("init-demo needs a directory"));
      commands.push_back({word, words.at(++i)});
    } else if (IsCommand(word)) {
      commands.push_back({word, {}});
    } else {
      throw UsageError(QStringLiteral("unknown command \"%1\"").arg(word));
    }
  }
  return commands;
}

Engine DemoTarget(const QString& name) {
  for (Engine engine : {Engine::kSqlite, Engine::kPostgres, Engine::kSqlServer}) {
    if (name.compare(EngineName(engine), Qt::CaseInsensitive) == 0) return engine;
  }
  throw UsageError(
      QStringLiteral("--target takes sqlite, postgresql or sqlserver, not \"%1\"").arg(name));
}

bool Uses(const std::vector<CliCommand>& commands, const QStringList& names) {
  for (const CliCommand& command : commands) {
    if (names.contains(command.name)) return true;
  }
  return false;
}

}  // namespace

CliRequest ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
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
      QStringLiteral("query, shipments: the operator's query instead of the default."),
      QStringLiteral("SQL"));
  const QCommandLineOption target(
      QStringLiteral("target"),
      QStringLiteral("init-demo: sqlite (default), or sqlserver or postgresql for the target "
                     "that server.ini in the demo directory names."),
      QStringLiteral("ENGINE"));
  parser.addOptions({config, shipments, seed, query, target});
  parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("Commands to run."),
                               QStringLiteral("COMMAND..."));
  if (!parser.parse(arguments)) throw UsageError(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);

  CliRequest request;
  request.config_dir =
      parser.isSet(config) ? parser.value(config) : QCoreApplication::applicationDirPath();
  request.commands = ReadCommands(parser.positionalArguments());
  if (request.commands.empty()) throw UsageError(QStringLiteral("no command given"));
  request.demo.shipments =
      ParseNumber<int>(parser, shipments.names().first(), request.demo.shipments);
  request.demo.seed = ParseNumber<quint32>(parser, seed.names().first(), request.demo.seed);
  if (parser.isSet(query)) request.query = parser.value(query);
  if (parser.isSet(target)) request.demo.target = DemoTarget(parser.value(target));

  if ((parser.isSet(shipments) || parser.isSet(seed) || parser.isSet(target)) &&
      !Uses(request.commands, {QStringLiteral("init-demo")})) {
    throw UsageError(QStringLiteral("--shipments, --seed and --target belong to init-demo"));
  }
  if (parser.isSet(query) &&
      !Uses(request.commands, {QStringLiteral("query"), QStringLiteral("shipments")})) {
    throw UsageError(QStringLiteral("--query belongs to query and shipments"));
  }
  return request;
}

}  // namespace seaimport
