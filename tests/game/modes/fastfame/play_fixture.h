#pragma once

#include "engine/node.h"
#include "engine/random.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/level_resource.h"
#include "game/modes/fastfame/answer_sample.h"
#include "game/modes/fastfame/continue_module.h"
#include "game/modes/fastfame/play_canvas.h"
#include "game/modes/fastfame/play_prefab.h"
#include "game/modes/fastfame/quit_module.h"
#include "game/modes/fastfame/word_button.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_device.h"
#include "tests/support/simulated_ads.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FastFamePlayTests {

using Fenra::GameMode::FastFame::PlayCanvas;
using Fenra::GameMode::FastFame::WordButton;
using Fenra::GameMode::FastFame::WordButtonState;
using RewardedOutcome = RewardedAdResult;

// The FastFame run screen as its builder makes it, on a parent canvas under a UI scene with the
// back-key stack, the remote configuration (its analytics events), a data store whose FastFame
// list names level 0, the ad policy started over the simulated network (each rewarded ad up for a
// second, its outcome scripted before it shows), and a seeded random source. onSuccess and
// onFailed record the record they report.
class PlayFixture : public ModeWidgetTests::WidgetFixture {
 protected:
  PlayFixture() : random_(11) {
    previousRandom_ = Engine::RandomSource::SetCurrent(&random_);
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
    host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    store->AddChild("FastFame")->AddComponent<GameTests::FixedNextLevel>()->gameMode =
        Enums::GameMode::GameMode::FastFame;
    // The ad network's revenue events are the ad layer's; these tests check the game's own.
    analytics_.Ignore("ad_impression");
    ads_.emplace(host_);

    parentCanvas_ = AddFull(canvas_, "PlayCanvas");
    Engine::Node* screen = AddFull(parentCanvas_, "Screen");
    play_ = Fenra::GameMode::FastFame::BuildFastFamePlayCanvas(screen);
    play_->SetParentCanvas(parentCanvas_);
    play_->onSuccess = [this](const Fenra::Classes::LevelData& record) {
      ++successes_;
      reported_ = record;
    };
    play_->onFailed = [this](const Fenra::Classes::LevelData& record) {
      ++failures_;
      reported_ = record;
    };
    play_->onClickBack = [this] { ++backs_; };
    parentCanvas_->SetActive(false);
    host_.Frame();
  }
  ~PlayFixture() override { Engine::RandomSource::SetCurrent(previousRandom_); }

  // A level of `steps` steps: step i has the right word "right<i>" and the decoys "wrong<i>-<k>".
  static nlohmann::ordered_json Level(int steps, int decoys = Fenra::GameMode::FastFame::kWordButtons - 1) {
    nlohmann::ordered_json level = {{"index", 0}, {"question", "Name a fruit"}, {"steps", nlohmann::ordered_json::array()}};
    for (int i = 0; i < steps; ++i) {
      nlohmann::ordered_json wrong = nlohmann::ordered_json::array();
      for (int k = 0; k < decoys; ++k) wrong.push_back("wrong" + std::to_string(i) + "-" + std::to_string(k));
      level["steps"].push_back({{"correctAnswer", "right" + std::to_string(i)}, {"wrongAnswers", wrong}});
    }
    return level;
  }

  // Sets the streak, gives the screen the level the way the controller does and shows it until the
  // words can be picked.
  void StartRun(const nlohmann::ordered_json& level, int streak) {
    Fenra::PrefsHelper::SetFastFameLevel(streak);
    auto content = std::make_shared<Fenra::GameMode::LevelResource>();
    content->content = level;
    play_->levelResource = content;
    auto record = std::make_shared<Fenra::Classes::LevelData>();
    record->levelID = "0";
    record->levelIndex = 0;
    record->status = Status::Closed;
    play_->levelData = record;
    shown_.push_back(play_->Show());
    ASSERT_TRUE(host_->RunUntil([this] { return Clickable() > 0; }, 10, TestSupport::TestHost::kFrame))
        << "the words never became clickable";
    analytics_.Clear();
  }

  int Clickable() const {
    return static_cast<int>(std::count_if(play_->wordButtons.begin(), play_->wordButtons.end(), [](const auto& entry) {
      const WordButton* button = entry.Get();
      return button != nullptr && button->GetNode()->ActiveInHierarchy() && button->canClick;
    }));
  }

  WordButton* Button(const std::string& word) const {
    for (const auto& entry : play_->wordButtons) {
      WordButton* button = entry.Get();
      if (button != nullptr && button->GetNode()->ActiveInHierarchy() && button->word == word) return button;
    }
    ADD_FAILURE() << "no word button shows " << word;
    return nullptr;
  }

  void TapNode(Engine::Node* node) {
    host_->Events().Tap(Engine::UI::RectTransform::Of(node)->WorldRect().Center());
  }
  // Taps the word's button through the real hit test.
  void Press(const std::string& word) {
    if (WordButton* button = Button(word)) TapNode(button->GetNode());
  }
  // Presses the word and runs until the pick has finished.
  void Pick(const std::string& word) {
    Press(word);
    ASSERT_TRUE(host_->RunUntil([this] { return !play_->PickRunning(); }, 20, TestSupport::TestHost::kFrame))
        << "the pick of " << word << " did not finish";
  }
  // Presses the word and runs until the continue offer shows.
  void PickWrongIntoOffer(const std::string& word) {
    Press(word);
    ASSERT_TRUE(host_->RunUntil([this] { return Offer()->Showing(); }, 10, TestSupport::TestHost::kFrame))
        << "the continue offer did not show";
  }
  void RunFor(double seconds) { host_.Advance(seconds); }
  // How the next rewarded ad ends (watched to the end unless a test says otherwise).
  void ScriptAd(RewardedOutcome result) { ads_->ScriptRewarded({result}); }
  // Lets the rewarded ad that is up close and its answer reach the game.
  void FinishAd() { ASSERT_TRUE(ads_->Finish()) << "no ad was asked for"; }
  // Taps the run screen's quit button; the confirmation shows at once.
  void OpenQuit() {
    TapNode(play_->GetNode()->Find("QuitButton"));
    ASSERT_TRUE(Quit()->Showing());
    host_.Frame();
  }

  Fenra::GameMode::FastFame::ContinueModule* Offer() const { return play_->continueModule.Get(); }
  Fenra::GameMode::FastFame::QuitModule* Quit() const { return play_->quitModule.Get(); }
  Engine::Node* Panel(const char* name) const { return play_->GetNode()->Find(name); }
  Engine::Node* ButtonOf(const char* panel, const char* button) const {
    return play_->GetNode()->Find(std::string(panel) + "/Plate/" + button);
  }

  void PressBack() { buttons_->OnClickBackButton(); }
  template <class T>
  bool Pushed(T* receiver, void (T::*method)()) const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(receiver, method)) > 0;
  }

  std::optional<int> Stat(const std::string& name) const {
    if (!reported_ || !reported_->completeStats) return std::nullopt;
    for (const auto& stat : *reported_->completeStats) {
      if (stat->statName == name) return stat->count;
    }
    return std::nullopt;
  }
  std::size_t StatCount() const {
    return reported_ && reported_->completeStats ? reported_->completeStats->size() : 0;
  }

  TestSupport::FakeDevice device_;
  TestSupport::FakeAnalytics analytics_;
  // Made after the scene's host and its doubles, gone before them.
  std::optional<TestSupport::SimulatedAds> ads_;
  Engine::RandomSource random_;
  Engine::RandomSource* previousRandom_ = nullptr;
  Fenra::Events::ButtonManager* buttons_ = nullptr;
  Engine::Node* parentCanvas_ = nullptr;
  PlayCanvas* play_ = nullptr;
  std::vector<Engine::Task<void>> shown_;
  int successes_ = 0;
  int failures_ = 0;
  int backs_ = 0;
  std::optional<Fenra::Classes::LevelData> reported_;
};

}  // namespace FastFamePlayTests
