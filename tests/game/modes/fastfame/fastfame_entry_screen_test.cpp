/*
 * Presses the FastFame entry screen's handlers directly and checks what follows: ticket count,
 * mode state, shop popup, banner skin and back-key stack. Tests mostly begin with Enter(), which
 * switches the game manager to the mode and runs half a second; the timing test does the switch
 * itself so that it can watch the first frames. Tickets and free time are set through static
 * helpers outside the screen, so they have to be in place before a press. The clock is advanced
 * after a press because the change of mode takes further frames.
 */
#include "engine/ui/skeletal_graphic.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/modes/fastfame/level_bar.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/fastfame/fastfame_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using DatabaseTests::Mode;
using Fenra::PrefsHelper;

class FastFameEntryScreenTest : public FastFameTests::FastFameFixture {
 protected:
  // The stored value is a moment, not a flag: an hour ahead of the engine clock means free time is
  // running, an hour behind means it has run out. A test advances the clock by seconds, so the
  // answer cannot flip halfway through.
  void SetFreeTicket(bool active) {
    const Engine::DateTime now = Engine::DateTimeSource::Current().Now();
    PrefsHelper::SetTime(std::string(Fenra::PrefKeys::FreeTicket),
                         active ? now + Engine::TimeSpan::FromHours(1) : now - Engine::TimeSpan::FromHours(1));
  }
};

// tickets is the count before the press and ticketsAfter the count after it. A false plays also
// demands an open shop on its ticket tab. name ends up in the test's name, so it must be unique in
// the suite and hold no spaces or dashes.
struct TicketCase {
  const char* name;
  int tickets;
  bool freeTicket;
  int ticketsAfter;
  bool plays;
};

class FastFameTicketRuleTest : public FastFameEntryScreenTest, public ::testing::WithParamInterface<TicketCase> {};

TEST_P(FastFameTicketRuleTest, PlayChargesATicketOnlyOutsideFreeTimeAndOpensTheShopWithoutOne) {
  const TicketCase& c = GetParam();
  Enter();
  // Without this check, a mode that never left an earlier state could be mistaken for one that a
  // refused press left alone.
  ASSERT_EQ(mode_->state, GameModeState::Initial);
  Items::SetCount(ItemType::Ticket, c.tickets);
  SetFreeTicket(c.freeTicket);
  entry_->OnClickPlay();
  host_.Advance(1);
  EXPECT_EQ(Items::Count(ItemType::Ticket), c.ticketsAfter);
  EXPECT_EQ(mode_->state, c.plays ? GameModeState::Play : GameModeState::Initial);
  EXPECT_EQ(shop_->IsShowing(), !c.plays);
  if (!c.plays) {
    EXPECT_EQ(shop_->CurrentTab(), Fenra::ShopTab::Ticket);
    // The list still offers its first record, so the refused press has not used up a level.
    EXPECT_EQ(group_->NextLevel()->levelID, "0") << "no level was served";
    return;
  }
  ASSERT_NE(frame_.play->levelData, nullptr);
  EXPECT_EQ(frame_.play->levelData->levelID, "0");
}

// Free time leaves the count as it is, 0 or 3. Outside it one ticket is taken, 1 to 0. The row
// with -2 guards the comparison: a check for exactly zero would let the press through and charge
// to -3, whereas the count must stay -2 and the shop open.
INSTANTIATE_TEST_SUITE_P(
    Tickets, FastFameTicketRuleTest,
    ::testing::Values(TicketCase{"NoneInFreeTime", 0, true, 0, true}, TicketCase{"ThreeInFreeTime", 3, true, 3, true},
                      TicketCase{"OneOutsideFreeTime", 1, false, 0, true},
                      TicketCase{"NoneOutsideFreeTime", 0, false, 0, false},
                      TicketCase{"NegativeOutsideFreeTime", -2, false, -2, false}),
    [](const ::testing::TestParamInfo<TicketCase>& tested) { return std::string(tested.param.name); });

TEST_F(FastFameEntryScreenTest, APlayWithoutAPlayableLevelGivesTheTicketBack) {
  SetLevels({});
  Enter();
  Items::SetCount(ItemType::Ticket, 2);
  SetFreeTicket(false);
  entry_->OnClickPlay();
  host_.Advance(1);
  // Only the final count matters here: it may dip to 1 during the press as long as it is 2 again
  // once the search for a level has failed.
  EXPECT_EQ(Items::Count(ItemType::Ticket), 2);
  EXPECT_EQ(mode_->state, GameModeState::Initial);
  EXPECT_TRUE(log_.Contains("there is no FastFame level to play", Engine::LogLevel::Error));
}

TEST_F(FastFameEntryScreenTest, ASecondPressWhileTheRunStartsSpendsNothingMore) {
  Enter();
  // The play button appears late in the opening sequence, and Enter() stops after half a second.
  // The extra three seconds bring it up for the assertion below.
  host_.Advance(3);
  Items::SetCount(ItemType::Ticket, 4);
  SetFreeTicket(false);
  Engine::Node* play = PlayButtonNode();
  ASSERT_TRUE(play->ActiveInHierarchy());
  auto* button = play->GetComponent<Fenra::UI::Base::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->canClick);
  entry_->OnClickPlay();
  // Read before another frame runs. A hold that came a frame later would leave a gap in which the
  // button still accepts clicks.
  EXPECT_FALSE(button->canClick) << "the started run holds the button";
  host_.Advance(1);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 3);
  EXPECT_EQ(mode_->state, GameModeState::Play);
}

TEST_F(FastFameEntryScreenTest, ThePlayButtonShowsOnlyAfterBothFillsAndTheMultiplierAnimation) {
  // The bar has not walked yet, so a saved level of 2 makes it fill twice.
  PrefsHelper::SetFastFameLevel(2);
  game_->gameMode = Mode::FastFame;
  game_->SetGameState(GameState::GameMode);
  const double start = host_->RealTime();
  Fenra::GameMode::FastFame::LevelBar* bar = entry_->levelBar.Get();
  ASSERT_NE(bar, nullptr);
  // -1 stands for "not seen yet", which lets the loop keep the first moment of each event and stop
  // as soon as the button shows.
  double barDoneAt = -1;
  double buttonAt = -1;
  while (host_->RealTime() - start < 5 && buttonAt < 0) {
    host_.Frame();
    // Takes the first frame on which the flag is down. If the walk had not raised it by then, this
    // would record a time near zero and the 2.49 check below would fail.
    if (barDoneAt < 0 && !bar->playingAnimation) barDoneAt = host_->RealTime() - start;
    if (PlayButtonNode()->ActiveInHierarchy()) buttonAt = host_->RealTime() - start;
  }
  const auto fills = PlayedAt(Fenra::SoundType::SFX_UI_FastFame_Win_LevelEnd_Fill_Progressbar);
  ASSERT_EQ(fills.size(), 2u);
  ASSERT_GT(buttonAt, 0) << "the play button shows";
  // The recorded sound times are absolute, while buttonAt counts from start, hence the
  // subtraction.
  EXPECT_GE(buttonAt, fills[1] - start);
  EXPECT_GE(buttonAt, barDoneAt);
  // The parts add up to 2.51 s; the bound lies 0.02 s lower, a little more than one frame of 1/60
  // s.
  EXPECT_GE(barDoneAt, 2.49) << "10 ms, 500 ms and two fills of 1 s";
  EXPECT_EQ(bar->lastFastFameLevel, 2);
}

// skin is what the banner wears once the screen is open, not necessarily what the language maps
// to: the banner starts in TR, so a language without a skin of its own ends in TR as well.
struct SkinCase {
  int language;
  const char* skin;
};

class FastFameBannerTest : public FastFameEntryScreenTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(FastFameBannerTest, TheBannerWearsTheSkinOfTheSelectedLanguage) {
  const SkinCase& c = GetParam();
  Engine::UI::SkeletalGraphic* banner = entry_->bannerSkeleton.Get();
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->SetSkin("TR"));
  // Counted after the test's own SetSkin, so that the difference measured later comes from the
  // screen alone.
  const int poses = banner->SetupPoseCount();
  PrefsHelper::SetSelectedLanguage(c.language);
  Enter();
  EXPECT_EQ(banner->Skin(), c.skin);
  // The skin's name cannot tell a TR that was put on from a TR that was merely left. The pose
  // count can: it rises by one in the first case and stays put in the second.
  const bool dressed = std::string(Fenra::GameMode::FastFame::InitialCanvas::BannerSkin(c.language)) != "";
  EXPECT_EQ(banner->SetupPoseCount(), poses + (dressed ? 1 : 0)) << "only a new skin resets the slots";
}

INSTANTIATE_TEST_SUITE_P(Languages, FastFameBannerTest,
                         ::testing::Values(SkinCase{10, "EN"}, SkinCase{14, "FR"}, SkinCase{34, "ES"},
                                           SkinCase{37, "TR"}, SkinCase{28, "TR"}, SkinCase{21, "TR"},
                                           SkinCase{15, "TR"}),
                         [](const ::testing::TestParamInfo<SkinCase>& tested) {
                           return "Language" + std::to_string(tested.param.language);
                         });

TEST_F(FastFameEntryScreenTest, BackRequestsTheMainMenuOnceAndDropsItsBackKeyAction) {
  Enter();
  host_.Advance(2);
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u) << "the completed show registered its back action";
  entry_->OnClickBack();
  host_.Advance(1);
  EXPECT_EQ(game_->GameState(), GameState::Main);
  EXPECT_EQ(mode_->state, GameModeState::Hidden);
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
}

TEST_F(FastFameEntryScreenTest, ReshowingTheEntryScreenKeepsOneBackKeyAction) {
  Enter();
  host_.Advance(2);
  mode_->NextLevel();
  host_.Advance(2);
  EXPECT_EQ(mode_->state, GameModeState::Initial);
  // A second show that added its action without dropping the first would leave two here.
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
}

TEST_F(FastFameEntryScreenTest, TheModeWalksEntryRunResultAndBack) {
  Enter();
  // Five tickets cover both presses below, whether or not free time is running.
  Items::SetCount(ItemType::Ticket, 5);
  entry_->OnClickPlay();
  host_.Advance(1);
  ASSERT_EQ(mode_->state, GameModeState::Play);
  frame_.play->Success();
  host_.Advance(1);
  EXPECT_EQ(mode_->state, GameModeState::Success);
  // This completed record is why the second press serves level "1" instead of "0" again.
  EXPECT_EQ(group_->levelDatas[0]->status, Status::Completed);
  mode_->Submit();
  host_.Advance(1);
  EXPECT_EQ(mode_->state, GameModeState::Initial);

  entry_->OnClickPlay();
  host_.Advance(1);
  ASSERT_EQ(mode_->state, GameModeState::Play);
  EXPECT_EQ(frame_.play->levelData->levelID, "1");
  frame_.play->Fail();
  host_.Advance(1);
  EXPECT_EQ(mode_->state, GameModeState::Initial) << "a failed run returns to the entry screen";

  // Fail() ends in Initial, so the Failed state is set by hand to see which canvas it shows.
  mode_->StartTask(mode_->SetState(GameModeState::Failed));
  host_.Advance(1);
  EXPECT_TRUE(frame_.initialCanvas->ActiveInHierarchy()) << "a Failed state shows the entry screen";
  EXPECT_FALSE(frame_.failCanvas->ActiveInHierarchy());
  mode_->Back();
  host_.Advance(1);
  EXPECT_EQ(game_->GameState(), GameState::Main);
}

}  // namespace
