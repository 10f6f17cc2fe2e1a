/*
 * Writes an AVI file of MPEG-4 video in which each frame is one solid colour, and offers the
 * colour table and tolerance check to compare decoded pixels with. Write prepares the container,
 * stream and encoder, then opens the file and writes the header. Each picture is filled as RGBA,
 * converted to YUV 4:2:0 and encoded; a final null picture drains the encoder before the trailer.
 * An error comes back as text, and no value means success.
 */
#include "tests/support/test_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <memory>
#include <vector>

namespace TestSupport {
namespace {

std::string AvError(const char* what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return std::string(what) + ": " + text;
}

// Owns the FFmpeg objects of one Write call, so every early return releases what exists by then.
// The pointers start null because the free functions accept null.
struct Writer {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  bool fileOpen = false;

  ~Writer() {
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // The file handle hangs off format, so it is closed before format is freed; the flag also
    // avoids reading through format when its allocation failed.
    if (fileOpen) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  // Sends one picture (or, with null, the end) and writes every packet the encoder gives back.
  std::optional<std::string> Encode(AVStream* stream, const AVFrame* picture) {
    if (const int sent = avcodec_send_frame(codec, picture); sent < 0) return AvError("encode", sent);
    for (;;) {
      const int received = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another picture, and EOF that it is drained after the null
      // one; neither is an error.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return std::nullopt;
      if (received < 0) return AvError("encode", received);
      // The muxer may replace the stream's time base when the header is written, so stamps are
      // converted: 3 at 1/25 s becomes 120 at 1/1000 s.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      const int written = av_interleaved_write_frame(format, packet);
      if (written < 0) return AvError("write", written);
    }
  }
};

}  // namespace

std::array<std::uint8_t, 3> TestVideo::ColourOf(int k) {
  static constexpr std::array<std::array<std::uint8_t, 3>, 8> kColours = {{
      {220, 30, 30}, {30, 200, 40}, {40, 60, 220}, {230, 220, 40},
      {240, 240, 240}, {20, 20, 20}, {200, 40, 200}, {40, 200, 210},
  }};
  // Colours repeat every eight frames: frame 9 gives index 1, {30, 200, 40}, the same as frame 1.
  return kColours[static_cast<std::size_t>(k) % kColours.size()];
}

bool TestVideo::Matches(const std::uint8_t* rgba, std::array<std::uint8_t, 3> colour) {
  // Lossy coding and the YUV round trip shift values slightly. For a channel of 220, 206 to 234
  // pass and 205 fails; alpha is not compared.
  constexpr int kTolerance = 14;
  for (std::size_t c = 0; c < 3; ++c) {
    if (std::abs(rgba[c] - colour[c]) > kTolerance) return false;
  }
  return true;
}

std::optional<std::string> TestVideo::Write(const std::filesystem::path& file) const {
  Writer w;
  const std::string name = file.string();
  if (const int made = avformat_alloc_output_context2(&w.format, nullptr, "avi", name.c_str()); made < 0) {
    return AvError("container", made);
  }
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (encoder == nullptr) return "no MPEG-4 encoder";
  AVStream* stream = avformat_new_stream(w.format, nullptr);
  w.codec = avcodec_alloc_context3(encoder);
  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  if (stream == nullptr || w.codec == nullptr || w.frame == nullptr || w.packet == nullptr) return "out of memory";
  w.codec->width = width;
  w.codec->height = height;
  w.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  w.codec->time_base = AVRational{1, fps};
  w.codec->framerate = AVRational{fps, 1};
  w.codec->gop_size = 4;
  w.codec->max_b_frames = 0;
  // A fixed fine quantiser: the solid colours come back close to what went in.
  w.codec->flags |= AV_CODEC_FLAG_QSCALE;
  // global_quality is in lambda units, so the quantiser 2 is scaled by FF_QP2LAMBDA.
  w.codec->global_quality = FF_QP2LAMBDA * 2;
  // Must be set before avcodec_open2, which decides where the encoder puts its headers.
  if (w.format->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int opened = avcodec_open2(w.codec, encoder, nullptr); opened < 0) return AvError("encoder", opened);
  if (const int copied = avcodec_parameters_from_context(stream->codecpar, w.codec); copied < 0) {
    return AvError("parameters", copied);
  }
  stream->time_base = w.codec->time_base;
  if (const int opened = avio_open(&w.format->pb, name.c_str(), AVIO_FLAG_WRITE); opened < 0) {
    return AvError("file", opened);
  }
  w.fileOpen = true;
  if (const int header = avformat_write_header(w.format, nullptr); header < 0) return AvError("header", header);

  w.frame->format = w.codec->pix_fmt;
  w.frame->width = width;
  w.frame->height = height;
  if (const int buffer = av_frame_get_buffer(w.frame, 0); buffer < 0) return AvError("frame", buffer);
  w.scale = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                           nullptr, nullptr);
  if (w.scale == nullptr) return "no pixel converter";
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  for (int k = 0; k < frames; ++k) {
    const auto colour = ColourOf(k);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = colour[0];
      rgba[i + 1] = colour[1];
      rgba[i + 2] = colour[2];
      rgba[i + 3] = 255;
    }
    // The encoder may still hold the previous picture's buffer; this gives the frame its own copy
    // in that case, so the conversion does not overwrite it.
    if (const int writable = av_frame_make_writable(w.frame); writable < 0) return AvError("frame", writable);
    const std::uint8_t* source[1] = {rgba.data()};
    const int strides[1] = {width * 4};
    sws_scale(w.scale, source, strides, 0, height, w.frame->data, w.frame->linesize);
    w.frame->pts = k;
    if (auto error = w.Encode(stream, w.frame)) return error;
  }
  if (auto error = w.Encode(stream, nullptr)) return error;
  if (const int trailer = av_write_trailer(w.format); trailer < 0) return AvError("trailer", trailer);
  return std::nullopt;
}

}  // namespace TestSupport
