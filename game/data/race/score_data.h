#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Fenra::UI::Modules {

// The payload of the race's score and result calls: {"score": …, "key": …, "uploadId": …}, in that
// order. uploadId: the client's id of a score upload, by which the server drops an upload it has
// already counted; empty for the result call.
struct ScoreData {
  std::int32_t score = 0;
  // The room's key.
  std::string key;
  std::string uploadId;
};

void to_json(nlohmann::ordered_json& j, const ScoreData& value);
void from_json(const nlohmann::ordered_json& j, ScoreData& value);

}  // namespace Fenra::UI::Modules
