/*
 * Writes a fixed text on the fail screen from a task that Initialize starts without waiting.
 */
#include "game/modes/main/fail_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/ui/text.h"

namespace Fenra::GameMode::Main {

void FailCanvas::Initialize() { StartTask(ShowDemoText()); }

Engine::Task<void> FailCanvas::ShowDemoText() {
  if (Engine::UI::Text* text = demoText.Get()) {
    text->SetText("Fail State");
  } else {
    Engine::Log::Operation(Engine::LogLevel::Error, "Main.FailCanvas.Initialize", "the demo text is missing");
  }
  // The task stays pending for this second even when the text is missing.
  co_await Engine::WaitSeconds(1.0);
}

}  // namespace Fenra::GameMode::Main
