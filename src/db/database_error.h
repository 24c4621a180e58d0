#pragma once

#include <QString>
#include <stdexcept>

namespace seaimport {

// Every failure the operator must see: a driver error, a value that cannot be read as asked, a
// missing column or a configuration that cannot be used. It names what failed (dataset, record,
// column) so that the operator can find the row; it never carries a password.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const QString& message, const QString& dataset = {},
                         const QString& column = {}, const QString& record_key = {});

  const char* what() const noexcept override { return what_.c_str(); }
  const QString& message() const { return message_; }
  const QString& dataset() const { return dataset_; }
  const QString& column() const { return column_; }
  const QString& record_key() const { return record_key_; }

  // The text shown to the operator: message, then where it happened.
  QString Describe() const;

  // Conversions add the legacy record they were working on while the error passes through.
  void SetRecordKey(const QString& record_key);

 private:
  void Refresh();

  QString message_;
  QString dataset_;
  QString column_;
  QString record_key_;
  std::string what_;
};

}  // namespace seaimport
