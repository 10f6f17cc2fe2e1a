/*
 * Checks the generators that fill a template's star marks with a name, and the helpers that list
 * or search the enumerations. Fixture tests write small templates under a temporary assets root
 * and make it the current resource store, so the expected texts do not depend on the repository's
 * templates. A parameterised suite puts each single-name generator through the same checks, while
 * the tests of the enumeration helpers alone need neither store nor files.
 */
#include "tools/script_templates.h"

#include "engine/resource_store.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace {

using Fenra::Editor::ScriptTemplates;
using Mode = Enums::GameMode::GameMode;

// The templates of an assets root of the test's own making.
class ScriptTemplatesTest : public ::testing::Test {
 protected:
  // root_, store_ and previous_ are declared in the order they depend on each other: the store
  // takes the root's path, and it must exist before it is made current. The folder is made here
  // because opening a file for writing does not create its parent.
  ScriptTemplatesTest() : previous_(Engine::ResourceStore::SetCurrent(&store_)) {
    std::filesystem::create_directories(root_ / "templates");
  }
  ~ScriptTemplatesTest() override { Engine::ResourceStore::SetCurrent(previous_); }

  // Takes the bare name: "gamemode" becomes templates/gamemode.txt. The stream is a temporary that
  // closes at the end of the statement, so the text is on disk before a generator reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "templates" / (name + ".txt"), std::ios::binary) << text;
  }

  TestSupport::CaptureLog log_;
  TestSupport::TempDirectory root_{"templates"};
  Engine::ResourceStore store_{root_.Path()};
  Engine::ResourceStore* previous_ = nullptr;
};

// Ties a template's path to the function expected to read it. A test writes just the file of its
// own row, so a generator that reads another template finds nothing and fails.
struct Generator {
  const char* name;
  std::string_view path;
  std::function<std::string(std::string_view)> generate;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its output instead of
// the struct's raw bytes.
void PrintTo(const Generator& g, std::ostream* os) { *os << g.name; }

const Generator kGenerators[] = {
    {"GenerateLevelScript", ScriptTemplates::levelModePath, ScriptTemplates::GenerateLevelScript},
    {"GenerateLevelInitialCanvas", ScriptTemplates::initialCanvasPath, ScriptTemplates::GenerateLevelInitialCanvas},
    {"GenerateLevelPlayCanvas", ScriptTemplates::playCanvasPath, ScriptTemplates::GenerateLevelPlayCanvas},
    {"GenerateLevelSuccessCanvas", ScriptTemplates::successCanvasPath, ScriptTemplates::GenerateLevelSuccessCanvas},
    {"GenerateLevelFailCanvas", ScriptTemplates::failCanvasPath, ScriptTemplates::GenerateLevelFailCanvas},
    {"GenerateLevelContent", ScriptTemplates::levelContentPath, ScriptTemplates::GenerateLevelContent},
};

// The store comes from the fixture and the generator from the parameter. File() relies on each
// path starting with the prefix: "ScriptTemplates/gamemode" gives "gamemode", to which Write adds
// folder and extension.
class ScriptTemplatesGeneratorTest : public ScriptTemplatesTest, public ::testing::WithParamInterface<Generator> {
 protected:
  // The template's file: the part of its path after "ScriptTemplates/".
  std::string File() const { return std::string(GetParam().path.substr(std::string_view("ScriptTemplates/").size())); }
};

INSTANTIATE_TEST_SUITE_P(EachTemplate, ScriptTemplatesGeneratorTest, ::testing::ValuesIn(kGenerators));

TEST_P(ScriptTemplatesGeneratorTest, EveryMarkIsReplacedByTheFileName) {
  // Marks stand at both ends of the text, inside an identifier, between angle brackets and
  // doubled. Each star is replaced by itself, so "**" becomes "QuizQuiz", even in a comment.
  Write(File(), "*\nclass *Canvas : Base<*> {}; // **\n*");
  EXPECT_EQ(GetParam().generate("Quiz"), "Quiz\nclass QuizCanvas : Base<Quiz> {}; // QuizQuiz\nQuiz");
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_P(ScriptTemplatesGeneratorTest, AnEmptyTemplateStaysEmpty) {
  Write(File(), "");
  EXPECT_EQ(GetParam().generate("Quiz"), "");
  // An empty and a missing template both give "", so the log is what tells them apart.
  EXPECT_FALSE(log_.Contains("Template not found"));
}

TEST_P(ScriptTemplatesGeneratorTest, AMissingTemplateIsLoggedAndGivesTheEmptyText) {
  EXPECT_EQ(GetParam().generate("Quiz"), "");
  EXPECT_TRUE(log_.Contains("Template not found", Engine::LogLevel::Error));
}

TEST_F(ScriptTemplatesTest, GetStringTemplateReadsTheTemplatesFileAsItStands) {
  Write("gamemode", "a * b\n");
  // The star survives: filling the marks is left to the generators.
  EXPECT_EQ(ScriptTemplates::GetStringTemplate(ScriptTemplates::levelModePath), "a * b\n");
}

TEST_F(ScriptTemplatesTest, APathOutsideTheTemplatesOrWithoutAStoreIsNotFound) {
  Write("gamemode", "text");
  // The template does exist, so what fails is the form of the path: no prefix, a real file path,
  // the prefix alone, and a climb out of the folder.
  for (const char* path : {"gamemode", "templates/gamemode.txt", "ScriptTemplates/", "ScriptTemplates/../gamemode"}) {
    SCOPED_TRACE(path);
    // Without this the error logged for an earlier path would satisfy the check for the next one.
    log_.Clear();
    EXPECT_EQ(ScriptTemplates::GetStringTemplate(path), "");
    EXPECT_TRUE(log_.Contains("Template not found", Engine::LogLevel::Error));
  }
  // With no store at all the answer is the same as for a missing template. The fixture's
  // destructor puts the earlier store back.
  Engine::ResourceStore::SetCurrent(nullptr);
  log_.Clear();
  EXPECT_EQ(ScriptTemplates::GetStringTemplate(ScriptTemplates::levelModePath), "");
  EXPECT_TRUE(log_.Contains("Template not found", Engine::LogLevel::Error));
}

TEST(ScriptTemplatesEnumTest, TheModeEnumerationExtendedListsTheModesInValueOrderThenTheNewName) {
  // The first argument merely selects the enumeration; passing FastFame still lists the modes from
  // Main on. No comma follows the last name.
  EXPECT_EQ(ScriptTemplates::EnumToString(Mode::FastFame, "Quiz"), "Main,\nDailyChallenge,\nFastFame,\nZazirAvEzi,\nQuiz");
}

TEST(ScriptTemplatesEnumTest, TheItemEnumerationExtendedListsTheTwelveItemsThenTheNewName) {
  EXPECT_EQ(ScriptTemplates::EnumToString(ItemType::Ticket, "Key"),
            "Coin,\nRemoveAds,\nVip,\nStar,\nHint_Remove,\nHint_Double_Point,\nHint_Double_Point_Remaining_Usage,\n"
            "Hint_Extra_Move,\nTicket,\nHint_Fifty_Fifty,\nPopularityPoint,\nPerfectAnswer,\nKey");
}

// The names tables follow the enumerations' values: each member's number is its place.
TEST(ScriptTemplatesEnumTest, TheNamesTablesHoldEveryMemberAtThePlaceOfItsValue) {
  for (std::size_t i = 0; i < std::size(kAllItemTypes); ++i) EXPECT_EQ(static_cast<std::size_t>(kAllItemTypes[i]), i);
  // The loop cannot notice a member missing from the end of the table, but this can: PerfectAnswer
  // has the value 11, so twelve entries are due. A member added after it has to be named here
  // instead.
  EXPECT_EQ(std::size(kAllItemTypes), static_cast<std::size_t>(ItemType::PerfectAnswer) + 1);
  for (std::size_t i = 0; i < std::size(Enums::GameMode::kAllGameModes); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(Enums::GameMode::kAllGameModes[i]), i);
  }
  EXPECT_EQ(std::size(Enums::GameMode::kAllGameModes), static_cast<std::size_t>(Mode::ZazirAvEzi) + 1);
}

TEST(ScriptTemplatesEnumTest, EnumContainsStringMatchesExactNamesOnly) {
  struct Case {
    const char* name;
    bool item;
    bool mode;
  };
  // Each name is tried against both enumerations, so a mode's name must fail for items and the
  // reverse. Case counts, and so does a trailing space.
  const Case cases[] = {
      {"RemoveAds", true, false}, {"removeads", false, false}, {"REMOVEADS", false, false},
      {"Hint_Fifty_Fifty", true, false}, {"FastFame", false, true}, {"fastfame", false, false},
      {"Main", false, true}, {"", false, false}, {"Main ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScriptTemplates::EnumContainsString(ItemType::Coin, c.name), c.item);
    EXPECT_EQ(ScriptTemplates::EnumContainsString(Mode::Main, c.name), c.mode);
  }
}

TEST_F(ScriptTemplatesTest, TheEnumerationGeneratorsFillTheirTemplatesWithTheExtendedLists) {
  Write("gamemodetypeenum", "enum class GameMode {\n*\n};\n");
  Write("consumabletypeenum", "[*]");
  EXPECT_EQ(ScriptTemplates::GenerateLevelTypeEnum("Quiz"),
            "enum class GameMode {\nMain,\nDailyChallenge,\nFastFame,\nZazirAvEzi,\nQuiz\n};\n");
  // The expected list is built with EnumToString, whose own output is spelled out in a test above.
  EXPECT_EQ(ScriptTemplates::GenerateConsumableEnum("Key"), "[" + ScriptTemplates::EnumToString(ItemType::Coin, "Key") + "]");
  // Deleting the file after a successful call shows that the template is read anew on the next
  // call and not kept from the first.
  std::filesystem::remove(root_ / "templates" / "consumabletypeenum.txt");
  EXPECT_EQ(ScriptTemplates::GenerateConsumableEnum("Key"), "");
  EXPECT_TRUE(log_.Contains("Template not found", Engine::LogLevel::Error));
}

}  // namespace
