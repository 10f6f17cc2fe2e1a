/*
 * Checks how the leaderboard's tab menu moves its selection and in which order it tells its owner.
 * A press starts a change that lasts several frames: the owner is told to hide the board, the new
 * button's Selected look pops, and then the owner is told which board to show. While this runs
 * waitingAnimation is true and further presses are dropped. The tests call the click handlers
 * directly and either stop in the middle of a change or let it settle.
 */
#include "game/menus/leaderboard/leaderboard_tap_menu.h"

#include "engine/node.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Fenra::LeaderboardTapMenu;
using Fenra::UI::Base::Button;
using State = Fenra::Enums::UI::State;

// Long enough that a change is still running after three frames, and short enough to be over
// within Settle().
constexpr float kSelectSeconds = 0.2f;

// The tab menu with six buttons whose Selected look pops for kSelectSeconds (waited for), and
// handlers that record what the owner is told.
class LeaderboardTapMenuTest : public UITestSupport::UIFixture {
 protected:
  LeaderboardTapMenuTest() {
    Engine::Node* node = AddFull(canvas_, "Tabs");
    menu_ = node->AddComponent<LeaderboardTapMenu>();
    // Pointers to members let one loop fill all six fields. Their order matches the tabs in
    // States() and the index that SelectedAt() takes.
    const std::array<Engine::WeakRef<Button> LeaderboardTapMenu::*, 6> fields = {
        &LeaderboardTapMenu::currentRankButton, &LeaderboardTapMenu::historyButton,
        &LeaderboardTapMenu::scienceButton,     &LeaderboardTapMenu::geographyButton,
        &LeaderboardTapMenu::moviesButton,      &LeaderboardTapMenu::sportsButton};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      Engine::Node* tab = AddFull(node, "Tab" + std::to_string(i));
      auto* button = tab->AddComponent<Button>();
      Button::ButtonState active;
      active.state = State::Active;
      Button::ButtonState selected;
      selected.state = State::Selected;
      // Makes the change wait for the pop. Without it the checks made during a change would have
      // no animation to catch.
      selected.waitAnimationForTaskComplete = true;
      selected.onEnableAnimations = {Ref(AddAnimation(tab, "select" + std::to_string(i), kSelectSeconds))};
      button->SetStates({active, selected});
      menu_->*fields[i] = button;
    }
    host_.Frame();
  }

  // Kept out of the constructor so that a test can also run the menu with no handlers set.
  void Listen() {
    menu_->onHideTab = [this] { told_.push_back("hide"); };
    // Records the tab's enum value, which is not its position in States(): Movies is at position 4
    // but is told as "show 3".
    menu_->onShowTab = [this](LeaderboardTab tab) { told_.push_back("show " + std::to_string(static_cast<int>(tab))); };
  }
  // Lets a change run to its end.
  void Settle() { host_.Advance(1.0); }
  std::vector<State> States() const {
    std::vector<State> states;
    for (LeaderboardTab tab : {LeaderboardTab::Current, LeaderboardTab::History, LeaderboardTab::Science,
                               LeaderboardTab::Geography, LeaderboardTab::Movies, LeaderboardTab::Sports}) {
      states.push_back(menu_->ButtonOf(tab)->State());
    }
    return states;
  }
  static std::vector<State> SelectedAt(std::size_t index) {
    std::vector<State> states(6, State::Active);
    states[index] = State::Selected;
    return states;
  }

  LeaderboardTapMenu* menu_ = nullptr;
  std::vector<std::string> told_;
};

TEST_F(LeaderboardTapMenuTest, APressMovesTheSelectionAndTellsTheOwnerToHideThenShowTheBoard) {
  Listen();
  menu_->OnClickCurrentRank();
  EXPECT_TRUE(menu_->waitingAnimation);
  // The hide message arrives within the press itself, before a frame has run.
  EXPECT_EQ(told_, std::vector<std::string>{"hide"});
  Settle();
  EXPECT_EQ(States(), SelectedAt(0));

  menu_->OnClickMovies();
  host_.Frame();
  EXPECT_TRUE(menu_->waitingAnimation) << "the new look is still popping";
  // The three messages are "hide" and "show 0" from the first change and "hide" from the second,
  // whose "show 3" is still to come.
  EXPECT_EQ(told_.size(), 3u) << "the owner hears of the new board only after the pop";
  Settle();
  EXPECT_FALSE(menu_->waitingAnimation);
  EXPECT_EQ(menu_->selectedTab, LeaderboardTab::Movies);
  EXPECT_EQ(States(), SelectedAt(4));
  EXPECT_EQ(told_, (std::vector<std::string>{"hide", "show 0", "hide", "show 3"}));
}

TEST_F(LeaderboardTapMenuTest, WithoutHandlersAPressOnlyMovesTheSelectedLook) {
  menu_->OnClickScience();
  Settle();
  menu_->OnClickGeography();
  Settle();
  EXPECT_EQ(menu_->selectedTab, LeaderboardTab::Geography);
  EXPECT_EQ(States(), SelectedAt(3));
}

TEST_F(LeaderboardTapMenuTest, ASecondPressDuringAChangeIsIgnored) {
  Listen();
  menu_->OnClickHistory();
  // Three frames land inside the 0.2 second pop, so both presses below meet a running change. They
  // are dropped and not queued, as the single hide and show at the end prove.
  host_.Frames(3);
  ASSERT_TRUE(menu_->waitingAnimation);
  menu_->OnClickSports();
  menu_->OnClickHistory();
  Settle();
  EXPECT_EQ(menu_->selectedTab, LeaderboardTab::History);
  EXPECT_EQ(States(), SelectedAt(1));
  EXPECT_EQ(told_, (std::vector<std::string>{"hide", "show 1"}));
}

TEST_F(LeaderboardTapMenuTest, APressWhileClicksAreHeldChangesNothing) {
  Listen();
  menu_->OnClickHistory();
  Settle();
  told_.clear();
  // Unlike a running change, this flag is set from outside. The press must then not even start a
  // change, so the owner hears nothing.
  menu_->canClick = false;
  menu_->OnClickScience();
  Settle();
  EXPECT_FALSE(menu_->waitingAnimation);
  EXPECT_EQ(menu_->selectedTab, LeaderboardTab::History);
  EXPECT_EQ(States(), SelectedAt(1));
  EXPECT_TRUE(told_.empty());
}

TEST_F(LeaderboardTapMenuTest, PressingTheSelectedTabRunsTheWholeChangeAgain) {
  Listen();
  menu_->OnClickSports();
  Settle();
  told_.clear();
  // The trace is not cleared like told_, so its size before the press is the mark against which a
  // new pop shows.
  const int pops = static_cast<int>(trace_.size());
  menu_->OnClickSports();
  host_.Frame();
  EXPECT_EQ(menu_->ButtonOf(LeaderboardTab::Sports)->State(), State::Active) << "the look goes off first";
  Settle();
  EXPECT_EQ(States(), SelectedAt(5));
  EXPECT_EQ(told_, (std::vector<std::string>{"hide", "show 4"}));
  EXPECT_GT(static_cast<int>(trace_.size()), pops) << "the selected look played again";
}

}  // namespace
