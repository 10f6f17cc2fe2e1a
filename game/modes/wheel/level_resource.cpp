/*
 * Turns a loaded JSON asset into typed question content and refuses it as a whole if any of the
 * four texts is missing. Callers go through Of when the resource may already be converted, and
 * through FromResource when it is raw.
 */
#include "game/modes/wheel/level_resource.h"

#include "game/util/guard.h"

#include <fmt/format.h>

#include <string_view>

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

constexpr std::string_view kFromResource = "ZazirAvEzi.LevelResource.FromResource";

}  // namespace

std::shared_ptr<LevelResource> LevelResource::FromResource(const Fenra::GameMode::LevelResource& resource) {
  const nlohmann::ordered_json& content = resource.content;
  if (!content.is_object()) {
    return Fenra::Guard::Fail(
        kFromResource, fmt::format("the question content '{}' cannot be read: it is not a JSON object", resource.path),
        nullptr);
  }
  auto result = std::make_shared<LevelResource>();
  // Each JSON key is paired with the member it fills, so a new required text needs just one more
  // row here.
  const std::pair<const char*, std::string*> fields[] = {{"question", &result->question},
                                                         {"correctAnswer", &result->correctAnswer},
                                                         {"wrongAnswer1", &result->wrongAnswer1},
                                                         {"wrongAnswer2", &result->wrongAnswer2}};
  for (const auto& [key, target] : fields) {
    const auto field = content.find(key);
    // A number or null under the key is refused like a missing key; an empty string passes.
    if (field == content.end() || !field->is_string()) {
      return Fenra::Guard::Fail(
          kFromResource,
          fmt::format("the question content '{}' cannot be read: it has no text \"{}\"", resource.path, key), nullptr);
    }
    *target = field->get<std::string>();
  }
  // The index comes from the loaded resource, not from the JSON's own "index", which is not read
  // here.
  result->index = resource.index;
  result->path = resource.path;
  result->content = content;
  return result;
}

std::shared_ptr<const LevelResource> LevelResource::Of(const std::shared_ptr<Fenra::GameMode::LevelResource>& resource) {
  if (resource == nullptr) return nullptr;
  // Content that is already converted is shared as it is, without a second parse.
  if (auto question = std::dynamic_pointer_cast<const LevelResource>(resource)) return question;
  return FromResource(*resource);
}

}  // namespace Fenra::GameMode::ZazirAvEzi
