#pragma once

#include <string_view>

namespace Platform::Placeholders {

// How the SDK placeholders report what they were asked.
class DummyScripts {
 public:
  DummyScripts() = delete;

  // Logs "Dummy -> " and the message, as an information line. The message is the argument of a
  // fixed format, never a format of its own, so braces in it are logged as they stand.
  static void Log(std::string_view message);
};

}  // namespace Platform::Placeholders
