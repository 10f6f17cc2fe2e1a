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

std::optional<int> Amount(const std::vector<std::string_view>& parts, std::size_t index) {
  if (index >= parts.size()) return std::nullopt;
  const std::string_view part = parts[index];
  int value = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

// Reads a reward text into the lists, an amount that cannot be read as 0; calls missing(place,
// index) for each such amount (index 0 the coins, 1 the points).
template <typename Missing>
void Read(std::string_view text, Rewards& rewards, Missing missing) {
  rewards.coin.clear();
  rewards.popularity.clear();
  for (const std::string_view place : Split(text, '|')) {
    const auto parts = Split(place, '/');
    for (std::size_t index = 0; index < 2; ++index) {
      const std::optional<int> amount = Amount(parts, index);
      if (!amount) missing(place, index);
      (index == 0 ? rewards.coin : rewards.popularity).push_back(amount.value_or(0));
    }
  }
}

}  // namespace

void Rewards::Initialize(std::string_view text) {
  Read(text, *this, [](std::string_view place, std::size_t index) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "Rewards.Initialize",
                           fmt::format("the place \"{}\" has no amount {}; 0 is taken", place, index + 1));
  });
}

std::optional<Rewards> Rewards::Parse(std::string_view text) {
  Rewards rewards;
  bool complete = true;
  Read(text, rewards, [&complete](std::string_view, std::size_t) { complete = false; });
  if (!complete) return std::nullopt;
  return rewards;
}

}  // namespace Fenra::UI::Modules
