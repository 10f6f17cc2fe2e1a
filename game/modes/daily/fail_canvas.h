#pragma once

#include "game/modes/demo_fail_canvas.h"

#include <string>
#include <string_view>

namespace Fenra::GameMode::DailyChallenge {

// The DailyChallenge fail screen, a placeholder: after each show it writes its demo text (in the
// selected language) and its buttons raise the base events.
class FailCanvas : public Fenra::GameMode::DemoFailCanvas {
 public:
  static constexpr std::string_view kDemoText = "Daily Challenge Fail State";

 protected:
  // kDemoText in the selected language.
  std::string DemoText() const override;
};

}  // namespace Fenra::GameMode::DailyChallenge
