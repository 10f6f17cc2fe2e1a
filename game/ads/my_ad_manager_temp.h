#pragma once

#include "engine/component.h"

namespace FenraStudio::FenraGDPR::Test {

// A stand-in ad manager of the region consent panel's kit, for scenes that need one to exist: it
// starts nothing.
class MyAdManagerTemp : public Engine::Component {
 public:
  void InitAdManager() {}

 protected:
  void Start() override {}
};

}  // namespace FenraStudio::FenraGDPR::Test
