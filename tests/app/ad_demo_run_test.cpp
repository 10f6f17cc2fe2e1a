/*
 * Drives the ad demo scene with a script and checks the popup it leaves, then checks how the
 * command line picks the first scene. The scripted run writes its node tree to a file, which the
 * test reads back and searches by path. The option cases call the parser alone and start no
 * application.
 */
#include "app/application.h"
#include "app/options.h"

#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using AppTests::FindDumped;

// A headless run that starts with the ad demo: the loader hands over to the demo scene, and with
// the device offline the rewarded button's answer shows in the message popup.
TEST(AdDemoRunTest, TheRewardedButtonShowsItsResultInThePopup) {
  TestSupport::TempDirectory dir("ad-demo");
  App::Options options = AppTests::FreshHeadlessOptions(dir.Path());
  options.scene = "ad-demo";
  options.offline = true;
  App::Application app(options);
  std::string error;
  ASSERT_TRUE(app.Start(error)) << error;
  const auto dump = dir / "demo.json";
  // Run lengths are in milliseconds: the first 500 give the loader time to hand over before the
  // tap, the second 500 give the popup time to open before the dump.
  const App::ScriptRunner::Result result =
      AppTests::RunScript(app, "run 500\ntap-text Rewarded\nrun 500\ndump " + dump.string() + "\n");
  ASSERT_TRUE(result.ok) << result.message;

  std::ifstream in(dump);
  // With exceptions off, a missing or broken dump parses to a discarded value, which contains no
  // nodes, so the next check fails instead of the parse throwing.
  const nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(tree.contains("nodes"));
  const nlohmann::json* content = FindDumped(tree["nodes"], "InformationPopup/Content");
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->value("active", false));
  const nlohmann::json* message = FindDumped(tree["nodes"], "InformationPopup/Content/Panel/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->value("text", ""), "FailedToLoad");
  const nlohmann::json* button = FindDumped(tree["nodes"], "InformationPopup/Content/Panel/Button/Label");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->value("text", ""), "Ok");
  app.Shutdown();
}

TEST(SceneOptionTest, NamesTheFirstSceneAndRejectsAnUnknownOneListingTheKnown) {
  std::string message;
  int code = -1;
  const char* plain[] = {"tallyquest"};
  auto options = App::ParseOptions(1, plain, message, code);
  ASSERT_TRUE(options.has_value()) << message;
  EXPECT_EQ(options->scene, "game");

  const char* demo[] = {"tallyquest", "--scene", "ad-demo", "--headless", "--frames", "10"};
  options = App::ParseOptions(static_cast<int>(std::size(demo)), demo, message, code);
  ASSERT_TRUE(options.has_value()) << message;
  EXPECT_EQ(options->scene, "ad-demo");

  const char* unknown[] = {"tallyquest", "--scene", "credits"};
  EXPECT_FALSE(App::ParseOptions(static_cast<int>(std::size(unknown)), unknown, message, code).has_value());
  // The code began at -1, so a 2 can only have been written by a parse call.
  EXPECT_EQ(code, 2);
  EXPECT_NE(message.find("\"credits\""), std::string::npos) << message;
  EXPECT_NE(message.find("game, ad-demo"), std::string::npos) << message;

  // Headless without a script the game's start-up ends at the main menu; the demo has no such end.
  const char* endless[] = {"tallyquest", "--scene", "ad-demo", "--headless"};
  // The earlier demo case has the same scene and headless flag but is accepted because --frames 10
  // bounds the run; without that bound this one is refused.
  EXPECT_FALSE(App::ParseOptions(static_cast<int>(std::size(endless)), endless, message, code).has_value());
  EXPECT_NE(message.find("--script or --frames"), std::string::npos) << message;
}

}  // namespace
