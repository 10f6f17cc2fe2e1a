#pragma once

#include "engine/settings.h"

#include <string_view>

namespace GameTests {

// The passphrase the cipher tests run with (not the game's).
inline constexpr std::string_view kTestPassphrase = "TestPassphrase-20chr";

// Installs settings holding the given cipher passphrase for its lifetime.
class ScopedPassphrase {
 public:
  explicit ScopedPassphrase(std::string_view passphrase = kTestPassphrase) {
    settings_.Set("cipherPassphrase", std::string(passphrase));
    previous_ = Engine::Settings::SetCurrent(&settings_);
  }
  ~ScopedPassphrase() { Engine::Settings::SetCurrent(previous_); }
  ScopedPassphrase(const ScopedPassphrase&) = delete;
  ScopedPassphrase& operator=(const ScopedPassphrase&) = delete;

 private:
  Engine::Settings settings_;
  const Engine::Settings* previous_ = nullptr;
};

}  // namespace GameTests
