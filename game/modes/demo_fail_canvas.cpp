/*
 * Labels the placeholder fail screen from a coroutine that Initialize starts without waiting; the
 * text comes from the virtual DemoText, so a subclass can change the wording alone.
 */
#include "game/modes/demo_fail_canvas.h"

#include "engine/awaiters.h"
#include "engine/ui/text.h"
#include "game/util/guard.h"

namespace Fenra::GameMode {

void DemoFailCanvas::Initialize() { StartTask(ShowDemoText()); }

std::string DemoFailCanvas::DemoText() const { return "Fail State"; }

Engine::Task<void> DemoFailCanvas::ShowDemoText() {
  if (Engine::UI::Text* text = demoText.Get()) {
    text->SetText(DemoText());
  } else {
    Guard::Fail("FailCanvas.Initialize", "the demo text is missing");
  }
  co_await Engine::WaitSeconds(1.0);
}

}  // namespace Fenra::GameMode
