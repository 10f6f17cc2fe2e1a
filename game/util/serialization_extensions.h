#pragma once

#include "game/util/serialization_helper.h"

// The enciphered text form of a value, in short.
namespace FenraStudio::FenraLibs::Utilities::SerializationExtensions {

// SerializationHelper::Serialize with encrypt = true.
template <class T>
std::optional<std::string> Serialize(const T& value) {
  return SerializationHelper::Serialize(value, true);
}

// SerializationHelper::Deserialize with decrypt = true.
template <class T>
std::optional<T> Deserialize(std::string_view text) {
  return SerializationHelper::Deserialize<T>(text, true);
}

}  // namespace FenraStudio::FenraLibs::Utilities::SerializationExtensions
