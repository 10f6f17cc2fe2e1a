/*
 * Checks the video side of a recommended-app button: a file that opens plays into a render target
 * shown by the raw image, and a button without a playable video still reports taps. The fixture
 * fills the layout with one app and lets the video finish opening before the test looks at the
 * button.
 */
#include "tracking/sample/install_track_button_controller.h"

#include "engine/ui/raw_image.h"
#include "engine/video/video_player.h"
#include "tests/support/fake_video_decoder.h"
#include "tests/tracking/sample/sample_screens_fixture.h"
#include "tracking/sample/main_layout_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class InstallTrackButtonControllerTest : public SampleTests::SampleScreensFixture {
 protected:
  // The files all hold the same bytes, so the name's ending alone decides whether the fake decoder
  // opens one.
  std::string VideoFile(const std::string& name) {
    const fs::path path = data_ / name;
    std::ofstream(path, std::ios::binary) << "frames";
    return path.string();
  }
  // Returns the front button, so a test that fills again must clear the container first.
  SampleTests::Sample::InstallTrackButtonController* Fill(const SampleTests::Core::RecommendedApp& app) {
    screens_.layout->FillInstallTrackButtonContainer({app});
    // The video opens away from the main thread; its result arrives with the next frame.
    Engine::VideoPlayer::WaitForPrepares();
    host_.Frames(2);
    return screens_.layout->InstallTrackButtonControllers().front();
  }

  // Files ending in ".video" open as endless 2 x 2 videos, ten frames a second.
  TestSupport::FakeVideoDecoder videos_{".video", 0, 200};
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
  // The last file exists but does not end in ".video", so opening it fails, whereas the first two
  // rows have nothing to open.
  const Case cases[] = {{"no path", std::nullopt}, {"empty path", std::string()}, {"not a video", VideoFile("promo.mp4")}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    screens_.layout->ClearInstallTrackButtonContainer();
    auto* button = Fill(App(30, std::nullopt, test.video));
    EXPECT_FALSE(button->_videoPlayer.Get()->IsPlaying());
    int tapped = 0;
    // The handler refers to the local counter, so the subscription must not outlive this
    // iteration.
    auto heard = SampleTests::Sample::MainLayoutController::AppInstallationTrackButtonTapped.Subscribe(
        [&](SampleTests::Sample::InstallTrackButtonController*) { ++tapped; });
    button->OnAppInstallationTrackButtonTapped();
    EXPECT_EQ(tapped, 1);
  }
}

}  // namespace
