/*
 * Checks how the main menu follows the game state and how pending rewards reach the wallet.
 * SetGameState commits a state and the menu shows or hides in answer; a request made in Main makes
 * the menu hide first and commit afterwards. MainMenuReward moves pending amounts, the cache
 * counts, into the owned counts, while icons fly to the counters. The preferences store and the
 * wallet are shared by the whole process, so the fixture swaps them in and restores them around
 * each test.
 */
#include "game/core/game_manager.h"
// clang-format off
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/menus/main_menu/main_menu_reward.h"
// clang-format on

#include "engine/prefs_store.h"
#include "engine/ui/event_system.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/item_module.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Fenra::Extensions::Database::ExtensionMethods;

class MainMenuCanvasTest : public UITestSupport::UIFixture {
 protected:
  MainMenuCanvasTest() {
    // SetCurrent returns the store it replaces, which the destructor puts back. The wallet is
    // unloaded after the swap, so that counts loaded by an earlier test do not carry over into
    // this one.
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    Fenra::Database::Wallet::Wallet::Unload();
    game_ = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    game_->SetEnabled(false);  // no start-up sequence
    // The menu's component stays active; what shows and hides is its canvas.
    Engine::Node* holder = AddFull(canvas_, "MainMenu");
    menu_ = holder->AddComponent<Fenra::MainMenuCanvas>();
    menuCanvas_ = AddFull(holder, "MenuCanvas");
    menu_->SetParentCanvas(menuCanvas_);
    // The half second gives the tests a stretch of time in which the menu is still hiding and can
    // be observed.
    menu_->SetHideAnimations({Ref(AddAnimation(menuCanvas_, "menu hide", 0.5f))});
    menuCanvas_->SetActive(false);
    host_.Frame();  // Start: the menu listens to the commits
    EXPECT_FALSE(menu_->IsActive());
    committed_ = game_->onGameStateChange.Subscribe([this](GameState, GameState to) { commits_.push_back(to); });
  }
  // The wallet is unloaded while this fixture's store is still the current one. Then the old store
  // is put back, because store_ dies with the fixture and must not stay current.
  ~MainMenuCanvasTest() override {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  Fenra::GameManager* game_ = nullptr;
  Engine::Node* menuCanvas_ = nullptr;
  Fenra::MainMenuCanvas* menu_ = nullptr;
  std::vector<GameState> commits_;
  // Declared after commits_, so it is destroyed before the vector that its callback writes to.
  Engine::Subscription committed_;
};

TEST_F(MainMenuCanvasTest, ShowsOnACommitToMainAndHidesOnAnyOther) {
  struct Case {
    GameState state;
    bool shown;
  };
  // The cases build on each other: each starts from the state the one before has left. Main comes
  // twice to check that the menu returns after it has been hidden.
  const Case cases[] = {{GameState::Main, true}, {GameState::GameMode, false}, {GameState::Main, true},
                        {GameState::Initial, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.state));
    game_->SetGameState(c.state);
    host_.Advance(1.0);
    EXPECT_EQ(menu_->IsActive(), c.shown);
  }
}

TEST_F(MainMenuCanvasTest, AGameModeRequestHidesTheMenuFirstAndThenCommitsGameMode) {
  game_->SetGameState(GameState::Main);
  host_.Advance(0.5);
  // Removes the commit to Main made by the preparation, so that only commits caused by the request
  // are counted.
  commits_.clear();
  game_->GameModeRequest(Enums::GameMode::GameMode::Main);
  // The hide takes 0.5 seconds. At 0.3 the menu is still up and nothing is committed; 0.4 later,
  // at 0.7, it is gone and the single commit has followed.
  host_.Advance(0.3);
  EXPECT_TRUE(commits_.empty()) << "nothing is committed while the menu is still hiding";
  EXPECT_TRUE(menu_->IsActive());
  host_.Advance(0.4);
  ASSERT_EQ(commits_.size(), 1u);
  EXPECT_EQ(commits_[0], GameState::GameMode);
  EXPECT_EQ(game_->GameState(), GameState::GameMode);
  EXPECT_FALSE(menu_->IsActive());
}

TEST_F(MainMenuCanvasTest, RequestsForOtherStatesAndRequestsAwayFromMainAreIgnored) {
  game_->SetGameState(GameState::Main);
  host_.Advance(0.5);
  commits_.clear();
  // From Main the menu answers a request for the game mode only, so asking for Initial leads to no
  // commit.
  game_->GameStateRequest(GameState::Initial);
  host_.Advance(1.0);
  EXPECT_TRUE(commits_.empty());

  // Commits the state directly, without a request. The menu stops answering as it leaves Main, so
  // the request that follows finds no one to commit it.
  game_->SetGameState(GameState::GameMode);
  host_.Advance(1.0);
  commits_.clear();
  game_->GameModeRequest(Enums::GameMode::GameMode::Main);
  host_.Advance(1.0);
  EXPECT_TRUE(commits_.empty()) << "the handler was removed when the state left Main";
}

TEST_F(MainMenuCanvasTest, TheArrivalHandsThePendingRewardsToTheRewardOverlayUnlessAModeWasRequested) {
  Engine::Node* overlay = AddFull(canvas_, "RewardOverlay");
  auto* reward = overlay->AddComponent<Fenra::MainMenuReward>();
  reward->uiElement = overlay->AddComponent<Fenra::UI::UIElement>();
  overlay->SetActive(false);

  SetCacheCount(ItemType::PopularityPoint, 140);
  // With a mode already requested the player is on the way out, so Refresh ends at once and the
  // 140 points stay pending for a later arrival.
  game_->stateChangeRequest = true;
  Engine::Task<void> skipped = menu_->Refresh();
  EXPECT_TRUE(skipped.IsCompleted());
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 140);

  game_->stateChangeRequest = false;
  // The test gives the menu no reference to the overlay and creates no flight manager, so the
  // credit must come through without either.
  Engine::Task<void> refreshed = menu_->Refresh();
  ASSERT_TRUE(RunUntilDone(refreshed));
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 0);
  EXPECT_EQ(Count(ItemType::PopularityPoint), 140);
}

TEST_F(MainMenuCanvasTest, TheRewardOverlayCreditsFivePartsOfTheCoinsAndThePopularityWholeAndKeepsPerfectAnswers) {
  auto* flights = host_->CreateNode("Flights")->AddComponent<Fenra::ItemParticleAnimationManager>();
  flights->defaultFinishPosition = Engine::UI::RectTransform::Of(AddFull(canvas_, "Landing"));
  Engine::Node* overlay = AddFull(canvas_, "RewardOverlay");
  auto* reward = overlay->AddComponent<Fenra::MainMenuReward>();
  reward->uiElement = overlay->AddComponent<Fenra::UI::UIElement>();
  reward->coinStartPosition = Engine::UI::RectTransform::Of(overlay);
  reward->popularityStartPosition = Engine::UI::RectTransform::Of(overlay);
  overlay->SetActive(false);

  struct Case {
    int coins, popularity, perfect;
    int creditedCoins, creditedPopularity;
    bool shown;
  };
  // Coins go in five parts: 12 makes five parts of 2 with 2 left over, and 25 divides evenly into
  // parts of 5. Popularity is credited in one piece. With only perfect answers pending the overlay
  // stays closed.
  const Case cases[] = {
      {12, 0, 0, 12, 0, true},  // every coin is credited, also what the fifths leave over
      {25, 140, 0, 25, 140, true},
      {0, 0, 3, 0, 0, false},  // the perfect answers wait for the race room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // The cases share one wallet, so the owned counts go back to zero and the totals below are
    // what this case alone has credited.
    SetCount(ItemType::Coin, 0);
    SetCount(ItemType::PopularityPoint, 0);
    SetCacheCount(ItemType::Coin, c.coins);
    SetCacheCount(ItemType::PopularityPoint, c.popularity);
    SetCacheCount(ItemType::PerfectAnswer, c.perfect);
    bool sawOverlay = false;
    // The overlay is off again at the end of each case, so its final state cannot tell whether it
    // was shown; this callback records it on the way.
    reward->uiElement.Get()->onStartShow = [&sawOverlay] { sawOverlay = true; };
    Engine::Task<void> shown = reward->Show();
    ASSERT_TRUE(RunUntilDone(shown));
    EXPECT_EQ(sawOverlay, c.shown);
    EXPECT_EQ(Count(ItemType::Coin), c.creditedCoins);
    EXPECT_EQ(Count(ItemType::PopularityPoint), c.creditedPopularity);
    EXPECT_EQ(CacheCount(ItemType::Coin), 0);
    EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 0);
    EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), c.perfect);
    EXPECT_FALSE(overlay->ActiveSelf());
    SetCacheCount(ItemType::PerfectAnswer, 0);
  }
}

// What flies in is the player's from the moment its flight starts: a quit while icons are still
// in the air loses nothing. The counters' numbers follow the icons instead.
TEST_F(MainMenuCanvasTest, TheRewardsAreInTheWalletWhenTheirFlightsStartAndTheCountersFollowTheIcons) {
  auto* flights = host_->CreateNode("Flights")->AddComponent<Fenra::ItemParticleAnimationManager>();
  for (ItemType type : {ItemType::Coin, ItemType::PopularityPoint}) {
    // Without a sample for its type a flight has no icon to build, and here the landings are what
    // moves the counters.
    Fenra::ParticleSample sample;
    sample.type = type;
    sample.iconTemplate = [this](Engine::Node* parent) { return AddRect(parent, "Icon", {0, 0, 40, 40}); };
    flights->particleSamples.push_back(sample);
  }
  auto addCounter = [this](const char* name, ItemType type, Engine::Rect rect) {
    Engine::Node* node = AddRect(canvas_, name, rect);
    auto* counter = node->AddComponent<Fenra::ItemModule>();
    counter->type = type;
    counter->icon = Engine::UI::RectTransform::Of(AddRect(node, "Icon", {0, 0, 60, 60}));
    return counter;
  };
  // Set before the counters are created, so that they start out showing 100 and 40.
  SetCount(ItemType::Coin, 100);
  SetCount(ItemType::PopularityPoint, 40);
  Fenra::ItemModule* coins = addCounter("CoinCounter", ItemType::Coin, {100, 50, 200, 80});
  Fenra::ItemModule* popularity = addCounter("PopularityCounter", ItemType::PopularityPoint, {700, 50, 200, 80});
  Engine::Node* overlay = AddFull(canvas_, "RewardOverlay");
  auto* reward = overlay->AddComponent<Fenra::MainMenuReward>();
  reward->uiElement = overlay->AddComponent<Fenra::UI::UIElement>();
  reward->coinStartPosition = Engine::UI::RectTransform::Of(overlay);
  reward->popularityStartPosition = Engine::UI::RectTransform::Of(overlay);
  reward->popularityEndPosition = popularity->icon;
  reward->coinModule = coins;
  reward->popularityModule = popularity;
  overlay->SetActive(false);
  host_.Frame();
  ASSERT_EQ(coins->DisplayedCount(), 100);

  // The 27 coins split into five parts of 5 with 2 left over, so a sixth icon carries the 2.
  SetCacheCount(ItemType::Coin, 27);
  SetCacheCount(ItemType::PopularityPoint, 140);
  Engine::Task<void> shown = reward->Show();
  host_.Frame();
  EXPECT_EQ(Count(ItemType::Coin), 127) << "the coins are credited whole as their flight starts";
  EXPECT_EQ(CacheCount(ItemType::Coin), 0);
  EXPECT_EQ(coins->DisplayedCount(), 100) << "no icon has landed yet";
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 140) << "the popularity waits for its own flight";

  // The popularity starts its flight one gap after the coins. The extra 0.02 seconds step just
  // past that start, early enough that no popularity icon has landed and the counter still shows
  // 40.
  host_.Advance(Fenra::MainMenuReward::kFlightGapMs / 1000.0 + 0.02);
  EXPECT_EQ(Count(ItemType::PopularityPoint), 180);
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 0);
  EXPECT_EQ(popularity->DisplayedCount(), 40);

  ASSERT_TRUE(RunUntilDone(shown));
  // The last icons may still be in the air when the Show task ends, so the clock runs on before
  // the counters are read.
  host_.Advance(3.0);
  EXPECT_EQ(coins->DisplayedCount(), 127) << "five icons bring 5 each and the last the 2 left over";
  EXPECT_EQ(popularity->DisplayedCount(), 180);
  EXPECT_EQ(Count(ItemType::Coin), 127) << "the landings credit nothing more";
  EXPECT_EQ(Count(ItemType::PopularityPoint), 180);
}

TEST_F(MainMenuCanvasTest, AModeButtonPressRequestsItsMode) {
  struct Case {
    Enums::GameMode::GameMode mode;
  };
  const Case cases[] = {{Enums::GameMode::GameMode::Main}, {Enums::GameMode::GameMode::FastFame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The menu answers requests only in Main, so here the request is counted but not followed by a
    // commit.
    game_->SetGameState(GameState::GameMode);  // nobody answers the request
    // A mode that neither case uses, so the check on gameMode can pass only if the press has set
    // it.
    game_->gameMode = Enums::GameMode::GameMode::ZazirAvEzi;
    Engine::Node* node = AddRect(canvas_, "ModeButton", {100, 100, 300, 200});
    auto* button = node->AddComponent<Fenra::GameModeButton>();
    button->gameMode = c.mode;
    int requests = 0;
    Engine::Subscription counted = game_->onGameStateChangeRequest.Subscribe([&requests](GameState state) {
      if (state == GameState::GameMode) ++requests;
    });
    host_->Events().Tap({200, 200});
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(game_->stateChangeRequest);
    EXPECT_EQ(game_->gameMode, c.mode);
    // The next case puts its button in the same place. This one has to be gone by then, or the tap
    // could land on it.
    Engine::Destroy(node);
    host_.Frame();
  }
}

}  // namespace
