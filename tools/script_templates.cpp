/*
 * Loads text templates from the current resource store and puts a name in place of each "*". The
 * generators are thin: they pass a path constant to Fill, which chains GetStringTemplate and
 * ReplaceMarks. The two enumeration generators first join the existing member names with the new
 * one and use that whole list as the replacement. A template that cannot be loaded is logged and
 * comes back as the empty text, so callers must test for it.
 */
#include "tools/script_templates.h"

#include "engine/log.h"
#include "engine/resource_store.h"

#include <algorithm>
#include <optional>

namespace Fenra::Editor {
namespace {

constexpr std::string_view kFolder = "ScriptTemplates/";
// Where the templates lie under the assets root, and their file ending.
constexpr std::string_view kAssetFolder = "templates/";
constexpr std::string_view kAssetEnding = ".txt";

// N is deduced from the array, so the list follows the enumeration's table with no count to keep
// in step.
template <class Enum, std::size_t N>
std::string JoinNames(const Enum (&members)[N], std::string_view newEnumName) {
  std::string joined;
  for (const Enum member : members) {
    joined += ToString(member);
    // The separator follows each existing member and the new name closes the list: members A and B
    // with the new name C give "A,\nB,\nC".
    joined += ",\n";
  }
  joined += newEnumName;
  return joined;
}

template <class Enum, std::size_t N>
bool HasName(const Enum (&members)[N], std::string_view name) {
  return std::any_of(std::begin(members), std::end(members), [name](Enum member) { return ToString(member) == name; });
}

// The shared failure exit of GetStringTemplate: it logs the path and returns the empty text.
std::string NotFound(std::string_view path) {
  Engine::Log::Operation(Engine::LogLevel::Error, "ScriptTemplates.GetStringTemplate",
                         "Template not found: " + std::string(path));
  return {};
}

}  // namespace

std::string ScriptTemplates::GetStringTemplate(std::string_view path) {
  // The prefix alone, with no name after it, is refused like a path of another form.
  if (!path.starts_with(kFolder) || path.size() == kFolder.size()) return NotFound(path);
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) return NotFound(path);
  // For example, ScriptTemplates/gamemode becomes templates/gamemode.txt.
  const std::string asset = std::string(kAssetFolder) + std::string(path.substr(kFolder.size())) + std::string(kAssetEnding);
  if (!store->Exists(asset)) return NotFound(path);
  std::optional<std::string> text = store->LoadText(asset);
  if (!text) return NotFound(path);
  return std::move(*text);
}

std::string ScriptTemplates::ReplaceMarks(std::string_view text, std::string_view replacement) {
  std::string filled;
  // The template's size is only a starting point; the text grows past it when the replacement is
  // longer than the mark.
  filled.reserve(text.size());
  for (const char c : text) {
    if (c == '*') {
      // The replacement is appended and not scanned again, so a "*" inside it would stay as it is.
      filled += replacement;
    } else {
      filled += c;
    }
  }
  return filled;
}

std::string ScriptTemplates::Fill(std::string_view path, std::string_view replacement) {
  return ReplaceMarks(GetStringTemplate(path), replacement);
}

std::string ScriptTemplates::GenerateLevelScript(std::string_view fileName) { return Fill(levelModePath, fileName); }

std::string ScriptTemplates::GenerateLevelInitialCanvas(std::string_view fileName) {
  return Fill(initialCanvasPath, fileName);
}

std::string ScriptTemplates::GenerateLevelPlayCanvas(std::string_view fileName) {
  return Fill(playCanvasPath, fileName);
}

std::string ScriptTemplates::GenerateLevelSuccessCanvas(std::string_view fileName) {
  return Fill(successCanvasPath, fileName);
}

std::string ScriptTemplates::GenerateLevelFailCanvas(std::string_view fileName) {
  return Fill(failCanvasPath, fileName);
}

std::string ScriptTemplates::GenerateLevelContent(std::string_view fileName) {
  return Fill(levelContentPath, fileName);
}

std::string ScriptTemplates::GenerateConsumableEnum(std::string_view consumableName) {
  // Coin only picks the ItemType overload; the names come from kAllItemTypes.
  return Fill(consumableTypeEnumPath, EnumToString(ItemType::Coin, consumableName));
}

std::string ScriptTemplates::GenerateLevelTypeEnum(std::string_view levelTypeName) {
  // The mark receives the whole joined list, not just the new name. Main only picks the overload.
  return Fill(levelTypeEnumPath, EnumToString(::Enums::GameMode::GameMode::Main, levelTypeName));
}

std::string ScriptTemplates::EnumToString(ItemType /*enumValue*/, std::string_view newEnumName) {
  return JoinNames(kAllItemTypes, newEnumName);
}

std::string ScriptTemplates::EnumToString(::Enums::GameMode::GameMode /*enumValue*/, std::string_view newEnumName) {
  return JoinNames(::Enums::GameMode::kAllGameModes, newEnumName);
}

bool ScriptTemplates::EnumContainsString(ItemType /*enumValue*/, std::string_view name) {
  return HasName(kAllItemTypes, name);
}

bool ScriptTemplates::EnumContainsString(::Enums::GameMode::GameMode /*enumValue*/, std::string_view name) {
  return HasName(::Enums::GameMode::kAllGameModes, name);
}

}  // namespace Fenra::Editor
