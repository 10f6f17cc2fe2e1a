#pragma once

#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/level_resource_group.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_type.h"
#include "game/menus/shop/shop_popup.h"
#include "game/menus/shop/shop_popup_prefab.h"
#include "game/modes/fastfame/fastfame_mode_prefab.h"
#include "game/modes/fastfame/game_mode.h"
#include "game/modes/fastfame/initial_canvas.h"
#include "game/modes/fastfame/level_data_group.h"
#include "game/modes/play_canvas.h"
#include "game/ui/button_manager.h"
#include "tests/game/data/database_test_fixture.h"
#include "tests/support/fake_audio.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace FastFameTests {

using DatabaseTests::Mode;

// A FastFame level of `steps` steps, each with `wrong` wrong answers.
inline std::string LevelJson(int index, int steps, int wrong) {
  nlohmann::ordered_json level{{"index", index}, {"question", "Name a fast animal " + std::to_string(index)}};
  level["steps"] = nlohmann::ordered_json::array();
  for (int s = 0; s < steps; ++s) {
    nlohmann::ordered_json step{{"correctAnswer", "right" + std::to_string(s)}};
    step["wrongAnswers"] = nlohmann::ordered_json::array();
    for (int w = 0; w < wrong; ++w) step["wrongAnswers"].push_back("wrong" + std::to_string(s) + std::to_string(w));
    level["steps"].push_back(step);
  }
  return level.dump();
}

// The FastFame mode as its prefab builds it (with the plain play screen) over the data store with
// the FastFame progress list, a game manager that never runs its start-up, the back-key stack, the
// shop popup, a sound manager whose effects are named after their types, and FastFame content
// written by the test into an assets folder of its own.
class FastFameFixture : public DatabaseTests::DatabaseFixture {
 protected:
  FastFameFixture() : assets_("fastfame-assets"), store_assets_(assets_.Path()) {
    game_ = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    game_->SetEnabled(false);
    game_->gameState = GameState::Main;
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
    resources_manager_ = host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    auto* sound = host_->CreateNode("SoundManager")->AddComponent<Fenra::SoundManager>();
    sound->soundClips.clear();
    for (Fenra::SoundType type : {Fenra::SoundType::SFX_UI_FastFame_Win_LevelEnd_Fill_Progressbar,
                                  Fenra::SoundType::SFX_UI_FastFame_Lose_LevelEnd_ProgressBar_Unfill,
                                  Fenra::SoundType::SFX_UI_QuestionsAnswers_Sliding}) {
      sound->soundClips.push_back({type, {ClipOf(type)}, {}});
    }
    shop_ = Fenra::BuildShopPopup(&host_->SceneRoot());
    group_ = Fenra::GameMode::FastFame::AddFastFameLevelDataGroup(storeNode_);
    frame_ = Fenra::GameMode::FastFame::BuildFastFameModeFrame(&host_->SceneRoot(), [](Engine::Node* screen) {
      return screen->AddComponent<Fenra::GameMode::PlayCanvas>();
    });
    mode_ = dynamic_cast<Fenra::GameMode::FastFame::GameMode*>(frame_.controller);
    entry_ = dynamic_cast<Fenra::GameMode::FastFame::InitialCanvas*>(frame_.initial);
    previousAssets_ = Engine::ResourceStore::SetCurrent(&store_assets_);
    SetLevels({LevelJson(0, 3, 3), LevelJson(1, 5, 3)});
    host_.Frame();
    log_.Clear();
  }
  ~FastFameFixture() override { Engine::ResourceStore::SetCurrent(previousAssets_); }

  static std::string ClipOf(Fenra::SoundType type) { return std::to_string(static_cast<int>(type)) + ".wav"; }

  // The real times at which effects of the type started.
  std::vector<double> PlayedAt(Fenra::SoundType type) const {
    std::vector<double> times;
    for (const auto& record : audio_.Played()) {
      if (record.clip == ClipOf(type)) times.push_back(record.startRealTime);
    }
    return times;
  }

  // The English FastFame content: one asset per text, in level order (no group for none).
  void SetLevels(const std::vector<std::string>& levels) {
    std::filesystem::create_directories(assets_.Path() / "levels/fastfame/en");
    Fenra::Editor::LevelResourceGroup group;
    group.gameMode = Mode::FastFame;
    group.language = 10;
    group.levelResourcePaths.emplace();
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const std::string path = "levels/fastfame/en/level_" + std::to_string(i) + ".json";
      std::ofstream(assets_.Path() / path) << levels[i];
      group.levelResourcePaths->push_back(path);
    }
    resources_manager_->resourceGroups.clear();
    if (!levels.empty()) resources_manager_->resourceGroups.push_back(group);
  }

  void Enter() {
    game_->gameMode = Mode::FastFame;
    game_->SetGameState(GameState::GameMode);
    host_.Advance(0.5);
  }

  // The status letters of the progress list (C Closed, D Completed, L Locked, O Open).
  std::string Statuses() const {
    std::string letters;
    for (const auto& record : group_->levelDatas) {
      letters += record->status == Status::Closed      ? 'C'
                 : record->status == Status::Completed ? 'D'
                 : record->status == Status::Locked    ? 'L'
                                                       : 'O';
    }
    return letters;
  }

  Engine::Node* PlayButtonNode() const { return entry_->playButton.Get()->GetNode(); }

  TestSupport::FakeAudio audio_;
  TestSupport::TempDirectory assets_;
  Engine::ResourceStore store_assets_;
  Engine::ResourceStore* previousAssets_ = nullptr;
  Fenra::GameManager* game_ = nullptr;
  Fenra::Events::ButtonManager* buttons_ = nullptr;
  Fenra::ResourceManager* resources_manager_ = nullptr;
  Fenra::ShopPopup* shop_ = nullptr;
  Fenra::GameMode::FastFame::LevelDataGroup* group_ = nullptr;
  Fenra::GameMode::ModeFrame frame_;
  Fenra::GameMode::FastFame::GameMode* mode_ = nullptr;
  Fenra::GameMode::FastFame::InitialCanvas* entry_ = nullptr;
};

}  // namespace FastFameTests
