/*
 * Turns a generic JSON level into a typed one, or refuses it as a whole. FromResource checks the
 * question, the number of steps and then each step, and the first mismatch goes through Refuse,
 * which logs the asset's path with the reason and yields null. Of is the way in for callers that
 * may already hold a parsed level.
 */
#include "game/modes/fastfame/level_resource.h"

#include "game/util/guard.h"

#include <optional>
#include <string_view>

namespace Fenra::GameMode::FastFame {
namespace {

constexpr std::string_view kFromResource = "FastFame.LevelResource.FromResource";

// Refuses the content asset at path, as its guard logs it.
std::shared_ptr<LevelResource> Refuse(const std::string& path, std::string_view why) {
  return Fenra::Guard::Fail(kFromResource, fmt::format("the FastFame level '{}' is refused: {}", path, why), nullptr);
}

// The texts of a JSON list of texts; none when it is not one.
std::optional<std::vector<std::string>> Texts(const nlohmann::ordered_json& list) {
  // A value that is no list gives nullopt, while an empty list gives an empty vector, which the
  // caller then refuses by its count.
  if (!list.is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto& entry : list) {
    if (!entry.is_string()) return std::nullopt;
    texts.push_back(entry.get<std::string>());
  }
  return texts;
}

}  // namespace

std::shared_ptr<LevelResource> LevelResource::FromResource(const Fenra::GameMode::LevelResource& resource) {
  const nlohmann::ordered_json& content = resource.content;
  if (!content.is_object()) return Refuse(resource.path, "it is not a JSON object");
  const auto question = content.find("question");
  // The end test must come before the type test, since an iterator at the end may not be
  // dereferenced.
  if (question == content.end() || !question->is_string()) return Refuse(resource.path, "it has no text \"question\"");
  const auto steps = content.find("steps");
  if (steps == content.end() || !steps->is_array()) return Refuse(resource.path, "it has no list \"steps\"");
  const auto count = static_cast<int>(steps->size());
  if (count < kMinStepCount || count > kMaxStepCount) {
    return Refuse(resource.path,
                  fmt::format("it has {} steps, the run screen plays {} to {}", count, kMinStepCount, kMaxStepCount));
  }

  // Filled as the steps are checked but returned only after the last one passes, so no caller sees
  // a half-built level.
  auto result = std::make_shared<LevelResource>();
  result->index = resource.index;
  result->path = resource.path;
  result->content = content;
  result->question = question->get<std::string>();
  for (int i = 0; i < count; ++i) {
    const auto& entry = (*steps)[static_cast<std::size_t>(i)];
    // An entry that is not an object gets end iterators for both fields and is refused below
    // before either is dereferenced.
    const auto correct = entry.is_object() ? entry.find("correctAnswer") : entry.end();
    const auto wrong = entry.is_object() ? entry.find("wrongAnswers") : entry.end();
    if (!entry.is_object() || correct == entry.end() || !correct->is_string() || wrong == entry.end()) {
      // Steps are numbered from 0 in these messages, so "step 2" is the third entry.
      return Refuse(resource.path, fmt::format("step {} lacks a text \"correctAnswer\" or \"wrongAnswers\"", i));
    }
    std::optional<std::vector<std::string>> decoys = Texts(*wrong);
    if (!decoys.has_value()) return Refuse(resource.path, fmt::format("the wrongAnswers of step {} are not texts", i));
    // The count must match exactly; surplus wrong answers are refused, not cut off.
    if (static_cast<int>(decoys->size()) != kWrongAnswersPerStep) {
      return Refuse(resource.path, fmt::format("step {} has {} wrong answers, the run screen deals {}", i,
                                               decoys->size(), kWrongAnswersPerStep));
    }
    result->steps.push_back(LevelStep{correct->get<std::string>(), std::move(*decoys)});
  }
  return result;
}

std::shared_ptr<const LevelResource> LevelResource::Of(const std::shared_ptr<Fenra::GameMode::LevelResource>& resource) {
  if (resource == nullptr) return nullptr;
  // A level that is already parsed is shared, not copied. Otherwise each call parses the content
  // anew and may return null when it is refused.
  if (auto fastFame = std::dynamic_pointer_cast<const LevelResource>(resource)) return fastFame;
  return FromResource(*resource);
}

}  // namespace Fenra::GameMode::FastFame
