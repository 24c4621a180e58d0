#include "containers/container_summary.h"

#include <QStringList>

#include "containers/number_words.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

using namespace Qt::StringLiterals;

constexpr int kNumberedColumns = 10;

QString NumberedColumn(int n) { return u"箱型"_s + QString::number(n); }

// The type codes that the first assignment row gives to 箱型1 … 箱型10; empty texts when the
// table is empty.
QStringList AssignedCodes(Dataset& assignment) {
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
  if (summary.Locate(u"代码"_s, code)) {
    summary.Edit();
    AddTo(summary, u"数量"_s, quantity);
  } else {
    summary.Insert();
    summary.FieldByName(u"代码"_s).SetValue(code);
    summary.FieldByName(u"表现形式"_s).SetValue(form);
    summary.FieldByName(u"数量"_s).SetValue(quantity);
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
  shipment.FieldByName(u"其他箱型"_s).SetValue(0);
  shipment.FieldByName(u"箱TEU"_s).SetValue(0);
  shipment.FieldByName(u"集装箱"_s).SetValue(u""_s);
  shipment.FieldByName(u"计费标准"_s).SetValue(u""_s);
  shipment.FieldByName(u"箱数大写"_s).SetValue(u""_s);

  // The assignment row is read only when there is something to count.
  const QStringList assigned =
      containers.IsEmpty() ? QStringList() : AssignedCodes(ws.t_code_ctn_de);
  for (containers.First(); !containers.Eof(); containers.Next()) {
    const QString code = containers.FieldByName(u"代码"_s).AsString();
    const qint64 quantity = containers.FieldByName(u"数量"_s).AsInteger();
    const int n = assigned.indexOf(code);
    AddTo(shipment, n >= 0 ? NumberedColumn(n + 1) : u"其他箱型"_s, quantity);
    AddTo(shipment, u"箱TEU"_s, containers.FieldByName(u"TEU"_s).AsInteger());
    CountType(summary, code, containers.FieldByName(u"表现形式"_s).AsString(), quantity);
  }

  QString line = u""_s;
  QString words = u""_s;
  QString billing = u""_s;
  qint64 total = 0;
  for (summary.First(); !summary.Eof(); summary.Next()) {
    const QString form = summary.FieldByName(u"表现形式"_s).AsString();
    const qint64 count = summary.FieldByName(u"数量"_s).AsInteger();
    const QString entry = form + u"*"_s + QString::number(count);
    line += (line.isEmpty() ? QString() : u" "_s) + entry;
    words += (words.isEmpty() ? QString() : u" AND "_s) + AmountInWords(double(count)) + u"("_s +
             entry + u")"_s;
    total += count;
    billing += entry + u"-"_s + form + u"\r\n"_s;
  }
  shipment.FieldByName(u"集装箱"_s).SetValue(line);
  shipment.FieldByName(u"计费标准"_s).SetValue(billing);
  shipment.FieldByName(u"箱数大写"_s)
      .SetValue(u"SAY: "_s + words + (total <= 1 ? u" CONTAINER ONLY."_s : u" CONTAINERS ONLY."_s));
  shipment.Post();
  containers.GotoBookmark(entry_row);
}

}  // namespace seaimport
