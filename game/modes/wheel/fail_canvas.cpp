/*
 * Runs a demo task that writes a fixed text to the demo label, if there is one, and then waits out
 * a scaled delay; the three button handlers pass straight to the base fail screen.
 */
#include "game/modes/wheel/fail_canvas.h"

#include "engine/awaiters.h"
#include "engine/ui/text.h"

namespace Fenra::GameMode::ZazirAvEzi {

void FailCanvas::Initialize() { StartTask(RunDemo()); }

Engine::Task<void> FailCanvas::RunDemo() {
  if (Engine::UI::Text* label = demoText.Get()) label->SetText(kDemoText);
  co_await Engine::DelayScaledMs(kDemoWaitMs);
}

void FailCanvas::OnClickRestart() { Fenra::GameMode::FailCanvas::OnClickRestart(); }

void FailCanvas::OnClickMainMenu() { Fenra::GameMode::FailCanvas::OnClickMainMenu(); }

void FailCanvas::OnClickOk() { Fenra::GameMode::FailCanvas::OnClickOk(); }

}  // namespace Fenra::GameMode::ZazirAvEzi
