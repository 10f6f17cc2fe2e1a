/*
 * Plays a video onto a texture, with opening done on a worker thread and playback on the main
 * thread. Prepare hands a PrepareJob to the worker, which opens the file and decodes the first
 * frame; the job then returns through the host's main thread queue to FinishPrepare, which turns
 * it into the State that playback needs. Play has an effect only after that. Update advances a
 * clock by the host's frame time, shows the latest frame due and handles looping and the end.
 * Failures go through Fail, which stops playback and reports the reason.
 */
#include "engine/video/video_player.h"

#include "engine/background_worker.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace Engine {
namespace {

VideoDecoder* currentVideoDecoder = nullptr;

// Nearest-neighbour scaling of a frame into a texture of another size.
std::vector<std::uint8_t> Scaled(const VideoFrame& frame, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  for (int y = 0; y < height; ++y) {
    // Integer mapping back to the source: halving a height of 4 reads rows 0 and 2. The min keeps
    // the index inside the frame.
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

// The players' one worker for opening files; it lives until the program ends.
BackgroundWorker& PrepareWorker() {
  static BackgroundWorker worker("the video players");
  return worker;
}

}  // namespace

// A prepare under way: its inputs, set on the main thread before the worker runs it, and its
// result, set by the worker before it is posted back. owner is read and cleared on the main
// thread only.
struct VideoPlayer::PrepareJob {
  VideoPlayer* owner = nullptr;
  std::string url;
  std::uintmax_t maxFileBytes = 0;
  // Not owned, and used on the worker, so the decoder must outlive the run.
  VideoDecoder* decoder = nullptr;
  std::unique_ptr<VideoStream> stream;
  std::optional<VideoFrame> first;
  std::string error;

  // On the worker.
  void Run() {
    std::error_code failed;
    // Checked before the decoder touches the file, so an oversized one is refused without being
    // opened.
    const std::uintmax_t size = std::filesystem::file_size(url, failed);
    if (failed) {
      error = "the video file cannot be read";
      return;
    }
    if (size > maxFileBytes) {
      error = "the video file is larger than the player takes";
      return;
    }
    if (decoder == nullptr) {
      error = "there is no video decoder";
      return;
    }
    std::string why;
    stream = decoder->Open(url, &why);
    if (stream == nullptr) {
      error = why.empty() ? "the video cannot be opened" : why;
      return;
    }
    first = stream->NextFrame(&why);
    if (!first.has_value()) {
      error = why.empty() ? "the video has no picture" : why;
      // A null stream is how FinishPrepare recognises failure, so a stream that gives no first
      // frame is dropped as well.
      stream.reset();
    }
  }
};

// What playback needs once prepared. An empty next means that the stream has ended or failed,
// since a frame is decoded one ahead of the one shown.
struct VideoPlayer::State {
  std::unique_ptr<VideoStream> stream;
  std::optional<VideoFrame> next;  // decoded, waiting for its time
  double clock = 0;                // seconds played since the first frame
  double lastSeconds = 0;          // the time of the frame shown last
  double frameSeconds = 1.0 / 30;  // how long a frame shows: the gap between the last two
};

VideoDecoder* VideoDecoder::Current() { return currentVideoDecoder; }

VideoDecoder* VideoDecoder::SetCurrent(VideoDecoder* decoder) { return std::exchange(currentVideoDecoder, decoder); }

void VideoPlayer::SetUrl(std::string url) {
  // Setting the same address keeps the prepared video and its position; a different one discards
  // both and needs a new Prepare.
  if (url == url_) return;
  url_ = std::move(url);
  CancelPrepare();
  state_.reset();
  prepared_ = false;
  playing_ = false;
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture2D> texture) { targetTexture_ = std::move(texture); }

std::shared_ptr<Texture2D> VideoPlayer::Texture() const { return targetTexture_ != nullptr ? targetTexture_ : ownTexture_; }

// Waits for the worker's part. The result is still delivered by the main thread queue, so
// prepared_ may not be set yet on return.
void VideoPlayer::WaitForPrepares() { PrepareWorker().WaitUntilIdle(); }

void VideoPlayer::Prepare() {
  // Drops an earlier prepare and the old video first, so a late result cannot replace the one
  // requested now.
  CancelPrepare();
  state_.reset();
  prepared_ = false;
  playing_ = false;
  framesShown_ = 0;
  Host* host = Host::Current();
  if (host == nullptr) return Fail("Prepare", "there is no host to prepare on");
  auto job = std::make_shared<PrepareJob>();
  job->owner = this;
  job->url = url_;
  job->maxFileBytes = maxFileBytes;
  job->decoder = VideoDecoder::Current();
  pending_ = job;
  // The lambda shares ownership of the job, so cancelling or destroying the player does not pull
  // it from under the worker. If the host's queue is gone by the time the job is done, the result
  // is dropped.
  PrepareWorker().Post([job, queue = host->QueueHandle()] {
    job->Run();
    if (std::shared_ptr<MainThreadQueue> target = queue.lock()) {
      target->Post([job] {
        // Cleared by CancelPrepare, which makes a cancelled job end here without touching a player
        // that may no longer exist.
        if (job->owner != nullptr) job->owner->FinishPrepare(*job);
      });
    }
  });
}

void VideoPlayer::CancelPrepare() {
  // The worker cannot be interrupted here; the job runs on, and clearing owner makes its result go
  // nowhere.
  if (pending_ != nullptr) pending_->owner = nullptr;
  pending_.reset();
}

void VideoPlayer::FinishPrepare(PrepareJob& job) {
  if (pending_.get() != &job) return;
  // Moving the job out keeps it alive to the end of this method and empties pending_ before
  // listeners run, so a listener may call Prepare again.
  const std::shared_ptr<PrepareJob> done = std::move(pending_);
  done->owner = nullptr;
  if (done->stream == nullptr) return Fail("Prepare", done->error);
  auto state = std::make_shared<State>();
  state->stream = std::move(done->stream);
  state->next = std::move(done->first);
  // Without a target texture the player makes its own at the size of the first frame, which
  // FinishPrepare can rely on because a job with a stream also has a frame.
  if (targetTexture_ == nullptr) ownTexture_ = std::make_shared<Texture2D>(state->next->width, state->next->height);
  state_ = std::move(state);
  prepared_ = true;
  // Raised last, so a listener finds the player prepared and can call Play directly.
  prepareCompleted.Raise(this);
}

void VideoPlayer::Fail(const char* operation, const std::string& why) {
  playing_ = false;
  Log::Error("VideoPlayer::{}() --> {}", operation, why);
  // The poster takes the place of the picture after a failure. An own texture is made for it when
  // there is neither a target nor an earlier own one.
  if (poster_ != nullptr) {
    std::shared_ptr<Texture2D> texture = Texture();
    if (texture == nullptr) {
      ownTexture_ = std::make_shared<Texture2D>(poster_->Width(), poster_->Height());
      texture = ownTexture_;
    }
    texture->SetPixels(poster_->Width(), poster_->Height(), poster_->Pixels());
  }
  errorReceived.Raise(this, why);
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
    // Decodes the first frame again and resets the clock with it, so a later Play starts from the
    // beginning. The texture keeps its picture until then.
    state_->next = state_->stream->NextFrame(&why);
    state_->clock = 0;
  }
}

void VideoPlayer::Update() {
  if (!playing_ || state_ == nullptr) return;
  const Host* host = Host::Current();
  state_->clock += host != nullptr ? host->DeltaTime() : 0.0;
  std::string why;
  // A second pass shows the first frame again when the video looped in this update.
  for (int pass = 0; pass < 2; ++pass) {
    // Only the last frame that is due by now is drawn.
    std::optional<VideoFrame> due;
    // Late frames are decoded but skipped: with frames 0.1 s apart and the clock at 0.25, those at
    // 0, 0.1 and 0.2 are taken, 0.2 is shown and 0.3 waits.
    while (state_->next.has_value() && state_->next->seconds <= state_->clock) {
      due = std::move(state_->next);
      state_->lastSeconds = due->seconds;
      state_->next = state_->stream->NextFrame(&why);
      // Equal or backward times would give a zero or negative duration, so the previous gap is
      // kept.
      if (state_->next.has_value() && state_->next->seconds > due->seconds) {
        state_->frameSeconds = state_->next->seconds - due->seconds;
      }
    }
    if (due.has_value()) Show(*due);
    if (state_->next.has_value()) return;
    // An empty next with a reason is a failure; without one the video has simply ended.
    if (!why.empty()) return Fail("Update", why);
    // The last frame stays for a frame's time before the video ends or starts again.
    const double end = state_->lastSeconds + state_->frameSeconds;
    if (state_->clock < end) return;
    if (!isLooping || !state_->stream->Rewind()) {
      playing_ = false;
      return;
    }
    // Carries the overshoot into the next round: with an end at 1.0 and the clock at 1.04, it
    // restarts at 0.04. The fmod handles an update longer than the whole video, 2.3 giving 0.3.
    state_->clock = end > 0 ? std::fmod(state_->clock - end, end) : 0.0;
    state_->next = state_->stream->NextFrame(&why);
    if (!state_->next.has_value()) return Fail("Update", why.empty() ? "the video has no picture" : why);
  }
}

void VideoPlayer::Show(const VideoFrame& frame) {
  std::shared_ptr<Texture2D> texture = Texture();
  if (texture == nullptr) return;
  if (texture->Width() == frame.width && texture->Height() == frame.height) {
    texture->SetPixels(frame.width, frame.height, frame.rgba);
  } else {
    // The texture keeps its own size and the frame is stretched to it, without regard to the
    // aspect ratio.
    texture->SetPixels(texture->Width(), texture->Height(), Scaled(frame, texture->Width(), texture->Height()));
  }
  ++framesShown_;
}

void VideoPlayer::OnDestroy() {
  // Detaches a prepare still under way, whose completion would otherwise call into a destroyed
  // player.
  CancelPrepare();
  state_.reset();
}

}  // namespace Engine
