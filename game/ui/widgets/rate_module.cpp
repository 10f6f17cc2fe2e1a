#include "game/ui/widgets/rate_module.h"

#include "engine/awaiters.h"
#include "engine/node.h"

namespace Fenra {

namespace {

void SetShown(const Engine::WeakRef<Engine::Node>& node, bool shown) {
  if (Engine::Node* target = node.Get()) target->SetActive(shown);
}

}  // namespace

Engine::Task<void> RateModule::Show() {
  SetShown(header, true);
  SetShown(like, true);
  SetShown(dislike, true);
  SetShown(thanks, false);
  SetShown(glad, false);
  if (UI::Animation::UIAnimation* animation = likeAnimation.Get()) animation->SetFirstStep();
  if (UI::Animation::UIAnimation* animation = dislikeAnimation.Get()) animation->SetFirstStep();
  StartTask(UIElement::Show());
  co_await Engine::NextFrame();
  co_await Engine::NextFrame();
}

}  // namespace Fenra
