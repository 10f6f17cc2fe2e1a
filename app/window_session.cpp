/*
 * Opens a window, draws each frame of an attached host into it and paces the interactive loop.
 * Attach subscribes to the host's frame start and end, so frames are drawn and timed whoever runs
 * them; Play only runs frames and waits between them. Open has to succeed before frames can be
 * drawn, and Detach must come before the host is freed.
 */
#include "app/window_session.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/sdl/window.h"

#include <cstdlib>
#include <thread>

namespace App {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Whether a window can be shown at all; else why not.
bool DisplayAvailable(std::string& why) {
  // SDL would fall back to drawing off screen; a player needs a display. An explicit driver choice
  // (SDL_VIDEODRIVER, as tests make) is taken as it is.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return value != nullptr && *value != '\0';
  };
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  why = "there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  return false;
}

}  // namespace

WindowSession::WindowSession() = default;

WindowSession::~WindowSession() { Detach(); }

bool WindowSession::Open(bool software, std::string& error) {
  if (!DisplayAvailable(error)) return false;
  Engine::Sdl::WindowOptions options;
  options.forceSoftware = software;
  auto window = std::make_unique<Engine::Sdl::Window>();
  if (auto why = window->Open(options)) {
    error = *why;
    return false;
  }
  Engine::Log::Info("the window is open, drawn by the {} renderer", window->RendererName());
  // Stored only after a successful open, so a failed attempt leaves window_ as it was.
  window_ = std::move(window);
  return true;
}

void WindowSession::Attach(Engine::Host& host) {
  // Drops earlier subscriptions first, so attaching again does not draw a frame twice.
  Detach();
  host_ = &host;
  frameStart_ = host.OnFrameStart().Subscribe([this] { frameStartedAt_ = std::chrono::steady_clock::now(); });
  frameEnd_ = host.OnFrameEnd().Subscribe([this] {
    if (window_ == nullptr || host_ == nullptr) return;
    window_->PumpEvents(*host_);
    window_->Render(*host_);
    // The time covers the frame, the event handling and the drawing, but not the wait in Play,
    // which comes after the frame. The list grows until ClearFrameSeconds is called.
    frameSeconds_.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStartedAt_).count());
  });
}

void WindowSession::Detach() {
  frameStart_.Reset();
  frameEnd_.Reset();
  host_ = nullptr;
}

bool WindowSession::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
  if (window_ == nullptr) {
    error = "the window is not open";
    return false;
  }
  if (!window_->SaveScreenshot(file)) {
    error = "the frame could not be read or written (see the log)";
    return false;
  }
  return true;
}

// A frame count of 0 or less means no limit, and a quit is noticed only between frames.
void WindowSession::Play(Engine::Host& host, int frames) {
  using Clock = std::chrono::steady_clock;
  const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  auto next = Clock::now();
  for (int ran = 0; !host.QuitRequested() && (frames <= 0 || ran < frames); ++ran) {
    host.RunFrame();
    // The deadline moves on from the previous deadline, not from the present time, so small
    // oversleeps do not add up. With about 16.7 ms a frame, one that took 10 ms is followed by a
    // wait of about 6.7 ms; one that took 40 ms gets no wait, and the schedule restarts from now.
    next += frameLength;
    const auto now = Clock::now();
    if (next > now) {
      host.Queue().Sleep(std::chrono::duration_cast<std::chrono::microseconds>(next - now));
    } else {
      next = now;  // a slow frame does not make the next ones hurry
    }
  }
}

int WindowSession::NewTextTexturesLastFrame() const {
  return window_ != nullptr ? window_->TextTexturesCreatedLastFrame() : 0;
}

}  // namespace App
