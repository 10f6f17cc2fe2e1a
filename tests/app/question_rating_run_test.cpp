// The question rating on the Main level-end screen of the real game, played by scripts after the
// tutorial level: a like answers with the glad message after the like character has played for
// 1500 ms; a dislike opens the answer report form, whose report (two reasons and a comment) is
// kept in reports.jsonl in the data directory.

#include "app/application.h"
#include "app/script_runner.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/skeletal_graphic.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kRate = "GameModes/MainGameMode/SuccessCanvas/Screen/RateModule";
constexpr const char* kForm = "LikeCanvas/Popup";

// The assets directory's parent serves as the source root: "/src/assets" gives "/src". Without the
// variable the tests must be started from the source root, or the tutorial script is not found.
std::filesystem::path SourceDir() {
  const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
  return assets != nullptr ? std::filesystem::path(assets).parent_path() : std::filesystem::current_path();
}

// A file that can't be read gives empty text, so a missing script fails at the search in
// ReachLevelEnd and a missing report file yields an empty report list.
std::string ReadText(const std::filesystem::path& file) { return Engine::ReadFile(file).value_or(""); }

class QuestionRatingRunTest : public ::testing::Test {
 protected:
  QuestionRatingRunTest() : dir_("question-rating") {
    App::Options options = AppTests::FreshHeadlessOptions(dir_.Path());
    options.offline = true;
    // A new player, led into the tutorial level, whom the later arrivals greet no further.
    AppTests::SeedReturningPlayer(dir_.Path(), *options.now, false);
    app_ = std::make_unique<App::Application>(options);
  }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
  }
  void TearDown() override { app_->Shutdown(); }

  // A fatal assertion returns only from this helper, so a test that must not go on after a failed
  // script has to check HasFatalFailure itself.
  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // The tutorial level up to its end screen, with the rating widget asking.
  void ReachLevelEnd() {
    const std::string tutorial = ReadText(SourceDir() / "tests/app/main_tutorial_level.script");
    // The last pick of the level and the twelve seconds after it. This text must match the script
    // file exactly, line break included.
    const std::string end = "tap-text Bird\nrun 12000\n";
    const std::size_t at = tutorial.find(end);
    ASSERT_NE(at, std::string::npos);
    // Adding the marker's own length keeps the pick and its wait; whatever the script does
    // afterwards is left out, so the end screen stays open.
    Run(tutorial.substr(0, at + end.size()));
  }

  Engine::Node* Find(const std::string& path) const { return app_->GetHost().Find(path); }
  // True only when the node exists and it and its ancestors are active. A path that leads nowhere
  // counts as hidden, so an expectation of false can't tell a hidden node from a missing one.
  bool Shown(const std::string& path) const {
    const Engine::Node* node = Find(path);
    return node != nullptr && node->ActiveInHierarchy();
  }
  const Engine::UI::SkeletalGraphic* Character(const char* name) const {
    const Engine::Node* node = Find(std::string(kRate) + "/" + name + "/Character");
    return node != nullptr ? node->GetComponent<Engine::UI::SkeletalGraphic>() : nullptr;
  }

  std::vector<nlohmann::json> Reports() const {
    std::vector<nlohmann::json> reports;
    std::istringstream lines(ReadText(dir_.Path() / "reports.jsonl"));
    // Parsing without exceptions turns a malformed line into a discarded value that still counts
    // as an entry, so the size check sees it.
    for (std::string line; std::getline(lines, line);) reports.push_back(nlohmann::json::parse(line, nullptr, false));
    return reports;
  }

  // Declared before app_, so the directory is destroyed after the application that works in it.
  TestSupport::TempDirectory dir_;
  std::unique_ptr<App::Application> app_;
};

TEST_F(QuestionRatingRunTest, ALikeShowsTheLikeCharacterFor1500MsThenTheGladMessage) {
  ReachLevelEnd();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Shown(std::string(kRate) + "/Header"));
  ASSERT_NE(Character("Like"), nullptr);
  EXPECT_TRUE(Character("Like")->Freeze());

  // 1300 ms is still short of the character's 1500 ms, so the header must remain; the next run
  // brings the total to 2800 ms, well past the change.
  Run(std::string("tap ") + kRate + "/Like\nrun 1300\n");
  EXPECT_FALSE(Character("Like")->Freeze()) << "the like character plays";
  EXPECT_EQ(Character("Like")->Current(0).clipName, "like");
  EXPECT_TRUE(Shown(std::string(kRate) + "/Header"));
  EXPECT_FALSE(Shown(std::string(kRate) + "/Glad"));
  Run("run 1500\n");
  EXPECT_TRUE(Shown(std::string(kRate) + "/Glad"));
  EXPECT_FALSE(Shown(std::string(kRate) + "/Header"));
  EXPECT_FALSE(Shown(kForm));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "reports.jsonl")) << "a like keeps nothing";
}

TEST_F(QuestionRatingRunTest, ADislikeOpensTheReportFormAndTheReportIsKeptInReportsJsonl) {
  ReachLevelEnd();
  if (HasFatalFailure()) return;
  Run(std::string("tap ") + kRate + "/Dislike\nrun 1300\n");
  EXPECT_FALSE(Shown(kForm)) << "the dislike character plays first";
  Run("run 1500\n");
  ASSERT_TRUE(Shown(kForm));
  EXPECT_TRUE(Shown(std::string(kForm) + "/Panel/Answers/Content/Row1"));

  const std::string row = std::string(kForm) + "/Panel/Answers/Content/Row2";
  // The row is opened before its reasons are tapped, and the comment field is tapped before the
  // typing so that it receives the text.
  Run("tap " + row + "/Head\nrun 1000\n"                   // open the second answer
      "tap " + row + "/Reasons/wrong\nrun 200\n"           //
      "tap " + row + "/Reasons/veryEasy\nrun 200\n"        //
      "tap " + std::string(kForm) + "/Panel/Comment\nrun 200\n"
      "type Cats are more than pets\nrun 200\n"
      "tap " + std::string(kForm) + "/Panel/SubmitButton\nrun 3000\n");
  EXPECT_FALSE(Shown(kForm));
  EXPECT_TRUE(Shown(std::string(kRate) + "/Thanks"));

  const std::vector<nlohmann::json> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  const nlohmann::json& report = reports[0];
  EXPECT_EQ(report["level"], 0);
  EXPECT_EQ(report["language"], 10);
  // The form lists more than one answer, but only the row with chosen reasons reaches the report.
  ASSERT_EQ(report["answers"].size(), 1u);
  EXPECT_EQ(report["answers"][0]["answer"], "Cat");
  // The two strings build a JSON array, whose comparison depends on order: the reasons must come
  // in the order they were tapped.
  EXPECT_EQ(report["answers"][0]["reasons"], (nlohmann::json{"wrong", "veryEasy"}));
  EXPECT_EQ(report["text"], "Cats are more than pets");
  EXPECT_TRUE(report["time"].is_string());

  // The claim still leads back to the main menu.
  Run("tap GameModes/MainGameMode/SuccessCanvas/Screen/ClaimButton\nrun 6000\nexpect-state Main\n");
}

}  // namespace
