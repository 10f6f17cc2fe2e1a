#pragma once

#include "game/data/level_resource.h"

#include <memory>
#include <string>
#include <vector>

namespace Fenra::GameMode::FastFame {

// The run screen deals every step's words onto its word buttons, one word each, and shows one
// answer row and one result mark per step. Content must fit it: each step brings exactly one
// wrong answer fewer than there are word buttons (so the right word is always dealt), and a level
// has at least one step and no more steps than answer rows. The run screen's builder makes this
// many buttons and rows.
inline constexpr int kWordButtonCount = 4;
inline constexpr int kWrongAnswersPerStep = kWordButtonCount - 1;
inline constexpr int kAnswerRowCount = 5;
inline constexpr int kMinStepCount = 1;
inline constexpr int kMaxStepCount = kAnswerRowCount;

// One step of a run: the right word and its decoys, in authored order.
struct LevelStep {
  std::string correctAnswer;
  std::vector<std::string> wrongAnswers;
};

// The content of one FastFame level. The asset is a JSON object
// {"index": int, "question": text, "steps": [{"correctAnswer": text, "wrongAnswers": [text, ...]}, ...]}.
class LevelResource : public Fenra::GameMode::LevelResource {
 public:
  std::string question;
  std::vector<LevelStep> steps;

  // The FastFame content read from a loaded asset (its index, path and JSON carried over). Null,
  // with an error naming the asset, when the JSON lacks a text question or a list of steps each
  // with a text correctAnswer and a list of text wrongAnswers, or when it does not fit the run
  // screen (see the limits above): no steps, more than kMaxStepCount steps, or a step whose
  // number of wrong answers is not kWrongAnswersPerStep.
  static std::shared_ptr<LevelResource> FromResource(const Fenra::GameMode::LevelResource& resource);
  // The resource itself when it already is FastFame content, else FromResource; null for null.
  static std::shared_ptr<const LevelResource> Of(const std::shared_ptr<Fenra::GameMode::LevelResource>& resource);
};

}  // namespace Fenra::GameMode::FastFame
