#pragma once

#include "game/modes/hint_button.h"

namespace Fenra::GameMode {

// The double-points booster button.
class DoubleHintButton final : public HintButton {
 public:
  ItemType Type() const override { return ItemType::Hint_Double_Point; }
};

}  // namespace Fenra::GameMode
