#pragma once

#include "engine/random.h"
#include "engine/resource_store.h"
#include "game/core/remote_config_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/hint_button.h"
#include "game/modes/main/answer_sample.h"
#include "game/modes/main/level_resource.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/main/play_canvas_prefab.h"
#include "game/modes/main/selection_result_sample.h"
#include "game/modes/main/word_button.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace MainPlayTests {

using Fenra::GameMode::Main::Answer;
using Fenra::GameMode::Main::AnswerSample;
using Fenra::GameMode::Main::PlayCanvas;
using Fenra::GameMode::Main::WordButton;
using Fenra::GameMode::Main::WordButtonState;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

inline Engine::Task<void> NoEndAnimation() { co_return; }

// The Main play screen as its prefab builds it, on a parent canvas under the UI scene, with the
// shipped assets, a remote configuration at its built-in appear levels and a seeded random source.
// The end animation records the grades it is asked for; onSuccess records the reported record.
class PlayCanvasFixture : public ModeWidgetTests::WidgetFixture {
 protected:
  PlayCanvasFixture() : random_(7) {
    previousResources_ = Engine::ResourceStore::SetCurrent(&resources_);
    previousRandom_ = Engine::RandomSource::SetCurrent(&random_);
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    parentCanvas_ = AddFull(canvas_, "PlayCanvas");
    Engine::Node* screen = AddFull(parentCanvas_, "Screen");
    play_ = Fenra::GameMode::Main::BuildMainPlayCanvas(screen).canvas;
    play_->SetParentCanvas(parentCanvas_);
    play_->showEndAnimation = [this](int condition) {
      endConditions_.push_back(condition);
      return NoEndAnimation();
    };
    play_->onSuccess = [this](const Fenra::Classes::LevelData& record) {
      ++successes_;
      reported_ = record;
      pendingPopularityAtSuccess_ = Items::CacheCount(ItemType::PopularityPoint);
    };
    parentCanvas_->SetActive(false);
    host_.Frame();
  }
  ~PlayCanvasFixture() override {
    Engine::RandomSource::SetCurrent(previousRandom_);
    Engine::ResourceStore::SetCurrent(previousResources_);
  }

  // Gives the screen a level of these answers and shows it until the words are laid out and the
  // buttons work.
  void StartLevel(std::vector<Answer> answers, int levelIndex = 3) {
    GiveLevel(std::move(answers), levelIndex);
    shown_.push_back(play_->Show());
    ASSERT_TRUE(host_->RunUntil([this] { return Ready(); }, 10, TestSupport::TestHost::kFrame))
        << "the words never became clickable";
    host_.Advance(0.5);
  }

  // Gives the screen a level of these answers, the way the controller does before the show.
  void GiveLevel(std::vector<Answer> answers, int levelIndex) {
    auto content = std::make_shared<Fenra::GameMode::Main::LevelResource>();
    content->question = "Name something round";
    content->answers = std::move(answers);
    play_->levelResource = content;
    auto record = std::make_shared<Fenra::Classes::LevelData>();
    record->levelID = "main-" + std::to_string(levelIndex);
    record->levelIndex = levelIndex;
    record->status = Status::Open;
    play_->levelData = record;
  }

  // Words are laid out, clickable, and no pick or booster runs.
  bool Ready() const {
    if (play_->hasComplete || play_->PickRunning()) return false;
    for (const auto& entry : play_->wordButtons) {
      const WordButton* button = entry.Get();
      if (button->GetNode()->ActiveInHierarchy() && button->wordButtonState == WordButtonState::Active &&
          button->canClick) {
        return true;
      }
    }
    return false;
  }

  WordButton* Button(const std::string& word) const {
    for (const auto& entry : play_->wordButtons) {
      WordButton* button = entry.Get();
      if (button->GetNode()->ActiveInHierarchy() && button->word == word) return button;
    }
    ADD_FAILURE() << "no word button shows " << word;
    return nullptr;
  }

  // Presses the word's button the way the button reports a press, and runs until the pick is over.
  void Pick(const std::string& word) {
    WordButton* button = Button(word);
    if (button == nullptr) return;
    button->onClick.Invoke(button);
    ASSERT_TRUE(host_->RunUntil([this] { return !play_->PickRunning(); }, 20, TestSupport::TestHost::kFrame))
        << "the pick of " << word << " did not finish";
  }

  // Runs until the level has been reported.
  bool RunToSuccess(double limit = 20) {
    return host_->RunUntil([this] { return successes_ > 0; }, limit, TestSupport::TestHost::kFrame);
  }

  std::optional<int> Stat(const std::string& name) const {
    if (!reported_ || !reported_->completeStats) return std::nullopt;
    for (const auto& stat : *reported_->completeStats) {
      if (stat->statName == name) return stat->count;
    }
    return std::nullopt;
  }

  Fenra::GameMode::HintButton* Hint(ItemType type) const {
    for (const auto& entry : play_->hintButtons) {
      if (entry.Get() != nullptr && entry.Get()->Type() == type) return entry.Get();
    }
    ADD_FAILURE() << "no booster button of type " << static_cast<int>(type);
    return nullptr;
  }

  // Runs the booster button's use the way its press does with one owned, then lets the effect play.
  void UseBooster(ItemType type) {
    Fenra::GameMode::HintButton* button = Hint(type);
    if (button == nullptr) return;
    button->Use();
    host_.Advance(3);
  }

  // The cards answers "c1".."cN" rated N*10 down to 10 plus the decoys "d1".."dM".
  static std::vector<Answer> Level(int cards, int decoys = 2) {
    std::vector<Answer> answers;
    for (int i = 1; i <= cards; ++i) answers.push_back({"c" + std::to_string(i), (cards - i + 1) * 10});
    for (int i = 1; i <= decoys; ++i) answers.push_back({"d" + std::to_string(i), 0});
    return answers;
  }

  Engine::ResourceStore resources_{Engine::ResourceStore::DefaultRoot()};
  Engine::ResourceStore* previousResources_ = nullptr;
  Engine::RandomSource random_;
  Engine::RandomSource* previousRandom_ = nullptr;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  Engine::Node* parentCanvas_ = nullptr;
  PlayCanvas* play_ = nullptr;
  std::vector<Engine::Task<void>> shown_;
  // The pending popularity at the moment the level was reported.
  int pendingPopularityAtSuccess_ = -1;
  std::vector<int> endConditions_;
  int successes_ = 0;
  std::optional<Fenra::Classes::LevelData> reported_;
};

}  // namespace MainPlayTests
