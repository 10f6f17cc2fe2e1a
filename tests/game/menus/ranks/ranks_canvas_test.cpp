/*
 * Runs the ranks popup in a scene stepped frame by frame and checks what it shows, saves, plays
 * and pays. A test sets the wallet's popularity and often the total last saved, then shows the
 * popup, whose fill replays the gain between the two and saves the new total when it ends. Both
 * numbers must therefore be in place before Show. The claim tests go on from a settled popup: a
 * claim changes the wallet and the taken marks at once, while the flying icons and the coin
 * counter catch up later.
 */
#include "engine/input.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/developer_mode.h"
#include "game/core/pref_keys.h"
#include "game/core/sound_manager.h"
#include "game/menus/ranks/info.h"
#include "game/menus/ranks/rank_group.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "game/menus/ranks/ranks_canvas_prefab.h"
#include "game/menus/ranks/reward_group.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/item_module.h"
#include "tests/game/data/database_test_fixture.h"
#include "tests/support/fake_audio.h"
#include "tests/support/temp_directory.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace RanksTests {
namespace {

using Fenra::UI::Modules::Ranks::RankGroup;
using Fenra::UI::Modules::Ranks::RanksCanvas;
using Fenra::UI::Modules::Ranks::RewardGroup;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

std::string TextOf(const Engine::WeakRef<Engine::UI::Text>& label) {
  const Engine::UI::Text* text = label.Get();
  return text != nullptr ? text->GetText() : "<none>";
}

// The ranks popup over the shipped rank table, with the back-key stack, sounds, a coin counter at
// the top of the screen and icon flights for coins and tickets.
class RanksCanvasTest : public DatabaseTests::DatabaseFixture {
 protected:
  RanksCanvasTest() {
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
    auto* sounds = host_->CreateNode("SoundManager")->AddComponent<Fenra::SoundManager>();
    // The manager is left with one clip for each sound the tests count, named after the number of
    // its type. The fake audio records clip names, so two types sharing a name would be mixed up
    // in PlayedCount.
    sounds->soundClips.clear();
    for (Fenra::SoundType type : {Fenra::SoundType::SFX_UI_Appear_Generic, Fenra::SoundType::SFX_UI_Click_Generic,
                                  Fenra::SoundType::SFX_UI_Ranking_FillUp_Loop}) {
      sounds->soundClips.push_back({type, {ClipOf(type)}, {}});
    }
    canvas_ = host_->CreateNode("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
    canvas_->AddComponent<Engine::UI::GraphicRaycaster>();
    // The flights live on a node of their own beside the canvas, not under it. Destroying the
    // canvas does not take them along, which is why the quit test destroys both.
    flights_ = host_->CreateNode("Flights")->AddComponent<Fenra::ItemParticleAnimationManager>();
    Engine::Node* landing = canvas_->AddChild("Landing");
    Engine::UI::RectTransform::Of(landing)->Set({0, 0}, {0, 0}, {0, 0}, {500, 1800}, {80, 80});
    flights_->defaultFinishPosition = Engine::UI::RectTransform::Of(landing);
    for (ItemType type : {ItemType::Coin, ItemType::Ticket}) {
      Fenra::ParticleSample sample;
      sample.type = type;
      flights_->particleSamples.push_back(sample);
    }
    Engine::Node* counterNode = canvas_->AddChild("CoinCounter");
    Engine::UI::RectTransform::Of(counterNode)->Set({0, 0}, {0, 0}, {0, 0}, {300, 1800}, {200, 80});
    // The counter can differ from the wallet for a while: after a claim it is set back to the old
    // count and climbs as the icons land. The claim test reads that through DisplayedCount.
    counter_ = counterNode->AddComponent<Fenra::ItemModule>();
    counter_->type = ItemType::Coin;
    counter_->icon = Engine::UI::RectTransform::Of(counterNode->AddChild("Icon"));
    parts_ = Fenra::UI::Modules::Ranks::BuildRanksCanvas(canvas_);
    popup_ = parts_.popup;
    host_.Frame();
  }
  // Developer mode is static state that outlives the fixture, and the developer key test ends with
  // it switched on, so it is switched off here for whichever test runs next.
  ~RanksCanvasTest() override { Fenra::DeveloperMode::Set(false); }

  static std::string ClipOf(Fenra::SoundType type) { return std::to_string(static_cast<int>(type)) + ".wav"; }
  // Counts the plays since the test began. A test that wants the plays of one step takes the count
  // before that step and subtracts it.
  int PlayedCount(Fenra::SoundType type) const {
    const std::string clip = ClipOf(type);
    return static_cast<int>(std::count_if(audio_.Played().begin(), audio_.Played().end(),
                                          [&clip](const auto& record) { return record.clip == clip; }));
  }

  // An entry matches by target and method together, so the info panel's Hide is not counted here.
  // Pushing the popup's Hide twice would give 2, which is how a doubled Show would be noticed.
  int BackEntries() const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return static_cast<int>(
        std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(popup_, &RanksCanvas::Hide)));
  }

  // Finds a row by its rank id and returns null when no row has it. RowY and BarOf dereference the
  // result unchecked, so they must be given ids that are in the table.
  RankGroup* Row(int rankID) const {
    for (const auto& entry : popup_->rankGroups) {
      if (entry.Get() != nullptr && entry.Get()->rankID == rankID) return entry.Get();
    }
    return nullptr;
  }

  // Row positions grow with the rank while the content moves the opposite way. A list scrolled to
  // a row therefore stands at kTopOffset minus that row's RowY.
  float ContentY() const { return popup_->content.Get()->AnchoredPosition().y; }
  float RowY(int rankID) const { return Engine::UI::RectTransform::Of(Row(rankID)->GetNode())->AnchoredPosition().y; }
  float BarOf(int rankID) const { return Row(rankID)->slider.Get()->Value(); }
  // The default of -1 keeps a total that was not saved yet apart from a saved total of 0.
  static int Saved() { return Engine::PrefsStore::Current()->GetInt(Fenra::PrefKeys::RankLastPopularityPoint, -1); }
  static void SetSaved(int value) { Engine::PrefsStore::Current()->SetInt(Fenra::PrefKeys::RankLastPopularityPoint, value); }

  // Shows the popup and runs until its fill and final scroll are over.
  void OpenAndSettle() {
    // The fill is awaited by its flag, with 30 as the upper limit, because its length is not fixed
    // here. A failed ASSERT leaves this helper only, and the calling test still goes on.
    popup_->Show();
    ASSERT_TRUE(host_->RunUntil([this] { return !popup_->Filling(); }, 30, TestSupport::TestHost::kFrame));
    host_.Advance(1.0);
  }

  // Runs until no icon flies any more.
  void LandAll() {
    ASSERT_TRUE(host_->RunUntil([this] { return !flights_->PlayingAnimation(); }, 20, TestSupport::TestHost::kFrame));
    host_.Advance(0.1);
  }

  // A missing list counts as not taken, but an empty list counts as taken, because all_of holds
  // when there are no elements. The answer means something only for a rank that has rewards.
  static bool AllTaken(const Fenra::Classes::RewardList& rewards) {
    return rewards && std::all_of(rewards->begin(), rewards->end(), [](const auto& reward) { return reward->hasTake; });
  }

  TestSupport::FakeAudio audio_;
  Fenra::Events::ButtonManager* buttons_ = nullptr;
  Engine::Node* canvas_ = nullptr;
  Fenra::ItemParticleAnimationManager* flights_ = nullptr;
  Fenra::ItemModule* counter_ = nullptr;
  Fenra::UI::Modules::Ranks::RanksCanvasParts parts_;
  RanksCanvas* popup_ = nullptr;
};

TEST_F(RanksCanvasTest, BuildsOneRowPerRankOfTheTableInOrderFromTheBottom) {
  ASSERT_NE(popup_, nullptr);
  EXPECT_EQ(RanksCanvas::Instance(), popup_);
  // Comparing the two sizes first keeps the index into rankGroups within range in the loop below.
  // The 9 then pins the table itself, so a lost rank shows up here.
  ASSERT_EQ(popup_->rankGroups.size(), database_->rankDatas.size());
  ASSERT_EQ(database_->rankDatas.size(), 9u);
  for (std::size_t i = 0; i < database_->rankDatas.size(); ++i) {
    const RankGroup* row = popup_->rankGroups[i].Get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rankID, database_->rankDatas[i].rankID);
    if (i > 0) {
      // The comparison is strict, so two rows on the same spot fail just like two rows in the
      // wrong order.
      EXPECT_GT(RowY(row->rankID), RowY(popup_->rankGroups[i - 1].Get()->rankID));
    }
  }
  Items::SetCount(ItemType::PopularityPoint, 0);
  OpenAndSettle();
  for (const auto& rank : database_->rankDatas) {
    EXPECT_EQ(TextOf(Row(rank.rankID)->rankNameText), rank.rankName);
    EXPECT_EQ(TextOf(Row(rank.rankID)->targetScoreText), std::to_string(rank.minScore));
  }
  // Rank 1 gives 50 coins and a ticket: the coin slot reads the bare number, the ticket "x1", and
  // the right half shows.
  const RankGroup* rookie = Row(1);
  // The loop skips hidden slots, so with no slot shown it would check nothing and still pass. The
  // count of 2 after it rules that out.
  int shownSlots = 0;
  for (const auto& entry : rookie->rewardGroups) {
    const RewardGroup* slot = entry.Get();
    if (!slot->GetNode()->ActiveSelf()) continue;
    ++shownSlots;
    EXPECT_EQ(TextOf(slot->countText), slot->type == ItemType::Coin ? "50" : "x1");
  }
  EXPECT_EQ(shownSlots, 2);
  EXPECT_TRUE(rookie->rightRewardParent.Get()->ActiveSelf());
  // Rank 0 gives no reward but a bonus of coins: no right half.
  EXPECT_FALSE(Row(0)->rightRewardParent.Get()->ActiveSelf());
}

TEST_F(RanksCanvasTest, ReplaysTheGainFromTheSavedTotalAcrossARankBoundary) {
  // The two totals lie on either side of a rank boundary: 950 belongs to rank 3 and 1050 to rank
  // 4. The fill has to finish one bar and begin the next.
  SetSaved(950);
  Items::SetCount(ItemType::PopularityPoint, 1050);
  popup_->Show();
  EXPECT_TRUE(popup_->isActive);
  EXPECT_TRUE(popup_->Filling());
  // Right after Show the label names the rank of the saved 950, not that of the 1050 in the
  // wallet. It reads "Favorite" once the fill is over.
  EXPECT_EQ(TextOf(popup_->currentRankText), "Rising Star");
  host_.Frames(3);
  // Mid-fill: nothing saved yet, the loop sound plays.
  EXPECT_EQ(Saved(), 950);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Ranking_FillUp_Loop), 1);
  ASSERT_TRUE(host_->RunUntil([this] { return !popup_->Filling(); }, 30, TestSupport::TestHost::kFrame));
  EXPECT_EQ(Saved(), 1050);
  EXPECT_EQ(TextOf(popup_->currentRankText), "Favorite");
  // The rank left is drawn full, the rank entered at its share of the range.
  EXPECT_FLOAT_EQ(BarOf(3), 1.0f);
  EXPECT_NEAR(BarOf(4), 0.05f, 1e-4);
  EXPECT_EQ(TextOf(Row(4)->currentScoreText), "1050");
  EXPECT_TRUE(Row(4)->handle.Get()->ActiveSelf());
  EXPECT_FALSE(Row(3)->handle.Get()->ActiveSelf());
  // While the fill ran the list followed the fill point of rank 4.
  EXPECT_NEAR(ContentY(), RanksCanvas::kTopOffset - RowY(4) - 0.05f * 400, 1.0f);
  // Until this wait the content still stands where it followed the fill. The final scroll runs
  // within this second, so the two ContentY checks must stay on either side of it.
  host_.Advance(1.0);
  // The next rank's bubble, then the scroll to the first rank from the second on with a reward.
  EXPECT_TRUE(Row(5)->targetScorePopup.Get()->ActiveSelf());
  EXPECT_FALSE(Row(4)->targetScorePopup.Get()->ActiveSelf());
  EXPECT_FLOAT_EQ(ContentY(), RanksCanvas::kTopOffset - RowY(1));
}

TEST_F(RanksCanvasTest, StartsEachFillFromWhatTheLastOneSaved) {
  struct Case {
    int saved;
    int count;
    int savedAfter;
    bool loopSound;
  };
  // The -1 case leaves the saved total untouched, so it must come first; later it would inherit
  // what the case before it saved. From 400 down to 120 there is nothing to gain: no loop sound
  // plays, yet the saved total follows down to 120. From 100 to 130 the fill runs and the loop
  // sound plays once.
  for (const Case& c : {Case{-1, 0, 0, false}, Case{400, 120, 120, false}, Case{100, 130, 130, true}}) {
    SCOPED_TRACE(std::to_string(c.saved) + " -> " + std::to_string(c.count));
    if (c.saved >= 0) SetSaved(c.saved);
    Items::SetCount(ItemType::PopularityPoint, c.count);
    const int loops = PlayedCount(Fenra::SoundType::SFX_UI_Ranking_FillUp_Loop);
    OpenAndSettle();
    EXPECT_EQ(Saved(), c.savedAfter);
    EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Ranking_FillUp_Loop) - loops, c.loopSound ? 1 : 0);
    // Show does nothing on an open popup, so each pass must hide it and wait until it is inactive
    // before the next pass can start a new fill.
    popup_->Hide();
    host_.Advance(1.0);
    EXPECT_FALSE(popup_->isActive);
  }
}

TEST_F(RanksCanvasTest, ShowWhileOpenChangesNothing) {
  Items::SetCount(ItemType::PopularityPoint, 300);
  popup_->Show();
  // In the reopening test a fill from 0 to 300 takes more than 20 frames, so after two frames the
  // second Show comes long before such a fill is over. A restart would show as a second back entry
  // or a repeated sound.
  host_.Frames(2);
  popup_->Show();
  host_.Frames(2);
  EXPECT_EQ(BackEntries(), 1);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Appear_Generic), 1);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Ranking_FillUp_Loop), 1);
  ASSERT_TRUE(host_->RunUntil([this] { return !popup_->Filling(); }, 30, TestSupport::TestHost::kFrame));
  EXPECT_EQ(Saved(), 300);
}

TEST_F(RanksCanvasTest, BackKeyClosesThePopupAndTakesOffItsEntry) {
  Items::SetCount(ItemType::PopularityPoint, 0);
  OpenAndSettle();
  ASSERT_EQ(BackEntries(), 1);
  // The entry leaves the stack at the press itself, before any time passes. The popup turns
  // inactive later, so that is checked after a second.
  buttons_->OnClickBackButton();
  EXPECT_EQ(BackEntries(), 0);
  host_.Advance(1.0);
  EXPECT_FALSE(popup_->isActive);
  EXPECT_FALSE(popup_->uiElement.Get()->IsActive());
}

TEST_F(RanksCanvasTest, PlayButtonShowsOnlyForARegisteredName) {
  // The name "-" counts as not registered, while any other name brings the button. Without the
  // hide and the wait at the end, the second Show would find the popup open and leave the button
  // as the first name set it.
  for (const std::string name : {"-", "Ayla"}) {
    Fenra::PrefsHelper::SetUsername(name);
    popup_->Show();
    EXPECT_EQ(popup_->playButton.Get()->ActiveSelf(), name != "-") << name;
    popup_->Hide();
    host_.Advance(1.0);
  }
}

TEST_F(RanksCanvasTest, DeveloperKeyAddsPopularityOnlyInDeveloperMode) {
  // The popup is not shown in this test, so the key has to work while it is closed. One press adds
  // 1000 once, 40 to 1040, although two frames pass. The count is set anew on each pass.
  for (const bool developer : {false, true}) {
    SCOPED_TRACE(developer);
    Fenra::DeveloperMode::Set(developer);
    Items::SetCount(ItemType::PopularityPoint, 40);
    Engine::Input::PressKey(Engine::Key::Y);
    host_.Frames(2);
    EXPECT_EQ(Items::Count(ItemType::PopularityPoint), developer ? 1040 : 40);
  }
}

TEST_F(RanksCanvasTest, ReopeningDuringAFillReplaysOnceWithoutTheOldFillCuttingItShort) {
  SetSaved(0);
  Items::SetCount(ItemType::PopularityPoint, 300);
  auto* sounds = Fenra::SoundManager::Instance();
  // How many frames one whole fill of 300 takes.
  popup_->Show();
  // The length is measured rather than written down, so the test keeps working when the speed of
  // the fill changes. The limit of 2000 ends the loop if the fill does not.
  int whole = 0;
  while (popup_->Filling() && whole < 2000) {
    host_.Frame();
    ++whole;
  }
  popup_->Hide();
  host_.Advance(1.0);
  // A very short fill would make the half taken below meaningless, and the tolerance of two frames
  // at the end would then hide a fill that was cut short.
  ASSERT_GT(whole, 20);

  // The measured fill ended by saving 300, so without this reset there would be no gain left to
  // replay.
  SetSaved(0);
  popup_->Show();
  // Stopping half way leaves the first fill about as much still to run. If it lived on after the
  // reopening, it would end near half the measured length and save the total too early.
  host_.Frames(whole / 2);
  popup_->Hide();
  host_.Frames(2);
  popup_->Show();  // the first fill has not ended yet
  int frames = 0;
  while (popup_->Filling() && frames < 2000) {
    host_.Frame();  // a sound starts at the next frame
    ++frames;
    // The fill may end during the frame just run, and its loop sound with it, so the count of one
    // is required only while the fill still goes on. Two at once would mean the old loop was not
    // stopped.
    if (popup_->Filling()) {
      EXPECT_EQ(sounds->PlayingCount(Fenra::SoundType::SFX_UI_Ranking_FillUp_Loop), 1u) << "frame " << frames;
    }
  }
  // The new fill ran its whole course from the saved total; the old one stopped and saved nothing.
  EXPECT_GE(frames, whole - 2);
  EXPECT_EQ(Saved(), 300);
  EXPECT_EQ(sounds->PlayingCount(Fenra::SoundType::SFX_UI_Ranking_FillUp_Loop), 0u);
}

TEST_F(RanksCanvasTest, InfoPanelDrawsEveryRankForTheWalletsPopularity) {
  Fenra::UI::Modules::Ranks::Info::Info* info = parts_.info;
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->sliders.size(), database_->rankDatas.size());
  Items::SetCount(ItemType::PopularityPoint, 175);  // Rookie: 100 .. 250
  OpenAndSettle();
  // The panel opens over the popup, so its Hide goes on the back stack above the popup's. The back
  // key takes the last entry, which is why the press below closes the panel and leaves the popup's
  // entry in place.
  info->Show();
  host_.Frames(2);
  EXPECT_TRUE(info->uiElement.Get()->IsActive());
  EXPECT_EQ(buttons_->onBackButtonPressActions.back(),
            Fenra::Events::BackAction::Of(info, &Fenra::UI::Modules::Ranks::Info::Info::Hide));
  EXPECT_FLOAT_EQ(info->sliders[0].Get()->Value(), 1.0f);
  // 175 is 75 points into a range of 150, so the bar stands at 75 / 150 = 0.5. The rank below is
  // full and the rank above is empty.
  EXPECT_FLOAT_EQ(info->sliders[1].Get()->Value(), 0.5f);
  EXPECT_FLOAT_EQ(info->sliders[2].Get()->Value(), 0.0f);
  for (std::size_t i = 0; i < info->handles.size(); ++i) {
    EXPECT_EQ(info->handles[i].Get()->ActiveSelf(), i == 1) << i;
    EXPECT_EQ(TextOf(info->rankNames[i]), database_->rankDatas[i].rankName);
  }
  buttons_->OnClickBackButton();
  host_.Advance(1.0);
  EXPECT_FALSE(info->uiElement.Get()->IsActive());
  EXPECT_TRUE(popup_->isActive) << "the back key closes the info panel first";
  EXPECT_EQ(BackEntries(), 1);
}

// ---- Claims --------------------------------------------------------------------------------------

TEST_F(RanksCanvasTest, ClaimPaysTheRankRewardsBeforeTheyFlyAndMarksThemTaken) {
  Items::SetCount(ItemType::PopularityPoint, 120);
  Items::SetCount(ItemType::Coin, 200);
  Items::SetCount(ItemType::Ticket, 3);
  // A coin reward that is no multiple of the icon size: its two icons of ten pay 20.
  database_->rankDatas[1].rewards->at(0)->count = 25;
  OpenAndSettle();
  RankGroup* rookie = Row(1);
  ASSERT_TRUE(rookie->canClaimObjects.front().Get()->ActiveInHierarchy());
  const int clicks = PlayedCount(Fenra::SoundType::SFX_UI_Click_Generic);

  rookie->Claim();
  // Paid and marked before any icon has landed; the counter is set back to climb with the icons.
  EXPECT_EQ(Items::Count(ItemType::Coin), 220);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 4);
  EXPECT_TRUE(AllTaken(database_->rankDatas[1].rewards));
  // The mark is looked up in the saved data as well, since a mark held in memory alone would be
  // lost at the next start and the reward could be claimed again.
  const auto saved = nlohmann::json::parse(Fenra::PrefsHelper::RankData());
  EXPECT_TRUE(saved.at(1).at("rewards").at(0).at("hasTake").get<bool>());
  EXPECT_EQ(counter_->DisplayedCount(), 200);
  EXPECT_TRUE(flights_->PlayingAnimation());

  LandAll();
  EXPECT_EQ(counter_->DisplayedCount(), 220);
  EXPECT_EQ(Items::Count(ItemType::Coin), 220);
  EXPECT_TRUE(rookie->hasClaimObjects.front().Get()->ActiveInHierarchy());
  EXPECT_FALSE(rookie->canClaimObjects.front().Get()->ActiveInHierarchy());

  // A second claim only clicks.
  rookie->Claim();
  LandAll();
  EXPECT_EQ(Items::Count(ItemType::Coin), 220);
  EXPECT_EQ(Items::Count(ItemType::Ticket), 4);
  // Both claims click, the paid one and the refused one, so the difference is 2.
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Click_Generic) - clicks, 2);
}

// A claim pays what its icons carry: coins in whole tens.
TEST_F(RanksCanvasTest, CoinIconsCarryTenCoinsEachAndAClaimPaysWhatTheyCarry) {
  struct Case {
    ItemType type;
    int count;
    int icons;
    int perIcon;
    int paid;
  };
  // The icon count is the amount divided by what one icon carries, rounded down, and the payment
  // is icons times that. So 25 coins give 2 icons and pay 20, and 5 coins give no icon and pay
  // nothing. The hints and tickets here go one to an icon, so 2 pay 2.
  for (const Case& c : {Case{ItemType::Coin, 100, 10, 10, 100}, Case{ItemType::Coin, 25, 2, 10, 20},
                        Case{ItemType::Coin, 5, 0, 10, 0}, Case{ItemType::Hint_Remove, 2, 2, 1, 2},
                        Case{ItemType::Ticket, 0, 0, 1, 0}}) {
    EXPECT_EQ(RewardGroup::IconCount(c.type, c.count), c.icons);
    EXPECT_EQ(RewardGroup::PerIcon(c.type), c.perIcon);
    EXPECT_EQ(RewardGroup::Paid(c.type, c.count), c.paid);
  }
}

TEST_F(RanksCanvasTest, ClaimsBelowTheirThresholdPayNothing) {
  // Rank 1 reached (100), its bonus not (175); rank 2 not reached at all.
  Items::SetCount(ItemType::PopularityPoint, 150);
  Items::SetCount(ItemType::Coin, 10);
  OpenAndSettle();
  // The claims are called on the rows directly and not through their buttons, so the refusal has
  // to come from the claim methods and cannot rest on a hidden button.
  Row(1)->BonusClaim();
  Row(2)->Claim();
  host_.Advance(1.0);
  EXPECT_EQ(Items::Count(ItemType::Coin), 10);
  EXPECT_FALSE(flights_->PlayingAnimation());
  EXPECT_FALSE(database_->rankDatas[1].bonusRewards->at(0)->hasTake);
  EXPECT_FALSE(database_->rankDatas[2].rewards->at(0)->hasTake);
  EXPECT_TRUE(Row(2)->canClaimObjects.front().Get() != nullptr);
  EXPECT_FALSE(Row(2)->canClaimObjects.front().Get()->ActiveInHierarchy());
}

TEST_F(RanksCanvasTest, QuitDuringTheFlightKeepsThePaidRewardsAndTheirMarks) {
  TestSupport::TempDirectory dir("ranks-claim");
  const auto file = dir.Path() / "prefs.sqlite";
  std::unique_ptr<Engine::PrefsStore> disk = Engine::PrefsStore::Open(file);
  Engine::PrefsStore::SetCurrent(disk.get());
  // The store is swapped first and the wallet unloaded after it, so that the counts set below
  // belong to the file on disk. The rank table is then saved into that same store.
  Fenra::Database::Wallet::Wallet::Unload();
  database_->SaveRankData();
  Items::SetCount(ItemType::PopularityPoint, 120);
  Items::SetCount(ItemType::Coin, 200);
  ASSERT_TRUE(disk->Flush());
  OpenAndSettle();
  // Opening the popup saves the popularity total. That write is flushed before the commits are
  // counted, or it could be mixed up with the write of the claim.
  ASSERT_TRUE(disk->Flush());

  const std::uint64_t commits = disk->CommitCount();
  Row(1)->Claim();
  // Wallet and marks in one write, on the disk at once.
  EXPECT_EQ(disk->CommitCount(), commits + 1);
  host_.Frames(3);
  // The icons must still be in the air here, or the test would say nothing about a flight that is
  // broken off.
  ASSERT_TRUE(flights_->PlayingAnimation());
  // The scene goes away mid-flight, nothing flushed after the claim.
  Engine::Destroy(canvas_);
  Engine::Destroy(flights_->GetNode());
  host_.Frames(3);

  // A second store on the same file sees what has reached the disk, while the first one is still
  // open and could answer from memory.
  const std::unique_ptr<Engine::PrefsStore> reopened = Engine::PrefsStore::Open(file);
  const auto wallet = nlohmann::json::parse(reopened->GetString(Fenra::PrefKeys::Wallet));
  // Starting from -1 tells a wallet without a coin entry apart from one with a wrong count. The
  // expected 250 is the 200 held before plus the 50 of rank 1.
  int coins = -1;
  for (const auto& item : wallet) {
    if (item.at("type").get<int>() == static_cast<int>(ItemType::Coin)) coins = item.at("value").get<int>();
  }
  EXPECT_EQ(coins, 250);
  const auto ranks = nlohmann::json::parse(reopened->GetString(Fenra::PrefKeys::RankData));
  for (const auto& reward : ranks.at(1).at("rewards")) {
    EXPECT_TRUE(reward.at("hasTake").get<bool>());
  }
  Fenra::Database::Wallet::Wallet::Unload();
}

}  // namespace
}  // namespace RanksTests
