/*
 * Plays levels on the Main play screen by pressing word buttons and using boosters, then checks
 * score, grade, reported stats and item counts. A test gives the screen its answers and record,
 * shows it until words can be clicked, and makes picks one after another. The pick flag keeps two
 * picks from overlapping, and the last pick leads to the end animation and the success report that
 * the fixture records. Item counts live outside the screen and outlast a level, so tests set them
 * before the level starts.
 */
#include "game/modes/main/play_canvas.h"

#include "engine/ui/rect_transform.h"
#include "game/modes/main/double_point_module.h"
#include "game/ui/widgets/item_module.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/main_play_canvas_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace MainPlayTests {
namespace {

class MainPlayCanvasTest : public PlayCanvasFixture {};

struct LevelCase {
  const char* name;
  std::vector<Answer> answers;
  int levelIndex;
  std::vector<std::string> picks;
  // Checked twice: as the value handed to the end animation and as the "Condition" stat.
  int grade;
  int pointStat;
  int perfectStat;
};

// Outside the first level the rows follow one sum: start at 10, add 100 for the best card still
// open, add 25 for another card, take 10 for a wrong word, never below 0. Cards c2, c3, c4, c5, c1
// give 10 + 4 * 25 + 100 = 210 with one perfect pick, because c1 is the best card left only at the
// end. The first level uses other amounts: its row gives 125, where this sum would give 300.
TEST_F(MainPlayCanvasTest, PicksScoreGradeAndReportTheLevelOnce) {
  std::vector<Answer> withHidden = Level(4);
  // The extra answer is no card, so four picks still end the level, but it counts as a fifth
  // answer when the grade is chosen.
  withHidden.push_back({"graded only", -2});
  const LevelCase cases[] = {
      {"six perfect picks", Level(6), 3, {"c1", "c2", "c3", "c4", "c5", "c6"}, 0, 610, 6},
      {"perfect wrong good good on four", Level(4), 3, {"c1", "d1", "c3", "c4"}, 3, 150, 1},
      {"order 2 3 4 5 1 on five", Level(5), 3, {"c2", "c3", "c4", "c5", "c1"}, 2, 210, 1},
      {"three cards all wrong", Level(3, 3), 3, {"d1", "d2", "d3"}, 1, 0, 0},
      {"first level", Level(4), 0, {"c1", "d1", "c2", "c3"}, 1, 125, 3},
      {"a rate -2 answer grades on the five row", withHidden, 3, {"c1", "c3", "c4", "c2"}, 2, 260, 2},
  };
  for (const LevelCase& level : cases) {
    SCOPED_TRACE(level.name);
    // All rows share one screen and one set of recorders. A count left at 1 would make
    // RunToSuccess return at once with the previous row's report.
    successes_ = 0;
    endConditions_.clear();
    Items::SetCacheCount(ItemType::PopularityPoint, 0);
    StartLevel(level.answers, level.levelIndex);
    ASSERT_NE(play_->popularityPointModule.Get(), nullptr);
    // The shown total carries over from row to row, so only the difference is compared.
    const int displayedBefore = play_->popularityPointModule->DisplayedCount();
    for (std::size_t i = 0; i < level.picks.size(); ++i) {
      ASSERT_FALSE(play_->hasComplete) << "the level ended before pick " << i + 1;
      Pick(level.picks[i]);
    }
    ASSERT_TRUE(RunToSuccess()) << "the level was not reported";
    // Leaves time for a second report to arrive, which the count of one would then reveal, and for
    // the shown popularity to catch up.
    host_.Advance(2);
    EXPECT_EQ(successes_, 1);
    // Comparing the whole list also proves that the end animation was asked for just once.
    EXPECT_EQ(endConditions_, std::vector<int>{level.grade});
    EXPECT_EQ(reported_->status, Status::Completed);
    ASSERT_TRUE(reported_->completeStats.has_value());
    ASSERT_EQ(reported_->completeStats->size(), 3u);
    EXPECT_EQ((*reported_->completeStats)[0]->statName, "Condition");
    EXPECT_EQ((*reported_->completeStats)[1]->statName, "Perfect");
    EXPECT_EQ((*reported_->completeStats)[2]->statName, "Point");
    EXPECT_EQ(Stat("Condition"), level.grade);
    EXPECT_EQ(Stat("Perfect"), level.perfectStat);
    EXPECT_EQ(Stat("Point"), level.pointStat);
    EXPECT_EQ(pendingPopularityAtSuccess_, level.pointStat) << "popularity must be pending when the level is reported";
    // Integer division rounds down to a multiple of five, so 52 would become 50. The points in
    // this table are multiples of five already and stay as they are.
    EXPECT_EQ(play_->popularityPointModule->DisplayedCount() - displayedBefore, level.pointStat / 5 * 5);
  }
}

TEST_F(MainPlayCanvasTest, AWrongFirstPickTakesTheScoreToZeroAndLaterPerfectPicksAddAHundred) {
  StartLevel(Level(6));
  // The wrong first pick uses up the starting 10. c1 is then still the best open card and adds
  // 100, c2 does the same, and d2 takes 10 away: 0, 100, 200, 190.
  const std::vector<std::pair<std::string, int>> steps = {{"d1", 0}, {"c1", 100}, {"c2", 200}, {"d2", 190}};
  for (const auto& [word, point] : steps) {
    Pick(word);
    EXPECT_EQ(play_->Point(), point) << "after " << word;
    EXPECT_EQ(play_->pointText->GetText(), std::to_string(point));
  }
  EXPECT_FALSE(play_->hasComplete);
  // Result marks follow the order of the picks, so index 0 belongs to d1 and index 1 to c1.
  EXPECT_EQ(play_->selectionResultSamples[0]->wrongElement->ActiveSelf(), true);
  EXPECT_EQ(play_->selectionResultSamples[1]->perfectElement->ActiveSelf(), true);
}

TEST_F(MainPlayCanvasTest, TheFirstLevelLaysTheWordsOutInRateOrder) {
  // The answers are mixed on purpose. The two decoys share rate 0 and must keep their given order
  // behind the cards.
  std::vector<Answer> answers = {{"d1", 0}, {"low", 10}, {"high", 40}, {"d2", 0}, {"mid", 20}};
  StartLevel(answers, 0);
  const std::vector<std::string> expected = {"high", "mid", "low", "d1", "d2"};
  // Runs over all buttons, not just the five in use, so that spare ones are checked to be off.
  for (std::size_t i = 0; i < play_->wordButtons.size(); ++i) {
    const WordButton* button = play_->wordButtons[i].Get();
    EXPECT_EQ(button->GetNode()->ActiveSelf(), i < expected.size()) << "button " << i;
    if (i < expected.size()) {
      EXPECT_EQ(button->word, expected[i]);
    }
  }
}

TEST_F(MainPlayCanvasTest, DoublePointsDoubleCorrectPicksAndSpendOneUseEach) {
  Items::SetCount(ItemType::Hint_Double_Point_Remaining_Usage, 5);
  StartLevel(Level(6));
  struct Step {
    const char* word;
    int point;
    int uses;
  };
  // c1 gives 10 + 2 * 100 = 210. c3 is not the best card while c2 is open, so it gives 2 * 25 and
  // makes 260. The wrong d1 takes the usual 10 and spends no use.
  const Step steps[] = {{"c1", 210, 4}, {"c3", 260, 3}, {"d1", 250, 3}};
  for (const Step& step : steps) {
    Pick(step.word);
    EXPECT_EQ(play_->Point(), step.point) << step.word;
    EXPECT_EQ(Items::Count(ItemType::Hint_Double_Point_Remaining_Usage), step.uses) << step.word;
  }
}

TEST_F(MainPlayCanvasTest, TheSpentMarkFliesFromWhereTheLastMarkStoodBeforeTheSpend) {
  Items::SetCount(ItemType::Hint_Double_Point_Remaining_Usage, 5);
  StartLevel(Level(6));
  Fenra::GameMode::Main::DoublePointModule* module = play_->doublePointModule.Get();
  // Index 4 is the fifth mark, the last of five uses. Its position is copied before the pick,
  // because the spend changes the marks.
  const Engine::Vector3 lastMark =
      Engine::UI::RectTransform::Of(module->countObjects[4]->GetNode())->Position();
  Engine::Node* flyer = module->onUseAnimation->GetNode();
  WordButton* button = Button("c1");
  // Invoked directly rather than through Pick, since the flight has to be watched while the pick
  // runs.
  button->onClick.Invoke(button);
  std::optional<Engine::Vector3> flightStart;
  ASSERT_TRUE(host_->RunUntil(
      [&] {
        // The wait condition doubles as a probe: it stores the position on the first frame the
        // flyer is active and ignores later ones.
        if (!flightStart && flyer->ActiveInHierarchy()) flightStart = Engine::UI::RectTransform::Of(flyer)->Position();
        return !play_->PickRunning();
      },
      20, TestSupport::TestHost::kFrame));
  ASSERT_TRUE(flightStart.has_value()) << "no mark flew";
  EXPECT_NEAR(flightStart->x, lastMark.x, 0.5f);
  EXPECT_NEAR(flightStart->y, lastMark.y, 0.5f);
}

TEST_F(MainPlayCanvasTest, ASecondPressWhileAPickRunsStartsNoSecondPick) {
  StartLevel(Level(4));
  WordButton* first = Button("c1");
  WordButton* second = Button("c2");
  first->onClick.Invoke(first);
  EXPECT_TRUE(play_->PickRunning()) << "the guard must be set when the pick starts";
  second->onClick.Invoke(second);
  host_.Advance(1);
  // Pressed again a second into the pick, so the guard is tested across frames and not just at the
  // start.
  second->onClick.Invoke(second);
  ASSERT_TRUE(host_->RunUntil([this] { return !play_->PickRunning(); }, 20, TestSupport::TestHost::kFrame));
  ASSERT_EQ(play_->userAnswers.size(), 1u);
  EXPECT_EQ(play_->userAnswers[0].answer, "c1");
  // The starting 10 plus one perfect pick; a second accepted pick would have added more.
  EXPECT_EQ(play_->Point(), 110);
  EXPECT_EQ(second->wordButtonState, WordButtonState::Active);
}

// The work of a pick's level ends mid-pick (a new level, the mode moving on): the flag no longer
// refuses picks, and the old pick, stopping later, leaves the flag of the next pick alone.
TEST_F(MainPlayCanvasTest, APickHoldsThePickFlagOnlyForTheWorkItStartedUnder) {
  struct Case {
    const char* name;
    void (*end)(PlayCanvas*);
  };
  const Case cases[] = {
      {"the mode moves on", [](PlayCanvas* play) { play->EndWork(); }},
      {"a new level",
       [](PlayCanvas* play) { play->SetLevelData(Enums::GameMode::GameMode::Main, "", *play->levelData); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel(Level(4));
    WordButton* first = Button("c1");
    first->onClick.Invoke(first);
    host_.Advance(0.1);  // the first pick is turning its card
    ASSERT_TRUE(play_->PickRunning());
    c.end(play_);
    // Checked without running a frame, so ending the work must release the flag at once.
    EXPECT_FALSE(play_->PickRunning()) << "the ended pick still refuses picks";
    WordButton* second = Button("c2");
    second->onClick.Invoke(second);
    ASSERT_TRUE(play_->PickRunning()) << "the next pick was refused";
    // The first pick stops at its next step, long before the second one is over.
    ASSERT_TRUE(host_->RunUntil([this] { return !play_->PickRunning(); }, 20, TestSupport::TestHost::kFrame));
    // The wait above stops as soon as the flag falls. If the old pick cleared it on stopping, the
    // wait would end early, with c2 not yet Passive.
    EXPECT_EQ(second->wordButtonState, WordButtonState::Passive) << "the flag dropped before the second pick was over";
    EXPECT_EQ(first->wordButtonState, WordButtonState::Active) << "the ended pick went on";
  }
}

// The screen starts showing a level, and the work ends while the show still animates: the
// completion lays no words out and turns no button on.
TEST_F(MainPlayCanvasTest, WorkEndedDuringTheShowLeavesTheLevelUnstarted) {
  // Gives the show a length of half a second, so there is a moment to end the work in between.
  // StartLevel would not do here, as it waits for clickable words that must not appear.
  play_->SetShowAnimations({Ref(AddAnimation(canvas_, "play show", 0.5f))});
  GiveLevel(Level(4), 3);
  shown_.push_back(play_->Show());
  const auto showEnded = [this] { return std::find(trace_.begin(), trace_.end(), "play show end") != trace_.end(); };
  host_.Advance(0.2);
  ASSERT_FALSE(showEnded()) << "the show must still animate";
  play_->EndWork();
  host_.Advance(3);
  // The show did reach its end, so the idle buttons below result from the ended work and not from
  // a show still under way.
  ASSERT_TRUE(showEnded());
  for (const auto& entry : play_->wordButtons) {
    EXPECT_FALSE(entry->canClick) << "word " << entry->word;
    EXPECT_NE(entry->wordButtonState, WordButtonState::Active) << "word " << entry->word;
  }
  for (const auto& entry : play_->hintButtons) EXPECT_FALSE(entry->GetNode()->ActiveSelf());
}

TEST_F(MainPlayCanvasTest, ADecoyNamedLikeACardOfAnEarlierLevelIsWrong) {
  StartLevel(Level(6));
  // The next level has three cards; cards 4 to 6 still hold "c4" to "c6" of the first one.
  StartLevel({{"a1", 30}, {"a2", 20}, {"a3", 10}, {"c5", 0}});
  // Makes sure the old word is really still on the fifth card; without it the next checks would
  // prove nothing.
  EXPECT_EQ(play_->answerSamples[4]->word, "c5");
  EXPECT_EQ(play_->GetAnswer("c5"), nullptr);
  Pick("c5");
  ASSERT_EQ(play_->userAnswers.size(), 1u);
  EXPECT_EQ(play_->userAnswers[0].state, AnswerState::Wrong);
  EXPECT_EQ(play_->Point(), 0);
}

// The score runs 110, 100, 200, 300, 400: the booster drops d1 from the answers but does not give
// back its 10 points. The answers go from three to two, so two more picks fit on four cards.
TEST_F(MainPlayCanvasTest, AnExtraMoveGivesAMoveBackAndDropsTheWrongPickFromTheGrade) {
  Items::SetCount(ItemType::Hint_Extra_Move, 1);
  StartLevel(Level(4), 6);
  for (const char* word : {"c1", "d1", "c2"}) Pick(word);
  UseBooster(ItemType::Hint_Extra_Move);
  EXPECT_EQ(Items::Count(ItemType::Hint_Extra_Move), 0);
  ASSERT_EQ(play_->userAnswers.size(), 2u);
  EXPECT_FALSE(play_->hasComplete);
  Pick("c3");
  // Without the booster this would have been the fourth pick and the end of the level.
  EXPECT_FALSE(play_->hasComplete) << "the extra move must leave one pick";
  Pick("c4");
  ASSERT_TRUE(RunToSuccess());
  EXPECT_EQ(Stat("Condition"), 0) << "S 400 on four cards";
  EXPECT_EQ(Stat("Point"), 400);
}

// A booster press that cannot apply spends nothing; one that can is charged once and applied.
struct BoosterCase {
  const char* name;
  ItemType type;
  int levelIndex;
  std::vector<Answer> answers;
  std::vector<std::string> picksBefore;
  // Written for each row, including those of other boosters, because the count would otherwise
  // carry over from the row before.
  int pendingDoubleUses;
  bool applies;
};

TEST_F(MainPlayCanvasTest, BoostersAreChargedOnlyWhenTheyApply) {
  const BoosterCase cases[] = {
      {"remove below its level", ItemType::Hint_Remove, 1, Level(4), {}, 0, false},
      {"remove with no decoy", ItemType::Hint_Remove, 3, Level(4, 0), {}, 0, false},
      {"remove", ItemType::Hint_Remove, 3, Level(4), {}, 0, true},
      {"double with uses pending", ItemType::Hint_Double_Point, 8, Level(4), {}, 2, false},
      {"double with none pending", ItemType::Hint_Double_Point, 8, Level(4), {}, 0, true},
      {"double with a negative count", ItemType::Hint_Double_Point, 8, Level(4), {}, -2, true},
      {"extra move without a wrong pick", ItemType::Hint_Extra_Move, 6, Level(4), {"c1"}, 0, false},
      {"extra move after a wrong pick", ItemType::Hint_Extra_Move, 6, Level(4), {"d1"}, 0, true},
      {"fifty-fifty with two words", ItemType::Hint_Fifty_Fifty, 5, Level(2, 0), {}, 0, false},
      {"fifty-fifty", ItemType::Hint_Fifty_Fifty, 5, Level(4), {}, 0, true},
  };
  for (const BoosterCase& booster : cases) {
    SCOPED_TRACE(booster.name);
    // Two are owned, so a refusal leaves 2, one charge leaves 1 and a double charge would show as
    // 0.
    Items::SetCount(booster.type, 2);
    Items::SetCount(ItemType::Hint_Double_Point_Remaining_Usage, booster.pendingDoubleUses);
    StartLevel(booster.answers, booster.levelIndex);
    for (const std::string& word : booster.picksBefore) Pick(word);
    const std::size_t picks = play_->userAnswers.size();
    UseBooster(booster.type);
    EXPECT_EQ(Items::Count(booster.type), booster.applies ? 1 : 2);
    switch (booster.type) {
      case ItemType::Hint_Remove: {
        int removedCount = 0;
        for (const auto& entry : play_->wordButtons) {
          // The level has two decoys, so a count of one shows that a single use takes out just one
          // word.
          if (entry->wordButtonState == WordButtonState::Remove) ++removedCount;
        }
        EXPECT_EQ(removedCount, booster.applies ? 1 : 0);
        break;
      }
      case ItemType::Hint_Double_Point:
        // An applied booster leaves exactly 5 uses. Starting from -2 also ends at 5 and not 3, so
        // a negative count is treated as none pending.
        EXPECT_EQ(Items::Count(ItemType::Hint_Double_Point_Remaining_Usage),
                  booster.applies ? 5 : booster.pendingDoubleUses);
        break;
      case ItemType::Hint_Extra_Move:
        EXPECT_EQ(play_->userAnswers.size(), booster.applies ? picks - 1 : picks);
        break;
      case ItemType::Hint_Fifty_Fifty: {
        int clickable = 0;
        for (const auto& entry : play_->wordButtons) {
          if (entry->GetNode()->ActiveInHierarchy() && entry->canClick) ++clickable;
        }
        // Of six words, two stay clickable after the booster. In the two-word row both outcomes
        // would give 2, so there the item count above tells them apart.
        EXPECT_EQ(clickable, booster.applies ? 2 : static_cast<int>(booster.answers.size()));
        break;
      }
      default:
        break;
    }
  }
}

TEST_F(MainPlayCanvasTest, BoosterButtonsArePassiveBelowTheirLevelsAndOrderedByTheTable) {
  // Level index 1 lies below the appear level of all four boosters, so each button must be
  // passive.
  StartLevel(Level(4), 1);
  const std::vector<ItemType> order = {ItemType::Hint_Remove, ItemType::Hint_Double_Point, ItemType::Hint_Extra_Move,
                                       ItemType::Hint_Fifty_Fifty};
  // Asserted first, because the loop indexes the buttons by the length of the expected order.
  ASSERT_EQ(play_->hintButtons.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(play_->hintButtons[i]->Type(), order[i]);
    EXPECT_EQ(play_->hintButtons[i]->State(), Fenra::Enums::UI::State::Passive) << "button " << i;
  }
}

}  // namespace
}  // namespace MainPlayTests
