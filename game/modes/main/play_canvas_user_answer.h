#pragma once

#include "game/data/enums.h"

#include <string>

namespace Fenra::GameMode::Main {

// One pick of a Main level: the picked word and how it scored (Perfect, Good or Wrong).
struct UserAnswer {
  std::string answer;
  AnswerState state = AnswerState::None;
};

}  // namespace Fenra::GameMode::Main
