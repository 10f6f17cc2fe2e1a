/*
 * Holds the text rules of the promotion list, without state or file and network access. ReadList
 * splits the text, checks the count in the first line against the number of lines, and only then
 * takes three lines per app. VideoFileName cuts a video line down to a name usable in the local
 * folder, and LanguageIDs ties the platform's language numbers to the codes used in list file
 * names.
 */
#include "game/menus/cross_promo/cross_promo_rules.h"

#include "platform/device.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <utility>

namespace Fenra::CrossPromo {
namespace {

struct LanguageCode {
  const char* language;  // the platform's name of the language
  const char* code;
};

// The names must match Platform::Device::LanguageName letter for letter, or the language gets no
// code.
constexpr std::array<LanguageCode, 19> kLanguageCodes = {{
    {"English", "EN"},    {"Arabic", "AR"},     {"German", "DE"},  {"Spanish", "ES"},     {"French", "FR"},
    {"Indonesian", "ID"}, {"Italian", "IT"},    {"Japanese", "JP"}, {"Korean", "KR"},     {"Polish", "PL"},
    {"Portuguese", "PT"}, {"Russian", "RU"},    {"Thai", "TH"},    {"Turkish", "TR"},     {"Vietnamese", "VN"},
    {"Chinese", "CN"},    {"Czech", "CZ"},      {"Hungarian", "HU"}, {"Romanian", "RO"},
}};

// Past the platform's highest language number.
constexpr int kLanguageNumbers = 256;

bool IsVideoNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

}  // namespace

std::vector<std::string> CrossPromoRules::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Either character ends a line, so "\r\n" leaves an empty piece that the next line drops.
    // Blank lines vanish too, which means an empty field cannot be written: the fields after it
    // would move up. At the end of the text npos is cut to the size, and start then passes it and
    // ends the loop.
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

CrossPromoListRead CrossPromoRules::ReadList(std::string_view text) {
  CrossPromoListRead read;
  read.lines = SplitLines(text);
  if (read.lines.empty()) {
    read.refusal = "the list has no line";
    return read;
  }
  const std::string& first = read.lines.front();
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), count);
  // Comparing end refuses trailing text such as "3 apps", and a number too large sets error.
  // Reading front() is valid because SplitLines keeps no empty line.
  if (error != std::errc() || end != first.data() + first.size() || first.front() < '0' || first.front() > '9') {
    read.refusal = "the first line is not a whole number";
    return read;
  }
  // Dividing the lines avoids 3 * count, which could overflow for a huge number. With 8 lines, (8
  // - 1) / 3 is 2: a count of 3 is refused, and a count of 2 leaves the last line unused.
  if (count > (read.lines.size() - 1) / 3) {
    read.refusal = "the list names " + first + " apps but holds " + std::to_string(read.lines.size()) + " lines";
    return read;
  }
  CrossPromoEntries entries;
  for (std::size_t i = 0; i < count; ++i) {
    entries.names.push_back(read.lines[1 + 3 * i]);
    entries.androidAppBundleID.push_back(read.lines[2 + 3 * i]);
    entries.videoLines.push_back(read.lines[3 + 3 * i]);
  }
  read.entries = std::move(entries);
  return read;
}

std::optional<std::string> CrossPromoRules::VideoFileName(std::string_view videoLine) {
  const std::size_t slash = videoLine.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? videoLine : videoLine.substr(slash + 1);
  // "." and ".." consist of allowed characters, so the loop below would let them through, and they
  // name folders. A line ending in a slash gives an empty name.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  for (const char c : name) {
    if (!IsVideoNameCharacter(c)) return std::nullopt;
  }
  return std::string(name);
}

std::map<int, std::string> CrossPromoRules::LanguageIDs() {
  std::map<int, std::string> codes;
  for (int language = 0; language < kLanguageNumbers; ++language) {
    const std::string name = Platform::Device::LanguageName(language);
    for (const LanguageCode& entry : kLanguageCodes) {
      // A number whose name is not in the table gets no entry, which makes the controller ask for
      // the plain list file.
      if (name == entry.language) codes.emplace(language, entry.code);
    }
  }
  return codes;
}

}  // namespace Fenra::CrossPromo
