#include "game/data/race/rewards.h"

#include "engine/log.h"

#include <charconv>

namespace Fenra::UI::Modules {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

int Amount(const std::vector<std::string_view>& parts, std::size_t index, std::string_view place) {
  int value = 0;
  if (index < parts.size()) {
    const std::string_view part = parts[index];
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (!part.empty() && ec == std::errc() && end == part.data() + part.size()) return value;
  }
  Engine::Log::Operation(Engine::LogLevel::Warning, "Rewards.Initialize",
                         fmt::format("the place \"{}\" has no amount {}; 0 is taken", place, index + 1));
  return 0;
}

}  // namespace

void Rewards::Initialize(std::string_view text) {
  coin.clear();
  popularity.clear();
  for (const std::string_view place : Split(text, '|')) {
    const auto parts = Split(place, '/');
    coin.push_back(Amount(parts, 0, place));
    popularity.push_back(Amount(parts, 1, place));
  }
}

}  // namespace Fenra::UI::Modules
