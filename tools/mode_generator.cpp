/*
 * Turns filled templates into the files of a new mode. Generate drives the rest: CheckName refuses
 * a name that clashes, Files fills the templates and cuts them at their marker lines through
 * SplitFiles, and a first pass over the list tests each path before a second pass writes. The
 * class keeps no state of its own; the tree on disk and the caller's Result carry the outcome.
 * Template texts come through ScriptTemplates, so a resource store must be current before Generate
 * runs.
 */
#include "tools/mode_generator.h"

#include "game/data/enums.h"
#include "tools/script_templates.h"

#include "engine/log.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Fenra::Editor {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string_view text) {
  std::string lowered(text);
  // The lambda takes unsigned char because std::tolower is undefined for a negative value, which a
  // byte above 0x7F becomes where char is signed.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// An #include line with its quoted path lowered; any other line as it is.
std::string LowerIncludePath(std::string_view line) {
  constexpr std::string_view kInclude = "#include \"";
  // The match is exact from the first column, so an indented include or one in angle brackets
  // passes through unchanged.
  if (!line.starts_with(kInclude)) return std::string(line);
  const std::size_t close = line.find('"', kInclude.size());
  if (close == std::string_view::npos) return std::string(line);
  // The closing quote and what follows it keep their case: #include "Game/Foo.h" // Foo becomes
  // #include "game/foo.h" // Foo.
  return std::string(kInclude) + Lower(line.substr(kInclude.size(), close - kInclude.size())) +
         std::string(line.substr(close));
}

// Whether the relative path stays inside the root, through the links already there too.
bool InsideRoot(const fs::path& root, const fs::path& relative) {
  // Joining an absolute path to the root would drop the root, so such a path is refused before the
  // two are joined.
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  for (const fs::path& part : relative) {
    if (part == "..") return false;
  }
  std::error_code error;
  // weakly_canonical resolves links in the part of a path that exists and normalizes the rest, so
  // a target not yet written can be compared too.
  const fs::path base = fs::weakly_canonical(root, error);
  if (error) return false;
  const fs::path target = fs::weakly_canonical(root / relative, error);
  if (error) return false;
  // Compared part by part, not as text, so /tree2/a does not pass for the root /tree. The target
  // must also go on past the base, which refuses the root itself.
  const auto [rootEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  return rootEnd == base.end() && targetAt != target.end();
}

// Names the mode's namespace (Fenra::GameMode::<name>) may not take: the generic frame's types and
// the namespaces the skeleton's code names. The frame's headers in the tree add their own types.
constexpr std::string_view kReservedNames[] = {
    "GameMode",      "LevelFlowMode", "GameModeCanvas", "InitialCanvas", "PlayCanvas", "SuccessCanvas",
    "FailCanvas",    "ModeFrame",     "ModeDefinition", "NodeHandle",    "Engine",     "Fenra",
    "Enums",         "Kit",           "Prefab",         "UI",            "Classes",    "Guard",
};

// Whether a header of the generic frame (game/modes/*.h in the tree) declares a class or struct
// of that name.
bool FrameDeclares(const fs::path& root, std::string_view name) {
  // With the error code, a folder that cannot be opened gives the end iterator instead of an
  // exception; the loop is skipped and the answer is false.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "game" / "modes", error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      for (const std::string_view kind : {"class ", "struct "}) {
        if (!line.starts_with(kind)) continue;
        const std::string_view rest = std::string_view(line).substr(kind.size());
        // The character after the name must not be a letter or digit: for the name Play, "class
        // PlayCanvas" does not match, while "class Play {" and "class Play;" do.
        if (rest.starts_with(name) && (rest.size() == name.size() || std::isalnum(static_cast<unsigned char>(rest[name.size()])) == 0)) {
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

std::string ModeGenerator::Folder(std::string_view name) { return Lower(name); }

std::optional<std::string> ModeGenerator::CheckName(std::string_view name, const fs::path& root) {
  // Goes first because front() on an empty view is undefined. The tests after it run from the
  // name's text to the tree on disk, and the first that fails gives the reason.
  if (name.empty()) return "the name is empty";
  if (std::isupper(static_cast<unsigned char>(name.front())) == 0) {
    return "the name must start with a capital letter";
  }
  if (!std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
    return "the name must be letters and digits only";
  }
  // Main only selects the overload for the mode enumeration; its value is not looked at.
  if (ScriptTemplates::EnumContainsString(::Enums::GameMode::GameMode::Main, name)) {
    return "the game already has a mode " + std::string(name);
  }
  if (std::find(std::begin(kReservedNames), std::end(kReservedNames), name) != std::end(kReservedNames) ||
      FrameDeclares(root, name)) {
    return "the name " + std::string(name) + " is taken by the generic mode frame";
  }
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "game" / "modes", error)) {
    // Both sides are lowered, so an existing folder PuzzleRush also refuses the name Puzzlerush.
    if (entry.is_directory() && Lower(entry.path().filename().string()) == Folder(name)) {
      return "the mode folder " + entry.path().string() + " exists";
    }
  }
  return std::nullopt;
}

std::vector<ModeGenerator::File> ModeGenerator::SplitFiles(std::string_view text) {
  std::vector<File> files;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // Steps over the newline; a last line without one sets next to the text's size, which ends the
    // loop.
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (line.starts_with(kMarker)) {
      files.emplace_back(Lower(line.substr(kMarker.size())), std::string());
    } else if (!files.empty()) {
      files.back().second += LowerIncludePath(line);
      // The newline is put back only where the text had one, so a last line without an ending
      // stays that way.
      if (end < text.size()) files.back().second += '\n';
    }
    at = next;
  }
  return files;
}

std::vector<ModeGenerator::File> ModeGenerator::Files(std::string_view name) {
  const std::string texts[] = {
      ScriptTemplates::GenerateLevelScript(name),        ScriptTemplates::GenerateLevelInitialCanvas(name),
      ScriptTemplates::GenerateLevelPlayCanvas(name),    ScriptTemplates::GenerateLevelSuccessCanvas(name),
      ScriptTemplates::GenerateLevelFailCanvas(name),    ScriptTemplates::Fill(testPath, name),
  };
  std::vector<File> files;
  for (const std::string& text : texts) {
    std::vector<File> parts = SplitFiles(text);
    // Fill gives the empty text for a template it cannot load, and that splits into no parts, so
    // one test covers both cases. A single bad template drops the whole list, and Generate then
    // writes nothing.
    if (parts.empty()) {
      Engine::Log::Operation(Engine::LogLevel::Error, "ModeGenerator.Files", "a template holds no file");
      return {};
    }
    std::move(parts.begin(), parts.end(), std::back_inserter(files));
  }
  std::string content = ScriptTemplates::GenerateLevelContent(name);
  if (content.empty()) return {};
  // The level content is not split at markers: the whole text is one file, and its path is set
  // here.
  files.emplace_back("assets/levels/" + Folder(name) + "/en/level_000.json", std::move(content));
  return files;
}

bool ModeGenerator::Generate(std::string_view name, const fs::path& root, Result& result, std::string& error) {
  if (!fs::is_directory(root)) {
    error = "the tree " + root.string() + " is not a folder";
    return false;
  }
  if (const std::optional<std::string> why = CheckName(name, root)) {
    error = *why;
    return false;
  }
  const std::vector<File> files = Files(name);
  if (files.empty()) {
    error = "the templates are missing";
    return false;
  }
  // The whole list is checked before the first write, so a refusal of the last path leaves the
  // tree as it was.
  for (const auto& [path, text] : files) {
    if (!InsideRoot(root, path)) {
      error = "the path " + path + " leads outside the tree";
      return false;
    }
    // symlink_status looks at the link itself, so a link whose target is gone still counts as an
    // existing file and is not written through.
    if (fs::exists(fs::symlink_status(root / path))) {
      error = "the file " + (root / path).string() + " exists";
      return false;
    }
  }
  for (const auto& [path, text] : files) {
    const fs::path target = root / path;
    std::error_code made;
    fs::create_directories(target.parent_path(), made);
    // Binary mode keeps the template's newlines as they are on platforms that would translate
    // them.
    std::ofstream out(target, std::ios::binary);
    out << text;
    if (made || !out) {
      error = "cannot write " + target.string();
      return false;
    }
    // The list grows file by file, so after a failure it names the targets handled before the
    // failing one.
    result.files.push_back(target);
  }
  const std::string folder = Folder(name);
  // For the name Quiz this gives the include of game/modes/quiz/quiz_mode_prefab.h and the call
  // GameMode::Quiz::BuildQuizMode(modes, ::Enums::GameMode::GameMode::Quiz).
  result.sceneLines = "#include \"game/modes/" + folder + "/" + folder + "_mode_prefab.h\"\n" + "  GameMode::" +
                      std::string(name) + "::Build" + std::string(name) + "Mode(modes, ::Enums::GameMode::GameMode::" +
                      std::string(name) + ");\n";
  result.enumLines = ScriptTemplates::GenerateLevelTypeEnum(name);
  return true;
}

}  // namespace Fenra::Editor
