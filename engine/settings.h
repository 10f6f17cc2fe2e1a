#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Settings of the build and the installation (server address, ad unit identifiers, passphrases).
// Layers, later ones win: the defaults in assets/settings.json, then <data dir>/settings.json (or a
// file named on the command line), then environment variables TALLYQUEST_<NAME> where NAME is the
// setting's name in upper case. Values are never logged: some of them are secrets.
class Settings {
 public:
  Settings() = default;

  // Builds the layered settings. A layer file that is missing is skipped; one that is not a JSON
  // object is logged (by path, never by content) and skipped.
  static Settings Load(const std::filesystem::path& defaultsFile, const std::optional<std::filesystem::path>& overrideFile);

  // Adds or replaces one value (tests, command-line options).
  void Set(std::string_view name, nlohmann::json value);

  bool Has(std::string_view name) const;
  std::string GetString(std::string_view name, std::string_view defaultValue = "") const;
  int GetInt(std::string_view name, int defaultValue = 0) const;
  double GetDouble(std::string_view name, double defaultValue = 0.0) const;
  bool GetBool(std::string_view name, bool defaultValue = false) const;
  const nlohmann::json& Values() const { return values_; }

  static const Settings& Current();
  static const Settings* SetCurrent(const Settings* settings);

 private:
  void ApplyEnvironment();
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace Engine
