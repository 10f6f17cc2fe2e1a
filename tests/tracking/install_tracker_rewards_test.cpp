/*
 * Plays the reward cycle: an app is registered for tracking, a second tracker registers its
 * install, and collecting asks the game server for unrewarded installs, has them approved and
 * returns them. The host's save data sits in saved_, reached through a getter and a setter, and
 * saves_ counts the setter calls. Its check flag and its pending list decide whether a collection
 * contacts the server at all. Later tests queue prepared answers or failures to steer a collection
 * into each way it can end, then check the save data, the overlay and the log lines.
 */
#include "tracking/core/install_tracker.h"

#include "tests/tracking/install_tracker_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Registrations and the install-reward cycle against the loopback game server's model.
namespace {

using TrackingTests::Core::AppInstallRegistrationResult;
using TrackingTests::Core::AppInstallTrackingRegistrationResult;
using TrackingTests::Core::ApproveInstallRewardsSaveData;
using TrackingTests::Core::TrackedAppUnapprovedRewardInfo;

// Order and duplicates are kept, so an app granted twice would show up in a comparison.
std::vector<int> Ids(const std::optional<std::vector<TrackedAppUnapprovedRewardInfo>>& list) {
  std::vector<int> ids;
  if (list.has_value()) {
    for (const auto& info : *list) ids.push_back(info.AppId());
  }
  return ids;
}

class InstallTrackerRewardsTest : public TrackingTests::TrackerFixture {
 protected:
  // Uses the fixture's own tracker and the save data callbacks, so a successful registration also
  // changes saved_.
  std::optional<AppInstallTrackingRegistrationResult> Track(int trackedAppId) {
    return Await(tracker_->RegisterAppInstallTrackingAsync(trackedAppId, SaveGetter(), SaveSetter()));
  }
  // Makes a tracker with the installed app's id, because that app reports its own install.
  std::optional<AppInstallRegistrationResult> Install(int appId) {
    auto installed = MakeTracker(appId);
    return Await(installed->RegisterAppInstallAsync());
  }
  // Counts the calls recorded since the last ClearRequests().
  std::size_t RpcCalls(const std::string& procedure) { return server_.RequestsTo("/v2/rpc/" + procedure).size(); }
};

TEST_F(InstallTrackerRewardsTest, ATrackedInstallIsRewardedOnceAfterTheServerApprovedIt) {
  ASSERT_EQ(Track(20), AppInstallTrackingRegistrationResult::Registered);
  ASSERT_TRUE(saved_.has_value()) << "a new record is made when the host has none";
  EXPECT_TRUE(saved_->ShouldCheckRewardsForInstalls);
  EXPECT_FALSE(saved_->TrackedAppUnapprovedRewardInfos.has_value());
  EXPECT_EQ(Track(20), AppInstallTrackingRegistrationResult::AlreadyRegistered);
  // The first registration made the only save; the repeated one added none.
  EXPECT_EQ(saves_, 1) << "AlreadyRegistered leaves the save data alone";

  EXPECT_EQ(Install(20), AppInstallRegistrationResult::Registered);
  EXPECT_EQ(Install(20), AppInstallRegistrationResult::AlreadyRegistered);
  // An install is recorded only for an app that was registered for tracking before, so tracking
  // has to come first.
  EXPECT_EQ(Install(30), AppInstallRegistrationResult::NoData) << "nobody tracks app 30";

  // The result is kept without waiting, so the overlay can be checked while the collection is
  // still under way.
  auto collecting = tracker_->HandleTrackedAppsInstallationRewardsAsync(SaveGetter(), SaveSetter());
  EXPECT_TRUE(overlay_->IsVisible()) << "the overlay covers the server calls";
  const auto rewards = Await(std::move(collecting));
  EXPECT_FALSE(overlay_->IsVisible());
  EXPECT_EQ(Ids(rewards), std::vector<int>{20});
  ASSERT_TRUE(saved_.has_value());
  // Both reasons for a check are now gone, the flag and the pending list, which is why the second
  // collection below stays silent.
  EXPECT_FALSE(saved_->ShouldCheckRewardsForInstalls);
  EXPECT_FALSE(saved_->TrackedAppUnapprovedRewardInfos.has_value()) << "approval clears the pending list";
  EXPECT_EQ(RpcCalls("approve_install_rewards"), 1u);

  // Nothing is due any more: the next call asks nobody and writes nothing.
  const int savesBefore = saves_;
  // Earlier requests are dropped so that the empty list below speaks for the next call alone.
  server_.ClearRequests();
  EXPECT_FALSE(CollectRewards().has_value());
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(saves_, savesBefore);
  EXPECT_FALSE(overlay_->IsVisible());
  EXPECT_TRUE(errorLines_.empty()) << errorLines_.front();
}

TEST_F(InstallTrackerRewardsTest, WithoutSavedDataNothingIsAskedOrShown) {
  // saved_ is left unset here: without a record there is no reason to contact the server, and none
  // is created by asking.
  EXPECT_FALSE(CollectRewards().has_value());
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(saves_, 0);
  EXPECT_FALSE(overlay_->IsVisible());
}

TEST_F(InstallTrackerRewardsTest, EachReportedAppIsGrantedOnceAndNotWhenKeptFromBefore) {
  // The flag is off, yet the collection runs: a pending list alone is enough to make a check due.
  saved_ = ApproveInstallRewardsSaveData{false, std::vector<TrackedAppUnapprovedRewardInfo>{TrackedAppUnapprovedRewardInfo(30)}};
  server_.AnswerPayloadNext(1, "get_unrewarded_installs",
                            R"({"TrackedAppUnapprovedRewardInfos":[{"AppId":20},{"AppId":30},{"AppId":20},{"AppId":40}]})");
  server_.AnswerPayloadNext(1, "approve_install_rewards", R"({"Result":10})");
  // From 20, 30, 20, 40 the kept app 30 is left out and the second 20 is dropped, which leaves 20
  // and 40 in the order reported.
  EXPECT_EQ(Ids(CollectRewards()), (std::vector<int>{20, 40}));
  EXPECT_FALSE(saved_->TrackedAppUnapprovedRewardInfos.has_value());
  EXPECT_FALSE(saved_->ShouldCheckRewardsForInstalls);
}

// Rewards are granted only once the server approved them; anything else keeps a check due and
// the pending list as it was, so the same installs count the next time.
TEST_F(InstallTrackerRewardsTest, AnApprovalThatDidNotSucceedGrantsNothingAndChecksAgain) {
  struct Case {
    const char* name;
    std::optional<std::string> payload;  // none: the call fails with a server error
    const char* errorLine;               // "" when only a debug line is written
    const char* debugLine;
  };
  // The cases run from a refused approval to a failed call. The unknown result expects no error
  // line, and its debug lines are not looked at.
  const Case cases[] = {
      {"failed", R"({"Result":0})",
       "HandleTrackedAppsInstallationRewardsAsync() --> Couldn't approve rewards on server side!", ""},
      {"nothing to approve", R"({"Result":20})", "",
       "HandleTrackedAppsInstallationRewardsAsync() --> No reward to approve!"},
      {"unknown result", R"({"Result":99})", "", ""},
      {"no record", "", "HandleTrackedAppsInstallationRewardsAsync() --> Couldn't approve rewards! --> the answer holds no record", ""},
      {"server error", std::nullopt,
       "HandleTrackedAppsInstallationRewardsAsync() --> Couldn't approve rewards! --> GameServerError (HTTP 500", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    errorLines_.clear();
    debugLines_.clear();
    const std::vector<TrackedAppUnapprovedRewardInfo> kept{TrackedAppUnapprovedRewardInfo(40)};
    // The flag starts off, so finding it on afterwards proves that the failed approval switched it
    // on.
    saved_ = ApproveInstallRewardsSaveData{false, kept};
    // Both answers are queued before collecting, since one collection makes both calls.
    server_.AnswerPayloadNext(1, "get_unrewarded_installs", R"({"TrackedAppUnapprovedRewardInfos":[{"AppId":20}]})");
    if (test.payload.has_value()) {
      server_.AnswerPayloadNext(1, "approve_install_rewards", *test.payload);
    } else {
      server_.FailNext(1, 500, "/v2/rpc/approve_install_rewards");
    }
    // saves_ keeps counting across the loop, so each case compares with its own starting value.
    const int savesBefore = saves_;
    EXPECT_FALSE(CollectRewards().has_value());
    EXPECT_EQ(saves_, savesBefore + 1) << "the save data is handed back";
    EXPECT_TRUE(saved_->ShouldCheckRewardsForInstalls);
    ASSERT_TRUE(saved_->TrackedAppUnapprovedRewardInfos.has_value());
    // App 20 was reported but not approved. It is neither granted nor added to the list, which
    // still holds only 40; a stored 20 would be skipped as already kept next time.
    EXPECT_EQ(Ids(saved_->TrackedAppUnapprovedRewardInfos), std::vector<int>{40});
    EXPECT_FALSE(overlay_->IsVisible());
    if (*test.errorLine != '\0') {
      // The count is fatal because the next line reads the first entry.
      ASSERT_EQ(errorLines_.size(), 1u);
      EXPECT_EQ(errorLines_[0].rfind(test.errorLine, 0), 0u) << errorLines_[0];
    } else {
      EXPECT_TRUE(errorLines_.empty());
    }
    if (*test.debugLine != '\0') {
      // Debug lines are compared whole, while error lines are matched by their beginning because
      // the error's own text may follow.
      EXPECT_EQ(debugLines_, std::vector<std::string>{test.debugLine});
    }
  }
}

TEST_F(InstallTrackerRewardsTest, AnswersBeforeTheApprovalEndTheCheckAsTheirKindSays) {
  struct Case {
    const char* name;
    std::optional<std::string> payload;  // none: the call fails with a server error
    // The setter is called only where the request itself failed or its answer could not be parsed.
    // Answers that were read but held nothing to approve leave the host's record untouched.
    bool saved;                          // the setter is called
    bool checkAgain;
    const char* line;
    bool isError;
  };
  const Case cases[] = {
      {"no answer", "", false, true,
       "HandleTrackedAppsInstallationRewardsAsync() --> Couldn't recieve rewards data!", false},
      {"no list", "{}", false, true, "HandleTrackedAppsInstallationRewardsAsync() --> An error occured at server side!",
       true},
      {"empty list", R"({"TrackedAppUnapprovedRewardInfos":[]})", false, true,
       "HandleTrackedAppsInstallationRewardsAsync() --> There is no reward data!", false},
      {"server error", std::nullopt, true, true,
       "HandleTrackedAppsInstallationRewardsAsync() --> Error occured while calling HandleTrackedAppInstallationReward "
       "rpc in FenraStudio::FenraTrackingSystem::InstallTracking::Core::ApproveInstallRewardsSaveData state --> "
       "GameServerError (HTTP 503",
       true},
      {"malformed answer", "not json", true, true,
       "HandleTrackedAppsInstallationRewardsAsync() --> Error occured while calling HandleTrackedAppInstallationReward "
       "rpc in FenraStudio::FenraTrackingSystem::InstallTracking::Core::ApproveInstallRewardsSaveData state --> "
       "GameServerError (no answer): the answer of get_unrewarded_installs is not JSON",
       true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    errorLines_.clear();
    debugLines_.clear();
    // A due check with no pending list is set anew for each case, so no case depends on how the
    // one before it ended.
    saved_ = ApproveInstallRewardsSaveData{true, std::nullopt};
    const int savesBefore = saves_;
    if (test.payload.has_value()) {
      server_.AnswerPayloadNext(1, "get_unrewarded_installs", *test.payload);
    } else {
      server_.FailNext(1, 503, "/v2/rpc/get_unrewarded_installs");
    }
    // Clears the recorded requests but not the queued answer, so the approval count below covers
    // this case only.
    server_.ClearRequests();
    EXPECT_FALSE(CollectRewards().has_value());
    EXPECT_EQ(saves_, savesBefore + (test.saved ? 1 : 0));
    EXPECT_EQ(saved_->ShouldCheckRewardsForInstalls, test.checkAgain);
    // Approval must not be asked for when no list of installs was obtained.
    EXPECT_EQ(RpcCalls("approve_install_rewards"), 0u);
    EXPECT_FALSE(overlay_->IsVisible());
    // Picks the log the case expects; exactly one line may be there.
    const auto& lines = test.isError ? errorLines_ : debugLines_;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(test.line, 0), 0u) << lines[0];
  }
}

TEST_F(InstallTrackerRewardsTest, FailedRegistrationsLogAndAnswerNothing) {
  // The failure applies to the next matching call only, so each registration needs its own.
  server_.FailNext(1, 500, "/v2/rpc/register_app_install_tracking");
  EXPECT_FALSE(Track(20).has_value());
  server_.FailNext(1, 500, "/v2/rpc/register_app_install");
  EXPECT_FALSE(Await(tracker_->RegisterAppInstallAsync()).has_value());
  // The lines are checked by index, in the order of the two calls above.
  ASSERT_EQ(errorLines_.size(), 2u);
  EXPECT_EQ(errorLines_[0].rfind("RegisterAppInstallTrackingAsync() --> GameServerError (HTTP 500", 0), 0u)
      << errorLines_[0];
  EXPECT_EQ(errorLines_[1].rfind("RegisterAppInstallAsync() --> GameServerError (HTTP 500", 0), 0u) << errorLines_[1];
  EXPECT_FALSE(saved_.has_value()) << "a failed registration writes no save data";
}

TEST_F(InstallTrackerRewardsTest, WithoutABusyOverlayNoRewardIsCollected) {
  Engine::Destroy(ui_->GetNode());
  // A frame runs between destroying the node and collecting, so the tracker meets a scene without
  // its overlay.
  host_.Frame();
  // A check is due, so only the missing overlay can be what stops the collection before any
  // request.
  saved_ = ApproveInstallRewardsSaveData{true, std::nullopt};
  EXPECT_FALSE(CollectRewards().has_value());
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(saves_, 0);
  EXPECT_TRUE(log_.Contains("there is no busy overlay")) << "logged whatever the log level";
}

}  // namespace
