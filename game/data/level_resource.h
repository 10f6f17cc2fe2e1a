#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Fenra::GameMode {

// The read-only content of one level (question and answers), authored as an asset and loaded by
// path. Each mode derives its own content type from this base; the game never writes one.
class LevelResource {
 public:
  LevelResource() = default;
  virtual ~LevelResource() = default;
  LevelResource(const LevelResource&) = default;
  LevelResource& operator=(const LevelResource&) = default;
  LevelResource(LevelResource&&) = default;
  LevelResource& operator=(LevelResource&&) = default;

  // The level's position in its content group.
  int index = 0;
  // The asset path it was loaded from.
  std::string path;
  // The asset as authored (an object), from which each mode reads its own content fields.
  nlohmann::ordered_json content;
};

}  // namespace Fenra::GameMode
