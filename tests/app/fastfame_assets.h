#pragma once

#include "engine/data_directory.h"
#include "game/data/enums.h"
#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace AppTests {

// Copies the shipped assets into dir/assets with the given levels as the whole English FastFame
// content (one asset per level, in order), and points TALLYQUEST_ASSETS_DIR at the copy for the
// environment's lifetime. Fails the test (fatally) without the shipped assets.
inline void MakeFastFameAssets(const std::filesystem::path& dir, const std::vector<nlohmann::ordered_json>& levels,
                               TestSupport::ScopedEnvironment& environment) {
  using Mode = Enums::GameMode::GameMode;
  const char* shipped = std::getenv("TALLYQUEST_ASSETS_DIR");
  ASSERT_NE(shipped, nullptr);
  const std::filesystem::path assets = dir / "assets";
  std::filesystem::copy(shipped, assets, std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(assets / "levels/fastfame/en");
  nlohmann::ordered_json paths = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string path = "levels/fastfame/en/level_00" + std::to_string(i) + ".json";
    std::ofstream(assets / path) << levels[i].dump();
    paths.push_back(path);
  }
  nlohmann::ordered_json groups =
      nlohmann::ordered_json::parse(Engine::ReadFile(assets / "levels/groups.json").value_or(""));
  nlohmann::ordered_json kept = nlohmann::ordered_json::array();
  for (const auto& group : groups) {
    if (group.value("gameMode", -1) != static_cast<int>(Mode::FastFame)) kept.push_back(group);
  }
  kept.push_back({{"gameMode", static_cast<int>(Mode::FastFame)},
                  {"language", 10},
                  {"groupID", ""},
                  {"levelMode", "FastFame"},
                  {"levelResourcePaths", paths}});
  std::ofstream(assets / "levels/groups.json") << kept.dump(2);
  environment.Set("TALLYQUEST_ASSETS_DIR", assets.string());
}

}  // namespace AppTests
