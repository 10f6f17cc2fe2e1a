// The core headers name the game modes as Enums::GameMode from inside namespace Fenra, so they are
// included before the headers that bring in Fenra::Enums.
#include "game/core/constants.h"
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/game_server_manager.h"
#include "game/data/race/race_module.h"
#include "game/data/time_extensions.h"
// clang-format off
#include "game/menus/main_menu/rivazezeruverezur_button.h"
// clang-format on

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/ui/animation/animation_group.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/util/guard.h"
#include "platform/device.h"

#include <memory>

namespace Fenra {
namespace {

using UI::Modules::RoomData;
using AnimationGroup = UI::Animation::AnimationGroup::AnimationGroup;

// Hands the text itself to the warning as the fallback value, so without a localisation manager a
// label still gets the untranslated key instead of staying blank.
std::string Translated(const std::string& text) {
  const LocalizationManager* localization = LocalizationManager::Instance();
  if (localization == nullptr) {
    return Guard::Warn("RivaZezEruverezurButton.Translate", "there is no localisation manager", text);
  }
  return localization->GetTranslatedText(text);
}

// The level that taps and the idle animations depend on. Show tests the saved
// PrefsHelper::RfpLevel instead, so the button can be visible while this level is not yet reached;
// a tap then leads to the requirement bubble.
int RemoteRfpLevel() {
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance()) return remote->rfpLevel;
  return Constants::RemoteDefaults::rfpLevel;
}

// The next Main level has reached the level.
bool Reached(int level) { return GameModeButton::NextMainLevelIndex() >= level; }

void SetText(const Engine::WeakRef<Engine::UI::Text>& label, std::string text) {
  if (Engine::UI::Text* target = label.Get()) target->SetText(std::move(text));
}

void SetScale(Engine::Node* node, float scale) {
  if (node == nullptr) return;
  if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node)) rect->SetLocalScale({scale, scale, scale});
}

// The stop runs as a task of the owner and is not waited for, so SwitchAnimations can stop two
// animations and start a third within one call.
void StopPlaying(UI::Animation::UIAnimation* animation, Engine::Component& owner) {
  if (animation != nullptr && animation->IsPlaying()) owner.StartTask(animation->Stop());
}
// The IsPlaying check matters because UpdateContent comes round again and again: without it, each
// refresh would call Play on a loop that is already running.
void StartIdle(UI::Animation::UIAnimation* animation, Engine::Component& owner) {
  if (animation != nullptr && !animation->IsPlaying()) owner.StartTask(animation->Play());
}
void StopPlaying(AnimationGroup* group, Engine::Component& owner) {
  if (group != nullptr && group->isPlaying) owner.StartTask(group->Stop());
}
void StartIdle(AnimationGroup* group, Engine::Component& owner) {
  if (group != nullptr && !group->isPlaying) owner.StartTask(group->Play());
}

}  // namespace

// The room belongs to the race module. Callers ask again after each wait instead of keeping the
// pointer, since the current room may have changed meanwhile.
const RoomData* RivaZezEruverezurButton::RoomData() {
  const UI::Modules::RaceModule* race = UI::Modules::RaceModule::Current();
  return race != nullptr ? race->CurrentRoom() : nullptr;
}

::RoomStatus RivaZezEruverezurButton::StatusOf(const UI::Modules::RoomData* room) {
  // The tests run from left to right, so the key is read only from a real room. A room whose key
  // is NewRoomKey counts as READY even if it already carries a value.
  if (room == nullptr || room->key.empty() || room->key == RoomData::NewRoomKey || !room->valueClass.has_value()) {
    return ::RoomStatus::READY;
  }
  // The stored status is cast as it stands, so its numbers must agree with those of ::RoomStatus.
  return static_cast<::RoomStatus>(room->valueClass->status);
}

bool RivaZezEruverezurButton::EventRunning() {
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  if (remote == nullptr) return Guard::Warn("RivaZezEruverezurButton.Show", "there is no remote configuration", false);
  const Engine::DateTime now = Engine::LocalNow();
  // Both bounds are tested by negating "less than", which keeps the ends inside: for a window from
  // 10:00 to 12:00, 10:00 is not before the start and 12:00 is not after the end, so both count as
  // running.
  return remote->rfpActive != 0 && !(now < remote->rfpStartTime) && !(remote->rfpEndTime < now);
}

bool RivaZezEruverezurButton::Online() {
  const Platform::Device* device = Platform::Device::Current();
  const Database::GameServerManager* server = Database::GameServerManager::Instance();
  return device != nullptr && device->InternetReachable() && server != nullptr && server->clientActive;
}

Engine::Task<void> RivaZezEruverezurButton::Show() {
  Engine::Node* node = GetNode();
  // This test comes before the check for an already visible button, so calling Show again after
  // the event has ended also takes the button away.
  if (!EventRunning() || !Reached(PrefsHelper::RfpLevel())) {
    node->SetActive(false);
    co_return;
  }
  // A button that is already up keeps its state: repeated calls neither replay the entrance nor
  // open the race screen by themselves.
  if (node->ActiveSelf()) co_return;
  if (UI::Animation::UIAnimation* requirement = levelRequirementAnimation.Get()) {
    requirement->GetNode()->SetActive(false);
    SetScale(requirement->GetNode(), 0);
  }
  // The scale goes to zero before the node is activated, so the button is not seen at full size
  // while the first UpdateContent waits its frames. The activation must come before that call,
  // which does nothing on an inactive node.
  SetScale(node, 0);
  node->SetActive(true);
  const Engine::WeakRef<RivaZezEruverezurButton> self(this);
  Engine::Task<void> first = UpdateContent(RoomData());
  co_await first;
  // The button may be destroyed during any wait, so the weak reference is tested after each one
  // before a member is touched.
  if (!self) co_return;
  if (UI::Animation::UIAnimation* show = showAnimation.Get()) {
    Engine::Task<void> shown = show->Play();
    co_await shown;
    if (!self) co_return;
  } else {
    // Without a show animation nothing else would bring the scale back from zero.
    SetScale(node, 1);
  }
  // The entrance took time, so the room is fetched again and the texts are rewritten from its
  // present state.
  Engine::Task<void> second = UpdateContent(RoomData());
  co_await second;
  if (!self) co_return;
  const UI::Modules::RoomData* room = RoomData();
  // Started as a separate task, so Show completes without waiting for the race screen. It takes
  // the same path as a tap, including the online and level checks.
  if (!PrefsHelper::RFPHasPlay() && room != nullptr && room->key == RoomData::NewRoomKey) StartTask(OnClick());
}

Engine::Task<void> RivaZezEruverezurButton::UpdateContent(const UI::Modules::RoomData* room) {
  if (!GetNode()->ActiveInHierarchy()) co_return;
  // Two rooms are in play: the argument supplies only the time left, while status and place come
  // from the module's current room. A null argument falls back to the current room for the time as
  // well.
  const UI::Modules::RoomData* current = RoomData();
  const ::RoomStatus status = StatusOf(current);
  // The place counts from zero, and -1 means unknown. Rank 0 is written as "1" and lights the
  // first badge; with -1 the label keeps its earlier text and no badge shows.
  int rank = -1;
  if (status != ::RoomStatus::READY && current != nullptr && current->valueClass.has_value()) {
    // The room is the module's; the place is read from a copy of its value, which orders its own list.
    UI::Modules::RoomValue value = *current->valueClass;
    if (const std::shared_ptr<UI::Modules::Player> own = value.MyPlayerData()) rank = own->rank;
  }
  switch (status) {
    case ::RoomStatus::READY:
      SetText(timerText, Translated("Join"));
      break;
    case ::RoomStatus::PLAYING: {
      const UI::Modules::RoomData* timed = room != nullptr ? room : current;
      const Engine::TimeSpan left = timed != nullptr ? timed->TimeLeft() : Engine::TimeSpan();
      SetText(timerText, Extensions::Database::ExtensionMethods::ToDynamicTimeString(left));
      if (rank >= 0) SetText(rankText, std::to_string(rank + 1));
      break;
    }
    case ::RoomStatus::WAIT_CLAIM:
      SetText(timerText, Translated("COMPLETE"));
      if (rank >= 0) SetText(rankText, std::to_string(rank + 1));
      break;
  }
  if (Engine::Node* parent = rankParent.Get()) parent->SetActive(status != ::RoomStatus::READY);
  ShowPlace(status == ::RoomStatus::READY ? -1 : rank);

  const Engine::WeakRef<RivaZezEruverezurButton> self(this);
  for (int i = 0; i < 3; ++i) co_await Engine::NextFrame();
  while (self && showAnimation && showAnimation->IsPlaying()) co_await Engine::NextFrame();
  if (!self) co_return;
  // The status is read afresh because the room may have changed during the wait. Offline or below
  // the level, the animations stay as they are.
  if (Reached(RemoteRfpLevel()) && Online()) SwitchAnimations(StatusOf(RoomData()));
}

// Goes through all badges, so the previous place is switched off in the same pass. Rank 2 leaves
// only the third badge active; -1 matches no index and hides them all.
void RivaZezEruverezurButton::ShowPlace(int rank) {
  for (std::size_t place = 0; place < placeBadges.size(); ++place) {
    if (Engine::Node* badge = placeBadges[place].Get()) badge->SetActive(static_cast<int>(place) == rank);
  }
}

// Each status has one animation of its own. The other two are stopped first, so a change of status
// does not leave an old loop asked to run beside the new one.
void RivaZezEruverezurButton::SwitchAnimations(::RoomStatus status) {
  switch (status) {
    case ::RoomStatus::READY:
      StopPlaying(completedAnimation.Get(), *this);
      StopPlaying(loopAnimations.Get(), *this);
      StartIdle(readyAnimation.Get(), *this);
      break;
    case ::RoomStatus::PLAYING:
      StopPlaying(completedAnimation.Get(), *this);
      StopPlaying(readyAnimation.Get(), *this);
      StartIdle(loopAnimations.Get(), *this);
      break;
    case ::RoomStatus::WAIT_CLAIM:
      StopPlaying(readyAnimation.Get(), *this);
      StopPlaying(loopAnimations.Get(), *this);
      StartIdle(completedAnimation.Get(), *this);
      break;
  }
}

void RivaZezEruverezurButton::OnEnable() {
  const Engine::WeakRef<RivaZezEruverezurButton> self(this);
  // The callback holds a weak reference, so the subscription does not depend on the button staying
  // alive. OnDisable drops it and the next OnEnable makes a new one.
  languageChanged_ = PrefsHelper::onSelectedLanguageChanged.Subscribe([self] {
    if (RivaZezEruverezurButton* button = self.Get()) button->StartTask(button->UpdateContent(RoomData()));
  });
}

void RivaZezEruverezurButton::OnDisable() { languageChanged_.Reset(); }

Engine::Task<void> RivaZezEruverezurButton::OnClick() {
  // The flag is set before the first wait, so a second tap already finds it. RunClick has several
  // early exits; keeping the flag out here means each of them still ends with it cleared.
  if (clickRunning_) co_return;
  clickRunning_ = true;
  const Engine::WeakRef<RivaZezEruverezurButton> self(this);
  Engine::Task<void> click = RunClick();
  co_await click;
  if (self) clickRunning_ = false;
}

Engine::Task<void> RivaZezEruverezurButton::RunClick() {
  const Engine::WeakRef<RivaZezEruverezurButton> self(this);
  if (UI::Animation::UIAnimation* animation = onClickAnimation.Get()) {
    Engine::Task<void> played = animation->Play();
    co_await played;
    if (!self) co_return;
  }
  // Tested after the click animation, so the connection at that moment decides. It also comes
  // before the level test: an offline player below the level gets the notice, not the bubble.
  if (!Online()) {
    ConnectionFailedCanvas* notice = ConnectionFailedCanvas::Instance();
    if (notice == nullptr) co_return Guard::Warn("RivaZezEruverezurButton.OnClick", "there is no connection-failed notice");
    // Waiting for the notice keeps clickRunning_ set, so further taps are ignored until its Show
    // has completed.
    Engine::Task<void> closed = notice->Show();
    co_await closed;
    co_return;
  }
  const int level = RemoteRfpLevel();
  if (!Reached(level)) {
    UI::Animation::UIAnimation* requirement = levelRequirementAnimation.Get();
    if (requirement == nullptr) co_return;
    // The bubble has to be activated first, since Show and the prefab leave it inactive. The text
    // uses the same level value as the test above, so both name one level.
    requirement->GetNode()->SetActive(true);
    SetText(levelRequirementText, GameModeButton::LevelRequirementText(level));
    Engine::Task<void> played = requirement->Play();
    co_await played;
    co_return;
  }
  UI::Modules::RaceModule* race = UI::Modules::RaceModule::Current();
  if (race == nullptr) co_return Guard::Warn("RivaZezEruverezurButton.OnClick", "there is no race module");
  Engine::Task<void> shown = race->Show();
  co_await shown;
}

}  // namespace Fenra
