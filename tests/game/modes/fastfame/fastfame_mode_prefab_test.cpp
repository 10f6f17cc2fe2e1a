/*
 * Checks the screens the FastFame mode builder leaves behind, without playing a run. The first
 * test reads the frame and entry screen that the fixture holds, and the second calls
 * BuildFastFameModeFrame itself under a fresh node. Together they cover both sources of the fail
 * screen, the placeholder and a builder passed in by the caller. They also show that a play
 * builder is required: without one the frame stays empty and one error is logged.
 */
#include "game/modes/fastfame/fastfame_mode_prefab.h"

#include "engine/ui/skeletal_graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/prefs_helper.h"
#include "game/modes/fastfame/fail_canvas.h"
#include "game/modes/fastfame/level_bar.h"
#include "game/modes/fastfame/multiplier_module.h"
#include "game/modes/fastfame/step_sample.h"
#include "game/ui/base/button.h"
#include "tests/game/modes/fastfame/fastfame_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DatabaseTests::Mode;
using Fenra::GameMode::FastFame::FailCanvas;

class FastFameModePrefabTest : public FastFameTests::FastFameFixture {};

TEST_F(FastFameModePrefabTest, TheEntryScreenHoldsTheStreakBarBannerAndButtons) {
  ASSERT_NE(mode_, nullptr);
  EXPECT_EQ(mode_->gameMode, Mode::FastFame);
  EXPECT_EQ(frame_.root->Name(), "FastFameGameMode");
  ASSERT_NE(entry_, nullptr);
  Fenra::GameMode::FastFame::LevelBar* bar = entry_->levelBar.Get();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->stepSamples.size(), 5u);
  // Markers are named and labelled from 1 while the vector counts from 0, so stepSamples[0] is
  // "Step1" with the text "1" and the last is "Step5".
  for (std::size_t i = 0; i < bar->stepSamples.size(); ++i) {
    const auto* marker = bar->stepSamples[i].Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetNode()->Name(), "Step" + std::to_string(i + 1));
    EXPECT_EQ(marker->indexText.Get()->GetText(), std::to_string(i + 1));
    EXPECT_NE(marker->currentObject.Get(), nullptr);
    EXPECT_NE(marker->completedElement.Get(), nullptr);
    EXPECT_NE(marker->passiveObject.Get(), nullptr);
  }
  ASSERT_NE(bar->slider.Get(), nullptr);
  // Five markers leave four gaps between them, so the maximum is four times kStepValue, not five.
  EXPECT_FLOAT_EQ(bar->slider.Get()->MaxValue(), 4 * Fenra::GameMode::FastFame::LevelBar::kStepValue)
      << "four streak levels fill the bar";
  ASSERT_NE(bar->multiplierModule.Get(), nullptr);
  EXPECT_EQ(bar->multiplierModule.Get()->countText.Get()->GetText(), "x1");
  EXPECT_NE(entry_->multiplierAnimation.Get(), nullptr);

  Engine::UI::SkeletalGraphic* banner = entry_->bannerSkeleton.Get();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->SkinNames(), (std::vector<std::string>{"EN", "FR", "ES", "TR"}));
  EXPECT_FALSE(banner->Current(0).clipName.empty());

  ASSERT_NE(entry_->playButton.Get(), nullptr);
  EXPECT_EQ(entry_->playButton.Get()->GetNode()->Name(), "PlayButton");
  EXPECT_NE(entry_->playButton.Get()->GetNode()->GetComponent<Fenra::UI::Base::Button>(), nullptr);
  EXPECT_NE(frame_.initialCanvas->FindChild("Screen")->FindChild("BackButton"), nullptr);
  // The cast gives null for a missing screen and for one of another type, so the assertion below
  // covers both.
  auto* fail = dynamic_cast<FailCanvas*>(frame_.fail);
  ASSERT_NE(fail, nullptr) << "the placeholder fail screen without a fail builder";
  EXPECT_NE(fail->demoText.Get(), nullptr);
}

TEST_F(FastFameModePrefabTest, TheGivenFailScreenIsUsedAndNoPlayBuilderBuildsNothing) {
  Engine::Node* modes = host_->CreateNode("OtherModes");
  int built = 0;
  const auto frame = Fenra::GameMode::FastFame::BuildFastFameModeFrame(
      modes, [](Engine::Node* screen) { return screen->AddComponent<Fenra::GameMode::PlayCanvas>(); }, {},
      [&built](Engine::Node* screen) -> Fenra::GameMode::FailCanvas* {
        ++built;
        return Fenra::GameMode::FastFame::BuildFastFameFailCanvas(screen);
      });
  EXPECT_EQ(built, 1);
  ASSERT_NE(frame.fail, nullptr);
  // Drops whatever the first build logged, so that the count below belongs to the call without a
  // play builder alone.
  log_.Clear();
  const auto none = Fenra::GameMode::FastFame::BuildFastFameModeFrame(modes, {});
  EXPECT_EQ(none.root, nullptr);
  EXPECT_EQ(log_.CountErrors(), 1);
}

}  // namespace
