#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Settings of the build and the installation (server address, ad unit identifiers, passphrases).
// Layers, later ones win: the defaults in assets/settings.json, then <data dir>/settings.json (or a
// file named on the command line), then environment variables. Each layer file is a JSON object
// whose top-level members replace those of the layers below (no deep merge).
//
// Environment: a setting that some file layer names can be overridden by TALLYQUEST_<NAME>, where
// NAME is the setting's name split into words at its camelCase boundaries, joined by '_' and
// upper-cased; a run of capitals stays one word and any character that is not a letter or a digit
// becomes '_':
//   cipherPassphrase -> TALLYQUEST_CIPHER_PASSPHRASE
//   serverHTTPPort   -> TALLYQUEST_SERVER_HTTP_PORT
//   adUnit2Id        -> TALLYQUEST_AD_UNIT2_ID
// Environment values are strings; GetInt, GetDouble and GetBool accept a string that parses.
//
// Values are never logged: some of them are secrets. Log lines name only files and settings.
class Settings {
 public:
  Settings() = default;

  // Builds the layered settings. A layer file that is missing is skipped; one that is not a JSON
  // object is logged (by path, never by content) and skipped.
  static Settings Load(const std::filesystem::path& defaultsFile, const std::optional<std::filesystem::path>& overrideFile);

  // The environment variable that overrides a setting (see above).
  static std::string EnvironmentName(std::string_view name);

  // Adds or replaces one value (tests, command-line options).
  void Set(std::string_view name, nlohmann::json value);

  bool Has(std::string_view name) const;
  // A missing setting, or one whose value does not fit the asked type, gives the default. A number
  // or a boolean read as a string gives its JSON text ("7350", "true").
  std::string GetString(std::string_view name, std::string_view defaultValue = "") const;
  int GetInt(std::string_view name, int defaultValue = 0) const;
  double GetDouble(std::string_view name, double defaultValue = 0.0) const;
  bool GetBool(std::string_view name, bool defaultValue = false) const;
  const nlohmann::json& Values() const { return values_; }

  // The process-wide settings; an empty set until something installs one.
  static const Settings& Current();
  // Installs settings (not owned); nullptr restores the empty set. Returns the previous ones.
  static const Settings* SetCurrent(const Settings* settings);

 private:
  // Merges one layer file; false when it was missing or unusable (and skipped).
  bool MergeFile(const std::filesystem::path& file);
  void ApplyEnvironment();
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace Engine
