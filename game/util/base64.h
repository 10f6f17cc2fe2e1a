#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
namespace FenraStudio::FenraLibs::Utilities::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
std::string Encode(std::string_view bytes);

// The bytes of a Base64 text. Spaces, tabs and line breaks anywhere are skipped; what remains must
// be whole groups of four characters with at most two "=" and only at the end. None otherwise.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace FenraStudio::FenraLibs::Utilities::Base64
