/*
 * Checks how numbers are spelled out. A table of values runs through both NumberToWords and
 * AmountInWords, and GroupToWords and EnglishDigit are then checked on their own. The expectations
 * pin the exact spacing, including the doubled blanks that appear where an empty part is joined.
 * They also pin how the fractional part is rounded to two decimals.
 */
#include "containers/number_words.h"

#include <gtest/gtest.h>

namespace seaimport {
namespace {

// Expectations write every blank as '_' so that doubled and trailing blanks are visible.
std::string Visible(const QString& text) {
  // The copy lets replace run on a const argument; each blank becomes '_', so "one hundred " is
  // compared as "one_hundred_".
  return QString(text).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
}

// One value together with the text expected from each of the two spelling functions.
struct WordsCase {
  double value;
  const char* words;   // NumberToWords
  const char* amount;  // AmountInWords
};

class NumberWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(NumberWordsTest, WritesWordsAndAmount) {
  const WordsCase& c = GetParam();
  EXPECT_EQ(Visible(NumberToWords(c.value)), c.words) << "value " << c.value;
  EXPECT_EQ(Visible(AmountInWords(c.value)), c.amount) << "value " << c.value;
}

// Fractions round to two decimals and are read as a whole number: 1.5 gives 50, "point fifty",
// while 1.05 gives 05, "point five". An exact 0 gives "ZERO" with no trailing blank, but 0.001,
// which rounds to zero, gives "ZERO ". 1.996 rounds to 2.00 and drops the point part.
// 999999999999.995 rounds up to 1000000000000, which is past the largest value spelled out.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberWordsTest,
    testing::Values(
        WordsCase{0, "zero", "ZERO"}, WordsCase{0.001, "zero", "ZERO_"},
        WordsCase{7, "seven", "SEVEN_"}, WordsCase{10, "ten", "TEN_"},
        WordsCase{13, "thirteen", "THIRTEEN_"}, WordsCase{20, "twenty", "TWENTY_"},
        WordsCase{21, "twenty-one", "TWENTY-ONE_"}, WordsCase{100, "one_hundred_", "ONE_HUNDRED_"},
        WordsCase{105, "one_hundred_and_five", "ONE_HUNDRED_AND_FIVE_"},
        WordsCase{110, "one_hundred_and_ten", "ONE_HUNDRED_AND_TEN_"},
        WordsCase{121, "one_hundred_and_twenty-one", "ONE_HUNDRED_AND_TWENTY-ONE_"},
        WordsCase{1000, "one_thousand_", "ONE_THOUSAND_"},
        WordsCase{1100, "one_thousand_one_hundred_", "ONE_THOUSAND_ONE_HUNDRED_"},
        WordsCase{1005, "one_thousand__and_five", "ONE_THOUSAND__AND_FIVE_"},
        WordsCase{1234, "one_thousand_two_hundred_and_thirty-four",
                  "ONE_THOUSAND_TWO_HUNDRED_AND_THIRTY-FOUR_"},
        WordsCase{21000, "twenty_one_thousand_", "TWENTY_ONE_THOUSAND_"},
        WordsCase{100000, "one_hundred__thousand_", "ONE_HUNDRED__THOUSAND_"},
        WordsCase{1000000, "one_million_", "ONE_MILLION_"},
        WordsCase{1000005, "one_million__and_five", "ONE_MILLION__AND_FIVE_"},
        WordsCase{1.5, "one_point_fifty", "ONE_POINT_FIFTY_"},
        WordsCase{1.05, "one_point_five", "ONE_POINT_FIVE_"},
        WordsCase{0.25, "zero_point_twenty_five", "ZERO_POINT_TWENTY_FIVE_"},
        WordsCase{1.996, "two", "TWO_"},
        WordsCase{100.5, "one_hundred__point_fifty", "ONE_HUNDRED__POINT_FIFTY_"},
        WordsCase{999999999999.99,
                  "nine_hundred_and_ninety_nine_billion_nine_hundred_and_ninety_nine_million_"
                  "nine_hundred_and_ninety_nine_thousand_nine_hundred_and_ninety-nine_point_"
                  "ninety_nine",
                  "NINE_HUNDRED_AND_NINETY_NINE_BILLION_NINE_HUNDRED_AND_NINETY_NINE_MILLION_"
                  "NINE_HUNDRED_AND_NINETY_NINE_THOUSAND_NINE_HUNDRED_AND_NINETY-NINE_POINT_"
                  "NINETY_NINE_"},
        WordsCase{1000000000000.0, "", "_"}, WordsCase{999999999999.995, "", "_"},
        // Halves go away from zero on the decimal that was written, not on its binary neighbour.
        WordsCase{1.005, "one_point_one", "ONE_POINT_ONE_"},
        WordsCase{2.675, "two_point_sixty_eight", "TWO_POINT_SIXTY_EIGHT_"},
        WordsCase{0.005, "zero_point_one", "ZERO_POINT_ONE_"}, WordsCase{0.0049, "zero", "ZERO_"},
        WordsCase{0.1 + 0.2, "zero_point_thirty", "ZERO_POINT_THIRTY_"}));

// The second argument picks the group: in group 4, tens and units join with a hyphen, and in group
// 3 with a blank. With the flag false, " and " comes before the tens and units. An all-zero group
// gives no text.
TEST(GroupToWordsTest, JoinsTensWithHyphenOnlyInTheUnitsGroup) {
  EXPECT_EQ(Visible(GroupToWords("021", 4, true)), "twenty-one");
  EXPECT_EQ(Visible(GroupToWords("021", 3, true)), "twenty_one");
  EXPECT_EQ(Visible(GroupToWords("021", 4, false)), "_and_twenty-one");
  EXPECT_EQ(Visible(GroupToWords("300", 2, false)), "three_hundred_");
  EXPECT_EQ(Visible(GroupToWords("000", 4, false)), "");
}

TEST(EnglishDigitTest, ReadsDigitsAndNothingElse) {
  EXPECT_EQ(EnglishDigit('0'), "");
  EXPECT_EQ(EnglishDigit('1'), "one");
  EXPECT_EQ(EnglishDigit('9'), "nine");
  EXPECT_EQ(EnglishDigit('x'), "");
}

}  // namespace
}  // namespace seaimport
