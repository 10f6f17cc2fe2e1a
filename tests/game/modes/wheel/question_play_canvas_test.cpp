/*
 * Plays wheel questions from the moment they are shown to the moment their record is completed.
 * Most tests select a record, hand the play screen its content, switch the controller to Play and
 * wait until the buttons take presses; then they press and poll the button looks, the record's
 * status and the analytics counts. The order matters, because a press counts only once the buttons
 * are open, and only the first one is an answer. A wrong answer also completes the record, with 0
 * points instead of 10. The last group checks the category title across languages.
 */
#include "engine/ui/text.h"
#include "game/core/resource_manager.h"
#include "game/data/level_list_extensions.h"
#include "tests/game/modes/wheel/question_fixture.h"
#include "tests/support/temp_directory.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace QuestionTests {
namespace {

class QuestionPlayCanvasTest : public QuestionFixture {
 protected:
  // The count of the "Point" stat of the category's first record; none without one.
  std::optional<int> StoredPoint() const {
    const auto record = group_->GetLevelData(0);
    // An absent stat gives no value, which is kept apart from a stored 0: a wrong answer stores 0,
    // a faked success stores no stat.
    if (!record || !record->completeStats) return std::nullopt;
    for (const auto& stat : *record->completeStats) {
      if (stat->statName == "Point") return stat->count;
    }
    return std::nullopt;
  }

  bool Stored() const { return group_->GetLevelData(0)->status == Status::Completed; }

  // Adds the right and the wrong answer events, so a second answer would show up as 2 whichever
  // kind it was.
  int AnswerEvents() const {
    return analytics.Count("c_wf_History_right_p") + analytics.Count("c_wf_History_false_p");
  }
};

TEST_F(QuestionPlayCanvasTest, ShowsTheQuestionTheTitleAndTheThreeAnswers) {
  StartQuestion();
  EXPECT_EQ(play_->questionText.Get()->GetText(), "Which empire built Machu Picchu?");
  EXPECT_EQ(Title(), "HISTORY");
  std::vector<std::string> words = Words();
  // The places of the answers depend on the random source, so the words are sorted before the
  // comparison.
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::string>{"Aztec", "Inca", "Maya"}));
  for (const auto& entry : play_->wordButtons) EXPECT_EQ(entry.Get()->state, WordButtonState::None);
  host_.Frame();
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_QuestionsAnswers_Sliding), 1);
}

TEST_F(QuestionPlayCanvasTest, TheOrderRepeatsForASeedAndTheRightAnswerTakesEveryPlace) {
  std::set<std::size_t> places;
  std::optional<std::vector<std::string>> firstOfSeed11;
  // 11 comes twice in a row so that the second round can be compared with the first; the other
  // seeds are there to bring the right answer to every place. The seed is set before StartQuestion
  // because the order is drawn while the question is being set up.
  for (std::uint64_t seed : {11u, 11u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
    random_.Seed(seed);
    StartQuestion();
    const std::vector<std::string> words = Words();
    if (seed == 11u) {
      if (firstOfSeed11) {
        EXPECT_EQ(words, *firstOfSeed11) << "the same seed gave another order";
      }
      firstOfSeed11 = words;
    }
    // A missing word would give index 3 here and fail the comparison with {0, 1, 2} below.
    places.insert(static_cast<std::size_t>(std::find(words.begin(), words.end(), "Inca") - words.begin()));
    controller_->StartTask(controller_->SetState(GameModeState::Initial));
    host_.Advance(1);
  }
  EXPECT_EQ(places, (std::set<std::size_t>{0, 1, 2}));
}

TEST_F(QuestionPlayCanvasTest, ARightAnswerScoresTenMarksTheButtonAndSucceeds) {
  StartQuestion();
  WordButton* right = Button("Inca");
  right->OnClick();
  ASSERT_TRUE(host_->RunUntil([this] { return Stored(); }, 5, TestSupport::TestHost::kFrame));
  EXPECT_EQ(right->state, WordButtonState::Correct);
  EXPECT_TRUE(right->correctElement.Get()->GetNode()->ActiveSelf());
  EXPECT_EQ(StoredPoint(), 10);
  EXPECT_EQ(analytics.Count("c_wf_History_right_p"), 1);
  host_.Advance(1);
  EXPECT_EQ(controller_->state, GameModeState::Success);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_CorrectAnswer), 1);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_WrongAnswer), 0);
}

TEST_F(QuestionPlayCanvasTest, AWrongAnswerShowsTheRightOneAfterHalfASecondAndStillSucceedsWithNoPoints) {
  StartQuestion();
  WordButton* wrong = Button("Aztec");
  WordButton* right = Button("Inca");
  bool failed = false;
  play_->onFailed = [&failed](const Fenra::Classes::LevelData&) { failed = true; };
  wrong->OnClick();
  ASSERT_TRUE(host_->RunUntil([wrong] { return wrong->state == WordButtonState::Wrong; }, 2,
                              TestSupport::TestHost::kFrame));
  const double wrongAt = host_->RealTime();
  // Checked on the frame where the pressed button is first seen as wrong: the right answer must
  // not be revealed yet.
  EXPECT_EQ(right->state, WordButtonState::None);
  ASSERT_TRUE(host_->RunUntil([right] { return right->state == WordButtonState::Correct; }, 3,
                              TestSupport::TestHost::kFrame));
  const double rightAt = host_->RealTime();
  // The record is completed only after the second pause, so it must still be open when the right
  // answer appears.
  EXPECT_FALSE(Stored());
  ASSERT_TRUE(host_->RunUntil([this] { return Stored(); }, 3, TestSupport::TestHost::kFrame));
  const double storedAt = host_->RealTime();
  // Each pause is the look's fade and 500 ms.
  EXPECT_GE(rightAt - wrongAt, 0.5);
  EXPECT_LT(rightAt - wrongAt, 0.8);
  EXPECT_GE(storedAt - rightAt, 0.5);
  EXPECT_LT(storedAt - rightAt, 0.8);
  EXPECT_TRUE(wrong->wrongElement.Get()->GetNode()->ActiveSelf());
  EXPECT_EQ(StoredPoint(), 0);
  EXPECT_FALSE(failed);
  EXPECT_EQ(analytics.Count("c_wf_History_false_p"), 1);
  host_.Advance(1);
  EXPECT_EQ(controller_->state, GameModeState::Success);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_WrongAnswer), 1);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_AfterWrongAppear_CorrectAnswer), 1);
}

TEST_F(QuestionPlayCanvasTest, TwoQuickPressesGiveOneAnswer) {
  StartQuestion();
  WordButton* right = Button("Inca");
  WordButton* wrong = Button("Maya");
  Tap(right);
  // The frame between the taps lets the first press be handled, so the second one meets a question
  // that already has its answer.
  host_.Frame();
  Tap(wrong);
  host_.Frame();
  host_.Advance(3);
  EXPECT_EQ(AnswerEvents(), 1);
  EXPECT_EQ(right->state, WordButtonState::Correct);
  EXPECT_EQ(wrong->state, WordButtonState::None);
  EXPECT_EQ(StoredPoint(), 10);
}

TEST_F(QuestionPlayCanvasTest, APressDuringTheShowStaysTheOnlyAnswerAfterTheShowCompletes) {
  controller_->OnSelectLevel("History", group_->GetLevelData(0));
  play_->levelResource = Content("Which empire built Machu Picchu?", "Inca", "Aztec", "Maya");
  shown_.push_back(controller_->SetState(GameModeState::Play));
  // The buttons take presses as soon as the answers are laid out, before the show completes.
  ASSERT_TRUE(host_->RunUntil([this] { return play_->wordButtons[0].Get()->canClick; }, 2,
                              TestSupport::TestHost::kFrame));
  // This press lands while the show is still running. The second follows half a second later, to
  // prove that the rest of the show does not open the buttons to another answer.
  Button("Aztec")->OnClick();
  host_.Advance(0.5);
  Button("Maya")->OnClick();
  host_.Advance(3);
  EXPECT_EQ(AnswerEvents(), 1);
  EXPECT_EQ(Button("Maya")->state, WordButtonState::None);
}

TEST_F(QuestionPlayCanvasTest, BackBeforeAnsweringRecordsNothing) {
  StartQuestion();
  play_->OnClickBack();
  host_.Advance(2);
  EXPECT_EQ(controller_->state, GameModeState::Initial);
  EXPECT_EQ(group_->GetLevelData(0)->status, Status::Closed);
  EXPECT_EQ(AnswerEvents(), 0);
}

TEST_F(QuestionPlayCanvasTest, FakeSuccessHandsOnARecordWithoutAPointStatAndWritesNoScore) {
  // Without a login no leaderboard write would reach the server, and the count of 0 below would
  // prove nothing.
  LogIn();
  StartQuestion();
  play_->FakeSuccess();
  host_.Advance(1);
  EXPECT_TRUE(Stored());
  EXPECT_EQ(StoredPoint(), std::nullopt);
  EXPECT_EQ(server.CallCount("WriteLeaderboardRecord"), 0);
}

TEST_F(QuestionPlayCanvasTest, TheSelectedQuestionsContentIsReadFromItsAsset) {
  TestSupport::TempDirectory folder("wheel-content");
  const std::string path = "levels/wheel/en/history/question_000.json";
  std::filesystem::create_directories((folder.Path() / path).parent_path());
  std::ofstream(folder.Path() / path)
      << R"({"index": 0, "question": "Who painted the Mona Lisa?", "correctAnswer": "Leonardo da Vinci",)"
      << R"( "wrongAnswer1": "Michelangelo", "wrongAnswer2": "Raphael"})";
  Engine::ResourceStore store{folder.Path()};
  // Only the selection runs with the temporary store. The former one is put back straight
  // afterwards, because this store is a local of the test and must not stay current once it is
  // gone.
  Engine::ResourceStore* previous = Engine::ResourceStore::SetCurrent(&store);
  auto* resources = host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
  Fenra::Editor::LevelResourceGroup group;
  group.gameMode = Mode::ZazirAvEzi;
  group.groupID = "History";
  // The only path stands at position 0, matching the levelIndex 0 of the selected record.
  group.levelResourcePaths = std::vector<std::string>{path};
  resources->resourceGroups = {group};

  controller_->OnSelectLevel("History", group_->GetLevelData(0));
  Engine::ResourceStore::SetCurrent(previous);
  const auto content = play_->Content();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->question, "Who painted the Mona Lisa?");
  EXPECT_EQ(content->correctAnswer, "Leonardo da Vinci");
  EXPECT_EQ(content->wrongAnswer2, "Raphael");
  shown_.push_back(controller_->SetState(GameModeState::Play));
  ASSERT_TRUE(host_->RunUntil([this] { return Clickable(); }, 5, TestSupport::TestHost::kFrame));
  EXPECT_EQ(play_->questionText.Get()->GetText(), "Who painted the Mona Lisa?");
  Button("Leonardo da Vinci")->OnClick();
  ASSERT_TRUE(host_->RunUntil([this] { return Stored(); }, 5, TestSupport::TestHost::kFrame));
  EXPECT_EQ(StoredPoint(), 10);
}

TEST_F(QuestionPlayCanvasTest, AQuestionWithoutContentKeepsItsButtonsLocked) {
  controller_->OnSelectLevel("History", group_->GetLevelData(0));
  // Cleared after the selection, so that no content set by OnSelectLevel remains. StartQuestion
  // cannot be used here, since it asserts that the buttons become clickable.
  play_->levelResource = nullptr;
  shown_.push_back(controller_->SetState(GameModeState::Play));
  host_.Advance(2);
  for (const auto& entry : play_->wordButtons) EXPECT_FALSE(entry.Get()->canClick);
  EXPECT_TRUE(log.Contains("the question has no readable content", Engine::LogLevel::Error));
}

struct TitleCase {
  const char* name;
  int deviceLanguage;
  int selectedLanguage;
  const char* title;
};

class QuestionTitleTest : public QuestionFixture, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(QuestionTitleTest, TheCategoryTitleFollowsTheSelectedLanguageAndTheDeviceCulture) {
  const TitleCase& c = GetParam();
  // Both languages are set before the question is shown, so the title is made with them in place.
  // The record still comes from the History list; only the group name handed to the controller is
  // Science.
  device.SetLanguage(c.deviceLanguage);
  Fenra::PrefsHelper::SetSelectedLanguage(c.selectedLanguage);
  StartQuestion(Content("Which empire built Machu Picchu?", "Inca", "Aztec", "Maya"), "Science");
  EXPECT_EQ(Title(), c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, QuestionTitleTest,
    ::testing::Values(TitleCase{"EnglishOnAnEnglishDevice", 10, 10, "SCIENCE"},
                      TitleCase{"EnglishOnATurkishDevice", 37, 10, "SCIENCE"},
                      TitleCase{"TurkishOnATurkishDevice", 37, 37, "B\u0130L\u0130M"},
                      TitleCase{"TurkishOnAnEnglishDevice", 10, 37, "BILIM"},
                      TitleCase{"ItalianOnATurkishDevice", 37, 21, "SCIENZA"},
                      TitleCase{"FrenchOnAFrenchDevice", 14, 14, "SCIENCES"}),
    [](const ::testing::TestParamInfo<TitleCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace QuestionTests
