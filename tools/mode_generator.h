#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Fenra::Editor {

// Writes a new game mode's skeleton from the templates (ScriptTemplates) into a source tree: the
// controller, the four screens and the builder under game/modes/<folder>/, a test under
// tests/game/modes/<folder>/ and a first level under assets/levels/<folder>/, where <folder> is
// the name in lower case.
//
// A filled template may hold several files: each starts at a line "//// file: <path>", the path
// relative to the tree, and runs to the next such line. Paths in this code base are lower case,
// so the path of every file, and of every #include line, is written in lower case.
class ModeGenerator {
 public:
  // A file of a generated skeleton: its path relative to the tree and its text.
  using File = std::pair<std::string, std::string>;

  // What Generate made and what is left to the developer.
  struct Result {
    std::vector<std::filesystem::path> files;
    // The lines to add to game/scenes/scenes.cpp (the include and the builder call).
    std::string sceneLines;
    // The mode enumeration with the new mode, to paste over Enums::GameMode::GameMode.
    std::string enumLines;
  };

  // The test's own template, filled like the others.
  static constexpr std::string_view testPath = "ScriptTemplates/gamemodetest";
  static constexpr std::string_view kMarker = "//// file: ";

  // Why the name cannot name a new mode of the tree, or none: it must be letters and digits,
  // starting with a capital letter (as enumeration members are written), no mode of the game's
  // enumeration may have it, nor a type of the generic mode frame (its namespace would clash), and
  // the tree must hold no mode folder of that name (in any case).
  static std::optional<std::string> CheckName(std::string_view name, const std::filesystem::path& root);

  // The files of the skeleton, in the order they are written; empty (logged) when a template is
  // missing or holds no file.
  static std::vector<File> Files(std::string_view name);

  // Checks the name, then writes every file of the skeleton under the root (which must exist).
  // Refuses, writing nothing, a path that is absolute, has a ".." part, leads outside the root
  // (through links too) or names a file that exists. False with the reason in error.
  static bool Generate(std::string_view name, const std::filesystem::path& root, Result& result, std::string& error);

  // Splits a filled template at its marker lines; the text before the first marker is dropped.
  // Every path and every #include path is lowered.
  static std::vector<File> SplitFiles(std::string_view text);
  // The name in lower case: the mode's folder.
  static std::string Folder(std::string_view name);
};

}  // namespace Fenra::Editor
