/*
 * Flies the number of a pick's points across the play screen in one coroutine: it places and
 * colours the text, shows it, spends a double-point use where one applies, moves the text, plays a
 * particle and hides the text. Objects are held by weak references because the component or the
 * text can be gone when a wait ends, so the flight checks them on resuming and stops early if they
 * are.
 */
#include "game/modes/main/point_animation.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/main/double_point_module.h"
#include "game/ui/animation/tween_target.h"
#include "game/ui/ui_element.h"

#include <optional>
#include <string>

namespace Fenra::GameMode::Main {
namespace {

using Engine::UI::RectTransform;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

void PlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

void PlayParticle(const Engine::WeakRef<Engine::UI::ParticleEmitter>& particle) {
  if (Engine::UI::ParticleEmitter* emitter = particle.Get()) emitter->Play();
}

}  // namespace

void PointAnimation::OnEnable() {
  if (Fenra::UI::UIElement* element = pointTextElement.Get()) StartTask(element->ForceHide());
}

Engine::Task<void> PointAnimation::PlayAnimation(int point, Engine::Vector3 startPosition, bool isDouble) {
  Fenra::UI::UIElement* element = pointTextElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "PointAnimation.PlayAnimation", "the point text is missing");
    co_return;
  }
  const Engine::WeakRef<PointAnimation> self(this);
  const Engine::WeakRef<Fenra::UI::UIElement> elementRef(element);
  const Engine::WeakRef<RectTransform> flying(RectTransform::Of(element->GetNode()));
  const Engine::WeakRef<Engine::UI::Text> label = pointTextObject;

  Engine::WeakRef<RectTransform> target = endPosition;
  Engine::Color color{1, 1, 1, 1};
  Engine::Vector3 start = startPosition;
  // A loss starts at wrongTextStartPosition and falls back on startPosition only when that marker
  // is missing. A point of 0 keeps the white colour and endPosition, but takes the slide and the
  // wrong particle further down, where the tests ask for more than 0.
  if (point < 0) {
    target = wrongTextEndPosition;
    color = {1, 0, 0, 1};
    if (const RectTransform* wrongStart = wrongTextStartPosition.Get()) start = wrongStart->Position();
  }
  if (Engine::UI::Text* text = label.Get()) {
    text->SetText(std::to_string(point));
    text->SetColor(color);
  }
  // Placed before Show, so the text does not appear where the last flight left it.
  flying->SetPosition(start);
  Engine::Task<void> shown = element->Show();
  co_await shown;
  if (!self || !flying) co_return;

  // A doubled Good pick with one use pending shows 25, takes the count from 1 to 0, changes to 50
  // and then flies on.
  if (isDouble && point > 0) {
    DoublePointModule* module = doublePointModule.Get();
    // The mark that flies is where the counter stands before the spent use hides it.
    std::optional<Engine::Vector3> markPosition;
    if (module != nullptr) {
      if (const RectTransform* mark = module->LastElementTransform()) markPosition = mark->Position();
    }
    // Spent before the wait below, so the use is gone even if the flight is cut short there. The
    // doubled text depends on isDouble alone and appears even when the count is already 0.
    if (Items::Count(ItemType::Hint_Double_Point_Remaining_Usage) > 0) {
      Items::Add(ItemType::Hint_Double_Point_Remaining_Usage, -1);
    }
    PlaySound(SoundType::SFX_UI_Bolt_DoublePoints);
    if (module != nullptr) {
      // The mark aims at the label, or at the whole text element if the label is gone.
      const Engine::WeakRef<RectTransform> textRect(label ? RectTransform::Of(label->GetNode()) : flying.Get());
      Engine::Task<void> decreased = module->PlayCountDecreaseAnimation(textRect, markPosition);
      co_await decreased;
      if (!self || !flying) co_return;
    }
    if (Engine::UI::Text* text = label.Get()) text->SetText(std::to_string(2 * point));
  }

  if (const RectTransform* end = target.Get()) {
    const auto get = Fenra::UI::Animation::TweenTarget::Getter(flying, &RectTransform::Position);
    const auto set = Fenra::UI::Animation::TweenTarget::Setter(flying, &RectTransform::SetPosition);
    // Gains and losses differ only in the path; the accessors, the easing and the link to the
    // moving rect are shared.
    Engine::Tweening::Tween move = point > 0 ? Engine::Tweening::Jump(get, set, end->Position(), 160.0f, 1, 0.7f)
                                             : Engine::Tweening::To(get, set, end->Position(), 0.7f);
    move.SetEase(Engine::Tweening::Ease::OutCubic).SetLink(flying.Get());
    Engine::Tweening::WaitForCompletion moved(move);
    co_await moved;
    if (!self || !flying) co_return;
  } else {
    // The flight goes on without a target: the text stays in place, and the particle and the hide
    // still follow.
    Engine::Log::Operation(Engine::LogLevel::Warning, "PointAnimation.PlayAnimation", "the target is missing");
  }
  if (point > 0) {
    PlaySound(SoundType::SFX_UI_Appear_Points);
    PlayParticle(correctParticle);
  } else {
    PlayParticle(wrongParticle);
  }
  // Looked up again because the pointer taken at the start may no longer be valid after the waits.
  Fenra::UI::UIElement* text = elementRef.Get();
  if (text == nullptr) co_return;
  Engine::Task<void> hidden = text->Hide();
  co_await hidden;
}

}  // namespace Fenra::GameMode::Main
