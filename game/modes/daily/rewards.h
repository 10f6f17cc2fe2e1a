#pragma once

#include "engine/component.h"
#include "engine/date_time.h"
#include "engine/object.h"
#include "engine/task.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Fenra::GameMode::DailyChallenge {

class RewardSample;

// The calendar's reward strip: one entry per day of the whole list that carries a reward, each
// standing at its day's position along the list (anchors x = i / N of N days), and the claim of a
// day's reward.
class Rewards : public Engine::Component {
 public:
  // Scene data: the strip, and the entry template, which builds one entry under the strip and
  // returns it (our engine copies no live objects, so the template is a builder).
  Engine::WeakRef<Engine::Node> content;
  std::function<RewardSample*(Engine::Node* content)> sample;
  // The entries made by the latest rebuild.
  std::vector<Engine::WeakRef<RewardSample>> samples;

  // Starts the rebuild of the strip (RebuildContent) and does not wait for it. The date is not
  // used: the strip always spans the whole list.
  void UpdateContent(Engine::DateTime datetime);
  // Destroys the strip's entries (waited for), then makes one entry per day with a reward, in list
  // order, anchored at its position, filled (Init) and bound to OnClickReward. Logged and left
  // empty without a strip, a template or the list.
  Engine::Task<void> RebuildContent();
  // Claims the day's reward: a copy of the day's record with its first reward marked taken is
  // stored and saved through the data store. No item is granted here, and the strip is not
  // rebuilt. Logged and nothing stored when the day is not Completed, has no reward or its reward
  // is already taken.
  void OnClickReward(const std::string& levelID);

 private:
  std::uint64_t rebuilds_ = 0;
};

}  // namespace Fenra::GameMode::DailyChallenge
