#include "tracking/sample/install_track_button_controller.h"

#include "engine/ui/raw_image.h"
#include "engine/video/video_player.h"
#include "tests/tracking/sample/sample_screens_fixture.h"
#include "tracking/sample/main_layout_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A video of 2 x 2 frames, ten a second, for any file whose name ends in ".video".
class OneFrameVideoDecoder final : public Engine::VideoDecoder {
 public:
  OneFrameVideoDecoder() : previous_(Engine::VideoDecoder::SetCurrent(this)) {}
  // A prepare still opening a file uses the decoder until it is done.
  ~OneFrameVideoDecoder() override {
    Engine::VideoPlayer::WaitForPrepares();
    Engine::VideoDecoder::SetCurrent(previous_);
  }
  OneFrameVideoDecoder(const OneFrameVideoDecoder&) = delete;
  OneFrameVideoDecoder& operator=(const OneFrameVideoDecoder&) = delete;

  std::unique_ptr<Engine::VideoStream> Open(const fs::path& file, std::string* error) override {
    if (file.extension() != ".video") {
      if (error != nullptr) *error = "not a video";
      return nullptr;
    }
    return std::make_unique<Stream>();
  }

 private:
  class Stream final : public Engine::VideoStream {
   public:
    int Width() const override { return 2; }
    int Height() const override { return 2; }
    std::optional<Engine::VideoFrame> NextFrame(std::string* /*error*/) override {
      return Engine::VideoFrame{2, 2, std::vector<std::uint8_t>(16, 200), 0.1 * frames_++};
    }
    bool Rewind() override {
      frames_ = 0;
      return true;
    }

   private:
    int frames_ = 0;
  };
  Engine::VideoDecoder* previous_;
};

class InstallTrackButtonControllerTest : public SampleTests::SampleScreensFixture {
 protected:
  std::string VideoFile(const std::string& name) {
    const fs::path path = data_ / name;
    std::ofstream(path, std::ios::binary) << "frames";
    return path.string();
  }
  SampleTests::Sample::InstallTrackButtonController* Fill(const SampleTests::Core::RecommendedApp& app) {
    screens_.layout->FillInstallTrackButtonContainer({app});
    // The video opens away from the main thread; its result arrives with the next frame.
    Engine::VideoPlayer::WaitForPrepares();
    host_.Frames(2);
    return screens_.layout->InstallTrackButtonControllers().front();
  }

  OneFrameVideoDecoder videos_;
};

TEST_F(InstallTrackButtonControllerTest, APreparedVideoPlaysIntoTheRenderTargetTheRawImageShows) {
  auto* button = Fill(App(20, std::nullopt, VideoFile("promo20.video")));
  Engine::VideoPlayer* player = button->_videoPlayer.Get();
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_TRUE(player->IsPlaying());
  const auto& target = screens_.layout->RenderTexturesToDestroy().front();
  EXPECT_EQ(player->TargetTexture(), target);
  EXPECT_EQ(button->_videoRawImage.Get()->Texture(), target);
}

TEST_F(InstallTrackButtonControllerTest, WithoutAVideoOrWithOneThatDoesNotOpenTheButtonHasNoVideoAndStillWorks) {
  struct Case {
    const char* name;
    std::optional<std::string> video;
  };
  const Case cases[] = {{"no path", std::nullopt}, {"empty path", std::string()}, {"not a video", VideoFile("promo.mp4")}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    screens_.layout->ClearInstallTrackButtonContainer();
    auto* button = Fill(App(30, std::nullopt, test.video));
    EXPECT_FALSE(button->_videoPlayer.Get()->IsPlaying());
    int tapped = 0;
    auto heard = SampleTests::Sample::MainLayoutController::AppInstallationTrackButtonTapped.Subscribe(
        [&](SampleTests::Sample::InstallTrackButtonController*) { ++tapped; });
    button->OnAppInstallationTrackButtonTapped();
    EXPECT_EQ(tapped, 1);
  }
}

}  // namespace
