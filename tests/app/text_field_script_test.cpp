// The script command "type" against a text field the test places over the running game's main menu.

#include "app/application.h"

#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/app/app_fixture.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The real game on its main menu (offline), with a canvas above everything it shows:
//   FieldTest/NameField (its label NameField/Label, a character limit of 12)   FieldTest/Elsewhere
class TextFieldScriptTest : public ::testing::Test {
 protected:
  TextFieldScriptTest() : options_(Offline(dir_.Path())), app_(options_) {}

  void SetUp() override {
    Engine::Input::Reset();
    std::string error;
    ASSERT_TRUE(app_.Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(app_));
    Engine::Host& host = app_.GetHost();
    host.Advance(0.5);

    // Above every canvas of the game.
    Engine::Node* canvas = UITestScene::AddCanvas(host, "FieldTest", 1000);
    Engine::Node* node = UITestScene::AddImage(canvas, "NameField", {140, 1100, 800, 140});
    field_ = node->AddComponent<Engine::UI::InputField>();
    field_->SetCharacterLimit(12);
    field_->SetTextComponent(UITestScene::AddStretched(node, "Label")->AddComponent<Engine::UI::Text>());
    changed_ = field_->OnValueChanged().Subscribe([this](const std::string& text) { changes_.push_back(text); });
    UITestScene::AddImage(canvas, "Elsewhere", {140, 700, 800, 140});
    host.Advance(1.0 / 60);
  }
  void TearDown() override { Engine::Input::Reset(); }

  static App::Options Offline(const std::filesystem::path& dir) {
    App::Options options = AppTests::HeadlessOptions(dir);
    options.offline = true;
    return options;
  }

  TestSupport::TempDirectory dir_{"app_text_field"};
  App::Options options_;
  App::Application app_;
  Engine::UI::InputField* field_ = nullptr;
  std::vector<std::string> changes_;
  Engine::Subscription changed_;
};

TEST_F(TextFieldScriptTest, ATappedFieldTakesTheTypedTextSpacesIncluded) {
  const auto result = AppTests::RunScript(app_, "tap FieldTest/NameField\ntype Ann Bell\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(field_->Text(), "Ann Bell");
  EXPECT_EQ(field_->TextComponent()->GetText(), "Ann Bell");
  EXPECT_EQ(changes_, std::vector<std::string>{"Ann Bell"}) << "one change for the whole line";

  // The rest of the line as it stands: the leading space is typed too, and the limit holds.
  const auto more = AppTests::RunScript(app_, "type  Jr. the Third\n");
  ASSERT_TRUE(more.ok) << more.message;
  EXPECT_EQ(field_->Text(), "Ann Bell Jr.");
  EXPECT_EQ(Engine::UI::InputField::Focused(), field_);
}

TEST_F(TextFieldScriptTest, TypeFailsWithItsReasonWhenNoFieldIsFocused) {
  struct Case {
    const char* what;
    const char* script;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"nothing tapped", "type Ann\n", "line 1: type: no text field is focused; tap one first"},
      {"the field left by a tap elsewhere", "tap FieldTest/NameField\ntap FieldTest/Elsewhere\ntype Ann\n",
       "line 3: type: no text field is focused; tap one first"},
      {"nothing to type", "tap FieldTest/NameField\ntype\n", "line 2: type: expected the text to type"},
  };
  for (const Case& c : cases) {
    const auto result = AppTests::RunScript(app_, c.script);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message, c.message) << c.what;
    EXPECT_EQ(field_->Text(), "") << c.what;
  }
}

}  // namespace
