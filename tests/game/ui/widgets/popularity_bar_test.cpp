/*
 * Exercises the ring that shows a player's popularity total against a table of ranks.
 * CalculateRate turns a total into a fraction of a full turn, giving each rank an equal segment
 * whatever its score span. Initialize must come first: it takes the ranks from the database and
 * draws the ring and badges for a starting total. AddPoint then raises the total in steps of five
 * over the following frames, with sounds and a shaking avatar, and pauses when a step lands
 * exactly on a rank's top.
 */
#include "game/ui/widgets/popularity_bar.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_type.h"
#include "game/data/database.h"
#include "game/ui/animation/animation_group.h"
#include "game/ui/widgets/popularity_bar_prefab.h"
#include "game/ui/widgets/popularity_rank_sample.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/game/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Fenra::PopularityBar;
using Fenra::PopularityRankSample;
using Fenra::SoundType;
using Fenra::Classes::RankData;

RankData Rank(int rankID, int minScore, int maxScore) {
  RankData rank;
  rank.rankID = rankID;
  rank.minScore = minScore;
  rank.maxScore = maxScore;
  return rank;
}

// The first rank's top is the second one's lowest score, so at 1000 the first segment is full and
// the second badge is reached.
std::vector<RankData> TwoRanks() { return {Rank(0, 0, 1000), Rank(1, 1000, 2500)}; }

TEST(PopularityBarTest, TheRateFillsEachPassedRankAndTheHeldRankProportionally) {
  struct Case {
    int point;
    float rate;
  };
  // A segment is 0.055625 of a turn. At 1750 the first rank is full and the second is (1750 -
  // 1000) / 1500 = 0.5 full, so the rate is 1.5 x 0.055625 = 0.0834375. Above the last top, as at
  // 3000, the rate stays at two segments.
  const Case cases[] = {{0, 0.0f},          {500, 0.0278125f}, {1000, 0.055625f},
                        {1750, 0.0834375f}, {2500, 0.11125f},  {3000, 0.11125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    EXPECT_NEAR(PopularityBar::CalculateRate(c.point, TwoRanks()), c.rate, 1e-6f);
  }
}

// The ring as the level-end screen builds it, with a sound manager that has a clip for each of
// the ring's sounds, and the two-rank table.
class PopularityBarRingTest : public ModeWidgetTests::WidgetEnvironment, public UITestSupport::UIFixture {
 protected:
  PopularityBarRingTest() {
    auto* sound = host_->CreateNode("SoundManager")->AddComponent<Fenra::SoundManager>();
    // After this the manager holds one clip for each of the three sounds, so a played clip can be
    // traced back to its sound type.
    sound->soundClips.clear();
    for (SoundType type : {SoundType::SFX_UI_Levelend_AvatarMove_Loop, SoundType::SFX_UI_Levelend_AvatarStop,
                           SoundType::SFX_UI_Levelend_AvatarRankChange}) {
      sound->soundClips.push_back({type, {ClipOf(type)}, {}});
    }
    // No table assets here: the store's table is set to the two ranks.
    database_ = host_->CreateNode("Database")->AddComponent<Fenra::Database::Database>();
    database_->rankDatas = TwoRanks();
    Engine::Node* screen = AddFull(canvas_, "Screen");
    bar_ = Fenra::BuildPopularityBar(screen, 260);
    host_.Frame();
  }

  // The file name is built from the enum's number, which gives each sound type a distinct name for
  // PlayedCount to match.
  static std::string ClipOf(SoundType type) { return std::to_string(static_cast<int>(type)) + ".wav"; }

  // Counts all matching plays recorded so far, so a test that runs several cases compares the
  // count before and after.
  int PlayedCount(SoundType type) const {
    const std::string clip = ClipOf(type);
    return static_cast<int>(std::count_if(audio.Played().begin(), audio.Played().end(),
                                          [&clip](const auto& record) { return record.clip == clip; }));
  }

  // Initialize returns a task, but it must already be complete on return; the tests read the ring
  // straight afterwards without running a frame.
  void Start(int point) {
    Engine::Task<void> initialized = bar_->Initialize(point);
    EXPECT_TRUE(initialized.IsCompleted());
  }

  PopularityRankSample* Badge(std::size_t i) const { return bar_->popularityRankSamples[i].Get(); }
  bool Reached(std::size_t i) const { return Badge(i)->isCompleted.Get()->ActiveSelf(); }
  Fenra::UI::Animation::UIAnimation* Shake() const { return bar_->playerShake.Get(); }
  bool RankChangePlaying() const { return bar_->animationGroup.Get()->isPlaying; }
  float Turn() const { return Engine::UI::RectTransform::Of(bar_->barParent.Get())->LocalEulerAngles().z; }

  Fenra::Database::Database* database_ = nullptr;
  PopularityBar* bar_ = nullptr;
};

TEST_F(PopularityBarRingTest, TheRingBuildsOneHiddenBadgePerShippedRankAndARankChangeThatWaits) {
  ASSERT_EQ(bar_->popularityRankSamples.size(), static_cast<std::size_t>(Fenra::kPopularityRankBadgeCount));
  for (std::size_t i = 0; i < bar_->popularityRankSamples.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(Badge(i), nullptr);
    // The badges exist from the start but stay hidden until Initialize gives them a rank.
    EXPECT_FALSE(Badge(i)->icon.Get()->GetNode()->ActiveSelf());
    EXPECT_FALSE(Reached(i));
    // Badge i sits where the avatar stands once the ring has filled i segments.
    const Engine::Vector2 at = Engine::UI::RectTransform::Of(Badge(i)->GetNode())->AnchoredPosition();
    const float degrees = static_cast<float>(i) * PopularityBar::kRankSegment * 360.0f;
    // Negating x measures the angle anticlockwise from the top, the way the ring turns. Badge 1 is
    // expected at 0.055625 x 360 = 20.025 degrees. The result of atan2 ends at 180, so this
    // comparison works for badges within the first half turn.
    EXPECT_NEAR(std::atan2(-at.x, at.y) * 180.0f / 3.14159265f, degrees, 1e-3f);
  }
  host_.Frames(5);
  EXPECT_FALSE(RankChangePlaying()) << "the rank change plays only when the ring pauses";
}

TEST_F(PopularityBarRingTest, InitializeDrawsTheRingAndTheBadgesForTheTotal) {
  struct Case {
    int point;
    float degrees;
    bool firstReached;
    bool secondReached;
  };
  const Case cases[] = {{0, 0.0f, true, false}, {500, 10.0125f, true, false}, {1000, 20.025f, true, true},
                        {1750, 30.0375f, true, true}};
  // The same ring is initialised again for each case, so a new total must replace the old drawing
  // rather than add to it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    Start(c.point);
    EXPECT_EQ(bar_->rankDatas.size(), 2u);
    EXPECT_NEAR(Turn(), c.degrees, 1e-3f);
    // The ring's turn and its fill come from one rate: at 500 points that is 10.0125 degrees and
    // 10.0125 / 360 = 0.0278125 of the fill.
    EXPECT_NEAR(*bar_->barFill.Get()->GetMaterialFloat(PopularityBar::kFillAmount), c.degrees / 360.0f, 1e-6f);
    EXPECT_EQ(Reached(0), c.firstReached);
    EXPECT_EQ(Reached(1), c.secondReached);
    EXPECT_EQ(Badge(1)->pointText.Get()->GetText(), "1000");
    EXPECT_TRUE(Badge(1)->icon.Get()->GetNode()->ActiveSelf());
    EXPECT_FALSE(Badge(2)->icon.Get()->GetNode()->ActiveSelf()) << "a badge without a rank stays hidden";
  }
}

TEST_F(PopularityBarRingTest, AddPointMovesFivePointsEveryTwoFrames) {
  Start(100);
  Engine::Task<void> adding = bar_->AddPoint(20);
  EXPECT_EQ(bar_->initialPoint, 105) << "the first step is drawn at once";
  EXPECT_FALSE(Reached(1));
  // Each step is followed by a wait of two frames, the last one included. Four steps therefore
  // take eight frames, and the task is still open after the seventh although 120 is already shown.
  // Here initialPoint is the running total, not the starting one.
  const int expected[] = {105, 110, 110, 115, 115, 120, 120};
  for (int i = 0; i < 7; ++i) {
    host_.Frame();
    SCOPED_TRACE(i);
    EXPECT_EQ(bar_->initialPoint, expected[i]);
    EXPECT_TRUE(Shake()->IsPlaying()) << "the avatar shakes while the ring moves";
  }
  EXPECT_FALSE(adding.IsCompleted());
  host_.Frame();
  EXPECT_TRUE(adding.IsCompleted());
  EXPECT_EQ(bar_->initialPoint, 120);
  EXPECT_NEAR(bar_->Rate(), PopularityBar::CalculateRate(120, TwoRanks()), 1e-6f);
  EXPECT_NEAR(Turn(), bar_->Rate() * 360.0f, 1e-4f);
  EXPECT_FALSE(Shake()->IsPlaying());
  EXPECT_EQ(bar_->NextRankCount(), 0);
}

// The ring pauses only where the shown total lands exactly on a rank's top.
TEST_F(PopularityBarRingTest, TheRingPausesWhereTheTotalLandsOnARanksTop) {
  struct Case {
    int start;
    int plus;
    int end;
    int pauses;
  };
  // Whether a top is hit depends on the start, as the steps are always five: from 950 the total
  // reaches 1000 exactly, from 952 it does not. In the fourth case 7 points take two steps, 105
  // and 110, so the end lies above the plain sum of 107.
  const Case cases[] = {
      {950, 100, 1050, 1},   // crosses the first rank's top at 1000
      {952, 100, 1052, 0},   // off the grid of the top: 997, 1002 pass it without a pause
      {2400, 100, 2500, 1},  // ends on the second rank's top
      {100, 7, 110, 0},      // a remainder below 5 still moves a whole step
      {900, 1700, 2600, 2},  // both tops
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const int soundsBefore = PlayedCount(SoundType::SFX_UI_Levelend_AvatarRankChange);
    Start(c.start);
    // Read after Start, so the difference counts the pauses of this AddPoint alone, whatever
    // Initialize does to the counter.
    const int before = bar_->NextRankCount();
    Engine::Task<void> adding = bar_->AddPoint(c.plus);
    // The last case needs 340 steps of two frames plus two pauses, hence the larger limit than in
    // the shorter tests.
    ASSERT_TRUE(RunUntilDone(adding, 30));
    EXPECT_EQ(bar_->initialPoint, c.end);
    EXPECT_EQ(bar_->NextRankCount() - before, c.pauses);
    host_.Frame();
    EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Levelend_AvatarRankChange) - soundsBefore, c.pauses);
  }
}

TEST_F(PopularityBarRingTest, AtARanksTopTheRingPausesForTheRankChangeAndMarksTheNextBadge) {
  Start(950);
  Engine::Task<void> adding = bar_->AddPoint(100);
  // The first step is drawn at once and each further one takes two frames, so the tenth, which
  // reaches 1000, comes after 9 x 2 = 18 frames.
  host_.Frames(18);  // ten steps: 955 .. 1000
  EXPECT_EQ(bar_->initialPoint, 1000);
  EXPECT_EQ(bar_->NextRankCount(), 1);
  EXPECT_TRUE(Reached(1)) << "the second rank is reached";
  EXPECT_TRUE(RankChangePlaying());
  host_.Frame();
  EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Levelend_AvatarRankChange), 1);
  // Together with the single frame above, this stays just short of the 2500 ms pause; the next 0.3
  // s goes past its end.
  host_.Advance(2.3);
  EXPECT_EQ(bar_->initialPoint, 1000) << "still pausing";
  host_.Advance(0.3);
  EXPECT_GT(bar_->initialPoint, 1000) << "moving on after 2500 ms";
  ASSERT_TRUE(RunUntilDone(adding));
  EXPECT_EQ(bar_->initialPoint, 1050);
  EXPECT_EQ(bar_->NextRankCount(), 1);
}

TEST_F(PopularityBarRingTest, AddingNothingPlaysTheMoveAndStopSoundsAndShakesWithoutMoving) {
  Start(300);
  const float turn = Turn();
  // With nothing to add there are no steps, but both sounds still play once and the shake still
  // has to be stopped.
  Engine::Task<void> adding = bar_->AddPoint(0);
  ASSERT_TRUE(RunUntilDone(adding));
  host_.Frame();
  EXPECT_EQ(bar_->initialPoint, 300);
  EXPECT_FLOAT_EQ(Turn(), turn);
  EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Levelend_AvatarMove_Loop), 1);
  EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Levelend_AvatarStop), 1);
  EXPECT_FALSE(Shake()->IsPlaying());
  EXPECT_NEAR(Engine::UI::RectTransform::Of(Shake()->GetNode())->LocalScale().x, 1.0f, 1e-6f)
      << "the stopped shake leaves the avatar at its own size";
}

// The bar gets its ranks from Initialize. Without them there is no top to pause at and no segment
// to fill, so the total climbs to 1000 while the rate stays 0.
TEST_F(PopularityBarRingTest, ARingNeverInitialisedMovesNoBadgeAndNeverPauses) {
  Engine::Task<void> adding = bar_->AddPoint(1000);
  ASSERT_TRUE(RunUntilDone(adding, 30));
  EXPECT_EQ(bar_->initialPoint, 1000);
  EXPECT_EQ(bar_->NextRankCount(), 0);
  EXPECT_FLOAT_EQ(bar_->Rate(), 0.0f);
  EXPECT_FALSE(Badge(0)->icon.Get()->GetNode()->ActiveSelf());
}

TEST_F(PopularityBarRingTest, ABadgeShowsItsRankAndIsReachedFromItsLowestScoreOn) {
  PopularityRankSample* badge = Badge(3);
  const RankData rank = Rank(3, 1000, 2500);
  struct Case {
    int point;
    bool reached;
  };
  // The edge lies between 999 and 1000, the rank's lowest score. A total of 4000 is above its top
  // of 2500 and the badge still counts as reached.
  for (const Case& c : {Case{0, false}, Case{999, false}, Case{1000, true}, Case{4000, true}}) {
    SCOPED_TRACE(c.point);
    badge->Initialize(rank, c.point);
    EXPECT_EQ(badge->isCompleted.Get()->ActiveSelf(), c.reached);
    EXPECT_EQ(badge->pointText.Get()->GetText(), "1000");
    EXPECT_TRUE(badge->icon.Get()->GetNode()->ActiveSelf());
    EXPECT_EQ(badge->rankData.rankID, 3);
  }
}

TEST_F(PopularityBarRingTest, MoreRanksThanBadgesIsLoggedAndTheBadgesShowTheFirstRanks) {
  // One badge is left for three ranks, and the table is replaced before Start because Initialize
  // is what reads it.
  bar_->popularityRankSamples.resize(1);
  database_->rankDatas = {Rank(0, 0, 10), Rank(1, 10, 20), Rank(2, 20, 30)};
  log.Clear();
  Start(15);
  EXPECT_TRUE(log.Contains("fewer rank badges than ranks", Engine::LogLevel::Warning));
  EXPECT_EQ(Badge(0)->rankData.rankID, 0);
  EXPECT_EQ(bar_->rankDatas.size(), 3u);
  // The rate uses the whole table, not just the ranks with a badge: 15 fills the first rank and
  // half of the second, (15 - 10) / 10 = 0.5, which makes 1.5 segments.
  EXPECT_NEAR(bar_->Rate(), 1.5f * PopularityBar::kRankSegment, 1e-6f);
}

}  // namespace
