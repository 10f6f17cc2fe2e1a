/*
 * Runs a timed race against a server-held room and drives its join, race, complete and time-out
 * pages. Show reads the room and picks a page from its status: READY leads to the join page,
 * anything else to the race page, which plays the rows and then waits frame by frame. The
 * one-second timer flips the local status from PLAYING to WAIT_CLAIM, which ends that wait and
 * opens a result page. Button handlers are plain voids that start coroutines, with flags against
 * double taps. The shared state is roomData, replaced after server reads, so code that resumes
 * from a wait has to look at it again.
 */
#include "game/modes/race/rivazezeruverezur.h"

#include "engine/awaiters.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/enums.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/time_extensions.h"
#include "game/data/wallet.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/modes/race/rivazezeruverezur_player.h"
#include "game/modes/race/rivazezeruverezur_rules.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/loading_canvas.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/back_action.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"
#include "platform/device.h"

#include <exception>
#include <utility>

namespace Fenra::UI::Modules {
namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using Animation::UIAnimation;

// The operation name for log entries that belong to the module as a whole and not to one step.
constexpr const char* kOperation = "RivaZezEruverezur";
// The pause, in milliseconds, between the end of the badge hide animation and the appearance of
// the claim buttons.
constexpr double kBadgesHoldMs = 500;
// The reward table when there is no remote configuration (its built-in value).
constexpr const char* kDefaultRewards = "200/250|100/150|50/50|0/0|0/0";

// The task's value, or `failure` (logged) when it ends with an exception: no failure of a step
// escapes a race operation.
template <class T>
Engine::Task<T> Caught(Engine::Task<T> task, T failure, const char* operation) {
  // The value is awaited inside the try, so an exception from the task is rethrown here and
  // caught. C++ forbids co_await in a handler but not the plain logging done below, after which
  // control falls through to the failure return.
  try {
    T value = co_await task;
    co_return value;
  } catch (const std::exception& error) {
    Guard::Fail(operation, error.what());
  } catch (...) {
    Guard::Fail(operation, "failed");
  }
  co_return failure;
}

// The form for steps without a result. The caller resumes in the same way after success and
// failure, so it must not read anything into the step having returned.
Engine::Task<void> Caught(Engine::Task<void> task, const char* operation) {
  try {
    co_await task;
  } catch (const std::exception& error) {
    Guard::Fail(operation, error.what());
  } catch (...) {
    Guard::Fail(operation, "failed");
  }
}

// Plays the animation and waits for it; a missing one is passed at once.
Engine::Task<void> PlayAnimation(Engine::WeakRef<UIAnimation> animation) {
  return Caught(UIAnimation::PlayIfAlive(std::move(animation)), "RivaZezEruverezur.Animation");
}

// Starts the animation without waiting for it.
void StartAnimation(const Engine::WeakRef<UIAnimation>& animation) {
  if (UIAnimation* a = animation.Get()) a->PlayAsync();
}

// A page that no longer exists yields an already completed task, so callers can await the result
// without testing the reference first.
Engine::Task<void> ShowPage(const Engine::WeakRef<UIElement>& page) {
  UIElement* element = page.Get();
  if (element == nullptr) return Engine::CompletedTask();
  return Caught(element->Show(), "RivaZezEruverezur.ShowPage");
}

// A destroyed page counts as inactive. The race page's wait relies on this: it ends when the page
// is hidden and also when the page is gone.
bool PageActive(const Engine::WeakRef<UIElement>& page) {
  const UIElement* element = page.Get();
  return element != nullptr && element->IsActive();
}

void SetLabel(const Engine::WeakRef<Engine::UI::Text>& label, const std::string& text) {
  if (Engine::UI::Text* t = label.Get()) t->SetText(text);
}

// Shrinks the node to nothing while leaving it active, so it takes up its place on the page but
// can't be seen until something scales it up again.
void SetScaleZero(const Engine::WeakRef<Engine::Node>& node) {
  if (Engine::Node* n = node.Get()) Engine::UI::RectTransform::Of(n)->SetLocalScale({0, 0, 0});
}

void SetTextScaleZero(const Engine::WeakRef<Engine::UI::Text>& label) {
  if (Engine::UI::Text* t = label.Get()) Engine::UI::RectTransform::Of(t->GetNode())->SetLocalScale({0, 0, 0});
}

void MoveTo(const Engine::WeakRef<Engine::Node>& node, Engine::Vector2 position) {
  if (Engine::Node* n = node.Get()) Engine::UI::RectTransform::Of(n)->SetAnchoredPosition(position);
}

// Activates only the badge at the place (none for a place outside the list).
void ShowBadge(const std::vector<Engine::WeakRef<Engine::Node>>& badges, int place) {
  for (std::size_t i = 0; i < badges.size(); ++i) {
    // The index is cast to int so that a place of -1 stays negative and matches no badge. For
    // place 1 in a list of three, badge 1 is switched on and badges 0 and 2 are switched off.
    if (Engine::Node* badge = badges[i].Get()) badge->SetActive(static_cast<int>(i) == place);
  }
}

// The keys are the English sentences themselves, so without a localization manager the player
// still gets readable text.
std::string Translate(const std::string& key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts != nullptr ? texts->GetTranslatedText(key) : key;
}

std::string ReplaceStars(std::string text, const std::string& with) {
  // The search resumes behind the inserted text, so a replacement that itself contains a star is
  // not replaced again and the loop ends. With "10", "Make * perfect choices" becomes "Make 10
  // perfect choices". An empty replacement just removes the stars.
  for (std::size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + with.size())) {
    text.replace(at, 1, with);
  }
  return text;
}

int RemoteMaxScore() {
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  return remote != nullptr ? remote->rfpMaxScore : Database::GameServerManager::DefaultRfpMaxScore;
}

// Needs both a reachable network and an active game-server client. A missing device or server
// object counts as offline.
bool Online() {
  const Platform::Device* device = Platform::Device::Current();
  const auto* server = Database::GameServerManager::Instance();
  return device != nullptr && device->InternetReachable() && server != nullptr && server->clientActive;
}

void PlaySound(SoundType type) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(type);
}

}  // namespace

// Owns the loading overlay while an operation waits on the server: shown by Begin, hidden by End,
// and hidden (with the module's back-key block given back) when the operation ends any other way.
class RivaZezEruverezur::ClaimScope {
 public:
  explicit ClaimScope(RivaZezEruverezur* owner) : owner_(owner) {}
  ClaimScope(const ClaimScope&) = delete;
  ClaimScope& operator=(const ClaimScope&) = delete;
  // Does nothing after a normal End or when Begin was never called. A destructor can't await, so
  // the hide is started as a task on the loading canvas, which does not depend on the module still
  // being alive. The module is held weakly for the same reason: the coroutine may be torn down
  // after it.
  ~ClaimScope() {
    if (!shown_ || ended_) return;
    if (LoadingCanvas* loading = LoadingCanvas::Instance()) loading->StartTask(loading->Hide());
    if (RivaZezEruverezur* owner = owner_.Get()) owner->EnableBackKey();
  }

  Engine::Task<void> Begin() {
    // Set before the show is awaited, so an operation dropped while the overlay is still appearing
    // also gets it hidden.
    shown_ = true;
    LoadingCanvas* loading = LoadingCanvas::Instance();
    if (loading == nullptr) return Engine::CompletedTask();
    return Caught(loading->Show(), "LoadingCanvas.Show");
  }
  Engine::Task<void> End() {
    // Marks the scope as finished before the hide begins, so the destructor doesn't start a second
    // one. The back key is left as it is here: after a normal end, the operation itself decides
    // when to release it.
    ended_ = true;
    LoadingCanvas* loading = LoadingCanvas::Instance();
    if (loading == nullptr) return Engine::CompletedTask();
    return Caught(loading->Hide(), "LoadingCanvas.Hide");
  }

 private:
  Engine::WeakRef<RivaZezEruverezur> owner_;
  bool shown_ = false;
  bool ended_ = false;
};

RivaZezEruverezur::RivaZezEruverezur() {
  // An already registered race module keeps its place; this instance then doesn't become the one
  // reached through RaceModule.
  if (RaceModule::Current() == nullptr) RegisterAsCurrent();
}

void RivaZezEruverezur::Start() {
  const Engine::WeakRef<RivaZezEruverezur> self(this);
  // Subscribes before looking at the current state, so a client that becomes active between the
  // two steps isn't missed. The callback and the check below both test and set initializeStarted_,
  // so the room is initialized once whichever comes first. The weak reference keeps a late
  // callback from touching a destroyed module.
  clientStatus_ = Database::GameServerManager::onClientStatusChanged.Subscribe([self] {
    RivaZezEruverezur* module = self.Get();
    const auto* server = Database::GameServerManager::Instance();
    if (module == nullptr || module->initializeStarted_ || server == nullptr || !server->clientActive) return;
    module->initializeStarted_ = true;
    module->StartTask(module->InitializeRoom());
  });
  const auto* server = Database::GameServerManager::Instance();
  if (!initializeStarted_ && server != nullptr && server->clientActive) {
    initializeStarted_ = true;
    StartTask(InitializeRoom());
  }
}

// ---- Small helpers ----

bool RivaZezEruverezur::IsValidRoom(const std::optional<RoomData>& room) {
  return room.has_value() && !room->key.empty() && room->key != RoomData::NewRoomKey && room->valueClass.has_value();
}

// READY doubles as the answer for "no usable room", so callers that need a real room test
// IsValidRoom as well. Show uses the default directly: a room without a parsed value leads to the
// join page.
RoomStatus RivaZezEruverezur::Status() const {
  if (!roomData || !roomData->valueClass) return RoomStatus::READY;
  return static_cast<RoomStatus>(roomData->valueClass->status);
}

// Empty when there is no server object or no account yet. The result pages use it to find the
// player's own entry in the room.
std::string RivaZezEruverezur::OwnUserId() const {
  const auto* server = Database::GameServerManager::Instance();
  if (server == nullptr || !server->Account().has_value()) return {};
  return server->Account()->userId;
}

// Blocks don't nest: the module holds at most one, and a second call while it is held does
// nothing. A single EnableBackKey therefore undoes any number of earlier calls, which lets a page
// function block the key without knowing whether its caller already did.
void RivaZezEruverezur::DisableBackKey() {
  if (backKeyBlock_.Holds()) return;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) backKeyBlock_ = buttons->BlockBackKey();
}

void RivaZezEruverezur::EnableBackKey() { backKeyBlock_.Release(); }

// The action is identified by this module and the member function together. To take it off again,
// RemoveBack must be given the same function, as it builds its own BackAction from the pair.
void RivaZezEruverezur::PushBack(void (RivaZezEruverezur::*action)()) {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, action));
  }
}

void RivaZezEruverezur::RemoveBack(void (RivaZezEruverezur::*action)()) {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, action));
  }
}

std::string RivaZezEruverezur::RankToString(int place) const {
  return Translate(std::string(RaceRules::PlaceKey(place)));
}

// Updates every timer label and clock pin in the lists at once, whichever page they sit on. Zero
// and negative times show "00:00", so a race that has run over never shows a negative time.
void RivaZezEruverezur::WriteTimers(double remainingSeconds, int duration) {
  const std::string text =
      remainingSeconds <= 0
          ? std::string("00:00")
          : Extensions::Database::ExtensionMethods::ToDynamicTimeString(Engine::TimeSpan::FromSeconds(remainingSeconds));
  const float angle = RaceRules::ClockPinAngle(remainingSeconds, duration);
  for (const auto& label : timerTexts) SetLabel(label, text);
  for (const auto& pin : clockPins) {
    if (Engine::UI::RectTransform* rect = pin.Get()) rect->SetLocalEulerAngles({0, 0, angle});
  }
}

// ---- Server steps ----

Engine::Task<std::optional<RoomData>> RivaZezEruverezur::GetRoom() {
  auto* server = Database::GameServerManager::Instance();
  if (server == nullptr) co_return Guard::Fail("RivaZezEruverezur.GetRoom", "there is no game server", std::nullopt);
  Engine::Task<std::optional<RoomData>> read =
      Caught(server->GetTournamentRoom(), std::optional<RoomData>{}, "RivaZezEruverezur.GetRoom");
  std::optional<RoomData> room = co_await read;
  co_return room;
}

// Has the same contract as GetRoom: nothing is stored here, and an empty result means the join did
// not succeed.
Engine::Task<std::optional<RoomData>> RivaZezEruverezur::JoinOrCreateRoom() {
  auto* server = Database::GameServerManager::Instance();
  if (server == nullptr) {
    co_return Guard::Fail("RivaZezEruverezur.JoinOrCreateRoom", "there is no game server", std::nullopt);
  }
  Engine::Task<std::optional<RoomData>> join =
      Caught(server->JoinTournamentRoom(), std::optional<RoomData>{}, "RivaZezEruverezur.JoinOrCreateRoom");
  std::optional<RoomData> room = co_await join;
  co_return room;
}

Engine::Task<bool> RivaZezEruverezur::AddPopularity(int points) {
  Database::Database* store = Database::Database::Instance();
  if (store == nullptr) co_return Guard::Fail("RivaZezEruverezur.AddPopularity", "there is no data store", false);
  // The store can fail in two ways, by an error inside the Result and by an exception, and both
  // end as false. The value is read after Ok has been tested. A write that completes but reports
  // false is passed on as false too.
  try {
    Engine::Task<Database::Database::Result<bool>> write =
        store->UpdateLeaderboard(::Enums::GameMode::GameMode::Main, std::string(), points);
    const Database::Database::Result<bool> written = co_await write;
    if (!written.Ok()) {
      co_return Guard::Fail("RivaZezEruverezur.AddPopularity", written.Error().message, false);
    }
    co_return written.Value();
  } catch (const std::exception& error) {
    Guard::Fail("RivaZezEruverezur.AddPopularity", error.what());
  }
  co_return false;
}

Engine::Task<bool> RivaZezEruverezur::ShowResult() {
  // Claims depend on this status test. The status may have come from the server or from TimerTick,
  // which sets WAIT_CLAIM locally once the time is up.
  if (!IsValidRoom(roomData) || Status() != RoomStatus::WAIT_CLAIM) co_return false;
  auto* server = Database::GameServerManager::Instance();
  if (server == nullptr) co_return Guard::Fail("RivaZezEruverezur.ShowResult", "there is no game server", false);
  Engine::Task<bool> call =
      Caught(server->UpdateShowResultTournamentRoom(roomData->key), false, "RivaZezEruverezur.ShowResult");
  const bool done = co_await call;
  co_return done;
}

// ---- Called from outside ----

Engine::Task<void> RivaZezEruverezur::Initialize() {
  // Start or the client-status callback may have begun the work already. In that case this returns
  // at once, without waiting for their read to finish.
  if (initializeStarted_) co_return;
  Engine::Task<bool> initialized = InitializeRoom();
  co_await initialized;
}

Engine::Task<bool> RivaZezEruverezur::InitializeRoom() {
  const Engine::WeakRef<RivaZezEruverezur> self(this);
  initializeStarted_ = true;
  const auto* server = Database::GameServerManager::Instance();
  if (server == nullptr || !server->clientActive) {
    // Clearing the key makes IsValidRoom false, so scores and claims for the old room are refused.
    if (roomData) roomData->key.clear();
    co_return false;
  }
  Engine::Task<std::optional<RoomData>> read = GetRoom();
  std::optional<RoomData> room = co_await read;
  if (!self) co_return false;
  roomData = std::move(room);
  // The timer is started once and also after a failed read. With no room it still ticks and
  // reports null to onRoomTick, and it picks up a room that a later read or join stores.
  if (!timerRunning_) {
    timerRunning_ = true;
    StartTask(TimerRoutine());
  }
  co_return roomData.has_value();
}

Engine::Task<bool> RivaZezEruverezur::AddScore(int score, std::string uploadId) {
  const Engine::WeakRef<RivaZezEruverezur> self(this);
  // Scores count while the race runs. Once TimerTick has moved the room to WAIT_CLAIM, further
  // uploads are turned down here without a server call.
  if (!IsValidRoom(roomData) || Status() != RoomStatus::PLAYING) co_return false;
  if (score < 0) co_return Guard::Warn("RivaZezEruverezur.AddScore", "a negative score is not sent", false);
  auto* server = Database::GameServerManager::Instance();
  if (server == nullptr) co_return Guard::Fail("RivaZezEruverezur.AddScore", "there is no game server", false);
  Engine::Task<bool> upload =
      Caught(server->AddScoreTournamentRoom(score, roomData->key, std::move(uploadId)), false, "RivaZezEruverezur.AddScore");
  const bool taken = co_await upload;
  if (!self) co_return taken;
  // Reads the room again after an accepted score so that roomData holds the server's view of it.
  // The return value reports the upload alone: it stays true when this second read fails, though
  // roomData is then empty, and also when the module is gone by then.
  if (taken) {
    Engine::Task<std::optional<RoomData>> read = GetRoom();
    std::optional<RoomData> room = co_await read;
    if (!self) co_return taken;
    roomData = std::move(room);
  }
  co_return taken;
}

Engine::Task<void> RivaZezEruverezur::Show() {
  const Engine::WeakRef<RivaZezEruverezur> self(this);
  PrefsHelper::SetRFPHasPlay(true);
  // Switches the page nodes off directly instead of awaiting Hide, so whatever was left open from
  // an earlier visit is gone before the new page is chosen.
  for (const auto* page : {&joinPage, &racePage, &completePage, &timeOutPage}) {
    if (UIElement* element = page->Get()) element->GetNode()->SetActive(false);
  }
  const std::string target = ReplaceStars(Translate("Make * perfect choices to finish the race in 1st place!"),
                                          std::to_string(RemoteMaxScore()));
  SetLabel(joinMaxScoreText, target);
  SetLabel(raceMaxScoreText, target);
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  rewards.Initialize(remote != nullptr ? remote->rfpRewards : std::string(kDefaultRewards));
  // Opened again while open: one close action is enough.
  RemoveBack(&RivaZezEruverezur::OnClickBack);
  PushBack(&RivaZezEruverezur::OnClickBack);

  {
    // The inner block bounds the overlay's life. Each early return inside it destroys the scope,
    // which hides the overlay; on the normal path End has finished hiding it before a page or
    // notice appears.
    ClaimScope loading(this);
    Engine::Task<void> shown = loading.Begin();
    co_await shown;
    if (!self) co_return;
    Engine::Task<std::optional<RoomData>> read = GetRoom();
    std::optional<RoomData> room = co_await read;
    if (!self) co_return;
    roomData = std::move(room);
    Engine::Task<void> hidden = loading.End();
    co_await hidden;
    if (!self) co_return;
  }

  if (!roomData) {
    Engine::Task<void> notice = ShowConnectionFailed();
    co_await notice;
    if (!self) co_return;
    OnClickBack();
    co_return;
  }
  if (Status() != RoomStatus::READY) {
    // Started and not awaited, because ShowRacePage lasts until the race ends or its page closes.
    // Callers of Show would otherwise wait that long.
    StartTask(ShowRacePage());
    co_return;
  }
  Engine::Task<void> join = ShowJoinPage();
  co_await join;
}

// ---- Pages ----

Engine::Task<void> RivaZezEruverezur::ShowJoinPage() {
  DisableBackKey();
  // Place 0 is first place, so the join page advertises the top prize.
  const std::string coins = std::to_string(RaceRules::CoinReward(rewards, 0));
  const std::string points = std::to_string(RaceRules::PopularityReward(rewards, 0));
  for (const auto& label : coinRewardTexts) SetLabel(label, coins);
  for (const auto& label : popularityRewardTexts) SetLabel(label, points);
  const int duration = roomData && roomData->valueClass ? roomData->valueClass->duration : 0;
  // Passing the duration as the remaining time draws an unstarted clock with the full time.
  // Without a parsed room both are 0 and the labels read "00:00".
  WriteTimers(duration, duration);
  Engine::Task<void> shown = ShowPage(joinPage);
  co_await shown;
  EnableBackKey();
}

Engine::Task<void> RivaZezEruverezur::ShowRacePage() {
  canClickPlay = false;
  DisableBackKey();
  const unsigned run = ++racePageRun_;
  if (!roomData || !roomData->valueClass) {
    EnableBackKey();
    co_return;
  }
  RoomValue& room = *roomData->valueClass;
  // The room's own target takes precedence; the remote value fills in when the room has none,
  // meaning zero or less.
  const int maxScore = room.maxScore > 0 ? room.maxScore : RemoteMaxScore();
  const std::vector<RaceRules::RowData> rows = RaceRules::RaceRows(room, rewards);
  for (std::size_t i = 0; i < players.size(); ++i) {
    RivaZezEruverezurPlayer* row = players[i].Get();
    if (row == nullptr) continue;
    // Seats beyond the room's players are initialized with a null player and no rewards, so a row
    // doesn't keep the data of a previous race. With three players and five rows, the last two are
    // cleared this way. The later loop skips them by their null player.
    Engine::Task<void> filled = i < rows.size()
                                    ? row->Initialize(rows[i].player, rows[i].coinReward, rows[i].popularityReward, maxScore)
                                    : row->Initialize(nullptr, 0, 0, maxScore);
    co_await filled;
  }
  // The room is looked up again because it may have been replaced or emptied while the rows were
  // being filled.
  if (const RoomValue* current = roomData && roomData->valueClass ? &*roomData->valueClass : nullptr) {
    WriteTimers(roomData->TimeLeft().TotalSeconds(), current->duration);
  }
  Engine::Task<void> shown = ShowPage(racePage);
  co_await shown;
  EnableBackKey();

  RivaZezEruverezurPlayer* own = nullptr;
  for (const auto& ref : players) {
    RivaZezEruverezurPlayer* row = ref.Get();
    if (row == nullptr || row->player == nullptr) continue;
    if (row->IsOwnRow()) {
      own = row;
    } else {
      // The other rows animate side by side without being waited for. The player's own row is
      // awaited below, so the rewards and the play button come after it has reached its place.
      row->StartTask(row->PlayPointAnimation(false));
    }
  }
  if (own != nullptr) {
    Engine::Task<void> moved = Caught(own->PlayPointAnimation(true), "RivaZezEruverezurPlayer.PlayPointAnimation");
    co_await moved;
  }
  OnClickShowRewards();
  canClickPlay = true;

  // Polls once a frame. The usual end is TimerTick setting WAIT_CLAIM, but closing the page,
  // losing the room or a newer show of this page also stops it. A room that is already WAIT_CLAIM
  // on opening skips the loop and goes straight to its result.
  while (run == racePageRun_ && PageActive(racePage) && IsValidRoom(roomData) && Status() == RoomStatus::PLAYING) {
    co_await Engine::NextFrame();
  }
  // The conditions are tested again because the loop has several ways to end, and just one of them
  // may open the result: this run is the latest, its page is still up and the race is over.
  if (run == racePageRun_ && IsValidRoom(roomData) && Status() == RoomStatus::WAIT_CLAIM && PageActive(racePage)) {
    Engine::Task<void> complete = ShowCompletePage();
    co_await complete;
  }
}

Engine::Task<void> RivaZezEruverezur::ShowCompletePage() {
  canClickPlay = false;
  PrefsHelper::SetRFPHasPlay(false);
  int rfpLevelPeriod = 3;
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance()) rfpLevelPeriod = remote->rfpLevelPeriod;
  int nextLevelIndex = 0;
  if (const Database::Database* store = Database::Database::Instance()) {
    if (const auto next = store->NextLevel(::Enums::GameMode::GameMode::Main, std::string())) {
      nextLevelIndex = next->levelIndex;
    }
  }
  // Stored for a win and a time-out alike, as it comes before the two part. With next level 12 and
  // a period of 3 the value is 15; without a data store the level counts as 0, which gives 3.
  PrefsHelper::SetRfpLevel(nextLevelIndex + rfpLevelPeriod);

  if (!roomData || !roomData->valueClass) co_return;
  const std::shared_ptr<Player> mine = roomData->valueClass->MyPlayerData(OwnUserId());
  if (mine == nullptr) {
    Guard::Fail("RivaZezEruverezur.ShowCompletePage", "the player is not in the room");
    EnableBackKey();
    co_return;
  }
  // The player fell short of the target when time ran out, for example 7 of 10, so the time-out
  // page takes over and no reward is worked out. Reaching the target exactly counts as finishing.
  if (mine->score < roomData->valueClass->maxScore) {
    Engine::Task<void> timeOut = ShowTimeOut();
    co_await timeOut;
    co_return;
  }

  // From here the page is left through a claim. The plain back action is taken off and the key is
  // blocked until the animations have ended and OnClickClaim is in its place.
  RemoveBack(&RivaZezEruverezur::OnClickBack);
  DisableBackKey();
  SetTextScaleZero(completeHeaderText);
  SetTextScaleZero(completeRankText);
  for (const auto* node : {&completeBadgesParent, &completeCoinParent, &completePopularityParent, &completeClaimButton,
                           &completeRewardedClaimButton}) {
    SetScaleZero(*node);
  }
  const int place = mine->rank;
  // Kept in members because RunClaim pays these same amounts later, so the labels and the payment
  // agree.
  coinReward = RaceRules::CoinReward(rewards, place);
  popularityReward = RaceRules::PopularityReward(rewards, place);
  SetLabel(completeCoinRewardText, std::to_string(coinReward));
  SetLabel(completePopularityRewardText, std::to_string(popularityReward));
  // The rewarded claim doubles the coins alone: 200 coins show as 400 here, while the popularity
  // points stay the same for both claims.
  SetLabel(completedRewardedCountText, std::to_string(2 * coinReward));
  SetLabel(completeRankText, ReplaceStars(Translate("You've finished *!"), RankToString(place)));
  SetLabel(completeHeaderText, Translate("Congratulations!"));
  // The badges begin at the start position, while the coin and popularity groups begin at the spot
  // the badges move to. The position animations later spread them from there.
  MoveTo(completeBadgesParent, completeBadgeStartPosition);
  MoveTo(completePopularityParent, completeBadgeEndPosition);
  MoveTo(completeCoinParent, completeBadgeEndPosition);
  ShowBadge(completeBadges, place);

  Engine::Task<void> shown = ShowPage(completePage);
  co_await shown;
  Engine::Task<void> header = PlayAnimation(completeHeaderShowAnimation);
  co_await header;
  // Started without waiting, so the badges appear together with the rank text. The awaited
  // animation of each such pair sets the pace for the next step.
  StartAnimation(completeBadgesShowAnimation);
  PlaySound(SoundType::SFX_UI_RFP_WIN);
  Engine::Task<void> rank = PlayAnimation(completeRankShowAnimation);
  co_await rank;
  Engine::Task<void> badges = PlayAnimation(completeBadgesPositionAnimation);
  co_await badges;
  PlaySound(SoundType::SFX_UI_RFP_REWARD_APPEAR);
  StartAnimation(completeCoinShowAnimation);
  Engine::Task<void> popularity = PlayAnimation(completePopularityShowAnimation);
  co_await popularity;
  StartAnimation(completeCoinPositionAnimation);
  Engine::Task<void> popularityPosition = PlayAnimation(completePopularityPositionAnimation);
  co_await popularityPosition;
  Engine::Task<void> badgesHidden = PlayAnimation(completeBadgesHideAnimation);
  co_await badgesHidden;
  co_await Engine::DelayMs(kBadgesHoldMs);
  // Re-arms the claims just before their buttons appear. Until then the flag left by an earlier
  // claim may still be set, which makes OnClickClaim and OnClickRewardedClaim ignore taps.
  hasClickClaim = false;
  Engine::Task<void> rewarded = PlayAnimation(completeRewardedShowAnimation);
  co_await rewarded;
  Engine::Task<void> claim = PlayAnimation(completeClaimShowAnimation);
  co_await claim;
  EnableBackKey();
  // The back key now acts as the plain claim, so leaving this way still pays the reward.
  PushBack(&RivaZezEruverezur::OnClickClaim);
}

Engine::Task<void> RivaZezEruverezur::ShowTimeOut() {
  PrefsHelper::SetRFPHasPlay(false);
  RemoveBack(&RivaZezEruverezur::OnClickBack);
  DisableBackKey();
  SetTextScaleZero(timeOutHeaderText);
  SetScaleZero(timeOutOkButton);
  const std::shared_ptr<Player> mine =
      roomData && roomData->valueClass ? roomData->valueClass->MyPlayerData(OwnUserId()) : nullptr;
  // When the player isn't found in the room the place is -1, which leaves every rank badge
  // switched off.
  const int place = mine != nullptr ? mine->rank : -1;
  ShowBadge(timeOutRankBadges, place);
  SetLabel(timeOutRankText, ReplaceStars(Translate("You've finished *!"), RankToString(place)));
  Engine::Task<void> shown = ShowPage(timeOutPage);
  co_await shown;
  hasClickClaim = false;
  StartAnimation(timeOutHeaderShowAnimation);
  Engine::Task<void> ok = PlayAnimation(timeOutOkButtonShowAnimation);
  co_await ok;
  // The back key does the same as the OK button. It is registered before the key is released, so
  // the first press already finds it.
  PushBack(&RivaZezEruverezur::OnClickTimeOutOK);
  EnableBackKey();
}

Engine::Task<void> RivaZezEruverezur::Hide() {
  if (onScreenClosed) {
    // Begins before the pages hide, so the menu's button can appear while the screen is still
    // closing.
    Engine::Task<void> buttonShown = onScreenClosed();
    StartTask(std::move(buttonShown));
  }
  // All four pages are tried because two can be up at once, for example the join page still fading
  // while the race page opens. PageActive has already ruled out a null page, so Get can be used
  // directly.
  for (const auto* page : {&joinPage, &completePage, &timeOutPage, &racePage}) {
    if (!PageActive(*page)) continue;
    Engine::Task<void> hidden = Caught(page->Get()->Hide(), "RivaZezEruverezur.Hide");
    co_await hidden;
  }
  // However the screen closed, it leaves the back key on.
  EnableBackKey();
  if (MainMenuCanvas* menu = MainMenuCanvas::Instance()) {
    Engine::Task<void> refreshed = Caught(menu->Refresh(), "MainMenuCanvas.Refresh");
    co_await refreshed;
  }
}

Engine::Task<void> RivaZezEruverezur::ShowConnectionFailed() {
  ConnectionFailedCanvas* notice = ConnectionFailedCanvas::Instance();
  if (notice == nullptr) {
    Guard::Warn(kOperation, "there is no connection-failed notice");
    co_return;
  }
  Engine::Task<void> closed = Caught(notice->Show(), "ConnectionFailedCanvas.Show");
  co_await closed;
}

// ---- Button actions ----

void RivaZezEruverezur::OnClickJoin() {
  // Further taps are ignored until RunJoin clears the flag, which keeps one join request in flight
  // at a time.
  if (joining_) return;
  joining_ = true;
  StartTask(RunJoin());
}

Engine::Task<void> RivaZezEruverezur::RunJoin() {
  // The cached count of perfect answers starts from zero for the new race. This happens before the
  // request, so it is reset even when the join then fails.
  Extensions::Database::ExtensionMethods::SetCacheCount(ItemType::PerfectAnswer, 0);
  Engine::Task<void> clicked = PlayAnimation(joinButtonClickAnimation);
  co_await clicked;
  {
    ClaimScope loading(this);
    Engine::Task<void> shown = loading.Begin();
    co_await shown;
    Engine::Task<std::optional<RoomData>> join = JoinOrCreateRoom();
    std::optional<RoomData> room = co_await join;
    roomData = std::move(room);
    Engine::Task<void> hidden = loading.End();
    co_await hidden;
  }
  // Released once the overlay is gone, on success and failure alike, so the player can try again.
  joining_ = false;
  if (roomData) {
    // The race page opens while the join page hides, with neither waiting for the other. RunJoin
    // itself ends here and doesn't last as long as the race.
    StartTask(ShowRacePage());
    if (UIElement* page = joinPage.Get()) StartTask(Caught(page->Hide(), "RivaZezEruverezur.OnClickJoin"));
    co_return;
  }
  Engine::Task<void> notice = ShowConnectionFailed();
  co_await notice;
  Engine::Task<void> back = RunBack();
  co_await back;
}

void RivaZezEruverezur::OnClickPlay() {
  if (!canClickPlay) return;
  // Tested before canClickPlay is cleared, so a tap without a connection shows the notice and
  // leaves the button usable.
  if (!Online()) {
    StartTask(ShowConnectionFailed());
    return;
  }
  canClickPlay = false;
  StartTask(RunPlay());
}

Engine::Task<void> RivaZezEruverezur::RunPlay() {
  RemoveBack(&RivaZezEruverezur::OnClickBack);
  PlaySound(SoundType::SFX_UI_Click_Level);
  // The screen is closed and the main menu refreshed before the game mode is requested, so the
  // level doesn't start underneath an open race page.
  Engine::Task<void> hidden = Hide();
  co_await hidden;
  if (GameManager* game = GameManager::Instance()) game->GameModeRequest(::Enums::GameMode::GameMode::Main);
}

void RivaZezEruverezur::OnClickClaim() {
  if (hasClickClaim) return;
  // Shared by the plain, rewarded and time-out claims: the first tap or back press wins and the
  // rest are ignored. It stays set after the claim until a result page resets it.
  hasClickClaim = true;
  StartTask(RunClaim(ClaimKind::Plain));
}

void RivaZezEruverezur::OnClickRewardedClaim() {
  if (hasClickClaim) return;
  hasClickClaim = true;
  StartTask(RunClaim(ClaimKind::Rewarded));
}

void RivaZezEruverezur::OnClickTimeOutOK() {
  if (hasClickClaim) return;
  hasClickClaim = true;
  StartTask(RunClaim(ClaimKind::TimeOut));
}

Engine::Task<void> RivaZezEruverezur::RunClaim(ClaimKind kind) {
  if (kind == ClaimKind::Rewarded) {
    Engine::Task<RewardedAdResult> ad =
        Caught(MyAdManager::ShowRewardedAdAsync(), RewardedAdResult::NotLoaded, "MyAdManager.ShowRewardedAdAsync");
    const RewardedAdResult result = co_await ad;
    // An ad that failed, was missing or was not watched to its reward pays nothing. The flag is
    // cleared and the page stays open, so the player can try again or take the plain claim.
    if (result != RewardedAdResult::Rewarded) {
      hasClickClaim = false;
      co_return;
    }
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) {
      remote->TotalShopRewardedEvent();
      remote->RivaZezEruverezurDoubleClaim();
    }
  }
  const AnimationRef click = kind == ClaimKind::Plain      ? completeClaimClickAnimation
                             : kind == ClaimKind::Rewarded ? completeRewardedClickAnimation
                                                           : timeOutOkButtonClickAnimation;
  Engine::Task<void> clicked = PlayAnimation(click);
  co_await clicked;

  bool done = false;
  {
    ClaimScope loading(this);
    Engine::Task<void> shown = loading.Begin();
    co_await shown;
    Engine::Task<bool> result = ShowResult();
    done = co_await result;
    if (done) {
      // The server has closed the result: the reward is paid now, whatever the steps after it do.
      const int coins = kind == ClaimKind::Plain ? coinReward : kind == ClaimKind::Rewarded ? 2 * coinReward : 0;
      if (kind != ClaimKind::TimeOut) {
        Database::Wallet::Wallet::AddCacheValue(ItemType::Coin, coins);
        Database::Wallet::Wallet::AddCacheValue(ItemType::PopularityPoint, popularityReward);
        // The wallet has been credited before this call, so a slow or failed leaderboard write
        // can't hold the reward back.
        Engine::Task<bool> posted = AddPopularity(popularityReward);
        const bool onBoard = co_await posted;
        if (!onBoard) {
          Guard::Warn("RivaZezEruverezur.OnClickClaim",
                      "the popularity points did not reach the leaderboard; the reward is paid all the same");
        }
      }
      if (kind == ClaimKind::Rewarded) {
        // The rewarded claim puts a fresh RoomData in place without asking the server. The other
        // two read the room again, and a failed read leaves none.
        roomData = RoomData{};
      } else {
        Engine::Task<std::optional<RoomData>> read = GetRoom();
        std::optional<RoomData> room = co_await read;
        roomData = std::move(room);
      }
    }
    Engine::Task<void> hidden = loading.End();
    co_await hidden;
  }
  // The server didn't take the result, so nothing was paid. The notice is waited for until closed,
  // and then the screen closes just as after a successful claim.
  if (!done) {
    Engine::Task<void> notice = ShowConnectionFailed();
    co_await notice;
  }
  Engine::Task<void> back = RunBack();
  co_await back;
}

void RivaZezEruverezur::OnClickBack() { StartTask(RunBack()); }

Engine::Task<void> RivaZezEruverezur::RunBack() {
  // Any page can lead here, so all three possible back actions are taken off without checking
  // which one is registered. One left behind would react to the back key after the screen has
  // closed.
  RemoveBack(&RivaZezEruverezur::OnClickClaim);
  RemoveBack(&RivaZezEruverezur::OnClickBack);
  RemoveBack(&RivaZezEruverezur::OnClickTimeOutOK);
  Engine::Task<void> hidden = Hide();
  co_await hidden;
}

void RivaZezEruverezur::OnClickShowRewards() {
  // Also called by ShowRacePage once the player's own row has moved. The row animations start
  // together and none is waited for.
  for (const auto& ref : players) {
    if (RivaZezEruverezurPlayer* row = ref.Get()) row->StartTask(row->PlayRewardsAnimation());
  }
}

// ---- Race timer ----

Engine::Task<void> RivaZezEruverezur::TimerRoutine() {
  for (;;) {
    // Ticks before the first wait, so labels and the menu hook are current as soon as the timer
    // starts.
    TimerTick();
    co_await Engine::WaitSeconds(1);
  }
}

void RivaZezEruverezur::TimerTick() {
  if (roomData && roomData->valueClass) {
    RoomValue& room = *roomData->valueClass;
    const double remaining = roomData->TimeLeft().TotalSeconds();
    switch (static_cast<RoomStatus>(room.status)) {
      case RoomStatus::WAIT_CLAIM: {
        // Replaces the time on every label and sets the pins upright. It is written again each
        // second, which also covers labels that a page has since set to a time.
        const std::string finish = Translate("Finish!");
        for (const auto& label : timerTexts) SetLabel(label, finish);
        for (const auto& pin : clockPins) {
          if (Engine::UI::RectTransform* rect = pin.Get()) rect->SetLocalEulerAngles({0, 0, 0});
        }
        break;
      }
      case RoomStatus::PLAYING:
        // The labels need the race page, but the check for the end of the race runs whatever is on
        // screen. With 0.4 seconds left a tick leaves the race running; the next, at about -0.6,
        // writes "00:00" and sets WAIT_CLAIM, and the one after that shows "Finish!".
        if (PageActive(racePage)) WriteTimers(remaining, room.duration);
        if (remaining <= 0) room.status = static_cast<int>(RoomStatus::WAIT_CLAIM);
        break;
      case RoomStatus::READY:
        break;
    }
  }
  // Comes last, so the hook sees a status changed in this same tick. The pointer refers to the
  // module's own room and is good for the duration of the call, as a later read replaces the
  // contents.
  if (onRoomTick) onRoomTick(CurrentRoom());
}

}  // namespace Fenra::UI::Modules
