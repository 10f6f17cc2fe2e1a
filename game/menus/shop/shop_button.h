#pragma once

#include "game/ui/base/button.h"

namespace Fenra {

// A button that, beside its own press (sound, click animations, its click listeners), opens the
// shop popup on its Special section on every press, whatever canClick says, while showPopup is
// set. The popup runs on by itself; the press does not wait for it.
class ShopButton : public UI::Base::Button {
 public:
  bool ShowPopup() const { return showPopup_; }
  // Prefab set-up: off, the button is a plain button.
  void SetShowPopup(bool showPopup) { showPopup_ = showPopup; }

 protected:
  void OnPointerDown() override;

 private:
  bool showPopup_ = true;
};

}  // namespace Fenra
