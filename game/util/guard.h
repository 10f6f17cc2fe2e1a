#pragma once

#include "engine/log.h"

#include <string_view>

// The one shape of a guard clause: log what went wrong in the operation ("{operation}() -->
// {message}") and hand back the value the caller returns, so a guard reads as one line:
//   if (parent == nullptr) return Fenra::Guard::Fail("BuildMainMode", "the parent is missing", nullptr);
// Fail logs an error, Warn a warning; the forms without a value return nothing.
namespace Fenra::Guard {

template <class T>
T Fail(std::string_view operation, std::string_view message, T value) {
  Engine::Log::Operation(Engine::LogLevel::Error, operation, message);
  return value;  // a by-value parameter moves out on its own
}

inline void Fail(std::string_view operation, std::string_view message) {
  Engine::Log::Operation(Engine::LogLevel::Error, operation, message);
}

template <class T>
T Warn(std::string_view operation, std::string_view message, T value) {
  Engine::Log::Operation(Engine::LogLevel::Warning, operation, message);
  return value;  // a by-value parameter moves out on its own
}

inline void Warn(std::string_view operation, std::string_view message) {
  Engine::Log::Operation(Engine::LogLevel::Warning, operation, message);
}

}  // namespace Fenra::Guard
