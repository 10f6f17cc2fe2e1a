/*
 * Keeps settings as one flat JSON object and answers typed lookups from it. Load merges the
 * defaults file, then the override file, then the environment; the order matters because each step
 * overwrites what the earlier ones stored, and the environment step visits only names already
 * present. The getters convert what they find and return the caller's default when it does not
 * fit. A process-wide pointer makes one installed set reachable through Current.
 */
#include "engine/settings.h"

#include "engine/data_directory.h"
#include "engine/log.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace Engine {
namespace {

// Borrowed, so the installed object must stay alive until SetCurrent replaces it.
const Settings* g_current = nullptr;

// These tests cover ASCII only and ignore the locale; in EnvironmentName each byte of a non-ASCII
// letter therefore becomes '_'.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Whole-string number parsing; anything left over (spaces, units) makes it fail.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  // from_chars accepts neither leading white space nor a plus sign, so "+5" fails, and "42ms"
  // fails because parsing stops at the 'm'.
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = ToLower(c);
  if (lowered == "1" || lowered == "true") return true;
  if (lowered == "0" || lowered == "false") return false;
  return std::nullopt;
}

}  // namespace

std::string Settings::EnvironmentName(std::string_view name) {
  std::string out = "TALLYQUEST_";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (!IsLower(c) && !IsUpper(c) && !IsDigit(c)) {
      out += '_';
      continue;
    }
    // A capital after a separator adds no second '_': "a.B" gives A_B. A digit never starts a
    // word, but a capital after one does.
    if (IsUpper(c) && i > 0) {
      const char previous = name[i - 1];
      const bool endsWord = IsLower(previous) || IsDigit(previous);
      // The last capital of a run that starts a new word: "HTTPPort" splits before "Port".
      const bool endsAcronym = IsUpper(previous) && i + 1 < name.size() && IsLower(name[i + 1]);
      if (endsWord || endsAcronym) out += '_';
    }
    out += ToUpper(c);
  }
  return out;
}

Settings Settings::Load(const std::filesystem::path& defaultsFile,
                        const std::optional<std::filesystem::path>& overrideFile) {
  Settings settings;
  // The result is dropped: a skipped layer leaves the values gathered so far unchanged.
  settings.MergeFile(defaultsFile);
  if (overrideFile.has_value()) settings.MergeFile(*overrideFile);
  settings.ApplyEnvironment();
  return settings;
}

bool Settings::MergeFile(const std::filesystem::path& file) {
  const auto text = ReadFile(file);
  if (!text.has_value()) {
    Log::Debug("Settings: no layer at {}; skipped", file.string());
    return false;
  }
  // Parsed without exceptions: a parser's error message quotes the text it stopped at, which may
  // be a secret.
  auto layer = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (layer.is_discarded() || !layer.is_object()) {
    Log::Error("Settings: {} is not a JSON object; skipped", file.string());
    return false;
  }
  // A null member also replaces the value below it; Has then still reports the name, while the
  // getters warn and give the default.
  for (auto& [name, value] : layer.items()) values_[name] = std::move(value);
  Log::Info("Settings: loaded {}", file.string());
  return true;
}

void Settings::ApplyEnvironment() {
  for (auto& [name, value] : values_.items()) {
    const std::string variable = EnvironmentName(name);
    const char* fromEnvironment = std::getenv(variable.c_str());
    if (fromEnvironment == nullptr) continue;
    // Only the value changes, never the keys, so the iteration stays valid. The stored type
    // becomes string even where the file held a number, which is why the getters parse strings.
    value = std::string(fromEnvironment);
    Log::Info("Settings: {} taken from {}", name, variable);
  }
}

void Settings::Set(std::string_view name, nlohmann::json value) { values_[std::string(name)] = std::move(value); }

bool Settings::Has(std::string_view name) const { return values_.contains(name); }

std::string Settings::GetString(std::string_view name, std::string_view defaultValue) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::string(defaultValue);
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number() || found->is_boolean()) return found->dump();
  Log::Warning("Settings: {} is not a string", name);
  return std::string(defaultValue);
}

int Settings::GetInt(std::string_view name, int defaultValue) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return defaultValue;
  std::optional<long long> value;
  // Tested first because is_number_integer is true for unsigned values too. A value above the int
  // maximum leaves the result empty; cast directly, 18446744073709551615 would turn into -1 and
  // pass the range check below.
  if (found->is_number_unsigned()) {
    const auto raw = found->get<unsigned long long>();
    if (raw <= static_cast<unsigned long long>(std::numeric_limits<int>::max())) value = static_cast<long long>(raw);
  } else if (found->is_number_integer()) {
    value = found->get<long long>();
  } else if (found->is_string()) {
    value = ParseNumber<long long>(found->get_ref<const std::string&>());
  }
  // Catches what fits long long but not int, such as the string "3000000000". A JSON float such as
  // 3.0 has matched no branch and ends here too.
  if (!value.has_value() || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
    Log::Warning("Settings: {} is not an integer", name);
    return defaultValue;
  }
  return static_cast<int>(*value);
}

double Settings::GetDouble(std::string_view name, double defaultValue) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return defaultValue;
  if (found->is_number()) return found->get<double>();
  if (found->is_string()) {
    // "1e3" gives 1000; "2.5s" falls through to the warning.
    if (auto value = ParseNumber<double>(found->get_ref<const std::string&>())) return *value;
  }
  Log::Warning("Settings: {} is not a number", name);
  return defaultValue;
}

bool Settings::GetBool(std::string_view name, bool defaultValue) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return defaultValue;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number_integer() || found->is_number_unsigned()) {
    const auto raw = found->get<long long>();
    // Other integers, such as 2, are not taken as true; they reach the warning and the default.
    if (raw == 0 || raw == 1) return raw == 1;
  }
  if (found->is_string()) {
    if (auto value = ParseBool(found->get_ref<const std::string&>())) return *value;
  }
  Log::Warning("Settings: {} is not a boolean", name);
  return defaultValue;
}

const Settings& Settings::Current() {
  // Lives until the program ends, so the returned reference is valid with nothing installed.
  static const Settings empty;
  return g_current != nullptr ? *g_current : empty;
}

// Handing back the previous pointer, possibly null, lets a caller install settings temporarily and
// restore the old ones with a second call.
const Settings* Settings::SetCurrent(const Settings* settings) {
  const Settings* previous = g_current;
  g_current = settings;
  return previous;
}

}  // namespace Engine
