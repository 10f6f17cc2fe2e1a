/*
 * Answers small rule questions for the screens: month names, whether a mode's requirement is met,
 * random texts and streak multipliers. No result is stored between calls; the device and the
 * random source are looked up at the moment they are needed.
 */
#include "game/core/constants.h"

#include "engine/log.h"
#include "engine/random.h"
#include "platform/device.h"

#include <array>
#include <string_view>

namespace Fenra {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

}  // namespace

std::string Constants::MonthIndexToMonthString(int monthIndex) {
  // Checked while still signed, because a cast of -1 would index far past the twelve names.
  if (monthIndex < 0 || monthIndex >= static_cast<int>(kMonthNames.size())) {
    Engine::Log::Operation(Engine::LogLevel::Error, "MonthIndexToMonthString",
                           fmt::format("no month has the index {}", monthIndex));
    return {};
  }
  return std::string(kMonthNames[static_cast<std::size_t>(monthIndex)]);
}

bool Constants::GetRequirementStatus(const Classes::GameModeRequirement& requirement) {
  // A NetworkConnection requirement with count 0 therefore passes without asking the device.
  if (requirement.requirementType != RequirementType::NetworkConnection || requirement.count != 1) return true;
  const Platform::Device* device = Platform::Device::Current();
  if (device == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "GetRequirementStatus",
                           "no device is installed; the network is taken as unreachable");
    return false;
  }
  return device->InternetReachable();
}

std::string Constants::RandomString(int minSize, int maxSize) {
  Engine::RandomSource& random = Engine::RandomSource::Current();
  const int n = random.Range(minSize, maxSize);
  std::string result;
  // Has to come before the reserve: an n of -2 would wrap to a huge size there.
  if (n < 0) return result;
  result.reserve(static_cast<std::size_t>(n) + 1);
  const int alphabetSize = static_cast<int>(RandomStringAlphabet.size());
  for (int i = 0; i <= n; ++i) {
    result.push_back(RandomStringAlphabet[static_cast<std::size_t>(random.Range(0, alphabetSize))]);
  }
  return result;
}

int Constants::FastFameLevelToMultiplier(int level) {
  switch (level) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 5;
    // Covers both ends: 9 gives 7, while -1 gives 0 and -3 gives -2.
    default: return level >= 4 ? 7 : level + 1;
  }
}

}  // namespace Fenra
