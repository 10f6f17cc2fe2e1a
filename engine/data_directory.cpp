/*
 * Chooses the directory for the player's data, creates it, and reads and writes whole files in it.
 * ResolveDataDirectory only computes a path and creates nothing, so EnsureDirectory has to run
 * before WritePrivateFile can put a file in a new directory. The directory set for the run is
 * process-wide state behind a mutex. Failures come back as false or none, and errno is copied
 * before logging because later calls may overwrite it.
 */
#include "engine/data_directory.h"

#include "engine/log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace {

constexpr const char* kAppFolder = "tallyquest";

// An environment variable's value, or none when it is unset or empty.
std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::filesystem::path HomeDirectory() {
  if (auto home = EnvironmentValue("HOME")) return *home;
  // No $HOME (a stripped service environment): ask the password database.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    // pw_dir points into the local buffer; the returned path takes its own copy before the buffer
    // goes away.
    return found->pw_dir;
  }
  return {};
}

std::string ErrnoText(int error) { return std::strerror(error); }

// Closes a descriptor on every path out of a scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (a failed close can mean lost data).
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    // Cleared even when close failed, so the destructor cannot close a number that may since
    // belong to another file.
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  // write may accept only part of the data: if it takes 4 of 10 bytes, data moves on by 4 and the
  // loop runs again with left at 6.
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

namespace {

std::mutex runDirectoryMutex;
std::optional<std::filesystem::path> runDirectory;

}  // namespace

void SetRunDataDirectory(std::optional<std::filesystem::path> dir) {
  std::lock_guard lock(runDirectoryMutex);
  runDirectory = std::move(dir);
}

std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& explicitDir) {
  // An explicit but empty path counts as not given and falls through to the later choices.
  if (explicitDir.has_value() && !explicitDir->empty()) return *explicitDir;
  {
    std::lock_guard lock(runDirectoryMutex);
    if (runDirectory.has_value()) return *runDirectory;
  }
  if (auto dir = EnvironmentValue("TALLYQUEST_DATA_DIR")) return *dir;
  // The XDG base directory rules ignore a relative $XDG_DATA_HOME.
  if (auto xdg = EnvironmentValue("XDG_DATA_HOME"); xdg.has_value() && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / kAppFolder;
  }
  const std::filesystem::path home = HomeDirectory();
  if (home.empty()) {
    Log::Warning("ResolveDataDirectory: no home directory known; using ./.local/share/{}", kAppFolder);
  }
  // A home of /home/u gives /home/u/.local/share/tallyquest; an empty home leaves a path relative
  // to the working directory.
  return home / ".local" / "share" / kAppFolder;
}

bool EnsureDirectory(const std::filesystem::path& dir) {
  if (dir.empty()) {
    Log::Error("EnsureDirectory: empty path");
    return false;
  }
  // Create each missing level ourselves so every new level gets 0700, not the umask's default.
  std::filesystem::path current;
  // For /a/b/../c the normal form is /a/c, so current grows through /, /a and /a/c, and b is never
  // created.
  for (const auto& part : dir.lexically_normal()) {
    current /= part;
    // A trailing slash yields an empty last part, and the root needs no creating.
    if (part.empty() || part == current.root_path()) continue;
    // A level that already exists keeps the mode it has.
    if (::mkdir(current.c_str(), 0700) == 0 || errno == EEXIST) continue;
    const int error = errno;
    Log::Error("EnsureDirectory: cannot create {}: {}", current.string(), ErrnoText(error));
    return false;
  }
  struct stat info {};
  // EEXIST is also reported for a plain file, so the final path is checked here; stat follows a
  // link to a directory.
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Log::Error("EnsureDirectory: {} exists but is not a directory", dir.string());
    return false;
  }
  return true;
}

bool WritePrivateFile(const std::filesystem::path& file, std::string_view contents) {
  if (file.empty() || !file.has_filename()) {
    Log::Error("WritePrivateFile: not a file path: '{}'", file.string());
    return false;
  }
  // A bare file name has an empty parent, while the directory open further down needs a real path,
  // hence the dot.
  const std::filesystem::path parent = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  // mkstemp creates the temporary with mode 0600 in the same directory, so the rename is atomic.
  std::string temporaryName = (parent / (file.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp replaces the X's inside temporaryName itself, so the rename and the unlink use the
  // name actually created.
  FileDescriptor fd(::mkstemp(temporaryName.data()));
  if (!fd.Valid()) {
    const int error = errno;
    Log::Error("WritePrivateFile: cannot create a temporary file beside {}: {}", file.string(), ErrnoText(error));
    return false;
  }
  const auto fail = [&](std::string_view what) {
    const int error = errno;
    Log::Error("WritePrivateFile: {} {} failed: {}", what, file.string(), ErrnoText(error));
    fd.Close();
    ::unlink(temporaryName.c_str());
    return false;
  };
  if (::fchmod(fd.Get(), 0600) != 0) return fail("fchmod for");
  if (!WriteAll(fd.Get(), contents)) return fail("write of");
  // Flushed before the rename, so that after a crash the final name does not refer to contents
  // that never reached the disk.
  if (::fsync(fd.Get()) != 0) return fail("fsync of");
  if (!fd.Close()) return fail("close of");
  if (::rename(temporaryName.c_str(), file.c_str()) != 0) return fail("rename onto");
  // Make the rename itself durable.
  FileDescriptor dirFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The result is ignored because the new file is already in place under its final name.
  if (dirFd.Valid()) ::fsync(dirFd.Get());
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) {
    const int error = errno;
    // A file that does not exist yet is an ordinary answer, so it gives none without a log line.
    if (error != ENOENT && error != ENOTDIR) {
      Log::Warning("ReadFile: cannot open {}: {}", file.string(), ErrnoText(error));
    }
    return std::nullopt;
  }
  struct stat info {};
  // Checks the opened descriptor, not the path, so the answer concerns the very file being read.
  // Opening a directory read-only succeeds, and this is where it is turned away.
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    Log::Warning("ReadFile: {} is not a regular file", file.string());
    return std::nullopt;
  }
  std::string contents;
  // The size is only a hint for the allocation; the loop reads until read returns 0, even if the
  // file has grown.
  contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      Log::Warning("ReadFile: cannot read {}: {}", file.string(), ErrnoText(error));
      return std::nullopt;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  return contents;
}

}  // namespace Engine
