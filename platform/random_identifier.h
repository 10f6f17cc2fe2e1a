#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Platform {

// The bytes of a RandomIdentifier.
inline constexpr std::size_t kRandomIdentifierBytes = 16;

// kRandomIdentifierBytes from the system's cryptographic random source as lower-case hexadecimal
// (32 digits): an identifier that does not repeat across runs or devices. None when the source
// fails.
std::optional<std::string> RandomIdentifier();

}  // namespace Platform
