#pragma once

#include "game/data/level_resource.h"

#include <memory>
#include <string>

namespace Fenra::GameMode::DailyChallenge {

// The content of one day's level: a question and its answer. The asset is a JSON object
// {"index": int, "question": text, "answer": text}. Nothing in the mode reads it yet.
class LevelResource : public Fenra::GameMode::LevelResource {
 public:
  std::string question;
  std::string answer;

  // The daily content read from a loaded asset (its index, path and JSON carried over). Null, with
  // an error naming the asset, when the JSON lacks a text question or a text answer.
  static std::shared_ptr<LevelResource> FromResource(const Fenra::GameMode::LevelResource& resource);
};

}  // namespace Fenra::GameMode::DailyChallenge
