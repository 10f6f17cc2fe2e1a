#pragma once

#include "engine/video/video_player.h"

namespace Engine {

// Opens local video files with FFmpeg (libavformat, libavcodec, libswscale): the file's best video
// stream, each frame turned to RGBA at the stream's size, timed in seconds from the first frame.
// Files are untrusted: a damaged or foreign file fails with the reason, never crashes or spins, and
// a picture larger than MaxSide on a side is refused.
class FfmpegVideoDecoder final : public VideoDecoder {
 public:
  static constexpr int MaxSide = 4096;

  FfmpegVideoDecoder();

  std::unique_ptr<VideoStream> Open(const std::filesystem::path& file, std::string* error) override;
};

}  // namespace Engine
