#include "engine/ui/text.h"

#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_metrics.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Rect;
using Engine::Vector2;
using Engine::UI::DrawList;
using Engine::UI::RichText;
using Engine::UI::Text;
using Engine::UI::TextLayout;
using Engine::UI::TextMetrics;
using TestSupport::TestHost;

// Headless, at font size 40 a character advances 20 units and a line is 48 high.
constexpr float kFontSize = 40;

// What a label reports under each point.
struct LinkCase {
  const char* what;
  Vector2 point;
  std::optional<std::string> link;
};

void ExpectLinks(const Text& label, const std::vector<LinkCase>& cases) {
  for (const LinkCase& c : cases) EXPECT_EQ(label.LinkAt(c.point), c.link) << c.what;
}

class TextTest : public ::testing::Test {
 protected:
  Text* AddLabel(Rect box, const std::string& text) {
    Node* node = UITestScene::AddBox(canvas_, "Label", box);
    auto* label = node->AddComponent<Text>(text);
    label->SetFontSize(kFontSize);
    return label;
  }

  TestHost host_;
  Node* canvas_ = UITestScene::AddCanvas(*host_, "UI");
};

TEST_F(TextTest, KeepsTheTextAsSetAndShowsItWithoutItsTags) {
  const std::string markup = "Read <link=\"T\"><color=#E54C5D>Terms</color></link>!";
  Text* label = AddLabel({0, 0, 100, 100}, markup);
  EXPECT_EQ(label->GetText(), markup);
  EXPECT_EQ(label->PlainText(), "Read Terms!");
  ASSERT_NE(label->Rich(), nullptr);
  EXPECT_EQ(label->Rich()->Links().size(), 1u);

  label->SetText("Score 1 < 2");
  EXPECT_EQ(label->PlainText(), "Score 1 < 2");
  EXPECT_EQ(label->Rich(), nullptr);

  // What is drawn is the plain text, with the tags beside it for the backend.
  label->SetText(markup);
  const DrawList list = DrawList::Build(host_->SceneRoot());
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list[0].text, "Read Terms!");
  EXPECT_EQ(list[0].richText, label->Rich());
}

TEST_F(TextTest, ReportsTheLinkUnderAPointOnOneLine) {
  // "Read Terms and Privacy": 22 characters, 440 wide, centred in the box: x 380..820. The line is
  // centred in the box's height: y 1026..1074.
  const Text* label = AddLabel({100, 1000, 1000, 100}, "Read <link=\"T\">Terms</link> and <link=\"P\">Privacy</link>");
  ExpectLinks(*label, {
      {"on the terms", {530, 1050}, "T"},
      {"terms' first letter", {482, 1030}, "T"},
      {"on the privacy link", {750, 1070}, "P"},
      {"privacy's last letter", {818, 1050}, "P"},
      {"between the links", {630, 1050}, std::nullopt},
      {"on the text before them", {420, 1050}, std::nullopt},
      {"in the box, left of the line", {300, 1050}, std::nullopt},
      {"in the box, above the line", {530, 1090}, std::nullopt},
      {"outside the box", {530, 1200}, std::nullopt},
  });
}

TEST_F(TextTest, ReportsALinkOnEachOfTheLinesItWrapsTo) {
  // "Go to Terms of Use" is 360 wide in a 300-wide box: "Go to Terms of" (280, x 110..390) and
  // "Use" (60, x 220..280); the two lines (96 high) fill y 1002..1098.
  const Text* label = AddLabel({100, 1000, 300, 100}, "Go to <link=\"T\">Terms of Use</link>");
  ExpectLinks(*label, {
      {"terms on the first line", {280, 1075}, "T"},
      {"of on the first line", {370, 1075}, "T"},
      {"go on the first line", {130, 1075}, std::nullopt},
      {"use on the second line", {250, 1025}, "T"},
      {"left of use", {150, 1025}, std::nullopt},
      {"right of use", {330, 1025}, std::nullopt},
  });
}

TEST_F(TextTest, FollowsTheLabelsScaleAndTheInstalledMetrics) {
  Text* label = AddLabel({100, 1000, 200, 100}, "ab<link=\"L\">cd</link>");
  // "abcd" (80 wide) centred in 200: the link at x 100..140 of the box.
  EXPECT_EQ(label->LinkAt({230, 1050}), "L");
  EXPECT_EQ(label->LinkAt({190, 1050}), std::nullopt);

  // Twice the size about its pivot (the bottom-left corner): the link at x 300..380.
  Engine::UI::RectTransform::Of(label->GetNode())->SetLocalScale({2, 2, 1});
  EXPECT_EQ(label->LinkAt({340, 1100}), "L");
  EXPECT_EQ(label->LinkAt({230, 1050}), std::nullopt);
  Engine::UI::RectTransform::Of(label->GetNode())->SetLocalScale({1, 1, 1});

  // Metrics with a narrower advance (a drawing backend's glyphs): "abcd" is 40 wide, the link at
  // x 100..120 of the box.
  struct Narrow final : TextMetrics {
    float Width(std::string_view text, float fontSize) const override { return TextMetrics::Width(text, fontSize) / 2; }
  } narrow;
  const TextMetrics* previous = TextMetrics::SetCurrent(&narrow);
  EXPECT_EQ(label->LinkAt({210, 1050}), "L");
  EXPECT_EQ(label->LinkAt({235, 1050}), std::nullopt);
  TextMetrics::SetCurrent(previous);
}

TEST(TextLayoutTest, SetsTextThatDoesNotFitSmallerAndKeepsTextThatFits) {
  const TextMetrics headless;
  struct Case {
    const char* what;
    std::string text;
    Vector2 box;
    float expectedSize;
    std::size_t lines;
  };
  const std::vector<Case> cases = {
      {"fits", "abcd", {200, 100}, 40, 1},
      // 400 wide in 200: half the size, and one line.
      {"too wide a word", "abcdefghijabcdefghij", {200, 100}, 20, 1},
      // Three lines of 48 in 100: 100/144 of the size.
      {"too many lines", "a\nb\nc", {200, 100}, 40 * 100.0f / 144, 3},
      {"never below the smallest size", "abcdefghijabcdefghijabcdefghij", {10, 100}, TextLayout::kSmallestFontSize, 1},
  };
  for (const Case& c : cases) {
    const TextLayout layout = TextLayout::Build(RichText::Parse(c.text), c.box, kFontSize, headless);
    EXPECT_NEAR(layout.FontSize(), c.expectedSize, 1e-3) << c.what;
    EXPECT_EQ(layout.LineCount(), c.lines) << c.what;
    for (const TextLayout::Piece& piece : layout.Pieces()) {
      EXPECT_GE(piece.top, -1e-3) << c.what;
    }
  }
}

}  // namespace
