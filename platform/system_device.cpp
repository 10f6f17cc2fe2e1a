/*
 * Answers questions about the machine from the environment, the settings, the kernel and one file
 * in the data directory. The language is settled once in the constructor, while the offline
 * setting is looked up at each call. The device identifier is found lazily: memory first, then the
 * file, then a new random one that is written back. Only that path changes state after
 * construction, and identifierMutex_ guards it.
 */
#include "platform/system_device.h"

#include "platform/random_identifier.h"

#include "engine/data_directory.h"
#include "engine/log.h"
#include "engine/settings.h"

#include <sys/stat.h>
#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace Platform {
namespace {

constexpr std::size_t kIdentifierBytes = kRandomIdentifierBytes;
// The largest number in kLanguages (hi); an explicit language above it is rejected, so a higher
// table entry needs this raised too.
constexpr int kHighestLanguage = 43;

// Several codes may share a number, as he and iw do with 17. Chinese has no entry because its
// number depends on the region.
struct LanguageCode {
  std::string_view code;
  int number;
};

// ISO 639 codes (and the old ones some systems still use) to the platform's language numbers.
constexpr LanguageCode kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},  {"da", 8},
    {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22},
    {"ko", 23}, {"lv", 24}, {"lt", 25}, {"nb", 26}, {"nn", 26}, {"no", 26}, {"pl", 27}, {"pt", 28},
    {"ro", 29}, {"ru", 30}, {"sr", 31}, {"hr", 31}, {"bs", 31}, {"sh", 31}, {"sk", 32}, {"sl", 33},
    {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39}, {"hi", 43},
};
constexpr int kChinese = 6;
constexpr int kChineseSimplified = 40;
constexpr int kChineseTraditional = 41;

// Changes only A to Z, so the result does not depend on the C locale.
std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Accepts a territory or a script: "TW" and "Hant" both give 41, "CN" gives 40, and an empty or
// other region gives the general 6.
int ChineseVariant(std::string_view region) {
  const std::string lowered = Lowered(region);
  if (lowered == "cn" || lowered == "sg" || lowered == "hans") return kChineseSimplified;
  if (lowered == "tw" || lowered == "hk" || lowered == "mo" || lowered == "hant") return kChineseTraditional;
  return kChinese;
}

// A variable set to nothing counts as unset, so with LC_ALL empty and LANG=tr_TR the lookup goes
// on to LANG.
std::optional<std::string> NonEmptyEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::string_view TrimTrailingWhitespace(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

int ResolveLanguage(const std::optional<int>& explicitLanguage) {
  // An explicit number settles the matter even when it is bad: 44 gives unknown and does not fall
  // back to the locale.
  if (explicitLanguage.has_value()) {
    if (*explicitLanguage >= 0 && *explicitLanguage <= kHighestLanguage) return *explicitLanguage;
    Engine::Log::Warning("SystemDevice: language number {} is out of range; treated as unknown", *explicitLanguage);
    return Device::kUnknownLanguage;
  }
  const auto locale = SystemDevice::LocaleFromEnvironment();
  return locale.has_value() ? SystemDevice::LanguageFromLocale(*locale) : Device::kUnknownLanguage;
}

}  // namespace

SystemDevice::SystemDevice() : SystemDevice(Options{}) {}

// Members are initialized in the order of their declaration, so dataDirectory_ has to stay
// declared before identifierFile_, which is built from it.
SystemDevice::SystemDevice(Options options)
    : offline_(options.offline),
      language_(ResolveLanguage(options.language)),
      dataDirectory_(options.dataDirectory.empty() ? Engine::ResolveDataDirectory() : std::move(options.dataDirectory)),
      identifierFile_(dataDirectory_ / "device_id") {}

bool SystemDevice::InternetReachable() const {
  return !offline_ && !Engine::Settings::Current().GetBool("offline", false);
}

int SystemDevice::SystemLanguage() const { return language_; }

int SystemDevice::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; "-" is accepted for "_" (BCP 47 style).
  const std::size_t cut = locale.find_first_of(".@");
  // For "tr_TR.UTF-8" the cut is at 5, leaving "tr_TR"; the separator at 2 then gives "tr" and so
  // 37. Without a codeset or modifier the cut is npos and the whole text is kept.
  const std::string_view name = locale.substr(0, cut);
  const std::size_t separator = name.find_first_of("_-");
  const std::string language = Lowered(name.substr(0, separator));
  // The test is needed because npos + 1 wraps to 0, which would make the whole name the region.
  const std::string_view region = separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
  if (language == "zh") return ChineseVariant(region);
  for (const auto& entry : kLanguages) {
    if (entry.code == language) return entry.number;
  }
  return kUnknownLanguage;
}

std::optional<std::string> SystemDevice::LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto value = NonEmptyEnvironment(name)) return value;
  }
  return std::nullopt;
}

bool SystemDevice::IsWellFormedIdentifier(std::string_view text) {
  // Two hex digits for each byte: 16 bytes make 32 characters.
  if (text.size() != kIdentifierBytes * 2) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string SystemDevice::DeviceIdentifier() {
  // Held through reading, making and writing, so two threads on their first call cannot end up
  // with different identifiers.
  std::lock_guard lock(identifierMutex_);
  if (!identifier_.empty()) return identifier_;

  // Log lines name the file, never its contents.
  if (const auto stored = Engine::ReadFile(identifierFile_)) {
    const std::string_view text = TrimTrailingWhitespace(*stored);
    if (IsWellFormedIdentifier(text)) {
      struct stat info {};
      // Takes away access by group and others: 0644 & 077 is 044, so the mode becomes 0600, while
      // a file already at 0600 is left alone. The identifier is used whether or not this succeeds.
      if (::stat(identifierFile_.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        ::chmod(identifierFile_.c_str(), 0600);
      }
      identifier_ = std::string(text);
      return identifier_;
    }
    Engine::Log::Warning("SystemDevice: {} is malformed; a new device identifier replaces it", identifierFile_.string());
  }

  auto made = RandomIdentifier();
  if (!made.has_value()) {
    Engine::Log::Error("SystemDevice: the random source failed; no device identifier");
    return {};
  }
  // The directory has to exist before the file is written. A failure does not end the call: the
  // identifier is still kept in memory, and later calls in this run return the same one.
  if (!Engine::EnsureDirectory(dataDirectory_) || !Engine::WritePrivateFile(identifierFile_, *made)) {
    Engine::Log::Error("SystemDevice: the device identifier could not be kept in {}; it holds for this run only",
                       identifierFile_.string());
  }
  identifier_ = std::move(*made);
  return identifier_;
}

std::string SystemDevice::DeviceModel() const {
  std::ifstream file("/sys/class/dmi/id/product_name");
  std::string name;
  if (file && std::getline(file, name)) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\t')) name.pop_back();
    // A name made only of blanks is empty by now and falls through to the default.
    if (!name.empty()) return name;
  }
  return "Linux computer";
}

std::string SystemDevice::OperatingSystem() const {
  utsname system{};
  if (::uname(&system) != 0) return "Linux";
  return std::string(system.sysname) + " " + system.release + " " + system.machine;
}

}  // namespace Platform
