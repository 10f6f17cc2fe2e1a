/*
 * Fetches the next level record and passes it to SelectLevel within the same step, without a wait.
 */
#include "game/modes/main/initial_canvas.h"

#include "engine/log.h"
#include "game/data/database.h"

namespace Fenra::GameMode::Main {

Engine::Task<void> InitialCanvas::StartShow() {
  std::shared_ptr<Fenra::Classes::LevelData> record;
  if (const Database::Database* database = Database::Database::Instance()) {
    record = database->NextLevel(::Enums::GameMode::GameMode::Main, "");
  } else {
    Engine::Log::Operation(Engine::LogLevel::Error, "Main.InitialCanvas.StartShow", "no Database exists");
  }
  // A null record is passed on too; Main's OnSelectLevel answers it by returning to the main menu.
  SelectLevel("", std::move(record));
  co_return;
}

}  // namespace Fenra::GameMode::Main
