#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Fenra::UI::Modules {

// The payload of the race's score and result calls: {"score": …, "key": …}, in that order.
struct ScoreData {
  std::int32_t score = 0;
  // The room's key.
  std::string key;
};

void to_json(nlohmann::ordered_json& j, const ScoreData& value);
void from_json(const nlohmann::ordered_json& j, ScoreData& value);

}  // namespace Fenra::UI::Modules
