#pragma once

#include "game/modes/hint_button.h"

namespace Fenra::GameMode {

// The extra-move booster button.
class ExtraMoveHintButton final : public HintButton {
 public:
  ItemType Type() const override { return ItemType::Hint_Extra_Move; }
};

}  // namespace Fenra::GameMode
