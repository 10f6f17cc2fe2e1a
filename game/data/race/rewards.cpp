/*
 * Turns a reward text into coin and popularity amounts indexed by place. Parse builds a separate
 * Rewards and hands it over only when the whole text fits, so Initialize replaces the object in
 * one step and never leaves it half filled.
 */
#include "game/data/race/rewards.h"

#include "engine/log.h"

#include <charconv>

namespace Fenra::UI::Modules {
namespace {

// A whole text of digits as an int of 0 or more; none for anything else.
std::optional<int> Amount(std::string_view part) {
  // from_chars would accept a leading minus, so "-0" has to be refused here.
  if (part.empty() || part.front() < '0' || part.front() > '9') return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // Both checks are needed: ec catches a number beyond the int range, end catches trailing
  // characters as in "50x".
  if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

void Rewards::Initialize(std::string_view text) {
  std::optional<Rewards> parsed = Parse(text);
  if (!parsed) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "Rewards.Initialize",
                           fmt::format("the reward text \"{}\" cannot be read; the built-in \"{}\" is taken", text,
                                       kBuiltInText));
    // The built-in text must keep exactly kPlaces valid pairs, because this result is dereferenced
    // without another check.
    parsed = Parse(kBuiltInText);
  }
  *this = std::move(*parsed);
}

std::optional<Rewards> Rewards::Parse(std::string_view text) {
  Rewards rewards;
  std::size_t start = 0;
  for (int place = 0; place < kPlaces; ++place) {
    // The last place takes the rest of the text, so a sixth pair ends up in its popularity part
    // and Amount refuses it.
    const std::size_t end = place + 1 < kPlaces ? text.find('|', start) : text.size();
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view pair = text.substr(start, end - start);
    const std::size_t slash = pair.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::optional<int> coin = Amount(pair.substr(0, slash));
    const std::optional<int> popularity = Amount(pair.substr(slash + 1));
    if (!coin || !popularity) return std::nullopt;
    rewards.coin.push_back(*coin);
    rewards.popularity.push_back(*popularity);
    start = end + 1;
  }
  return rewards;
}

}  // namespace Fenra::UI::Modules
