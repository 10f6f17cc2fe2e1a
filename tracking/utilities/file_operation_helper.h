#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities {

// Whole-file reads and writes for the install-tracking cache. Reads take no lock; every write of
// the library runs under one process-wide lock, and lands in a temporary file beside the target
// that is renamed into place, so a reader sees either the old file or the whole new one.
// Failures are logged "{operation}() --> {error}" and returned as none or false.
class FileOperationHelper {
 public:
  FileOperationHelper() = delete;

  // The whole file as text (a UTF-8 byte-order mark is dropped); none, without a log line, when
  // there is no file.
  static std::optional<std::string> LoadTextFile(const std::filesystem::path& filePath);
  // The whole file, byte for byte; none, without a log line, when there is no file.
  static std::optional<std::vector<std::uint8_t>> LoadBinaryFile(const std::filesystem::path& filePath);

  // Replaces the file with the text (UTF-8, no byte-order mark), creating missing folders.
  static bool WriteTextFile(const std::filesystem::path& filePath, std::string_view text);
  // Replaces the file with the bytes, creating missing folders.
  static bool WriteBinaryFile(const std::filesystem::path& filePath, std::span<const std::uint8_t> data);

  // The path of a file directly in the cache folder, or none (with a warning) when the name could
  // leave it: empty, only dots, containing "..", a slash, a backslash, a colon or a NUL, or
  // resolving (through links) outside the folder.
  static std::optional<std::filesystem::path> CachePath(const std::filesystem::path& folder,
                                                        std::string_view fileName);

 private:
  static bool Write(std::string_view operation, const std::filesystem::path& filePath, std::string_view bytes);

  static std::mutex _writeLock;
};

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities
