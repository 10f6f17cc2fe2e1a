#pragma once

#include "engine/node.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/level_data_group.h"
#include "game/modes/complete_animation.h"
#include "game/modes/complete_animation_prefab.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/game_mode.h"
#include "game/modes/mode_prefab.h"
#include "game/modes/success_popularity_module.h"
#include "game/modes/wheel/fail_canvas.h"
#include "game/modes/wheel/level_resource.h"
#include "game/modes/wheel/play_canvas.h"
#include "game/modes/wheel/question_prefab.h"
#include "game/modes/wheel/success_canvas.h"
#include "game/modes/wheel/word_button.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/game/util/cipher_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_game_server_client.h"
#include "tests/support/simulated_ads.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuestionTests {

using Fenra::GameMode::ZazirAvEzi::WordButton;
using Fenra::GameMode::ZazirAvEzi::WordButtonState;
using Mode = Enums::GameMode::GameMode;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

// The wheel's part of the controller, on the base framework: a question's success shows the
// result screen, the result's submit returns to the entry screen.
class QuestionController final : public Fenra::GameMode::GameMode {
 public:
  int submits = 0;
  void OnLevelSuccess(const LevelData& levelData) override {
    Fenra::GameMode::GameMode::OnLevelSuccess(levelData);
    StartTask(SetState(GameModeState::Success));
  }
  void Submit() override {
    ++submits;
    StartTask(SetState(GameModeState::Initial));
  }
};

// A category list of the data store with fixed records.
class QuestionGroup final : public Fenra::GameMode::LevelDataGroup {
 public:
  void Initialize() override {
    for (int index = 0; index < 3; ++index) {
      auto record = std::make_shared<Fenra::Classes::LevelData>();
      record->levelID = groupID + "-" + std::to_string(index);
      record->levelIndex = index;
      record->status = Status::Closed;
      record->completeStats.emplace();
      record->rewards.emplace();
      levelDatas.push_back(record);
    }
  }
  // The category's next question: its first one still closed.
  std::shared_ptr<Fenra::Classes::LevelData> NextLevel() override { return GetFirstLevelData(Status::Closed); }
};

// The platform doubles outlive the scene.
struct QuestionServices {
  TestSupport::FakeDevice device;
  TestSupport::FakeAnalytics analytics;
  TestSupport::FakeGameServerClient server;
  GameTests::ScopedPassphrase passphrase;
};

// The question mode as the frame builds it with this folder's screens and a base-framework
// controller, over a data store holding the "History" list, a game server logged in, the shipped
// reactions, the ad policy started over the simulated network (each full-screen ad up for a
// second) and a seeded random source.
class QuestionFixture : public QuestionServices, public ModeWidgetTests::WidgetFixture {
 protected:
  QuestionFixture() : random_(11) {
    previousResources_ = Engine::ResourceStore::SetCurrent(&resources_);
    previousRandom_ = Engine::RandomSource::SetCurrent(&random_);
    Fenra::PrefsHelper::SetSelectedLanguage(10);
    // The shipped text table, for the category names.
    host_->CreateNode("LocalizationManager")->AddComponent<Fenra::LocalizationManager>();
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Engine::Node* store = host_->CreateNode("Database");
    database_ = store->AddComponent<Fenra::Database::Database>();
    auto* group = store->AddChild("History")->AddComponent<QuestionGroup>();
    group->gameMode = Mode::ZazirAvEzi;
    group->groupID = "History";
    group_ = group;
    // The Main list decides whether an interstitial is due; below its start level none is.
    main_ = store->AddChild("Main")->AddComponent<GameTests::FixedNextLevel>(1);
    main_->gameMode = Mode::Main;
    gameServer_ = host_->CreateNode("GameServerManager")->AddComponent<Fenra::Database::GameServerManager>();
    gameServer_->unixTimeSource = [this] { return server.Now(); };
    for (const std::string_view board : Fenra::Database::Database::CategoryBoards) server.AddLeaderboard(std::string(board));
    // The ad network's revenue events are the ad layer's; these tests check the game's own.
    analytics.Ignore("ad_impression");
    ads_.emplace(host_);
    reaction_ = Fenra::GameMode::BuildCompleteAnimation(AddFull(canvas_, "Reaction"));
    for (const Fenra::SoundType type :
         {Fenra::SoundType::SFX_UI_QuestionsAnswers_Sliding, Fenra::SoundType::SFX_CorrectAnswer,
          Fenra::SoundType::SFX_WrongAnswer, Fenra::SoundType::SFX_AfterWrongAppear_CorrectAnswer,
          Fenra::SoundType::SFX_UI_WinLevelEnd_PopularityIncrease}) {
      Fenra::SoundManager::Instance()->soundClips.push_back({type, {ClipOf(type)}, {}});
    }

    Fenra::GameMode::ModeDefinition definition;
    definition.nodeName = "ZazirAvEziGameMode";
    definition.gameMode = Mode::ZazirAvEzi;
    definition.controller = Fenra::GameMode::ControllerOf<QuestionController>();
    definition.play = Fenra::GameMode::ZazirAvEzi::BuildQuestionPlayCanvas;
    definition.success = Fenra::GameMode::ZazirAvEzi::BuildQuestionSuccessCanvas;
    definition.fail = Fenra::GameMode::ZazirAvEzi::BuildQuestionFailCanvas;
    frame_ = Fenra::GameMode::BuildModeFrame(AddFull(canvas_, "GameModes"), definition);
    controller_ = static_cast<QuestionController*>(frame_.controller);
    play_ = static_cast<Fenra::GameMode::ZazirAvEzi::PlayCanvas*>(frame_.play);
    success_ = static_cast<Fenra::GameMode::ZazirAvEzi::SuccessCanvas*>(frame_.success);
    host_.Frame();
  }
  ~QuestionFixture() override {
    Engine::RandomSource::SetCurrent(previousRandom_);
    Engine::ResourceStore::SetCurrent(previousResources_);
  }

  // Logs the device in, so leaderboard writes reach the server, and forgets the login's calls.
  void LogIn() {
    const auto account = server.AddAccount(TestSupport::FakeDevice::kDefaultIdentifier);
    server.SetDisplayName(account.userId, "Ayla");
    auto login = gameServer_->Initialize();
    host_.Frames(3);
    ASSERT_TRUE(login.IsCompleted());
    ASSERT_TRUE(gameServer_->clientActive);
    server.ClearCalls();
  }

  static std::shared_ptr<Fenra::GameMode::ZazirAvEzi::LevelResource> Content(std::string question, std::string right,
                                                                           std::string wrong1, std::string wrong2) {
    auto content = std::make_shared<Fenra::GameMode::ZazirAvEzi::LevelResource>();
    content->question = std::move(question);
    content->correctAnswer = std::move(right);
    content->wrongAnswer1 = std::move(wrong1);
    content->wrongAnswer2 = std::move(wrong2);
    return content;
  }

  // The category's next question selected and shown, the way the wheel hands it over, until its
  // buttons take presses.
  void StartQuestion(std::shared_ptr<Fenra::GameMode::ZazirAvEzi::LevelResource> content =
                         Content("Which empire built Machu Picchu?", "Inca", "Aztec", "Maya"),
                     const std::string& groupID = "History") {
    controller_->OnSelectLevel(groupID, group_->GetLevelData(0));
    play_->levelResource = std::move(content);
    shown_.push_back(controller_->SetState(GameModeState::Play));
    ASSERT_TRUE(host_->RunUntil([this] { return Clickable(); }, 5, TestSupport::TestHost::kFrame))
        << "the answer buttons never took presses";
  }

  bool Clickable() const {
    for (const auto& entry : play_->wordButtons) {
      if (entry.Get() == nullptr || !entry.Get()->canClick) return false;
    }
    return frame_.playCanvas->ActiveSelf();
  }

  WordButton* Button(const std::string& word) const {
    for (const auto& entry : play_->wordButtons) {
      if (entry.Get() != nullptr && entry.Get()->word == word) return entry.Get();
    }
    ADD_FAILURE() << "no answer button shows " << word;
    return nullptr;
  }

  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    for (const auto& entry : play_->wordButtons) words.push_back(entry.Get()->word);
    return words;
  }

  // A pointer tap on the middle of the button, as a player's press, for one frame.
  void Tap(const WordButton* button) {
    const Engine::Rect rect = Engine::UI::RectTransform::Of(button->GetNode())->WorldRect();
    host_->Events().Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
  }

  std::string Title() const { return play_->groupIDText.Get()->GetText(); }

  Engine::ResourceStore resources_{Engine::ResourceStore::DefaultRoot()};
  Engine::ResourceStore* previousResources_ = nullptr;
  Engine::RandomSource random_;
  Engine::RandomSource* previousRandom_ = nullptr;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  Fenra::Database::Database* database_ = nullptr;
  Fenra::GameMode::LevelDataGroup* group_ = nullptr;
  GameTests::FixedNextLevel* main_ = nullptr;
  Fenra::Database::GameServerManager* gameServer_ = nullptr;
  Fenra::GameMode::CompleteAnimation* reaction_ = nullptr;
  Fenra::GameMode::ModeFrame frame_;
  QuestionController* controller_ = nullptr;
  Fenra::GameMode::ZazirAvEzi::PlayCanvas* play_ = nullptr;
  Fenra::GameMode::ZazirAvEzi::SuccessCanvas* success_ = nullptr;
  std::vector<Engine::Task<void>> shown_;
  // Made after the scene's host and gone before it.
  std::optional<TestSupport::SimulatedAds> ads_;
};

}  // namespace QuestionTests
