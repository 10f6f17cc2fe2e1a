#pragma once

namespace Fenra {

// The version text of the game, as the support mail reports it.
inline constexpr const char* kApplicationVersion = "1.0.0";

}  // namespace Fenra
