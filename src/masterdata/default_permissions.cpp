/*
 * Writes a staff member's default permissions into three target tables. The constructor reads the
 * catalogue, the attributes, and the staff names into memory once, and builds the fixed head of
 * the t_sys_code_data insert. Grant then queues catalogue rows and attribute-visibility rows in
 * two RowAppenders, and writes the attribute-by-name rows directly through GrantData. Because the
 * inputs are captured at construction, later changes to t_sys_code, memtblDetail or qrytemp2 do
 * not reach an existing object.
 */
#include "masterdata/default_permissions.h"

#include <QSqlQuery>

#include "db/connection.h"
#include "db/statement.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// Bounds of one t_sys_code_data statement: SQLite takes at most 500 terms in a compound select,
// SQL Server at most 2100 parameters.
constexpr int kAttributesPerStatement = 100;
// Example: 100 attributes, 400 names, and the person make 501 parameters, and each derived table
// stays at 400 union terms or fewer.
constexpr int kNamesPerStatement = 400;

const QStringList& CatalogueColumns() {
  static const QStringList columns{QStringLiteral("权限代码"), QStringLiteral("一级模块"),
                                   QStringLiteral("二级模块"), QStringLiteral("权限名称")};
  return columns;
}

// A derived table of `count` bound values v with their position k.
QString BoundList(qsizetype count) {
  // Example: a count of 3 gives "SELECT ? AS v, 0 AS k UNION ALL SELECT ?, 1 UNION ALL SELECT ?,
  // 2". Only the first select names the columns. GrantData calls this only with at least one
  // value.
  QStringList rows;
  for (qsizetype i = 0; i < count; ++i) {
    rows << (i == 0 ? QStringLiteral("SELECT ? AS v, 0 AS k")
                    : QStringLiteral("SELECT ?, %1").arg(i));
  }
  return rows.join(QStringLiteral(" UNION ALL "));
}

}  // namespace

DefaultPermissions::DefaultPermissions(Workspace& ws)
    : code_data_(ws.t_sys_code_data),
      code_emp_(ws.t_sys_code_emp, CatalogueColumns() + QStringList{QStringLiteral("人员"),
                                                                    QStringLiteral("是否可操作")}),
      code_sql_(ws.t_sys_code_sql,
                {QStringLiteral("人员"), QStringLiteral("属性"), QStringLiteral("可视范围")}) {
  // The first ? is the person, a.v is the attribute, and n.v is the name. 是否可视 and 是否操作 are the
  // literal 1s.
  code_data_sql_prefix_ =
      QStringLiteral("INSERT INTO %1 (%2) SELECT ?, a.v, 1, 1, n.v FROM ")
          .arg(TableOfSelect(code_data_.sql()),
               InsertColumnList(code_data_, {QStringLiteral("人员"), QStringLiteral("属性"),
                                             QStringLiteral("是否可视"), QStringLiteral("是否操作"),
                                             QStringLiteral("职员")}));

  Dataset& catalogue = ws.t_sys_code;
  for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
    QVariantList permission;
    // Values are stored in CatalogueColumns order, so Grant only needs to append the person and 1
    // to match code_emp_'s columns.
    for (const QString& column : CatalogueColumns()) permission << catalogue.FieldValues(column);
    catalogue_.push_back(permission);
  }
  MemoryTable& attributes = ws.memtblDetail;
  for (attributes.First(); !attributes.Eof(); attributes.Next()) {
    attributes_ << attributes.FieldValues(QStringLiteral("属性"));
  }
  // Reads qrytemp2 from its first row, so it must already be open on a result that has OPNAME.
  for (ws.qrytemp2.First(); !ws.qrytemp2.Eof(); ws.qrytemp2.Next()) {
    staff_names_ << ws.qrytemp2.FieldByName(QStringLiteral("OPNAME")).AsString();
  }
}

void DefaultPermissions::Grant(const QString& person) {
  for (const QVariantList& permission : catalogue_) {
    // Each row has six values: the four catalogue values, then the person and 1 for 是否可操作.
    code_emp_.Append(permission + QVariantList{person, 1});
  }
  GrantData(person);
  for (const QVariant& attribute : attributes_) {
    code_sql_.Append({person, attribute, QStringLiteral("全部")});
  }
  // Flush writes the rows left short of a full statement; otherwise this person's last rows would
  // stay queued.
  code_emp_.Flush();
  code_sql_.Flush();
}

void DefaultPermissions::GrantData(const QString& person) {
  Connection& connection = code_data_.connection();
  // Rows go in attribute by attribute, each with every name in order; a name list longer than
  // one statement takes one attribute at a time to keep that order.
  const qsizetype attributes_per_statement =
      staff_names_.size() <= kNamesPerStatement ? kAttributesPerStatement : 1;
  for (qsizetype a = 0; a < attributes_.size(); a += attributes_per_statement) {
    const QVariantList attributes = attributes_.mid(a, attributes_per_statement);
    for (qsizetype n = 0; n < staff_names_.size(); n += kNamesPerStatement) {
      const QVariantList names = staff_names_.mid(n, kNamesPerStatement);
      const QString sql =
          code_data_sql_prefix_ + QStringLiteral("(%1) a CROSS JOIN (%2) n ORDER BY a.k, n.k")
                                      .arg(BoundList(attributes.size()), BoundList(names.size()));
      QSqlQuery& query = connection.Prepared(sql, code_data_.name());
      // Values bind in placeholder order: the person, then the attribute list, then the name list.
      // This matches the prefix and the two derived tables.
      connection.Run(query, QVariantList{person} + attributes + names, code_data_.name());
      // finish() resets the query after it has run, before the next chunk prepares its statement.
      query.finish();
    }
  }
}

}  // namespace seaimport
