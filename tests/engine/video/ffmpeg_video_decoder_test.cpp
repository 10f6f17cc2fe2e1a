/*
 * Runs FfmpegVideoDecoder on small video files that TestVideo writes to a temporary directory.
 * Frames are pulled one by one from the opened stream and checked for size, time and colour, then
 * again after a rewind. An empty result from NextFrame means either the end or a failure, and the
 * error string tells which, so the tests look at both. The remaining tests expect oversized,
 * damaged and missing files to be refused or to fail with a reason.
 */
#include "engine/video/ffmpeg_video_decoder.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_video.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Engine::FfmpegVideoDecoder;
using Engine::VideoFrame;
using Engine::VideoStream;
using TestSupport::TestVideo;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates, so each damaged case fully replaces the one before it under the same name.
void WriteAll(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Whether the frame's pixel at (x, y) is the colour, within what compression changes.
testing::AssertionResult ColourNear(const VideoFrame& frame, int x, int y, std::array<std::uint8_t, 3> colour) {
  // Rows are packed without padding, four bytes a pixel: in a 32-wide frame pixel (16, 12) starts
  // at byte (12 * 32 + 16) * 4 = 1600.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                          static_cast<std::size_t>(x)) * 4u;
  if (!TestVideo::Matches(frame.rgba.data() + at, colour)) {
    // The casts to int make the bytes print as numbers rather than as characters.
    return testing::AssertionFailure() << "pixel " << int(frame.rgba[at]) << "," << int(frame.rgba[at + 1]) << ","
                                       << int(frame.rgba[at + 2]) << " is not near " << int(colour[0]) << ","
                                       << int(colour[1]) << "," << int(colour[2]);
  }
  // Unlike the colour, alpha has no tolerance: it must be exactly 255.
  if (frame.rgba[at + 3] != 255) return testing::AssertionFailure() << "alpha " << int(frame.rgba[at + 3]);
  return testing::AssertionSuccess();
}

class FfmpegVideoDecoderTest : public testing::Test {
 protected:
  // Write returns a message on failure and nothing on success. A fatal failure here keeps the test
  // body from running without its file.
  void SetUp() override {
    const std::optional<std::string> written = TestVideo{}.Write(file_);
    ASSERT_FALSE(written.has_value()) << *written;
  }

  std::unique_ptr<VideoStream> Open(const std::filesystem::path& file, std::string& error) {
    return decoder_.Open(file, &error);
  }

  // Declared before file_, whose initialiser uses it.
  TestSupport::TempDirectory dir_{"video"};
  std::filesystem::path file_ = dir_ / "promo.avi";
  FfmpegVideoDecoder decoder_;
};

TEST_F(FfmpegVideoDecoderTest, DecodesEveryFrameAtItsSizeTimeAndColour) {
  std::string error;
  const auto stream = Open(file_, error);
  ASSERT_NE(stream, nullptr) << error;
  EXPECT_EQ(stream->Width(), 32);
  EXPECT_EQ(stream->Height(), 24);
  int k = 0;
  while (std::optional<VideoFrame> frame = stream->NextFrame(&error)) {
    // Stops the loop if the stream yields more than the 16 frames written.
    ASSERT_LT(k, 16);
    EXPECT_EQ(frame->width, 32);
    EXPECT_EQ(frame->height, 24);
    ASSERT_EQ(frame->rgba.size(), 32u * 24u * 4u);
    // Eight frames a second: frame 1 is at 0.125 s and the last, frame 15, at 1.875 s.
    EXPECT_NEAR(frame->seconds, k / 8.0, 1e-6) << "frame " << k;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{16, 12}, std::pair{31, 23}}) {
      EXPECT_TRUE(ColourNear(*frame, x, y, TestVideo::ColourOf(k))) << "frame " << k << " at " << x << "," << y;
    }
    ++k;
  }
  EXPECT_EQ(k, 16);
  // Without this an error after the last frame would pass for a normal end.
  EXPECT_EQ(error, "");
}

TEST_F(FfmpegVideoDecoderTest, RewindStartsAgainAtTheFirstFrame) {
  std::string error;
  const auto stream = Open(file_, error);
  ASSERT_NE(stream, nullptr) << error;
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(stream->NextFrame(&error).has_value()) << i << ": " << error;
  // The seventeenth call runs into the end, so the first rewind below starts from there.
  ASSERT_FALSE(stream->NextFrame(&error).has_value());
  // Twice: once from the end, once from the middle.
  for (int skip : {0, 5}) {
    ASSERT_TRUE(stream->Rewind());
    for (int i = 0; i < skip; ++i) ASSERT_TRUE(stream->NextFrame(&error).has_value());
    // With skip 0 this is a second rewind in a row, with skip 5 it goes back from the middle. Both
    // must give all 16 frames again.
    ASSERT_TRUE(stream->Rewind());
    int count = 0;
    while (std::optional<VideoFrame> frame = stream->NextFrame(&error)) {
      if (count == 0) {
        EXPECT_NEAR(frame->seconds, 0.0, 1e-6);
        EXPECT_TRUE(ColourNear(*frame, 10, 10, TestVideo::ColourOf(0)));
      }
      ++count;
    }
    EXPECT_EQ(count, 16) << "after skipping " << skip;
    EXPECT_EQ(error, "");
  }
}

TEST_F(FfmpegVideoDecoderTest, RefusesAPictureWiderThanTheLimit) {
  const std::filesystem::path wide = dir_ / "wide.avi";
  const std::optional<std::string> written = TestVideo{1, FfmpegVideoDecoder::MaxSide + 16, 16, 8}.Write(wide);
  ASSERT_FALSE(written.has_value()) << *written;
  std::string error;
  EXPECT_EQ(Open(wide, error), nullptr);
  // The reason has to mention the size, so a refusal for some other cause doesn't pass.
  EXPECT_NE(error.find("size"), std::string::npos) << error;
}

// A damaged or foreign file either does not open or fails while it is read, with a reason, within a
// bounded number of frames (the sanitizers see to the rest).
TEST_F(FfmpegVideoDecoderTest, DamagedFilesFailWithAReason) {
  const std::vector<std::uint8_t> whole = ReadAll(file_);
  // The cases below keep the first 64 or 400 bytes or half of the file, which takes a file clearly
  // longer than that.
  ASSERT_GT(whole.size(), 1000u);
  // A fixed seed gives the same garbage on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::uint8_t> garbage(8192);
  for (std::uint8_t& b : garbage) b = static_cast<std::uint8_t>(random());
  // The file's header, then garbage where the pictures were.
  std::vector<std::uint8_t> scrambled = whole;
  for (std::size_t i = 400; i < scrambled.size(); ++i) scrambled[i] = static_cast<std::uint8_t>(random());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"garbage bytes", garbage},
      {"only the first bytes", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 64)},
      {"cut in the middle", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)},
      {"pictures scrambled", scrambled},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir_ / "damaged.avi";
    WriteAll(file, c.bytes);
    std::string error;
    // The stream lives for one round only, so it is closed before the next round overwrites the
    // file.
    auto stream = Open(file, error);
    int frames = 0;
    while (stream != nullptr && stream->NextFrame(&error).has_value()) ASSERT_LE(++frames, 16) << c.what;
    // Open and NextFrame write to the same string, so the reason may come from either. A file cut
    // in half must not look like a shorter video that simply ended.
    EXPECT_NE(error, "") << c.what << " (" << frames << " frames)";
  }
  std::string error;
  EXPECT_EQ(Open(dir_ / "missing.avi", error), nullptr);
  EXPECT_NE(error, "");
}

}  // namespace
