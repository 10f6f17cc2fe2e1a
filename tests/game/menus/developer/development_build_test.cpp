/*
 * Taps the developer panel's controls and checks what reaches the host's time scale, the item
 * counts, a level progress list and the log. Build() creates the panel, ties its level callback to
 * the fixture's own list and runs two frames, so state that the panel should find at its start,
 * such as a RemoveAds count or running ads, has to be set before that call. Press() and SetLevel()
 * then act on the built controls and let two more frames pass before results are read. The number
 * parser is also checked directly, without a panel.
 */
#include "game/menus/developer/development_build.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "game/data/enums.h"
#include "game/data/item_extensions.h"
#include "game/menus/developer/development_build_prefab.h"
#include "game/menus/developer/platform_modifier.h"
#include "game/modes/main/level_data_group.h"
#include "game/ui/base/toggle.h"
#include "tests/game/ui/popup_fixture.h"
#include "tests/support/fake_device.h"
#include "tests/support/simulated_ads.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Fenra::Developer::DevelopmentBuild;
using Fenra::Developer::DevelopmentPanelParts;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

// The panel over an in-memory store and wallet, its level button bound to a Main progress list as
// the scene binds it. Controls are pressed through the pointer, as a tester presses them.
class DevelopmentBuildTest : public UITestSupport::PopupCanvasTest {
 protected:
  DevelopmentBuildTest() {
    mainLevels_ = host_->CreateNode("MainLevelDataGroup")->AddComponent<Fenra::GameMode::Main::LevelDataGroup>();
  }
  // Sets the time scale back to 1, so a test that ends or fails with the game at 2.5 does not hand
  // the faster clock on.
  ~DevelopmentBuildTest() override { host_->SetTimeScale(1); }

  // Builds the panel and lets it start.
  void Build() {
    parts_ = Fenra::Developer::BuildDevelopmentPanel(&host_->SceneRoot());
    ASSERT_NE(parts_.panel, nullptr);
    // The callback copies this plain pointer and does not capture the fixture, so it stays usable
    // as long as the list's node lives in the host.
    Fenra::GameMode::Main::LevelDataGroup* levels = mainLevels_;
    parts_.panel->levelDataGroup = [levels](int index) { levels->ForceSetLevel(index); };
    host_.Frames(2);
  }
  void Press(const char* control) {
    // The path is a temporary string that lives until the end of this statement, so CenterOf has
    // to use it within the call.
    host_->Events().Tap(CenterOf(parts_.root, (std::string("Panel/") + control).c_str()));
    host_.Frames(2);
  }
  // Types the text into the level field and presses the level button.
  void SetLevel(const std::string& text) {
    parts_.levelField->SetText(text);
    Press("SetLevelButton");
  }
  // Copies the statuses out of the records, so a list taken before a press keeps the old values
  // and can be compared with one taken after it.
  std::vector<Status> Statuses() const {
    std::vector<Status> statuses;
    for (const auto& record : mainLevels_->GetLevelDatas()) statuses.push_back(record->status);
    return statuses;
  }

  Fenra::GameMode::Main::LevelDataGroup* mainLevels_ = nullptr;
  DevelopmentPanelParts parts_;
};

TEST_F(DevelopmentBuildTest, TheSpeedToggleRunsTheGameAtTwoAndAHalfAndBackAtOne) {
  Build();
  EXPECT_FALSE(parts_.speedToggle->IsOn());
  Press("SpeedToggle");
  EXPECT_TRUE(parts_.speedToggle->IsOn());
  EXPECT_DOUBLE_EQ(host_->TimeScale(), 2.5);
  Press("SpeedToggle");
  EXPECT_FALSE(parts_.speedToggle->IsOn());
  EXPECT_DOUBLE_EQ(host_->TimeScale(), 1.0);
}

// The toggle starts on exactly when the wallet holds one RemoveAds, and starting changes no count;
// each press then grants the item (a count of 1) or takes it back (0), so switching a started
// toggle off lets ads show again.
class DevelopmentBuildStartTest : public DevelopmentBuildTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Counts, DevelopmentBuildStartTest, ::testing::Values(0, 1, 2));

TEST_P(DevelopmentBuildStartTest, TheRemoveAdsToggleStartsOnOnlyWithACountOfOneAndEachPressFlipsTheItem) {
  Items::SetCount(ItemType::RemoveAds, GetParam());
  // The speed toggle is expected to be off after Build() even though the host was already running
  // at 2.5 beforehand.
  host_->SetTimeScale(2.5);
  Build();
  const bool startsOn = GetParam() == 1;
  EXPECT_EQ(parts_.adsToggle->IsOn(), startsOn);
  EXPECT_EQ(Items::Count(ItemType::RemoveAds), GetParam());
  EXPECT_FALSE(parts_.speedToggle->IsOn());
  Press("RemoveAdsToggle");
  // A count of 2 starts the toggle off, so the first press turns it on and sets the count to 1,
  // not 3, and the second press sets it to 0. A count of 1 goes to 0 and back to 1.
  EXPECT_EQ(Items::Count(ItemType::RemoveAds), startsOn ? 0 : 1);
  Press("RemoveAdsToggle");
  EXPECT_EQ(Items::Count(ItemType::RemoveAds), startsOn ? 1 : 0);
}

struct LevelCase {
  const char* text;
  // The index of the Open level afterwards.
  int open;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of LevelCase. Failures then show the typed text instead of raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DevelopmentBuildLevelTest : public DevelopmentBuildTest, public ::testing::WithParamInterface<LevelCase> {};

// A number below 1 opens level 1.
INSTANTIATE_TEST_SUITE_P(Numbers, DevelopmentBuildLevelTest,
                         ::testing::Values(LevelCase{"1", 0}, LevelCase{"5", 4}, LevelCase{"12", 11},
                                           LevelCase{"0", 0}, LevelCase{"-3", 0}));

TEST_P(DevelopmentBuildLevelTest, TheLevelButtonOpensTheTypedLevelAfterCompletedOnesAndClosesTheRest) {
  Build();
  SetLevel(GetParam().text);
  const std::vector<Status> statuses = Statuses();
  // Without this check a list that is too short would pass the loop with Completed records alone
  // and never reach the Open one. The text "12" needs at least twelve records.
  ASSERT_GT(static_cast<int>(statuses.size()), GetParam().open);
  for (int i = 0; i < static_cast<int>(statuses.size()); ++i) {
    SCOPED_TRACE(i);
    // For "5" the open index is 4: records 0 to 3 are Completed, record 4 is Open and the rest are
    // Closed.
    const Status expected = i < GetParam().open ? Status::Completed : i == GetParam().open ? Status::Open : Status::Closed;
    EXPECT_EQ(statuses[static_cast<std::size_t>(i)], expected);
  }
  const auto next = mainLevels_->GetFirstLevelData(Status::Open);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, GetParam().open);
}

class DevelopmentBuildNotANumberTest : public DevelopmentBuildTest,
                                       public ::testing::WithParamInterface<const char*> {};

// Several of these begin with or contain a digit, because a parser that stops at the first odd
// character or skips a leading space would accept them.
INSTANTIATE_TEST_SUITE_P(Texts, DevelopmentBuildNotANumberTest, ::testing::Values("abc", "", "3x", "2.5", " 4"));

TEST_P(DevelopmentBuildNotANumberTest, ATextThatIsNotAWholeNumberChangesNothingAndIsLogged) {
  Build();
  SetLevel("3");
  const std::vector<Status> before = Statuses();
  // Drops the messages of the first, valid press, so the error found below comes from the second
  // one. For "3x" the log is the deciding check, since opening level 3 again would leave the
  // statuses equal.
  log_.Clear();
  SetLevel(GetParam());
  EXPECT_EQ(Statuses(), before);
  EXPECT_TRUE(log_.Contains("is not a whole number", Engine::LogLevel::Error));
}

// The range is tested before small numbers are raised to 1: -2147483648 still fits an int and
// becomes level 1, while the number one below it does not fit and gives no level.
TEST(DevelopmentBuildParseTest, WholeNumbersOutsideTheIntRangeAreNotLevels) {
  EXPECT_EQ(DevelopmentBuild::ParseLevelNumber("2147483647"), 2147483647);
  EXPECT_EQ(DevelopmentBuild::ParseLevelNumber("2147483648"), std::nullopt);
  EXPECT_EQ(DevelopmentBuild::ParseLevelNumber("-2147483649"), std::nullopt);
  EXPECT_EQ(DevelopmentBuild::ParseLevelNumber("-2147483648"), 1);
}

TEST_F(DevelopmentBuildTest, TheDebuggerButtonOpensTheMediationSdksDebuggerOnceTheSdkRuns) {
  TestSupport::FakeDevice device;
  // The ads are set up before Build() and after the device. The optional lets the test end them by
  // reset() while the device and the panel still exist.
  std::optional<TestSupport::SimulatedAds> ads;
  ads.emplace(host_);
  Build();
  ASSERT_EQ(ads->Sdk().MediationDebuggerOpenCount(), 0);
  Press("MediationDebuggerButton");
  EXPECT_EQ(ads->Sdk().MediationDebuggerOpenCount(), 1);
  EXPECT_TRUE(log_.Contains("the mediation debugger would open now"));
  ads.reset();
}

TEST_F(DevelopmentBuildTest, TheDebuggerButtonWithoutAdNetworksIsLogged) {
  Build();
  Press("MediationDebuggerButton");
  EXPECT_TRUE(log_.Contains("the ad networks have not started", Engine::LogLevel::Warning));
}

TEST_F(DevelopmentBuildTest, PlatformModifierHidesItsObjectAtStartOffTheIPhone) {
  Engine::Node* node = host_->CreateNode("IPhoneOnly");
  node->AddChild("Child");
  node->AddComponent<Fenra::Developer::PlatformModifier>();
  // Adding the component does not hide the node by itself; that happens in the frame that follows.
  ASSERT_TRUE(node->ActiveSelf());
  host_.Frame();
  EXPECT_FALSE(node->ActiveSelf());
  Build();
  EXPECT_FALSE(parts_.iPhoneBadge->ActiveSelf());
  // The badge being hidden must not take the rest of the panel with it, so a control outside it is
  // checked too.
  EXPECT_TRUE(parts_.levelField->GetNode()->ActiveSelf());
}

}  // namespace
