#include "shipments/container_import.h"

#include "containers/container_summary.h"
#include "shipments/target_row.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

using namespace Qt::StringLiterals;

// TEU per container of a size; 0 for a size the target's TEU rule does not know.
int TeuFactor(const QString& size) {
  if (size == u"20"_s) return 1;
  if (size == u"40"_s || size == u"45"_s) return 2;
  return 0;
}

}  // namespace

QString ContainerDisplayForm(const QString& cntr) { return cntr.left(2) + u"'"_s + cntr.mid(2, 2); }

void ImportContainers(Workspace& ws, const QString& key) {
  Dataset& lines = ws.bscntrqty;
  lines.Open();
  if (lines.RecordCount() != 0) {
    Dataset& types = ws.t_code_ctn;  // read once per run, searched in memory
    Dataset& containers = ws.t_op_ctn;
    containers.SetSql(u"select * from t_op_ctn where 编号=:key"_s);
    containers.SetParam(u"key"_s, key);
    containers.Open();
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const QString cntr = lines.FieldByName(u"CNTR"_s).AsString();
      if (cntr.size() != 4) continue;
      const QString form = ContainerDisplayForm(cntr);
      if (!types.Locate(u"表现形式"_s, form)) {
        ws.log().Add(u"箱型"_s + form + u"不存在！"_s);
        continue;
      }
      containers.Insert();
      Put(containers, u"编号"_s, key);
      Put(containers, u"表现形式"_s, types.FieldByName(u"表现形式"_s).Value());
      Put(containers, u"箱型"_s, types.FieldByName(u"箱型"_s).Value());
      Put(containers, u"尺寸"_s, types.FieldByName(u"尺寸"_s).Value());
      Put(containers, u"代码"_s, types.FieldByName(u"代码"_s).Value());
      Put(containers, u"数量"_s, lines.FieldByName(u"CNTRQTY"_s).AsInteger());
      const int factor = TeuFactor(types.FieldByName(u"尺寸"_s).AsString());
      if (factor != 0) {
        Put(containers, u"TEU"_s, factor * containers.FieldByName(u"数量"_s).AsInteger());
      }
      containers.Post();
    }
    SummarizeContainers(ws, containers);
  }
  lines.Close();
}

}  // namespace seaimport
