#include "game/modes/daily/fail_canvas.h"

#include "engine/awaiters.h"
#include "engine/ui/text.h"
#include "game/modes/daily/daily_helpers.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::GameMode::DailyChallenge {

void FailCanvas::Initialize() { StartTask(ShowDemoText()); }

void FailCanvas::OnClickRestart() { Fenra::GameMode::FailCanvas::OnClickRestart(); }

void FailCanvas::OnClickMainMenu() { Fenra::GameMode::FailCanvas::OnClickMainMenu(); }

void FailCanvas::OnClickOk() { Fenra::GameMode::FailCanvas::OnClickOk(); }

Engine::Task<void> FailCanvas::ShowDemoText() {
  if (Engine::UI::Text* text = demoText.Get()) {
    text->SetText(Translated(std::string(kDemoText)));
  } else {
    Fenra::Guard::Fail("DailyChallenge.FailCanvas.Initialize", "the demo text is missing");
  }
  co_await Engine::WaitSeconds(1.0);
}

}  // namespace Fenra::GameMode::DailyChallenge
