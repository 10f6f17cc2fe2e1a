#pragma once

#include <string_view>

// The ids of the tutorial steps (assets/tables/tutorial_steps.json). A step's id is also the
// saved-preference key of its "shown" mark, so code names a step only through these constants.
namespace Fenra::TutorialStepIds {

inline constexpr std::string_view FirstPlay = "first_play";
inline constexpr std::string_view LevelStep1 = "level_step_1";
inline constexpr std::string_view LevelStep2 = "level_step_2";
inline constexpr std::string_view LevelStep3 = "level_step_3";
inline constexpr std::string_view LevelStep4 = "level_step_4";
inline constexpr std::string_view LevelStep5 = "level_step_5";
inline constexpr std::string_view LevelStep6 = "level_step_6";
inline constexpr std::string_view LevelStep7 = "level_step_7";
inline constexpr std::string_view LevelStep8 = "level_step_8";
inline constexpr std::string_view LevelStep9 = "level_step_9";
inline constexpr std::string_view LevelStep10 = "level_step_10";
inline constexpr std::string_view LevelStep11 = "level_step_11";
inline constexpr std::string_view EarnPopularity = "earn_popularity";
inline constexpr std::string_view LeaderboardOpen = "leaderboard_open";
inline constexpr std::string_view HintRemoveStep1 = "hint_remove_step_1";
inline constexpr std::string_view HintDoubleStep1 = "hint_double_step_1";
inline constexpr std::string_view HintExtraStep1 = "hint_extra_step_1";
inline constexpr std::string_view HintFiftyFiftyStep1 = "hint_fifty_fifty_step_1";

}  // namespace Fenra::TutorialStepIds
