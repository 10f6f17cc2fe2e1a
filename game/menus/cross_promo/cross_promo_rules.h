#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Fenra::CrossPromo {

// The promoted apps of one list file, as three parallel lists (one element per app).
struct CrossPromoEntries {
  std::vector<std::string> names;
  std::vector<std::string> androidAppBundleID;
  // The video line of each app as the file has it: appended unchanged to the host's video folder.
  std::vector<std::string> videoLines;
};

// What a list file gave: its non-empty lines, and the entries when the file has the list's form.
struct CrossPromoListRead {
  std::vector<std::string> lines;
  std::optional<CrossPromoEntries> entries;
  // Why there are no entries (empty when there are).
  std::string refusal;
};

// The pure rules of the cross-promotion list: how its text reads, which video names are kept and
// which file each device language asks for.
class CrossPromoRules {
 public:
  CrossPromoRules() = delete;

  // The pieces of the text between line breaks ("\r", "\n" or both), empty pieces dropped.
  static std::vector<std::string> SplitLines(std::string_view text);

  // A list file: a first line holding a whole number N (digits only), then N groups of three lines
  // (display name, package id, video line); lines after those are ignored. No entries when the first
  // line is missing or not a whole number, or fewer than 1 + 3N lines follow.
  static CrossPromoListRead ReadList(std::string_view text);

  // The name a video is kept under on the device: the last "/"-separated part of its line, when it
  // is made of letters, digits, ".", "_" and "-" only and is neither "." nor ".."; none otherwise.
  static std::optional<std::string> VideoFileName(std::string_view videoLine);

  // The two-letter list-file code of each device language that has one, keyed by the platform's
  // language number (only the generic Chinese value, not the simplified or traditional one).
  static std::map<int, std::string> LanguageIDs();
};

}  // namespace Fenra::CrossPromo
