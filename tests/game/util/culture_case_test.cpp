/*
 * Checks upper-casing that depends on a culture name, with one table row per text and culture, and
 * separately how malformed UTF-8 is treated.
 */
#include "game/util/culture_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CaseRow {
  const char* text;
  const char* culture;
  const char* upper;
};

class CultureCaseTest : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CultureCaseTest, UpperCasesUnderTheNamedCulture) {
  const CaseRow& row = GetParam();
  EXPECT_EQ(Fenra::Text::UpperCase(row.text, row.culture), row.upper) << row.text << " under " << row.culture;
}

// The dotted i shows the difference: Turkish keeps the dot, English drops it. The German row grows
// by a letter, so the result cannot be built by replacing characters one for one.
INSTANTIATE_TEST_SUITE_P(Cultures, CultureCaseTest,
                         ::testing::Values(CaseRow{"i", "tr", "\u0130"}, CaseRow{"i", "en", "I"},
                                           CaseRow{"\u0131", "tr", "I"}, CaseRow{"\u0131", "en", "I"},
                                           CaseRow{"tarih", "tr", "TAR\u0130H"}, CaseRow{"history", "en", "HISTORY"},
                                           CaseRow{"G\u00e9ographie", "fr", "G\u00c9OGRAPHIE"},
                                           CaseRow{"stra\u00dfe", "de", "STRASSE"}, CaseRow{"", "en", ""}));

TEST(CultureCaseBytesTest, BrokenUtf8BecomesReplacementCharacters) {
  // The byte 0xFF never occurs in UTF-8. It must become one replacement character while the letter
  // before it is still converted.
  const std::string upper = Fenra::Text::UpperCase(std::string("a\xff"), "en");
  EXPECT_EQ(upper, "A\uFFFD");
}

}  // namespace
