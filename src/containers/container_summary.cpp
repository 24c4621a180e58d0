/*
 * Fills the container columns of the current t_op_seae row in two passes, after zeroing or
 * emptying them so that nothing from an earlier summary is added to. The first pass walks the
 * container rows: it adds each quantity to its numbered or other column, adds the TEU, and counts
 * the quantity per code into t_sum_ctn. The second pass walks t_sum_ctn to build the container
 * line, the billing text and the count in words.
 */
#include "containers/container_summary.h"

#include <QStringList>

#include "containers/number_words.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

constexpr int kNumberedColumns = 10;

QString NumberedColumn(int n) { return QStringLiteral("箱型") + QString::number(n); }

// The type codes that the first assignment row gives to 箱型1 … 箱型10; empty texts when the
// table is empty.
QStringList AssignedCodes(Dataset& assignment) {
  // Leaves the assignment dataset on its first row.
  assignment.First();
  QStringList codes;
  for (int n = 1; n <= kNumberedColumns; ++n) {
    codes << assignment.FieldByName(NumberedColumn(n)).AsString();
  }
  return codes;
}

void AddTo(Cursor& row, const QString& column, qint64 amount) {
  row.FieldByName(column).SetValue(row.FieldByName(column).AsInteger() + amount);
}

// Gathers the count per code in the summary table, a new code going before the current row.
void CountType(MemoryTable& summary, const QString& code, const QString& form, qint64 quantity) {
  if (summary.Locate(QStringLiteral("代码"), code)) {
    summary.Edit();
    AddTo(summary, QStringLiteral("数量"), quantity);
  } else {
    summary.Insert();
    summary.FieldByName(QStringLiteral("代码")).SetValue(code);
    summary.FieldByName(QStringLiteral("表现形式")).SetValue(form);
    summary.FieldByName(QStringLiteral("数量")).SetValue(quantity);
  }
  summary.Post();
}

}  // namespace

void SummarizeContainers(Workspace& ws, Cursor& containers) {
  MemoryTable& summary = ws.t_sum_ctn;
  Dataset& shipment = ws.t_op_seae;
  summary.Close();
  summary.Open();
  const Cursor::Bookmark entry_row = containers.GetBookmark();

  shipment.Edit();
  for (int n = 1; n <= kNumberedColumns; ++n) shipment.FieldByName(NumberedColumn(n)).SetValue(0);
  shipment.FieldByName(QStringLiteral("其他箱型")).SetValue(0);
  shipment.FieldByName(QStringLiteral("箱TEU")).SetValue(0);
  shipment.FieldByName(QStringLiteral("集装箱")).SetValue(QStringLiteral(""));
  shipment.FieldByName(QStringLiteral("计费标准")).SetValue(QStringLiteral(""));
  shipment.FieldByName(QStringLiteral("箱数大写")).SetValue(QStringLiteral(""));

  // The assignment row is read only when there is something to count.
  const QStringList assigned =
      containers.IsEmpty() ? QStringList() : AssignedCodes(ws.t_code_ctn_de);
  for (containers.First(); !containers.Eof(); containers.Next()) {
    const QString code = containers.FieldByName(QStringLiteral("代码")).AsString();
    const qint64 quantity = containers.FieldByName(QStringLiteral("数量")).AsInteger();
    // indexOf gives a 0-based position, so a code assigned to 箱型3 has n = 2 and goes to
    // NumberedColumn(3), and a code that no column names gives -1 and goes to 其他箱型. With an empty
    // assignment table every assigned code is empty, so each non-empty code counts as other.
    const int n = assigned.indexOf(code);
    AddTo(shipment, n >= 0 ? NumberedColumn(n + 1) : QStringLiteral("其他箱型"), quantity);
    AddTo(shipment, QStringLiteral("箱TEU"),
          containers.FieldByName(QStringLiteral("TEU")).AsInteger());
    CountType(summary, code, containers.FieldByName(QStringLiteral("表现形式")).AsString(),
              quantity);
  }

  QString line = QStringLiteral("");
  QString words = QStringLiteral("");
  QString billing = QStringLiteral("");
  qint64 total = 0;
  // Two summary rows, form 20GP with 2 and form 40HQ with 1, give the line "20GP*2 40HQ*1". They
  // give the billing lines "20GP*2-20GP" and "40HQ*1-40HQ", each ended by CR LF. Because
  // AmountInWords ends in a blank, they also give "SAY: TWO (20GP*2) AND ONE (40HQ*1) CONTAINERS
  // ONLY." for the total of 3.
  for (summary.First(); !summary.Eof(); summary.Next()) {
    const QString form = summary.FieldByName(QStringLiteral("表现形式")).AsString();
    const qint64 count = summary.FieldByName(QStringLiteral("数量")).AsInteger();
    const QString entry = form + QStringLiteral("*") + QString::number(count);
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + entry;
    words += (words.isEmpty() ? QString() : QStringLiteral(" AND ")) +
             AmountInWords(double(count)) + QStringLiteral("(") + entry + QStringLiteral(")");
    total += count;
    billing += entry + QStringLiteral("-") + form + QStringLiteral("\r\n");
  }
  shipment.FieldByName(QStringLiteral("集装箱")).SetValue(line);
  shipment.FieldByName(QStringLiteral("计费标准")).SetValue(billing);
  // A total of 0 or 1 takes the singular CONTAINER.
  shipment.FieldByName(QStringLiteral("箱数大写"))
      .SetValue(
          QStringLiteral("SAY: ") + words +
          (total <= 1 ? QStringLiteral(" CONTAINER ONLY.") : QStringLiteral(" CONTAINERS ONLY.")));
  shipment.Post();
  // The bookmark was taken before the loops moved the cursor, so going back to it returns the
  // caller's row.
  containers.GotoBookmark(entry_row);
}

}  // namespace seaimport
