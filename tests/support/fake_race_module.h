#pragma once

#include "engine/completion_source.h"
#include "engine/task.h"
#include "game/data/race/race_module.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A race module for tests: it registers itself as the current one while it exists, holds the room
// a test gives it, records every call, and answers AddScore with the scripted result (at once, or,
// when held, once the test releases it).
class FakeRaceModule final : public Fenra::UI::Modules::RaceModule {
 public:
  struct Upload {
    int score = 0;
    std::string uploadId;
  };

  FakeRaceModule() { RegisterAsCurrent(); }

  std::optional<Fenra::UI::Modules::RoomData> room;
  // What AddScore answers.
  bool acceptScore = true;
  // AddScore waits for ReleaseScore while set.
  bool holdScore = false;

  int initializeCalls = 0;
  int showCalls = 0;
  std::vector<Upload> uploads;

  Engine::Task<void> Initialize() override {
    ++initializeCalls;
    return Engine::CompletedTask();
  }
  const Fenra::UI::Modules::RoomData* CurrentRoom() const override { return room ? &*room : nullptr; }
  Engine::Task<void> Show() override {
    ++showCalls;
    return Engine::CompletedTask();
  }
  Engine::Task<bool> AddScore(int score, std::string uploadId) override {
    uploads.push_back({score, std::move(uploadId)});
    if (!holdScore) return Answer(acceptScore);
    held_.emplace_back();
    return Wait(held_.back());
  }
  // Answers the held AddScore calls with the given result.
  void ReleaseScore(bool accepted) {
    std::vector<Engine::CompletionSource<bool>> held = std::move(held_);
    held_.clear();
    for (auto& source : held) source.SetResult(accepted);
  }

  // A room with a key and a parsed value of the status, without players.
  static Fenra::UI::Modules::RoomData Room(std::string key, ::RoomStatus status) {
    Fenra::UI::Modules::RoomData data = Fenra::UI::Modules::RoomData::Empty();
    data.key = std::move(key);
    data.valueClass->status = static_cast<int>(status);
    return data;
  }

 private:
  static Engine::Task<bool> Answer(bool value) { co_return value; }
  static Engine::Task<bool> Wait(Engine::CompletionSource<bool> source) {
    const bool value = co_await source;
    co_return value;
  }

  std::vector<Engine::CompletionSource<bool>> held_;
};

}  // namespace TestSupport
