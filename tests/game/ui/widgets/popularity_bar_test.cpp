#include "game/ui/widgets/popularity_bar.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/widgets/popularity_rank_sample.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Fenra::PopularityBar;

std::vector<Fenra::Classes::RankData> TwoRanks() {
  Fenra::Classes::RankData first;
  first.rankID = 0;
  first.minScore = 0;
  first.maxScore = 1000;
  Fenra::Classes::RankData second;
  second.rankID = 1;
  second.minScore = 1000;
  second.maxScore = 2500;
  return {first, second};
}

TEST(PopularityBarTest, TheRateFillsEachPassedRankAndTheHeldRankProportionally) {
  struct Case {
    int point;
    float rate;
  };
  const Case cases[] = {{0, 0.0f}, {500, 0.0278125f}, {1000, 0.055625f}, {1750, 0.0834375f}, {3000, 0.11125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    EXPECT_NEAR(PopularityBar::CalculateRate(c.point, TwoRanks()), c.rate, 1e-6f);
  }
}

class PopularityBarRingTest : public ::testing::Test {
 protected:
  PopularityBarRingTest() {
    Engine::Node* node = host_->CreateNode("Ring");
    bar_ = node->AddComponent<PopularityBar>();
    fill_ = node->AddChild("Fill")->AddComponent<Engine::UI::Image>();
    bar_->barFill = fill_;
    turning_ = node->AddChild("Turning");
    bar_->barParent = turning_;
    for (int i = 0; i < 2; ++i) {
      Engine::Node* badge = node->AddChild("Badge");
      auto* sample = badge->AddComponent<Fenra::PopularityRankSample>();
      Engine::Node* mark = badge->AddChild("Reached");
      sample->isCompleted = mark;
      marks_.push_back(mark);
      bar_->popularityRankSamples.push_back(sample);
    }
  }

  void Start(int point) {
    Engine::Task<void> initialized = bar_->Initialize(point);
    EXPECT_TRUE(initialized.IsCompleted());
    bar_->rankDatas = TwoRanks();  // no data store here
  }

  TestSupport::TestHost host_;
  PopularityBar* bar_ = nullptr;
  Engine::UI::Image* fill_ = nullptr;
  Engine::Node* turning_ = nullptr;
  std::vector<Engine::Node*> marks_;
};

TEST_F(PopularityBarRingTest, AddPointMovesFivePointsEveryTwoFrames) {
  Start(100);
  Engine::Task<void> adding = bar_->AddPoint(20);
  EXPECT_EQ(bar_->initialPoint, 105) << "the first step is drawn at once";
  const int expected[] = {105, 110, 110, 115, 115, 120, 120};
  for (int i = 0; i < 7; ++i) {
    host_.Frame();
    SCOPED_TRACE(i);
    EXPECT_EQ(bar_->initialPoint, expected[i]);
  }
  EXPECT_FALSE(adding.IsCompleted());
  host_.Frame();
  EXPECT_TRUE(adding.IsCompleted());
  EXPECT_EQ(bar_->initialPoint, 120);
  EXPECT_NEAR(bar_->Rate(), PopularityBar::CalculateRate(120, TwoRanks()), 1e-6f);
  EXPECT_NEAR(*fill_->GetMaterialFloat(PopularityBar::kFillAmount), bar_->Rate(), 1e-6f);
  EXPECT_NEAR(Engine::UI::RectTransform::Of(turning_)->LocalEulerAngles().z, bar_->Rate() * 360.0f, 1e-4f);
  EXPECT_EQ(bar_->NextRankCount(), 0);
}

TEST_F(PopularityBarRingTest, PassingARanksTopPausesForTheNextRankEffectAndMarksTheBadge) {
  Start(990);
  Engine::Task<void> adding = bar_->AddPoint(20);
  host_.Frames(4);
  EXPECT_EQ(bar_->initialPoint, 1000);
  EXPECT_EQ(bar_->NextRankCount(), 1);
  EXPECT_TRUE(marks_[1]->ActiveSelf()) << "the second rank is reached";
  host_.Advance(2.0);
  EXPECT_EQ(bar_->initialPoint, 1000) << "still pausing";
  host_.Advance(1.0);
  EXPECT_TRUE(adding.IsCompleted());
  EXPECT_EQ(bar_->initialPoint, 1010);
  EXPECT_EQ(bar_->NextRankCount(), 1);
}

}  // namespace
