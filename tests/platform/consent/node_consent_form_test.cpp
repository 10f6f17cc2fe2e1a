/*
 * Shows the consent forms as nodes above a game screen that has a button of its own, and answers
 * them by tapping screen positions. The game button's click count tells whether a form took a tap
 * or let it through. Nodes that were destroyed or hidden are counted only after another frame has
 * run.
 */
#include "platform/consent/node_consent_form.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/platform/game_screen_under.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Engine::Node;
using Form = Platform::NodeConsentForm::Form;
using Answer = Platform::NodeConsentForm::Answer;
using Platform::NodeConsentForm;

// The forms over the game's own screen.
class NodeConsentFormTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the frame already includes the game screen and
  // the form's root node.
  NodeConsentFormTest() { host_.Frame(); }

  void TapCenterOf(const Node* node) {
    host_->Events().Tap(node->GetComponent<Engine::UI::RectTransform>()->WorldRect().Center());
  }

  // Counts the direct children of the scene root by name, because Find gives a single node and
  // could not show that there are two.
  int TopLevelNodes() {
    int count = 0;
    for (const Node* node : host_->SceneRoot().Children()) count += node->Name() == NodeConsentForm::kRootName ? 1 : 0;
    return count;
  }

  // The order matters: the game screen and the forms are both made on the host, so it comes first
  // and is destroyed last.
  TestSupport::TestHost host_;
  PlatformTests::ClickCounter* gameButton_ = PlatformTests::AddGameScreen(host_.Get());
  NodeConsentForm form_{host_.Get()};
};

TEST_F(NodeConsentFormTest, EachButtonAnswersOnceAndTheFormGoes) {
  const struct {
    Form form;
    const char* path;
    Answer answer;
  } cases[] = {
      {Form::Consent, "ConsentForm/Panel/AcceptButton", Answer::Accepted},
      {Form::Consent, "ConsentForm/Panel/CloseButton", Answer::Closed},
      {Form::PrivacyOptions, "ConsentForm/PrivacyOptions/AcceptButton", Answer::Accepted},
      {Form::PrivacyOptions, "ConsentForm/PrivacyOptions/CloseButton", Answer::Closed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<Answer> answers;
    ASSERT_TRUE(form_.Show(c.form, [&answers](Answer answer) { answers.push_back(answer); }));
    Node* button = host_->Find(c.path);
    ASSERT_NE(button, nullptr);
    TapCenterOf(button);
    EXPECT_EQ(answers, std::vector<Answer>{c.answer});
    EXPECT_EQ(form_.FormNode(c.form), nullptr);
    TapCenterOf(button);  // gone: the tap reaches the game
    EXPECT_EQ(answers.size(), 1u);
    host_.Frame();
  }
  // One click for each of the four cases: the first tap went to the form's button and only the
  // second, after the form had gone, reached the game.
  EXPECT_EQ(gameButton_->clicks, 4);
}

TEST_F(NodeConsentFormTest, AShownFormCoversTheGameAndShowsOnlyOnce) {
  ASSERT_TRUE(form_.Show(Form::Consent, {}));
  EXPECT_FALSE(form_.Show(Form::Consent, {})) << "already showing";
  Node* panel = form_.FormNode(Form::Consent);
  ASSERT_NE(panel, nullptr);
  // The panel fills the whole screen, which leaves no gap where a tap could reach the game.
  EXPECT_EQ(panel->GetComponent<Engine::UI::RectTransform>()->WorldRect(), Engine::UI::Canvas::ScreenRect());
  const Node* title = panel->FindChild(NodeConsentForm::kTitleName);
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->GetComponent<Engine::UI::Text>()->GetText().empty());
  // The title is no button, so this tap shows that the panel stops taps between its controls too.
  TapCenterOf(panel->FindChild(NodeConsentForm::kTitleName));
  EXPECT_EQ(gameButton_->clicks, 0) << "the panel takes the taps";
  EXPECT_TRUE(host_->Find(NodeConsentForm::kRootName)->DontDestroyOnLoad());

  form_.Hide(Form::Consent);
  host_.Frame();
  EXPECT_EQ(form_.FormNode(Form::Consent), nullptr);
  EXPECT_TRUE(form_.Show(Form::Consent, {})) << "shows again once hidden";
}

TEST_F(NodeConsentFormTest, TheTopLevelNodeIsMadeAgainWhenDestroyedAndGoesWithTheScreen) {
  // Takes the root away behind the form's back; the next Show has to notice and make it again.
  host_->Destroy(host_->Find(NodeConsentForm::kRootName));
  host_.Frame();
  ASSERT_EQ(TopLevelNodes(), 0);
  ASSERT_TRUE(form_.Show(Form::PrivacyOptions, {}));
  EXPECT_NE(host_->Find("ConsentForm/PrivacyOptions"), nullptr);
  EXPECT_EQ(TopLevelNodes(), 1);
  // A second screen on the same host brings its own root under the same name, so destroying it
  // must remove that node and not the first one it finds by name.
  auto other = std::make_unique<NodeConsentForm>(host_.Get());
  EXPECT_EQ(TopLevelNodes(), 2);
  other.reset();
  host_.Frame();
  EXPECT_EQ(TopLevelNodes(), 1);
  EXPECT_NE(form_.FormNode(Form::PrivacyOptions), nullptr) << "the other screen's node went, not this one";
}

}  // namespace
