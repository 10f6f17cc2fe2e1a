/*
 * Presses a booster button and checks what is spent, what is reported and what is drawn. The
 * button's state and the owned count of its item together decide what a press does. Build turns
 * the button's callbacks into trace_ entries, so a test can compare the whole sequence of a press
 * with one list. The counts are read and written through Items, and a change made there also
 * redraws the button's labels.
 */
#include "game/modes/hint_button.h"

#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/modes/hint_button_prefab.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Fenra::GameMode::HintButton;
using UIState = Fenra::Enums::UI::State;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

class HintButtonTest : public ModeWidgetTests::WidgetFixture {
 protected:
  HintButtonTest() {
    remote_ = host_->CreateNode("RemoteConfig")->AddComponent<Fenra::RemoteConfigManager>();
    // The Items calls are given no database, so this component is created before the first of
    // them.
    host_->CreateNode("Database")->AddComponent<Fenra::Database::Database>();
  }

  HintButton* Build(ItemType type) {
    HintButton* button = Fenra::GameMode::BuildHintButton(canvas_, type);
    // The callback and the event below are recorded under different names, which lets the tests
    // check that onUse comes before onUseEvent.
    button->onUse = [this](ItemType used) { trace_.push_back("onUse " + std::string(ToString(used))); };
    button->onUseEvent.AddListener([this](ItemType used) { trace_.push_back("onUseEvent " + std::string(ToString(used))); });
    button->openPurchase = [this](ItemType wanted) { trace_.push_back("buy " + std::string(ToString(wanted))); };
    button->hideTutorial = [this](const std::string& id) { trace_.push_back("hide " + id); };
    return button;
  }

  void SetState(HintButton* button, UIState state) {
    // Run to its end here, so a press that follows meets a button that has settled in the new
    // state.
    Engine::Task<void> change = button->SetState(state, false);
    Finish(change);
  }

  static std::string CountText(HintButton* button) {
    return button->GetNode()->Find("Content/CountBadge/Count")->GetComponent<Engine::UI::Text>()->GetText();
  }
  static std::string PriceText(HintButton* button) {
    return button->GetNode()->Find("Content/PriceTag/Price")->GetComponent<Engine::UI::Text>()->GetText();
  }
  // An empty list counts as not up, so a button built without these elements cannot pass. Only the
  // node's own flag is read, not that of its parents.
  static bool Up(const std::vector<Engine::WeakRef<Engine::Node>>& list) {
    bool all = true;
    for (const auto& node : list) all = all && node->ActiveSelf();
    return all && !list.empty();
  }
  // True when not a single node is up, which includes an empty list. It is not the opposite of Up:
  // with one of two nodes active, both are false.
  static bool Down(const std::vector<Engine::WeakRef<Engine::Node>>& list) {
    for (const auto& node : list) {
      if (node->ActiveSelf()) return false;
    }
    return true;
  }

  void Press() {
    // The tap goes through the event system instead of calling the button, so the button must
    // really be hit at this point. The frames after it let the press play out.
    host_->Events().Tap({540, 960});
    host_.Frames(20);
  }

  Fenra::RemoteConfigManager* remote_ = nullptr;
};

TEST_F(HintButtonTest, EachButtonClassCountsItsOwnItem) {
  const ItemType types[] = {ItemType::Hint_Remove, ItemType::Hint_Double_Point, ItemType::Hint_Extra_Move,
                            ItemType::Hint_Fifty_Fifty};
  for (ItemType type : types) {
    HintButton* button = Fenra::GameMode::BuildHintButton(canvas_, type);
    EXPECT_EQ(button->Type(), type);
  }
}

TEST_F(HintButtonTest, APressActsByStateAndOwnedCount) {
  struct Case {
    UIState state;
    int owned;
    int ownedAfter;
    std::vector<std::string> trace;
  };
  // A press on an active button first closes the first tutorial step of all four boosters,
  // whichever item the button has.
  const std::vector<std::string> hides = {"hide hint_remove_step_1", "hide hint_double_step_1",
                                          "hide hint_extra_step_1", "hide hint_fifty_fifty_step_1"};
  auto with = [&hides](std::vector<std::string> tail) {
    std::vector<std::string> all = hides;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  // One owned item is used and leaves 0. With 0 or a negative count the press asks to buy and
  // leaves the count as it was, -2 included. In Passive and Selected it does nothing, not even
  // closing the tutorial steps.
  const Case cases[] = {
      {UIState::Active, 3, 2, with({"onUse Hint_Remove", "onUseEvent Hint_Remove"})},
      {UIState::Active, 1, 0, with({"onUse Hint_Remove", "onUseEvent Hint_Remove"})},
      {UIState::Active, 0, 0, with({"buy Hint_Remove"})},
      {UIState::Active, -2, -2, with({"buy Hint_Remove"})},
      {UIState::Passive, 3, 3, {}},
      {UIState::Selected, 3, 3, {}},
  };
  HintButton* button = Build(ItemType::Hint_Remove);
  for (const Case& c : cases) {
    Items::SetCount(ItemType::Hint_Remove, c.owned);
    SetState(button, c.state);
    // Drops entries from setting up the case and from the press before it.
    trace_.clear();
    Press();
    EXPECT_EQ(Items::Count(ItemType::Hint_Remove), c.ownedAfter) << static_cast<int>(c.state) << " " << c.owned;
    EXPECT_EQ(trace_, c.trace) << static_cast<int>(c.state) << " " << c.owned;
  }
}

TEST_F(HintButtonTest, TheLabelsAndListsFollowTheOwnedCount) {
  struct Case {
    int owned;
    bool zeroUp;
  };
  // The step from 0 to 4 checks that the lists also switch back.
  const Case cases[] = {{3, false}, {1, false}, {0, true}, {4, false}};
  HintButton* button = Build(ItemType::Hint_Double_Point);
  SetState(button, UIState::Active);
  for (const Case& c : cases) {
    Items::SetCount(ItemType::Hint_Double_Point, c.owned);
    EXPECT_EQ(CountText(button), std::to_string(c.owned));
    EXPECT_EQ(Up(button->onCountZeroElements), c.zeroUp) << c.owned;
    EXPECT_EQ(Down(button->onCountNotZeroElements), c.zeroUp) << c.owned;
    // Needed besides the check above: a list that is not fully down could still be only partly up.
    EXPECT_EQ(Up(button->onCountNotZeroElements), !c.zeroUp) << c.owned;
  }
}

TEST_F(HintButtonTest, UsingTheLastOneShowsThePriceTag) {
  HintButton* button = Build(ItemType::Hint_Remove);
  // The count changes after the button is built, so the label must follow the wallet and not the
  // value it was built with.
  Items::SetCount(ItemType::Hint_Remove, 1);
  SetState(button, UIState::Active);
  EXPECT_TRUE(Up(button->onCountNotZeroElements));
  Press();
  EXPECT_EQ(CountText(button), "0");
  EXPECT_TRUE(Up(button->onCountZeroElements));
  EXPECT_TRUE(Down(button->onCountNotZeroElements));
}

TEST_F(HintButtonTest, ThePriceIsTheSinglePriceOfTheRemoteText) {
  // Set before the button is built, as the label is drawn from it. The text holds three numbers
  // and the label shows the first, 35.
  remote_->FiftyFifty_Booster_Price = "35,150,300";
  HintButton* button = Build(ItemType::Hint_Fifty_Fifty);
  SetState(button, UIState::Active);
  EXPECT_EQ(PriceText(button), "35");
}

TEST_F(HintButtonTest, AWalletChangeOfAnotherItemDoesNotRedraw) {
  HintButton* button = Build(ItemType::Hint_Remove);
  Items::SetCount(ItemType::Hint_Remove, 2);
  SetState(button, UIState::Active);
  // A redraw would overwrite this text, so it stays only as long as none happens.
  button->GetNode()->Find("Content/CountBadge/Count")->GetComponent<Engine::UI::Text>()->SetText("marker");
  Items::Add(ItemType::Coin, 5);
  Items::Add(ItemType::Hint_Double_Point, 1);
  EXPECT_EQ(CountText(button), "marker");
  // The button's own item does redraw: 2 owned and 1 added give 3.
  Items::Add(ItemType::Hint_Remove, 1);
  EXPECT_EQ(CountText(button), "3");
}

TEST_F(HintButtonTest, HiddenTakesBothListsAway) {
  HintButton* button = Build(ItemType::Hint_Extra_Move);
  Items::SetCount(ItemType::Hint_Extra_Move, 0);
  SetState(button, UIState::Active);
  // Makes sure that one list was up, so that the checks after the change to Hidden mean something.
  ASSERT_TRUE(Up(button->onCountZeroElements));
  SetState(button, UIState::Hidden);
  EXPECT_TRUE(Down(button->onCountZeroElements));
  EXPECT_TRUE(Down(button->onCountNotZeroElements));
}

TEST_F(HintButtonTest, ABoosterThatCannotApplyCostsNothing) {
  HintButton* button = Build(ItemType::Hint_Remove);
  // Stays empty if the button never asks, so the check below also proves that canApply was called
  // with the button's item.
  std::optional<ItemType> asked;
  button->canApply = [&asked](ItemType type) {
    asked = type;
    return false;
  };
  Items::SetCount(ItemType::Hint_Remove, 2);
  SetState(button, UIState::Active);
  trace_.clear();
  Press();
  EXPECT_EQ(asked, ItemType::Hint_Remove);
  EXPECT_EQ(Items::Count(ItemType::Hint_Remove), 2);
  // The four entries are the closed tutorial steps; a use or a purchase would add more.
  EXPECT_EQ(trace_.size(), 4U) << "only the tutorial steps were closed";
}

TEST_F(HintButtonTest, WithoutAPurchasePopupAPressLogsAndSpendsNothing) {
  // Built without the fixture's Build, so openPurchase is not set.
  HintButton* button = Fenra::GameMode::BuildHintButton(canvas_, ItemType::Hint_Remove);
  Items::SetCount(ItemType::Hint_Remove, 0);
  SetState(button, UIState::Active);
  Press();
  EXPECT_TRUE(log.Contains("there is no purchase popup", Engine::LogLevel::Error));
  EXPECT_EQ(Items::Count(ItemType::Hint_Remove), 0);
}

}  // namespace
