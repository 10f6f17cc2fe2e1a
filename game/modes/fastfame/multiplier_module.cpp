/*
 * Plays a pop, then rewrites a multiplier label; a call counter tells a call that was overtaken
 * during its wait.
 */
#include "game/modes/fastfame/multiplier_module.h"

#include "engine/ui/text.h"
#include "game/core/constants.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::GameMode::FastFame {

Engine::Task<void> MultiplierModule::Initialize(int level) {
  const std::uint64_t call = ++latest_;
  Engine::Task<void> popped = Fenra::UI::Animation::UIAnimation::PlayIfAlive(multiplierTextScaleAnimation);
  co_await popped;
  if (call != latest_) co_return;
  // Looked up after the wait, because the label may be gone by then.
  Engine::UI::Text* text = countText.Get();
  if (text == nullptr) {
    Guard::Fail("MultiplierModule.Initialize", "the count text is missing");
    co_return;
  }
  text->SetText("x" + std::to_string(Constants::FastFameLevelToMultiplier(level)));
}

}  // namespace Fenra::GameMode::FastFame
