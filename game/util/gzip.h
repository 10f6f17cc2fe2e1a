#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// gzip (RFC 1952) helpers for texts and files.
//
// Compression is deterministic: one member with the fixed header 1f 8b 08 00 00000000 00 03 (deflate,
// no flags, no name, no comment, time stamp 0, XFL 0, OS 3 = Unix), the body raw deflate at level 6,
// 15-bit window, memory level 8, default strategy (zlib), then CRC-32 and size. The header is the one
// `gzip -n` writes at its default level; for short texts such as preference keys zlib's body is
// also gzip's, byte for byte (longer inputs may be encoded differently, and both decode alike).
// Enciphered preference keys are recomputed on every access from this output, so these settings
// must never change.
//
// No exception leaves these functions; failures give none or false and log an error. Any thread may
// call them: the only state kept is one reusable deflate stream per thread.
namespace FenraStudio::FenraLibs::Utilities::GZip {

// The gzip member of the bytes.
std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> bytes);
// The content of one or more concatenated gzip members; none when the bytes are not gzip, are cut
// short or fail their check sums.
std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes);

// The text's UTF-8 bytes gzipped, as Base64 text; none for an empty text.
std::optional<std::string> CompressData(std::string_view text);
// Base64 text to bytes, gunzipped, as text; none for an empty text or one that does not decode.
std::optional<std::string> DecompressData(std::string_view text);

// Writes the bytes unchanged to the file (created or replaced).
bool SaveCompressedObject(std::span<const std::uint8_t> bytes, const std::filesystem::path& destination);
// The whole file, unchanged.
std::optional<std::vector<std::uint8_t>> LoadCompressedObject(const std::filesystem::path& source);
// The gzip of the source file written to the destination (created or replaced), and the reverse.
bool CompressFile(const std::filesystem::path& source, const std::filesystem::path& destination);
bool DecompressFile(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace FenraStudio::FenraLibs::Utilities::GZip
