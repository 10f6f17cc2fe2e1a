/*
 * Holds the process-wide device pointer and maps platform language numbers to English names and to
 * culture names. Both mappings accept any int and fall back to a default for numbers they do not
 * cover.
 */
#include "platform/device.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace Platform {
namespace {

// Read from any thread (completions may look the service up), installed by the main thread.
std::atomic<Device*> g_current{nullptr};

}  // namespace

Device* Device::Current() { return g_current.load(); }

// Exchanges in one atomic step, so the caller gets exactly the pointer it replaced and can put it
// back later.
Device* Device::SetCurrent(Device* device) { return g_current.exchange(device); }

// The position in the table is the number, so an entry inserted or removed shifts all those after
// it: 10 is "English", 42 "Unknown" and 43 "Hindi".
std::string Device::LanguageName(int systemLanguage) {
  // Indexed by the language number.
  static constexpr std::array<const char*, 44> kNames = {
      "Afrikaans",  "Arabic",     "Basque",     "Belarusian", "Bulgarian",         "Catalan",
      "Chinese",    "Czech",      "Danish",     "Dutch",      "English",           "Estonian",
      "Faroese",    "Finnish",    "French",     "German",     "Greek",             "Hebrew",
      "Hungarian",  "Icelandic",  "Indonesian", "Italian",    "Japanese",          "Korean",
      "Latvian",    "Lithuanian", "Norwegian",  "Polish",     "Portuguese",        "Romanian",
      "Russian",    "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",           "Swedish",
      "Thai",       "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified", "ChineseTraditional",
      "Unknown",    "Hindi"};
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (systemLanguage < 0 || systemLanguage >= static_cast<int>(kNames.size())) return "Unknown";
  return kNames[static_cast<std::size_t>(systemLanguage)];
}

// The cases are positions in LanguageName's table, so 37 (Turkish) gives "tr"; 22 (Japanese) has
// no case and gives "en".
std::string Device::CultureOf(int systemLanguage) {
  switch (systemLanguage) {
    case 37: return "tr";
    case 34: return "es";
    case 14: return "fr";
    case 28: return "pt";
    case 21: return "it";
    case 15: return "de";
    default: return "en";
  }
}

}  // namespace Platform
