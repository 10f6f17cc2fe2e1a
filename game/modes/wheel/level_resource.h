#pragma once

#include "game/data/level_resource.h"

#include <memory>
#include <string>

namespace Fenra::GameMode::ZazirAvEzi {

// The content of one category question: the question and its three answers. The asset is a JSON
// object {"index": int, "question": text, "correctAnswer": text, "wrongAnswer1": text,
// "wrongAnswer2": text}.
class LevelResource : public Fenra::GameMode::LevelResource {
 public:
  std::string question;
  std::string correctAnswer;
  std::string wrongAnswer1;
  std::string wrongAnswer2;

  // The question content read from a loaded asset (its index, path and JSON carried over). Null,
  // with an error naming the asset, when the JSON is not an object holding the four texts.
  static std::shared_ptr<LevelResource> FromResource(const Fenra::GameMode::LevelResource& resource);
  // The resource itself when it already is question content, else FromResource; null for null.
  static std::shared_ptr<const LevelResource> Of(const std::shared_ptr<Fenra::GameMode::LevelResource>& resource);
};

}  // namespace Fenra::GameMode::ZazirAvEzi
