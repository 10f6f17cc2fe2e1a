#pragma once

#include "game/modes/hint_button.h"

namespace Fenra::GameMode {

// The remove booster button.
class RemoveHintButton final : public HintButton {
 public:
  ItemType Type() const override { return ItemType::Hint_Remove; }
};

}  // namespace Fenra::GameMode
