/*
 * Copies distinct names from an open legacy dataset into a target dataset, numbering each new
 * name. Example: rows A, B, A, C give 1 A, 2 B, 3 C.
 */
#include "masterdata/numbered_names.h"

#include "masterdata/target_reload.h"
#include "workspace/target_transaction.h"

namespace seaimport {

void CopyNumberedNames(Dataset& rows, const QString& legacy_table, const QString& name_column,
                       Dataset& target, const QString& code_column,
                       const QString& target_name_column) {
  int number = 1;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QString name = rows.FieldByName(name_column).AsString();
    ForRecord(QStringLiteral("%1 %2=%3").arg(legacy_table, name_column, name), [&] {
      // Duplicates are found only among names already posted to the target.
      if (target.Locate(target_name_column, name)) return;
      target.Insert();
      target.FieldByName(code_column).SetAsString(QString::number(number));
      target.FieldByName(target_name_column).SetAsString(name);
      target.Post();
      // The increment follows Post, so a row whose insert throws does not use up a number.
      ++number;
    });
  }
}

}  // namespace seaimport
