#pragma once

#include <QString>
#include <QStringEncoder>

namespace seaimport {

// The characters a server's ANSI code page can hold, for text that reaches it as code-page bytes
// (varchar parameters): a character outside would be stored as '?' or refused without saying
// where. Code page 936 is GBK with the Windows additions.
class CodePage {
 public:
  explicit CodePage(int number);

  int number() const { return number_; }
  // "" when the code page holds all of text, else the first character it cannot hold, described
  // as U+XXXX with the character.
  QString FirstUnfit(const QString& text);

 private:
  int number_;
  QStringEncoder encoder_;
};

}  // namespace seaimport
