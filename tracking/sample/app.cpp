/*
 * Gives each app its label as a view of a string literal, so the result stays valid without an
 * owner.
 */
#include "tracking/sample/app.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

std::string_view AppName(App app) {
  switch (app) {
    case App::None: return "None";
    case App::WordQuest: return "WordQuest";
    case App::PuzzleTown: return "PuzzleTown";
    case App::TriviaRace: return "TriviaRace";
    case App::LetterLink: return "LetterLink";
  }
  return "?";
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
