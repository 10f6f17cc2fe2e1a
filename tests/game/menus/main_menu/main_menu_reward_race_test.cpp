/*
 * Checks how pending perfect answers travel from the wallet to the race room. MainMenuReward takes
 * an upload with a fixed id and amount from ScoreUpload, which saves it before it is sent. Only
 * when the room accepts it is the amount taken off the pending count and shown as flying icons;
 * otherwise the upload stays saved and goes out again later under the same id. Popularity is
 * credited separately, whatever becomes of the upload.
 */
#include "game/data/game_server_manager.h"
#include "game/menus/main_menu/main_menu_reward.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "game/core/pref_keys.h"
#include "game/data/item_extensions.h"
#include "game/data/race/score_upload.h"
#include "game/data/wallet.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_race_module.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace Fenra::Extensions::Database::ExtensionMethods;
using Fenra::UI::Modules::ScoreUpload;
using TestSupport::FakeRaceModule;

// As the first base class it is constructed before UIFixture and destroyed after it, so the store,
// the device and the race room outlive the nodes and tasks of the host.
struct RewardEnvironment {
  RewardEnvironment() {
    previousStore = Engine::PrefsStore::SetCurrent(&store);
    Fenra::Database::Wallet::Wallet::Unload();
  }
  // Unloads the wallet while this store is still current, then restores the previous one before
  // the store member is destroyed.
  ~RewardEnvironment() {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(previousStore);
  }
  Engine::PrefsStore store;
  Engine::PrefsStore* previousStore = nullptr;
  TestSupport::FakeDevice device;
  FakeRaceModule race;
};

// The reward overlay with flights whose perfect-answer icons are counted, and a game-server
// manager whose client counts as active.
class MainMenuRewardRaceTest : public RewardEnvironment, public UITestSupport::UIFixture {
 protected:
  MainMenuRewardRaceTest() {
    flights_ = host_->CreateNode("Flights")->AddComponent<Fenra::ItemParticleAnimationManager>();
    flights_->defaultFinishPosition = Engine::UI::RectTransform::Of(AddFull(canvas_, "Landing"));
    Fenra::ParticleSample perfect;
    perfect.type = ItemType::PerfectAnswer;
    // One call makes one icon, so the counter tells how many perfect answers flew: three pending
    // answers give 3.
    perfect.iconTemplate = [this](Engine::Node* parent) {
      ++perfectIcons_;
      return AddRect(parent, "PerfectIcon", {0, 0, 40, 40});
    };
    flights_->particleSamples.push_back(perfect);
    server_ = host_->CreateNode("GameServerManager")->AddComponent<Fenra::Database::GameServerManager>();
    server_->clientActive = true;
    Engine::Node* overlay = AddFull(canvas_, "RewardOverlay");
    reward_ = overlay->AddComponent<Fenra::MainMenuReward>();
    reward_->uiElement = overlay->AddComponent<Fenra::UI::UIElement>();
    reward_->coinStartPosition = Engine::UI::RectTransform::Of(overlay);
    reward_->popularityStartPosition = Engine::UI::RectTransform::Of(overlay);
    reward_->perfectStartPosition = Engine::UI::RectTransform::Of(overlay);
    reward_->perfectEndPosition = Engine::UI::RectTransform::Of(AddRect(canvas_, "RaceButton", {400, 1500, 200, 100}));
    overlay->SetActive(false);
    // Counts the openings, because the overlay may be closed again by the time a test looks.
    reward_->uiElement.Get()->onStartShow = [this] { ++overlayShown_; };
    host_.Frame();
  }

  void RunShow() {
    Engine::Task<void> shown = reward_->Show();
    ASSERT_TRUE(RunUntilDone(shown, 10));
  }

  Fenra::ItemParticleAnimationManager* flights_ = nullptr;
  Fenra::Database::GameServerManager* server_ = nullptr;
  Fenra::MainMenuReward* reward_ = nullptr;
  int perfectIcons_ = 0;
  int overlayShown_ = 0;
};

TEST_F(MainMenuRewardRaceTest, PendingPerfectAnswersGoToTheRaceAndFlyOnlyWhenTheRoomTakesThem) {
  struct Case {
    const char* name;
    bool reachable;
    bool clientActive;
    bool accepted;
    int popularity;
    bool uploaded;  // AddScore was called
    bool cleared;
    bool overlay;
  };
  // An upload is tried only with a reachable network and an active client. A refusal keeps the
  // three answers pending, and the overlay then opens only if there is popularity to show.
  const Case cases[] = {
      {"taken, with popularity", true, true, true, 140, true, true, true},
      {"taken, alone", true, true, true, 0, true, true, true},
      {"refused", true, true, false, 0, true, false, false},
      {"refused, with popularity", true, true, false, 140, true, false, true},
      {"offline", false, true, true, 0, false, false, false},
      {"no game-server client", true, false, true, 140, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.SetReachable(c.reachable);
    server_->clientActive = c.clientActive;
    race.acceptScore = c.accepted;
    race.uploads.clear();
    perfectIcons_ = 0;
    overlayShown_ = 0;
    // A refused case leaves its upload saved. Without this the next case would send that one again
    // and not start with a new one.
    Engine::PrefsStore::Current()->DeleteKey(Fenra::PrefKeys::RaceScoreUpload);
    SetCount(ItemType::PopularityPoint, 0);
    SetCacheCount(ItemType::PerfectAnswer, 3);
    SetCacheCount(ItemType::PopularityPoint, c.popularity);
    RunShow();
    host_.Advance(2.0);
    // An ASSERT and not an EXPECT, because the lines below index the first upload.
    ASSERT_EQ(race.uploads.size(), c.uploaded ? 1u : 0u);
    if (c.uploaded) {
      EXPECT_EQ(race.uploads[0].score, 3);
      EXPECT_EQ(race.uploads[0].uploadId.size(), 32u);
    }
    EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), c.cleared ? 0 : 3);
    EXPECT_EQ(perfectIcons_, c.cleared ? 3 : 0);
    EXPECT_EQ(overlayShown_, c.overlay ? 1 : 0);
    // The owned count starts at zero in each case, so it must equal the amount that was pending.
    EXPECT_EQ(Count(ItemType::PopularityPoint), c.popularity) << "popularity is credited in every case";
    EXPECT_EQ(Count(ItemType::PerfectAnswer), 0) << "the landings credit nothing";
    // A taken upload is forgotten; one not taken is kept for the next arrival.
    EXPECT_EQ(ScoreUpload::Saved().has_value(), c.uploaded && !c.cleared);
  }
}

// An upload whose answer was lost (or refused) is sent again at the next arrival as the same
// upload: same id, same amount, also when more perfect answers have been earned meanwhile; the
// rest goes in an upload of its own afterwards.
TEST_F(MainMenuRewardRaceTest, AnUploadNotConfirmedIsSentAgainWithItsIdAndTheRestAfterwards) {
  race.acceptScore = false;
  SetCacheCount(ItemType::PerfectAnswer, 3);
  RunShow();
  ASSERT_EQ(race.uploads.size(), 1u);
  // A copy, since the list of uploads grows with the later runs.
  const std::string firstId = race.uploads[0].uploadId;

  // Now 5 are pending while the saved upload still says 3. The second run sends those 3 again
  // under the first id, leaving 2, and the third run sends the 2 under a new id.
  AddCache(ItemType::PerfectAnswer, 2);  // another level meanwhile
  race.acceptScore = true;
  RunShow();
  ASSERT_EQ(race.uploads.size(), 2u);
  EXPECT_EQ(race.uploads[1].uploadId, firstId);
  EXPECT_EQ(race.uploads[1].score, 3);
  EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), 2);

  RunShow();
  ASSERT_EQ(race.uploads.size(), 3u);
  EXPECT_NE(race.uploads[2].uploadId, firstId);
  EXPECT_EQ(race.uploads[2].score, 2);
  EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), 0);
  EXPECT_FALSE(ScoreUpload::Saved().has_value());
}

TEST_F(MainMenuRewardRaceTest, AnUploadWhileTheRoomHasNotAnsweredKeepsThePerfectAnswersPending) {
  // The room receives the upload but holds back its answer until ReleaseScore, which keeps Show
  // waiting in between.
  race.holdScore = true;
  SetCacheCount(ItemType::PerfectAnswer, 4);
  Engine::Task<void> shown = reward_->Show();
  host_.Advance(1.0);
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), 4);
  // The order matters: if the app quit at this point, the next arrival could repeat the same
  // upload by its id and not count the answers twice.
  ASSERT_TRUE(ScoreUpload::Saved().has_value()) << "saved before it is sent";
  EXPECT_EQ(ScoreUpload::Saved()->uploadId, race.uploads.at(0).uploadId);
  race.ReleaseScore(true);
  ASSERT_TRUE(RunUntilDone(shown, 10));
  EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), 0);
  EXPECT_EQ(perfectIcons_, 4);
}

TEST(ScoreUploadTest, ThePendingUploadIsKeptWhileItFitsThePendingAmountAndReplacedOtherwise) {
  // This test has no fixture, so it swaps the store and unloads the wallet itself and undoes both
  // at the end.
  Engine::PrefsStore store;
  Engine::PrefsStore* previous = Engine::PrefsStore::SetCurrent(&store);
  Fenra::Database::Wallet::Wallet::Unload();
  // Nothing pending gives no upload and leaves nothing saved either.
  EXPECT_FALSE(ScoreUpload::ForPending(0).has_value());
  EXPECT_FALSE(ScoreUpload::Saved().has_value());

  const auto first = ScoreUpload::ForPending(3);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->score, 3);
  EXPECT_EQ(ScoreUpload::ForPending(5)->uploadId, first->uploadId) << "more earned: the same upload";
  EXPECT_EQ(ScoreUpload::ForPending(5)->score, 3);
  // The saved upload of 3 no longer fits into 2 pending answers, so it is replaced by one with a
  // new id and that amount.
  const auto smaller = ScoreUpload::ForPending(2);  // the pending answers left meanwhile
  ASSERT_TRUE(smaller.has_value());
  EXPECT_NE(smaller->uploadId, first->uploadId);
  EXPECT_EQ(smaller->score, 2);

  SetCacheCount(ItemType::PerfectAnswer, 5);
  // The first upload has been replaced by the smaller one, so confirming it takes nothing off.
  // Confirming the saved one subtracts its own amount, 5 - 2 = 3, and clears the save.
  ScoreUpload::Confirm(*first);  // not the saved one: nothing changes
  EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), 5);
  ScoreUpload::Confirm(*smaller);
  EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), 3);
  EXPECT_FALSE(ScoreUpload::Saved().has_value());

  // Saved text that cannot be parsed counts as no upload, and the next request simply creates a
  // new one.
  store.SetString(Fenra::PrefKeys::RaceScoreUpload, "{not json");
  EXPECT_FALSE(ScoreUpload::Saved().has_value());
  EXPECT_EQ(ScoreUpload::ForPending(1)->score, 1);

  // A set drops duplicates, so a size of 50 means that all 50 ids differ.
  std::set<std::string> ids;
  for (int i = 0; i < 50; ++i) ids.insert(ScoreUpload::NewId());
  EXPECT_EQ(ids.size(), 50u);
  Fenra::Database::Wallet::Wallet::Unload();
  Engine::PrefsStore::SetCurrent(previous);
}

}  // namespace
