/*
 * Runs the header's rank bar frame by frame and checks how it counts popularity up from the total
 * saved in the preferences to the wallet's count. A count starts 100 ms after enabling, or at once
 * on a later wallet change, and moves in steps of five while it draws points, bar, rank name and
 * badges. At its end it saves the total, which is where the next count starts, and the reward
 * pulse may begin. The tests therefore set the saved total and the wallet before building, then
 * advance frames by hand.
 */
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/tutorial_step_ids.h"
#include "game/menus/main_menu/main_menu_header_prefab.h"
#include "game/menus/main_menu/rank_module.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "game/menus/ranks/ranks_canvas_prefab.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_part.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/button_manager.h"
#include "tests/game/data/database_test_fixture.h"
#include "tests/support/fake_audio.h"

#include <algorithm>
#include <string>
#include <vector>

namespace MainMenuTests {
namespace {

using Fenra::RankModule;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

constexpr Fenra::SoundType kBoundarySound = Fenra::SoundType::SFX_UI_Ranking_RewardsActivated;

// The header's rank bar over the shipped rank table (... 250 Talent 500 Rising Star 1000 ...),
// with sounds and badge sprites. Each test sets the saved total and the wallet, then builds.
class RankModuleTest : public DatabaseTests::DatabaseFixture {
 protected:
  // The sound list is emptied and given one entry, so the boundary sound is the one with a known
  // clip to count. The header is left to Build, because enabling it starts the wait for the first
  // count.
  RankModuleTest() {
    auto* sounds = host_->CreateNode("SoundManager")->AddComponent<Fenra::SoundManager>();
    sounds->soundClips.clear();
    sounds->soundClips.push_back({kBoundarySound, {ClipOf(kBoundarySound)}, {}});
    host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    canvas_ = host_->CreateNode("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
    canvas_->AddComponent<Engine::UI::GraphicRaycaster>();
  }

  // Names the clip by the sound's enum number, so the name registered and the name searched for
  // come from one place.
  static std::string ClipOf(Fenra::SoundType type) { return std::to_string(static_cast<int>(type)) + ".wav"; }
  // Counts over the whole test: nothing here clears the played list between two counts.
  int BoundarySounds() const {
    const std::string clip = ClipOf(kBoundarySound);
    return static_cast<int>(std::count_if(audio_.Played().begin(), audio_.Played().end(),
                                          [&clip](const auto& record) { return record.clip == clip; }));
  }

  static void SetSaved(int value) {
    Engine::PrefsStore::Current()->SetInt(Fenra::PrefKeys::LastPopularityPointRanksModule, value);
  }
  // The default of -1 tells a missing entry apart from a saved total of 0.
  static int Saved() { return Engine::PrefsStore::Current()->GetInt(Fenra::PrefKeys::LastPopularityPointRanksModule, -1); }

  // The wait for the first count begins as soon as the module is enabled, so the saved total and
  // the wallet must be set before this call.
  void Build() {
    module_ = Fenra::BuildMainMenuHeader(canvas_).rankModule;
    ASSERT_NE(module_, nullptr);
  }

  std::string Points() const { return module_->pointText.Get()->GetText(); }
  std::string RankName() const { return module_->rankNameText.Get()->GetText(); }
  float Bar() const { return module_->slider.Get()->Value(); }
  std::string Badge() const { return module_->badgeIcon.Get()->Sprite(); }
  std::string NextBadge() const { return module_->nextBadgeIcon.Get()->Sprite(); }
  bool Pulsing() const { return module_->hasRewardAnimation.Get()->IsPlaying(); }

  // Runs frame by frame until a count has run and none runs any more (a count without steps
  // ends in the frame it starts, drawing once), and gives the values the bar showed, in order.
  std::vector<int> RunCount() {
    std::vector<int> shown;
    // A count that starts and ends within one frame is never seen running between frames. It is
    // noticed by the shown value having moved away from this one, for example from -1 to 300.
    const int before = module_->ShownPoint();
    // True at once when the caller has already let a count begin, as after a wallet change or part
    // way through the steps.
    bool started = module_->RunningCounts() > 0;
    // The limit turns a count that does not start or end into a failed check below instead of an
    // endless loop.
    for (int frame = 0; frame < 2000; ++frame) {
      host_.Frame();
      // -1 means that nothing has been drawn yet. A value that stays on the bar for several frames
      // is recorded once, so the list holds the steps and not the frames.
      if (module_->ShownPoint() >= 0 && (shown.empty() || shown.back() != module_->ShownPoint())) {
        shown.push_back(module_->ShownPoint());
      }
      started = started || module_->RunningCounts() > 0 || module_->ShownPoint() != before;
      if (started && module_->RunningCounts() == 0) break;
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(module_->RunningCounts(), 0);
    host_.Frames(2);  // the last sound starts a frame after its step
    return shown;
  }

  TestSupport::FakeAudio audio_;
  Engine::Node* canvas_ = nullptr;
  RankModule* module_ = nullptr;
};

// One row of the counting table: the state before building and what the bar must have shown,
// played and saved by the end.
struct CountCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // A negative value leaves the preference unset.
  int saved;
  int total;
  // The distinct totals in the order shown; an empty list skips this comparison.
  std::vector<int> steps;
  int sounds;
  const char* points;
  const char* rankName;
};

class RankModuleCountTest : public RankModuleTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RankModuleCountTest, StepsInFivesFromTheSavedTotalAndSettlesOnTheWalletCount) {
  const CountCase& c = GetParam();
  if (c.saved >= 0) SetSaved(c.saved);
  Items::SetCount(ItemType::PopularityPoint, c.total);
  Build();
  const std::vector<int> shown = RunCount();
  if (!c.steps.empty()) {
    EXPECT_EQ(shown, c.steps);
  }
  EXPECT_EQ(BoundarySounds(), c.sounds);
  EXPECT_EQ(Points(), c.points);
  EXPECT_EQ(RankName(), c.rankName);
  EXPECT_EQ(Saved(), c.total);
  // The field keeps the total the count started from: after 495 to 507 it is still 495, while the
  // saved preference is 507. With nothing saved the start is 0, hence the max.
  EXPECT_EQ(module_->lastPopularityPoint, std::max(c.saved, 0));
  EXPECT_FALSE(module_->playingAnimation);
}

// A sound belongs to a step that lands exactly on a rank's lowest score and is not the last step.
// From 95 to 255 the steps meet both 100 and 250, which gives two sounds; that row leaves its 33
// totals unlisted. From 243 the steps are 248 and 253, so 250 is missed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankModuleCountTest,
    ::testing::Values(
        CountCase{"NoChangeShowsTheSavedTotalOnceWithoutSound", 300, 300, {300}, 0, "300/500", "Talent"},
        // 507 is not reached in steps of 5 from 495: the bar settles on it after 505.
        CountCase{"AcrossARankSoundsAtItsLowestScore", 495, 507, {495, 500, 505, 507}, 1, "507/1000", "Rising Star"},
        CountCase{"EndingOnALowestScorePlaysNoSoundForIt", 490, 500, {490, 495, 500}, 0, "500/1000", "Rising Star"},
        // The steps from 248 never land on 250: that boundary is passed without its sound.
        CountCase{"AStepOffTheBoundaryPassesItQuietly", 243, 256, {243, 248, 253, 256}, 0, "256/500", "Talent"},
        CountCase{"TwoBoundariesTwoSounds", 95, 255, {}, 2, "255/500", "Talent"},
        // Nothing to count up; the bar shows the lower total, which is saved for the next count.
        CountCase{"ATotalBelowTheSavedOneIsShownAndSaved", 600, 420, {420}, 0, "420/500", "Talent"},
        // A count that starts on a lowest score sounds for it: the previous count ended there
        // without its sound.
        CountCase{"StartingOnALowestScoreSoundsForIt", 500, 510, {500, 505, 510}, 1, "510/1000", "Rising Star"},
        // -1: nothing saved yet; 0 is the first rank's lowest score.
        CountCase{"NothingSavedCountsFromZero", -1, 10, {0, 5, 10}, 1, "10/100", "Newcomer"}),
    [](const ::testing::TestParamInfo<CountCase>& param) { return std::string(param.param.name); });

TEST_F(RankModuleTest, EachStepDrawsTheBarAndBothBadgesOfItsRank) {
  SetSaved(495);
  Items::SetCount(ItemType::PopularityPoint, 505);
  Build();
  // Waiting out the first 100 ms.
  while (module_->ShownPoint() < 0) host_.Frame();
  EXPECT_EQ(module_->ShownPoint(), 495);
  EXPECT_EQ(Points(), "495/500");
  // The bar shows progress within the rank and not from zero: 495 is 245 points into Talent, which
  // spans the 250 points from 250 to 500.
  EXPECT_FLOAT_EQ(Bar(), 245.0f / 250.0f);
  EXPECT_EQ(Badge(), "Badges/Small/2");
  EXPECT_EQ(NextBadge(), "Badges/Small/3");
  // The count is already on its first step here; RunCount takes it on to the end.
  RunCount();
  EXPECT_EQ(Points(), "505/1000");
  // At 505 the rank is Rising Star, 500 to 1000, so the bar falls back to 5 of 500 points.
  EXPECT_FLOAT_EQ(Bar(), 5.0f / 500.0f);
  EXPECT_EQ(Badge(), "Badges/Small/3");
  EXPECT_EQ(NextBadge(), "Badges/Small/4");
}

TEST_F(RankModuleTest, TheLastRankShowsItselfAsTheNext) {
  SetSaved(12000);
  // Equal to the saved total, so the count draws once and no steps have to be waited for.
  Items::SetCount(ItemType::PopularityPoint, 12000);
  Build();
  RunCount();
  EXPECT_EQ(RankName(), "Legend");
  EXPECT_EQ(Badge(), "Badges/Small/8");
  EXPECT_EQ(NextBadge(), "Badges/Small/8");
}

TEST_F(RankModuleTest, TheFirstCountWaitsAHundredMillisecondsAfterEnabling) {
  SetSaved(40);
  Items::SetCount(ItemType::PopularityPoint, 40);
  Build();
  // The two advances add up to 0.08 and then 0.12 seconds, one on each side of the 0.1 second
  // wait.
  host_.Advance(0.08);
  EXPECT_EQ(module_->ShownPoint(), -1);
  host_.Advance(0.04);
  EXPECT_EQ(module_->ShownPoint(), 40);
}

TEST_F(RankModuleTest, AWidgetDisabledDuringTheWaitStartsNoCount) {
  SetSaved(40);
  Items::SetCount(ItemType::PopularityPoint, 60);
  Build();
  host_.Advance(0.05);
  module_->GetNode()->SetActive(false);
  // Far longer than what is left of the wait, so a count that had survived the disabling would
  // show by now.
  host_.Advance(0.5);
  EXPECT_EQ(module_->ShownPoint(), -1);
  EXPECT_EQ(Saved(), 40);
  // Nor does a popularity change reach it.
  Items::SetCount(ItemType::PopularityPoint, 70);
  host_.Advance(0.5);
  EXPECT_EQ(module_->ShownPoint(), -1);
  // Enabling starts over with a new wait and count, from the untouched 40 to the 70 set while the
  // widget was off.
  module_->GetNode()->SetActive(true);
  RunCount();
  EXPECT_EQ(Points(), "70/100");
  EXPECT_EQ(Saved(), 70);
}

TEST_F(RankModuleTest, APopularityChangeCountsOnAndOtherItemsAreIgnored) {
  SetSaved(20);
  Items::SetCount(ItemType::PopularityPoint, 20);
  Build();
  RunCount();
  Items::SetCount(ItemType::Coin, 500);
  // Longer than the first wait of 100 ms, so a count that was merely delayed would be noticed as
  // well.
  host_.Advance(0.2);
  EXPECT_EQ(module_->RunningCounts(), 0);
  Items::SetCount(ItemType::PopularityPoint, 35);
  // The count runs before another frame has passed: the wait applies to enabling, not to wallet
  // changes.
  EXPECT_EQ(module_->RunningCounts(), 1);
  // 20 is missing because RunCount looks after each frame, and by the first one the bar has moved
  // on to 25.
  EXPECT_EQ(RunCount(), (std::vector<int>{25, 30, 35}));
  EXPECT_EQ(Saved(), 35);
  // Disabled, the widget no longer follows the wallet.
  module_->GetNode()->SetActive(false);
  Items::SetCount(ItemType::PopularityPoint, 80);
  EXPECT_EQ(module_->RunningCounts(), 0);
  EXPECT_EQ(Saved(), 35);
}

TEST_F(RankModuleTest, OfTwoOverlappingCountsTheOneEndingLastSavesAndDrawsItsEnd) {
  SetSaved(105);
  Items::SetCount(ItemType::PopularityPoint, 150);
  Build();
  while (module_->ShownPoint() < 125) host_.Frame();
  // The first count is still on its way to 150 and has saved nothing, so the second also starts
  // from 105 and the two run side by side.
  Items::SetCount(ItemType::PopularityPoint, 230);
  EXPECT_EQ(module_->RunningCounts(), 2);
  EXPECT_TRUE(module_->playingAnimation);
  while (module_->RunningCounts() == 2) host_.Frame();
  // The first has saved 150; the second, started from the same saved 105, runs on.
  EXPECT_EQ(Saved(), 150);
  // The flag stands for any running count, so the end of the first one must not clear it.
  EXPECT_TRUE(module_->playingAnimation);
  RunCount();
  EXPECT_FALSE(module_->playingAnimation);
  EXPECT_EQ(Saved(), 230);
  EXPECT_EQ(Points(), "230/250");
  // Both counts stay between 105 and 230, clear of the lowest scores 100 and 250.
  EXPECT_EQ(BoundarySounds(), 0);
}

TEST_F(RankModuleTest, TheRewardPulseRunsAfterTheCountWhileARankRewardWaits) {
  SetSaved(90);
  Items::SetCount(ItemType::PopularityPoint, 120);
  Build();
  while (module_->ShownPoint() < 100) host_.Frame();
  // Rookie's rewards are reached, but the pulse waits for the count's end.
  EXPECT_FALSE(Pulsing());
  RunCount();
  EXPECT_TRUE(Pulsing());

  // Any change of the rank table while enabled looks again.
  Fenra::UI::Animation::UIAnimation* pulse = module_->hasRewardAnimation.Get();
  // Stopped by hand, so that a pulse seen after the save below must have been started by it.
  pulse->StartTask(pulse->Stop());
  host_.Frame();
  ASSERT_FALSE(Pulsing());
  database_->SaveRankData();
  EXPECT_TRUE(Pulsing());

  // Rookie's rewards and Newcomer's bonus (at 50) wait: the pulse stops once both are claimed,
  // with the badge back at its size.
  database_->ClaimRankReward(1);
  // The pulse is looked at a frame after each claim; with one of the two rewards still waiting it
  // has to go on.
  host_.Frame();
  EXPECT_TRUE(Pulsing());
  database_->ClaimRankBonusReward(0);
  host_.Frame();
  EXPECT_FALSE(Pulsing());
  EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(pulse->GetNode())->LocalScale().x, 1.0f);
}

TEST_F(RankModuleTest, WithoutAWaitingRewardNoPulseAndDisabledTheTableIsNoLongerFollowed) {
  SetSaved(20);
  // 30 lies below 50, where Newcomer's bonus is reached, so nothing can be claimed yet.
  Items::SetCount(ItemType::PopularityPoint, 30);
  Build();
  RunCount();
  EXPECT_FALSE(Pulsing());
  module_->GetNode()->SetActive(false);
  // 150 is past both 50 and 100, so rewards do wait now; the pulse stays off because the widget is
  // disabled.
  Items::SetCount(ItemType::PopularityPoint, 150);
  database_->SaveRankData();
  EXPECT_FALSE(Pulsing());
  module_->GetNode()->SetActive(true);
  RunCount();
  EXPECT_TRUE(Pulsing());
}

TEST_F(RankModuleTest, ALanguageChangeRenamesTheSavedTotalsRank) {
  SetSaved(260);
  Items::SetCount(ItemType::PopularityPoint, 260);
  Build();
  RunCount();
  // Emptied first, so the name can come back only if the language change writes it again.
  module_->rankNameText.Get()->SetText("");
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  EXPECT_EQ(RankName(), "Talent");
  module_->GetNode()->SetActive(false);
  module_->rankNameText.Get()->SetText("");
  Fenra::PrefsHelper::SetSelectedLanguage(37);
  EXPECT_EQ(RankName(), "");
}

TEST_F(RankModuleTest, ATapHidesThePopularityStepAndOpensTheRanksPopup) {
  host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
  auto* tutorial = host_->CreateNode("TutorialManager")->AddComponent<Fenra::TutorialManager>();
  Fenra::TutorialStep step;
  step.id = std::string(Fenra::TutorialStepIds::EarnPopularity);
  Engine::Node* objects = canvas_->AddChild("StepObjects");
  objects->SetActive(false);
  step.objects = objects;
  tutorial->tutorialSteps.push_back(step);
  Fenra::UI::Modules::Ranks::RanksCanvas* ranks = Fenra::UI::Modules::Ranks::BuildRanksCanvas(canvas_).popup;
  ASSERT_NE(ranks, nullptr);
  Build();
  // The tutorial is started after the popup and the header exist, and the two asserts below make
  // sure that the tap really has a step to hide and a closed popup to open.
  host_.Frame();
  tutorial->StartTask(tutorial->ShowTutorial(std::string(Fenra::TutorialStepIds::EarnPopularity), false));
  host_.Frames(3);
  ASSERT_TRUE(tutorial->tutorialActive);
  ASSERT_FALSE(ranks->isActive);

  module_->OnClick();
  // Both effects are checked after half a second, since neither is expected to be complete when
  // OnClick returns.
  host_.Advance(0.5);
  EXPECT_FALSE(tutorial->tutorialActive);
  EXPECT_FALSE(objects->ActiveSelf());
  EXPECT_TRUE(ranks->isActive);
}

TEST_F(RankModuleTest, TheBarIsTheTutorialsRankWidget) {
  Build();
  const Fenra::TutorialPart* part = Fenra::TutorialPart::Find(Fenra::TutorialPartIds::RankWidget);
  ASSERT_NE(part, nullptr);
  // Compares nodes, because the tutorial finds its target through the part's id and must end up on
  // the very node that carries the rank bar.
  EXPECT_EQ(part->GetNode(), module_->GetNode());
}

}  // namespace
}  // namespace MainMenuTests
