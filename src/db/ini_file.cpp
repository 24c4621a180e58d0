#include "db/ini_file.h"

#include <QFile>
#include <QStringDecoder>

#include "db/cp936.h"

namespace seaimport {
namespace {

QString DecodeText(QByteArray bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // Double-byte code page 936 text is almost never valid UTF-8, so valid UTF-8 is taken as such.
  return utf8.hasError() ? DecodeCp936(bytes) : text;
}

QString StripQuotes(const QString& value) {
  if (value.size() >= 2 &&
      (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
      value.back() == value.front()) {
    return value.mid(1, value.size() - 2);
  }
  return value;
}

}  // namespace

IniFile IniFile::Load(const QString& path) {
  IniFile ini;
  ini.path_ = path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return ini;
  ini.exists_ = true;

  // Null while in a section that is missing its header or repeats an earlier one: the first
  // section of a name is the only one read.
  Section* section = nullptr;
  for (QString line : DecodeText(file.readAll()).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      const qsizetype end = line.indexOf(QLatin1Char(']'));
      const QString name = line.mid(1, end < 0 ? -1 : end - 1).trimmed().toCaseFolded();
      section = ini.sections_.contains(name) ? nullptr : &ini.sections_[name];
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (section == nullptr || equals < 0) continue;
    const QString key = line.left(equals).trimmed().toCaseFolded();
    if (!section->contains(key)) section->insert(key, StripQuotes(line.mid(equals + 1).trimmed()));
  }
  return ini;
}

QString IniFile::Value(const QString& section, const QString& key) const {
  const auto found = sections_.constFind(section.trimmed().toCaseFolded());
  if (found == sections_.cend()) return {};
  return found->value(key.trimmed().toCaseFolded());
}

bool IniFile::HasSection(const QString& section) const {
  return sections_.contains(section.trimmed().toCaseFolded());
}

}  // namespace seaimport
