/*
 * Checks how the RPC handler turns calls into game-server requests and turns the server's answers
 * into typed results. A loopback server replies with one scripted text and records what it was
 * sent, so a test can compare both sides of a call. A result has two layers: an outer success or
 * error and, inside a success, an optional record that may be absent. The scripted text must be
 * set before the call it is meant for, because the server reads it at the moment it replies.
 */
#include "tracking/utilities/rpc_handler.h"

#include "tests/tracking/tracking_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using FenraStudio::FenraTrackingSystem::InstallTracking::Core::AppInstallRegistrationResult;
using FenraStudio::FenraTrackingSystem::InstallTracking::Core::AppInstallTrackingRegistrationResult;
using FenraStudio::FenraTrackingSystem::InstallTracking::Core::AppPlatformType;
using FenraStudio::FenraTrackingSystem::InstallTracking::Core::ApproveInstallRewardsResult;
using FenraStudio::FenraTrackingSystem::InstallTracking::Utilities::RpcHandler;
using Platform::GameServer::ApiError;
using Server = TestSupport::LoopbackGameServer;

// Scripts the loopback server that the base fixture supplies. All scripted procedures share one
// answer and one call list, so a test that makes several calls must reset both between them.
class RpcHandlerTest : public TrackingTests::ServerFixture {
 protected:
  // Every procedure answers `answer_` and records what it was sent.
  void ServeScripted(const std::string& id) {
    // The callback reads `answer_` when a call arrives, not when the procedure is registered, so
    // changing `answer_` later changes the reply without registering again.
    server_.RegisterRpc(id, [this](const Server::RpcCall& call) {
      calls_.push_back(call);
      return Server::RpcOutcome::Payload(answer_);
    });
  }

  // Takes the raw client pointer while the fixture is being constructed. The base class must
  // therefore have filled `client_` in its own constructor; a null pointer here would make calls
  // fail with "there is no game-server client".
  RpcHandler handler_{client_.get(), Sessions()};
  std::vector<Server::RpcCall> calls_;
  // Raw answer text. Left empty, it is read as a success without a record.
  std::string answer_;
};


// Runs each table row as one call and compares the procedure name, the payload bytes, the user and
// the parsed answer. The names are written out again in the table, so changing one of the
// handler's constants fails here even though the server is registered from that same constant.
TEST_F(RpcHandlerTest, EachProcedureSendsItsKeysInOrderAndReadsItsAnswer) {
  for (const char* id : {RpcHandler::RegisterAppInstallTrackingId, RpcHandler::RegisterAppInstallId,
                         RpcHandler::GetUnrewardedInstallsId, RpcHandler::ApproveInstallRewardsId,
                         RpcHandler::GetInstalledAppsId}) {
    ServeScripted(id);
  }
  // `run` makes the call and checks the typed answer, while the loop below checks what was sent. A
  // failed ASSERT inside `run` leaves just that lambda, so the loop's own checks still follow.
  struct Case {
    const char* procedure;
    const char* payload;
    const char* answer;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"register_app_install_tracking", R"({"AppPlatformType":10,"TrackerAppId":10,"TrackedAppId":20})",
       R"({"Result":10})",
       [&] {
         const auto answer = Await(handler_.RegisterAppInstallTrackingAsync(AppPlatformType::Android, 10, 20));
         ASSERT_TRUE(answer.Ok()) << answer.Error().message;
         ASSERT_TRUE(answer.Value().has_value());
         EXPECT_EQ(answer.Value()->Result, AppInstallTrackingRegistrationResult::Registered);
       }},
      {"register_app_install_tracking", R"({"AppPlatformType":20,"TrackerAppId":30,"TrackedAppId":40})",
       R"({"Result":20})",
       [&] {
         // Other values than in the first row show that the arguments really reach the payload:
         // iOS goes out as 20 where Android is 10, and 30 and 40 stay in tracker-then-tracked
         // order.
         const auto answer = Await(handler_.RegisterAppInstallTrackingAsync(AppPlatformType::IOS, 30, 40));
         ASSERT_TRUE(answer.Ok()) << answer.Error().message;
         EXPECT_EQ(answer.Value()->Result, AppInstallTrackingRegistrationResult::AlreadyRegistered);
       }},
      {"register_app_install", R"({"AppPlatformType":10,"TrackedAppId":20})", R"({"Result":30})",
       [&] {
         const auto answer = Await(handler_.RegisterAppInstallAsync(AppPlatformType::Android, 20));
         ASSERT_TRUE(answer.Ok()) << answer.Error().message;
         EXPECT_EQ(answer.Value()->Result, AppInstallRegistrationResult::NoData);
       }},
      {"get_unrewarded_installs", R"({"AppPlatformType":10,"TrackerAppId":10})",
       R"({"TrackedAppUnapprovedRewardInfos":[{"AppId":20},{"AppId":30}]})",
       [&] {
         const auto answer = Await(handler_.GetUnrewardedInstallsAsync(AppPlatformType::Android, 10));
         ASSERT_TRUE(answer.Ok()) << answer.Error().message;
         // Refers into `answer`, which has to stay alive for as long as `list` is used.
         const auto& list = answer.Value()->TrackedAppUnapprovedRewardInfos;
         ASSERT_TRUE(list.has_value());
         ASSERT_EQ(list->size(), 2u);
         EXPECT_EQ((*list)[0].AppId(), 20);
         EXPECT_EQ((*list)[1].AppId(), 30);
       }},
      {"get_unrewarded_installs", R"({"AppPlatformType":10,"TrackerAppId":10})", R"({})",
       [&] {
         // An empty object still gives a record. Its missing list stays nullopt, which a caller
         // can tell apart from a list that is present but empty.
         const auto answer = Await(handler_.GetUnrewardedInstallsAsync(AppPlatformType::Android, 10));
         ASSERT_TRUE(answer.Ok()) << answer.Error().message;
         ASSERT_TRUE(answer.Value().has_value());
         EXPECT_FALSE(answer.Value()->TrackedAppUnapprovedRewardInfos.has_value()) << "the list is absent";
       }},
      {"approve_install_rewards", R"({"AppPlatformType":10,"TrackerAppId":40})", R"({"Result":10})",
       [&] {
         const auto answer = Await(handler_.ApproveInstallRewardsAsync(AppPlatformType::Android, 40));
         ASSERT_TRUE(answer.Ok()) << answer.Error().message;
         EXPECT_EQ(answer.Value()->Result, ApproveInstallRewardsResult::Succeeded);
       }},
      {"get_installed_apps", R"({"Version":null,"AppPlatformType":10})", R"({"Version":"4","AppIds":[20,40]})",
       [&] {
         // A missing version is sent as an explicit null and its key is kept, so the payload has
         // the same two keys with or without a version.
         const auto answer = Await(handler_.GetInstalledAppsAsync(AppPlatformType::Android, std::nullopt));
         ASSERT_TRUE(answer.Ok()) << answer.Error().message;
         EXPECT_EQ(answer.Value()->Version, "4");
         EXPECT_EQ(answer.Value()->AppIds, (std::vector<std::int32_t>{20, 40}));
       }},
      {"get_installed_apps", R"({"Version":"3","AppPlatformType":10})", R"({"Version":"3"})",
       [&] {
         const auto answer = Await(handler_.GetInstalledAppsAsync(AppPlatformType::Android, std::string("3")));
         ASSERT_TRUE(answer.Ok()) << answer.Error().message;
         // Unlike the optional reward list above, a missing `AppIds` is read as an empty vector.
         EXPECT_TRUE(answer.Value()->AppIds.empty());
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.payload);
    // Some procedures appear in two rows, so earlier calls must be dropped for the count of one to
    // describe this row alone.
    calls_.clear();
    answer_ = test.answer;
    test.run();
    // Has to be fatal, because the lines below index the first element.
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].id, test.procedure);
    EXPECT_EQ(calls_[0].payload, test.payload) << "the payload's exact bytes";
    EXPECT_EQ(calls_[0].userId, userId_) << "the call goes with the provider's session";
  }
}

// Separates three outcomes: an empty text or null is a success without a record, an object is a
// success with one, and text that cannot be read as the expected object is an error.
TEST_F(RpcHandlerTest, AnswersWithoutARecordAndUnreadableAnswersAreToldApart) {
  ServeScripted(RpcHandler::ApproveInstallRewardsId);
  struct Case {
    const char* answer;
    bool ok;
    bool record;
    // Compared just for rows with a record; in the other rows the 0 is a filler.
    int result;
  };
  const Case cases[] = {
      {"", true, false, 0},
      {"null", true, false, 0},
      {"{}", true, true, 0},  // a record whose result was left out: Failed
      {R"({"Result":99})", true, true, 99},  // a number outside the members is kept as it came
      {"not json", false, false, 0},
      {R"({"Result":"ten"})", false, false, 0},
      {"[1,2]", false, false, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.answer);
    answer_ = test.answer;
    const auto answer = Await(handler_.ApproveInstallRewardsAsync(AppPlatformType::Android, 10));
    ASSERT_EQ(answer.Ok(), test.ok);
    if (!test.ok) {
      // An unreadable answer is classed as a transport error even though the server replied, and
      // its message names the procedure whose answer could not be read.
      EXPECT_TRUE(answer.Error().IsTransport());
      EXPECT_NE(answer.Error().message.find("the answer of approve_install_rewards"), std::string::npos)
          << answer.Error().message;
      continue;
    }
    ASSERT_EQ(answer.Value().has_value(), test.record);
    if (test.record) {
      // The cast makes 99 comparable, since no member of the enum has that number.
      EXPECT_EQ(static_cast<int>(answer.Value()->Result), test.result);
    }
  }
}

// Follows errors from three places, the server, the session provider and a missing client, and
// checks that they reach the caller with their status and text intact.
TEST_F(RpcHandlerTest, TheServersAndTheSessionProvidersErrorsComeBackUnhandled) {
  server_.FailNext(1, 500, "/v2/rpc/register_app_install");
  const auto refused = Await(handler_.RegisterAppInstallAsync(AppPlatformType::Android, 20));
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error().httpStatus, 500);
  // Searching backwards from position 0 can match at the very start alone, so this is a
  // starts-with check. The code and message after the prefix are left open.
  EXPECT_EQ(RpcHandler::ErrorText(refused.Error()).rfind("GameServerError (HTTP 500, code ", 0), 0u)
      << RpcHandler::ErrorText(refused.Error());

  ApiError noLogin;
  noLogin.httpStatus = 401;
  noLogin.code = 16;
  noLogin.message = "Invalid server key";
  // The provider hands out a session that has already failed. It holds its own copy of the error.
  RpcHandler withoutSession(client_.get(), [noLogin] { return TrackingTests::ReadySession(noLogin); });
  // Drops the refused request made above, so that the empty list checked below speaks for the
  // second handler.
  server_.ClearRequests();
  const auto failed = Await(withoutSession.RegisterAppInstallAsync(AppPlatformType::Android, 20));
  ASSERT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Error().httpStatus, 401);
  EXPECT_EQ(RpcHandler::ErrorText(failed.Error()), "GameServerError (HTTP 401, code 16): Invalid server key");
  EXPECT_TRUE(server_.Requests().empty()) << "no call goes out without a session";

  // The session is fine here and the client is what is missing. No HTTP status exists, so the text
  // says "no answer" where the others give a status and code.
  RpcHandler withoutClient(nullptr, Sessions());
  const auto unsent = Await(withoutClient.GetInstalledAppsAsync(AppPlatformType::Android, std::nullopt));
  ASSERT_FALSE(unsent.Ok());
  EXPECT_EQ(RpcHandler::ErrorText(unsent.Error()), "GameServerError (no answer): there is no game-server client");
}

}  // namespace
