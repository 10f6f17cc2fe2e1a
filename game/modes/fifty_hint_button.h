#pragma once

#include "game/modes/hint_button.h"

namespace Fenra::GameMode {

// The fifty-fifty booster button.
class FiftyHintButton final : public HintButton {
 public:
  ItemType Type() const override { return ItemType::Hint_Fifty_Fifty; }
};

}  // namespace Fenra::GameMode
