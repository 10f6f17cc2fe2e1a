#pragma once

#include <string>

namespace Fenra::GameMode::Main {

// One answer of a Main level. The rate decides its role: above 0 a hidden answer card (and a word
// button) showing the rate; 0 a decoy word button; below 0 never shown, only graded.
struct Answer {
  std::string text;
  int rate = 0;

  bool operator==(const Answer&) const = default;
};

}  // namespace Fenra::GameMode::Main
