#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Loads authored assets (texts and JSON) by a relative path under the assets root.
// Refuses, with an error log and no result, empty and absolute paths, ".." segments, NUL bytes,
// paths through a broken link, and any path that resolves (through links too) outside the root.
// Links that stay inside the root are followed. A missing or unreadable asset logs an error too.
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  std::optional<std::string> LoadText(std::string_view path) const;
  // Parsed as ordered JSON; a file that is not valid JSON logs and gives none.
  std::optional<nlohmann::ordered_json> LoadJson(std::string_view path) const;
  // Whether the path names a regular file under the root (a refused path logs, as above).
  bool Exists(std::string_view path) const;

  // The checked, canonical absolute file path of an asset, or none (with the same refusals as
  // above). The file need not exist.
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;

  // The process-wide store; null until installed.
  static ResourceStore* Current();
  static ResourceStore* SetCurrent(ResourceStore* store);

  // The assets folder of this checkout or install: $TALLYQUEST_ASSETS_DIR, else the folder the
  // build was configured with.
  static std::filesystem::path DefaultRoot();

 private:
  std::filesystem::path root_;
};

}  // namespace Engine
