/*
 * Checks that IsBlankCode treats only empty text, blanks, tabs, line breaks and control characters
 * below 0x20 as blank. Any visible character, U+3000 and U+00A0 make a code non-blank.
 */
#include "shipments/name_lookups.h"

#include <gtest/gtest.h>

namespace seaimport {
namespace {

TEST(IsBlankCodeTest, OnlyBlanksAndControlCharactersAreBlank) {
  const struct {
    const char16_t* code;
    bool blank;
  } cases[] = {
      {u"", true},        {u"   ", true},   {u"\t\r\n", true}, {u" \x01\x1f ", true},
      {u"C01", false},    {u"C01 ", false}, {u" C01", false},  {u"\u3000", false},
      {u"\u00a0", false}, {u"0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsBlankCode(QString::fromUtf16(c.code)), c.blank)
        << QString::fromUtf16(c.code).toStdString();
  }
}

}  // namespace
}  // namespace seaimport
