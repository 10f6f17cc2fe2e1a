/*
 * Drives a VideoPlayer through preparing, playing, looping, stopping and failing, with the test
 * host stepping the clock. Preparing runs in the background and its result reaches the player in a
 * later frame, so the tests wait for the prepares and then run a frame. The decoder is a global
 * setting, which the tests replace and put back. Real files go through FFmpeg, while two small
 * decoders here hold a prepare back or break during playback. What the player shows is judged by
 * the pixels of its texture.
 */
#include "engine/video/video_player.h"

#include "engine/host.h"
#include "engine/video/ffmpeg_video_decoder.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"
#include "tests/support/test_video.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <thread>

namespace {

using Engine::FfmpegVideoDecoder;
using Engine::Texture2D;
using Engine::VideoDecoder;
using Engine::VideoPlayer;
using TestSupport::TestHost;
using TestSupport::TestVideo;

// Opens through FFmpeg once the gate opens: a prepare stays under way while a test acts.
class GatedDecoder final : public VideoDecoder {
 public:
  std::unique_ptr<Engine::VideoStream> Open(const std::filesystem::path& file, std::string* error) override {
    // Blocks the prepare until Release is called. The shared future stays ready after that, so a
    // second prepare's Open passes as well.
    opened_.wait();
    return inner_.Open(file, error);
  }
  // May be called once per decoder: a promise throws if its value is set twice.
  void Release() { gate_.set_value(); }

 private:
  FfmpegVideoDecoder inner_;
  std::promise<void> gate_;
  // Must stay below gate_, since members are initialised in order and this one takes its future
  // from the gate.
  std::shared_future<void> opened_ = gate_.get_future().share();
};

// Two red 4 x 4 frames, then a decoding error.
class BreakingDecoder final : public VideoDecoder {
 public:
  std::unique_ptr<Engine::VideoStream> Open(const std::filesystem::path&, std::string*) override {
    return std::make_unique<Stream>();
  }

 private:
  class Stream final : public Engine::VideoStream {
   public:
    int Width() const override { return 4; }
    int Height() const override { return 4; }
    std::optional<Engine::VideoFrame> NextFrame(std::string* error) override {
      // Reached on the third call, and on each later one until Rewind, because next_ stays at 2.
      if (next_ == 2) {
        *error = "the picture data is damaged";
        return std::nullopt;
      }
      // 4 x 4 pixels of four bytes make 64. The frames are at 0 and 0.1 seconds.
      Engine::VideoFrame frame{4, 4, std::vector<std::uint8_t>(64, 255), next_ * 0.1};
      // Starts out white and clears green and blue (bytes 1 and 2, 5 and 6, and so on), which
      // leaves opaque red.
      for (std::size_t i = 1; i < 64; i += 4) frame.rgba[i] = frame.rgba[i + 1] = 0;
      ++next_;
      return frame;
    }
    bool Rewind() override {
      next_ = 0;
      return true;
    }

   private:
    int next_ = 0;
  };
};

// Whether every pixel of the texture is near the colour.
testing::AssertionResult Shows(const Texture2D& texture, std::array<std::uint8_t, 3> colour) {
  // Compares colour only, not alpha. A texture without pixels would pass.
  const auto& pixels = texture.Pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    if (!TestVideo::Matches(pixels.data() + i, colour)) {
      return testing::AssertionFailure() << "pixel " << i / 4 << " is " << int(pixels[i]) << "," << int(pixels[i + 1])
                                         << "," << int(pixels[i + 2]);
    }
  }
  return testing::AssertionSuccess();
}

class VideoPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::string> written = TestVideo{}.Write(file_);
    ASSERT_FALSE(written.has_value()) << *written;
    // Has to happen before a test prepares. The former decoder is kept for TearDown.
    previous_ = VideoDecoder::SetCurrent(&decoder_);
    player_ = host_->CreateNode("Promo")->AddComponent<VideoPlayer>();
    player_->SetUrl(file_.string());
    completed_ = player_->prepareCompleted.Subscribe([this](VideoPlayer*) {
      ++completions_;
      // Records the thread the callback runs on, which a test compares with its own.
      completedOn_ = std::this_thread::get_id();
    });
    failed_ = player_->errorReceived.Subscribe([this](VideoPlayer*, const std::string& why) { errors_.push_back(why); });
  }
  void TearDown() override {
    // Waits first, because a prepare still under way may be using decoder_, which is destroyed
    // with the fixture.
    VideoPlayer::WaitForPrepares();
    VideoDecoder::SetCurrent(previous_);
  }

  // Prepares and lets the result come back.
  void PrepareNow() {
    player_->Prepare();
    VideoPlayer::WaitForPrepares();
    // Waiting only finishes the background work; it takes this frame to hand the result to the
    // player.
    host_.Frame();
  }

  TestSupport::TempDirectory dir_{"player"};
  std::filesystem::path file_ = dir_ / "promo.avi";
  FfmpegVideoDecoder decoder_;
  VideoDecoder* previous_ = nullptr;
  // Declared after decoder_ and before the subscriptions. Members are destroyed in reverse, so the
  // subscriptions go first, then the host with its player, then the decoder.
  TestHost host_;
  VideoPlayer* player_ = nullptr;
  int completions_ = 0;
  std::thread::id completedOn_;
  std::vector<std::string> errors_;
  Engine::Subscription completed_;
  Engine::Subscription failed_;
};

TEST_F(VideoPlayerTest, PrepareCompletesOnTheMainThreadInALaterFrame) {
  player_->Prepare();
  EXPECT_TRUE(player_->IsPreparing());
  VideoPlayer::WaitForPrepares();
  // The result waits for the main thread's next frame.
  EXPECT_EQ(completions_, 0);
  EXPECT_FALSE(player_->IsPrepared());
  host_.Frame();
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(completedOn_, std::this_thread::get_id());
  EXPECT_TRUE(player_->IsPrepared());
  EXPECT_FALSE(player_->IsPreparing());
  ASSERT_NE(player_->Texture(), nullptr);
  EXPECT_EQ(player_->Texture()->Width(), 32);
  EXPECT_EQ(player_->Texture()->Height(), 24);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(VideoPlayerTest, TheTextureShowsEachFrameAtItsTimeAndLoops) {
  PrepareNow();
  player_->Play();
  // Half a frame's time per step, over two and a half loops of the 2-second video.
  for (int step = 1; step <= 80; ++step) {
    // A sixteenth is exact in binary, so 80 steps add up to 5 seconds without drift.
    host_.Frame(1.0 / 16);
    // A new frame is due on every second step: step 31 shows frame 15, and step 32, at 2 seconds,
    // is back at frame 0.
    const int k = (step / 2) % 16;
    ASSERT_TRUE(Shows(*player_->Texture(), TestVideo::ColourOf(k))) << "step " << step << ", frame " << k;
  }
  EXPECT_TRUE(player_->IsPlaying());
  // The first frame plus one change on each of the 40 even steps.
  EXPECT_EQ(player_->FramesShown(), 41);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(VideoPlayerTest, WithoutLoopingThePlayerStopsOnTheLastFrame) {
  player_->isLooping = false;
  PrepareNow();
  player_->Play();
  // 2.5 seconds, past the end of the 2-second video. Each of the 16 frames is counted once and the
  // last one stays.
  host_.Frames(40, 1.0 / 16);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_TRUE(Shows(*player_->Texture(), TestVideo::ColourOf(15)));
  EXPECT_EQ(player_->FramesShown(), 16);
}

TEST_F(VideoPlayerTest, ATargetTextureOfAnotherSizeGetsScaledPixels) {
  const auto target = std::make_shared<Texture2D>(64, 12);
  player_->SetTargetTexture(target);
  PrepareNow();
  // The player draws into the very texture it was given, not into one of its own.
  EXPECT_EQ(player_->Texture(), target);
  player_->Play();
  // 0.385 s lies between frame 3 (0.375) and frame 4 (0.5). The extra 0.01 keeps clear of the
  // boundary, and the single step passes over frames 1 and 2.
  host_.Frame(0.125 * 3 + 0.01);
  EXPECT_EQ(target->Width(), 64);
  EXPECT_EQ(target->Height(), 12);
  EXPECT_TRUE(Shows(*target, TestVideo::ColourOf(3)));
}

// Each failure is raised once, logged once, and leaves the poster in the texture.
TEST_F(VideoPlayerTest, AFailureRaisesTheErrorAndShowsThePoster) {
  const std::filesystem::path garbage = dir_ / "garbage.avi";
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // player opens it.
  std::ofstream(garbage, std::ios::binary) << std::string(4096, '\x5a');
  BreakingDecoder breaking;
  struct Case {
    const char* what;
    std::filesystem::path file;
    // The largest file size in bytes the player accepts. The first case sets 1000, which is less
    // than the test video has.
    std::uintmax_t cap;
    VideoDecoder* decoder;
    bool prepares;  // the failure comes while playing
  };
  const std::vector<Case> cases = {
      {"over the size cap", file_, 1000, &decoder_, false},
      {"no decoder", file_, VideoPlayer::DefaultMaxFileBytes, nullptr, false},
      {"garbage file", garbage, VideoPlayer::DefaultMaxFileBytes, &decoder_, false},
      {"missing file", dir_ / "missing.avi", VideoPlayer::DefaultMaxFileBytes, &decoder_, false},
      {"damaged while playing", file_, VideoPlayer::DefaultMaxFileBytes, &breaking, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh log for each case, so the error count below starts from zero.
    TestSupport::CaptureLog log;
    Engine::Node* node = host_->CreateNode(c.what);
    auto* player = node->AddComponent<VideoPlayer>();
    auto poster = std::make_shared<Texture2D>(2, 2);
    // Magenta, so the poster can't be mistaken for the red frames of BreakingDecoder.
    poster->Fill(255, 0, 255, 255);
    player->SetPoster(poster);
    player->SetUrl(c.file.string());
    player->maxFileBytes = c.cap;
    VideoDecoder::SetCurrent(c.decoder);
    int completions = 0;
    std::vector<std::string> errors;
    const auto completed = player->prepareCompleted.Subscribe([&completions](VideoPlayer*) { ++completions; });
    const auto failed = player->errorReceived.Subscribe(
        [&errors](VideoPlayer*, const std::string& why) { errors.push_back(why); });
    player->Prepare();
    VideoPlayer::WaitForPrepares();
    host_.Frame();
    EXPECT_EQ(completions, c.prepares ? 1 : 0) << testing::PrintToString(errors);
    // Called even when the prepare has failed: playing then must not raise a second error.
    player->Play();
    if (c.prepares) {
      host_.Frame();
      EXPECT_TRUE(Shows(*player->Texture(), {255, 0, 0}));
    }
    // 3.75 seconds, far beyond the second frame at 0.1 s, so the damaged case reaches its error
    // and a repeated one would be noticed.
    host_.Frames(60, 1.0 / 16);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0], "");
    EXPECT_EQ(log.CountErrors(), 1) << testing::PrintToString(log.Errors());
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_NE(player->Texture(), nullptr);
    EXPECT_TRUE(Shows(*player->Texture(), {255, 0, 255}));
    // Removes this case's player before the next case changes the decoder.
    Engine::Destroy(node);
    host_.Frame();
  }
}

// A prepare whose player was given another url, prepared again or destroyed never delivers its
// result to it.
TEST(VideoPlayerStaleTest, AResultForAnEarlierPrepareIsDropped) {
  TestSupport::TempDirectory dir("stale");
  const std::filesystem::path file = dir / "promo.avi";
  ASSERT_FALSE(TestVideo{}.Write(file).has_value());
  struct Case {
    const char* what;
    void (*act)(VideoPlayer&, const std::filesystem::path&);
    // How many completions are expected in all. Preparing again gives 1 although two prepares were
    // started, as only the later one counts.
    int completions;
  };
  const std::vector<Case> cases = {
      {"another url",
       [](VideoPlayer& p, const std::filesystem::path& f) { p.SetUrl((f.parent_path() / "other.avi").string()); }, 0},
      {"prepared again", [](VideoPlayer& p, const std::filesystem::path&) { p.Prepare(); }, 1},
      {"destroyed", [](VideoPlayer& p, const std::filesystem::path&) { Engine::Destroy(p.GetNode()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GatedDecoder decoder;
    VideoDecoder* previous = VideoDecoder::SetCurrent(&decoder);
    // Declared after the decoder, so the host and its player are destroyed before it.
    TestHost host;
    auto* player = host->CreateNode("Promo")->AddComponent<VideoPlayer>();
    player->SetUrl(file.string());
    int completions = 0;
    int errors = 0;
    const auto completed = player->prepareCompleted.Subscribe([&completions](VideoPlayer*) { ++completions; });
    const auto failed = player->errorReceived.Subscribe([&errors](VideoPlayer*, const std::string&) { ++errors; });
    player->Prepare();
    // Acts while the first prepare is still held at the gate, which makes its result stale for
    // certain rather than by luck of timing.
    c.act(*player, file);
    host.Frame();
    // Must come before the wait, which would otherwise never return, as the prepare is blocked on
    // the gate.
    decoder.Release();
    VideoPlayer::WaitForPrepares();
    host.Frames(3);
    EXPECT_EQ(completions, c.completions);
    // A dropped result is silent, not a failure. "other.avi" is never written, so 0 also shows
    // that setting a url doesn't open the file by itself.
    EXPECT_EQ(errors, 0);
    VideoDecoder::SetCurrent(previous);
  }
}

}  // namespace
