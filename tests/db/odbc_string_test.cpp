/*
 * Checks that OdbcItem leaves a value bare unless it holds ';' or '}', starts with '{', or has
 * outer blanks. Such values go in braces with each '}' doubled, while OdbcBracedItem always
 * braces.
 */
#include "db/odbc_string.h"

#include <gtest/gtest.h>

namespace seaimport {
namespace {

TEST(OdbcItemTest, BracesOnlyValuesThatCouldBreakTheItem) {
  const struct {
    const char* value;
    const char* item;
  } cases[] = {
      {"sa", "PWD=sa;"},       {"", "PWD=;"},
      {"a=b", "PWD=a=b;"},     {"x;DATABASE=master", "PWD={x;DATABASE=master};"},
      {"a}b", "PWD={a}}b};"},  {"}", "PWD={}}};"},
      {"{abc", "PWD={{abc};"}, {" padded ", "PWD={ padded };"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OdbcItem(QStringLiteral("PWD"), c.value), c.item) << c.value;
  }
}

TEST(OdbcItemTest, BracedItemAlwaysBraces) {
  EXPECT_EQ(OdbcBracedItem(QStringLiteral("DRIVER"), QStringLiteral("SQL Server")),
            "DRIVER={SQL Server};");
  EXPECT_EQ(OdbcBracedItem(QStringLiteral("DRIVER"), QStringLiteral("odd}name")),
            "DRIVER={odd}}name};");
}

}  // namespace
}  // namespace seaimport
