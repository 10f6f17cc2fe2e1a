/*
 * Checks how RichText::Parse splits markup into plain text, link spans and colour spans, and how a
 * place in the plain text is looked up afterwards. A table of cases runs through one parameterised
 * test, which compares the text, the links, the number of colours, the first colour and HasTags.
 * The cases cover well-formed tags, nesting and quoting, and also malformed or foreign tags, which
 * have to stay in the text as written. A separate test asks for the colour and link at single
 * offsets where spans nest.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::UI::RichText;

// Offsets count characters of the plain text, not of the markup, and end is one past the last
// character: in "Read Terms." the link on "Terms" is 5 to 10.
struct ExpectedLink {
  std::string id;
  std::size_t begin;
  std::size_t end;
};

struct ParseCase {
  const char* what;
  std::string markup;
  std::string plain;
  std::vector<ExpectedLink> links;
  // Colour spans: how many, and the first one's colour and span when there is one.
  std::size_t colorCount = 0;
  Color firstColor{};
  std::size_t firstColorBegin = 0;
  std::size_t firstColorEnd = 0;
};

// googletest finds this by argument-dependent lookup, so a failure names the case instead of
// dumping the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, TakesOutItsTagsAndKeepsTheRestAsWritten) {
  const ParseCase& c = GetParam();
  const RichText rich = RichText::Parse(c.markup);
  EXPECT_EQ(rich.PlainText(), c.plain);
  // Fatal on a mismatch, because the loop below indexes both lists by the same i.
  ASSERT_EQ(rich.Links().size(), c.links.size());
  for (std::size_t i = 0; i < c.links.size(); ++i) {
    EXPECT_EQ(rich.Links()[i].id, c.links[i].id) << "link " << i;
    EXPECT_EQ(rich.Links()[i].begin, c.links[i].begin) << "link " << i;
    EXPECT_EQ(rich.Links()[i].end, c.links[i].end) << "link " << i;
  }
  ASSERT_EQ(rich.Colors().size(), c.colorCount);
  if (c.colorCount > 0) {
    const RichText::ColorSpan& first = rich.Colors()[0];
    // Channels are bytes divided by 255, so they are compared with a tolerance well below one byte
    // step (about 0.0039).
    EXPECT_NEAR(first.color.r, c.firstColor.r, 1e-4);
    EXPECT_NEAR(first.color.g, c.firstColor.g, 1e-4);
    EXPECT_NEAR(first.color.b, c.firstColor.b, 1e-4);
    EXPECT_NEAR(first.color.a, c.firstColor.a, 1e-4);
    EXPECT_EQ(first.begin, c.firstColorBegin);
    EXPECT_EQ(first.end, c.firstColorEnd);
  }
  // Tags left in the text don't count: "<b>bold</b>" and an unclosed link both expect HasTags to
  // be false.
  EXPECT_EQ(rich.HasTags(), !c.links.empty() || c.colorCount > 0);
}

constexpr Color kRose{0xE5 / 255.0f, 0x4C / 255.0f, 0x5D / 255.0f, 1};

// Where a colour stays unclosed inside a closed link, its tag is ordinary text and counts towards
// the link: "<color=#FF0000>" is 15 characters, plus "x" gives the span 0 to 16. Nested links are
// listed in the order they open, so the outer "a" (0 to 3) comes before "b" (1 to 2) although it
// closes later.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    ::testing::Values(
        ParseCase{"plain", "Welcome!", "Welcome!", {}},
        ParseCase{"a lone angle bracket", "1 < 2 > 0", "1 < 2 > 0", {}},
        ParseCase{"other tags", "<b>bold</b> <size=40>big</size>", "<b>bold</b> <size=40>big</size>", {}},
        ParseCase{"one link", "Read <link=\"https://x.test/terms.html\">Terms</link>.", "Read Terms.",
                  {{"https://x.test/terms.html", 5, 10}}},
        ParseCase{"two links", "<link=\"t\">Terms</link> and <link=\"p\">Privacy</link>", "Terms and Privacy",
                  {{"t", 0, 5}, {"p", 10, 17}}},
        ParseCase{"colour inside a link", "our <link=\"t\"><color=#E54C5D>Terms of Use</color></link>",
                  "our Terms of Use", {{"t", 4, 16}}, 1, kRose, 4, 16},
        ParseCase{"link inside a colour", "<color=#00FF00>a<link=\"t\">b</link></color>c", "abc", {{"t", 1, 2}}, 1,
                  Color{0, 1, 0, 1}, 0, 2},
        ParseCase{"colour with alpha, quoted", "<color=\"#FF000080\">x</color>", "x", {}, 1,
                  Color{1, 0, 0, 128 / 255.0f}, 0, 1},
        ParseCase{"quotes inside the identifier", "<link=\"say \"hi\"\">x</link>", "x", {{"say \"hi\"", 0, 1}}},
        ParseCase{"single quotes", "<link='p'>x</link>", "x", {{"p", 0, 1}}},
        ParseCase{"unquoted", "<link=p>x</link>", "x", {{"p", 0, 1}}},
        ParseCase{"tag names in any case", "<LINK=\"t\">x</Link>", "x", {{"t", 0, 1}}},
        ParseCase{"unclosed link", "a <link=\"t\">b", "a <link=\"t\">b", {}},
        ParseCase{"closing tag with nothing open", "a</link>b</color>", "a</link>b</color>", {}},
        ParseCase{"empty identifier", "<link=\"\">x</link>", "<link=\"\">x</link>", {}},
        ParseCase{"quote never closed", "<link=\"t>x</link>", "<link=\"t>x</link>", {}},
        ParseCase{"colour of five digits", "<color=#12345>x</color>", "<color=#12345>x</color>", {}},
        ParseCase{"colour without its bracket", "<color=#123456 x</color>", "<color=#123456 x</color>", {}},
        ParseCase{"unclosed colour inside a closed link", "<link=\"t\"><color=#FF0000>x</link>",
                  "<color=#FF0000>x", {{"t", 0, 16}}},
        ParseCase{"tag cut off at the end", "x<link=\"t", "x<link=\"t", {}},
        ParseCase{"nested links", "<link=\"a\">1<link=\"b\">2</link>3</link>", "123", {{"a", 0, 3}, {"b", 1, 2}}}));

TEST(RichTextTest, TheInnermostSpanAnswersForAPlace) {
  const RichText rich =
      RichText::Parse("<color=#FF0000>r<color=#0000FF>b</color>r</color>-<link=\"a\">1<link=\"b\">2</link>3</link>");
  // The offsets in the table hold only for this text: red covers 0 to 3 with blue at 1, link "a"
  // covers 4 to 7 with "b" at 5.
  ASSERT_EQ(rich.PlainText(), "rbr-123");
  struct Case {
    std::size_t offset;
    std::optional<Color> color;
    // An index into Links(), where 0 is "a" and 1 is "b". Offset 3 lies between the spans and
    // offset 7 is one past the end, so both expect nothing.
    std::optional<std::size_t> link;
  };
  const std::vector<Case> cases = {
      {0, Color{1, 0, 0, 1}, std::nullopt}, {1, Color{0, 0, 1, 1}, std::nullopt},
      {2, Color{1, 0, 0, 1}, std::nullopt}, {3, std::nullopt, std::nullopt},
      {4, std::nullopt, 0},                 {5, std::nullopt, 1},
      {6, std::nullopt, 0},                 {7, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rich.ColorAt(c.offset), c.color) << c.offset;
    EXPECT_EQ(rich.LinkIndexAt(c.offset), c.link) << c.offset;
  }
}

}  // namespace
