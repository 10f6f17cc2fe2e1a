#pragma once

#include "engine/math.h"

// The colours of the screens, named by what they colour: one name stands for one colour, and
// every screen that means that colour uses the name.
namespace Fenra::Prefab {

// Images drawn in their own colours (sprites, pictures, icons) and the white faces sprites tint.
inline constexpr Engine::Color kUntinted{1, 1, 1, 1};
// Hit areas: catch presses, draw nothing.
inline constexpr Engine::Color kInvisible{1, 1, 1, 0};

// Text.
inline constexpr Engine::Color kTextOnDark{1, 1, 1, 1};
inline constexpr Engine::Color kTextOnLight{0.16f, 0.17f, 0.24f, 1};
inline constexpr Engine::Color kBodyText{0.30f, 0.31f, 0.36f, 1};
inline constexpr Engine::Color kQuestionText{0.12f, 0.12f, 0.2f, 1};

// Panels, covers and dims.
inline constexpr Engine::Color kPanelWhite{1, 1, 1, 1};
inline constexpr Engine::Color kScreenDark{0.11f, 0.12f, 0.2f, 1};
inline constexpr Engine::Color kPopupDim{0, 0, 0, 0.6f};
inline constexpr Engine::Color kTutorialDim{0, 0, 0, 0.7f};
// The tutorial's caption panels: dark enough to read over the dim and whatever it covers.
inline constexpr Engine::Color kTutorialCaption{0.07f, 0.09f, 0.2f, 0.92f};
inline constexpr Engine::Color kLoadingDim{0, 0, 0, 0.75f};
// Almost clear: takes presses while a pick plays, without darkening anything.
inline constexpr Engine::Color kInputMask{0, 0, 0, 0.01f};
inline constexpr Engine::Color kShopSection{0.93f, 0.94f, 0.97f, 1};
inline constexpr Engine::Color kCounterPlate{0.1f, 0.12f, 0.24f, 1};
inline constexpr Engine::Color kRewardPanel{0.18f, 0.22f, 0.38f, 1};
inline constexpr Engine::Color kSpeechBubble{1, 1, 1, 0.95f};

// Buttons.
inline constexpr Engine::Color kPrimaryButton{0.29f, 0.49f, 0.86f, 1};
inline constexpr Engine::Color kSecondaryButton{0.55f, 0.57f, 0.62f, 1};
inline constexpr Engine::Color kDangerButton{0.86f, 0.29f, 0.27f, 1};
inline constexpr Engine::Color kBackButton{0.3f, 0.34f, 0.52f, 1};
// The shade over a button that does not take presses yet.
inline constexpr Engine::Color kPassiveShade{1, 1, 1, 0.55f};
// The free claim and the dislike: a quiet slate.
inline constexpr Engine::Color kPlainButton{0.40f, 0.44f, 0.58f, 1};
// The rewarded claim and the like.
inline constexpr Engine::Color kRewardedButton{0.22f, 0.70f, 0.36f, 1};
// The play button and the popularity ring's fill.
inline constexpr Engine::Color kAccentOrange{0.98f, 0.56f, 0.2f, 1};

// Coins and grades.
inline constexpr Engine::Color kGold{1, 0.82f, 0.2f, 1};

// The result of a pick: word buttons and result bubbles.
inline constexpr Engine::Color kGoodPick{0.36f, 0.78f, 0.42f, 1};
inline constexpr Engine::Color kPerfectPick{0.98f, 0.76f, 0.2f, 1};
inline constexpr Engine::Color kWrongPick{0.9f, 0.3f, 0.28f, 1};
inline constexpr Engine::Color kUsedWord{0.72f, 0.74f, 0.78f, 1};
inline constexpr Engine::Color kResultSlot{1, 1, 1, 0.35f};

// The question panel's frames and the pick banners over it.
inline constexpr Engine::Color kQuestionFrame{0.2f, 0.45f, 0.95f, 1};
inline constexpr Engine::Color kGoodBanner{0.2f, 0.8f, 0.35f, 1};
inline constexpr Engine::Color kPerfectBanner{0.95f, 0.75f, 0.15f, 1};
inline constexpr Engine::Color kWrongBanner{0.9f, 0.2f, 0.2f, 1};

// Answer cards.
inline constexpr Engine::Color kHiddenCard{0.27f, 0.42f, 0.78f, 1};
inline constexpr Engine::Color kCardHighlight{0.98f, 0.84f, 0.3f, 1};

// Boosters and their effects.
inline constexpr Engine::Color kBoosterFrame{0.99f, 0.93f, 0.78f, 1};
inline constexpr Engine::Color kBoosterShade{0.2f, 0.2f, 0.24f, 0.55f};
inline constexpr Engine::Color kCountBadge{0.86f, 0.24f, 0.3f, 1};
inline constexpr Engine::Color kPriceTag{0.2f, 0.55f, 0.3f, 1};
inline constexpr Engine::Color kDoublePointBolt{0.99f, 0.8f, 0.18f, 1};
inline constexpr Engine::Color kDoublePointMark{1, 0.85f, 0.1f, 1};
inline constexpr Engine::Color kDoublePointCounter{0.12f, 0.14f, 0.3f, 0.85f};
inline constexpr Engine::Color kDoublePointFlash{1, 0.9f, 0.3f, 0.35f};
inline constexpr Engine::Color kExtraMoveBubble{0.42f, 0.8f, 0.98f, 1};

// The level end.
inline constexpr Engine::Color kEndBanner{0.98f, 0.74f, 0.18f, 1};
inline constexpr Engine::Color kRaceCue{0.95f, 0.55f, 0.1f, 1};
inline constexpr Engine::Color kRingBack{0.25f, 0.28f, 0.45f, 1};

// The rating stars.
inline constexpr Engine::Color kStarEmpty{0.80f, 0.81f, 0.85f, 1};
inline constexpr Engine::Color kStarFill{1.0f, 0.78f, 0.18f, 1};

}  // namespace Fenra::Prefab
