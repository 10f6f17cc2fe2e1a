// The core headers name the game modes as Enums::GameMode from inside namespace Fenra, so they are
// included before the button headers bring in Fenra::Enums.
#include "game/core/constants.h"
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
// clang-format off
#include "game/ui/widgets/game_mode_button.h"
// clang-format on

#include "engine/awaiters.h"
#include "engine/prefs_store.h"
#include "engine/ui/text.h"
#include "game/ui/animation/animation_extensions.h"
#include "game/ui/animation/animation_group.h"
#include "game/util/guard.h"

#include <limits>

namespace Fenra {
namespace {

using Mode = ::Enums::GameMode::GameMode;
using UIState = Enums::UI::State;
using AnimationExtensions = Extensions::UI::Animation::ExtensionMethods;

std::string Translated(const std::string& text) {
  const LocalizationManager* localization = LocalizationManager::Instance();
  // The text itself is the fallback, so a caption appears untranslated rather than empty.
  if (localization == nullptr) return Guard::Warn("GameModeButton.Translate", "there is no localisation manager", text);
  return localization->GetTranslatedText(text);
}

// Starts the colours or the requirement animations together, as work of the button.
void PlayTogether(GameModeButton& button, const UI::Animation::UIAnimationList& animations) {
  if (animations.empty()) return;
  button.StartTask(AnimationExtensions::PlayAll(animations, false));
}

}  // namespace

// IsOpen reads and PlayActiveAnimation writes under this key, so a changed prefix or mode name
// would lock modes that players have already opened.
std::string GameModeButton::OpenPrefKey(Mode mode) {
  return std::string(kOpenPrefPrefix) + std::string(::Enums::GameMode::ToString(mode));
}

// The result counts from 0, and the fallback 0 is the same as standing before the first level, so
// a failed look-up keeps modes with a positive unlock level locked.
int GameModeButton::NextMainLevelIndex() {
  const Database::Database* database = Database::Database::Instance();
  if (database == nullptr) return Guard::Warn("GameModeButton.NextMainLevelIndex", "there is no data store", 0);
  const std::shared_ptr<Classes::LevelData> next = database->NextLevel(Mode::Main, "");
  if (next == nullptr) return Guard::Warn("GameModeButton.NextMainLevelIndex", "there is no next Main level", 0);
  return next->levelIndex;
}

// An empty result means that no level gates the mode; PlayActiveAnimation then skips its level
// test. Callers compare with "index < level": at an unlock level of 10, index 9 is still locked
// and index 10 is the first to pass.
std::optional<int> GameModeButton::UnlockLevel(Mode mode) {
  if (mode != Mode::FastFame && mode != Mode::ZazirAvEzi) return std::nullopt;
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  if (remote == nullptr) {
    // Without the configuration the mode stays locked rather than opening by accident.
    return Guard::Warn("GameModeButton.UnlockLevel", "there is no remote configuration",
                       std::optional<int>(std::numeric_limits<int>::max()));
  }
  return mode == Mode::FastFame ? remote->FastFameLevel : remote->ZazirAvEziLevel;
}

bool GameModeButton::IsOpen(Mode mode) {
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) return Guard::Warn("GameModeButton.IsOpen", "no saved-preferences store is installed", false);
  // A key that was never written reads as 0, so a mode counts as closed until its unlock is saved.
  return prefs->GetInt(OpenPrefKey(mode), 0) == 1;
}

std::string GameModeButton::LevelRequirementText(int level) {
  std::string line = Translated("Available at Level *");
  const std::string number = std::to_string(level);
  // The search resumes behind the inserted digits. For level 12 the "*" at position 19 of the
  // English text becomes "12" and the search goes on at 21, the end. A translation without "*"
  // comes back unchanged.
  for (std::size_t at = line.find('*'); at != std::string::npos; at = line.find('*', at + number.size())) {
    line.replace(at, 1, number);
  }
  return line;
}

bool GameModeButton::Blocks(const Classes::GameModeRequirement& requirement) {
  if (requirement.requirementType != RequirementType::NetworkConnection) return false;
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  // Without the configuration nothing blocks, the opposite of UnlockLevel, which then keeps its
  // modes locked.
  if (remote == nullptr || remote->ForceToOnline != 1) return false;
  return !Constants::GetRequirementStatus(requirement);
}

void GameModeButton::ShowConnectionFailed() {
  // A missing notice only costs the message; the callers end the press either way.
  if (!showConnectionFailed) return Guard::Warn("GameModeButton.OnClick", "there is no connection-failed notice");
  showConnectionFailed();
}

void GameModeButton::OnEnable() {
  Button::OnEnable();
  // Started on every enable, so caption, colours and lock are worked out again each time the
  // button appears.
  StartTask(Initialize());
}

void GameModeButton::OnDisable() {
  UI::Base::Button::OnDisable();
  // Ends the language updates of a Main button; for the other modes there is no subscription to
  // drop.
  languageChanged_.Reset();
}

Engine::Task<void> GameModeButton::Initialize() {
  for (int i = 0; i < 4; ++i) co_await Engine::NextFrame();
  const int index = NextMainLevelIndex();
  switch (gameMode) {
    case Mode::Main: {
      const Engine::WeakRef<GameModeButton> self(this);
      languageChanged_ = PrefsHelper::onSelectedLanguageChanged.Subscribe([self] {
        if (GameModeButton* button = self.Get()) button->UpdateLevelText();
      });
      UpdateLevelText();
      break;
    }
    case Mode::FastFame:
    case Mode::ZazirAvEzi:
      // A mode that has reached its level but is not yet saved as open matches neither branch: its
      // look stays as it is, and PlayActiveAnimation does the unlock.
      if (IsOpen(gameMode)) {
        PlayTogether(*this, colorizeAnimations);
      } else if (index < UnlockLevel(gameMode).value_or(0)) {
        // FastFame's lock is forced over a running change; the wheel's is not.
        StartTask(SetState(UIState::Passive, gameMode == Mode::FastFame));
      }
      break;
    case Mode::DailyChallenge:
      break;
  }
}

void GameModeButton::UpdateLevelText() {
  // Level indexes count from 0 and captions from 1, so index 6 reads "Level 7" in English.
  SetText(Translated("Level") + " " + std::to_string(NextMainLevelIndex() + 1), UIState::Active);
}

Engine::Task<void> GameModeButton::PlayIdleAnimation() {
  // The flag is tested besides the state because an unlock turns the button Active well before its
  // own animation is over.
  if (State() != UIState::Active || playingActiveAnimation) co_return;
  UI::Animation::AnimationGroup::AnimationGroup* idle = idleAnimation.Get();
  if (idle == nullptr) co_return;
  Engine::Task<void> played = idle->Play();
  co_await played;
}

Engine::Task<void> GameModeButton::StopIdleAnimation() {
  if (UI::Animation::AnimationGroup::AnimationGroup* idle = idleAnimation.Get()) {
    Engine::Task<void> stopped = idle->Stop();
    co_await stopped;
  }
}

Engine::Task<void> GameModeButton::PlayActiveAnimation() {
  if (gameMode == Mode::Main || IsOpen(gameMode)) co_return;
  playingActiveAnimation = true;
  const std::optional<int> unlockLevel = UnlockLevel(gameMode);
  // A mode without an unlock level passes this test and is opened by the first call.
  if (unlockLevel.has_value() && NextMainLevelIndex() < *unlockLevel) co_return;
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) {
    // An unlock that cannot be saved would play again at every arrival.
    playingActiveAnimation = false;
    co_return Guard::Fail("GameModeButton.PlayActiveAnimation", "no saved-preferences store is installed");
  }
  // Saved before the waits below, so a second call during them finds the mode open and returns
  // instead of unlocking twice.
  prefs->SetInt(OpenPrefKey(gameMode), 1);
  // Started and not awaited, so the state change runs alongside the sound and the 500 ms delay.
  StartTask(SetState(UIState::Active, false));
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundType::SFX_UI_Unlock_GameMode);
  co_await Engine::DelayMs(500);
  if (UI::Animation::AnimationGroup::AnimationGroup* unlock = unlockAnimation.Get()) {
    Engine::Task<void> unlocked = unlock->Play();
    co_await unlocked;
  }
  // The flag stays set through this pause, which keeps the idle animation from following right on
  // the unlock.
  co_await Engine::DelayMs(2000);
  playingActiveAnimation = false;
}

// The order of the tests matters: network requirements come first, then the presence of the mode,
// and only then is the tutorial hidden, so a refused press leaves the tutorial step in place.
void GameModeButton::OnPointerDownHasActive() {
  // Collected instead of returning at once, so the notice is called for each blocking requirement
  // before the press ends.
  bool blocked = false;
  for (const Classes::GameModeRequirement& requirement : requirements) {
    if (!Blocks(requirement)) continue;
    ShowConnectionFailed();
    blocked = true;
  }
  if (blocked) return;
  if (modeInScene && !modeInScene(gameMode)) {
    return Guard::Warn("GameModeButton.OnClick",
                       "the mode " + std::string(::Enums::GameMode::ToString(gameMode)) + " is not in the scene");
  }
  if (gameMode == Mode::Main) {
    if (hideFirstPlayTutorial) {
      hideFirstPlayTutorial();
    } else {
      // Only a warning: Main still starts when there is no overlay to hide.
      Guard::Warn("GameModeButton.OnClick", "there is no tutorial overlay");
    }
  }
  GameManager* game = GameManager::Instance();
  if (game == nullptr) return Guard::Fail("GameModeButton.OnClick", "there is no game manager");
  game->GameModeRequest(gameMode);
}

void GameModeButton::OnPointerDownHasDisable() {
  for (const Classes::GameModeRequirement& requirement : requirements) {
    if (!Blocks(requirement)) continue;
    ShowConnectionFailed();
    // The first blocking requirement ends the press, so the connection notice takes the place of
    // the unlock text and its animations.
    return;
  }
  // A mode without an unlock level keeps the text it has, and the animations below still play.
  if (const std::optional<int> unlockLevel = UnlockLevel(gameMode)) {
    if (Engine::UI::Text* text = requirementText.Get()) text->SetText(LevelRequirementText(*unlockLevel));
  }
  PlayTogether(*this, requirementAnimations);
}

}  // namespace Fenra
