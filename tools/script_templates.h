#pragma once

#include "game/data/enums.h"

#include <string>
#include <string_view>

namespace Fenra::Editor {

// Fills the text templates of a new game mode: its controller, its four screens (initial, play,
// success, fail), its level content, and the bodies of the two enumerations a new mode or a new
// consumable item extends. A template is a text asset loaded by resource path; in it every "*"
// marks where the name goes. A development tool calls these; the running game never does.
class ScriptTemplates {
 public:
  ScriptTemplates() = delete;

  static constexpr std::string_view levelModePath = "ScriptTemplates/gamemode";
  static constexpr std::string_view initialCanvasPath = "ScriptTemplates/initialcanvas";
  static constexpr std::string_view playCanvasPath = "ScriptTemplates/playcanvas";
  static constexpr std::string_view successCanvasPath = "ScriptTemplates/successcanvas";
  static constexpr std::string_view failCanvasPath = "ScriptTemplates/failcanvas";
  static constexpr std::string_view levelContentPath = "ScriptTemplates/levelcontent";
  static constexpr std::string_view consumableTypeEnumPath = "ScriptTemplates/consumabletypeenum";
  static constexpr std::string_view levelTypeEnumPath = "ScriptTemplates/gamemodetypeenum";

  // The text of the template at the resource path "ScriptTemplates/<name>", the asset
  // templates/<name>.txt of the current resource store. A path of another form, a missing asset or
  // no resource store logs the error "Template not found" and gives the empty text.
  static std::string GetStringTemplate(std::string_view path);

  // The template of the path with every "*" replaced by the text; the empty text when the
  // template is missing or empty.
  static std::string Fill(std::string_view path, std::string_view replacement);
  // The text with every "*" replaced.
  static std::string ReplaceMarks(std::string_view text, std::string_view replacement);

  // Each template filled with the file name.
  static std::string GenerateLevelScript(std::string_view fileName);
  static std::string GenerateLevelInitialCanvas(std::string_view fileName);
  static std::string GenerateLevelPlayCanvas(std::string_view fileName);
  static std::string GenerateLevelSuccessCanvas(std::string_view fileName);
  static std::string GenerateLevelFailCanvas(std::string_view fileName);
  static std::string GenerateLevelContent(std::string_view fileName);

  // The item enumeration's template filled with EnumToString over ItemType and the new name.
  static std::string GenerateConsumableEnum(std::string_view consumableName);
  // The mode enumeration's template filled with EnumToString over the game modes and the new name.
  static std::string GenerateLevelTypeEnum(std::string_view levelTypeName);

  // The names of every member of the value's enumeration (only its type matters), in ascending
  // order of value, then the new name, with ",\n" between two names and nothing after the last.
  static std::string EnumToString(ItemType enumValue, std::string_view newEnumName);
  static std::string EnumToString(::Enums::GameMode::GameMode enumValue, std::string_view newEnumName);

  // Whether the value's enumeration has a member of exactly that name (case counts).
  static bool EnumContainsString(ItemType enumValue, std::string_view name);
  static bool EnumContainsString(::Enums::GameMode::GameMode enumValue, std::string_view name);
};

}  // namespace Fenra::Editor
