#pragma once

#include <memory>

namespace Engine {
class ImageDecoder;
class VideoDecoder;
}  // namespace Engine

namespace App {

// The picture and video decoders of a run (SDL2_image, FFmpeg), installed for headless and window
// runs alike. A decoder installed before (a test's) stays. Uninstall waits for video prepares still
// opening a file, then takes back what Install put in; destruction does the same.
class MediaDecoders {
 public:
  MediaDecoders();
  ~MediaDecoders();
  MediaDecoders(const MediaDecoders&) = delete;
  MediaDecoders& operator=(const MediaDecoders&) = delete;

  void Install();
  void Uninstall();

 private:
  std::unique_ptr<Engine::ImageDecoder> imageDecoder_;
  std::unique_ptr<Engine::VideoDecoder> videoDecoder_;
};

}  // namespace App
