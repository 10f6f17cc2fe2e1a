#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/race/race_module.h"
#include "game/data/race/rewards.h"
#include "game/data/race/room_data.h"
#include "game/ui/button_manager.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
namespace Animation {
class UIAnimation;
}
}  // namespace Fenra::UI

namespace Fenra::UI::Modules {

class RivaZezEruverezurPlayer;

// The client side of the race: the player's current room, the race screen with its join, race,
// complete and time-out pages, the one-second race timer, the upload of perfect answers and the
// rewards. A component of the main scene, not a screen itself; its pages are UI elements and its
// rows RivaZezEruverezurPlayer widgets. The menus reach it through RaceModule.
//
// Server and network failures never escape an operation: each maps them to its failure value
// (none or false, logged). The claims pay as soon as the server has taken the result: the
// leaderboard write of the popularity points that follows is best-effort and only logged. While a
// claim waits on the server, a scope guard owns the loading overlay and the module's back-key
// block, so both are given back however the claim ends.
//
// Initialize runs once, when the game-server client first becomes active (the login at start-up),
// or at Start when it is active already. Single instance (first wins).
class RivaZezEruverezur final : public SingletonBehaviour<RivaZezEruverezur, SingleInstanceRule::FirstWins>,
                                public RaceModule {
 public:
  RivaZezEruverezur();
  static RivaZezEruverezur* Instance() { return instance; }

  // ---- State ----
  // The current room; none after a failed read or join (no race under way).
  std::optional<RoomData> roomData = RoomData::Empty();
  Rewards rewards;
  int coinReward = 0;
  int popularityReward = 0;
  bool canClickPlay = true;
  bool hasClickClaim = false;

  // ---- Prefab set-up ----
  Engine::WeakRef<UIElement> joinPage;
  Engine::WeakRef<UIElement> racePage;
  Engine::WeakRef<UIElement> completePage;
  Engine::WeakRef<UIElement> timeOutPage;
  std::vector<Engine::WeakRef<Engine::UI::Text>> timerTexts;
  std::vector<Engine::WeakRef<Engine::UI::Text>> coinRewardTexts;
  std::vector<Engine::WeakRef<Engine::UI::Text>> popularityRewardTexts;
  std::vector<Engine::WeakRef<Engine::UI::RectTransform>> clockPins;
  // Top to bottom, one per seat.
  std::vector<Engine::WeakRef<RivaZezEruverezurPlayer>> players;
  Engine::WeakRef<Engine::UI::Text> joinMaxScoreText;
  Engine::WeakRef<Engine::UI::Text> raceMaxScoreText;
  Engine::WeakRef<Engine::UI::Text> completeHeaderText;
  Engine::WeakRef<Engine::UI::Text> completeRankText;
  Engine::WeakRef<Engine::UI::Text> completeCoinRewardText;
  Engine::WeakRef<Engine::UI::Text> completePopularityRewardText;
  Engine::WeakRef<Engine::UI::Text> completedRewardedCountText;
  Engine::WeakRef<Engine::UI::Text> timeOutHeaderText;
  Engine::WeakRef<Engine::UI::Text> timeOutRankText;
  Engine::WeakRef<Engine::Node> completeBadgesParent;
  Engine::WeakRef<Engine::Node> completeClaimButton;
  Engine::WeakRef<Engine::Node> completeRewardedClaimButton;
  Engine::WeakRef<Engine::Node> completeCoinParent;
  Engine::WeakRef<Engine::Node> completePopularityParent;
  Engine::WeakRef<Engine::Node> timeOutOkButton;
  std::vector<Engine::WeakRef<Engine::Node>> completeBadges;
  std::vector<Engine::WeakRef<Engine::Node>> timeOutRankBadges;
  Engine::Vector2 completeBadgeStartPosition{0, 0};
  Engine::Vector2 completeBadgeEndPosition{0, 0};
  using AnimationRef = Engine::WeakRef<Animation::UIAnimation>;
  AnimationRef joinButtonClickAnimation;
  AnimationRef completeHeaderShowAnimation;
  AnimationRef completeRankShowAnimation;
  AnimationRef completeBadgesShowAnimation;
  AnimationRef completeBadgesPositionAnimation;
  AnimationRef completeBadgesHideAnimation;
  AnimationRef completeCoinShowAnimation;
  AnimationRef completeCoinPositionAnimation;
  AnimationRef completePopularityShowAnimation;
  AnimationRef completePopularityPositionAnimation;
  AnimationRef completeRewardedShowAnimation;
  AnimationRef completeClaimShowAnimation;
  AnimationRef completeClaimClickAnimation;
  AnimationRef completeRewardedClickAnimation;
  AnimationRef timeOutHeaderShowAnimation;
  AnimationRef timeOutOkButtonShowAnimation;
  AnimationRef timeOutOkButtonClickAnimation;

  // ---- Hooks into the main menu (set by the scene) ----
  // Every timer tick, with the current room (null for none): the race button's content.
  std::function<void(const RoomData*)> onRoomTick;
  // When the screen closes, started without waiting: the race button's show.
  std::function<Engine::Task<void>()> onScreenClosed;

  // ---- RaceModule ----
  const RoomData* CurrentRoom() const override { return roomData ? &*roomData : nullptr; }
  Engine::Task<void> Show() override;
  Engine::Task<bool> AddScore(int score, std::string uploadId) override;
  // The start-up's call after the game-server login: InitializeRoom, unless the module already
  // started it itself when the client became active.
  Engine::Task<void> Initialize() override;

  // Reads the room and starts the race timer; false when the client is inactive or the read
  // failed.
  Engine::Task<bool> InitializeRoom();

  // ---- Button actions ----
  void OnClickJoin();
  void OnClickPlay();
  void OnClickInfo() {}
  void OnClickClaim();
  void OnClickRewardedClaim();
  void OnClickTimeOutOK();
  void OnClickBack();
  void OnClickShowRewards();

  // ---- Steps ----
  Engine::Task<std::optional<RoomData>> GetRoom();
  Engine::Task<std::optional<RoomData>> JoinOrCreateRoom();
  // Posts the points to the popularity leaderboard; false (logged) for any failure.
  Engine::Task<bool> AddPopularity(int points);
  // Tells the server the result has been shown, for a valid room waiting for its claim.
  Engine::Task<bool> ShowResult();
  Engine::Task<void> ShowJoinPage();
  Engine::Task<void> ShowRacePage();
  Engine::Task<void> ShowCompletePage();
  Engine::Task<void> ShowTimeOut();
  Engine::Task<void> Hide();
  // The translated place name.
  std::string RankToString(int place) const;
  // One tick of the race timer (labels, pins, the end of the race, the race button).
  void TimerTick();

  // A room with a key other than empty and "new" and a parsed value.
  static bool IsValidRoom(const std::optional<RoomData>& room);
  // The status of the current room; READY for none or a room without parsed value.
  RoomStatus Status() const;
  // Whether the module holds the back key off.
  bool BlocksBackKey() const { return backKeyBlock_.Holds(); }
  // Whether the race timer runs.
  bool TimerRunning() const { return timerRunning_; }

 protected:
  void Start() override;

 private:
  class ClaimScope;
  enum class ClaimKind { Plain, Rewarded, TimeOut };

  Engine::Task<void> TimerRoutine();
  Engine::Task<void> RunJoin();
  Engine::Task<void> RunPlay();
  Engine::Task<void> RunClaim(ClaimKind kind);
  Engine::Task<void> RunBack();
  // The connection-failed notice, waited for until closed.
  Engine::Task<void> ShowConnectionFailed();
  void DisableBackKey();
  void EnableBackKey();
  void PushBack(void (RivaZezEruverezur::*action)());
  void RemoveBack(void (RivaZezEruverezur::*action)());
  std::string OwnUserId() const;
  void WriteTimers(double remainingSeconds, int duration);

  Events::ButtonManager::BackKeyBlock backKeyBlock_;
  Engine::Subscription clientStatus_;
  bool initializeStarted_ = false;
  bool timerRunning_ = false;
  bool joining_ = false;
  // Counts the race page's shows: a later show ends the wait of an earlier one.
  unsigned racePageRun_ = 0;
};

}  // namespace Fenra::UI::Modules
