#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace FenraStudio::FenraTrackingSystem {

// Records to JSON text and back. Each record has to_json / from_json beside it that write its
// members under their names, in their order.
class JsonExtensions {
 public:
  JsonExtensions() = delete;

  // Compact text without spaces; absent values are null, enumerations their numbers. Text that is
  // not valid UTF-8 is written with replacement characters instead of failing.
  template <class T>
  static std::string ToJson(const T& value) {
    const nlohmann::ordered_json json = value;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  template <class T>
  static std::string ToJson(const std::optional<T>& value) {
    if (!value.has_value()) return "null";
    return ToJson(*value);
  }

  // A T read from the text: keys are matched to members by name, unknown keys are ignored,
  // members without a key keep their defaults. A text that is not JSON, or whose JSON does not
  // fit T, gives none, so a reader of saved data starts again from nothing instead of failing.
  template <class T>
  static std::optional<T> FromJson(std::string_view text) {
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    try {
      return json.get<T>();
    } catch (const nlohmann::ordered_json::exception&) {
      return std::nullopt;
    }
  }
};

}  // namespace FenraStudio::FenraTrackingSystem
