#pragma once

#include "engine/component.h"

namespace Fenra::Developer {

// Hides its own object when it starts, on every platform but the iPhone. This build never runs on
// an iPhone, so the object always goes; nothing happens per frame.
class PlatformModifier : public Engine::Component {
 public:
  // Whether this build runs on an iPhone.
  static constexpr bool kRunsOnIPhone = false;

 protected:
  void Start() override;
};

}  // namespace Fenra::Developer
