/*
 * Fills the engine's image and video decoder slots for a run and later empties them, clearing only
 * what it put there.
 */
#include "app/media_decoders.h"

#include "engine/sdl/sdl_image_decoder.h"
#include "engine/texture.h"
#include "engine/video/ffmpeg_video_decoder.h"
#include "engine/video/video_player.h"

namespace App {

MediaDecoders::MediaDecoders() = default;

MediaDecoders::~MediaDecoders() { Uninstall(); }

void MediaDecoders::Install() {
  // Each slot is tested by itself, so a test's image decoder does not keep the FFmpeg one out.
  if (Engine::ImageDecoder::Current() == nullptr) {
    imageDecoder_ = std::make_unique<Engine::Sdl::SdlImageDecoder>();
    Engine::ImageDecoder::SetCurrent(imageDecoder_.get());
  }
  if (Engine::VideoDecoder::Current() == nullptr) {
    videoDecoder_ = std::make_unique<Engine::FfmpegVideoDecoder>();
    Engine::VideoDecoder::SetCurrent(videoDecoder_.get());
  }
}

void MediaDecoders::Uninstall() {
  // A prepare still opening a file uses the decoder until it is done.
  if (videoDecoder_ != nullptr) Engine::VideoPlayer::WaitForPrepares();
  if (videoDecoder_ != nullptr && Engine::VideoDecoder::Current() == videoDecoder_.get()) {
    Engine::VideoDecoder::SetCurrent(nullptr);
  }
  // Left null, so a second Uninstall, as from the destructor after Application::Shutdown, does
  // nothing.
  videoDecoder_.reset();
  if (imageDecoder_ != nullptr && Engine::ImageDecoder::Current() == imageDecoder_.get()) {
    Engine::ImageDecoder::SetCurrent(nullptr);
  }
  imageDecoder_.reset();
}

}  // namespace App
