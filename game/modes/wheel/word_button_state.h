#pragma once

#include <cstdint>

namespace Fenra::GameMode::ZazirAvEzi {

// The look of an answer button: neutral, right or wrong.
enum class WordButtonState : std::int32_t { None = 0, Correct = 1, Wrong = 2 };

}  // namespace Fenra::GameMode::ZazirAvEzi
