#pragma once

#include "engine/node.h"
#include "engine/texture.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"
#include "tracking/core/install_tracker.h"
#include "tracking/core/recommended_app.h"
#include "tracking/sample/remote_config_dummy.h"
#include "tracking/sample/sample_scene.h"
#include "tracking/sample/ui_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace SampleTests {

namespace Sample = FenraStudio::FenraTrackingSystem::Sample;
namespace Core = FenraStudio::FenraTrackingSystem::InstallTracking::Core;

// Reads "IMG {width}x{height}" as an image of that size; anything else is not an image.
class FakeImageDecoder final : public Engine::ImageDecoder {
 public:
  // Installs itself as the current decoder and puts the former one back on destruction, so nested
  // decoders must end in reverse order of creation. Copying is deleted because a copy would
  // restore the former decoder a second time.
  FakeImageDecoder() : previous_(Engine::ImageDecoder::SetCurrent(this)) {}
  ~FakeImageDecoder() override { Engine::ImageDecoder::SetCurrent(previous_); }
  FakeImageDecoder(const FakeImageDecoder&) = delete;
  FakeImageDecoder& operator=(const FakeImageDecoder&) = delete;

  static std::string Bytes(int width, int height) {
    return "IMG " + std::to_string(width) + "x" + std::to_string(height);
  }

  std::optional<Engine::DecodedImage> Decode(std::span<const std::uint8_t> bytes, std::string* error) override {
    const std::string text(bytes.begin(), bytes.end());
    int width = 0;
    int height = 0;
    // Both numbers must be read and be at least 1, so "IMG 0x5" is refused. The error text is
    // optional for the caller.
    if (std::sscanf(text.c_str(), "IMG %dx%d", &width, &height) != 2 || width < 1 || height < 1) {
      if (error != nullptr) *error = "not an image";
      return std::nullopt;
    }
    Engine::DecodedImage image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel, all 255, give opaque white: a 2x3 image holds 24 bytes.
    image.rgba.assign(static_cast<std::size_t>(width * height * 4), 255);
    return image;
  }

 private:
  Engine::ImageDecoder* previous_;
};

// The sample's screens on a manual-clock host with the local reward table, the main layout shown,
// and the tracker's cache folder in a fresh data directory.
class SampleScreensFixture : public ::testing::Test {
 protected:
  SampleScreensFixture() {
    // Set before the screens are built, so that whatever looks up the data directory from then on
    // finds the temporary one.
    environment_.Set("TALLYQUEST_DATA_DIR", data_.Path().string());
    screens_ = Sample::BuildSampleScreens(*host_);
    config_ = host_->CreateNode("RemoteConfigDummy")->AddComponent<Sample::RemoteConfigDummy>();
    host_.Frame();
    screens_.ui->Init();
    host_.Frame();
  }

  static std::string CacheFolder() { return Core::InstallTracker::DownloadedDataFilePath(); }

  // A recommended app of the data server's list, with the reward key the tracker gives it.
  static Core::RecommendedApp App(int id, std::optional<std::string> iconPath = std::nullopt,
                                  std::optional<std::string> videoPath = std::nullopt) {
    Core::RecommendedApp app;
    app.AppId(id);
    app.AppDisplayName = "App " + std::to_string(id);
    app.AppIconLocalPath = std::move(iconPath);
    app.AppPromotionVideoLocalPath = std::move(videoPath);
    // Platform 10 and language 10 are fixed here, so the table's reward is the id plus 2: App(20)
    // is worth 22.
    app.RemoteConfigParameter = "inst_rwrd_app_" + std::to_string(id) + "_plt_10_lng_10";
    return app;
  }

  // Members are destroyed from the bottom up: the host goes first, while the decoder, the
  // environment variable and the directory still exist.
  TestSupport::CaptureLog log_;
  TestSupport::TempDirectory data_{"sample-screens"};
  TestSupport::ScopedEnvironment environment_;
  FakeImageDecoder decoder_;
  TestSupport::TestHost host_;
  Sample::SampleScreens screens_;
  Sample::RemoteConfigDummy* config_ = nullptr;
};

}  // namespace SampleTests
