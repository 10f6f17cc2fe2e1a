#pragma once

#include "game/data/level_resource.h"
#include "game/modes/main/answer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Fenra::GameMode::Main {

// The content of one Main level: the question and its answers in authored order. The asset is a
// JSON object {"index": int, "question": text, "answers": [{"text": text, "rate": int}, ...]}.
class LevelResource : public Fenra::GameMode::LevelResource {
 public:
  std::string question;
  std::vector<Answer> answers;

  // The Main content read from a loaded asset (its index, path and JSON carried over). Null, with
  // an error naming the asset, when the JSON lacks a text question or a list of answers each with
  // a text and an integer rate.
  static std::shared_ptr<LevelResource> FromResource(const Fenra::GameMode::LevelResource& resource);
  // The resource itself when it already is Main content, else FromResource; null for null.
  static std::shared_ptr<const LevelResource> Of(const std::shared_ptr<Fenra::GameMode::LevelResource>& resource);

  // Authoring: replaces answers with one answer per line "text/rate" (the text before the first
  // "/", the rate the decimal int after it). Missing lines change nothing and give true. A line
  // without "/" or with a rate that is not a decimal int stops with an error and false; the
  // answers appended before it stay.
  bool GenerateAnswers(const std::optional<std::vector<std::string>>& lines);
};

}  // namespace Fenra::GameMode::Main
