#pragma once

#include "engine/task.h"
#include "platform/game_server/curl_client.h"
#include "tests/support/capture_log.h"
#include "tests/support/loopback_client.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/test_host.h"
#include "tests/support/wall_clock_wait.h"
#include "tracking/utilities/rpc_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace TrackingTests {

using Platform::GameServer::Session;
using FenraStudio::FenraTrackingSystem::InstallTracking::Utilities::SessionProvider;
using FenraStudio::FenraTrackingSystem::InstallTracking::Utilities::SessionResult;

inline Engine::Task<SessionResult> ReadySession(SessionResult session) { co_return session; }

// A host, the loopback game server with one account logged in, and the real client at it.
class ServerFixture : public ::testing::Test {
 protected:
  ServerFixture() {
    started_ = server_.Start();
    client_ = std::make_unique<Platform::GameServer::CurlClient>(TestSupport::LoopbackClientOptions(server_));
    userId_ = server_.CreateAccount("tracking-device-0001");
    const auto token = server_.IssueAuthToken(userId_);
    if (token.has_value()) session_ = Session::FromTokens(*token, "", false);
  }
  ~ServerFixture() override {
    client_.reset();
    host_.Frame();
    server_.Stop();
  }

  void SetUp() override {
    ASSERT_TRUE(started_) << "the loopback game server did not start";
    ASSERT_TRUE(session_.has_value()) << "no session for the test account";
  }

  // Hands out the test account's session, or the given error.
  SessionProvider Sessions() {
    const Session session = *session_;
    return [session] { return ReadySession(session); };
  }

  // Runs frames until the task has finished, waiting on the wall clock for the servers' threads.
  template <class T>
  T Await(Engine::Task<T> task) {
    EXPECT_TRUE(TestSupport::RunFramesUntil(host_, [&task] { return task.IsCompleted(); }))
        << "the task never completed";
    return task.Get();
  }

  TestSupport::CaptureLog log_;
  TestSupport::TestHost host_;
  TestSupport::LoopbackGameServer server_;
  bool started_ = false;
  std::unique_ptr<Platform::GameServer::CurlClient> client_;
  std::string userId_;
  std::optional<Session> session_;
};

}  // namespace TrackingTests
