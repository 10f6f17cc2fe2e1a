#pragma once

#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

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
};

}  // namespace App
