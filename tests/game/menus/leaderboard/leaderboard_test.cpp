/*
 * Drives the built leaderboard page against a scriptable game server: records are put on a board,
 * tabs are pressed through the tap menu, the host's clock is advanced, and the rows, labels,
 * sprites and flags are read back. The fixture builds the page in its constructor and logs in
 * during SetUp, so the board id exists before a test puts records on it. Loading and animations
 * run as tasks on the host's clock, so a result is read only after enough simulated time has
 * passed. One test leaves the server out and hands a record list straight to FillSamples.
 */
#include "game/menus/leaderboard/leaderboard.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "game/menus/leaderboard/leaderboard_prefab.h"
#include "game/menus/leaderboard/leaderboard_tap_menu.h"
#include "game/menus/leaderboard/leaderboard_user_sample.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/connection_failed_canvas_prefab.h"
#include "game/ui/ui_element.h"
#include "tests/game/data/database_test_fixture.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Fenra::Leaderboard;
using Fenra::LeaderboardUserSample;
using Fake = TestSupport::FakeGameServerClient;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

// Builds the metadata string stored with a record. The avatar index travels as text and rankID and
// perfectCount as numbers, which is why the avatar parameter is a string. The tests use rankID to
// choose a row's badge on a category board.
std::string Meta(const std::string& name, const std::string& avatar, int rankID, int perfect) {
  return nlohmann::json{{"username", name}, {"country", "English"}, {"avatarIndex", avatar},
                        {"vip", "0"},        {"rankID", rankID},     {"perfectCount", perfect}}
      .dump();
}

// An empty reference gives "(none)" instead of a crash, so a failed comparison stays readable. It
// also differs from a label that exists but holds no text, which gives "".
std::string TextOf(const Engine::WeakRef<Engine::UI::Text>& label) {
  const Engine::UI::Text* text = label.Get();
  return text != nullptr ? text->GetText() : "(none)";
}

std::string SpriteOf(const Engine::WeakRef<Engine::UI::Image>& image) {
  const Engine::UI::Image* target = image.Get();
  return target != nullptr ? target->Sprite() : "(none)";
}

// Looks at the part's own switch (ActiveSelf) and not at its parents, so a part can count as shown
// while the page around it is off. An empty reference counts as not shown.
template <class T>
bool Shown(const Engine::WeakRef<T>& part) {
  const T* p = part.Get();
  return p != nullptr && p->GetNode()->ActiveSelf();
}

// A node carries the switch itself, so this overload asks it directly. Overload resolution prefers
// it to the template above for a WeakRef to a Node.
bool Shown(const Engine::WeakRef<Engine::Node>& node) { return node.Get() != nullptr && node.Get()->ActiveSelf(); }

// The page as its builder makes it, on a canvas with the connection-failed notice, over the data
// store and the game-server manager logged in to the scriptable server (the player "Ayla", 90
// popularity points: the league board rank_0).
class LeaderboardTest : public DatabaseTests::DatabaseFixture {
 protected:
  LeaderboardTest() {
    host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    localization_ = host_->CreateNode("LocalizationManager")->AddComponent<Fenra::LocalizationManager>();
    canvas_ = host_->CreateNode("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
    canvas_->AddComponent<Engine::UI::GraphicRaycaster>();
    notice_ = Fenra::BuildConnectionFailedCanvas(canvas_);
    parts_ = Fenra::BuildLeaderboardPage(canvas_);
    page_ = parts_.page;
    // Counts how often the page raises the event, so that a test can check both that it is raised
    // and that it is not raised too early.
    page_->onConnectionFailed.AddListener([this] { ++connectionFailures_; });
  }

  // The order matters: the id of the Current board follows the player's popularity points, so the
  // 90 points are set after the login and before the id is read. Asked for earlier, the id would
  // belong to whatever count was there.
  void SetUp() override {
    LogIn();
    Items::SetCount(ItemType::PopularityPoint, 90);
    board_ = database_->GetLeaderboardID(LeaderboardTab::Current);
  }

  // Shows the page and lets the Current board load.
  void Open() {
    Engine::Task<void> shown = page_->Show(false);
    host_.Advance(2.0);
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on with its
    // next line.
    ASSERT_TRUE(shown.IsCompleted());
  }
  // Takes the handler as a member pointer and allows two simulated seconds for the whole change of
  // board. Tests that must look at the page in the middle of a change call the handler themselves
  // and advance in smaller steps.
  void Press(void (Fenra::LeaderboardTapMenu::*press)()) {
    (parts_.tapMenu->*press)();
    host_.Advance(2.0);
  }
  LeaderboardUserSample* Row(std::size_t i) const { return parts_.rows.at(i); }
  // Rows that are switched off are skipped, so comparing the result checks the order of the list
  // and its length at once: a stale row left on would appear as an extra name.
  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    for (LeaderboardUserSample* row : parts_.rows) {
      if (row->GetNode()->ActiveSelf()) names.push_back(TextOf(row->nameText));
    }
    return names;
  }
  std::string Translated(const std::string& text) const { return localization_->GetTranslatedText(text); }
  // The board shown holds the rows and no loading indicator, and the tabs take presses.
  void ExpectSettled() const {
    EXPECT_TRUE(parts_.samples->IsActive());
    EXPECT_FALSE(parts_.loading->IsActive());
    EXPECT_TRUE(parts_.tapMenu->canClick);
  }

  Fenra::LocalizationManager* localization_ = nullptr;
  Engine::Node* canvas_ = nullptr;
  Fenra::ConnectionFailedCanvas* notice_ = nullptr;
  Fenra::LeaderboardPageParts parts_;
  Leaderboard* page_ = nullptr;
  // Empty until SetUp has run, since it can only be asked for after the login.
  std::string board_;
  int connectionFailures_ = 0;
};

TEST_F(LeaderboardTest, TheCurrentBoardIsRankedWithPerfectCountsPointIconsAndThePlayerListedOnce) {
  // The records below go to this board, so the test stops here if 90 points should lead to another
  // league.
  ASSERT_EQ(board_, "rank_0");
  fake_.PutLeaderboardRecord(board_, "a", 900, Meta("Ann", "3", 0, 0));
  fake_.PutLeaderboardRecord(board_, "b", 700, Meta("Bob", "4", 0, 0));
  fake_.PutLeaderboardRecord(board_, "c", 500, Meta("Cem", "5", 0, 10));
  // The player's record is put last although it belongs third, so the order put in cannot pass for
  // the ranking. Its 505 goes before Cem's 500 even though Cem has more perfect answers, 10
  // against 5.
  fake_.PutLeaderboardRecord(board_, UserId(), 505, Meta("Ayla", "7", 0, 5));
  Open();
  ExpectSettled();
  EXPECT_TRUE(page_->isActive);
  // The server lists the player's own entry too; it shows once, at its place by the ranking key.
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Ann", "Bob", "Ayla", "Cem"}));
  // Listed in the order shown, not the order put in: the third value is Ayla's 5 and the fourth is
  // Cem's 10.
  const char* perfect[] = {"0", "0", "5", "10"};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Shown(Row(i)->perfectCountText));
    EXPECT_EQ(TextOf(Row(i)->perfectCountText), perfect[i]);
    EXPECT_TRUE(Shown(Row(i)->perfectBG));
    EXPECT_TRUE(Shown(Row(i)->pointIcon));
    EXPECT_FALSE(Shown(Row(i)->rankImage));
  }
  EXPECT_EQ(TextOf(Row(3)->rankText), "4");
  // The player's own row is separate from the list and repeats the player's entry. Its rank, 3,
  // has to agree with the place the entry takes among the rows.
  LeaderboardUserSample* own = parts_.playerRow;
  EXPECT_EQ(TextOf(own->nameText), "Ayla");
  EXPECT_EQ(TextOf(own->scoreText), "505");
  EXPECT_EQ(TextOf(own->rankText), "3");
  EXPECT_EQ(TextOf(own->perfectCountText), "5");
  EXPECT_EQ(SpriteOf(own->background), "Leaderboard/Background/Current");
  EXPECT_EQ(SpriteOf(own->scoreBG), "Leaderboard/Score/Current");
  EXPECT_EQ(SpriteOf(own->avatarImage), "Avatars/Mini/7");

  EXPECT_EQ(TextOf(page_->selectedGroupText), Translated(database_->GetRankData(90, 0)->rankName));
  EXPECT_TRUE(Shown(page_->perfectText));
  EXPECT_FALSE(Shown(page_->leagueText));
  for (const auto& badge : page_->badgeImages) {
    EXPECT_TRUE(Shown(badge));
    EXPECT_EQ(SpriteOf(badge), "Badges/Mini/0");
  }
}

TEST_F(LeaderboardTest, ACategoryBoardShowsTheServersRanksAndBadgesWithoutPerfectCountsOrPointIcons) {
  // The page opens on the Current board first. The history records are put afterwards, so they can
  // only come from the fetch that the tab press starts.
  Open();
  const char* names[] = {"Ann", "Bob", "Cem", "Deniz", "Ece"};
  for (int i = 0; i < 5; ++i) {
    // Scores fall from 50 to 10 in steps of 10 and the rankIDs run from 1 to 5. The perfect count
    // of 9 is there so that the hidden counters below are hidden by the kind of board and not for
    // lack of a value.
    fake_.PutLeaderboardRecord("history", "other-" + std::to_string(i), 50 - 10 * i, Meta(names[i], "2", i + 1, 9));
  }
  // With 5 points the player comes after the other five, so six rows are on and the own row shows
  // rank 6.
  fake_.PutLeaderboardRecord("history", UserId(), 5, Meta("Ayla", "7", 0, 5));
  Press(&Fenra::LeaderboardTapMenu::OnClickHistory);
  ExpectSettled();
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Ann", "Bob", "Cem", "Deniz", "Ece", "Ayla"}));
  for (std::size_t i = 0; i < parts_.rows.size(); ++i) {
    SCOPED_TRACE(i);
    LeaderboardUserSample* row = Row(i);
    EXPECT_EQ(row->GetNode()->ActiveSelf(), i < 6) << "rows past the list are off";
    if (i >= 6) continue;
    EXPECT_FALSE(Shown(row->perfectCountText));
    EXPECT_FALSE(Shown(row->perfectBG));
    EXPECT_FALSE(Shown(row->pointIcon));
    EXPECT_TRUE(Shown(row->rankImage));
    // Medals for the first three places, the number from the fourth on.
    for (std::size_t medal = 0; medal < 3; ++medal) EXPECT_EQ(Shown(row->rankObjects[medal]), medal == i);
    EXPECT_EQ(Shown(row->rankText), i >= 3);
    // The number is written into the label for the first three places too, although a medal stands
    // there in its stead and the label is off.
    EXPECT_EQ(TextOf(row->rankText), std::to_string(i + 1));
  }
  // Row 1 is Bob, whose record was put with rankID 2; the badge follows that field and not the
  // row's index.
  EXPECT_EQ(SpriteOf(Row(1)->rankImage), "Badges/Mini/2");
  LeaderboardUserSample* own = parts_.playerRow;
  EXPECT_EQ(TextOf(own->rankText), "6");
  EXPECT_FALSE(Shown(own->perfectCountText));
  EXPECT_EQ(SpriteOf(own->background), "Leaderboard/Background/History");
  EXPECT_EQ(SpriteOf(own->scoreBG), "Leaderboard/Score/History");
  EXPECT_EQ(TextOf(page_->selectedGroupText), Translated("History"));
  EXPECT_FALSE(Shown(page_->perfectText));
  EXPECT_TRUE(Shown(page_->leagueText));
  for (const auto& badge : page_->badgeImages) EXPECT_FALSE(Shown(badge));
}

TEST_F(LeaderboardTest, TheBoardsTitleFollowsALanguageChangeWhileThePageIsEnabled) {
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  Open();
  const std::string rankName = database_->GetRankData(90, 0)->rankName;
  ASSERT_EQ(TextOf(page_->selectedGroupText), localization_->GetTranslatedText(rankName, 10));
  // No time is advanced between this change and the next check, so the title has to be rewritten
  // at once, without the board being fetched again.
  Fenra::PrefsHelper::SetSelectedLanguage(37);
  EXPECT_EQ(TextOf(page_->selectedGroupText), localization_->GetTranslatedText(rankName, 37));
  Press(&Fenra::LeaderboardTapMenu::OnClickHistory);
  ASSERT_EQ(TextOf(page_->selectedGroupText), localization_->GetTranslatedText("History", 37));
  // Guards the last check: if language 37 gave the same text as the key, the title would read
  // "History" whether or not it followed the change.
  ASSERT_NE(localization_->GetTranslatedText("History", 37), "History");
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  EXPECT_EQ(TextOf(page_->selectedGroupText), "History");
}

TEST_F(LeaderboardTest, APlayerWithoutAnEntryGetsOneAndIsShown) {
  // The scores 900 and 50 lie on both sides of the player's 90 points, so the new entry must come
  // in between, at rank 2. Its score is the popularity count from SetUp.
  fake_.PutLeaderboardRecord(board_, "a", 900, Meta("Ann", "3", 0, 0));
  fake_.PutLeaderboardRecord(board_, "b", 50, Meta("Bob", "4", 0, 0));
  Open();
  ExpectSettled();
  EXPECT_GE(fake_.CallCount("WriteLeaderboardRecord"), 1);
  // Asks the server and not the page, so an entry that was only drawn locally would not be enough.
  ASSERT_TRUE(fake_.FindRecord(board_, UserId()).has_value());
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Ann", "Ayla", "Bob"}));
  EXPECT_EQ(TextOf(parts_.playerRow->nameText), "Ayla");
  EXPECT_EQ(TextOf(parts_.playerRow->scoreText), "90");
  EXPECT_EQ(TextOf(parts_.playerRow->rankText), "2");
  // Having no entry yet is an ordinary state of a board and must not be reported as a lost
  // connection.
  EXPECT_EQ(connectionFailures_, 0);
}

TEST_F(LeaderboardTest, ABoardThatCannotBeReadShowsTheNoticeAndKeepsTheRows) {
  struct Case {
    const char* name;
    const char* method;
    int times;
  };
  // The read around the player is made to fail twice in a row, so that a second attempt at it
  // fails as well; for the top list one failure is enough.
  const Case cases[] = {{"the top list fails", "ListLeaderboardRecords", 1},
                        {"the player's entry cannot be read", "ListLeaderboardRecordsAroundOwner", 2}};
  fake_.PutLeaderboardRecord(board_, "a", 900, Meta("Ann", "3", 0, 0));
  fake_.PutLeaderboardRecord(board_, UserId(), 90, Meta("Ayla", "7", 0, 0));
  Open();
  ASSERT_EQ(ShownNames(), (std::vector<std::string>{"Ann", "Ayla"}));
  // This record must not reach the rows. If Hale appeared, a board that was only partly read would
  // have replaced the last good one.
  fake_.PutLeaderboardRecord("history", "h", 40, Meta("Hale", "1", 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter runs on through both cases, so each compares with the value it started from.
    const int failures = connectionFailures_;
    fake_.FailNext(c.method, Fake::ServerError(500, 13), c.times);
    // Called directly and not through Press, because the notice has to be seen while it is still
    // open. The event is raised after OnClickOk has closed it.
    parts_.tapMenu->OnClickHistory();
    host_.Advance(1.0);
    EXPECT_TRUE(notice_->IsShowing());
    EXPECT_EQ(connectionFailures_, failures) << "raised only once the notice has closed";
    notice_->OnClickOk();
    host_.Advance(2.0);
    EXPECT_FALSE(notice_->IsShowing());
    EXPECT_EQ(connectionFailures_, failures + 1);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Ann", "Ayla"})) << "the rows keep the last board";
    ExpectSettled();
  }
}

TEST_F(LeaderboardTest, AChangeThatThrowsGivesBackTheTabsAndTakesTheLoadingIndicatorAway) {
  fake_.PutLeaderboardRecord(board_, UserId(), 90, Meta("Ayla", "7", 0, 0));
  Open();
  UITestSupport::Trace trace;
  // The rows get a show animation that fails, so the change of tab breaks off after the board has
  // been asked for.
  Engine::Node* holder = parts_.samples->GetNode()->AddChild("Failing");
  auto* failing = holder->AddComponent<UITestSupport::TimedAnimation>(0.1f, &trace, "failing", true);
  parts_.samples->SetShowAnimations({failing});
  Press(&Fenra::LeaderboardTapMenu::OnClickScience);
  // ExpectSettled is not used, since it would also demand that the rows are showing; only the
  // flags that could leave the page locked are checked.
  EXPECT_TRUE(parts_.tapMenu->canClick);
  EXPECT_FALSE(parts_.loading->IsActive());
  EXPECT_FALSE(parts_.tapMenu->waitingAnimation);
}

TEST_F(LeaderboardTest, ABoardThatLoadsBeforeTheOldRowsHaveGoneStillEndsWithTheRowsInAndTheTabsFree) {
  fake_.PutLeaderboardRecord(board_, UserId(), 90, Meta("Ayla", "7", 0, 0));
  fake_.PutLeaderboardRecord("geography", "g", 70, Meta("Gül", "1", 0, 0));
  Open();
  UITestSupport::Trace trace;
  Engine::Node* holder = parts_.samples->GetNode()->AddChild("SlowHide");
  auto* slow = holder->AddComponent<UITestSupport::TimedAnimation>(1.5f, &trace, "slow hide");
  // Hiding the old rows now takes 1.5 seconds. After 1.0 second they are still leaving and the
  // tabs stay locked; by 3.0 seconds the change has ended.
  parts_.samples->SetHideAnimations({slow});
  parts_.tapMenu->OnClickGeography();
  host_.Advance(1.0);
  EXPECT_FALSE(parts_.tapMenu->canClick) << "the new board waits for the old rows to go";
  host_.Advance(2.0);
  EXPECT_EQ(slow->Ends(), 1);
  // No geography record was put for the player, so the page itself has to provide the entry that
  // follows Gül.
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Gül", "Ayla"}));
  ExpectSettled();
}

TEST_F(LeaderboardTest, RowsShowOtherClientsAvatarsInsideTheTableAndTheirNamesAsPlainText) {
  struct Case {
    const char* avatar;
    const char* name;
    const char* sprite;
    const char* shown;
  };
  // An avatar index is held between 0 and 17: 99 becomes 17 and -4 becomes 0, while text that is
  // no number gives 0. Tags are taken out of names, so a name made of one tag ends up empty, and
  // the 26 letters are cut to the first 14.
  const Case cases[] = {
      {"12", "Ann", "Avatars/Mini/12", "Ann"},
      {"99", "<color=red>Big</color> Boss", "Avatars/Mini/17", "Big Boss"},
      {"-4", "<sprite=1>", "Avatars/Mini/0", ""},
      {"seven", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Avatars/Mini/0", "ABCDEFGHIJKLMN"},
  };
  std::vector<Fenra::Classes::LeaderboardRecord> list;
  for (const Case& c : cases) {
    Fenra::Classes::LeaderboardRecord entry;
    entry.rank = static_cast<int>(list.size()) + 1;
    entry.score = 10;
    entry.meta.avatarIndex = c.avatar;
    entry.meta.username = c.name;
    list.push_back(entry);
  }
  Fenra::Classes::LeaderboardRecord player;
  player.rank = 9;
  // Must count as no number at all. Read as 1000 it would end at 17, and read up to the letter it
  // would give 1; the expected sprite is 0.
  player.meta.avatarIndex = "1e3";
  player.meta.username = "<b>Ayla</b>";
  page_->FillSamples(LeaderboardTab::Sports, list, player);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].avatar);
    EXPECT_EQ(SpriteOf(Row(i)->avatarImage), cases[i].sprite);
    EXPECT_EQ(TextOf(Row(i)->nameText), cases[i].shown);
  }
  EXPECT_EQ(SpriteOf(parts_.playerRow->avatarImage), "Avatars/Mini/0");
  EXPECT_EQ(TextOf(parts_.playerRow->nameText), "Ayla");
}

TEST_F(LeaderboardTest, AForcedHideOfTheLeftSideHidesThePageWhicheverSideShowedIt) {
  for (const bool isLeft : {false, true}) {
    SCOPED_TRACE(isLeft);
    Engine::Task<void> shown = page_->Show(isLeft);
    host_.Advance(1.0);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(parts_.content->IsActive());
    EXPECT_TRUE(page_->headerObject.Get()->ActiveInHierarchy());
    Engine::Task<void> hidden = page_->ForceHide();
    // One frame without any advance of the clock: a forced hide has to end at once and may not
    // wait for a hide animation.
    host_.Frame();
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(page_->isActive);
    EXPECT_FALSE(parts_.content->IsActive());
    EXPECT_FALSE(page_->GetNode()->ActiveInHierarchy());
  }
}

TEST_F(LeaderboardTest, EachOpeningSelectsTheCurrentTabAndFetchesItsBoardAgain) {
  fake_.PutLeaderboardRecord(board_, UserId(), 90, Meta("Ayla", "7", 0, 0));
  Open();
  Press(&Fenra::LeaderboardTapMenu::OnClickMovies);
  Engine::Task<void> hidden = page_->Hide(true);
  host_.Advance(1.0);
  ASSERT_TRUE(hidden.IsCompleted());
  EXPECT_FALSE(page_->isActive);
  // Drops the calls of the first opening and of the Movies tab, so the count below belongs to the
  // second opening alone.
  fake_.ClearCalls();
  Open();
  EXPECT_EQ(parts_.tapMenu->selectedTab, LeaderboardTab::Current);
  // Exactly one call: a board reused from before would give 0, and loading the Movies tab again
  // before going back to Current would give 2.
  EXPECT_EQ(fake_.CallCount("ListLeaderboardRecords"), 1);
  EXPECT_EQ(TextOf(page_->selectedGroupText), Translated(database_->GetRankData(90, 0)->rankName));
}

}  // namespace
