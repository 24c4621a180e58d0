#pragma once

#include <QHash>
#include <QString>

namespace seaimport {

// A read-only Windows ini file, read the way the Windows profile functions read it, which is
// how the legacy configuration files were written and tested: names match without regard to
// case, the first section and the first key of a name win, blanks around names and values go,
// a value keeps ';', ',' and '\' as stored (there are no inline comments) and loses one pair of
// matching quotes around it. Lines that start with ';' are comments. A missing file, section or
// key reads as the empty text. QSettings cannot be used: it cuts values at ';', splits them at
// ',', eats backslashes and cannot read code page 936.
class IniFile {
 public:
  // Reads the file as UTF-8 (with or without a byte-order mark) when its bytes are valid UTF-8,
  // else as code page 936. A file that cannot be read gives an empty IniFile.
  static IniFile Load(const QString& path);

  QString Value(const QString& section, const QString& key) const;
  bool HasSection(const QString& section) const;
  // Whether the file was found and read.
  bool exists() const { return exists_; }
  const QString& path() const { return path_; }

 private:
  using Section = QHash<QString, QString>;  // case-folded key -> value

  QString path_;
  bool exists_ = false;
  QHash<QString, Section> sections_;  // keyed by case-folded section name
};

}  // namespace seaimport
