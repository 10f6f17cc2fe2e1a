// The loopback game server's install-tracking procedures, driven through the real client.

#include "platform/game_server/curl_client.h"
#include "tests/support/loopback_client.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;
using Platform::GameServer::CurlClient;
using Platform::GameServer::Result;
using Platform::GameServer::Session;
using Server = TestSupport::LoopbackGameServer;
using State = Server::TrackingState;

// These ids are passed to Rpc as they stand, and the server's request log and path faults address
// the same procedures as "/v2/rpc/" followed by the id.
constexpr const char* kTrack = "register_app_install_tracking";
constexpr const char* kInstall = "register_app_install";
constexpr const char* kUnrewarded = "get_unrewarded_installs";
constexpr const char* kApprove = "approve_install_rewards";
constexpr const char* kInstalled = "get_installed_apps";

// Platform 10 is the default in all the payload builders. The tests use 20 as the second known
// store, and 0, 11 and 30 as stores the server does not know.
std::string Track(int tracker, int tracked, int platform = 10) {
  return R"({"AppPlatformType":)" + std::to_string(platform) + R"(,"TrackerAppId":)" + std::to_string(tracker) +
         R"(,"TrackedAppId":)" + std::to_string(tracked) + "}";
}
// An install names no tracker. The server works out who is owed a reward from the pairs registered
// earlier through Track.
std::string Install(int tracked, int platform = 10) {
  return R"({"AppPlatformType":)" + std::to_string(platform) + R"(,"TrackedAppId":)" + std::to_string(tracked) + "}";
}
// The payload of get_unrewarded_installs and approve_install_rewards.
std::string Tracker(int tracker, int platform = 10) {
  return R"({"AppPlatformType":)" + std::to_string(platform) + R"(,"TrackerAppId":)" + std::to_string(tracker) + "}";
}
// The version is pasted in as raw JSON, so the default gives a JSON null and a string version must
// bring its own quotes, as in Installed(R"("3")").
std::string Installed(const std::string& version = "null", int platform = 10) {
  return R"({"Version":)" + version + R"(,"AppPlatformType":)" + std::to_string(platform) + "}";
}

// Each test gets a fresh fixture, so its server starts without tracking state and the player has
// no installs until the test makes or seeds them.
class LoopbackGameServerTrackingTest : public ::testing::Test {
 protected:
  // The order matters: the client's options are taken from the running server, and Login needs the
  // client. A failed start returns here, and gtest then skips the test body.
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    client_ = std::make_unique<CurlClient>(TestSupport::LoopbackClientOptions(server_));
    session_ = Login("device-tracking-000001");
  }

  // Runs frames, which move the client's transfer on, until the call completed.
  template <class T>
  Result<T> Finish(Engine::Task<Result<T>> task) {
    // The limit turns a call that never completes into a failed expectation instead of a hung test
    // run.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < limit) {
      host_.Frame();
      // The short pause keeps the loop from spinning at full speed while the answer is on its way.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Both numbers are zero, so through Answer a timeout reads "error 0 code 0" and cannot be
    // mistaken for an answer of the server.
    if (!task.IsCompleted()) return Platform::GameServer::ApiError{0, 0, "the call never completed"};
    return task.Get();
  }

  Session Login(const std::string& deviceId) {
    auto session = Finish(client_->AuthenticateDevice(deviceId, true, std::nullopt, {}));
    // EXPECT is used because gtest's ASSERT macros need a void function. After a failed login the
    // test goes on with an empty session.
    EXPECT_TRUE(session.Ok()) << session.Error().message;
    return session.Ok() ? session.Value() : Session{};
  }

  Result<std::string> Call(const Session& session, const std::string& id, const std::string& payload) {
    return Finish(client_->Rpc(session, id, payload));
  }
  Result<std::string> Call(const std::string& id, const std::string& payload) { return Call(session_, id, payload); }

  // The answer's payload, or the error's status and code as text.
  std::string Answer(const Session& session, const std::string& id, const std::string& payload) {
    // Success and failure both become one string, so a single EXPECT_EQ covers either: a payload
    // as the server sent it, or for example "error 400 code 3".
    const auto result = Call(session, id, payload);
    if (result.Ok()) return result.Value();
    return "error " + std::to_string(result.Error().httpStatus) + " code " + std::to_string(result.Error().code);
  }
  std::string Answer(const std::string& id, const std::string& payload) { return Answer(session_, id, payload); }

  // Members are destroyed in reverse order, so the client goes first, while the host that runs its
  // frames and the server it talks to still exist.
  Server server_;
  TestSupport::TestHost host_;
  std::unique_ptr<CurlClient> client_;
  Session session_;
};

TEST_F(LoopbackGameServerTrackingTest, ARewardArisesAtTheInstallAndIsApprovedOnce) {
  EXPECT_EQ(Answer(kTrack, Track(7, 42)), R"({"Result":10})");
  // The pair alone earns nothing. The empty list also shows that the tracker is known, since one
  // without pairs is answered "{}".
  EXPECT_EQ(Answer(kUnrewarded, Tracker(7)), R"({"TrackedAppUnapprovedRewardInfos":[]})");
  EXPECT_EQ(Answer(kInstall, Install(42)), R"({"Result":10})");
  EXPECT_EQ(Answer(kUnrewarded, Tracker(7)), R"({"TrackedAppUnapprovedRewardInfos":[{"AppId":42}]})");
  EXPECT_EQ(Answer(kApprove, Tracker(7)), R"({"Result":10})");
  EXPECT_EQ(Answer(kUnrewarded, Tracker(7)), R"({"TrackedAppUnapprovedRewardInfos":[]})");
  // The first approval moved 42 from pending to approved, so nothing is left to approve and the
  // answer is 20 instead of 10.
  EXPECT_EQ(Answer(kApprove, Tracker(7)), R"({"Result":20})");

  const std::optional<State> state = server_.TrackingOf(session_.userId);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->pairs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 42}}));
  EXPECT_EQ(state->installed, std::vector<std::int32_t>{42});
  EXPECT_EQ(state->version, 1);
  // The emptied list must stay in the map under its tracker, because at() throws for a missing
  // key.
  EXPECT_TRUE(state->pending.at(7).empty());
  EXPECT_EQ(state->approved.at(7), std::vector<std::int32_t>{42});
  // Another player, and the other store, know nothing of it.
  const Session other = Login("device-tracking-000002");
  EXPECT_EQ(Answer(other, kUnrewarded, Tracker(7)), "{}");
  EXPECT_EQ(Answer(kUnrewarded, Tracker(7, 20)), "{}");
  // State is kept per player and store, and merely asking for the list on store 20 does not create
  // any.
  EXPECT_FALSE(server_.TrackingOf(session_.userId, 20));
}

// Each step's answer follows from the steps before it, for one player.
TEST_F(LoopbackGameServerTrackingTest, RegistrationsAnswerTheirResultCodes) {
  struct Step {
    const char* name;
    const char* id;
    std::string payload;
    const char* answer;
  };
  // The steps share one state, so moving one changes later answers. App 9 is answered 30 because
  // no pair tracks it, yet it is recorded, which is why its repeat gives 20. Repeats and unknown
  // stores do not raise the version, so the two recorded installs, 2 and 9, end at version "2".
  const Step steps[] = {
      {"new pair", kTrack, Track(1, 2), R"({"Result":10})"},
      {"same pair again", kTrack, Track(1, 2), R"({"Result":20})"},
      {"the reverse pair is another pair", kTrack, Track(2, 1), R"({"Result":10})"},
      {"an app tracking itself", kTrack, Track(3, 3), R"({"Result":0})"},
      {"unknown store", kTrack, Track(1, 5, 30), R"({"Result":0})"},
      {"the other store keeps its own pairs", kTrack, Track(1, 2, 20), R"({"Result":10})"},
      {"a tracked app installed", kInstall, Install(2), R"({"Result":10})"},
      {"the same app again", kInstall, Install(2), R"({"Result":20})"},
      {"an app nobody tracks", kInstall, Install(9), R"({"Result":30})"},
      {"an untracked app again", kInstall, Install(9), R"({"Result":20})"},
      {"install on an unknown store", kInstall, Install(4, 0), R"({"Result":0})"},
      {"a tracker without pairs has no list", kUnrewarded, Tracker(8), "{}"},
      {"a tracker with nothing pending lists nothing", kUnrewarded, Tracker(2), R"({"TrackedAppUnapprovedRewardInfos":[]})"},
      {"nothing to approve for a tracker without pairs", kApprove, Tracker(8), R"({"Result":20})"},
      {"approve on an unknown store", kApprove, Tracker(1, 11), R"({"Result":0})"},
      {"the reward of the tracked install", kUnrewarded, Tracker(1), R"({"TrackedAppUnapprovedRewardInfos":[{"AppId":2}]})"},
      {"the untracked install recorded", kInstalled, Installed(), R"({"Version":"2","AppIds":[2,9]})"},
  };
  for (const auto& step : steps) {
    // All steps share one expectation line, so the trace is what tells which step failed.
    SCOPED_TRACE(step.name);
    EXPECT_EQ(Answer(step.id, step.payload), step.answer);
  }
}

TEST_F(LoopbackGameServerTrackingTest, EveryTrackerOfAnInstalledAppGetsItsOwnRewardOnce) {
  ASSERT_EQ(Answer(kTrack, Track(1, 50)), R"({"Result":10})");
  ASSERT_EQ(Answer(kTrack, Track(2, 50)), R"({"Result":10})");
  ASSERT_EQ(Answer(kTrack, Track(2, 51)), R"({"Result":10})");
  ASSERT_EQ(Answer(kTrack, Track(3, 50)), R"({"Result":10})");
  // Tracker 3 was rewarded for 50 before (a reward from an earlier install of this account).
  State seeded = *server_.TrackingOf(session_.userId);
  // The seed has to be in place before the installs, because rewards are decided when an install
  // arrives. PutTracking then writes the changed copy back with the four pairs still in it.
  seeded.approved[3] = {50};
  server_.PutTracking(session_.userId, seeded);

  // App 51 goes in before 50, although tracker 2 registered 50 first. The list 51, 50 expected
  // below therefore proves install order, not pair or numeric order.
  EXPECT_EQ(Answer(kInstall, Install(51)), R"({"Result":10})");
  EXPECT_EQ(Answer(kInstall, Install(50)), R"({"Result":10})");
  EXPECT_EQ(Answer(kUnrewarded, Tracker(1)), R"({"TrackedAppUnapprovedRewardInfos":[{"AppId":50}]})");
  EXPECT_EQ(Answer(kUnrewarded, Tracker(2)), R"({"TrackedAppUnapprovedRewardInfos":[{"AppId":51},{"AppId":50}]})");
  // Tracker 3 has a pair for 50, so it gets a list, but the earlier approval keeps the install
  // from becoming pending a second time.
  EXPECT_EQ(Answer(kUnrewarded, Tracker(3)), R"({"TrackedAppUnapprovedRewardInfos":[]})");

  // Approving one tracker leaves the others' rewards pending.
  EXPECT_EQ(Answer(kApprove, Tracker(2)), R"({"Result":10})");
  EXPECT_EQ(Answer(kUnrewarded, Tracker(1)), R"({"TrackedAppUnapprovedRewardInfos":[{"AppId":50}]})");
  const State state = *server_.TrackingOf(session_.userId);
  EXPECT_EQ(state.approved.at(2), (std::vector<std::int32_t>{51, 50}));
  EXPECT_EQ(state.approved.at(3), std::vector<std::int32_t>{50});
  // No pending entry was ever made for tracker 3. count() is used because at() would throw here.
  EXPECT_EQ(state.pending.count(3), 0u);
}

TEST_F(LoopbackGameServerTrackingTest, InstalledAppsAreTheWholeStateWhateverVersionIsSent) {
  EXPECT_EQ(Answer(kInstalled, Installed()), R"({"Version":"0","AppIds":[]})");
  // The second 10 is a repeat and changes nothing, so four calls leave three apps in install order
  // and version 3.
  for (const int app : {30, 10, 20, 10}) Answer(kInstall, Install(app));
  // This install belongs to the other store and must not show up in the list or version of store
  // 10.
  Answer(kInstall, Install(99, 20));
  const char* expected = R"({"Version":"3","AppIds":[30,10,20]})";
  EXPECT_EQ(Answer(kInstalled, Installed()), expected);
  // The current version, an older one and an empty one all get the full list, never a difference
  // or a "nothing new" answer.
  EXPECT_EQ(Answer(kInstalled, Installed(R"("3")")), expected);
  EXPECT_EQ(Answer(kInstalled, Installed(R"("1")")), expected);
  EXPECT_EQ(Answer("Get_Installed_Apps", Installed(R"("")")), expected);  // ids in any case
  EXPECT_EQ(Answer(kInstalled, Installed("null", 20)), R"({"Version":"1","AppIds":[99]})");
  const auto requests = server_.RequestsTo("/v2/rpc/get_installed_apps");
  // Six calls were made, but the mixed-case one is logged under the path as it was sent, so five
  // match. The call for store 20 is among them.
  ASSERT_EQ(requests.size(), 5u);
  // Index 3 is the call that sent version "1", after the opening call, the null one and "3". The
  // body is the payload wrapped as a JSON string, with its quotes escaped, hence the dump() of a
  // string.
  EXPECT_EQ(requests[3].body, Json(Installed(R"("1")")).dump());  // the version sent is in the log

  State seeded;
  seeded.installed = {5, 6};
  // The version is far from the number of apps on purpose: the next install must give 42, counted
  // on from the stored value, not 3 from the list's length.
  seeded.version = 41;
  server_.PutTracking(session_.userId, seeded);
  // The seeded state replaced the earlier one and has no pairs, so app 7 is recorded but answered
  // 30.
  EXPECT_EQ(Answer(kInstall, Install(7)), R"({"Result":30})");
  EXPECT_EQ(Answer(kInstalled, Installed()), R"({"Version":"42","AppIds":[5,6,7]})");

  server_.Reset();
  EXPECT_FALSE(server_.TrackingOf(session_.userId));
  EXPECT_FALSE(server_.TrackingOf(session_.userId, 20));
}

TEST_F(LoopbackGameServerTrackingTest, PayloadsOfTheWrongShapeAreRefusedAndChangeNothing) {
  struct Case {
    const char* id;
    std::string payload;
  };
  // Near misses matter most here. 4294967298 is 2^32 + 2 and would pass as app 2 if it were cut to
  // 32 bits. Version may be null but not absent or a number. An unknown store is an error for the
  // two listing procedures, while the registering and approving ones answer it with Result 0.
  const Case cases[] = {
      {kTrack, ""},
      {kTrack, "not json"},
      {kTrack, "[10,1,2]"},
      {kTrack, R"({"AppPlatformType":10,"TrackerAppId":1})"},
      {kTrack, R"({"AppPlatformType":10,"TrackerAppId":"1","TrackedAppId":2})"},
      {kTrack, R"({"AppPlatformType":10,"TrackerAppId":1.5,"TrackedAppId":2})"},
      {kTrack, R"({"AppPlatformType":10,"TrackerAppId":1,"TrackedAppId":4294967298})"},
      {kInstall, R"({"AppPlatformType":null,"TrackedAppId":2})"},
      {kInstall, R"({"TrackedAppId":2})"},
      {kInstall, R"({"AppPlatformType":10,"TrackedAppId":true})"},
      {kUnrewarded, R"({"AppPlatformType":10})"},
      {kUnrewarded, Tracker(1, 30)},  // an unknown store has no list to give
      {kApprove, R"({"AppPlatformType":"10","TrackerAppId":1})"},
      {kInstalled, R"({"AppPlatformType":10})"},
      {kInstalled, R"({"Version":3,"AppPlatformType":10})"},
      {kInstalled, Installed("null", 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.payload);
    EXPECT_EQ(Answer(c.id, c.payload), "error 400 code 3");
  }
  // The player began without state, so a single payload taken by mistake would have created some.
  EXPECT_FALSE(server_.TrackingOf(session_.userId));
}

TEST_F(LoopbackGameServerTrackingTest, AReplacedAnswerIsSentAsGivenWithoutReachingTheProcedure) {
  for (const char* text : {"", "null", "{}", "not json", R"({"Result":99})"}) {
    SCOPED_TRACE(text);
    // The id is given in mixed case while the call uses lower case, so the replacement must match
    // without regard to case.
    server_.AnswerPayloadNext(1, "Register_App_Install", text);
    const auto result = Call(kInstall, Install(5));
    // The client hands the payload on without parsing it, so even an empty text or "not json"
    // counts as a successful call.
    ASSERT_TRUE(result.Ok()) << result.Error().message;
    EXPECT_EQ(result.Value(), text);
  }
  EXPECT_FALSE(server_.TrackingOf(session_.userId));  // no install was taken

  // A count of two answers twice, and only that procedure.
  server_.AnswerPayloadNext(2, kApprove, R"({"Result":0})");
  // The answer is 30 and not 20, which shows the five replaced calls never recorded app 5. It also
  // leaves the two approve replacements unused.
  EXPECT_EQ(Answer(kInstall, Install(5)), R"({"Result":30})");
  EXPECT_EQ(Answer(kApprove, Tracker(1)), R"({"Result":0})");
  // The procedure itself would refuse this payload with a 400, so the replacement must act before
  // the payload is read.
  EXPECT_EQ(Answer(kApprove, "not even a payload"), R"({"Result":0})");
  // The count of two is used up, so this call reaches the procedure, which has nothing to approve.
  EXPECT_EQ(Answer(kApprove, Tracker(1)), R"({"Result":20})");

  server_.AnswerPayloadNext(3, kInstalled, "{}");
  // The three replacements are still unused, and clearing must drop them so that the next call
  // sees the real state.
  server_.ClearFaults();
  EXPECT_EQ(Answer(kInstalled, Installed()), R"({"Version":"1","AppIds":[5]})");
}

TEST_F(LoopbackGameServerTrackingTest, APathFaultReplacesOnlyThatProceduresNextAnswer) {
  const std::string path = "/v2/rpc/get_unrewarded_installs";
  struct Case {
    const char* name;
    std::function<void()> inject;
    // An ASSERT inside a check returns only from that lambda, so the loop still runs the remaining
    // cases.
    std::function<void(const Result<std::string>&)> check;
  };
  const Case cases[] = {
      {"status", [&] { server_.FailNext(1, 503, path); },
       [](const Result<std::string>& r) {
         ASSERT_FALSE(r.Ok());
         EXPECT_EQ(r.Error().httpStatus, 503);
         EXPECT_EQ(r.Error().code, 14);
       }},
      {"empty body", [&] { server_.AnswerEmptyNext(1, path); },
       [](const Result<std::string>& r) {
         ASSERT_FALSE(r.Ok());
         // An answer did arrive, so the error keeps its status 200 although the body was of no
         // use. The dropped case below has 0, as no answer came.
         EXPECT_EQ(r.Error().answerStatus, 200);
       }},
      {"malformed", [&] { server_.AnswerMalformedNext(1, path); },
       [](const Result<std::string>& r) {
         ASSERT_FALSE(r.Ok());
         EXPECT_EQ(r.Error().answerStatus, 200);
       }},
      {"dropped", [&] { server_.DropNext(1, path); },
       [](const Result<std::string>& r) {
         ASSERT_FALSE(r.Ok());
         EXPECT_EQ(r.Error().answerStatus, 0);
       }},
  };
  ASSERT_EQ(Answer(kTrack, Track(1, 2)), R"({"Result":10})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.inject();
    // This call runs between injecting and checking, so a fault that ignored its path would be
    // used up here and the check after it would fail.
    EXPECT_EQ(Answer(kApprove, Tracker(1)), R"({"Result":20})");  // another procedure is untouched
    c.check(Call(kUnrewarded, Tracker(1)));
    // Each fault was set for one answer, so the same call must work again at once.
    EXPECT_EQ(Answer(kUnrewarded, Tracker(1)), R"({"TrackedAppUnapprovedRewardInfos":[]})");
  }

  // A fault before handling leaves the model as it was.
  server_.FailNext(1, 500, "/v2/rpc/register_app_install_tracking");
  EXPECT_EQ(Answer(kTrack, Track(1, 3)), "error 500 code 13");
  // Only the pair 1, 2 from the start is left. The refused registration of 1, 3 was not added.
  EXPECT_EQ(server_.TrackingOf(session_.userId)->pairs.size(), 1u);

  // A delay holds the procedure's answer back.
  server_.SetDelay(std::chrono::milliseconds(300), path);
  // The clock starts before the call, and only the lower bound is checked, so a slow machine
  // cannot fail the test.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Answer(kUnrewarded, Tracker(1)), R"({"TrackedAppUnapprovedRewardInfos":[]})");
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
}

}  // namespace
