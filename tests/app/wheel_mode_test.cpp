// The wheel mode on the real game: a spin's charge, analytics, timing, payout and tour; the
// free-ticket slice; a category slice starting its question; the shop without a ticket; and the
// back key during and after a spin.
#include "app/application.h"
#include "engine/date_time.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/menus/shop/shop_popup.h"
#include "game/modes/play_canvas.h"
#include "game/modes/wheel/game_mode.h"
#include "game/modes/wheel/initial_canvas.h"
#include "game/modes/wheel/wheel_module.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
namespace Wheel = Fenra::GameMode::ZazirAvEzi;
using Fenra::PrefsHelper;
using Wheel::WheelResult;

constexpr const char* kWheelButton = "MainMenu/MenuCanvas/HomePage/WheelModeButton";
constexpr const char* kSpin = "GameModes/ZazirAvEziGameMode/InitialCanvas/Screen/SpinButton";
constexpr const char* kEntryScreen = "GameModes/ZazirAvEziGameMode/InitialCanvas/Screen";

class WheelModeRunTest : public ::testing::Test {
 protected:
  WheelModeRunTest() : dir_("wheel-mode") {}

  // Starts the game with the wheel unlocked from the first level, runs it onto the main menu and
  // into the wheel mode.
  void SetUp() override {
    // The remote settings come from a local file that settings.json names, and both must be
    // written before the application is created on that data folder.
    const std::filesystem::path remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << R"({"ZazirAvEziLevel": 0})";
    std::filesystem::create_directories(dir_.Path() / "data");
    std::ofstream(dir_.Path() / "data" / "settings.json") << "{\"remoteConfigFile\": \"" << remote.string() << "\"}";
    app_ = std::make_unique<App::Application>(AppTests::HeadlessOptions(dir_.Path() / "data"));
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    Run("until-menu 10000\n");
    // A failed ASSERT inside Run ends only Run itself, so each caller has to look for a fatal
    // failure and return on its own.
    if (HasFatalFailure()) return;
    Run(std::string("tap ") + kWheelButton + "\nrun 3000\nexpect-state GameMode\n");
    if (HasFatalFailure()) return;
    Engine::Node* mode = app_->GetHost().Find("GameModes/ZazirAvEziGameMode");
    ASSERT_NE(mode, nullptr);
    controller_ = mode->GetComponent<Wheel::GameMode>();
    Engine::Node* screen = app_->GetHost().Find(kEntryScreen);
    ASSERT_NE(screen, nullptr);
    entry_ = screen->GetComponent<Wheel::InitialCanvas>();
    ASSERT_NE(controller_, nullptr);
    ASSERT_NE(entry_, nullptr);
    // The tests work on the live wheel: they rewrite its slices in place, and the next spin draws
    // from what they wrote.
    wheel_ = entry_->wheelModule.Get();
    ASSERT_NE(wheel_, nullptr);
    ASSERT_EQ(controller_->state, GameModeState::Initial);
    // The slice count is fixed here because the tests look slices up by type and expect each one
    // they name to be present.
    ASSERT_EQ(wheel_->elements.size(), 8u);
  }

  // Fails the running test with the script's own message, such as the line and command that went
  // wrong.
  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // Every tour draws only the given kind.
  void WeightOnly(WheelResult type, int count = -1) {
    for (Wheel::WheelElement& element : wheel_->elements) {
      // A slice has one rate for each of the five tours. With 1 for the wanted type and 0 for the
      // rest, the draw has a single possible outcome in whichever tour the test starts.
      element.rates.assign(5, element.type == type ? 1 : 0);
      // The default of -1 keeps the slice's own count; zero or more replaces it.
      if (element.type == type && count >= 0) element.count = count;
    }
  }

  const Wheel::WheelElement& ElementOf(WheelResult type) const {
    for (const Wheel::WheelElement& element : wheel_->elements) {
      if (element.type == type) return element;
    }
    // Throwing ends the test at once, as there is no slice whose reference could be returned.
    throw std::logic_error("no such slice");
  }

  float WheelZ() const { return wheel_->wheelGroup.Get()->LocalEulerAngles().z; }

  int AnalyticsCount(const std::string& name) const { return AppTests::AnalyticsEventCount(dir_.Path() / "data", name); }

  void Tap() { Run(std::string("tap ") + kSpin + "\n"); }

  // Runs until the spin's outcome has been handled, at most 10 s.
  void FinishSpin() {
    // The flag is cleared once the outcome has been handled, so payout and tour can be read
    // afterwards. The extra second lets what follows on the screen settle, such as the return of
    // the spin button.
    ASSERT_TRUE(app_->GetHost().RunUntil([this] { return !entry_->playingAnimation; }, 10.0));
    app_->GetHost().Advance(1.0, 1.0 / 60);
  }

  // Declared before the application, so the game is destroyed while its data folder still exists.
  TestSupport::TempDirectory dir_;
  std::unique_ptr<App::Application> app_;
  Wheel::GameMode* controller_ = nullptr;
  Wheel::InitialCanvas* entry_ = nullptr;
  Wheel::WheelModule* wheel_ = nullptr;
};

TEST_F(WheelModeRunTest, ACoinSpinChargesATicketTurnsOnTimePaysTenInTwoFlightsAndAdvancesTheTour) {
  // The slice says 12, yet 10 are paid: coins fly in whole icons of 5, so 12 gives two icons and
  // the remaining 2 are not paid.
  WeightOnly(WheelResult::Coin, 12);
  Items::SetCount(ItemType::Ticket, 5);
  PrefsHelper::SetWheelTour(0);
  const int coins = Items::Count(ItemType::Coin);
  // Computed from the slice's angle with the wheel's own function, so the checks below follow the
  // timing if it is changed there.
  const Wheel::WheelModule::SpinTiming timing = Wheel::WheelModule::TimingFor(ElementOf(WheelResult::Coin).angle);

  Tap();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(entry_->playingAnimation);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 4);
  EXPECT_EQ(AnalyticsCount("c_zaziravezi_play"), 1);

  Fenra::SoundManager* sounds = Fenra::SoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  // The clock is stepped around the two moments that matter. This stops 0.1 s before the stop
  // sound is due, and the 0.2 s further down ends 0.1 s after it.
  app_->GetHost().Advance(timing.stopDelay - 0.1, 1.0 / 60);
  EXPECT_EQ(sounds->PlayingCount(Fenra::SoundType::SFX_UI_ZaziravEzi_Spin_Loop), 1u) << "the loop plays";
  EXPECT_EQ(sounds->PlayingCount(Fenra::SoundType::SFX_UI_ZaziravEzi_Stop), 0u) << "the stop waits";
  app_->GetHost().Advance(0.2, 1.0 / 60);
  EXPECT_EQ(sounds->PlayingCount(Fenra::SoundType::SFX_UI_ZaziravEzi_Spin_Loop), 0u) << "the loop has ended";
  EXPECT_EQ(sounds->PlayingCount(Fenra::SoundType::SFX_UI_ZaziravEzi_Stop), 1u) << "the stop has started";
  // Now at stopDelay + 0.1, this step leads to 0.15 s before the end of the turn; the 0.3 s after
  // it leads to 0.15 s past the end.
  app_->GetHost().Advance(timing.duration - timing.stopDelay - 0.25, 1.0 / 60);
  EXPECT_NE(WheelZ(), timing.turn) << "the wheel still turns before its duration";
  // The wheel turns towards negative angles. Four turns are -1440 degrees, so anything below -1000
  // is well into the third.
  EXPECT_LT(WheelZ(), -1000) << "most of the four turns are behind";
  app_->GetHost().Advance(0.3, 1.0 / 60);
  EXPECT_FLOAT_EQ(WheelZ(), timing.turn) << "the wheel rests on the slice after its duration";
  EXPECT_EQ(Items::Count(ItemType::Coin), coins) << "nothing is paid before the lights have flashed";

  std::set<int> seen;
  ASSERT_TRUE(app_->GetHost().RunUntil(
      [&] {
        // The condition runs again and again while the game advances, so it also samples the
        // balance on the way and catches the step between the two flights.
        seen.insert(Items::Count(ItemType::Coin));
        return !entry_->playingAnimation;
      },
      10.0));
  EXPECT_EQ(Items::Count(ItemType::Coin), coins + 10);
  EXPECT_EQ(seen, (std::set<int>{coins, coins + 5, coins + 10})) << "two icons of 5 coins each";
  EXPECT_EQ(PrefsHelper::WheelTour(), 1);
  EXPECT_EQ(controller_->state, GameModeState::Initial);
  app_->GetHost().Advance(1.0, 1.0 / 60);
  EXPECT_TRUE(entry_->spinButton.Get()->IsActive()) << "the spin button is back";

  // A spin in tour 4 leads to tour 0.
  PrefsHelper::SetWheelTour(4);
  Tap();
  if (HasFatalFailure()) return;
  FinishSpin();
  if (HasFatalFailure()) return;
  EXPECT_EQ(PrefsHelper::WheelTour(), 0);
  // Two spins from 5 tickets leave 3, and the two payouts of 10 add up to 20.
  EXPECT_EQ(Items::Count(ItemType::Ticket), 3);
  EXPECT_EQ(Items::Count(ItemType::Coin), coins + 20);
  EXPECT_EQ(AnalyticsCount("c_zaziravezi_play"), 2);
}

TEST_F(WheelModeRunTest, ATicketSliceStartsThirtyFreeMinutesFromNowAndTheNextSpinCostsNothing) {
  WeightOnly(WheelResult::Ticket);
  Items::SetCount(ItemType::Ticket, 1);
  const std::string key(Fenra::PrefKeys::FreeTicket);
  // A running period that would end later than the new one.
  PrefsHelper::SetTime(key, Engine::LocalNow().AddMinutes(120));
  Tap();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Ticket), 1) << "the running period pays the spin";
  FinishSpin();
  if (HasFatalFailure()) return;
  // Read after the landing, so the new end lies slightly less than 30 minutes ahead; the lower
  // bound of 29 allows for the seconds that have passed since.
  const Engine::DateTime now = Engine::LocalNow();
  const Engine::DateTime end = PrefsHelper::GetTime(key, now);
  EXPECT_LE(end, now.AddMinutes(30));
  EXPECT_GT(end, now.AddMinutes(29)) << "the later end was replaced by 30 minutes from the landing";

  // With no ticket left, the period still pays.
  Items::SetCount(ItemType::Ticket, 0);
  WeightOnly(WheelResult::Coin, 10);
  Tap();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(entry_->playingAnimation) << "the wheel spins";
  EXPECT_EQ(Items::Count(ItemType::Ticket), 0);
  FinishSpin();
}

TEST_F(WheelModeRunTest, ACategorySliceStartsTheCategorysNextQuestionAndAdvancesTheTour) {
  WeightOnly(WheelResult::Sports);
  Items::SetCount(ItemType::Ticket, 2);
  PrefsHelper::SetWheelTour(2);
  Tap();
  if (HasFatalFailure()) return;
  // A category slice ends in the Play state and not back on the wheel, so this waits for the state
  // and doesn't use FinishSpin.
  ASSERT_TRUE(app_->GetHost().RunUntil([this] { return controller_->state == GameModeState::Play; }, 10.0));
  app_->GetHost().Advance(1.0, 1.0 / 60);
  EXPECT_EQ(controller_->playingGroup, "Sports");
  const Fenra::GameMode::PlayCanvas* play = controller_->playCanvas.Get();
  ASSERT_NE(play, nullptr);
  ASSERT_NE(play->levelData, nullptr);
  // Index 0 and the status Closed mean the category's first question, not yet answered.
  EXPECT_EQ(play->levelData->levelIndex, 0);
  EXPECT_EQ(play->levelData->status, Status::Closed);
  EXPECT_EQ(PrefsHelper::WheelTour(), 3);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 1);
  EXPECT_FALSE(entry_->IsActive()) << "the wheel made way for the question";
  // Called in the Play state, where it must change nothing; a second of game time gives a wrong
  // transition the chance to show.
  controller_->Submit();
  app_->GetHost().Advance(1.0, 1.0 / 60);
  EXPECT_EQ(controller_->state, GameModeState::Play) << "submit counts only on the result screen";

  // The wheel's back action is still on the stack: back during the question leaves the mode.
  Run("back\nrun 3000\nexpect-state Main\n");
}

TEST_F(WheelModeRunTest, WithoutATicketOrAFreePeriodTheShopOpensOnItsTicketTabAndNothingIsCharged) {
  Items::SetCount(ItemType::Ticket, 0);
  // An end time is stored but lies a minute in the past, so this covers an expired period and not
  // merely an absent one.
  PrefsHelper::SetTime(std::string(Fenra::PrefKeys::FreeTicket), Engine::LocalNow().AddMinutes(-1));
  const int tour = PrefsHelper::WheelTour();
  Tap();
  if (HasFatalFailure()) return;
  app_->GetHost().Advance(1.0, 1.0 / 60);
  Fenra::ShopPopup* shop = Fenra::ShopPopup::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->IsShowing());
  EXPECT_EQ(shop->CurrentTab(), Fenra::ShopTab::Ticket);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 0);
  EXPECT_FALSE(entry_->playingAnimation);
  EXPECT_EQ(WheelZ(), 0) << "the wheel stays still";
  EXPECT_EQ(PrefsHelper::WheelTour(), tour);
  EXPECT_EQ(AnalyticsCount("c_zaziravezi_play"), 0);

  // A count below zero is no ticket either.
  Items::SetCount(ItemType::Ticket, -2);
  // Calls the handler directly, because the shop opened above is still showing and nothing here
  // has closed it.
  entry_->OnClickSpin();
  app_->GetHost().Advance(1.0, 1.0 / 60);
  EXPECT_EQ(Items::Count(ItemType::Ticket), -2);
  EXPECT_FALSE(entry_->playingAnimation);
  EXPECT_EQ(WheelZ(), 0);
  EXPECT_EQ(AnalyticsCount("c_zaziravezi_play"), 0);
}

TEST_F(WheelModeRunTest, BackDuringASpinIsIgnoredAndBackAfterItReturnsToTheMainMenu) {
  WeightOnly(WheelResult::Popularity, 15);
  Items::SetCount(ItemType::Ticket, 3);
  const int popularity = Items::Count(ItemType::PopularityPoint);
  Tap();
  if (HasFatalFailure()) return;
  // Back is pressed while the wheel turns, and the game then runs on before the state is checked,
  // so that a delayed exit would be noticed too.
  Run("run 1000\nback\nrun 500\nexpect-state GameMode\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(controller_->state, GameModeState::Initial);
  EXPECT_TRUE(entry_->playingAnimation) << "the spin goes on";
  FinishSpin();
  if (HasFatalFailure()) return;
  // Popularity is paid in full, 15 for 15, unlike the coins with their whole icons of 5.
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), popularity + 15);
  Run("back\nrun 3000\nexpect-state Main\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(controller_->state, GameModeState::Hidden);
}

TEST_F(WheelModeRunTest, ASpinWhoseModeWasLeftStartsNoQuestionOverTheMainMenu) {
  WeightOnly(WheelResult::History);
  Items::SetCount(ItemType::Ticket, 2);
  const int tour = PrefsHelper::WheelTour();
  Tap();
  if (HasFatalFailure()) return;
  app_->GetHost().Advance(1.0, 1.0 / 60);
  // The mode is left through the game manager, since the back key has no effect while the wheel
  // spins.
  Fenra::GameManager::Instance()->GameStateRequest(GameState::Main);
  // Long enough for the abandoned spin to reach its outcome, which is when a question would
  // wrongly open.
  Run("run 8000\nexpect-state Main\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(controller_->state, GameModeState::Hidden);
  const Fenra::GameMode::PlayCanvas* play = controller_->playCanvas.Get();
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->IsActive()) << "no question shows over the main menu";
  EXPECT_EQ(play->levelData, nullptr);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 2) << "the ticket of the question that could not start is given back";
  // The tour moves on although no question was shown, and wraps round: from 4 it goes to 0.
  EXPECT_EQ(PrefsHelper::WheelTour(), (tour + 1) % 5);
}

TEST_F(WheelModeRunTest, AnEmptyBagGivesTheTicketBackAndTheWheelStays) {
  // With every rate at zero in all five tours there is nothing to draw, so the spin has no slice
  // to land on.
  for (Wheel::WheelElement& element : wheel_->elements) element.rates.assign(5, 0);
  Items::SetCount(ItemType::Ticket, 2);
  const int tour = PrefsHelper::WheelTour();
  Tap();
  if (HasFatalFailure()) return;
  FinishSpin();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Ticket), 2);
  EXPECT_EQ(WheelZ(), 0);
  // Unlike a spin whose mode was left, a draw without a result doesn't use up the tour.
  EXPECT_EQ(PrefsHelper::WheelTour(), tour);
  EXPECT_TRUE(entry_->spinButton.Get()->IsActive()) << "the player can try again";
}

}  // namespace
