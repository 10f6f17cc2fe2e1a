#pragma once

#include "engine/host.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/sdl/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace WindowTestScene {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb&) const = default;
};

inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

inline Rgb ToRgb(SDL_Color c) { return {c.r, c.g, c.b}; }

// Whether two colours differ by at most the tolerance in every channel.
inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A pixel of an RGB24 frame (Window::CaptureFrame).
inline Rgb PixelAt(const SDL_Surface& frame, int x, int y) {
  const auto* row = static_cast<const Uint8*>(frame.pixels) + static_cast<std::ptrdiff_t>(y) * frame.pitch;
  const Uint8* p = row + static_cast<std::ptrdiff_t>(x) * 3;
  return {p[0], p[1], p[2]};
}

// The frame pixel under a canvas point.
inline Rgb PixelAtCanvas(const Engine::Sdl::Window& window, const SDL_Surface& frame, Engine::Vector2 canvas) {
  const SDL_FPoint p = window.Mapping().CanvasToWindow(canvas);
  return PixelAt(frame, static_cast<int>(p.x), static_cast<int>(p.y));
}

// The window tests draw into memory: SDL's dummy video driver, unless the environment names one.
inline void UseDummyVideoUnlessChosen() { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_DEFAULT); }

// A host with a top-level canvas that takes pointer input, drawn into a software-rendered window
// (600 by 960 pixels: the canvas at half size with 30-pixel bars left and right) under SDL's dummy
// video driver. Sprites load from the checkout's assets unless a test installs another store.
class WindowFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 960;

  // The fixture window's options: software rendering, kWidth by kHeight.
  static Engine::Sdl::WindowOptions Options() {
    Engine::Sdl::WindowOptions options;
    options.forceSoftware = true;
    options.width = kWidth;
    options.height = kHeight;
    return options;
  }

  void SetUp() override {
    UseDummyVideoUnlessChosen();
    previousStore_ = Engine::ResourceStore::SetCurrent(&store_);
    const auto error = window_.Open(Options());
    ASSERT_FALSE(error.has_value()) << *error;
    canvas_ = host_->CreateNode("UI");
    Engine::UI::RectTransform::Of(canvas_);
    canvas_->AddComponent<Engine::UI::Canvas>();
    canvas_->AddComponent<Engine::UI::GraphicRaycaster>();
  }
  void TearDown() override {
    window_.Close();
    Engine::ResourceStore::SetCurrent(previousStore_);
  }

  // A child of the parent whose rectangle's bottom-left corner is at (x, y) of the parent's.
  static Engine::Node* AddBox(Engine::Node* parent, const std::string& name, Engine::Rect rect) {
    Engine::Node* node = parent->AddChild(name);
    Engine::UI::RectTransform::Of(node)->Set({0, 0}, {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
    return node;
  }
  static Engine::UI::Image* AddImage(Engine::Node* parent, const std::string& name, Engine::Rect rect,
                                     Engine::Color color) {
    auto* image = AddBox(parent, name, rect)->AddComponent<Engine::UI::Image>();
    image->SetColor(color);
    return image;
  }

  Engine::Sdl::SurfacePtr RenderAndCapture() {
    window_.Render(*host_);
    return window_.CaptureFrame();
  }

  Rgb Background() const { return ToRgb(Engine::Sdl::WindowOptions{}.backgroundColor); }
  Rgb Bar() const { return ToRgb(Engine::Sdl::WindowOptions{}.barColor); }

  Engine::ResourceStore store_{Engine::ResourceStore::DefaultRoot()};
  Engine::ResourceStore* previousStore_ = nullptr;
  TestSupport::TestHost host_;
  Engine::Sdl::Window window_;
  Engine::Node* canvas_ = nullptr;
};

}  // namespace WindowTestScene
