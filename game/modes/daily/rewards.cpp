/*
 * Builds the calendar's reward strip from the stored day list and claims a day's reward when its
 * entry is tapped. UpdateContent starts RebuildContent, which clears the old entries across a wait
 * and then makes new ones; each entry's tap comes back through OnClickReward. The rebuild counter
 * lets overlapping rebuilds give way to the latest. A claim goes to the data store and does not
 * touch the entries.
 */
#include "game/modes/daily/rewards.h"

#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/data/database.h"
#include "game/data/level_list_extensions.h"
#include "game/modes/daily/daily_helpers.h"
#include "game/modes/daily/reward_sample.h"
#include "game/util/generic_extensions.h"
#include "game/util/guard.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Fenra::GameMode::DailyChallenge {
namespace {

namespace CopyRules = ::Fenra::Extensions::Database::ExtensionMethods;
namespace Generic = ::Fenra::Extensions::Generic::ExtensionMethods;
using Mode = ::Enums::GameMode::GameMode;

}  // namespace

void Rewards::UpdateContent(Engine::DateTime /*datetime: the strip spans the whole list*/) {
  StartTask(RebuildContent());
}

Engine::Task<void> Rewards::RebuildContent() {
  constexpr std::string_view kOperation = "Rewards.UpdateContent";
  // A later rebuild takes over: this one stops after its wait instead of adding a second set.
  const std::uint64_t rebuild = ++rebuilds_;
  // The store, the list and the strip are checked before anything is destroyed, so a failure here
  // leaves the old entries standing.
  const Fenra::Database::Database* database = Fenra::Database::Database::Instance();
  if (database == nullptr) {
    Fenra::Guard::Fail(kOperation, "there is no data store");
    co_return;
  }
  const std::optional<Fenra::Classes::LevelDataList> records = database->GetLevelDatas(Mode::DailyChallenge, "");
  if (!records.has_value()) co_return;
  Engine::Node* strip = content.Get();
  if (strip == nullptr) {
    Fenra::Guard::Fail(kOperation, "the strip is missing");
    co_return;
  }
  // The component can be destroyed during the wait below; the weak reference is tested before any
  // member is read again.
  const Engine::WeakRef<Rewards> self(this);
  Engine::Task<void> cleared = Generic::DestroyChilds(strip);
  co_await cleared;
  // The order matters: self has to be tested before rebuilds_ and content, which are members. The
  // strip is fetched anew because the pointer taken before the wait may be stale.
  if (!self || rebuild != rebuilds_ || content.Get() == nullptr) co_return;
  samples.clear();
  if (!sample) {
    Fenra::Guard::Fail(kOperation, "the entry template is missing");
    co_return;
  }
  // Held as a float so that i / count is not an integer division, which would put each entry at 0.
  const float count = static_cast<float>(records->size());
  for (std::size_t i = 0; i < records->size(); ++i) {
    const std::shared_ptr<Fenra::Classes::LevelData>& record = (*records)[i];
    // A day without a reward makes no entry but still counts in i, so the gap stays. In a list of
    // 28 days the day at i = 7 stands at x = 7 / 28 = 0.25 whatever came before it.
    if (record == nullptr || !record->rewards || record->rewards->empty()) continue;
    RewardSample* entry = sample(content.Get());
    if (entry == nullptr) {
      Fenra::Guard::Fail(kOperation, "the entry template made no entry");
      co_return;
    }
    // Named by its day's position, so a script reaches it by path.
    entry->GetNode()->SetName("Reward" + std::to_string(i));
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(entry->GetNode());
    const float x = static_cast<float>(i) / count;
    rect->SetAnchorMin({x, 0});
    rect->SetAnchorMax({x, 1});
    entry->Init(record->levelID.value_or(""));
    entry->onClick = [self](const std::string& levelID) {
      if (Rewards* rewards = self.Get()) rewards->OnClickReward(levelID);
    };
    samples.emplace_back(entry);
  }
}

// The record is read and checked again here because the entry may show an older state: the strip
// is not rebuilt after a claim, so a second tap can arrive, and hasTake stops it once the stored
// record carries the flag.
void Rewards::OnClickReward(const std::string& levelID) {
  constexpr std::string_view kOperation = "Rewards.OnClickReward";
  const std::shared_ptr<Fenra::Classes::LevelData> record = FindDay(levelID, kOperation);
  if (record == nullptr) return;
  if (!record->rewards || record->rewards->empty() || record->rewards->front() == nullptr) {
    Fenra::Guard::Fail(kOperation, "the day " + levelID + " has no reward");
    return;
  }
  if (record->status != ::Status::Completed) {
    Fenra::Guard::Warn(kOperation, "the day " + levelID + " is not completed; its reward is not claimed");
    return;
  }
  if (record->rewards->front()->hasTake) {
    Fenra::Guard::Warn(kOperation, "the reward of the day " + levelID + " is already taken");
    return;
  }
  Fenra::Classes::LevelData claimed;
  CopyRules::Clone(claimed, record.get());
  // The copy's reward is an object of its own, so the list's record changes only when stored.
  auto taken = std::make_shared<Fenra::Classes::Reward>(*claimed.rewards->front());
  taken->hasTake = true;
  // Only the first reward is replaced; further ones stay as Clone left them.
  claimed.rewards->front() = std::move(taken);
  Fenra::Database::Database* database = Fenra::Database::Database::Instance();
  if (database == nullptr) {
    Fenra::Guard::Fail(kOperation, "there is no data store");
    return;
  }
  database->UpdateLevelStatus(Mode::DailyChallenge, "", claimed, true);
}

}  // namespace Fenra::GameMode::DailyChallenge
