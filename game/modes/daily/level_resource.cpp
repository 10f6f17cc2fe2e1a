/*
 * Turns a loaded level asset into the daily challenge's typed level. Both texts are looked up and
 * checked before the result is allocated, so a caller gets either a complete object or null.
 */
#include "game/modes/daily/level_resource.h"

#include "game/util/guard.h"

#include <string_view>

namespace Fenra::GameMode::DailyChallenge {

std::shared_ptr<LevelResource> LevelResource::FromResource(const Fenra::GameMode::LevelResource& resource) {
  constexpr std::string_view kOperation = "DailyChallenge.LevelResource.FromResource";
  const nlohmann::ordered_json& content = resource.content;
  const auto text = [&content](const char* field) -> const nlohmann::ordered_json* {
    if (!content.is_object()) return nullptr;
    const auto it = content.find(field);
    // A field that is present but holds a number or null counts as missing too, so the
    // get<std::string>() calls below cannot fail on the type.
    return it != content.end() && it->is_string() ? &*it : nullptr;
  };
  const nlohmann::ordered_json* question = text("question");
  const nlohmann::ordered_json* answer = text("answer");
  if (question == nullptr || answer == nullptr) {
    return Fenra::Guard::Fail(
        kOperation, "the level content '" + resource.path + "' has no text \"question\" and \"answer\"", nullptr);
  }
  auto result = std::make_shared<LevelResource>();
  result->index = resource.index;
  result->path = resource.path;
  result->content = content;
  result->question = question->get<std::string>();
  result->answer = answer->get<std::string>();
  return result;
}

}  // namespace Fenra::GameMode::DailyChallenge
