/*
 * Draws a weighted slice and animates the wheel onto it. Spin is a coroutine: it resets the wheel,
 * builds the bag for the saved tour, draws from it, derives the timing from the slice's angle,
 * then waits for the turn and the light flash. Update works beside it, reading the wheel's
 * rotation and turning the change since its last reading into the pin's tilt. The two share
 * tempRotation and totalDelta, which Spin zeroes before a turn starts.
 */
#include "game/modes/wheel/wheel_module.h"

#include "engine/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/modes/wheel/light_animation.h"
#include "game/modes/wheel/wheel_table.h"
#include "game/ui/animation/ui_animation.h"
#include "game/util/guard.h"

#include <fmt/format.h>

#include <cmath>

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

// The loop sound stops, and the stop sound starts, this long before the wheel comes to rest.
constexpr float kStopLead = 2;

void PlaySound(SoundType type, bool loop = false, float playTime = 0, float playDelay = 0) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(type, loop, playTime, playDelay);
}

}  // namespace

void WheelModule::Initialize() {
  if (LightAnimation* lights = lightAnimation.Get()) {
    lights->ForceHide();
    lights->PlayIdleAnimation();
  }
  for (const WheelElement& element : elements) element.UpdateText();
}

// Repeating a type makes a plain index draw weighted: rates 2, 0 and 3 give a bag of five entries,
// two of the first type and three of the third.
std::vector<WheelResult> WheelModule::BuildBag(const std::vector<WheelElement>& elements, int tour) {
  std::vector<WheelResult> bag;
  for (const WheelElement& element : elements) {
    const int rate = element.RateOf(tour);
    for (int i = 0; i < rate; ++i) bag.push_back(element.type);
  }
  return bag;
}

// The result points into the given list, so it is valid only while that list is unchanged.
const WheelElement* WheelModule::LandingElement(const std::vector<WheelElement>& elements, WheelResult target) {
  for (const WheelElement& element : elements) {
    if (element.type == target) return &element;
  }
  return nullptr;
}

// For angle 90 the turn is 90 - 1440 = -1350 degrees, which from zero rests at 90. It takes 1350 /
// 360 = 3.75 seconds, so the loop plays for 1.75 seconds and the stop sound starts then.
WheelModule::SpinTiming WheelModule::TimingFor(float angle) {
  SpinTiming timing;
  timing.turn = angle - kFullTurns;
  timing.duration = std::fabs(angle - kFullTurns) / 360.0f;
  timing.loopTime = timing.duration - kStopLead;
  timing.stopDelay = timing.duration - kStopLead;
  return timing;
}

float WheelModule::NormalizedAngle(float z) {
  float wrapped = std::fmod(z, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which has to become 0 to
  // stay in range.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Clockwise motion lowers z, so the result is normally negative. From 10 to 350 the raw difference
// is 340, which becomes -20 across the zero mark.
float WheelModule::TravelDelta(float z, float previous) {
  float d = z - previous;
  if (d > 180) d -= 360;
  return d;
}

float WheelModule::PinTilt(float travel) {
  // The offset within the 45-degree step, less the 15 upright degrees. Travel 20 gives m = 5 and a
  // tilt of about 21.7; travel 30 gives the peak of 65; travel 40 gives about 21.7 again.
  const float m = travel - kSliceAngle * std::floor(travel / kSliceAngle) - 15;
  if (m > 0 && m < 15) return 65 * m / 15;
  if (m >= 15 && m <= 30) return 65 * (30 - m) / 15;
  return 0;
}

void WheelModule::Update() {
  Engine::UI::RectTransform* wheel = wheelGroup.Get();
  if (wheel == nullptr) return;
  const float z = NormalizedAngle(wheel->LocalEulerAngles().z);
  const float d = TravelDelta(z, tempRotation);
  tempRotation = z;
  // Subtracting turns the negative clockwise change into positive travel. This comes before the
  // pin check, so travel is counted even without a pin.
  totalDelta -= d;
  const Fenra::UI::Animation::UIAnimation* pin = pinAnimation.Get();
  if (pin == nullptr) return;
  if (Engine::UI::RectTransform* pinTransform = Engine::UI::RectTransform::Of(pin->GetNode())) {
    pinTransform->SetLocalEulerAngles({0, 0, PinTilt(totalDelta)});
  }
}

Engine::Task<std::optional<WheelElement>> WheelModule::Spin() {
  const Engine::WeakRef<WheelModule> self(this);
  if (LightAnimation* lights = lightAnimation.Get()) lights->StopIdleAnimation();
  Engine::UI::RectTransform* wheel = wheelGroup.Get();
  // The turn is added to the current rotation, so the wheel lands on the slice's own angle only
  // when it starts from zero.
  if (wheel != nullptr) wheel->SetLocalEulerAngles({0, 0, 0});

  int tour = PrefsHelper::WheelTour();
  if (tour < 0 || tour >= kWheelTourCount) {
    Guard::Warn("WheelModule.Spin", fmt::format("the saved tour {} is out of range; tour 0 is used", tour));
    tour = 0;
  }
  const std::vector<WheelResult> bag = BuildBag(elements, tour);
  if (bag.empty()) {
    co_return Guard::Fail("WheelModule.Spin", fmt::format("tour {} has nothing to draw; the wheel stays", tour),
                          std::optional<WheelElement>{});
  }
  const int drawn = Engine::RandomSource::Current().Range(0, static_cast<int>(bag.size()));
  const WheelElement* landing = LandingElement(elements, bag[static_cast<std::size_t>(drawn)]);
  // The bag holds only types of the elements, so the landing slice exists.
  const WheelElement result = *landing;
  tempRotation = 0;
  totalDelta = 0;

  const SpinTiming timing = TimingFor(result.angle);
  PlaySound(SoundType::SFX_UI_ZaziravEzi_Spin_Loop, true, timing.loopTime, 0);
  PlaySound(SoundType::SFX_UI_ZaziravEzi_Stop, false, 0, timing.stopDelay);

  if (wheel != nullptr) {
    const Engine::WeakRef<Engine::UI::RectTransform> target(wheel);
    const std::function<Engine::Vector3()> get = [target] {
      const Engine::UI::RectTransform* alive = target.Get();
      return alive != nullptr ? alive->LocalEulerAngles() : Engine::Vector3{};
    };
    const std::function<void(Engine::Vector3)> set = [target](Engine::Vector3 value) {
      if (Engine::UI::RectTransform* alive = target.Get()) alive->SetLocalEulerAngles(value);
    };
    Engine::Tweening::Tween turn =
        Engine::Tweening::Rotate(get, set, {0, 0, timing.turn}, timing.duration, Engine::Tweening::RotateMode::LocalAxisAdd);
    turn.SetEase(Engine::Tweening::Ease::OutCubic).SetLink(this);
    co_await Engine::Tweening::WaitForCompletion(turn);
  }
  // The module may have been destroyed during the turn, so no member may be read before this
  // check. The caller gets an empty result in that case too.
  if (self.Get() == nullptr) co_return std::nullopt;

  PlaySound(SoundType::SFX_UI_ZaziravEzi_StopLights);
  if (LightAnimation* lights = lightAnimation.Get()) {
    Engine::Task<void> flash = lights->PlayAnimation();
    co_await flash;
  }
  co_return result;
}

}  // namespace Fenra::GameMode::ZazirAvEzi
