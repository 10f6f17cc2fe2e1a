/*
 * Follows an answered question past the play screen: the score write at the level end, the
 * reaction, the count-up, the credit to the wallet, an interstitial when one is due, and the
 * submit that returns to the entry screen. The wallet starts at 100, so a right answer must leave
 * 110 and a wrong or faked one 100. Leaving the mode early cancels the submit but not the credit.
 */
#include "engine/ui/text.h"
#include "game/core/prefs_helper.h"
#include "tests/game/modes/wheel/question_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuestionTests {
namespace {

// A question answered through the play screen, its level end and its result sequence.
class QuestionResultTest : public QuestionFixture {
 protected:
  QuestionResultTest() { Items::SetCount(ItemType::PopularityPoint, 100); }

  // Answers the shown question with the word and runs until the result screen's sequence starts.
  void AnswerAndReachResult(const std::string& word) {
    Button(word)->OnClick();
    ASSERT_TRUE(host_->RunUntil([this] { return controller_->state == GameModeState::Success; }, 5,
                                TestSupport::TestHost::kFrame));
  }

  // Returns false when no submit comes within the limit, in seconds, and leaves the assertion to
  // the caller.
  bool RunToSubmit(double limit = 20) {
    return host_->RunUntil([this] { return controller_->submits > 0; }, limit, TestSupport::TestHost::kFrame);
  }

  // Keeps only the score writes, each as board and score in one string, so a right answer in
  // History reads "history 10".
  std::vector<std::string> BoardWrites() const {
    std::vector<std::string> writes;
    for (const auto& call : server.Calls()) {
      if (call.method != "WriteLeaderboardRecord") continue;
      writes.push_back(call.args["leaderboardId"].get<std::string>() + " " +
                       std::to_string(call.args["score"].get<std::int64_t>()));
    }
    return writes;
  }

  Fenra::GameMode::SuccessPopularityModule* Module() const { return success_->popularityModule.Get(); }
};

struct OutcomeCase {
  const char* name;
  const char* word;
  int points;
  const char* reaction;
};

class QuestionOutcomeTest : public QuestionResultTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(QuestionOutcomeTest, ReactionCountUpCreditAndScoreThenBackToTheWheel) {
  const OutcomeCase& c = GetParam();
  // The login comes first: it lets the score write reach the server and clears its own calls, so
  // BoardWrites sees only what the question caused.
  LogIn();
  StartQuestion();
  AnswerAndReachResult(c.word);
  // The score reached the category's board as the level ended, before the result screen.
  host_.Frames(3);
  EXPECT_EQ(BoardWrites(), std::vector<std::string>{"history " + std::to_string(c.points)});

  // The count-up shows the total to be while the wallet still holds the old one.
  bool sawCountBeforeCredit = false;
  ASSERT_TRUE(host_->RunUntil(
      [&] {
        // For a right answer this needs 110 on the label with 100 still in the wallet. For a wrong
        // one both numbers are 100.
        if (Module()->text.Get()->GetText() == std::to_string(100 + c.points) &&
            Items::Count(ItemType::PopularityPoint) == 100) {
          sawCountBeforeCredit = true;
        }
        return controller_->submits > 0;
      },
      20, TestSupport::TestHost::kFrame));
  EXPECT_TRUE(sawCountBeforeCredit);
  EXPECT_TRUE(log.Contains(std::string("ZazirAvEzi---") + c.reaction));
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 100 + c.points);
  EXPECT_EQ(controller_->submits, 1);
  host_.Advance(1);
  EXPECT_EQ(controller_->state, GameModeState::Initial);
  EXPECT_EQ(Module()->shine.Get()->ActiveSelf(), c.points != 0);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_WinLevelEnd_PopularityIncrease), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuestionOutcomeTest,
                         ::testing::Values(OutcomeCase{"Right", "Inca", 10, "WIN"},
                                           OutcomeCase{"Wrong", "Maya", 0, "LOOSE"}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& row) { return std::string(row.param.name); });

TEST_F(QuestionResultTest, TheReturnWaitsForTheInterstitialAndComesWithoutATap) {
  // Two settings make the ad due: a last show time of 0, and the Main list standing at the
  // configured start level.
  Fenra::PrefsHelper::SetLastInterstitialTime(0);
  main_->nextIndex = remote_->InterstitialStart_level;
  StartQuestion();
  AnswerAndReachResult("Inca");
  ASSERT_TRUE(host_->RunUntil([this] { return ads_->Showing(); }, 20, TestSupport::TestHost::kFrame))
      << "no interstitial was shown";
  EXPECT_EQ(ads_->InterstitialShows(), 1);
  // Credited before the ad, held by it until it closes.
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 110);
  // At 80 percent of its show time the ad must still be up, with no submit so far. Finish then
  // closes it, and the return has two seconds to follow.
  host_.Advance(TestSupport::SimulatedAds::kShowSeconds * 0.8);
  ASSERT_TRUE(ads_->Showing());
  EXPECT_EQ(controller_->submits, 0);
  ASSERT_TRUE(ads_->Finish());
  EXPECT_TRUE(RunToSubmit(2));
  EXPECT_EQ(controller_->submits, 1);
}

TEST_F(QuestionResultTest, ARecordWithoutAPointStatCountsAsNoPoints) {
  StartQuestion();
  // Completes the record without a Point stat; the result must read that as 0, take the losing
  // reaction and leave the wallet alone.
  play_->FakeSuccess();
  ASSERT_TRUE(RunToSubmit());
  EXPECT_TRUE(log.Contains("ZazirAvEzi---LOOSE"));
  EXPECT_EQ(success_->Points(), 0);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 100);
}

TEST_F(QuestionResultTest, LeavingDuringTheCountUpStillCreditsThePointsOnceAndDoesNotSubmit) {
  StartQuestion();
  AnswerAndReachResult("Inca");
  ASSERT_TRUE(host_->RunUntil([this] { return Module()->plusPointElement.Get()->IsActive(); }, 10,
                              TestSupport::TestHost::kFrame));
  // The main menu: the mode hides its screens, which ends the result's work.
  controller_->StartTask(controller_->SetState(GameModeState::Hidden));
  // Ten more seconds give a second credit or a late submit time to show up; 110 is 100 plus the 10
  // points exactly once.
  host_.Advance(10);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 110);
  EXPECT_EQ(controller_->submits, 0);
}

TEST_F(QuestionResultTest, LeavingDuringTheReactionStillCreditsThePoints) {
  StartQuestion();
  AnswerAndReachResult("Inca");
  // Leaves one stage earlier than the test above, during the reaction, so the credit cannot depend
  // on the count-up having run.
  ASSERT_TRUE(host_->RunUntil([this] { return reaction_->playingAnimation; }, 10, TestSupport::TestHost::kFrame));
  controller_->StartTask(controller_->SetState(GameModeState::Hidden));
  host_.Advance(10);
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 110);
  EXPECT_EQ(controller_->submits, 0);
}

}  // namespace
}  // namespace QuestionTests
