/*
 * Gives sound effects a fixed number and a text name, and converts between the two. The
 * enumeration, kSoundTypeCount and kSoundTypeNames describe one list in the same order, so a
 * member's number is also the index of its name. ToString goes from member to name by that index,
 * and SoundTypeFromName searches the names and turns the index found back into a member.
 * Everything is constexpr and holds no state.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Fenra {

// The sound effects, by number. The numbers are fixed: scene data and the clip table name them.
enum class SoundType {
  // SoundManager's clip table refers to members by name, so renaming one means changing its string
  // in kSoundTypeNames and the table's soundType entries as well.
  SFX_AfterWrongAppear_CorrectAnswer = 0,
  SFX_CorrectAnswer = 1,
  SFX_UI_Answer_Flip = 2,
  SFX_UI_Bolt_DoublePoints = 3,
  SFX_UI_Daily_Reward_SelectionSpin = 4,
  SFX_UI_Fillup_Appear = 5,
  // The Loop suffix does not make an effect repeat; SoundManager::PlaySFX takes that as its loop
  // argument, which is false by default.
  SFX_UI_Fillup_Coin_Loop = 6,
  SFX_UI_MainpageLoading = 7,
  SFX_UI_QuestionsAnswers_Sliding = 8,
  SFX_UI_Ranking_FillUp_Loop = 9,
  SFX_UI_Ranking_RewardsActivated = 10,
  SFX_UI_Replace_ExtraMoveHint = 11,
  SFX_WrongAnswer = 12,
  SFX_UI_Appear_DoubleHint = 13,
  SFX_UI_Appear_Generic = 14,
  SFX_UI_Appear_GoodAnswer = 15,
  SFX_UI_Appear_PerfectAnswer = 16,
  SFX_UI_Appear_Points = 17,
  SFX_UI_Appear_WrongAnswer = 18,
  SFX_UI_Disappear_DeleteHint = 19,
  SFX_UI_Disappear_FiftyFifty = 20,
  SFX_UI_Click_FastFame = 21,
  // Also the type a SoundClip of SoundManager starts with until another is set.
  SFX_UI_Click_Generic = 22,
  SFX_UI_Click_Level = 23,
  SFX_UI_Click_ZazirAvEzi = 24,
  SFX_UI_FastFame_Lose_LevelEnd_Panel = 25,
  SFX_UI_FastFame_Lose_LevelEnd_ProgressBar_Unfill = 26,
  SFX_UI_FastFame_Win_LevelEnd_Fill_Progressbar = 27,
  SFX_UI_Levelend_AvatarMove_Loop = 28,
  SFX_UI_Levelend_AvatarRankChange = 29,
  SFX_UI_Levelend_AvatarStop = 30,
  SFX_UI_Levelend_CharacterAppear = 31,
  SFX_UI_WinLevelEnd_PointsAppear = 32,
  SFX_UI_WinLevelEnd_PopularityIncrease = 33,
  SFX_UI_ZaziravEzi_Spin_Loop = 34,
  SFX_UI_ZaziravEzi_Stop = 35,
  SFX_UI_ZaziravEzi_StopLights = 36,
  SFX_UI_Character_Wrong = 37,
  SFX_UI_Character_Good = 38,
  SFX_UI_Character_Perfect = 39,
  SFX_UI_Unlock_GameMode = 40,
  SFX_UI_RFP_AVATAR_MOVE = 41,
  SFX_UI_RFP_REWARD_APPEAR = 42,
  SFX_UI_RFP_WIN = 43,
};

// One more than the highest number, 43. A new member takes 44, raises this to 45 and adds its name
// at the end of the array; if the name is forgotten, the array still compiles with an empty last
// entry.
inline constexpr std::size_t kSoundTypeCount = 44;

// The member names, indexed by number.
inline constexpr std::array<std::string_view, kSoundTypeCount> kSoundTypeNames{
    "SFX_AfterWrongAppear_CorrectAnswer",
    "SFX_CorrectAnswer",
    "SFX_UI_Answer_Flip",
    "SFX_UI_Bolt_DoublePoints",
    "SFX_UI_Daily_Reward_SelectionSpin",
    "SFX_UI_Fillup_Appear",
    "SFX_UI_Fillup_Coin_Loop",
    "SFX_UI_MainpageLoading",
    "SFX_UI_QuestionsAnswers_Sliding",
    "SFX_UI_Ranking_FillUp_Loop",
    "SFX_UI_Ranking_RewardsActivated",
    "SFX_UI_Replace_ExtraMoveHint",
    "SFX_WrongAnswer",
    "SFX_UI_Appear_DoubleHint",
    "SFX_UI_Appear_Generic",
    "SFX_UI_Appear_GoodAnswer",
    "SFX_UI_Appear_PerfectAnswer",
    "SFX_UI_Appear_Points",
    "SFX_UI_Appear_WrongAnswer",
    "SFX_UI_Disappear_DeleteHint",
    "SFX_UI_Disappear_FiftyFifty",
    "SFX_UI_Click_FastFame",
    "SFX_UI_Click_Generic",
    "SFX_UI_Click_Level",
    "SFX_UI_Click_ZazirAvEzi",
    "SFX_UI_FastFame_Lose_LevelEnd_Panel",
    "SFX_UI_FastFame_Lose_LevelEnd_ProgressBar_Unfill",
    "SFX_UI_FastFame_Win_LevelEnd_Fill_Progressbar",
    "SFX_UI_Levelend_AvatarMove_Loop",
    "SFX_UI_Levelend_AvatarRankChange",
    "SFX_UI_Levelend_AvatarStop",
    "SFX_UI_Levelend_CharacterAppear",
    "SFX_UI_WinLevelEnd_PointsAppear",
    "SFX_UI_WinLevelEnd_PopularityIncrease",
    "SFX_UI_ZaziravEzi_Spin_Loop",
    "SFX_UI_ZaziravEzi_Stop",
    "SFX_UI_ZaziravEzi_StopLights",
    "SFX_UI_Character_Wrong",
    "SFX_UI_Character_Good",
    "SFX_UI_Character_Perfect",
    "SFX_UI_Unlock_GameMode",
    "SFX_UI_RFP_AVATAR_MOVE",
    "SFX_UI_RFP_REWARD_APPEAR",
    "SFX_UI_RFP_WIN",
};

// The member's name; empty for a number outside the enumeration.
constexpr std::string_view ToString(SoundType type) {
  // The cast to an unsigned type lets one comparison reject both ends: 22 gives
  // "SFX_UI_Click_Generic", while 44 fails the check and -1 becomes a huge index that fails it
  // too.
  const auto index = static_cast<std::size_t>(type);
  return index < kSoundTypeCount ? kSoundTypeNames[index] : std::string_view{};
}

// The member of a name (exact match), or none.
constexpr std::optional<SoundType> SoundTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kSoundTypeCount; ++i) {
    // The index is the member's number only because the numbers run from 0 without gaps:
    // "SFX_CorrectAnswer" matches at 1 and gives member 1.
    if (kSoundTypeNames[i] == name) return static_cast<SoundType>(i);
  }
  return std::nullopt;
}

}  // namespace Fenra
