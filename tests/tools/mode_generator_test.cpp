/*
 * Checks the generator that turns a mode name into a skeleton of source files, from judging the
 * name through splitting the template text to writing the tree. Each test makes the repository's
 * assets the current resource store and hands the generator a temporary tree, so templates come
 * from one place and output lands in another. The refusal tests look at the tree afterwards as
 * well as at the returned flag, because a refused run must leave no part of a skeleton behind.
 */
#include "tools/mode_generator.h"

#include "engine/resource_store.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Fenra::Editor::ModeGenerator;

// A file that cannot be opened gives the empty string rather than an error, so a caller that needs
// the file to exist has to check for text.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file under the folder, relative to it.
std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // Folders are left out, so an empty folder does not show in the result. The generic form has
    // forward slashes on every platform, which the expected lists rely on.
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).generic_string());
  }
  // The iterator's order is unspecified; sorting makes two listings comparable with ==.
  std::sort(files.begin(), files.end());
  return files;
}

// The generator over the repository's templates, writing into an empty tree of the test's own.
class ModeGeneratorTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so assets_ is built before its address
  // is made current here. Declaring previous_ above assets_ would hand out a store that does not
  // exist yet.
  ModeGeneratorTest() : previous_(Engine::ResourceStore::SetCurrent(&assets_)) {}
  // The body runs before the members are destroyed, so the current store is switched back while
  // assets_ is still alive.
  ~ModeGeneratorTest() override { Engine::ResourceStore::SetCurrent(previous_); }

  TestSupport::CaptureLog log_;
  Engine::ResourceStore assets_{Engine::ResourceStore::DefaultRoot()};
  Engine::ResourceStore* previous_ = nullptr;
  TestSupport::TempDirectory tree_{"mode-tree"};
};

TEST_F(ModeGeneratorTest, NamesMustBeCapitalisedLettersAndDigitsAndNewToTheGameTheFrameAndTheTree) {
  // Both "Wheel" and "WHEEL" come down to this folder once lowered, so both count as taken.
  fs::create_directories(tree_ / "game/modes/wheel");
  // A class definition and a mere forward declaration both claim their name. Whole names are
  // compared: "HintButton" and "Hint" are refused, while "HintButtons" and "Hin" pass.
  std::ofstream(tree_ / "game/modes/hint_button.h") << "#pragma once\nclass HintButton : public Base {};\nclass Hint;\n";
  struct Case {
    const char* name;
    bool accepted;
  };
  // "GameMode" and "PlayCanvas" are refused although nothing in this test's tree declares them.
  const Case cases[] = {
      {"Quiz", true},   {"Quiz2", true},     {"Q", true},          {"", false},       {"quiz", false},
      {"2Quiz", false}, {"Quiz_Two", false}, {"Quiz-2", false},    {"Qu iz", false},  {"../Quiz", false},
      {"Main", false},  {"FastFame", false}, {"Wheel", false},     {"WHEEL", false},  {"Quiz/", false},
      {"GameMode", false}, {"PlayCanvas", false}, {"HintButton", false}, {"Hint", false}, {"HintButtons", true},
      {"Hin", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // CheckName answers with a value when it refuses and with none when it accepts, hence the
    // negation.
    EXPECT_EQ(!ModeGenerator::CheckName(c.name, tree_.Path()).has_value(), c.accepted);
  }
}

TEST_F(ModeGeneratorTest, SplitFilesCutsAtTheMarkersAndLowersPathsAndIncludes) {
  // Text before the first marker belongs to no file and is dropped.
  const auto files = ModeGenerator::SplitFiles(
      "ignored\n//// file: game/modes/Quiz/Game_Mode.h\n#include \"game/modes/Quiz/X.h\"\nnamespace Quiz {}\n"
      "//// file: B.cpp\n#include <Vector>\nint Quiz;");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].first, "game/modes/quiz/game_mode.h");
  // The quoted include is lowered along with the path, or it would miss the lowered file on a
  // case-sensitive disk. The namespace keeps its capital, and so does the angle-bracket include in
  // the second file.
  EXPECT_EQ(files[0].second, "#include \"game/modes/quiz/x.h\"\nnamespace Quiz {}\n");
  EXPECT_EQ(files[1].first, "b.cpp");
  EXPECT_EQ(files[1].second, "#include <Vector>\nint Quiz;");
}

TEST_F(ModeGeneratorTest, GenerateWritesTheSkeletonWithEveryMarkFilledAndSaysWhatIsLeft) {
  ModeGenerator::Result result;
  std::string error;
  ASSERT_TRUE(ModeGenerator::Generate("Quiz", tree_.Path(), result, error)) << error;
  // In sorted order, as Tree returns it. The comparison is exact, so a file added to the skeleton
  // needs its line here at its sorted place.
  const std::vector<std::string> expected = {
      "assets/levels/quiz/en/level_000.json",
      "game/modes/quiz/fail_canvas.cpp",
      "game/modes/quiz/fail_canvas.h",
      "game/modes/quiz/game_mode.cpp",
      "game/modes/quiz/game_mode.h",
      "game/modes/quiz/initial_canvas.cpp",
      "game/modes/quiz/initial_canvas.h",
      "game/modes/quiz/play_canvas.cpp",
      "game/modes/quiz/play_canvas.h",
      "game/modes/quiz/quiz_mode_prefab.cpp",
      "game/modes/quiz/quiz_mode_prefab.h",
      "game/modes/quiz/success_canvas.cpp",
      "game/modes/quiz/success_canvas.h",
      "tests/game/modes/quiz/quiz_mode_test.cpp",
  };
  EXPECT_EQ(Tree(tree_.Path()), expected);
  EXPECT_EQ(result.files.size(), expected.size());
  for (const std::string& file : expected) {
    SCOPED_TRACE(file);
    const std::string text = Read(tree_ / file);
    EXPECT_FALSE(text.empty());
    // The star is the templates' mark, so one left over means an unfilled place. It also means
    // that no generated file may contain a pointer declaration or a block comment.
    EXPECT_EQ(text.find('*'), std::string::npos);
    EXPECT_EQ(text.find("//// file:"), std::string::npos);
  }
  EXPECT_NE(Read(tree_ / "game/modes/quiz/game_mode.h").find("namespace Fenra::GameMode::Quiz {"), std::string::npos);
  // These lines are handed back as text, not written: the tree compared above holds no scene or
  // enumeration file.
  EXPECT_EQ(result.sceneLines,
            "#include \"game/modes/quiz/quiz_mode_prefab.h\"\n"
            "  GameMode::Quiz::BuildQuizMode(modes, ::Enums::GameMode::GameMode::Quiz);\n");
  // The new name goes last, which leaves the values of the modes before it unchanged.
  EXPECT_EQ(result.enumLines, "enum class GameMode {\nMain,\nDailyChallenge,\nFastFame,\nZazirAvEzi,\nQuiz\n};\n");
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(ModeGeneratorTest, AModeFolderThatExistsIsRefusedAndNothingIsWritten) {
  ModeGenerator::Result result;
  std::string error;
  ASSERT_TRUE(ModeGenerator::Generate("Quiz", tree_.Path(), result, error)) << error;
  const std::vector<std::string> before = Tree(tree_.Path());
  ModeGenerator::Result again;
  // Differs from the first name in case alone, so it leads to the same folder, game/modes/quiz.
  EXPECT_FALSE(ModeGenerator::Generate("QUIZ", tree_.Path(), again, error));
  EXPECT_NE(error.find("exists"), std::string::npos) << error;
  EXPECT_TRUE(again.files.empty());
  EXPECT_EQ(Tree(tree_.Path()), before);
}

TEST_F(ModeGeneratorTest, ALinkLeadingOutOfTheTreeIsRefusedAndNothingIsWritten) {
  TestSupport::TempDirectory outside("mode-outside");
  // Of the fourteen files just one, the mode's test, has its path through this link.
  fs::create_directory_symlink(outside.Path(), tree_ / "tests");
  ModeGenerator::Result result;
  std::string error;
  EXPECT_FALSE(ModeGenerator::Generate("Quiz", tree_.Path(), result, error));
  EXPECT_NE(error.find("outside the tree"), std::string::npos) << error;
  EXPECT_TRUE(Tree(outside.Path()).empty());
  // The refusal covers the whole skeleton: files whose own paths stay inside the tree are absent
  // too.
  EXPECT_FALSE(fs::exists(tree_ / "game"));
}

TEST_F(ModeGeneratorTest, AFileInTheWayIsRefusedAndNothingIsWritten) {
  // The mode's own folder does not exist here, so the refusal has to come from the level file that
  // is already in place.
  fs::create_directories(tree_ / "assets/levels/quiz/en");
  std::ofstream(tree_ / "assets/levels/quiz/en/level_000.json") << "{}";
  ModeGenerator::Result result;
  std::string error;
  EXPECT_FALSE(ModeGenerator::Generate("Quiz", tree_.Path(), result, error));
  EXPECT_NE(error.find("exists"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(tree_ / "game"));
  EXPECT_EQ(Read(tree_ / "assets/levels/quiz/en/level_000.json"), "{}");
}

TEST_F(ModeGeneratorTest, MissingTemplatesWriteNothing) {
  TestSupport::TempDirectory empty("no-templates");
  Engine::ResourceStore none(empty.Path());
  Engine::ResourceStore::SetCurrent(&none);
  ModeGenerator::Result result;
  std::string error;
  EXPECT_FALSE(ModeGenerator::Generate("Quiz", tree_.Path(), result, error));
  EXPECT_TRUE(log_.Contains("Template not found", Engine::LogLevel::Error));
  EXPECT_TRUE(Tree(tree_.Path()).empty());
  // Must run before `none` leaves scope, or the current store would point at a dead object. The
  // checks above are EXPECTs, so a failure still reaches this line; an ASSERT would return past
  // it.
  Engine::ResourceStore::SetCurrent(&assets_);
}

}  // namespace
