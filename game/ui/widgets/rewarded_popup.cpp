#include "game/ui/widgets/rewarded_popup.h"

#include "engine/node.h"
#include "game/util/guard.h"

#include <utility>

bool RewardedPopup::IsOpen() const {
  const Engine::Node* root = parent.Get();
  return root != nullptr && root->ActiveInHierarchy();
}

void RewardedPopup::Show(std::function<void()> onComplete) {
  if (IsOpen() && onCompleted) {
    return Fenra::Guard::Warn("RewardedPopup.Show", "the popup is open for another reward; it keeps that one");
  }
  onCompleted = std::move(onComplete);
}

void RewardedPopup::OnClickOk() {
  // Taken before it runs: the callback may open the popup again with a new one.
  std::function<void()> completed = std::exchange(onCompleted, {});
  if (completed) completed();
  if (Engine::Node* root = parent.Get()) root->SetActive(false);
}
