#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace FenraStudio::FenraTrackingSystem::Sample {

// The apps the sample can act as. The numbers are the app ids the tracker and the tracking server
// use; a member's name is the label of its toggle.
enum class App : std::int32_t {
  None = 0,
  WordQuest = 10,
  PuzzleTown = 20,
  TriviaRace = 30,
  LetterLink = 40,
};

// Every member, in ascending order of its id (None first).
inline constexpr std::array<App, 5> kAllApps{App::None, App::WordQuest, App::PuzzleTown, App::TriviaRace,
                                             App::LetterLink};

// The member's name; the number as text for an id that names no member.
std::string_view AppName(App app);

}  // namespace FenraStudio::FenraTrackingSystem::Sample
