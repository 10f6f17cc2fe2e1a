#pragma once

#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Host;
}

namespace App {

// Runs a script of one command per line ("run 500", "focus off", "quit"). Blank lines and lines
// starting with '#' are skipped. The first failing command stops the script; its message says
// which line failed and why.
class ScriptRunner {
 public:
  // A command gets its arguments (the words after its name) and returns an empty text on success,
  // else why it failed.
  using Command = std::function<std::string(const std::vector<std::string>& args)>;

  void Register(std::string name, Command command);
  // A command that takes the rest of its line as it stands instead of words: everything after its
  // name and the one space or tab that follows it, runs of spaces included (a line end's '\r' is
  // not part of it).
  using LineCommand = std::function<std::string(const std::string& rest)>;
  void RegisterLine(std::string name, LineCommand command);
  // Looked at after every command: once it holds (the game asked to quit), the script ends there
  // with success, as if it had said "quit".
  void SetEndWhen(std::function<bool()> condition) { endWhen_ = std::move(condition); }

  struct Result {
    bool ok = true;
    bool quit = false;  // the script asked to quit
    std::string message;
  };
  // The commands run in order; "quit" ends the script early with success.
  Result Run(std::istream& script) const;

  static std::vector<std::string> SplitWords(const std::string& line);

 private:
  std::map<std::string, Command, std::less<>> commands_;
  std::map<std::string, LineCommand, std::less<>> lineCommands_;
  std::function<bool()> endWhen_;
};

// The commands that drive a host's UI the way a player would, each ending with one frame of
// 1/60 s so that what the input started gets its frame:
//   tap PATH       the node at the '/'-joined path of names from the top of the scene: it must be
//                  active and its subtree must hold the topmost hit at the centre of its rectangle
//                  (nothing above it there, and something of it a raycast target); then pointer
//                  down and up at that point, the same hit test and events as a real click.
//   tap-text TEXT  the topmost (last in depth-first order) active node whose enabled text label
//                  reads TEXT and that a tap at the centre of its rectangle reaches: the label's
//                  own subtree takes the hit, or a node it sits on (its button) does.
//   back           the device back key (Escape).
//   type TEXT      types TEXT into the focused text field, as the keyboard would (what the field's
//                  character limit leaves room for); fails when no field is focused. TEXT is the
//                  rest of the line after "type ", spaces included.
//   dump FILE      writes the scene as JSON to FILE (an existing directory; the file is replaced):
//                  { "nodes": [ node... ] }, node = { "name", "path", "active", "rect": { "x",
//                  "y", "width", "height" } (world units, for nodes with a rectangle), "text" (for
//                  nodes with a text label), "children": [ node... ] }. Inactive nodes are listed
//                  with name, path and "active": false only.
// The PATH and TEXT of tap and tap-text are the rest of the line, words joined by single spaces.
void RegisterUiCommands(ScriptRunner& runner, Engine::Host& host);

}  // namespace App
