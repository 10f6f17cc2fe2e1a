#include "engine/video/ffmpeg_video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <utility>

namespace Engine {
namespace {

// Packets in a row that the decoder refuses before the stream counts as damaged.
constexpr int kMaxBadPackets = 32;
// Packets read for one frame before giving up: a file of other streams' packets only, or a
// decoder that never answers, must not keep the caller reading forever.
constexpr int kMaxPacketsPerFrame = 4096;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

bool SaneSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= FfmpegVideoDecoder::MaxSide && height <= FfmpegVideoDecoder::MaxSide;
}

struct FormatDeleter {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

class FfmpegVideoStream final : public VideoStream {
 public:
  FfmpegVideoStream() = default;
  ~FfmpegVideoStream() override { sws_freeContext(scale_); }
  FfmpegVideoStream(const FfmpegVideoStream&) = delete;
  FfmpegVideoStream& operator=(const FfmpegVideoStream&) = delete;

  int Width() const override { return codec_->width; }
  int Height() const override { return codec_->height; }
  std::optional<VideoFrame> NextFrame(std::string* error) override;
  bool Rewind() override;

  // Opens the file; the reason when it cannot.
  std::optional<std::string> Open(const std::filesystem::path& file);

 private:
  // The decoded frame as RGBA; the reason when it cannot be converted.
  std::optional<std::string> Convert(const AVFrame& decoded, VideoFrame& out);
  double SecondsOf(const AVFrame& decoded) const;

  std::unique_ptr<AVFormatContext, FormatDeleter> format_;
  std::unique_ptr<AVCodecContext, CodecDeleter> codec_;
  std::unique_ptr<AVPacket, PacketDeleter> packet_{av_packet_alloc()};
  std::unique_ptr<AVFrame, FrameDeleter> frame_{av_frame_alloc()};
  SwsContext* scale_ = nullptr;
  int streamIndex_ = -1;
  AVRational timeBase_{1, 1};
  std::int64_t startPts_ = 0;
  // Every packet was sent and the decoder was told so: it only gives back what it still holds.
  bool draining_ = false;
  // The first frame has set startPts_ (the stream's own start time is not always given).
  bool started_ = false;
  double lastSeconds_ = 0;
  // Frames decoded since the start or the last rewind.
  std::int64_t decoded_ = 0;
};

std::optional<std::string> FfmpegVideoStream::Open(const std::filesystem::path& file) {
  if (packet_ == nullptr || frame_ == nullptr) return "out of memory";
  AVDictionary* options = nullptr;
  // A local file only: a playlist inside it may not send the reader to other files or the network.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* raw = nullptr;
  const std::string url = "file:" + file.string();
  const int opened = avformat_open_input(&raw, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return "the video file cannot be opened: " + AvError(opened);
  format_.reset(raw);
  if (const int found = avformat_find_stream_info(format_.get(), nullptr); found < 0) {
    return "the video file cannot be read: " + AvError(found);
  }
  const AVCodec* decoder = nullptr;
  streamIndex_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (streamIndex_ < 0 || decoder == nullptr) return "the file has no video stream this player decodes";
  const AVStream* stream = format_->streams[streamIndex_];
  if (!SaneSize(stream->codecpar->width, stream->codecpar->height)) {
    return "the video's size " + std::to_string(stream->codecpar->width) + "x" +
           std::to_string(stream->codecpar->height) + " is not one this player shows";
  }
  codec_.reset(avcodec_alloc_context3(decoder));
  if (codec_ == nullptr) return "out of memory";
  if (const int copied = avcodec_parameters_to_context(codec_.get(), stream->codecpar); copied < 0) {
    return "the video stream's parameters are unreadable: " + AvError(copied);
  }
  if (const int ready = avcodec_open2(codec_.get(), decoder, nullptr); ready < 0) {
    return "the video decoder cannot start: " + AvError(ready);
  }
  if (!SaneSize(codec_->width, codec_->height)) return "the video's size is not one this player shows";
  timeBase_ = stream->time_base;
  if (timeBase_.num <= 0 || timeBase_.den <= 0) timeBase_ = AVRational{1, 1000};
  return std::nullopt;
}

double FfmpegVideoStream::SecondsOf(const AVFrame& decoded) const {
  const std::int64_t pts = decoded.best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) return lastSeconds_;
  return static_cast<double>(pts - startPts_) * av_q2d(timeBase_);
}

std::optional<std::string> FfmpegVideoStream::Convert(const AVFrame& decoded, VideoFrame& out) {
  // A stream may change its size midway; every frame is checked.
  if (!SaneSize(decoded.width, decoded.height)) return "a video frame's size is not one this player shows";
  if (decoded.format < 0) return "a video frame has no pixel format";
  scale_ = sws_getCachedContext(scale_, decoded.width, decoded.height, static_cast<AVPixelFormat>(decoded.format),
                                decoded.width, decoded.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                nullptr);
  if (scale_ == nullptr) return "the video's pixels cannot be converted";
  out.width = decoded.width;
  out.height = decoded.height;
  out.rgba.assign(static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4u, 0);
  std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {decoded.width * 4, 0, 0, 0};
  const int rows = sws_scale(scale_, decoded.data, decoded.linesize, 0, decoded.height, planes, strides);
  if (rows != decoded.height) return "the video's pixels cannot be converted";
  return std::nullopt;
}

std::optional<VideoFrame> FfmpegVideoStream::NextFrame(std::string* error) {
  const auto fail = [error](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return std::optional<VideoFrame>();
  };
  int badPackets = 0;
  for (int packets = 0; packets < kMaxPacketsPerFrame; ++packets) {
    const int received = avcodec_receive_frame(codec_.get(), frame_.get());
    if (received == 0) {
      ++decoded_;
      if (!started_) {
        started_ = true;
        if (frame_->best_effort_timestamp != AV_NOPTS_VALUE) startPts_ = frame_->best_effort_timestamp;
      }
      VideoFrame out;
      out.seconds = SecondsOf(*frame_);
      lastSeconds_ = out.seconds;
      const std::optional<std::string> converted = Convert(*frame_, out);
      av_frame_unref(frame_.get());
      if (converted) return fail(*converted);
      return out;
    }
    if (received == AVERROR_EOF) {
      // A container that counts its pictures tells a file cut short from one that has ended.
      const std::int64_t declared = format_->streams[streamIndex_]->nb_frames;
      if (declared > 0 && decoded_ < declared) return fail("the video file ends before its last picture");
      return std::nullopt;
    }
    if (received != AVERROR(EAGAIN)) return fail("the video cannot be decoded: " + AvError(received));
    if (draining_) return std::nullopt;

    const int read = av_read_frame(format_.get(), packet_.get());
    if (read == AVERROR_EOF) {
      draining_ = true;
      avcodec_send_packet(codec_.get(), nullptr);
      continue;
    }
    if (read < 0) return fail("the video file cannot be read: " + AvError(read));
    if (packet_->stream_index != streamIndex_) {
      av_packet_unref(packet_.get());
      continue;
    }
    const bool corrupt = (packet_->flags & AV_PKT_FLAG_CORRUPT) != 0;
    const int sent = avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
    if (corrupt) return fail("the video file is damaged");
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      if (++badPackets >= kMaxBadPackets) return fail("the video cannot be decoded: " + AvError(sent));
    } else {
      badPackets = 0;
    }
  }
  return fail("the video file holds no further picture");
}

bool FfmpegVideoStream::Rewind() {
  const AVStream* stream = format_->streams[streamIndex_];
  const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  if (av_seek_frame(format_.get(), streamIndex_, start, AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(format_.get(), streamIndex_, INT64_MIN, start, start, 0) < 0) {
    return false;
  }
  avcodec_flush_buffers(codec_.get());
  draining_ = false;
  lastSeconds_ = 0;
  decoded_ = 0;
  return true;
}

}  // namespace

FfmpegVideoDecoder::FfmpegVideoDecoder() {
  // The reasons come back as error texts; FFmpeg's own lines about a damaged file would only repeat
  // them on the standard error.
  av_log_set_level(AV_LOG_FATAL);
}

std::unique_ptr<VideoStream> FfmpegVideoDecoder::Open(const std::filesystem::path& file, std::string* error) {
  auto stream = std::make_unique<FfmpegVideoStream>();
  if (std::optional<std::string> why = stream->Open(file)) {
    if (error != nullptr) *error = std::move(*why);
    return nullptr;
  }
  return stream;
}

}  // namespace Engine
