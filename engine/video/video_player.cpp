#include "engine/video/video_player.h"

#include "engine/host.h"
#include "engine/log.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace Engine {
namespace {

VideoDecoder* currentVideoDecoder = nullptr;

// Nearest-neighbour scaling of a frame into a texture of another size.
std::vector<std::uint8_t> Scaled(const VideoFrame& frame, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  for (int y = 0; y < height; ++y) {
    const int sy = std::min(frame.height - 1, y * frame.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx = std::min(frame.width - 1, x * frame.width / width);
      const std::size_t from = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(frame.width) +
                                static_cast<std::size_t>(sx)) * 4u;
      const std::size_t to = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) * 4u;
      std::copy_n(frame.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                  out.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return out;
}

}  // namespace

struct VideoPlayer::State {
  std::unique_ptr<VideoStream> stream;
  std::optional<VideoFrame> next;  // decoded, waiting for its time
  double clock = 0;                // seconds played since the first frame
};

VideoDecoder* VideoDecoder::Current() { return currentVideoDecoder; }

VideoDecoder* VideoDecoder::SetCurrent(VideoDecoder* decoder) { return std::exchange(currentVideoDecoder, decoder); }

void VideoPlayer::SetUrl(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  state_.reset();
  prepared_ = false;
  playing_ = false;
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture2D> texture) { targetTexture_ = std::move(texture); }

std::shared_ptr<Texture2D> VideoPlayer::Texture() const { return targetTexture_ != nullptr ? targetTexture_ : ownTexture_; }

void VideoPlayer::Prepare() {
  state_.reset();
  prepared_ = false;
  playing_ = false;
  framesShown_ = 0;
  const auto fail = [this](const std::string& why) {
    Log::Error("VideoPlayer::Prepare() --> {}", why);
    if (poster_ != nullptr) {
      if (std::shared_ptr<Texture2D> texture = Texture()) {
        texture->SetPixels(poster_->Width(), poster_->Height(), poster_->Pixels());
      }
    }
    errorReceived.Raise(this, why);
  };
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(url_, error);
  if (error) return fail("the video file cannot be read");
  if (size > maxFileBytes) return fail("the video file is larger than the player takes");
  VideoDecoder* decoder = VideoDecoder::Current();
  if (decoder == nullptr) return fail("there is no video decoder");
  std::string why;
  auto state = std::make_shared<State>();
  state->stream = decoder->Open(url_, &why);
  if (state->stream == nullptr) return fail(why.empty() ? "the video cannot be opened" : why);
  state->next = state->stream->NextFrame(&why);
  if (!state->next.has_value()) return fail(why.empty() ? "the video has no picture" : why);
  if (targetTexture_ == nullptr) ownTexture_ = std::make_shared<Texture2D>(state->next->width, state->next->height);
  state_ = std::move(state);
  prepared_ = true;
  prepareCompleted.Raise(this);
}

void VideoPlayer::Play() {
  if (prepared_) playing_ = true;
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
  playing_ = false;
  if (state_ == nullptr || state_->stream == nullptr) return;
  std::string why;
  if (state_->stream->Rewind()) {
    state_->next = state_->stream->NextFrame(&why);
    state_->clock = 0;
  }
}

void VideoPlayer::Update() {
  if (!playing_ || state_ == nullptr) return;
  const Host* host = Host::Current();
  state_->clock += host != nullptr ? host->DeltaTime() : 0.0;
  std::string why;
  // Shows the last frame that is due by now.
  while (state_->next.has_value() && state_->next->seconds <= state_->clock) {
    const VideoFrame frame = std::move(*state_->next);
    state_->next = state_->stream->NextFrame(&why);
    const bool later = state_->next.has_value() && state_->next->seconds <= state_->clock;
    if (!later) {
      std::shared_ptr<Texture2D> texture = Texture();
      if (texture->Width() == frame.width && texture->Height() == frame.height) {
        texture->SetPixels(frame.width, frame.height, frame.rgba);
      } else {
        texture->SetPixels(texture->Width(), texture->Height(), Scaled(frame, texture->Width(), texture->Height()));
      }
      ++framesShown_;
    }
  }
  if (state_->next.has_value()) return;
  if (!why.empty()) {
    playing_ = false;
    Log::Error("VideoPlayer::Update() --> {}", why);
    errorReceived.Raise(this, why);
    return;
  }
  if (!isLooping || !state_->stream->Rewind()) {
    playing_ = false;
    return;
  }
  state_->clock = 0;
  state_->next = state_->stream->NextFrame(&why);
}

void VideoPlayer::OnDestroy() { state_.reset(); }

}  // namespace Engine
