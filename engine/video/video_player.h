#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// One decoded picture of a video.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width x height x 4 bytes, rows from the top
  double seconds = 0;              // when it shows, from the start of the video
};

// An opened video file, read frame by frame. Used from one thread at a time.
class VideoStream {
 public:
  virtual ~VideoStream() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The next frame; none at the end of the video, or on a decoding error (then `error` says why).
  virtual std::optional<VideoFrame> NextFrame(std::string* error) = 0;
  // Back to the first frame; false when the stream cannot seek.
  virtual bool Rewind() = 0;
};

// Opens video files. The app installs one over FFmpeg's libraries.
class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  // None, with the reason, when the file is missing or is not a video this decoder reads.
  virtual std::unique_ptr<VideoStream> Open(const std::filesystem::path& file, std::string* error) = 0;

  static VideoDecoder* Current();
  // Installs a decoder (not owned); returns the previous one.
  static VideoDecoder* SetCurrent(VideoDecoder* decoder);
};

// Plays a local video file into a texture, for a RawImage to show.
//
// Prepare checks the file against the size cap, opens it with the installed decoder and decodes
// its first frame, away from the main thread; prepareCompleted (or errorReceived) is raised on the
// main thread afterwards, never inside Prepare. A player given another url, prepared again or
// destroyed meanwhile never hears of the earlier prepare. Play then moves the picture on with the
// scaled clock, from frame to frame (decoded on the main thread, in Update: promotion videos are
// small), the last frame showing for a frame's time, looping at the end when isLooping. A file
// over the cap, a missing decoder, a file the decoder refuses and a decoding error all raise
// errorReceived with the reason, are logged once, and leave the poster (when one is set) in the
// texture. Destroying the player drops any work in progress.
class VideoPlayer : public Component {
 public:
  static constexpr std::uintmax_t DefaultMaxFileBytes = 64u * 1024u * 1024u;

  // The local file to play; changing it drops what was prepared.
  const std::string& Url() const { return url_; }
  void SetUrl(std::string url);

  // The texture the frames are drawn into, scaled to its size (a render target); none: a texture
  // of the video's own size, made when it is prepared.
  const std::shared_ptr<Texture2D>& TargetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::shared_ptr<Texture2D> texture);
  // What a RawImage shows: the target texture, or the player's own.
  std::shared_ptr<Texture2D> Texture() const;

  // Shown in the texture when the video cannot be played.
  void SetPoster(std::shared_ptr<Texture2D> poster) { poster_ = std::move(poster); }

  bool isLooping = true;
  std::uintmax_t maxFileBytes = DefaultMaxFileBytes;

  void Prepare();
  bool IsPrepared() const { return prepared_; }
  // Whether a prepare is under way (its result not yet back on the main thread).
  bool IsPreparing() const { return pending_ != nullptr; }
  void Play();
  void Pause();
  // Back to the first frame, not playing.
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Frames drawn into the texture since the last prepare.
  std::int64_t FramesShown() const { return framesShown_; }

  Event<VideoPlayer*> prepareCompleted;
  Event<VideoPlayer*, const std::string&> errorReceived;

  // Blocks until every prepare started so far has done its work away from the main thread (the
  // results then wait in the host's queue): before the installed decoder goes away, and for tests
  // that must know a result is in.
  static void WaitForPrepares();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct State;
  struct PrepareJob;

  // Main thread: the result of a prepare, back from the worker.
  void FinishPrepare(PrepareJob& job);
  // Drops the prepare under way, whose result then never arrives.
  void CancelPrepare();
  // Draws a frame into the texture, scaled to its size.
  void Show(const VideoFrame& frame);
  // Logs and raises the failure once, and shows the poster.
  void Fail(const char* operation, const std::string& why);

  std::string url_;
  std::shared_ptr<Texture2D> targetTexture_;
  std::shared_ptr<Texture2D> ownTexture_;
  std::shared_ptr<Texture2D> poster_;
  bool prepared_ = false;
  bool playing_ = false;
  std::int64_t framesShown_ = 0;
  std::shared_ptr<State> state_;
  std::shared_ptr<PrepareJob> pending_;
};

}  // namespace Engine
