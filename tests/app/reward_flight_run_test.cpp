// The reward flights of the main menu's arrival on the real game, headless: the coins and the
// popularity a level left pending fly in, and each amount is the player's on disk from the moment
// its flight starts, so a SIGTERM at any moment of the flights loses nothing, and the next start's
// arrival credits whatever was still pending, and nothing twice.
#include "app/application.h"
#include "app/quit_signals.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/classes.h"
#include "game/data/enums.h"
#include "game/data/item_extensions.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/ui/item_particle_animation.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Fenra::MainMenuReward;

constexpr int kCoins = 100;
constexpr int kPendingCoins = 60;
// Below the first rank's bonus, so no ranks popup follows the flights.
constexpr int kPopularity = 20;
constexpr int kPendingPopularity = 40;

// One wallet entry as the preference file holds it.
struct Saved {
  int value = -1;
  int cacheValue = -1;
  bool operator==(const Saved&) const = default;
};

void PrintTo(const Saved& saved, std::ostream* out) {
  *out << "{value " << saved.value << ", pending " << saved.cacheValue << "}";
}

// The saved wallet preference, read from the file with a connection of its own (what a later
// start would find), or nothing when the file or the key is missing.
std::optional<nlohmann::json> SavedWallet(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  std::optional<nlohmann::json> wallet;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Wallet'", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (text != nullptr) wallet = nlohmann::json::parse(text, nullptr, false);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return wallet;
}

Saved SavedEntry(const std::filesystem::path& file, ItemType type) {
  const std::optional<nlohmann::json> wallet = SavedWallet(file);
  if (!wallet || !wallet->is_array()) return {};
  for (const nlohmann::json& entry : *wallet) {
    if (entry.value("type", -1) == static_cast<int>(type)) return {entry.value("value", -1), entry.value("cacheValue", -1)};
  }
  return {};
}

// The moments of the arrival's flights at which the run is ended.
enum class Moment {
  // The splash still shows: the main menu, and with it the arrival, has not come up yet. (The coin
  // flight starts in the very frame the menu comes up.)
  SplashShows,
  // The first frame of the coin flight.
  CoinFlightStarts,
  // The first frame of the popularity flight.
  PopularityFlightStarts,
  // Every icon has landed; the overlay is still up.
  IconsLanded,
};

struct QuitCase {
  const char* name;
  Moment moment;
  // Whether the amount is in the wallet's value, and no longer pending, when the run ends.
  bool coinsCredited;
  bool popularityCredited;
};

class RewardFlightQuitTest : public ::testing::TestWithParam<QuitCase> {
 protected:
  void TearDown() override {
    if (app_) app_->Shutdown();
  }

  std::filesystem::path DataDir() const { return dir_.Path() / "data"; }
  std::filesystem::path PrefsFile() const { return DataDir() / "prefs.sqlite"; }

  // A returning player whose last level left coins and popularity pending.
  void SeedPendingReward() {
    AppTests::SeedReturningPlayer(DataDir(), *AppTests::FreshHeadlessOptions(DataDir()).now);
    std::unique_ptr<Engine::PrefsStore> prefs = Engine::PrefsStore::Open(PrefsFile());
    Engine::PrefsStore* previous = Engine::PrefsStore::SetCurrent(prefs.get());
    Fenra::Classes::WalletItem coins;
    coins.type = ItemType::Coin;
    coins.value = kCoins;
    coins.cacheValue = kPendingCoins;
    Fenra::Classes::WalletItem popularity;
    popularity.type = ItemType::PopularityPoint;
    popularity.value = kPopularity;
    popularity.cacheValue = kPendingPopularity;
    Fenra::PrefsHelper::SetWallet({coins, popularity});
    prefs->Flush();
    Engine::PrefsStore::SetCurrent(previous);
  }

  void StartGame() {
    app_ = std::make_unique<App::Application>(AppTests::HeadlessOptions(DataDir()));
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
  }

  // 60 Hz frames until the condition holds; whether it did within 30 s of game time.
  bool Frames(const std::function<bool()>& condition) {
    for (int frame = 0; frame < 1800; ++frame) {
      if (condition()) return true;
      app_->GetHost().Advance(1.0 / 60, 1.0 / 60);
    }
    return condition();
  }

  std::string Label(const std::string& path) const {
    Engine::Node* node = app_->GetHost().Find(path);
    const auto* text = node != nullptr ? node->GetComponent<Engine::UI::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
  }
  static bool OverlayShows() {
    const MainMenuReward* reward = MainMenuReward::Instance();
    const Fenra::UI::UIElement* element = reward != nullptr ? reward->uiElement.Get() : nullptr;
    return element != nullptr && element->IsActive();
  }
  static const Fenra::ItemParticleAnimationManager* Flights() { return Fenra::ItemParticleAnimationManager::Instance(); }
  static bool IconsFlying() { return Flights() != nullptr && Flights()->PlayingAnimation(); }

  // Notes the icon flights that have started so far; how many.
  std::size_t FlightsStarted() {
    if (Flights() != nullptr) {
      for (const auto& flight : Flights()->animations) {
        const void* key = flight.Get();
        if (key != nullptr && std::find(seen_.begin(), seen_.end(), key) == seen_.end()) seen_.push_back(key);
      }
    }
    return seen_.size();
  }

  // Runs the arrival on to the moment.
  bool RunTo(Moment moment) {
    switch (moment) {
      case Moment::SplashShows:
        return Frames([] {
          const Fenra::GameManager* game = Fenra::GameManager::Instance();
          return game != nullptr && game->GameState() == GameState::Initial;
        });
      case Moment::CoinFlightStarts: return Frames([this] { return FlightsStarted() >= 1; });
      case Moment::PopularityFlightStarts: return Frames([this] { return FlightsStarted() >= 2; });
      case Moment::IconsLanded:
        return Frames([this] { return FlightsStarted() >= 2 && !IconsFlying(); }) && OverlayShows();
    }
    return false;
  }

  static Saved Expected(int value, int pending, bool credited) {
    return credited ? Saved{value + pending, 0} : Saved{value, pending};
  }

  TestSupport::TempDirectory dir_{"reward-flight"};
  std::unique_ptr<App::Application> app_;
  std::vector<const void*> seen_;
};

TEST_P(RewardFlightQuitTest, ASigtermDuringTheFlightsKeepsEveryPendingAmount) {
  const QuitCase& quit = GetParam();
  SeedPendingReward();
  std::optional<App::QuitSignals> signals;
  signals.emplace();
  StartGame();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunTo(quit.moment)) << "the arrival's flights never reached the moment";

  const Saved coins = Expected(kCoins, kPendingCoins, quit.coinsCredited);
  const Saved popularity = Expected(kPopularity, kPendingPopularity, quit.popularityCredited);
  // Already on disk: a credit is written, and flushed, as its flight starts.
  EXPECT_EQ(SavedEntry(PrefsFile(), ItemType::Coin), coins) << "before the signal";
  EXPECT_EQ(SavedEntry(PrefsFile(), ItemType::PopularityPoint), popularity) << "before the signal";

  ASSERT_EQ(std::raise(SIGTERM), 0);
  app_->GetHost().Advance(1.0 / 60, 1.0 / 60);
  ASSERT_TRUE(app_->GetHost().QuitRequested()) << "SIGTERM did not make the game quit";
  app_->Shutdown();
  app_.reset();
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.sqlite-wal")) << "the store was not closed";
  EXPECT_EQ(SavedEntry(PrefsFile(), ItemType::Coin), coins) << "after the quit";
  EXPECT_EQ(SavedEntry(PrefsFile(), ItemType::PopularityPoint), popularity) << "after the quit";

  // The next start's arrival flies what was still pending; what was credited stays credited once.
  // (A new run forgets the signal of the last one.)
  signals.reset();
  signals.emplace();
  StartGame();
  if (HasFatalFailure()) return;
  const App::ScriptRunner::Result arrival = AppTests::RunScript(*app_, "until Main 10000\nrun 5000\n");
  ASSERT_TRUE(arrival.ok) << arrival.message;
  ASSERT_FALSE(app_->GetHost().QuitRequested());
  EXPECT_EQ(Items::Count(ItemType::Coin), kCoins + kPendingCoins);
  EXPECT_EQ(Items::CacheCount(ItemType::Coin), 0);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), kPopularity + kPendingPopularity);
  EXPECT_EQ(Items::CacheCount(ItemType::PopularityPoint), 0);
  // The counters' numbers, moved on by the landing icons, end on the wallet's.
  EXPECT_EQ(Label("MainMenu/MenuCanvas/CoinCounter/Label"), std::to_string(kCoins + kPendingCoins));
  EXPECT_EQ(Label("MainMenu/MenuCanvas/PopularityCounter/Label"), std::to_string(kPopularity + kPendingPopularity));
  app_->Shutdown();
  app_.reset();
  EXPECT_EQ(SavedEntry(PrefsFile(), ItemType::Coin), (Saved{kCoins + kPendingCoins, 0}));
  EXPECT_EQ(SavedEntry(PrefsFile(), ItemType::PopularityPoint), (Saved{kPopularity + kPendingPopularity, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RewardFlightQuitTest,
    ::testing::Values(QuitCase{"SplashShows", Moment::SplashShows, false, false},
                      QuitCase{"CoinFlightStarts", Moment::CoinFlightStarts, true, false},
                      QuitCase{"PopularityFlightStarts", Moment::PopularityFlightStarts, true, true},
                      QuitCase{"IconsLanded", Moment::IconsLanded, true, true}),
    [](const ::testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.name); });

}  // namespace
