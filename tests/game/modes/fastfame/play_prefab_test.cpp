/*
 * Inspects the FastFame run screen as its builder leaves it, before a level is given to it. The
 * screen is switched on for a frame, then the word buttons, answer rows and quit button are
 * checked to lie inside a 1080 by 1920 area, and the marks, panels and animations to be connected.
 * The builder's answer to a null node is tested without the fixture.
 */
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/modes/fastfame/level_bar_continue_module.h"
#include "game/modes/fastfame/selection_result_sample.h"
#include "tests/game/modes/fastfame/play_fixture.h"

#include <gtest/gtest.h>

namespace FastFamePlayTests {
namespace {

using Fenra::GameMode::FastFame::kAnswerRows;
using Fenra::GameMode::FastFame::kWordButtons;
using Fenra::GameMode::FastFame::LevelBarContinueModule;

// Half a unit of slack on each side absorbs float rounding: a right edge at 1080.3 passes and one
// at 1081 fails.
bool OnScreen(Engine::Node* node) {
  const Engine::Rect rect = Engine::UI::RectTransform::Of(node)->WorldRect();
  return rect.XMin() >= -0.5f && rect.YMin() >= -0.5f && rect.XMax() <= 1080.5f && rect.YMax() <= 1920.5f;
}

TEST_F(PlayFixture, TheBuilderMakesTheScreensPartsInTheirCountsOnAPhoneScreen) {
  ASSERT_EQ(play_->wordButtons.size(), static_cast<std::size_t>(kWordButtons));
  ASSERT_EQ(play_->answerSamples.size(), static_cast<std::size_t>(kAnswerRows));
  ASSERT_EQ(play_->selectionResultSamples.size(), static_cast<std::size_t>(kAnswerRows));
  // The fixture leaves the parent canvas switched off, so it is turned on and given a frame before
  // positions are measured.
  parentCanvas_->SetActive(true);
  host_.Frame();
  for (const auto& button : play_->wordButtons) {
    ASSERT_NE(button.Get(), nullptr);
    EXPECT_NE(button->noneElement.Get(), nullptr);
    EXPECT_NE(button->correctElement.Get(), nullptr);
    EXPECT_NE(button->wrongElement.Get(), nullptr);
    EXPECT_NE(button->onClickAnimation.Get(), nullptr);
    EXPECT_TRUE(OnScreen(button->GetNode()));
  }
  for (const auto& row : play_->answerSamples) EXPECT_TRUE(OnScreen(row->GetNode()));
  for (const auto& mark : play_->selectionResultSamples) {
    EXPECT_NE(mark->isCorrect.Get(), nullptr);
    EXPECT_NE(mark->isWrong.Get(), nullptr);
  }
  EXPECT_NE(play_->questionText.Get(), nullptr);
  EXPECT_NE(play_->multiplierText.Get(), nullptr);
  EXPECT_NE(play_->wordsElement.Get(), nullptr);
  for (const char* panel : {"ContinuePanel", "QuitPanel"}) {
    ASSERT_NE(Panel(panel), nullptr) << panel;
    // ActiveSelf reads the panel's own flag, so a panel hidden merely by an inactive parent would
    // not pass.
    EXPECT_FALSE(Panel(panel)->ActiveSelf()) << panel << " starts hidden";
  }
  // Comparing with the named panel catches two modules wired to each other's panels, which a null
  // check would miss.
  EXPECT_EQ(Offer()->parent.Get(), Panel("ContinuePanel"));
  EXPECT_EQ(Quit()->parent.Get(), Panel("QuitPanel"));
  for (const LevelBarContinueModule* bar : {Offer()->levelBarContinueModule.Get(), Quit()->levelBarContinueModule.Get()}) {
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->slider.Get(), nullptr);
    EXPECT_NE(bar->barImage.Get(), nullptr);
    EXPECT_TRUE(static_cast<bool>(bar->showLevel));
  }
  EXPECT_NE(Offer()->rewardedIconAnimation.Get(), nullptr);
  EXPECT_NE(Offer()->continueButtonAnimation.Get(), nullptr);
  EXPECT_NE(Quit()->continueButtonAnimation.Get(), nullptr);
  EXPECT_TRUE(OnScreen(play_->GetNode()->Find("QuitButton")));
}

TEST(FastFamePlayPrefab, NoScreenWithoutANode) {
  EXPECT_EQ(Fenra::GameMode::FastFame::BuildFastFamePlayCanvas(nullptr), nullptr);
}

}  // namespace
}  // namespace FastFamePlayTests
