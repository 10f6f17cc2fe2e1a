/*
 * Brings the settings from built-in values to fetched ones, then uses them to gate ads and
 * prompts, and sends analytics events. Start-up is a chain: dependency check, registering
 * defaults, fetch, activation, and reading the keys, with each answer passed to the main thread
 * through ContinueOnMain. The Settings table drives both the built-in and the fetched assignment,
 * and Apply checks values in both cases. A shared completion flag ends the wait in
 * InitializeService as soon as the dependency check answers, so callers may run on built-in values
 * while the fetch is still under way. Gates and level events share NextLevelIndex and do nothing
 * when it finds no level.
 */
#include "game/core/remote_config_manager.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/node.h"
#include "game/core/analytics_events.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_keys.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/data/race/rewards.h"
#include "game/data/time_extensions.h"
#include "platform/analytics.h"
#include "platform/device.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

namespace Fenra {
namespace {

namespace Keys = RemoteConfigKeys;
namespace Events = AnalyticsEvents;
using Value = RemoteConfigManager::Value;
using Mode = ::Enums::GameMode::GameMode;

// How a setting takes part in start-up.
enum class Use {
  Assigned,        // registered with the service and assigned its built-in value
  Direct,          // assigned its built-in value but not registered
  RegisteredOnly,  // registered, never assigned (the field keeps its configured value)
};

// What a setting refuses besides values outside its range (they keep the current value, with a
// warning): a price text the data store cannot read, a race reward text of another form.
enum class Check { None, PriceText, RewardsText };

// The sane values of a number, or of each amount in a text. Anything outside keeps the current
// value, so a slip in the remote console cannot hand out a billion coins or stop tickets refilling.
struct Range {
  // Both ends are allowed values.
  std::int64_t min;
  std::int64_t max;
};
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// Equals 2,592,000 seconds, which fits easily in a 32-bit field.
constexpr std::int64_t kThirtyDays = 30 * 24 * 3600;
// Settings that are no number: the range is not used.
constexpr Range kAny{std::numeric_limits<std::int32_t>::min(), kInt32Max};
// Coins and points handed out, prices asked.
constexpr Range kAmount{0, 1'000'000};
// Item counts and caps, scores, and periods and frequencies counted in levels.
constexpr Range kCount{0, 10'000};
// A Main level index from which something shows: one beyond every level means never.
constexpr Range kLevel{0, kInt32Max};
// Zero is allowed here, so a cap or cooldown can be switched off; a setting that must not be zero
// needs a range of its own.
constexpr Range kSeconds{0, kThirtyDays};
// 0 off, 1 on.
constexpr Range kSwitch{0, 1};

using Field = std::variant<int RemoteConfigManager::*, std::string RemoteConfigManager::*,
                           Engine::DateTime RemoteConfigManager::*, bool RemoteConfigManager::*>;

// One row of the settings table. Rows are filled by position, so the member order matters, and
// members left out at the end take the defaults given here.
struct Setting {
  std::string_view key;
  // The field the value goes to; none for a key that is registered only (the iOS resume keys).
  std::optional<Field> field;
  // Numbers are written as doubles because AsNumber accepts a double or a text, and texts as
  // std::string so the variant holds the intended type.
  Value builtIn;
  Range range = kAny;
  Use use = Use::Assigned;
  Check check = Check::None;
};

// In the order of the settings: InitRemoteKeys reads the keys in this order.
const std::vector<Setting>& Settings() {
  using M = RemoteConfigManager;
  // Built once on the first call and never changed afterwards, so the returned reference stays
  // valid and each pass sees the same order.
  static const std::vector<Setting> settings = {
      {Keys::TicketInitialMax, &M::TicketInitialMax, 5.0, kCount},
      // A ticket that refills in no time divides by zero.
      {Keys::TicketRefillTime, &M::TicketRefillTime, 300.0, Range{1, kThirtyDays}},
      {Keys::BannerStartLevel, &M::BannerStartLevel, 0.0, kLevel},
      {Keys::ForceToOnline, &M::ForceToOnline, 1.0, kSwitch},
      {Keys::InterstitialCap, &M::InterstitialCap, 60.0, kSeconds},
      {Keys::InitialCoin, &M::InitialCoin, 100.0, kAmount},
      {Keys::LevelEndFreeCoin, &M::LevelEndFreeCoin, 5.0, kAmount},
      {Keys::LevelEndRewardedCoin, &M::LevelEndRewardedCoin, 25.0, kAmount},
      {Keys::DailyReward1, &M::DailyReward1, 10.0, kAmount},
      {Keys::DailyReward2, &M::DailyReward2, 15.0, kAmount},
      {Keys::DailyReward3, &M::DailyReward3, 25.0, kAmount},
      {Keys::ShopReturnRewardedCoin, &M::ShopReturnRewardedCoin, 25.0, kAmount},
      {Keys::BoosterInitialFreePcs, &M::BoosterInitialFreePcs, 3.0, kCount},
      {Keys::Delete_Booster_Appear, &M::Delete_Booster_Appear, 2.0, kLevel},
      {Keys::Delete_Booster_Price, &M::Delete_Booster_Price, std::string("20,100,180"), kAmount, Use::Assigned,
       Check::PriceText},
      {Keys::FiftyFifty_Booster_Appear, &M::FiftyFifty_Booster_Appear, 5.0, kLevel},
      {Keys::FiftyFifty_Booster_Price, &M::FiftyFifty_Booster_Price, std::string("40,200,360"), kAmount,
       Use::Assigned, Check::PriceText},
      {Keys::ExtraMove_Booster_Appear, &M::ExtraMove_Booster_Appear, 6.0, kLevel},
      {Keys::ExtraMove_Booster_Price, &M::ExtraMove_Booster_Price, std::string("40,200,360"), kAmount,
       Use::Assigned, Check::PriceText},
      {Keys::Double_Booster_Appear, &M::Double_Booster_Appear, 8.0, kLevel},
      {Keys::Double_Booster_Price, &M::Double_Booster_Price, std::string("50,250,450"), kAmount, Use::Assigned,
       Check::PriceText},
      {Keys::rewardedCapActive, &M::rewardedCapActive, 0.0, kSwitch},
      {Keys::InterstitialStart_level, &M::InterstitialStart_level, 5.0, kLevel},
      {Keys::RateUSAppear1_level, &M::RateUSAppear1_level, 4.0, kLevel},
      {Keys::RateUSAppear2_level, &M::RateUSAppear2_level, 15.0, kLevel},
      {Keys::RateUSAppear3_level, &M::RateUSAppear3_level, 25.0, kLevel},
      {Keys::RemoveAddAppear_level, &M::RemoveAddAppear_level, 7.0, kLevel},
      {Keys::RemoveAddAppearFrequency_level, &M::RemoveAddAppearFrequency_level, 7.0, kCount},
      {Keys::VipAvatarOrder, &M::VipAvatarOrder, std::string("0,1,2,3,4,5,6"), kAny, Use::Direct},
      {Keys::SpecialAvatarAppear_level, &M::SpecialAvatarAppear_level, 10.0, kLevel},
      {Keys::SpecialAvatarAppearFrequency_level, &M::SpecialAvatarAppearFrequency_level, 5.0, kCount},
      {Keys::FastFameLevel, &M::FastFameLevel, 10.0, kLevel, Use::Direct},
      {Keys::ZazirAvEziLevel, &M::ZazirAvEziLevel, 15.0, kLevel, Use::Direct},
      {Keys::rfpRewards, &M::rfpRewards, std::string("200/250|100/150|50/50|0/0|0/0"), kAmount, Use::Assigned,
       Check::RewardsText},
      {Keys::rfpActive, &M::rfpActive, 1.0, kSwitch},
      {Keys::rfpLevel, &M::rfpLevel, 10.0, kLevel},
      {Keys::rfpDuration, &M::rfpDuration, 3600.0, kSeconds},
      {Keys::rfpMaxScore, &M::rfpMaxScore, 30.0, kCount},
      {Keys::rfpCooldown, &M::rfpCooldown, 3600.0, kSeconds},
      {Keys::rfpLevelPeriod, &M::rfpLevelPeriod, 3.0, kCount},
      {Keys::rfpStartTime, &M::rfpStartTime, std::string("2024/1/1")},
      {Keys::rfpEndTime, &M::rfpEndTime, std::string("2025/1/1")},
      // This build never runs on iOS: the plain resume keys are the ones read.
      {Keys::resumeAdEnabled, &M::resumeAdEnabled, false, kAny, Use::RegisteredOnly},
      {Keys::ios_resumeAdEnabled, std::nullopt, false, kAny, Use::RegisteredOnly},
      {Keys::resumeAdShowCap, &M::resumeAdShowCap, 60.0, kSeconds, Use::RegisteredOnly},
      {Keys::ios_resumeAdShowCap, std::nullopt, 60.0, kSeconds, Use::RegisteredOnly},
  };
  return settings;
}

// Taking the value as 64 bits lets 32-bit amounts be compared with any bound without narrowing.
bool InRange(std::int64_t value, const Range& range) { return value >= range.min && value <= range.max; }

// Forms the end of a refusal message, for example "outside 0..10000" after "is " or "holds a price
// ".
std::string RangeText(const Range& range) { return fmt::format("outside {}..{}", range.min, range.max); }

// Quotes texts, so a log line shows the difference between the text "5" and the number 5, and an
// empty text stays visible.
std::string Describe(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return fmt::format("\"{}\"", v);
        } else {
          return fmt::format("{}", v);
        }
      },
      value);
}

// A number as the service hands it over: a double, or a text holding nothing but a number.
std::optional<double> AsNumber(const Value& value) {
  // A bool matches neither branch and yields nothing, so a switch value is refused by a number
  // field.
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* s = std::get_if<std::string>(&value); s != nullptr && !s->empty()) {
    double parsed = 0;
    // The parse ignores the locale and does not skip leading spaces, so the decimal sign is always
    // a point.
    const auto [end, error] = std::from_chars(s->data(), s->data() + s->size(), parsed);
    // The whole text must be used up: "300" gives 300, while "300s" stops before the "s" and is
    // refused.
    if (error == std::errc() && end == s->data() + s->size()) return parsed;
  }
  return std::nullopt;
}

// Stores the value into the setting's field; false (with a warning, the field unchanged) when the
// value does not fit the setting.
bool Apply(RemoteConfigManager& manager, const Setting& setting, const Value& value) {
  // A key without a field has nothing to store, which counts as success and logs nothing.
  if (!setting.field) return true;
  // Returns false after logging, so each check can leave with a single return and the field is
  // still untouched.
  const auto refuse = [&setting, &value](std::string_view why) {
    Engine::Log::Warning("RemoteConfigManager: {} = {} {}; the current value stays", setting.key, Describe(value), why);
    return false;
  };
  // The type of the member pointer in the row selects the conversion; the value's own type is
  // checked afterwards.
  if (const auto* intField = std::get_if<int RemoteConfigManager::*>(&*setting.field)) {
    const auto number = AsNumber(value);
    if (!number) return refuse("is not a number");
    // Truncated toward zero; NaN, infinities and anything outside 32 bits are refused.
    const double truncated = std::trunc(*number);
    // This test must come before the cast, since converting a double that does not fit in an int
    // is undefined behaviour.
    if (!std::isfinite(truncated) || truncated < -2147483648.0 || truncated > 2147483647.0) {
      return refuse("is not a 32-bit integer");
    }
    const int converted = static_cast<int>(truncated);
    // The range is tested after truncation. A TicketRefillTime of 0.9 becomes 0 and is refused by
    // the minimum of 1, while 59.9 for InterstitialCap is stored as 59.
    if (!InRange(converted, setting.range)) return refuse("is " + RangeText(setting.range));
    manager.*(*intField) = converted;
    return true;
  }
  if (const auto* boolField = std::get_if<bool RemoteConfigManager::*>(&*setting.field)) {
    // Only a real bool is accepted; the number 1 or the text "true" is refused. The row's range
    // plays no part here.
    const auto* flag = std::get_if<bool>(&value);
    if (flag == nullptr) return refuse("is not a switch");
    manager.*(*boolField) = *flag;
    return true;
  }
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr) return refuse("is not a text");
  if (const auto* textField = std::get_if<std::string RemoteConfigManager::*>(&*setting.field)) {
    if (setting.check == Check::PriceText) {
      // Parsing serves only as a check here; the field receives the original text further down.
      const auto price = Database::Database::ParseConsumablePrice(*text);
      if (!price) return refuse("is not three integers separated by \",\"");
      // The middle number is read by nothing.
      if (!InRange(price->price, setting.range) || !InRange(price->tenPrice, setting.range)) {
        return refuse("holds a price " + RangeText(setting.range));
      }
    }
    if (setting.check == Check::RewardsText) {
      const auto rewards = UI::Modules::Rewards::Parse(*text);
      if (!rewards) return refuse("is not places of coins and points (\"200/250|100/150\")");
      // One amount out of range refuses the whole text, so the field never holds a partly accepted
      // reward list. For "200/250|100/150" the coins 200 and 100 are tested first, then the points
      // 250 and 150.
      for (const std::vector<int>* amounts : {&rewards->coin, &rewards->popularity}) {
        for (const int amount : *amounts) {
          if (!InRange(amount, setting.range)) return refuse("holds an amount " + RangeText(setting.range));
        }
      }
    }
    // Stored exactly as received, once the checks chosen by the row have passed.
    manager.*(*textField) = *text;
    return true;
  }
  // A date text; a malformed one reads as the current time (and is logged by the reader).
  namespace Dates = ::Fenra::Extensions::Database::ExtensionMethods;
  // The date is the only alternative left at this point. A new type added to Field needs its own
  // branch above, or this get throws.
  const auto dateField = std::get<Engine::DateTime RemoteConfigManager::*>(*setting.field);
  manager.*dateField = Dates::ToDateTime(Dates::ToTimeData(*text));
  return true;
}

}  // namespace

// ---- Start-up ----

void RemoteConfigManager::OnSingletonAwake() { GetNode()->SetDontDestroyOnLoad(true); }

// Assigns the built-in values before contacting the service, so the fields are usable even if the
// service never delivers anything.
Engine::Task<void> RemoteConfigManager::InitializeService() {
  // The coroutine and its wait condition hold the flag through their own shared pointer, so
  // testing it does not depend on the manager still existing.
  std::shared_ptr<std::atomic<bool>> completed = initializeCompleted_;
  // Must be cleared before the check starts. Cleared later, it could wipe out an answer that had
  // already come, and the wait would not end.
  completed->store(false);
  InitDefaultKeys();
  StartDependencyCheck();
  std::function<bool()> isCompleted = [completed] { return completed->load(); };
  try {
    co_await Engine::WaitUntil(std::move(isCompleted));
  } catch (const std::exception& e) {
    // An exception from the wait is logged and goes no further, so the awaiting caller carries on
    // with the values held at that time.
    Engine::Log::Error("RemoteConfigManager.InitializeService: the wait for the service ended: {}", e.what());
  }
}

// Fills two things from one table: the defaults handed to the service and the manager's own
// fields. FastFameLevel goes only to its field, resumeAdShowCap only to the defaults, and
// TicketInitialMax to both.
void RemoteConfigManager::InitDefaultKeys() {
  // Emptied first because emplace keeps an entry that already exists.
  defaults.clear();
  for (const Setting& setting : Settings()) {
    if (setting.use != Use::Direct) defaults.emplace(std::string(setting.key), setting.builtIn);
    // Built-in values pass the same checks as fetched ones, so a built-in value outside its row's
    // range would be refused with a warning.
    if (setting.use != Use::RegisteredOnly) Apply(*this, setting, setting.builtIn);
  }
}

// Each way out must set the completion flag, either here or in the callback, because
// InitializeService waits for it.
void RemoteConfigManager::StartDependencyCheck() {
  Platform::RemoteConfigService* service = Platform::RemoteConfigService::Current();
  if (service == nullptr) {
    Engine::Log::Error("RemoteConfigManager: the remote configuration service failed to start: none is installed");
    MarkCompleted();
    return;
  }
  // The completion may run on a worker thread: it only sets the flag and posts the rest.
  Platform::RemoteConfigService::Completion then = ContinueOnMain(&RemoteConfigManager::OnDependencyChecked);
  // Captures the flag itself rather than the manager, since the answer may come after the manager
  // is gone. The flag is set whether or not the service is available, and it may be seen before
  // OnDependencyChecked has run.
  Platform::RemoteConfigService::Completion done = [then, completed = initializeCompleted_](bool available) {
    completed->store(true);
    then(available);
  };
  try {
    service->CheckDependencies(std::move(done));
  } catch (const std::exception& e) {
    Engine::Log::Error("RemoteConfigManager: the remote configuration service failed to start: {}", e.what());
    // A check that throws may never call its completion, so the wait is released here.
    MarkCompleted();
  }
}

// The flag was already set by the completion, so the early returns here leave nobody waiting.
void RemoteConfigManager::OnDependencyChecked(bool available) {
  if (!available) {
    Engine::Log::Error("RemoteConfigManager: the remote configuration service failed to start");
    return;
  }
  // Looked up again because this step runs later from the main-thread queue, and the installed
  // service may have changed since the check began.
  service_ = Platform::RemoteConfigService::Current();
  if (service_ == nullptr) {
    Engine::Log::Error("RemoteConfigManager: the remote configuration service went away during its start");
    return;
  }
  // Listeners run before the defaults are registered and before any fetch, so they still see the
  // built-in values. The next call checks the service again, which covers a listener that removes
  // it.
  onInitialize.Raise();
  InitializeRemoteConfig();
}

void RemoteConfigManager::InitializeRemoteConfig() {
  if (!ServiceStillInstalled()) return;
  try {
    service_->SetDefaults(defaults, ContinueOnMain(&RemoteConfigManager::OnDefaultsRegistered));
  } catch (const std::exception& e) {
    Engine::Log::Error("RemoteConfigManager: registering the defaults failed: {}", e.what());
    // A throw takes the same path as a reported failure, so the fetch is still tried.
    OnDefaultsRegistered(false);
  }
}

// Failed registration does not stop the chain, since fetched values can be applied without
// registered defaults.
void RemoteConfigManager::OnDefaultsRegistered(bool ok) {
  if (!ok) {
    Engine::Log::Warning("RemoteConfigManager: registering the defaults failed or was cancelled");
    MarkCompleted();
  }
  FetchDataAsync();
}

void RemoteConfigManager::FetchDataAsync() {
  if (!ServiceStillInstalled()) return;
  try {
    // A cache lifetime of 0: always a fresh fetch.
    service_->Fetch(0, ContinueOnMain(&RemoteConfigManager::FetchComplete));
  } catch (const std::exception& e) {
    Engine::Log::Error("RemoteConfigManager: the fetch failed: {}", e.what());
    MarkCompleted();
  }
}

// The argument is ignored; the service's own record of the last fetch decides whether to activate.
void RemoteConfigManager::FetchComplete(bool /*ok*/) {
  if (!ServiceStillInstalled()) return;
  if (!service_->LastFetchSucceeded()) {
    // The service has said why (an unreachable address, an unreadable document) or that it has no
    // source at all, which is no fault; this line only tells what follows.
    Engine::Log::Info("RemoteConfigManager: the fetch did not succeed; the current values stay");
    // The chain ends here without reading any key, so the fields keep what InitDefaultKeys or an
    // earlier run gave them.
    MarkCompleted();
    return;
  }
  try {
    service_->Activate(ContinueOnMain(&RemoteConfigManager::OnActivated));
  } catch (const std::exception& e) {
    Engine::Log::Error("RemoteConfigManager: activating the fetched values failed: {}", e.what());
    MarkCompleted();
  }
}

// Reads the keys even when activation reports a failure; each field then takes whatever value the
// service returns, if it passes the checks.
void RemoteConfigManager::OnActivated(bool ok) {
  MarkCompleted();
  if (!ServiceStillInstalled()) return;
  if (!ok) Engine::Log::Warning("RemoteConfigManager: activating the fetched values reported a failure");
  InitRemoteKeys();
}

// Handles each key on its own: one that throws, is missing or is refused keeps its field's value,
// and the loop goes on. Needs service_ to be set, which OnActivated checks just before the call.
void RemoteConfigManager::InitRemoteKeys() {
  for (const Setting& setting : Settings()) {
    // Skips the two iOS resume keys, which have no field to fill.
    if (!setting.field) continue;
    std::optional<Value> value;
    try {
      value = service_->GetValue(std::string(setting.key));
    } catch (const std::exception& e) {
      Engine::Log::Error("RemoteConfigManager: reading \"{}\" failed: {}", setting.key, e.what());
      continue;
    }
    if (!value) {
      Engine::Log::Error("RemoteConfigManager: the remote configuration holds no value for \"{}\"; it keeps its value",
                         setting.key);
      continue;
    }
    // The result can be ignored because Apply has already logged a refusal and left the field
    // alone.
    Apply(*this, setting, *value);
  }
}

// Called before each use of service_ in the chain, because the service can be replaced or removed
// between two queued steps. On a mismatch it drops the pointer and releases the waiter, so the
// caller only has to return.
bool RemoteConfigManager::ServiceStillInstalled() {
  if (service_ != nullptr && Platform::RemoteConfigService::Current() == service_) return true;
  Engine::Log::Error("RemoteConfigManager: the remote configuration service is no longer installed");
  service_ = nullptr;
  MarkCompleted();
  return false;
}

Platform::RemoteConfigService::Completion RemoteConfigManager::ContinueOnMain(Continuation next) {
  // This only reports the problem; the callback is still built and returned.
  if (Engine::Host::Current() == nullptr) {
    Engine::Log::Error("RemoteConfigManager: no scene host is running; a remote configuration step will be dropped");
  }
  // Keeps a weak reference, so a pending answer does not keep the manager alive. The main-thread
  // handle is taken now, while the callback itself may run on another thread.
  return [self = Engine::WeakRef<RemoteConfigManager>(this), next, main = Engine::MainThreadHandle()](bool ok) {
    // The service may answer on its own thread; nothing runs once the host has gone.
    main.Post([self, next, ok] {
      // The weak reference is resolved only when the posted step runs, so a manager destroyed in
      // the meantime makes the step do nothing.
      if (RemoteConfigManager* manager = self.Get()) (manager->*next)(ok);
    });
  };
}

// ---- Gates ----

std::optional<int> RemoteConfigManager::NextLevelIndex(Mode mode, const std::string& groupID) const {
  const Database::Database* database = Database::Database::Instance();
  // An empty result means the level is unknown and differs from index 0, so callers must test the
  // optional before its value.
  if (database == nullptr) {
    Engine::Log::Error("RemoteConfigManager: no data store to ask for the next level");
    return std::nullopt;
  }
  const auto next = database->NextLevel(mode, groupID);
  if (!next) {
    Engine::Log::Error("RemoteConfigManager: game mode {} group {} has no next level", ::Enums::GameMode::ToString(mode),
                       groupID);
    return std::nullopt;
  }
  return next->levelIndex;
}

// True at appearLevel and then at every frequency-th level after it. With appearLevel 10 and
// frequency 5 it opens at 10, 15 and 20; at 12 the distance is 2, which 5 does not divide, so it
// stays shut.
bool RemoteConfigManager::AppearGate(int appearLevel, int frequency) const {
  const auto next = NextLevelIndex(Mode::Main, "");
  if (!next) return false;
  // Widened before subtracting, so two distant 32-bit values cannot overflow.
  const std::int64_t distance = std::int64_t{*next} - appearLevel;
  if (distance < 0) return false;
  // Tested before the frequency, so a frequency of 0 still opens the gate once, at appearLevel
  // itself.
  if (distance == 0) return true;
  // Also keeps the remainder below from dividing by zero.
  if (frequency == 0) return false;
  // A negative frequency counts by its size. Widening comes before the negation because the lowest
  // 32-bit value has no positive 32-bit counterpart.
  const std::int64_t period = frequency < 0 ? -std::int64_t{frequency} : std::int64_t{frequency};
  return distance % period == 0;
}

bool RemoteConfigManager::CanShowBanner() {
  const auto next = NextLevelIndex(Mode::Main, "");
  if (!next) return false;
  // A RemoveAds count of exactly 1 hides the banner at every level.
  return ::Fenra::Extensions::Database::ExtensionMethods::Count(ItemType::RemoveAds) != 1 && *next >= BannerStartLevel;
}

// With the built-in values 7 and 7 this opens at level indexes 7, 14, 21 and so on.
bool RemoteConfigManager::CanShowRemoveAds() { return AppearGate(RemoveAddAppear_level, RemoveAddAppearFrequency_level); }

bool RemoteConfigManager::CanShowSpecialAvatar() {
  return AppearGate(SpecialAvatarAppear_level, SpecialAvatarAppearFrequency_level);
}

// Not a plain query: a true result also records the current play time as the last interstitial.
// Call it only when an ad is about to be shown, since a second call is then held back by
// InterstitialCap.
bool RemoteConfigManager::CanShowInterstitial() {
  const Platform::Device* device = Platform::Device::Current();
  if (device == nullptr) {
    Engine::Log::Debug("RemoteConfigManager.CanShowInterstitial: no device information; counted as offline");
    return false;
  }
  if (!device->InternetReachable()) return false;
  const auto next = NextLevelIndex(Mode::Main, "");
  if (!next || *next < InterstitialStart_level) return false;
  const int last = PrefsHelper::LastInterstitialTime();
  const int now = PrefsHelper::PlayTime();
  // A last time of 0 means none is recorded, so the cap does not apply. With a cap of 60 and a
  // last time of 100, play time 159 is refused and 160 passes.
  if (last != 0 && std::int64_t{now} - last < InterstitialCap) return false;
  // Stored only after all the tests have passed, so a refused request does not restart the waiting
  // time.
  PrefsHelper::SetLastInterstitialTime(now);
  return true;
}

bool RemoteConfigManager::CanShowRate() {
  const auto next = NextLevelIndex(Mode::Main, "");
  if (!next) return false;
  // Exact matches only: with the built-in values the prompt is due at 4, 15 and 25, and not at the
  // levels between.
  return *next == RateUSAppear1_level || *next == RateUSAppear2_level || *next == RateUSAppear3_level;
}

// ---- Analytics ----

std::string RemoteConfigManager::FormatLevel(int levelIndex) {
  // The sign is written apart from the padding, so -7 becomes "-0007" with four full digits.
  // Widening first keeps the negation in range for the lowest int.
  if (levelIndex < 0) return fmt::format("-{:04}", -std::int64_t{levelIndex});
  // Pads to at least four digits: 7 becomes "0007", while 12345 stays whole.
  return fmt::format("{:04}", levelIndex);
}

std::optional<std::string> RemoteConfigManager::LevelText(Mode mode, const std::string& groupID,
                                                          std::string_view event) const {
  // The event name serves only the log line; the text depends on the mode and group alone.
  const auto next = NextLevelIndex(mode, groupID);
  if (!next) {
    Engine::Log::Error("RemoteConfigManager: the analytics event {} was not sent: no next level", event);
    return std::nullopt;
  }
  return FormatLevel(*next);
}

// For events without a level. They need no data store and are dropped quietly when no analytics
// service is installed.
void RemoteConfigManager::Send(std::string_view name) {
  Platform::Analytics* analytics = Platform::Analytics::Current();
  if (analytics == nullptr) {
    Engine::Log::Debug("RemoteConfigManager: no analytics service; the event {} was dropped", name);
    return;
  }
  analytics->LogEvent(std::string(name));
}

void RemoteConfigManager::Send(std::string_view name, const std::string& levelText) {
  Platform::Analytics* analytics = Platform::Analytics::Current();
  if (analytics == nullptr) {
    Engine::Log::Debug("RemoteConfigManager: no analytics service; the event {} was dropped", name);
    return;
  }
  analytics->LogEvent(std::string(name), {{std::string(Events::LevelParameter), levelText}});
}

// Sends the same fact twice: once under a fixed name with the level as a parameter, once with the
// level built into the name. For index 12 the parameter is "0012" and the second name ends in
// "0012". The level is read once, so both events agree.
void RemoteConfigManager::SendLevelPair(Mode mode, std::string_view withParameter, std::string_view numberedPrefix) {
  const auto level = LevelText(mode, "", withParameter);
  if (!level) return;
  Send(withParameter, *level);
  Send(fmt::format("{}{}", numberedPrefix, *level));
}

void RemoteConfigManager::StartLevelEvent() { SendLevelPair(Mode::Main, Events::StartLevel, Events::StartLevelPrefix); }

// The condition becomes part of the event name, so each distinct text produces a separate event.
void RemoteConfigManager::FinishLevelEvent(const std::string& condition) {
  const std::string name = fmt::format("{}{}", Events::FinishLevelPrefix, condition);
  const auto level = LevelText(Mode::Main, "", name);
  if (level) Send(name, *level);
}

void RemoteConfigManager::UseBoosterEvent(ItemType type) {
  std::string_view name;
  switch (type) {
    case ItemType::Hint_Remove: name = Events::BoosterDelete; break;
    case ItemType::Hint_Double_Point: name = Events::BoosterDoublePoints; break;
    case ItemType::Hint_Extra_Move: name = Events::BoosterExtraMove; break;
    case ItemType::Hint_Fifty_Fifty: name = Events::BoosterFiftyFifty; break;
    // Item types other than these four boosters send nothing.
    default: return;
  }
  const auto level = LevelText(Mode::Main, "", name);
  if (level) Send(name, *level);
}

// A known booster sends its own event with the level, then the overall rewarded total and the hint
// total. Another item type skips the first but still counts in both totals; a missing level ends
// the call before any event.
void RemoteConfigManager::BuyBoosterEvent(ItemType type) {
  std::string_view name;
  switch (type) {
    case ItemType::Hint_Remove: name = Events::RewardedDelete; break;
    case ItemType::Hint_Double_Point: name = Events::RewardedDoublePoints; break;
    case ItemType::Hint_Extra_Move: name = Events::RewardedExtraMove; break;
    case ItemType::Hint_Fifty_Fifty: name = Events::RewardedFiftyFifty; break;
    default: break;
  }
  if (!name.empty()) {
    const auto level = LevelText(Mode::Main, "", name);
    if (!level) return;
    Send(name, *level);
  }
  TotalHintRewardedEvent();
}

// Sends the overall total itself, so a caller must not add TotalRewardedEvent or the reward is
// counted twice.
void RemoteConfigManager::TotalHintRewardedEvent() {
  TotalRewardedEvent();
  Send(Events::RewardedHint);
}

void RemoteConfigManager::MainModeAnswerEvent(AnswerState state) {
  std::string_view name;
  switch (state) {
    case AnswerState::Good: name = Events::LevelGoodAnswer; break;
    case AnswerState::Wrong: name = Events::BoosterWrongAnswer; break;
    case AnswerState::Perfect: name = Events::LevelPerfectAnswer; break;
    // Any other answer state is ignored without a log line.
    default: return;
  }
  const auto level = LevelText(Mode::Main, "", name);
  if (level) Send(name, *level);
}

void RemoteConfigManager::FastFameModeAnswerEvent(GameMode::FastFame::WordButtonState state) {
  // The state's numbers: None 0, Correct 1, Wrong 2.
  switch (static_cast<int>(state)) {
    case 1: SendLevelPair(Mode::FastFame, Events::FastFameRight, Events::FastFameRightPrefix); break;
    case 2: SendLevelPair(Mode::FastFame, Events::FastFameWrong, Events::FastFameWrongPrefix); break;
    default: break;
  }
}

void RemoteConfigManager::FastFameContinueEvent() {
  SendLevelPair(Mode::FastFame, Events::FastFameContinue, Events::FastFameContinuePrefix);
}

// Sends four events in order: the two level forms, the overall rewarded total and the protect
// total. Without a next level none of them goes out.
void RemoteConfigManager::FastFameProtectEvent() {
  const auto level = LevelText(Mode::FastFame, "", Events::FastFameProtect);
  if (!level) return;
  Send(Events::FastFameProtect, *level);
  Send(fmt::format("{}{}", Events::FastFameProtectPrefix, *level));
  TotalFastFameProtectRewardedEvent();
}

void RemoteConfigManager::TotalFastFameProtectRewardedEvent() {
  TotalRewardedEvent();
  Send(Events::FastFameProtectRewarded);
}

void RemoteConfigManager::FastFameExitEvent(bool yes) {
  if (yes) {
    SendLevelPair(Mode::FastFame, Events::FastFameExitYes, Events::FastFameExitYesPrefix);
  } else {
    SendLevelPair(Mode::FastFame, Events::FastFameExitNo, Events::FastFameExitNoPrefix);
  }
}

// Carries no level, so it goes out even when the next level cannot be determined.
void RemoteConfigManager::FastFamePlayEvent() { Send(Events::FastFamePlay); }

void RemoteConfigManager::WOFPlayEvent() { Send(Events::WheelPlay); }

// The group serves twice: it is written into the event name and it selects whose next level is
// sent. For group "3" the name is the prefix, then "3_", then the right or wrong ending.
void RemoteConfigManager::WOFAnswerEvent(const std::string& groupID, bool correct) {
  const std::string name =
      fmt::format("{}{}_{}", Events::WheelAnswerPrefix, groupID, correct ? Events::WheelRight : Events::WheelWrong);
  const auto level = LevelText(Mode::ZazirAvEzi, groupID, name);
  if (level) Send(name, *level);
}

void RemoteConfigManager::ProfileRewardedAvatarEvent() { Send(Events::ProfileRewardedAvatar); }

void RemoteConfigManager::SpecialOfferRewardedAvatarEvent() { Send(Events::SpecialOfferRewardedAvatar); }

// A plain claim sends one event and stays out of the rewarded total; a rewarded one sends the
// total first and then its own event.
void RemoteConfigManager::DailyRewardClaimEvent(bool rewarded) {
  if (!rewarded) {
    Send(Events::ClaimDailyGift);
    return;
  }
  TotalRewardedEvent();
  Send(Events::RewardedDailyGift);
}

// The shared total behind the specific rewarded events, which call it themselves just before
// sending their own name.
void RemoteConfigManager::TotalRewardedEvent() { Send(Events::RewardedTotal); }

void RemoteConfigManager::InterstitialEvent() { Send(Events::InterstitialTotal); }

void RemoteConfigManager::TotalShopTicketRewardedEvent() {
  TotalRewardedEvent();
  Send(Events::ShopTicketRewarded);
}

void RemoteConfigManager::TotalShopReturnRewardedEvent() {
  TotalRewardedEvent();
  Send(Events::ShopReturnRewarded);
}

// Separate from the ticket and return events above, which do not pass through here; each of the
// three adds one to the overall total.
void RemoteConfigManager::TotalShopRewardedEvent() {
  TotalRewardedEvent();
  Send(Events::ShopRewarded);
}

void RemoteConfigManager::RivaZezEruverezurDoubleClaim() {
  TotalRewardedEvent();
  Send(Events::RivaZezEruverezurDoubleClaim);
}

void RemoteConfigManager::TotalLevelEndRewardedEvent() {
  TotalRewardedEvent();
  Send(Events::LevelEndRewarded);
}

// Ratings 1 to 5 add their star text to the prefix. For any other number the text stays empty and
// the event carries the bare prefix as its name.
void RemoteConfigManager::OnRateEvent(int rate) {
  std::string_view stars;
  switch (rate) {
    case 1: stars = Events::RateUsOneStar; break;
    case 2: stars = Events::RateUsTwoStar; break;
    case 3: stars = Events::RateUsThreeStar; break;
    case 4: stars = Events::RateUsFourStar; break;
    case 5: stars = Events::RateUsFiveStar; break;
    default: break;
  }
  Send(fmt::format("{}{}", Events::RateUsPrefix, stars));
}

}  // namespace Fenra
