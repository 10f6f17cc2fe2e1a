/*
 * Checks how the info popup registers itself as the shared instance and how Show hands over its
 * text. A recording subclass overrides Initialize and notes the text, whether the node was active
 * and how often the show animation had ended. That makes the order visible: activate the node,
 * play the show, then fill in the text.
 */
#include "game/popups/info_canvas.h"

#include "engine/node.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the popup was filled with, and whether the show had ended by then.
class RecordingInfoCanvas final : public Fenra::InfoCanvas {
 public:
  void Initialize(const std::string& text) override {
    texts.push_back(text);
    activeAtInitialize = GetNode()->ActiveInHierarchy();
    if (showAnimation != nullptr) showEndsAtInitialize = showAnimation->Ends();
  }

  std::vector<std::string> texts;
  bool activeAtInitialize = false;
  // Stays -1 when Initialize did not run or no animation was set, which keeps that case apart from
  // an animation that had not ended yet (0).
  int showEndsAtInitialize = -1;
  UITestSupport::TimedAnimation* showAnimation = nullptr;
};

class InfoCanvasTest : public UITestSupport::UIFixture {
 protected:
  InfoCanvasTest() {
    popupNode_ = AddFull(canvas_, "InfoCanvas");
    // Switched off before the component is added, so the popup registers as the instance without
    // having been active.
    popupNode_->SetActive(false);
    popup_ = popupNode_->AddComponent<RecordingInfoCanvas>();
  }

  Engine::Node* popupNode_ = nullptr;
  RecordingInfoCanvas* popup_ = nullptr;
};

TEST_F(InfoCanvasTest, TheFirstCreatedIsTheInstanceEvenWhileInactive) {
  EXPECT_EQ(Fenra::InfoCanvas::Instance(), popup_);
  AddFull(canvas_, "Another")->AddComponent<Fenra::InfoCanvas>();
  EXPECT_EQ(Fenra::InfoCanvas::Instance(), popup_);
  // Once the first popup is gone the instance is null, although the second one still exists: a
  // later popup does not take its place.
  Engine::Destroy(popupNode_);
  host_.Frame();
  EXPECT_EQ(Fenra::InfoCanvas::Instance(), nullptr);
}

TEST_F(InfoCanvasTest, ShowRunsTheElementShowThenInitializesWithTheText) {
  popup_->showAnimation = AddAnimation(popupNode_, "show", 0.3f);
  popup_->SetShowAnimations({Ref(popup_->showAnimation)});
  Engine::Task<void> shown = popup_->Show(std::string("Server maintenance"));
  // The node is active as soon as Show returns its task, while the text waits for the 0.3 s
  // animation.
  EXPECT_TRUE(popupNode_->ActiveSelf());
  EXPECT_TRUE(popup_->texts.empty()) << "filled only once the show has ended";
  ASSERT_TRUE(RunUntilDone(shown));
  EXPECT_EQ(popup_->texts, (std::vector<std::string>{"Server maintenance"}));
  EXPECT_TRUE(popup_->activeAtInitialize);
  EXPECT_EQ(popup_->showEndsAtInitialize, 1);
}

// The base class has nothing to fill in, so Show with a text must still complete and leave the
// node active.
TEST_F(InfoCanvasTest, ThePlainPopupShowsWithoutFillingAnything) {
  Engine::Node* node = AddFull(canvas_, "Plain");
  node->SetActive(false);
  auto* plain = node->AddComponent<Fenra::InfoCanvas>();
  Engine::Task<void> shown = plain->Show(std::string("text"));
  ASSERT_TRUE(RunUntilDone(shown));
  EXPECT_TRUE(node->ActiveSelf());
}

}  // namespace
