/*
 * Loads and replaces whole files, and checks that a cache file name stays within its folder. Both
 * loaders go through ReadWhole, which treats a missing file as a quiet none and logs other
 * failures. Both writers go through Write, which holds the shared lock while it creates folders,
 * fills a temporary file and renames it over the target. CachePath only computes a path: it
 * creates nothing and takes no lock.
 */
#include "tracking/utilities/file_operation_helper.h"

#include "engine/log.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void LogError(std::string_view operation, std::string_view message) {
  Engine::Log::Operation(Engine::LogLevel::Error, operation, message);
}

// The whole file's bytes, none when there is no file; an error is logged under the operation.
std::optional<std::string> ReadWhole(std::string_view operation, const fs::path& filePath) {
  std::error_code error;
  const fs::file_status status = fs::status(filePath, error);
  // This comes before the error check because a missing file can set the error code too, and would
  // then be logged as a failure.
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (error) {
    LogError(operation, filePath.string() + ": " + error.message());
    return std::nullopt;
  }
  // On POSIX systems a directory can be opened for reading, so it is caught by its type and not
  // left to the open below.
  if (status.type() == fs::file_type::directory) {
    LogError(operation, filePath.string() + ": " + std::make_error_code(std::errc::is_a_directory).message());
    return std::nullopt;
  }
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    // Saved at once, since building the message can change errno.
    const int code = errno;
    LogError(operation, filePath.string() + ": " + std::strerror(code));
    return std::nullopt;
  }
  // Stream-buffer iterators take the bytes raw, whitespace included. An empty file gives an empty
  // string, not none.
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    LogError(operation, filePath.string() + ": the read failed");
    return std::nullopt;
  }
  return contents;
}

// A name for the temporary file beside the target, unique in this process and among processes.
fs::path TemporaryBeside(const fs::path& filePath) {
  // For a target "a.json" in process 42 the first name is ".a.json.tmp-42-0" and the next ends in
  // "-1". Staying in the target's folder keeps the later rename within one directory.
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + filePath.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++);
  return filePath.parent_path() / name;
}

}  // namespace

// Not recursive: code that already holds it must not call Write.
std::mutex FileOperationHelper::_writeLock;

std::optional<std::string> FileOperationHelper::LoadTextFile(const fs::path& filePath) {
  std::optional<std::string> text = ReadWhole("LoadTextFile", filePath);
  // Only the text loader drops the mark; LoadBinaryFile keeps it. A file of just these three bytes
  // loads as empty text, not none.
  if (text.has_value() && std::string_view(*text).starts_with(kByteOrderMark)) {
    text->erase(0, kByteOrderMark.size());
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> FileOperationHelper::LoadBinaryFile(const fs::path& filePath) {
  const std::optional<std::string> bytes = ReadWhole("LoadBinaryFile", filePath);
  if (!bytes.has_value()) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool FileOperationHelper::WriteTextFile(const fs::path& filePath, std::string_view text) {
  return Write("WriteTextFile", filePath, text);
}

bool FileOperationHelper::WriteBinaryFile(const fs::path& filePath, std::span<const std::uint8_t> data) {
  // Views the same memory as characters without copying. An empty span writes an empty file.
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  return Write("WriteBinaryFile", filePath, bytes);
}

bool FileOperationHelper::Write(std::string_view operation, const fs::path& filePath, std::string_view bytes) {
  const std::lock_guard<std::mutex> lock(_writeLock);
  // A path such as "cache/" ends in a slash and has no file name to rename onto.
  if (filePath.empty() || !filePath.has_filename()) {
    LogError(operation, "not a file path: '" + filePath.string() + "'");
    return false;
  }
  std::error_code error;
  const fs::path folder = filePath.parent_path();
  // A bare name such as "a.json" has an empty parent, so there is no folder to create.
  if (!folder.empty()) {
    fs::create_directories(folder, error);
    if (error) {
      LogError(operation, folder.string() + ": " + error.message());
      return false;
    }
  }
  const fs::path temporary = TemporaryBeside(filePath);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    const int code = errno;
    LogError(operation, temporary.string() + ": " + std::strerror(code));
    return false;
  }
  // A short count means a failed write. Empty input passes, as 0 equals 0.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeCode = errno;
  // Closing flushes what is still buffered, so a full disk may show only here. The target is
  // untouched until both steps have succeeded.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    fs::remove(temporary, error);
    LogError(operation, filePath.string() + ": " + std::strerror(writeCode));
    return false;
  }
  fs::rename(temporary, filePath, error);
  if (error) {
    // A separate code, so that removing the temporary file does not overwrite the rename's error
    // before it is logged.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    LogError(operation, filePath.string() + ": " + error.message());
    return false;
  }
  return true;
}

std::optional<fs::path> FileOperationHelper::CachePath(const fs::path& folder, std::string_view fileName) {
  // Logs the reason as a warning and gives none, so each check below can refuse in one return.
  const auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
    Engine::Log::Operation(Engine::LogLevel::Warning, "CachePath",
                           "refused the file name '" + std::string(fileName) + "': " + std::string(why));
    return std::nullopt;
  };
  if (fileName.empty()) return refuse("it is empty");
  if (fileName.find_first_not_of('.') == std::string_view::npos) return refuse("it is only dots");
  // Refuses the pair anywhere in the name, so "a..b" is turned down as well.
  if (fileName.find("..") != std::string_view::npos) return refuse("it holds \"..\"");
  // The length 4 is given because a view made from the bare literal would stop at the NUL and
  // leave it out of the set.
  if (fileName.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) {
    return refuse("it holds a slash, a backslash, a colon or a NUL");
  }
  std::error_code error;
  // Made absolute first, since weakly_canonical can leave a relative path relative when nothing of
  // it exists.
  fs::path base = fs::weakly_canonical(fs::absolute(folder), error);
  if (error) return refuse("the cache folder does not resolve: " + error.message());
  // Drops a trailing slash: "/data/cache/" would not compare equal to the parent path
  // "/data/cache" below.
  if (!base.has_filename()) base = base.parent_path();
  const fs::path candidate = base / fs::path(std::string(fileName));
  // A link whose target does not exist yet is not followed by weakly_canonical: follow it here.
  fs::path target = candidate;
  if (fs::is_symlink(fs::symlink_status(candidate, error))) {
    // A relative link target is joined to base, while an absolute one replaces base under the
    // path's / operator.
    target = base / fs::read_symlink(candidate, error);
    if (error) return refuse("the link does not read: " + error.message());
  }
  const fs::path resolved = fs::weakly_canonical(target, error);
  if (error) return refuse("the path does not resolve: " + error.message());
  // The parent must be base itself, so a subfolder is refused too. With base "/data/cache", a link
  // to "../x" resolves to "/data/x", whose parent is "/data", and is refused.
  if (resolved.parent_path() != base) return refuse("it resolves outside the cache folder");
  // Built on the folder as the caller gave it, not on base, so a relative folder gives a relative
  // path.
  return folder / fs::path(std::string(fileName));
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities
