/*
 * Keeps a row of marks in step with a wallet count and flies a separate mark to a target when a
 * use is spent. Enabling the module subscribes to wallet changes and refreshes at once; from then
 * on each change goes through UpdateElements, which starts the show or hide tasks without waiting.
 * The flight is a coroutine that can outlive the objects it works on, so it holds them weakly and
 * tests them after its waits.
 */
#include "game/modes/main/double_point_module.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/animation/tween_target.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode::Main {
namespace {

using Engine::UI::RectTransform;

// Creates only the task that is needed and runs it on the owner, so the caller goes on before the
// animation ends. A missing element is skipped.
void ShowOrHide(Fenra::UI::UIElement* element, bool show, Engine::Component& owner) {
  if (element == nullptr) return;
  owner.StartTask(show ? element->Show() : element->Hide());
}

}  // namespace

void DoublePointModule::OnEnable() {
  // The callback holds the module weakly, so a wallet change that arrives after the module is gone
  // does nothing.
  const Engine::WeakRef<DoublePointModule> self(this);
  walletSubscription_ = Fenra::Database::Wallet::Wallet::onChanged.Subscribe([self](ItemType changed) {
    if (DoublePointModule* module = self.Get()) module->UpdateElements(changed);
  });
  // Catches up with changes made while the module was disabled and had no subscription.
  UpdateElements(type);
}

void DoublePointModule::OnDisable() { walletSubscription_ = {}; }

void DoublePointModule::UpdateElements(ItemType itemType) {
  if (itemType != type) return;
  const int count = Fenra::Extensions::Database::ExtensionMethods::Count(type);
  ShowOrHide(parent.Get(), count > 0, *this);
  for (std::size_t i = 0; i < countObjects.size(); ++i) {
    // With five marks and a count of 3, marks 0 to 2 show and 3 and 4 hide. A count above the
    // number of marks shows them all.
    ShowOrHide(countObjects[i].Get(), static_cast<int>(i) < count, *this);
  }
}

RectTransform* DoublePointModule::LastElementTransform() const {
  for (auto it = countObjects.rbegin(); it != countObjects.rend(); ++it) {
    const Fenra::UI::UIElement* mark = it->Get();
    // ActiveSelf looks at the mark's own flag, so a mark still counts while the panel around it is
    // inactive.
    if (mark != nullptr && mark->GetNode()->ActiveSelf()) return RectTransform::Of(mark->GetNode());
  }
  return nullptr;
}

Engine::Task<void> DoublePointModule::PlayCountDecreaseAnimation(Engine::WeakRef<RectTransform> endPosition) {
  Engine::Task<void> played = PlayCountDecreaseAnimation(endPosition, std::nullopt);
  co_await played;
}

Engine::Task<void> DoublePointModule::PlayCountDecreaseAnimation(Engine::WeakRef<RectTransform> endPosition,
                                                                 std::optional<Engine::Vector3> startPosition) {
  Fenra::UI::UIElement* flyer = onUseAnimation.Get();
  if (flyer == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "DoublePointModule.PlayCountDecreaseAnimation",
                           "the flying mark is missing");
    co_return;
  }
  const Engine::WeakRef<RectTransform> flyerRect(RectTransform::Of(flyer->GetNode()));
  // A start point passed in wins over the last active mark. With neither, the flying mark starts
  // from wherever it stands.
  if (!startPosition) {
    if (const RectTransform* last = LastElementTransform()) startPosition = last->Position();
  }
  if (startPosition) flyerRect->SetPosition(*startPosition);
  const Engine::WeakRef<DoublePointModule> self(this);
  const Engine::WeakRef<Fenra::UI::UIElement> flyerRef(flyer);
  Engine::Task<void> shown = flyer->Show();
  co_await shown;
  if (!self || !flyerRect) co_return;
  // The target's position is read after the mark has shown. If the target is gone by then, the
  // jump is skipped and the mark just hides.
  if (const RectTransform* end = endPosition.Get()) {
    Engine::Tweening::Tween jump = Engine::Tweening::Jump(
        Fenra::UI::Animation::TweenTarget::Getter(flyerRect, &RectTransform::Position),
        Fenra::UI::Animation::TweenTarget::Setter(flyerRect, &RectTransform::SetPosition), end->Position(), -50.0f,
        1, 1.0f);
    jump.SetLink(flyerRect.Get());
    Engine::Tweening::WaitForCompletion landed(jump);
    co_await landed;
    if (!self) co_return;
  }
  // StartTask needs the module alive, which is why self is tested after each wait above.
  if (Fenra::UI::UIElement* element = flyerRef.Get()) StartTask(element->Hide());
}

Engine::Task<void> DoublePointModule::Hide() {
  Fenra::UI::UIElement* counter = parent.Get();
  if (counter == nullptr || !counter->GetNode()->ActiveInHierarchy()) co_return;
  Engine::Task<void> hidden = counter->Hide();
  co_await hidden;
}

}  // namespace Fenra::GameMode::Main
