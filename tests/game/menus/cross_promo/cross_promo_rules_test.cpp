/*
 * Calls the CrossPromoRules functions directly, with no server, controller or frames, and compares
 * what they return. A list text gives either entries or a refusal, with its raw lines kept in both
 * cases; a video line gives a plain file name or nothing; and device language numbers map to the
 * codes used in list file names. The list and name checks are parameterized, so a new case is one
 * more row in the table below its test.
 */
#include "game/menus/cross_promo/cross_promo_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Fenra::CrossPromo::CrossPromoListRead;
using Fenra::CrossPromo::CrossPromoRules;
using Strings = std::vector<std::string>;

// `packageIds` and `videoLines` run parallel to `names`. For a refused list they are not looked
// at, because the test returns first.
struct ListCase {
  const char* what;
  std::string text;
  // The names read; none when the list is refused.
  std::optional<Strings> names;
  Strings packageIds;
  Strings videoLines;
};

class CrossPromoListTest : public ::testing::TestWithParam<ListCase> {};

// Exactly one of the two results is filled: entries with an empty refusal, or a refusal text and
// no entries.
TEST_P(CrossPromoListTest, ReadsTheEntriesOfAWellFormedListAndRefusesTheRest) {
  const ListCase& test = GetParam();
  SCOPED_TRACE(test.what);
  const CrossPromoListRead read = CrossPromoRules::ReadList(test.text);
  // An assertion that stops the test, since the lines below dereference the entries. The refusal
  // is printed to tell why a list expected to be good was turned down.
  ASSERT_EQ(read.entries.has_value(), test.names.has_value()) << read.refusal;
  if (!test.names.has_value()) {
    EXPECT_FALSE(read.refusal.empty());
    return;
  }
  EXPECT_TRUE(read.refusal.empty());
  EXPECT_EQ(read.entries->names, *test.names);
  EXPECT_EQ(read.entries->androidAppBundleID, test.packageIds);
  EXPECT_EQ(read.entries->videoLines, test.videoLines);
}

// The count is the first non-empty line, in digits only, and the list needs at least 1 + 3N lines.
// The rows with a bad count carry enough lines, so the count alone causes the refusal. In the
// wrapping row, 3 * 6148914691236517206 is 2^64 + 2, so 1 + 3N in 64 bits would come out as 3 and
// the 4 lines present would seem enough; the check must not multiply unguarded. The row cut short
// has 3 lines left once its empty one is dropped, and needs 4.
INSTANTIATE_TEST_SUITE_P(
    Lists, CrossPromoListTest,
    ::testing::Values(
        ListCase{"two entries", "2\nAlpha\ncom.fenra.alpha\nalpha.mp4\nBeta\ncom.fenra.beta\nvideo/beta.mp4",
                 Strings{"Alpha", "Beta"}, {"com.fenra.alpha", "com.fenra.beta"}, {"alpha.mp4", "video/beta.mp4"}},
        ListCase{"every line break and empty lines dropped",
                 "\r\n1\r\n\r\nAlpha\r\rcom.fenra.alpha\n\nalpha.mp4\r\n\n", Strings{"Alpha"},
                 {"com.fenra.alpha"}, {"alpha.mp4"}},
        ListCase{"an empty line between two fields is not there", "1\nAlpha\n\ncom.fenra.alpha\nalpha.mp4",
                 Strings{"Alpha"}, {"com.fenra.alpha"}, {"alpha.mp4"}},
        ListCase{"lines past the entries are ignored", "1\nAlpha\ncom.fenra.alpha\nalpha.mp4\nextra", Strings{"Alpha"},
                 {"com.fenra.alpha"}, {"alpha.mp4"}},
        ListCase{"a first line 0 gives empty lists", "0", Strings{}, {}, {}},
        ListCase{"a first line 0 with lines after it", "0\nAlpha\ncom.fenra.alpha", Strings{}, {}, {}},
        ListCase{"no text", "", std::nullopt, {}, {}},
        ListCase{"only line breaks", "\r\n\n\r", std::nullopt, {}, {}},
        ListCase{"fewer lines than 1 + 3N", "2\nAlpha\ncom.fenra.alpha\nalpha.mp4\nBeta\ncom.fenra.beta",
                 std::nullopt, {}, {}},
        ListCase{"an entry cut short by the empty lines dropped", "1\nAlpha\n\ncom.fenra.alpha\n", std::nullopt, {}, {}},
        ListCase{"a word for the count", "two\nA\nb.c\nd\nE\nf.g\nh", std::nullopt, {}, {}},
        ListCase{"a negative count", "-1\nA\nb.c\nd", std::nullopt, {}, {}},
        ListCase{"a signed count", "+1\nA\nb.c\nd", std::nullopt, {}, {}},
        ListCase{"a fraction", "1.0\nA\nb.c\nd", std::nullopt, {}, {}},
        ListCase{"a blank before the count", " 1\nA\nb.c\nd", std::nullopt, {}, {}},
        ListCase{"a count past every integer", "99999999999999999999999\nA\nb.c\nd", std::nullopt, {}, {}},
        ListCase{"a count whose groups would wrap", "6148914691236517206\nA\nb.c\nd", std::nullopt, {}, {}}));

// A count of 3 needs 10 lines, so this list is refused, yet its lines come back. The second check
// mixes CR LF, a lone CR and a lone LF, each of which ends a line.
TEST(CrossPromoRulesTest, KeepsEveryNonEmptyLineEvenOfARefusedList) {
  EXPECT_EQ(CrossPromoRules::ReadList("3\r\nAlpha\n\ncom.fenra.alpha").lines, (Strings{"3", "Alpha", "com.fenra.alpha"}));
  EXPECT_EQ(CrossPromoRules::SplitLines("a\r\n\r\nb\rc\n"), (Strings{"a", "b", "c"}));
}

// `name` is nullopt when the line yields no usable file name.
struct NameCase {
  const char* line;
  std::optional<std::string> name;
};

class CrossPromoVideoNameTest : public ::testing::TestWithParam<NameCase> {};

// The name is what follows the last forward slash, and it is then accepted or refused as it
// stands; no character is replaced or removed.
TEST_P(CrossPromoVideoNameTest, KeepsOnlyAPlainLastPathPart) {
  EXPECT_EQ(CrossPromoRules::VideoFileName(GetParam().line), GetParam().name) << GetParam().line;
}

// Only a whole part of "." or ".." is refused for its dots, so "..hidden" passes. A backslash does
// not separate parts: "a\..\..\b.mp4" is one part and fails because of that character, as do a
// blank, "?", "%", ":", a tab and bytes outside ASCII. A line ending in a slash has an empty last
// part and gives nothing. Percent signs are refused, not decoded, so "%2e%2e" never turns into
// "..".
INSTANTIATE_TEST_SUITE_P(
    Names, CrossPromoVideoNameTest,
    ::testing::Values(NameCase{"promo.mp4", "promo.mp4"}, NameCase{"2024/spring/Promo_1-b.MP4", "Promo_1-b.MP4"},
                      NameCase{"../../escape.mp4", "escape.mp4"}, NameCase{"..hidden", "..hidden"},
                      NameCase{"..", std::nullopt}, NameCase{".", std::nullopt}, NameCase{"videos/..", std::nullopt},
                      NameCase{"videos/.", std::nullopt}, NameCase{"videos/", std::nullopt}, NameCase{"", std::nullopt},
                      NameCase{"a\\..\\..\\b.mp4", std::nullopt}, NameCase{"promo video.mp4", std::nullopt},
                      NameCase{"promo.mp4?v=2", std::nullopt}, NameCase{"%2e%2e", std::nullopt},
                      NameCase{"C:promo.mp4", std::nullopt}, NameCase{"pr\xc3\xb6mo.mp4", std::nullopt},
                      NameCase{"promo.mp4\t", std::nullopt}));

TEST(CrossPromoRulesTest, NineteenDeviceLanguagesHaveACodeAndTheTwoChineseScriptsHaveNone) {
  const auto codes = CrossPromoRules::LanguageIDs();
  // Together with the 19 lookups below, the size shows that the table holds these languages and no
  // others.
  EXPECT_EQ(codes.size(), 19u);
  const std::pair<int, const char*> expected[] = {{10, "EN"}, {1, "AR"},  {15, "DE"}, {34, "ES"}, {14, "FR"},
                                                  {20, "ID"}, {21, "IT"}, {22, "JP"}, {23, "KR"}, {27, "PL"},
                                                  {28, "PT"}, {30, "RU"}, {36, "TH"}, {37, "TR"}, {39, "VN"},
                                                  {6, "CN"},  {7, "CZ"},  {18, "HU"}, {29, "RO"}};
  for (const auto& [language, code] : expected) {
    // Stops here on a missing language, before the lookup by at() in the next check.
    ASSERT_EQ(codes.count(language), 1u) << language;
    EXPECT_EQ(codes.at(language), code) << language;
  }
  // Without a code, the controller asks for the plain list file in place of a language file.
  EXPECT_EQ(codes.count(40), 0u) << "simplified Chinese";
  EXPECT_EQ(codes.count(41), 0u) << "traditional Chinese";
}

}  // namespace
