#pragma once

#include "engine/host.h"

#include <memory>

namespace TestSupport {

// A host on a manual clock: every frame is 1/60 s unless a test says otherwise.
class TestHost {
 public:
  TestHost() : host_(std::make_unique<Engine::Host>(std::make_unique<Engine::ManualFrameClock>())) {}

  Engine::Host& operator*() { return *host_; }
  Engine::Host* operator->() { return host_.get(); }
  Engine::Host& Get() { return *host_; }

  void Frame(double seconds = kFrame) { host_->Step(seconds); }
  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) host_->Step(seconds);
  }
  // Frames of 1/60 s until the given real seconds have passed.
  void Advance(double seconds) { host_->Advance(seconds, kFrame); }

  static constexpr double kFrame = 1.0 / 60.0;

 private:
  std::unique_ptr<Engine::Host> host_;
};

}  // namespace TestSupport
