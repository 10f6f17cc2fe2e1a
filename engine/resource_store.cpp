#include "engine/resource_store.h"

#include "engine/data_directory.h"
#include "engine/log.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#ifndef TALLYQUEST_ASSETS_DIR
#define TALLYQUEST_ASSETS_DIR "assets"
#endif

namespace Engine {
namespace {

ResourceStore* g_current = nullptr;

// A path as it may appear in a log line: control bytes (a NUL among them) shown as \xNN.
std::string Printable(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  return out;
}

// Whether `inner` is `outer` or lies below it; both already canonical.
bool IsWithin(const std::filesystem::path& outer, const std::filesystem::path& inner) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    // A trailing separator shows up as an empty last element; it adds nothing.
    if (o->empty() && std::next(o) == outer.end()) break;
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> ResourceStore::Resolve(std::string_view path) const {
  if (path.empty()) {
    Log::Error("ResourceStore: refused an empty asset path");
    return std::nullopt;
  }
  if (path.find('\0') != std::string_view::npos) {
    Log::Error("ResourceStore: refused asset path '{}': it contains a NUL byte", Printable(path));
    return std::nullopt;
  }
  const std::filesystem::path relative(path);
  if (relative.is_absolute() || relative.has_root_path()) {
    Log::Error("ResourceStore: refused asset path '{}': it is absolute", Printable(path));
    return std::nullopt;
  }
  for (const auto& part : relative) {
    if (part == "..") {
      Log::Error("ResourceStore: refused asset path '{}': it has a '..' segment", Printable(path));
      return std::nullopt;
    }
  }
  // Resolve links on both sides, so a link inside the assets that points elsewhere is refused too.
  std::error_code error;
  std::filesystem::path root = std::filesystem::absolute(root_, error);
  if (!error) root = std::filesystem::weakly_canonical(root, error);
  if (error) {
    Log::Error("ResourceStore: cannot resolve the assets root {}: {}", root_.string(), error.message());
    return std::nullopt;
  }
  const std::filesystem::path full = std::filesystem::weakly_canonical(root / relative, error);
  if (error) {
    Log::Error("ResourceStore: cannot resolve asset path '{}': {}", Printable(path), error.message());
    return std::nullopt;
  }
  // weakly_canonical cannot follow a link whose target is missing and keeps it as a name; such a
  // link may point anywhere (and its target may appear later), so it is refused.
  std::filesystem::path walked = root;
  for (const auto& part : relative.lexically_normal()) {
    if (part.empty() || part == ".") continue;
    walked /= part;
    const auto status = std::filesystem::symlink_status(walked, error);
    if (error || status.type() == std::filesystem::file_type::not_found) break;
    if (status.type() == std::filesystem::file_type::symlink && !std::filesystem::exists(walked, error)) {
      Log::Error("ResourceStore: refused asset path '{}': it passes through a broken link", Printable(path));
      return std::nullopt;
    }
  }
  if (!IsWithin(root, full)) {
    Log::Error("ResourceStore: refused asset path '{}': it resolves outside the assets root", Printable(path));
    return std::nullopt;
  }
  return full;
}

bool ResourceStore::Exists(std::string_view path) const {
  const auto full = Resolve(path);
  if (!full.has_value()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(*full, error);
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) const {
  const auto full = Resolve(path);
  if (!full.has_value()) return std::nullopt;
  auto text = ReadFile(*full);
  if (!text.has_value()) {
    Log::Error("ResourceStore: asset '{}' is missing or unreadable", Printable(path));
    return std::nullopt;
  }
  return text;
}

std::optional<nlohmann::ordered_json> ResourceStore::LoadJson(std::string_view path) const {
  const auto text = LoadText(path);
  if (!text.has_value()) return std::nullopt;
  auto json = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    Log::Error("ResourceStore: asset '{}' is not valid JSON", Printable(path));
    return std::nullopt;
  }
  return json;
}

ResourceStore* ResourceStore::Current() { return g_current; }

ResourceStore* ResourceStore::SetCurrent(ResourceStore* store) { return std::exchange(g_current, store); }

std::filesystem::path ResourceStore::DefaultRoot() {
  const char* fromEnvironment = std::getenv("TALLYQUEST_ASSETS_DIR");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  return TALLYQUEST_ASSETS_DIR;
}

}  // namespace Engine
