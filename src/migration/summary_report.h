#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "migration/conversion_summary.h"

namespace seaimport {

// The summary as an indented JSON document, every unresolved code included.
QByteArray SummaryJson(const ConversionSummary& summary);

// Writes the JSON to `path`; an error names the file.
void WriteSummaryJson(const ConversionSummary& summary, const QString& path);
// The summaries of several conversions as one JSON array.
void WriteSummariesJson(const std::vector<ConversionSummary>& summaries, const QString& path);

// Saves the report in the folder "reports" of `dir`, under a name of its own (time of the run,
// conversion, dry run), and returns its path. Every conversion of every run gets its own file, so
// that an earlier run's report is never overwritten.
QString SaveReport(const ConversionSummary& summary, const QString& dir);

// Saves the report as SaveReport does and says where, or why it could not: a report that cannot
// be written must not hide how the conversion ended.
QString SaveReportLine(const ConversionSummary& summary, const QString& dir);

}  // namespace seaimport
