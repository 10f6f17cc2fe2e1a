/*
 * Holds event strings in one place, as views of literals that live for the whole program and can
 * be kept without copying. Fixed names are complete as they stand, while prefixes have to be
 * joined into a new string before sending. The spellings follow no single pattern, so a string
 * cannot be derived from its constant's name or from a neighbour's string.
 */
#pragma once

#include <string_view>

// Names of the analytics events the game sends, and of their one parameter. A name ending in "_"
// is a prefix: the sender appends the four-digit level text, the grade letter, the group or the
// star count to it.
namespace Fenra::AnalyticsEvents {

// The parameter carrying the next level's four-digit index.
inline constexpr std::string_view LevelParameter = "level";

// The pair shares its stem: a level text of 0012 gives c_start_level_0012 beside the fixed
// c_start_level_p.
inline constexpr std::string_view StartLevel = "c_start_level_p";
inline constexpr std::string_view StartLevelPrefix = "c_start_level_";
// A prefix alone, with no fixed name beside it as the start has.
inline constexpr std::string_view FinishLevelPrefix = "c_finish_level_";

// The four rewarded names below mirror these, with add_rewarded in place of booster.
inline constexpr std::string_view BoosterDelete = "c_booster_delete_p";
inline constexpr std::string_view BoosterDoublePoints = "c_booster_doublepoints_p";
inline constexpr std::string_view BoosterExtraMove = "c_booster_extramove_p";
inline constexpr std::string_view BoosterFiftyFifty = "c_booster_fiftyfifty_p";

inline constexpr std::string_view RewardedDelete = "c_add_rewarded_delete_p";
inline constexpr std::string_view RewardedDoublePoints = "c_add_rewarded_doublepoints_p";
inline constexpr std::string_view RewardedExtraMove = "c_add_rewarded_extramove_p";
inline constexpr std::string_view RewardedFiftyFifty = "c_add_rewarded_fiftyfifty_p";

// These two end without the _p of the four rewarded names above.
inline constexpr std::string_view RewardedTotal = "c_add_rewarded_total";
inline constexpr std::string_view RewardedHint = "c_add_rewarded_hint";

inline constexpr std::string_view LevelGoodAnswer = "c_level_goodanswer_p";
// Spelled with booster, while the good and perfect answers are spelled with level.
inline constexpr std::string_view BoosterWrongAnswer = "c_booster_wronganswer_p";
inline constexpr std::string_view LevelPerfectAnswer = "c_level_perfectanswer_p";

inline constexpr std::string_view FastFameWrong = "c_fastfame_wrong_p";
// The prefix contains level_ and the fixed name above does not, so cutting the final p from
// c_fastfame_wrong_p does not give it. The right-answer pair below differs in the same way.
inline constexpr std::string_view FastFameWrongPrefix = "c_level_fastfame_wrong_";
inline constexpr std::string_view FastFameRight = "c_fastfame_right_p";
inline constexpr std::string_view FastFameRightPrefix = "c_level_fastfame_right_";
// For continue, protect and both exits the pair does share a stem: c_level_fastfame_continue_ plus
// p is the fixed name.
inline constexpr std::string_view FastFameContinue = "c_level_fastfame_continue_p";
inline constexpr std::string_view FastFameContinuePrefix = "c_level_fastfame_continue_";
inline constexpr std::string_view FastFameProtect = "c_level_fastfame_protect_p";
inline constexpr std::string_view FastFameProtectPrefix = "c_level_fastfame_protect_";
inline constexpr std::string_view FastFameProtectRewarded = "c_add_fastfameprotect_rewarded";
inline constexpr std::string_view FastFameExitYes = "c_level_fastfame_exit_yes_p";
inline constexpr std::string_view FastFameExitYesPrefix = "c_level_fastfame_exit_yes_";
inline constexpr std::string_view FastFameExitNo = "c_level_fastfame_exit_no_p";
inline constexpr std::string_view FastFameExitNoPrefix = "c_level_fastfame_exit_no_";
inline constexpr std::string_view FastFamePlay = "c_fastfame_play";

inline constexpr std::string_view WheelPlay = "c_zaziravezi_play";
// Wheel answers: WheelAnswerPrefix + group + "_" + WheelRight or WheelWrong.
inline constexpr std::string_view WheelAnswerPrefix = "c_wf_";
// For a group named x the full names are c_wf_x_right_p and c_wf_x_false_p.
inline constexpr std::string_view WheelRight = "right_p";
inline constexpr std::string_view WheelWrong = "false_p";

inline constexpr std::string_view ProfileRewardedAvatar = "c_profile_rewarded_avatar";
inline constexpr std::string_view SpecialOfferRewardedAvatar = "c_special_offer_rewarded_avatar";
inline constexpr std::string_view ClaimDailyGift = "c_claim_dailygift";
inline constexpr std::string_view RewardedDailyGift = "c_add_rewarded_dailygift";
inline constexpr std::string_view InterstitialTotal = "c_add_interstitial_total";
inline constexpr std::string_view ShopTicketRewarded = "c_add_shop_ticket_rewarded";
inline constexpr std::string_view ShopReturnRewarded = "c_add_shopreturn_rewarded";
inline constexpr std::string_view ShopRewarded = "c_add_shop_rewarded";
inline constexpr std::string_view RivaZezEruverezurDoubleClaim = "c_add_rivazezeruverezur_double_claim";
inline constexpr std::string_view LevelEndRewarded = "c_add_levelend_rewarded";

// Rating: RateUsPrefix + the star word of 1 to 5 stars (RateUsPrefix alone for any other count).
inline constexpr std::string_view RateUsPrefix = "c_rateus_";
// Words instead of digits: three stars give c_rateus_threestar.
inline constexpr std::string_view RateUsOneStar = "onestar";
inline constexpr std::string_view RateUsTwoStar = "twostar";
inline constexpr std::string_view RateUsThreeStar = "threestar";
inline constexpr std::string_view RateUsFourStar = "fourstar";
inline constexpr std::string_view RateUsFiveStar = "fivestar";

}  // namespace Fenra::AnalyticsEvents
