/*
 * Tests IniFile::Load and its lookups on files written into a temporary directory: one file full
 * of edge cases checked key by key, one absent path, and one Chinese text in three byte encodings.
 * Section and key lookups ignore case, and every section or key the cases look for but cannot find
 * reads as an empty string.
 */
#include "db/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/cp936.h"

namespace seaimport {
namespace {

class IniFileTest : public testing::Test {
 protected:
  // Each call overwrites the same test.ini. The open is only an EXPECT, so if it fails the path is
  // still returned and the test goes on.
  QString Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("test.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }

  // The directory is removed with its contents when the fixture is destroyed, so each test starts
  // with its own empty directory.
  QTemporaryDir dir_;
};

TEST_F(IniFileTest, ReadsValuesTheWayTheWindowsProfileFunctionsDo) {
  // Blanks around keys and values are trimmed, and a ';' inside a value is kept. Only lines
  // starting with ';' are comments. The first duplicate key or section wins. Matching quotes are
  // stripped but keep the blanks inside them, while a lone quote stays. A line splits at its first
  // '=' only. Lines without '=' and keys before any section are dropped. A section name is
  // trimmed, so '[ Other ]' is found as 'other'. CRLF and LF line ends both work in one file.
  const IniFile ini =
      IniFile::Load(Write("; a comment line\r\n"
                          "orphan=before any section\r\n"
                          "[Database]\r\n"
                          "  Provider  =  SQLOLEDB.1;  \r\n"
                          "Password=a;b,c\\d ; not a comment\r\n"
                          "User ID=sa;\r\n"
                          "user id=second one loses\r\n"
                          ";Data Source=commented out\r\n"
                          "Quoted=\"  kept blanks  \"\r\n"
                          "Half=\"open;\r\n"
                          "Equals=a=b\r\n"
                          "no equals sign here\r\n"
                          "Empty=\r\n"
                          "[ Other ]\n"
                          "Key=other\n"
                          "[DATABASE]\n"
                          "Data Source=repeated section is ignored\n"));
  ASSERT_TRUE(ini.exists());
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"database", "provider", "SQLOLEDB.1;"},
      {"Database", "Password", "a;b,c\\d ; not a comment"},
      {"DATABASE", "USER ID", "sa;"},
      {"database", "Data Source", ""},
      {"database", "Quoted", "  kept blanks  "},
      {"database", "Half", "\"open;"},
      {"database", "Equals", "a=b"},
      {"database", "Empty", ""},
      {"database", "orphan", ""},
      {"other", "key", "other"},
      {"missing", "key", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
  }
  EXPECT_TRUE(ini.HasSection(QStringLiteral("OTHER")));
  EXPECT_FALSE(ini.HasSection(QStringLiteral("missing")));
}

// An absent path loads without error into an IniFile that reports no file, no section and null
// values.
TEST_F(IniFileTest, MissingFileReadsEmpty) {
  const IniFile ini = IniFile::Load(dir_.filePath(QStringLiteral("absent.ini")));
  EXPECT_FALSE(ini.exists());
  EXPECT_FALSE(ini.HasSection(QStringLiteral("database")));
  EXPECT_EQ(ini.Value(QStringLiteral("database"), QStringLiteral("Provider")), QString());
}

// The same section, key and semicolon-bearing value must read back identically from plain UTF-8,
// from UTF-8 after a byte-order mark, and from EncodeCp936 bytes.
TEST_F(IniFileTest, ReadsChineseInUtf8AndCodePage936) {
  const QString text = QStringLiteral("[数据库]\r\n名称=进口数据;导入\r\n");
  const struct {
    const char* encoding;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8", text.toUtf8()},
      {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"code page 936", EncodeCp936(text)},
  };
  for (const auto& c : cases) {
    const IniFile ini = IniFile::Load(Write(c.bytes));
    EXPECT_EQ(ini.Value(QStringLiteral("数据库"), QStringLiteral("名称")),
              QStringLiteral("进口数据;导入"))
        << c.encoding;
  }
}

}  // namespace
}  // namespace seaimport
