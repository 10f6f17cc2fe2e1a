#pragma once

namespace Fenra::GameMode::FastFame {

// The look of a FastFame word button: dealt (None), the right pick (Correct) or a wrong one (Wrong).
// Only a None button reacts to a press.
enum class WordButtonState { None = 0, Correct = 1, Wrong = 2 };

}  // namespace Fenra::GameMode::FastFame
