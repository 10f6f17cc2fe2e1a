/*
 * Builds a small canvas of overlapping buttons in a test host and drives it with script text, to
 * pin down how tap, tap-text, back and dump act and how they word their failures. Each test sends
 * a script through Run to a runner on which RegisterUiCommands has installed the commands, then
 * reads click counters, a key watcher, the result's message or a dumped JSON file. Counters add up
 * over all scripts of one test. Siblings added later lie on top, so the order in which the
 * constructor adds nodes is part of the test data.
 */
#include "app/script_runner.h"

#include "engine/component.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Rect;

// Counts the clicks that reach its node.
class ClickCounter final : public Engine::Component, public Engine::UI::IPointerClickHandler {
 public:
  void HandlePointerClick(const Engine::UI::PointerEventData& /*data*/) override { ++clicks; }
  int clicks = 0;
};

// Remembers whether the back key was down in a frame.
class BackKeyWatcher final : public Engine::Component {
 public:
  int framesWithBack = 0;

 protected:
  void Update() override {
    // Counts once per frame in which the press is reported, so a press that lasted two frames
    // would show as 2.
    if (Engine::Input::GetKeyDown(Engine::Key::Escape)) ++framesWithBack;
  }
};

// A small menu on a screen-filling canvas, driven through the script commands:
//   Menu/PlayButton     a button with the label "Play" (the label takes no hits itself)
//   Menu/Decor          an image that is not a raycast target
//   Menu/Hidden         an inactive button
//   Menu/ShopButton     a button with the label "Shop", covered by Menu/Cover
//   Menu/OkLow, OkHigh  two buttons labelled "OK" (OkHigh drawn later, so on top)
class UiCommandsTest : public ::testing::Test {
 protected:
  UiCommandsTest() {
    // The input state is shared by all tests in the process. It is cleared here and again in the
    // destructor, so that a key or touch left by one test can't reach the next.
    Engine::Input::Reset();
    Node* canvas = host_->CreateNode("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::GraphicRaycaster>();
    // The result is dropped: the call is made to give the canvas node a rectangle, which the dump
    // test expects at 1080 by 1920.
    Engine::UI::RectTransform::Of(canvas);
    Node* menu = canvas->AddChild("Menu");
    // Anchors from (0,0) to (1,1) with no offset stretch the menu over the whole canvas, so the
    // rectangles of its children can be read as canvas coordinates.
    Engine::UI::RectTransform::Of(menu)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    play_ = AddButton(menu, "PlayButton", {100, 100, 300, 120}, "Play");
    AddRect(menu, "Decor", {500, 100, 200, 100})->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
    hidden_ = AddButton(menu, "Hidden", {100, 400, 300, 120}, "Hidden");
    hidden_->GetNode()->SetActive(false);
    shop_ = AddButton(menu, "ShopButton", {100, 700, 300, 120}, "Shop");
    // Spans x 50 to 450 and y 650 to 950, which encloses the shop button (100 to 400, 700 to 820).
    // Being added after the button, it lies above it and takes the hit.
    AddRect(menu, "Cover", {50, 650, 400, 300});
    okLow_ = AddButton(menu, "OkLow", {600, 700, 300, 120}, "OK");
    okHigh_ = AddButton(menu, "OkHigh", {600, 1000, 300, 120}, "OK");
    // Each of these two covers encloses one OK button and ends at y 950, where the other begins,
    // so a test can block either button alone. Both start inactive.
    coverHigh_ = AddRect(menu, "CoverHigh", {550, 950, 400, 300});
    coverHigh_->SetActive(false);
    coverLow_ = AddRect(menu, "CoverLow", {550, 650, 400, 300});
    coverLow_->SetActive(false);
    // A second root node without a rectangle; the dump test looks for it at index 1 of the root
    // nodes.
    watcher_ = host_->CreateNode("Watcher")->AddComponent<BackKeyWatcher>();
    App::RegisterUiCommands(runner_, host_.Get());
    host_.Frame();
  }
  ~UiCommandsTest() override { Engine::Input::Reset(); }

  // Anchors and pivot are all (0,0), so x and y are the offset from the parent's corner and the
  // size is taken as given: {100, 100, 300, 120} comes back unchanged in the dump. The image is
  // what a tap can hit.
  Node* AddRect(Node* parent, const std::string& name, Rect rect) {
    Node* node = parent->AddChild(name);
    Engine::UI::RectTransform::Of(node)->Set({0, 0}, {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
    node->AddComponent<Engine::UI::Image>();
    return node;
  }

  // The label lets hits through, so a tap on the text lands on the button's own image and its
  // counter. The node owns the returned counter.
  ClickCounter* AddButton(Node* parent, const std::string& name, Rect rect, const std::string& label) {
    Node* node = AddRect(parent, name, rect);
    Node* labelNode = node->AddChild("Label");
    Engine::UI::RectTransform::Of(labelNode)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    labelNode->AddComponent<Engine::UI::Text>(label)->SetRaycastTarget(false);
    return node->AddComponent<ClickCounter>();
  }

  App::ScriptRunner::Result Run(const std::string& script) {
    std::istringstream in(script);
    return runner_.Run(in);
  }

  // Declared before the runner, so the runner and the commands bound to this host are destroyed
  // first.
  TestSupport::TestHost host_;
  App::ScriptRunner runner_;
  ClickCounter* play_ = nullptr;
  ClickCounter* hidden_ = nullptr;
  ClickCounter* shop_ = nullptr;
  ClickCounter* okLow_ = nullptr;
  ClickCounter* okHigh_ = nullptr;
  Node* coverHigh_ = nullptr;
  Node* coverLow_ = nullptr;
  BackKeyWatcher* watcher_ = nullptr;
};

TEST_F(UiCommandsTest, TapClicksTheNodeAtAPathAndRunsAFrame) {
  // Read after the constructor's own frame, so the difference below is the tap's frame alone.
  const auto frames = host_->FrameCount();
  const auto result = Run("tap Canvas/Menu/PlayButton\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(play_->clicks, 1);
  EXPECT_EQ(host_->FrameCount(), frames + 1);
}

TEST_F(UiCommandsTest, TapFailsWithTheReasonWhenTheNodeCannotBeReached) {
  struct Case {
    const char* path;
    // Parts that must all occur in the message; the wording between them is left free.
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"Canvas/Menu/Nowhere", {"no node at \"Canvas/Menu/Nowhere\""}},
      {"Canvas/Menu/Hidden", {"Canvas/Menu/Hidden", "inactive"}},
      {"Canvas/Menu/ShopButton", {"Canvas/Menu/ShopButton", "Canvas/Menu/Cover"}},
      {"Canvas/Menu/Decor", {"Canvas/Menu/Decor", "raycast target"}},
      {"Canvas/Menu/PlayButton/Label", {"Canvas/Menu/PlayButton/Label", "raycast target"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto result = Run(std::string("tap ") + c.path + "\n");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.starts_with("line 1: tap: ")) << result.message;
    for (const std::string& part : c.said) EXPECT_NE(result.message.find(part), std::string::npos) << result.message;
  }
  // Counts can't be negative, so a sum of 0 proves that neither button was clicked.
  EXPECT_EQ(hidden_->clicks + shop_->clicks, 0);
}

TEST_F(UiCommandsTest, TapTextTapsTheTopmostReachableLabel) {
  ASSERT_TRUE(Run("tap-text Play\n").ok);
  EXPECT_EQ(play_->clicks, 1) << "the label's own button takes the tap";

  ASSERT_TRUE(Run("tap-text OK\n").ok);
  EXPECT_EQ(okHigh_->clicks, 1) << "of two labels, the one drawn last";
  EXPECT_EQ(okLow_->clicks, 0);

  // With the upper button blocked, the same command must fall through to the lower one, while the
  // upper count stays at the 1 from before.
  coverHigh_->SetActive(true);
  ASSERT_TRUE(Run("tap-text OK\n").ok);
  EXPECT_EQ(okLow_->clicks, 1) << "a covered label is passed over for one that can be reached";
  EXPECT_EQ(okHigh_->clicks, 1);
}

TEST_F(UiCommandsTest, TapTextFailsSayingWhy) {
  coverHigh_->SetActive(true);
  coverLow_->SetActive(true);
  struct Case {
    const char* text;
    std::vector<std::string> said;
  };
  // The text "Hidden" does exist, but under an inactive button, so it gets the same answer as a
  // text that is nowhere.
  const Case cases[] = {
      {"Missing", {"no active node shows the text \"Missing\""}},
      {"Hidden", {"no active node shows the text \"Hidden\""}},
      {"Shop", {"\"Shop\" can be tapped", "'Canvas/Menu/ShopButton/Label' is covered", "'Canvas/Menu/Cover'"}},
      // The topmost of the two covered labels is the one explained.
      {"OK", {"\"OK\" can be tapped", "'Canvas/Menu/OkHigh/Label' is covered", "'Canvas/Menu/CoverHigh'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto result = Run(std::string("tap-text ") + c.text + "\n");
    EXPECT_FALSE(result.ok);
    for (const std::string& part : c.said) EXPECT_NE(result.message.find(part), std::string::npos) << result.message;
  }
  EXPECT_EQ(shop_->clicks + okLow_->clicks + okHigh_->clicks, 0);
}

TEST_F(UiCommandsTest, TapTextMatchesLabelsOfSeveralWords) {
  play_->GetNode()->Find("Label")->GetComponent<Engine::UI::Text>()->SetText("Play now");
  ASSERT_TRUE(Run("tap-text Play now\n").ok);
  EXPECT_EQ(play_->clicks, 1);
}

TEST_F(UiCommandsTest, BackPressesTheBackKeyForOneFrame) {
  ASSERT_TRUE(Run("back\n").ok);
  EXPECT_EQ(watcher_->framesWithBack, 1);
  // Three more frames show that the key was released and not held.
  host_.Frames(3);
  EXPECT_EQ(watcher_->framesWithBack, 1);
  EXPECT_FALSE(Run("back now\n").ok);
}

TEST_F(UiCommandsTest, DumpWritesTheTreeWithNamesTextsAndRectangles) {
  TestSupport::TempDirectory dir("dump");
  const auto file = dir / "tree.json";
  const auto result = Run("dump " + file.string() + "\n");
  ASSERT_TRUE(result.ok) << result.message;
  std::ifstream in(file);
  // With exceptions turned off, malformed JSON yields a discarded value, which the next line turns
  // into a plain test failure.
  const auto tree = nlohmann::ordered_json::parse(in, nullptr, false);
  ASSERT_FALSE(tree.is_discarded());

  const auto& canvas = tree.at("nodes").at(0);
  std::vector<std::string> keys;
  // The ordered JSON type keeps the order of the file, so this checks the order of the keys as
  // well as their names.
  for (const auto& item : canvas.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "path", "active", "rect", "children"}));
  EXPECT_EQ(canvas["name"], "Canvas");
  EXPECT_EQ(canvas["rect"], (nlohmann::ordered_json{{"x", 0}, {"y", 0}, {"width", 1080}, {"height", 1920}}));

  const auto& menu = canvas.at("children").at(0);
  auto child = [&menu](const std::string& name) {
    for (const auto& node : menu.at("children")) {
      if (node.at("name") == name) return node;
    }
    return nlohmann::ordered_json::object();
  };
  const auto play = child("PlayButton");
  EXPECT_EQ(play["path"], "Canvas/Menu/PlayButton");
  EXPECT_EQ(play["active"], true);
  EXPECT_EQ(play["rect"], (nlohmann::ordered_json{{"x", 100}, {"y", 100}, {"width", 300}, {"height", 120}}));
  ASSERT_TRUE(play.contains("children"));
  const auto& label = play.at("children").at(0);
  EXPECT_EQ(label["text"], "Play");
  // The label is stretched over its button, so both have the same rectangle in canvas coordinates.
  EXPECT_EQ(label["rect"], play["rect"]);
  const auto hidden = child("Hidden");
  // Compared as a whole: an inactive node is written without its rectangle and children, although
  // this one has a label below it.
  EXPECT_EQ(hidden, (nlohmann::ordered_json{{"name", "Hidden"}, {"path", "Canvas/Menu/Hidden"}, {"active", false}}));
  const auto& watcher = tree["nodes"].at(1);
  EXPECT_EQ(watcher["name"], "Watcher");
  EXPECT_FALSE(watcher.contains("rect")) << "a node without a rectangle has none in the dump";
}

TEST_F(UiCommandsTest, DumpFailsClearlyWhenTheFileCannotBeWritten) {
  TestSupport::TempDirectory dir("dump");
  // The parent folder does not exist, and the command must not create it to make the write
  // succeed.
  const auto file = dir / "no-such-folder" / "tree.json";
  const auto result = Run("dump " + file.string() + "\n");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("cannot write \"" + file.string() + "\""), std::string::npos) << result.message;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(Run("dump\n").ok);
}

}  // namespace
