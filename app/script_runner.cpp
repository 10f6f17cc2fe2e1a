#include "app/script_runner.h"

#include <sstream>

namespace App {

void ScriptRunner::Register(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

std::vector<std::string> ScriptRunner::SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

ScriptRunner::Result ScriptRunner::Run(std::istream& script) const {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    auto words = SplitWords(line);
    if (words.empty() || words.front().starts_with('#')) continue;
    const std::string name = words.front();
    words.erase(words.begin());
    if (name == "quit") {
      if (!words.empty()) return {false, false, "line " + std::to_string(number) + ": quit takes no arguments"};
      return {true, true, {}};
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) {
      return {false, false, "line " + std::to_string(number) + ": unknown command \"" + name + "\""};
    }
    std::string error = it->second(words);
    if (!error.empty()) return {false, false, "line " + std::to_string(number) + ": " + name + ": " + error};
  }
  return {true, false, {}};
}

}  // namespace App
