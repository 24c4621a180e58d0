/*
 * Turns each container line of the current legacy shipment into a t_op_ctn row. The four-character
 * code becomes a display form, which is looked up in the target's type table, and that row's type
 * fields are copied with the quantity and a TEU count taken from its size. Once all lines are
 * posted, the shipment's container summary is derived from the open t_op_ctn set.
 */
#include "shipments/container_import.h"

#include "containers/container_summary.h"
#include "shipments/target_row.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// TEU per container of a size; 0 for a size the target's TEU rule does not know.
int TeuFactor(const QString& size) {
  // Size "20" counts 1 TEU and "40" or "45" count 2, so a line of 3 containers of size 40 gets TEU
  // 6.
  if (size == QStringLiteral("20")) return 1;
  if (size == QStringLiteral("40") || size == QStringLiteral("45")) return 2;
  return 0;
}

}  // namespace

QString ContainerDisplayForm(const QString& cntr) {
  // "20GP" gives "20'GP"; left and mid clip at the end of the text, which is why the caller passes
  // only four-character codes.
  return cntr.left(2) + QStringLiteral("'") + cntr.mid(2, 2);
}

void ImportContainers(Workspace& ws, const QString& key) {
  Dataset& lines = ws.bscntrqty;
  lines.Open();
  if (lines.RecordCount() != 0) {
    Dataset& types = ws.t_code_ctn;  // read once per run, searched in memory
    Dataset& containers = ws.t_op_ctn;
    containers.SetSql(QStringLiteral("select * from t_op_ctn where 编号=:key"));
    containers.SetParam(QStringLiteral("key"), key);
    containers.OpenForAppend();  // the key is new
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const QString cntr = lines.FieldByName(QStringLiteral("CNTR")).AsString();
      // Codes of any other length are skipped with no log line and no unresolved record.
      if (cntr.size() != 4) continue;
      const QString form = ContainerDisplayForm(cntr);
      if (!types.Locate(QStringLiteral("表现形式"), form)) {
        ws.log().Add(QStringLiteral("箱型") + form + QStringLiteral("不存在！"));
        ws.record().Unresolved(QStringLiteral("container type"), QString(), form);
        continue;
      }
      containers.Insert();
      Put(containers, QStringLiteral("编号"), key);
      Put(containers, QStringLiteral("表现形式"),
          types.FieldByName(QStringLiteral("表现形式")).Value());
      Put(containers, QStringLiteral("箱型"), types.FieldByName(QStringLiteral("箱型")).Value());
      Put(containers, QStringLiteral("尺寸"), types.FieldByName(QStringLiteral("尺寸")).Value());
      Put(containers, QStringLiteral("代码"), types.FieldByName(QStringLiteral("代码")).Value());
      Put(containers, QStringLiteral("数量"),
          lines.FieldByName(QStringLiteral("CNTRQTY")).AsInteger());
      const int factor = TeuFactor(types.FieldByName(QStringLiteral("尺寸")).AsString());
      // A size the rule does not know leaves TEU unwritten, so the column keeps whatever the
      // target gives it.
      if (factor != 0) {
        Put(containers, QStringLiteral("TEU"),
            factor * containers.FieldByName(QStringLiteral("数量")).AsInteger());
      }
      containers.Post();
    }
    // Runs only when the shipment has lines, and after every posted row, so the summary sees them
    // all.
    SummarizeContainers(ws, containers);
  }
  lines.Close();
}

}  // namespace seaimport
