#pragma once

#include "engine/date_time.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "engine/singleton_behaviour.h"
#include "platform/remote_config_service.h"

#include <atomic>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

namespace Fenra::GameMode::FastFame {
// The look of a FastFame word button: None 0, Correct 1, Wrong 2. Defined with the FastFame mode.
enum class WordButtonState;
}  // namespace Fenra::GameMode::FastFame

namespace Fenra {

// Every tunable number of the game, the placement gates of banners, interstitials, offers and the
// rating prompt, and the analytics senders.
//
// Each setting is a public field named as its remote key (RemoteConfigKeys), initialised with its
// built-in default; an offline run keeps these values for the whole run. Online, InitializeService
// assigns the built-in defaults, registers them with the remote-configuration service, fetches the
// remote values (never from a cache), activates them and copies them into the fields. Nothing is
// raised when new values arrive: readers see them at their next read. A remote value that does not
// fit its setting (not a number where one is wanted, an amount outside the setting's sane range:
// rewards and prices 0 to 1,000,000, counts and caps 0 to 10,000, seconds up to 30 days, switches 0
// or 1, levels 0 and up) is refused with a warning naming the key and the value, and the field
// keeps its value.
//
// Threads: the service's completions may arrive on any thread. Each only sets the atomic
// completion flag or posts the rest of its work to the main-thread queue; the fields, the gates
// and the senders are main-thread only.
//
// Single instance: the first one created becomes Instance(); a later one destroys its own node.
class RemoteConfigManager final : public SingletonBehaviour<RemoteConfigManager, SingleInstanceRule::FirstWins> {
 public:
  using Value = Platform::RemoteConfigService::Value;

  static RemoteConfigManager* Instance() { return instance; }

  // Raised on the main thread once the service reports itself available.
  Engine::Event<> onInitialize;

  int TicketInitialMax = 5;
  int TicketRefillTime = 300;  // seconds per ticket
  int BannerStartLevel = 0;
  int ForceToOnline = 1;
  int InterstitialCap = 60;  // seconds of play time between interstitials
  int InitialCoin = 100;
  int LevelEndFreeCoin = 5;
  int LevelEndRewardedCoin = 25;
  int DailyReward1 = 10;
  int DailyReward2 = 15;
  int DailyReward3 = 25;
  int ShopReturnRewardedCoin = 25;
  int BoosterInitialFreePcs = 3;
  int Delete_Booster_Appear = 2;
  std::string Delete_Booster_Price = "20,100,180";
  int FiftyFifty_Booster_Appear = 5;
  std::string FiftyFifty_Booster_Price = "40,200,360";
  int ExtraMove_Booster_Appear = 6;
  std::string ExtraMove_Booster_Price = "40,200,360";
  int Double_Booster_Appear = 8;
  std::string Double_Booster_Price = "50,250,450";
  int rewardedCapActive = 0;
  int InterstitialStart_level = 5;
  int RateUSAppear1_level = 4;
  int RateUSAppear2_level = 15;
  int RateUSAppear3_level = 25;
  int RemoveAddAppear_level = 7;
  int RemoveAddAppearFrequency_level = 7;
  std::string VipAvatarOrder = "0,1,2,3,4,5,6";
  int SpecialAvatarAppear_level = 10;
  int SpecialAvatarAppearFrequency_level = 5;
  int FastFameLevel = 10;
  int ZazirAvEziLevel = 15;
  // Places separated by "|", each coins and popularity separated by "/".
  std::string rfpRewards = "200/250|100/150|50/50|0/0|0/0";
  int rfpActive = 1;
  int rfpLevel = 10;
  int rfpDuration = 3600;
  int rfpMaxScore = 30;
  int rfpCooldown = 3600;
  int rfpLevelPeriod = 3;
  Engine::DateTime rfpStartTime = Engine::DateTime::Clamped(2024, 1, 1);
  Engine::DateTime rfpEndTime = Engine::DateTime::Clamped(2025, 1, 1);
  bool resumeAdEnabled = false;
  int resumeAdShowCap = 60;

  // The defaults registered with the service, built by InitializeService.
  std::map<std::string, Value> defaults;

  // Start-up, online only: assigns the built-in defaults, starts the service's dependency check and
  // completes in the first frame after the check has answered (before any remote value arrives).
  // The registration, fetch and activation go on by themselves. Never fails towards its caller:
  // every failure is logged and leaves the values as they were.
  Engine::Task<void> InitializeService();
  // Start-up progress: false from the start of InitializeService until its task may complete.
  bool InitializeCompleted() const { return initializeCompleted_->load(); }

  // The gates. Each reads the next Main level's index from the data store; without a data store or
  // a next level the answer is false (logged).
  bool CanShowBanner();
  bool CanShowRemoveAds();
  bool CanShowSpecialAvatar();
  // Books the interstitial itself: a true answer stores the play time as the last interstitial time.
  bool CanShowInterstitial();
  bool CanShowRate();

  // The analytics senders. "Level" events carry the next level of their list, four digits at least;
  // when that list has no next level they log an error and send nothing.
  void StartLevelEvent();
  void FinishLevelEvent(const std::string& condition);
  void UseBoosterEvent(ItemType type);
  void BuyBoosterEvent(ItemType type);
  void TotalHintRewardedEvent();
  void MainModeAnswerEvent(AnswerState state);
  void FastFameModeAnswerEvent(GameMode::FastFame::WordButtonState state);
  void FastFameContinueEvent();
  void FastFameProtectEvent();
  void TotalFastFameProtectRewardedEvent();
  void FastFameExitEvent(bool yes);
  void FastFamePlayEvent();
  void WOFPlayEvent();
  void WOFAnswerEvent(const std::string& groupID, bool correct);
  void ProfileRewardedAvatarEvent();
  void SpecialOfferRewardedAvatarEvent();
  void DailyRewardClaimEvent(bool rewarded);
  void TotalRewardedEvent();
  void InterstitialEvent();
  void TotalShopTicketRewardedEvent();
  void TotalShopReturnRewardedEvent();
  void TotalShopRewardedEvent();
  void RivaZezEruverezurDoubleClaim();
  void TotalLevelEndRewardedEvent();
  void OnRateEvent(int rate);

  // The level parameter's text: at least four digits, the sign in front (7 -> "0007").
  static std::string FormatLevel(int levelIndex);

 protected:
  // The registered instance's node survives scene loads.
  void OnSingletonAwake() override;

 private:
  using Continuation = void (RemoteConfigManager::*)(bool);

  void InitDefaultKeys();
  void StartDependencyCheck();
  void OnDependencyChecked(bool available);
  void InitializeRemoteConfig();
  void OnDefaultsRegistered(bool ok);
  void FetchDataAsync();
  void FetchComplete(bool ok);
  void OnActivated(bool ok);
  void InitRemoteKeys();
  void MarkCompleted() { initializeCompleted_->store(true); }
  // False (logged, start-up marked complete) when the service was uninstalled or replaced since
  // it reported itself available.
  bool ServiceStillInstalled();
  // A service completion that continues with `next` on the main thread, if this component still
  // lives then.
  Platform::RemoteConfigService::Completion ContinueOnMain(Continuation next);
  // Any thread.

  // The next level's index of a list; none (logged) when there is none.
  std::optional<int> NextLevelIndex(::Enums::GameMode::GameMode mode, const std::string& groupID) const;
  bool AppearGate(int appearLevel, int frequency) const;
  // The list's next level as text; none (logged as an error naming the event) when there is none.
  std::optional<std::string> LevelText(::Enums::GameMode::GameMode mode, const std::string& groupID,
                                       std::string_view event) const;
  // The two forms of a level event: the name with the level parameter, then the prefix followed by
  // the level text without parameters.
  void SendLevelPair(::Enums::GameMode::GameMode mode, std::string_view withParameter, std::string_view numberedPrefix);
  static void Send(std::string_view name);
  static void Send(std::string_view name, const std::string& levelText);

  // Shared with the service's completions, which may run on another thread after this component is
  // gone: whoever finishes last frees it.
  std::shared_ptr<std::atomic<bool>> initializeCompleted_ = std::make_shared<std::atomic<bool>>(false);
  // The service, once it reported itself available.
  Platform::RemoteConfigService* service_ = nullptr;
};

}  // namespace Fenra
