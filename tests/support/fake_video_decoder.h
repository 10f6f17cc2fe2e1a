#pragma once

#include "engine/video/video_player.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A video decoder for tests of what shows videos: it opens any file whose name ends in
// `extension` (empty: any file) as a video of 2 x 2 pixels of one grey, ten frames a second,
// `frames` of them (0: it never ends). It is the installed decoder while it lives, and it
// waits for prepares still opening a file with it before it goes.
class FakeVideoDecoder final : public Engine::VideoDecoder {
 public:
  struct Options {
    std::string extension;
    int frames;
    std::uint8_t grey;
  };

  FakeVideoDecoder(std::string extension, int frames, std::uint8_t grey)
      : options_{std::move(extension), frames, grey}, previous_(Engine::VideoDecoder::SetCurrent(this)) {}
  ~FakeVideoDecoder() override {
    Engine::VideoPlayer::WaitForPrepares();
    Engine::VideoDecoder::SetCurrent(previous_);
  }
  FakeVideoDecoder(const FakeVideoDecoder&) = delete;
  FakeVideoDecoder& operator=(const FakeVideoDecoder&) = delete;

  std::unique_ptr<Engine::VideoStream> Open(const std::filesystem::path& file, std::string* error) override {
    if (!options_.extension.empty() && file.extension() != options_.extension) {
      if (error != nullptr) *error = "not a video";
      return nullptr;
    }
    return std::make_unique<Stream>(options_);
  }

 private:
  class Stream final : public Engine::VideoStream {
   public:
    explicit Stream(const Options& options) : options_(options) {}
    int Width() const override { return 2; }
    int Height() const override { return 2; }
    std::optional<Engine::VideoFrame> NextFrame(std::string* /*error*/) override {
      if (options_.frames > 0 && next_ == options_.frames) return std::nullopt;
      const double seconds = 0.1 * next_++;
      return Engine::VideoFrame{2, 2, std::vector<std::uint8_t>(16, options_.grey), seconds};
    }
    bool Rewind() override {
      next_ = 0;
      return true;
    }

   private:
    Options options_;
    int next_ = 0;
  };

  Options options_;
  Engine::VideoDecoder* previous_;
};

}  // namespace TestSupport
