/*
 * Turns conversion summaries into JSON and writes them to files. SummaryObject builds one object
 * per summary, and UnresolvedJson builds one per kind of unresolved code. WriteJson writes a
 * document or throws std::runtime_error naming the file. SaveReport picks a fresh file name under
 * reports and writes there, and SaveReportLine turns the outcome, or its failure, into a line of
 * text.
 */
#include "migration/summary_report.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace seaimport {
namespace {

QJsonObject UnresolvedJson(const UnresolvedKind& kind) {
  QJsonArray codes;
  for (const UnresolvedCode& code : kind.codes) {
    codes.append(QJsonObject{
        {QStringLiteral("code"), code.code},
        {QStringLiteral("count"), code.count},
        {QStringLiteral("first_records"), QJsonArray::fromStringList(code.first_records)}});
  }
  // occurrences is the kind's total over all its codes, so a reader need not sum the array.
  return {{QStringLiteral("kind"), kind.kind},
          {QStringLiteral("label"), kind.label},
          {QStringLiteral("occurrences"), Occurrences(kind)},
          {QStringLiteral("codes"), codes}};
}

QJsonObject SummaryObject(const ConversionSummary& summary) {
  QJsonObject rows;
  // The tables come from a std::map, so they are added in sorted order; QJsonObject also keeps its
  // keys sorted.
  for (const auto& [table, writes] : summary.rows_written) {
    rows.insert(table, QJsonObject{{QStringLiteral("inserted"), writes.inserted},
                                   {QStringLiteral("updated"), writes.updated}});
  }
  QJsonArray unresolved;
  for (const UnresolvedKind& kind : summary.unresolved) unresolved.append(UnresolvedJson(kind));
  // The error becomes JSON null, not an empty string, when the conversion ran to its end.
  const QJsonObject root{
      {QStringLiteral("conversion"), summary.conversion},
      {QStringLiteral("caption"), summary.caption},
      {QStringLiteral("dry_run"), summary.dry_run},
      {QStringLiteral("started"), summary.started.toString(Qt::ISODateWithMs)},
      {QStringLiteral("duration_ms"), summary.duration_ms},
      {QStringLiteral("records_read"), summary.records_read},
      {QStringLiteral("records_per_second"), summary.MeanRate()},
      {QStringLiteral("rows_written"), rows},
      {QStringLiteral("shipments"),
       QJsonObject{{QStringLiteral("converted"), summary.shipments.converted},
                   {QStringLiteral("skipped"), summary.shipments.skipped},
                   {QStringLiteral("failed"), summary.shipments.failed}}},
      {QStringLiteral("unresolved"), unresolved},
      {QStringLiteral("error"), summary.error.isEmpty() ? QJsonValue() : QJsonValue(summary.error)},
  };
  return root;
}

void WriteJson(const QJsonDocument& document, const QString& path) {
  QFile file(path);
  // Open, write and flush are checked in turn; the first failure stops the chain, and errorString
  // names its cause.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(document.toJson(QJsonDocument::Indented)) < 0 || !file.flush()) {
    throw std::runtime_error(QStringLiteral("Cannot write the report %1: %2")
                                 .arg(path, file.errorString())
                                 .toStdString());
  }
}

}  // namespace

QByteArray SummaryJson(const ConversionSummary& summary) {
  return QJsonDocument(SummaryObject(summary)).toJson(QJsonDocument::Indented);
}

void WriteSummaryJson(const ConversionSummary& summary, const QString& path) {
  WriteJson(QJsonDocument(SummaryObject(summary)), path);
}

void WriteSummariesJson(const std::vector<ConversionSummary>& summaries, const QString& path) {
  QJsonArray array;
  for (const ConversionSummary& summary : summaries) array.append(SummaryObject(summary));
  WriteJson(QJsonDocument(array), path);
}

QString SaveReport(const ConversionSummary& summary, const QString& dir) {
  QDir reports(dir);
  // mkpath also succeeds when the folder exists already; cd then moves the QDir into it, so
  // filePath below builds paths inside reports.
  if (!reports.mkpath(QStringLiteral("reports")) || !reports.cd(QStringLiteral("reports"))) {
    throw std::runtime_error(
        QStringLiteral("Cannot create the folder reports in %1").arg(dir).toStdString());
  }
  // Local start time to the millisecond, then the conversion name, then -dry-run when set; e.g. a
  // dry run of staff becomes <time>-staff-dry-run.json.
  const QString stem = QStringLiteral("%1-%2%3").arg(
      summary.started.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")),
      summary.conversion, summary.dry_run ? QStringLiteral("-dry-run") : QString());
  QString path = reports.filePath(stem + QStringLiteral(".json"));
  // Two runs starting in the same millisecond would share a stem, so a counter from 2 is appended
  // until the name is free: stem-2.json, then stem-3.json.
  for (int n = 2; QFile::exists(path); ++n) {
    path = reports.filePath(QStringLiteral("%1-%2.json").arg(stem).arg(n));
  }
  WriteSummaryJson(summary, path);
  return path;
}

QString SaveReportLine(const ConversionSummary& summary, const QString& dir) {
  try {
    // Any std::exception becomes text, which covers the runtime_error thrown by SaveReport and
    // WriteJson.
    return QStringLiteral("report: ") + SaveReport(summary, dir);
  } catch (const std::exception& error) {
    return QStringLiteral("report not saved: ") + QString::fromLocal8Bit(error.what());
  }
}

}  // namespace seaimport
