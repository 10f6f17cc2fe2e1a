/*
 * Checks that a row of marks and the counter holding them follow the wallet count of one item
 * type, and that the flying and hiding animations end in the right state. Tests write the count
 * through Items::SetCount, let host frames run, then read active flags and positions back from the
 * module. The count is never handed to the module directly, so it has to arrive through the
 * module's own updates, and a check made before the frames have run could still see the old state.
 */
#include "game/modes/main/double_point_module.h"

#include "engine/ui/rect_transform.h"
#include "game/data/item_extensions.h"
#include "game/modes/main/double_point_module_prefab.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::GameMode::Main::DoublePointModule;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

constexpr ItemType kUses = ItemType::Hint_Double_Point_Remaining_Usage;

class DoublePointTest : public ModeWidgetTests::WidgetFixture {
 protected:
  DoublePointTest() {
    module_ = Fenra::GameMode::Main::BuildDoublePointModule(canvas_);
    host_.Frame();
  }

  // Reads the flags in countObjects order, so a comparison shows which marks are up and not just
  // how many.
  std::vector<bool> MarksUp() const {
    std::vector<bool> up;
    for (const auto& mark : module_->countObjects) up.push_back(mark->GetNode()->ActiveSelf());
    return up;
  }
  bool CounterUp() const { return module_->parent->GetNode()->ActiveSelf(); }
  void Settle() { host_.Frames(40); }

  DoublePointModule* module_ = nullptr;
};

TEST_F(DoublePointTest, TheCounterFollowsTheWalletCount) {
  struct Case {
    int count;
    bool counter;
    std::vector<bool> marks;
  };
  // All cases run on one module, so the order matters: the count goes 3, 5, 1, 0, 7, which makes
  // marks go off as well as on. The 0 hides the counter and the 7 has to bring it back. Seven is
  // more than the five marks, so all five are up and the rest is not shown.
  const Case cases[] = {
      {3, true, {true, true, true, false, false}},  {5, true, {true, true, true, true, true}},
      {1, true, {true, false, false, false, false}}, {0, false, {false, false, false, false, false}},
      {7, true, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    Items::SetCount(kUses, c.count);
    Settle();
    EXPECT_EQ(CounterUp(), c.counter) << c.count;
    EXPECT_EQ(MarksUp(), c.marks) << c.count;
  }
}

TEST_F(DoublePointTest, AnInactiveCounterCatchesUpWhenItBecomesActive) {
  Items::SetCount(kUses, 2);
  Settle();
  module_->SetEnabled(false);
  Items::SetCount(kUses, 4);
  Settle();
  EXPECT_EQ(MarksUp(), (std::vector<bool>{true, true, false, false, false})) << "no updates while inactive";
  // No SetCount follows the enabling, so the module has to fetch the 4 written while it was
  // inactive.
  module_->SetEnabled(true);
  Settle();
  EXPECT_EQ(MarksUp(), (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(DoublePointTest, OtherItemTypesAreIgnored) {
  Items::SetCount(kUses, 2);
  Settle();
  module_->type = ItemType::Hint_Remove;  // the counter now counts another item
  Items::SetCount(kUses, 5);
  Settle();
  EXPECT_EQ(MarksUp(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(DoublePointTest, TheLastActiveMarkIsTheOneThatFlies) {
  Items::SetCount(kUses, 3);
  Settle();
  Engine::UI::RectTransform* last = module_->LastElementTransform();
  ASSERT_NE(last, nullptr);
  // With a count of 3, marks 0 to 2 are up, so the last one is at index 2.
  EXPECT_EQ(last->GetNode(), module_->countObjects[2]->GetNode());

  Engine::Node* targetNode = AddRect(canvas_, "Target", {100, 1500, 50, 50});
  const Engine::WeakRef<Engine::UI::RectTransform> target(Engine::UI::RectTransform::Of(targetNode));
  Engine::Task<void> flight = module_->PlayCountDecreaseAnimation(target);
  const Engine::UI::RectTransform* flyer = Engine::UI::RectTransform::Of(module_->onUseAnimation->GetNode());
  // No frame has run since the call, so the animation has to place the flyer on the last mark
  // before it first suspends.
  EXPECT_NEAR(flyer->Position().x, last->Position().x, 0.01);
  EXPECT_NEAR(flyer->Position().y, last->Position().y, 0.01);
  Finish(flight);
  EXPECT_NEAR(flyer->Position().x, target->Position().x, 0.01);
  EXPECT_NEAR(flyer->Position().y, target->Position().y, 0.01);
  Settle();
  EXPECT_FALSE(module_->onUseAnimation->IsActive()) << "the mark hides after landing";
}

TEST_F(DoublePointTest, HideTakesAShownCounterAwayAndPassesAHiddenOne) {
  Items::SetCount(kUses, 2);
  Settle();
  Engine::Task<void> hide = module_->Hide();
  Finish(hide);
  EXPECT_FALSE(CounterUp());
  Engine::Task<void> again = module_->Hide();
  // Checked without running a frame: hiding a hidden counter must return a task that is already
  // complete.
  EXPECT_TRUE(again.IsCompleted());
}

TEST_F(DoublePointTest, WithNoMarkUpThereIsNoLastMark) {
  Items::SetCount(kUses, 0);
  Settle();
  EXPECT_EQ(module_->LastElementTransform(), nullptr);
}

}  // namespace
