#pragma once

#include "engine/host.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "game/menus/cross_promo/cross_promo_controller.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/loopback_file_server.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"
#include "tests/support/wall_clock_wait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace CrossPromoTestSupport {

// A controller whose content host is the loopback data server, on a data directory of its own.
// The server speaks plain http, so every https try fails at the handshake and the http fallback
// answers; a test that wants the first try to answer points the https folder at http.
class CrossPromoFixture : public ::testing::Test {
 protected:
  static constexpr int kEnglish = 10;
  static constexpr int kTurkish = 37;
  static constexpr int kChineseSimplified = 40;

  void SetUp() override {
    ASSERT_TRUE(files_.Start());
    settings_.Set(Fenra::CrossPromo::CrossPromoController::kHostSetting, Host());
    settings_.Set(Fenra::CrossPromo::CrossPromoController::kListNameSetting, "tallyquest");
    previousSettings_ = Engine::Settings::SetCurrent(&settings_);
  }
  void TearDown() override { Engine::Settings::SetCurrent(previousSettings_); }

  std::string Host() const { return "127.0.0.1:" + std::to_string(files_.Port()); }
  std::string HttpsList() const { return "https://" + Host() + "/cross/android/"; }
  std::string HttpList() const { return "http://" + Host() + "/cross/android/"; }
  std::filesystem::path DataDir() const { return dir_ / "data"; }
  std::filesystem::path VideoDir() const { return DataDir() / "cross_promo"; }

  // A controller on a new node, its videos fetched from the loopback server. It starts (and asks
  // for its list) at the next frame.
  Fenra::CrossPromo::CrossPromoController* MakeController() {
    auto* controller = host_->CreateNode("CrossPromoController")->AddComponent<Fenra::CrossPromo::CrossPromoController>();
    controller->persistentDataPath = DataDir();
    controller->serverVideoURLHttps = files_.BaseUrl() + "/cross/video/";
    return controller;
  }
  // A controller whose first try answers, with the list served as the English file.
  Fenra::CrossPromo::CrossPromoController* LoadList(const std::string& list) {
    files_.Put("/cross/android/tallyquest_EN.txt", list);
    Fenra::CrossPromo::CrossPromoController* controller = MakeController();
    controller->serverURLHttps = controller->serverURLHttp;
    EXPECT_TRUE(RunUntil([&] { return !controller->lines.empty() || log_.Contains("every try failed"); }));
    return controller;
  }

  // Destroys the controller's node, by the end of a frame.
  void Drop(Fenra::CrossPromo::CrossPromoController* controller) {
    Engine::Destroy(controller->GetNode());
    host_.Frame();
  }

  bool RunUntil(const std::function<bool()>& condition) { return TestSupport::RunFramesUntil(host_, condition); }

  // The addresses of the list tries that failed, in order.
  std::vector<std::string> FailedTries() const {
    const std::string prefix = "CrossPromoController._ReadGameFile() --> ";
    std::vector<std::string> tries;
    for (const std::string& message : log_.Messages()) {
      if (message.rfind(prefix, 0) != 0) continue;
      const std::size_t colon = message.find(".txt: ");
      if (colon != std::string::npos) tries.push_back(message.substr(prefix.size(), colon + 4 - prefix.size()));
    }
    return tries;
  }

  // Every file under the temporary directory, videos folder or not.
  std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& root) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_directory()) found.push_back(entry.path());
    }
    return found;
  }

  TestSupport::CaptureLog log_;
  TestSupport::FakeDevice device_;
  TestSupport::TempDirectory dir_{"cross-promo"};
  TestSupport::LoopbackFileServer files_;
  Engine::Settings settings_;
  const Engine::Settings* previousSettings_ = nullptr;
  TestSupport::TestHost host_;
};

}  // namespace CrossPromoTestSupport
