/*
 * Converts a recommended app to a JSON object and back. Both directions go through one shared list
 * of text members, so a key added there is written and read alike.
 */
#include "tracking/core/recommended_app.h"

#include "tracking/core/json_fields.h"

#include <string_view>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

namespace {

// The text members in their order, named once for writing and reading. AppId, a property, comes
// before them.
template <class App, class Field>
void EachText(App& app, Field&& field) {
  field("AppDisplayName", app.AppDisplayName);
  field("AppIconUrl", app.AppIconUrl);
  field("AppIconLocalPath", app.AppIconLocalPath);
  field("AppPromotionVideoUrl", app.AppPromotionVideoUrl);
  field("AppPromotionVideoLocalPath", app.AppPromotionVideoLocalPath);
  field("TrackerUrl", app.TrackerUrl);
  field("RemoteConfigParameter", app.RemoteConfigParameter);
}

}  // namespace

void to_json(nlohmann::ordered_json& json, const RecommendedApp& value) {
  json = nlohmann::ordered_json::object();
  JsonFields::Write(json, "AppId", value.AppId());
  EachText(value, [&json](std::string_view key, const auto& member) { JsonFields::Write(json, key, member); });
}

void from_json(const nlohmann::ordered_json& json, RecommendedApp& value) {
  JsonFields::RequireObject(json, "RecommendedApp");
  // The id is reachable only through accessors, so a local seeded with the current value carries
  // it.
  std::int32_t appId = value.AppId();
  JsonFields::Read(json, "AppId", appId);
  value.AppId(appId);
  // A missing key leaves a text as it was, but null clears it, so a reused record can keep old
  // texts.
  EachText(value, [&json](std::string_view key, auto& member) { JsonFields::Read(json, key, member); });
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
