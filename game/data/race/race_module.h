#pragma once

#include "engine/task.h"
#include "game/data/enums.h"
#include "game/data/race/room_data.h"

#include <string>

namespace Fenra::UI::Modules {

// What the menus ask of the race module. The module itself lives with the game modes, above the
// menus in the include order, so the menus reach it through this interface; the module registers
// itself as the current one while it exists.
class RaceModule {
 public:
  RaceModule() = default;
  RaceModule(const RaceModule&) = delete;
  RaceModule& operator=(const RaceModule&) = delete;
  virtual ~RaceModule() {
    if (current_ == this) current_ = nullptr;
  }

  // Reads the player's race room and starts the race timer; run once after a successful
  // game-server login (GameManager::InitializeGameServer).
  virtual Engine::Task<void> Initialize() = 0;
  // The player's current race room; null while the module has none (no race under way).
  virtual const RoomData* CurrentRoom() const = 0;
  // Opens the race screen; completes when its first page is shown, or, when the room cannot be
  // read, once the connection-failed notice has been closed.
  virtual Engine::Task<void> Show() = 0;
  // Sends perfect answers as race score to a room under way; true when the room took them. The
  // upload id goes with the score (GameServerManager::AddScoreTournamentRoom), so that the server
  // counts an upload sent again after a lost answer only once.
  virtual Engine::Task<bool> AddScore(int score, std::string uploadId) = 0;

  // Whether the current module's room has a parsed value whose status is PLAYING.
  static bool Playing() {
    const RaceModule* module = Current();
    const RoomData* room = module != nullptr ? module->CurrentRoom() : nullptr;
    return room != nullptr && room->valueClass.has_value() &&
           room->valueClass->status == static_cast<int>(::RoomStatus::PLAYING);
  }

  // The module of the running scene, or null.
  static RaceModule* Current() { return current_; }

 protected:
  // Called by the module when it is created.
  void RegisterAsCurrent() { current_ = this; }

 private:
  static inline RaceModule* current_ = nullptr;
};

}  // namespace Fenra::UI::Modules
