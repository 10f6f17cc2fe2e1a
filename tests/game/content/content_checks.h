// What the content checks share: the assets folder, the groups asset, and UTF-8 text helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resource_store.h"
#include "game/core/level_resource_group.h"
#include "game/data/enums.h"

namespace ContentChecks {

using Json = nlohmann::ordered_json;

// The assets folder the game reads ($TALLYQUEST_ASSETS_DIR, which the test runner sets).
inline Engine::ResourceStore& Assets() {
  static Engine::ResourceStore store{Engine::ResourceStore::DefaultRoot()};
  return store;
}

inline std::optional<Json> LoadAsset(const std::string& path) { return Assets().LoadJson(path); }

// The code points of well-formed UTF-8 text (no overlong forms, surrogates or values past
// U+10FFFF); none for anything else.
inline std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07u;
    } else {
      return std::nullopt;
    }
    if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0u) != 0x80u) return std::nullopt;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return std::nullopt;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// A letter folded for comparing words without case: ASCII, Latin-1 and Latin Extended-A capitals
// become small letters; the Turkish dotted and dotless i both compare as "i".
inline char32_t FoldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x130 || c == 0x131) return U'i';
  if (c == 0x178) return 0xFF;
  const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if (c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149 && c != 0x17F) {
    const bool capital = oddCapitals ? (c % 2 == 1) : (c % 2 == 0);
    if (capital) return c + 1;
  }
  return c;
}

inline std::u32string Folded(const std::u32string& text) {
  std::u32string out = text;
  std::transform(out.begin(), out.end(), out.begin(), FoldCase);
  return out;
}

// The number in a content file's name, "<prefix>NNN.json" at the end of its path; none for any other name.
inline std::optional<int> FileNumber(std::string_view path, std::string_view prefix) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kSuffix = ".json";
  if (!name.starts_with(prefix) || !name.ends_with(kSuffix) || name.size() == prefix.size() + kSuffix.size()) {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(std::string(digits));
}

inline std::string Join(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += "\n  " + p;
  return out;
}

// The groups of the groups asset that belong to a mode, in file order; a failure of the test
// for a missing asset or a group that cannot be read.
inline std::vector<Fenra::Editor::LevelResourceGroup> GroupsOf(Enums::GameMode::GameMode mode) {
  std::vector<Fenra::Editor::LevelResourceGroup> groups;
  const auto json = LoadAsset("levels/groups.json");
  if (!json.has_value() || !json->is_array()) {
    ADD_FAILURE() << "levels/groups.json is missing or not a list";
    return groups;
  }
  for (const Json& entry : *json) {
    Fenra::Editor::LevelResourceGroup group;
    try {
      group = entry.get<Fenra::Editor::LevelResourceGroup>();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "a group of levels/groups.json cannot be read: " << e.what();
      continue;
    }
    if (group.gameMode == mode) groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace ContentChecks
