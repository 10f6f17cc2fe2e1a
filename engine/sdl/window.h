#pragma once

#include "engine/sdl/canvas_mapping.h"
#include "engine/sdl/painter.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/text_cache.h"
#include "engine/sdl/texture_cache.h"
#include "engine/sdl/window_text_metrics.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Host;
namespace UI {
struct DrawItem;
}
}  // namespace Engine

namespace Engine::Sdl {

struct WindowOptions {
  std::string title = "Tallyquest";
  int width = 540;
  int height = 960;
  bool resizable = true;
  // Skip the accelerated renderer (tests, and measurements of the slow path).
  bool forceSoftware = false;
  // Wait for the display's refresh at Present (accelerated renderers only). Off by default: the
  // game's loop paces its frames itself, and a blocking Present would count in its frame times.
  bool vsync = false;
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The letterbox bars, and the canvas where nothing covers it.
  SDL_Color barColor{12, 12, 16, 255};
  SDL_Color backgroundColor{36, 40, 52, 255};
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The desktop game's window: draws the host's node tree (through its draw list) onto the
// reference canvas fitted into the window, and turns the window's input into the host's pointer
// events, back key, focus, pause and quit. Accelerated rendering where available, software otherwise;
// works under SDL's dummy video driver too. A Window can be opened and closed again.
class Window {
 public:
  using Options = WindowOptions;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // None on success, else why the window could not open (logged too).
  std::optional<std::string> Open(const Options& options);
  std::optional<std::string> Open() { return Open(Options{}); }
  void Close();
  bool IsOpen() const { return renderer_ != nullptr; }

  // Clear, draw every item of the host's draw list, present.
  void Render(Host& host);
  // The first two steps of Render, then Present: for callers that read the frame before showing it.
  void Draw(Host& host);
  void Present();

  // Everything waiting in SDL's queue: pointer (left mouse button, one finger), Escape, focus,
  // pause (minimised or hidden) and resume (restored or shown), resize, quit. While a text field
  // is focused (UI::InputField::Focused) SDL's text input is on: typed text, Backspace and Enter go
  // to that field, and the game's letter keys (Y) are not pressed; Escape stays the back key.
  void PumpEvents(Host& host);

  // The frame as drawn last (read back from the renderer); null when there is none.
  SurfacePtr CaptureFrame();
  // The frame as a PNG; false, with the reason logged, when it could not be written.
  bool SaveScreenshot(const std::filesystem::path& path);

  // Canvas <-> output pixels for the current output size.
  const CanvasMapping& Mapping() const { return mapping_; }
  const std::string& RendererName() const { return rendererName_; }
  bool IsSoftware() const { return software_; }
  SDL_Window* NativeWindow() const { return window_; }

  // Text textures created while drawing the last frame, and since the window opened.
  int TextTexturesCreatedLastFrame() const { return text_ ? text_->CreatedThisFrame() : 0; }
  std::uint64_t TextTexturesCreatedTotal() const { return text_ ? text_->CreatedTotal() : 0; }
  TextCache* Texts() { return text_.get(); }
  SpriteCache* Sprites() { return sprites_.get(); }
  // The textures of pictures made at run time (raw images, texture sprites).
  TextureCache* Textures() { return textures_.get(); }
  // Items drawn in the last frame.
  std::size_t LastItemCount() const { return lastItemCount_; }

 private:
  void RefreshMapping();
  // SDL's text input on exactly while a text field is focused.
  static void SyncTextInput();
  static void HandleKeyDown(const SDL_KeyboardEvent& key);
  // Tells the host of a pause or a resume, once per change.
  void SetPaused(Host& host, bool paused);
  SDL_FPoint EventToOutput(float x, float y) const;
  void DrawFrame(Host& host, bool newFrame);
  void DrawImage(const UI::DrawItem& item);
  void DrawText(const UI::DrawItem& item);
  // A label with tags: laid out with the window's metrics (UI::TextLayout), each piece in its
  // colour, the links underlined.
  void DrawRichText(const UI::DrawItem& item);
  void DrawParticles(const UI::DrawItem& item, std::uint64_t frame);
  void DrawSkeleton(const UI::DrawItem& item);
  void SetClip(const UI::DrawItem& item);
  Painter::Quad MapCorners(const UI::DrawItem& item) const;

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SpriteCache> sprites_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<Painter> painter_;
  // Installed as the labels' text metrics while the window is open.
  std::unique_ptr<WindowTextMetrics> metrics_;
  const UI::TextMetrics* previousMetrics_ = nullptr;
  CanvasMapping mapping_;
  std::string rendererName_;
  bool software_ = false;
  bool videoStarted_ = false;
  bool ttfStarted_ = false;
  bool imageStarted_ = false;
  // Whether the frame drawn last was presented already (its pixels may be gone then).
  bool presented_ = true;
  std::optional<SDL_FingerID> finger_;
  // Whether the host was last told of a pause: a minimise comes with a hide, a restore with a show.
  bool paused_ = false;
  std::size_t lastItemCount_ = 0;
};

}  // namespace Engine::Sdl
