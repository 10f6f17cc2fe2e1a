// The settings the README documents and the defaults assets/settings.json ships are the same list:
// a setting without a default cannot be set through its environment variable (only the settings a
// file names are), and a default nobody documents is a setting nobody knows of.

#include "engine/data_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSourceDir = TALLYQUEST_SOURCE_DIR;

std::string ReadText(const std::filesystem::path& file) {
  const auto text = Engine::ReadFile(file);
  EXPECT_TRUE(text.has_value()) << file;
  return text.value_or("");
}

// The names in the first column of the README's settings table ("| setting | what |"), as written:
// a name ending in '*' stands for every setting with that prefix.
std::vector<std::string> DocumentedNames(const std::string& readme) {
  std::vector<std::string> names;
  std::istringstream lines(readme);
  std::string line;
  bool inTable = false;
  const std::regex quoted("`([^`]+)`");
  while (std::getline(lines, line)) {
    if (!inTable) {
      inTable = line.rfind("| setting |", 0) == 0;
      continue;
    }
    if (line.empty() || line.front() != '|') break;
    if (line.rfind("|---", 0) == 0) continue;
    const std::string firstCell = line.substr(1, line.find('|', 1) - 1);
    for (std::sregex_iterator it(firstCell.begin(), firstCell.end(), quoted), end; it != end; ++it) {
      names.push_back((*it)[1]);
    }
  }
  return names;
}

// Every text literal in the program's sources that starts with the prefix: the settings the code
// reads under it.
std::set<std::string> LiteralsWithPrefix(const std::string& prefix) {
  std::set<std::string> found;
  const std::regex literal("\"(" + prefix + "[A-Za-z0-9_]*)\"");
  for (const char* folder : {"app", "engine", "game", "platform"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir / folder)) {
      const auto extension = entry.path().extension();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      const std::string text = ReadText(entry.path());
      for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) found.insert((*it)[1]);
    }
  }
  return found;
}

TEST(ShippedSettingsTest, EveryDocumentedSettingHasADefaultAndEveryDefaultIsDocumented) {
  const std::vector<std::string> documented = DocumentedNames(ReadText(kSourceDir / "README.md"));
  ASSERT_GE(documented.size(), 10u) << "the README's settings table was not found";
  const auto defaults = nlohmann::json::parse(ReadText(kSourceDir / "assets" / "settings.json"));
  ASSERT_TRUE(defaults.is_object());

  std::set<std::string> names;
  std::vector<std::string> prefixes;
  for (const std::string& name : documented) {
    if (name.back() != '*') {
      names.insert(name);
      continue;
    }
    const std::string prefix = name.substr(0, name.size() - 1);
    prefixes.push_back(prefix);
    const std::set<std::string> read = LiteralsWithPrefix(prefix);
    EXPECT_FALSE(read.empty()) << "the code reads no setting named " << name;
    names.insert(read.begin(), read.end());
  }

  for (const std::string& name : names) EXPECT_TRUE(defaults.contains(name)) << name << " has no default";
  for (const auto& [name, value] : defaults.items()) {
    bool known = names.contains(name);
    for (const std::string& prefix : prefixes) known = known || name.rfind(prefix, 0) == 0;
    EXPECT_TRUE(known) << name << " is not in the README's settings table";
  }
}

}  // namespace
