/*
 * Checks a button that opens a game mode: whether it starts locked, what a tap does, and how its
 * unlock and idle animations are timed. The fixture supplies the next level index, the unlock
 * levels and the network state that decide these. Make builds an inactive button, the test adjusts
 * it, and Enable activates it and lets its start-up finish. Taps then go through the event system,
 * and the fixture counts the resulting requests and connection notices.
 */
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
// clang-format off
#include "game/ui/widgets/game_mode_button.h"
// clang-format on

#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/animation/animation_group.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/widgets/game_mode_button_animations.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/fake_device.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::GameModeButton;
using Mode = Enums::GameMode::GameMode;
using UIState = Fenra::Enums::UI::State;
using Fenra::Classes::GameModeRequirement;
using Fenra::UI::Animation::AnimationGroup::AnimationGroup;

// Held in a base class listed before the widget fixture, so the fake device is constructed first
// and destroyed last.
struct Device {
  TestSupport::FakeDevice device;
};

// A data store whose next Main level has a chosen index, the remote configuration, a game manager
// that records requests, and one mode button with an open and a locked look.
class GameModeButtonTest : public Device, public ModeWidgetTests::WidgetFixture {
 protected:
  GameModeButtonTest() {
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    host_->CreateNode("LocalizationManager")->AddComponent<Fenra::LocalizationManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    // The argument is the next level's index, counted from zero; tests change it later through
    // nextIndex.
    main_ = store->AddChild("Main")->AddComponent<GameTests::FixedNextLevel>(0);
    main_->gameMode = Mode::Main;
    game_ = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    requested_ = game_->onGameStateChangeRequest.Subscribe([this](GameState state) {
      // Requests for other states are ignored, so requests_ counts only attempts to enter a mode.
      if (state == GameState::GameMode) ++requests_;
    });
    remote_->FastFameLevel = 10;
    remote_->ZazirAvEziLevel = 15;
    // With this set, a missing connection can block a tap; one test clears it to show the
    // difference.
    remote_->ForceToOnline = 1;
    host_.Frame();
  }

  // The button, disabled until Enable so the test can set it up first.
  GameModeButton* Make(Mode mode) {
    // node_ refers to the newest button, and Enable acts on that one alone. A test with several
    // buttons has to keep the earlier nodes itself.
    node_ = AddRect(canvas_, "ModeButton", {100, 100, 300, 200});
    node_->SetActive(false);
    auto* button = node_->AddComponent<GameModeButton>();
    button->gameMode = mode;
    Fenra::UI::Base::Button::ButtonState open;
    open.state = UIState::Active;
    open.text = node_->AddChild("Label")->AddComponent<Engine::UI::Text>("Play");
    Fenra::UI::Base::Button::ButtonState locked;
    locked.state = UIState::Passive;
    // The open look must stay first, because Label reads the caption from index 0.
    button->SetStates({open, locked});
    button->requirementText = node_->AddChild("Requirement")->AddComponent<Engine::UI::Text>("");
    auto* unlock = node_->AddComponent<AnimationGroup>();
    // Both groups are started by the button's own methods, so they must not begin when the node is
    // enabled.
    unlock->playWhenEnabled = false;
    unlock->groups.push_back({{Fenra::Prefab::AddPulseAnimation(node_, 1.2f, 0.5f)}, {}, 0});
    button->unlockAnimation = unlock;
    auto* idle = node_->AddComponent<AnimationGroup>();
    idle->playWhenEnabled = false;
    idle->groups.push_back({{Fenra::Prefab::AddPulseAnimation(node_, 1.05f, 0.5f)}, {}, 0});
    button->idleAnimation = idle;
    button->showConnectionFailed = [this] { ++notices_; };
    // Records whether the count was still zero when the hook ran. The flag starts out false, so it
    // also stays false if the hook is not called at all.
    button->hideFirstPlayTutorial = [this] { tutorialHiddenBeforeRequest_ = requests_ == 0; };
    return button;
  }

  // Enables the button and lets Initialize run out.
  void Enable() {
    node_->SetActive(true);
    host_.Frames(6);
  }

  void Tap() {
    // The button covers x 100 to 400 and y 100 to 300, so this point lies inside it.
    host_->Events().Tap({200, 200});
    host_.Frames(2);
  }

  static int Pref(Mode mode) { return Engine::PrefsStore::Current()->GetInt(GameModeButton::OpenPrefKey(mode), 0); }
  static std::string Label(const GameModeButton* button) { return button->States()[0].text.Get()->GetText(); }

  Fenra::RemoteConfigManager* remote_ = nullptr;
  GameTests::FixedNextLevel* main_ = nullptr;
  Fenra::GameManager* game_ = nullptr;
  Engine::Node* node_ = nullptr;
  Engine::Subscription requested_;
  int requests_ = 0;
  int notices_ = 0;
  bool tutorialHiddenBeforeRequest_ = false;
};

TEST_F(GameModeButtonTest, InitializeLocksAModeBelowItsLevelUntilItsUnlockIsSaved) {
  struct Case {
    Mode mode;
    int nextIndex;
    int unlockLevel;
    bool open;
    UIState state;
  };
  // The mode opens once the index reaches the unlock level: 9 against 10 is locked, 10 against 10
  // is open. A saved unlock wins over the level, as with index 3 against 40, and Main is open even
  // at 0 against 99.
  const Case cases[] = {
      {Mode::FastFame, 9, 10, false, UIState::Passive},   {Mode::FastFame, 10, 10, false, UIState::Active},
      {Mode::ZazirAvEzi, 14, 15, false, UIState::Passive}, {Mode::ZazirAvEzi, 3, 40, true, UIState::Active},
      {Mode::Main, 0, 99, false, UIState::Active},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Enums::GameMode::ToString(c.mode)) + " " + std::to_string(c.nextIndex));
    main_->nextIndex = c.nextIndex;
    remote_->FastFameLevel = c.unlockLevel;
    remote_->ZazirAvEziLevel = c.unlockLevel;
    // Saved before Enable, because the start-up is what reads it and picks the look.
    prefs.SetInt(GameModeButton::OpenPrefKey(c.mode), c.open ? 1 : 0);
    GameModeButton* button = Make(c.mode);
    Enable();
    EXPECT_EQ(button->State(), c.state);
    // Every case places its button on the same spot, so the previous one is removed first.
    Engine::Destroy(node_);
    host_.Frame();
  }
}

TEST_F(GameModeButtonTest, TheMainCaptionIsTheNextLevelNumberAndFollowsLanguageChanges) {
  GameModeButton* button = Make(Mode::Main);
  Enable();
  EXPECT_EQ(Label(button), "Level 1");
  // The caption is the index plus one, so 5 becomes "Level 6". Changing the index alone does not
  // redraw it; the language event does.
  main_->nextIndex = 5;
  Fenra::PrefsHelper::onSelectedLanguageChanged.Raise();
  EXPECT_EQ(Label(button), "Level 6");
  node_->SetActive(false);
  main_->nextIndex = 8;
  Fenra::PrefsHelper::onSelectedLanguageChanged.Raise();
  EXPECT_EQ(Label(button), "Level 6") << "a disabled button no longer listens";
}

TEST_F(GameModeButtonTest, ALockedTapTellsTheUnlockLevelUnlessTheConnectionIsMissing) {
  struct Case {
    bool reachable;
    int forceToOnline;
    int count;
    std::string text;
    int notices;
  };
  // Only the second row blocks: device offline, ForceToOnline 1 and a count of 1. It gives the
  // notice in place of the level text. Being online, clearing ForceToOnline or a count of 2 each
  // lets the text through.
  const Case cases[] = {
      {true, 1, 1, "Available at Level 10", 0},
      {false, 1, 1, "", 1},
      {false, 0, 1, "Available at Level 10", 0},
      {false, 1, 2, "Available at Level 10", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reachable) + std::to_string(c.forceToOnline) + std::to_string(c.count));
    device.SetReachable(c.reachable);
    remote_->ForceToOnline = c.forceToOnline;
    // Index 9 is below the fixture's unlock level of 10, so the button is locked, while the Level
    // requirement of 3 is met.
    main_->nextIndex = 9;
    notices_ = 0;
    GameModeButton* button = Make(Mode::FastFame);
    button->requirements = {{RequirementType::Level, 3}, {RequirementType::NetworkConnection, c.count}};
    Enable();
    ASSERT_EQ(button->State(), UIState::Passive);
    Tap();
    EXPECT_EQ(button->requirementText.Get()->GetText(), c.text);
    EXPECT_EQ(notices_, c.notices);
    EXPECT_EQ(requests_, 0);
    Engine::Destroy(node_);
    host_.Frame();
  }
}

TEST_F(GameModeButtonTest, AnOpenTapRequestsTheModeOnlyWhenNoRequirementBlocks) {
  struct Case {
    bool reachable;
    int blockingEntries;
    int notices;
    int requests;
  };
  // Offline, two connection entries give two notices: the check goes through the whole list
  // instead of stopping at the first entry that blocks.
  const Case cases[] = {{true, 2, 0, 1}, {false, 1, 1, 0}, {false, 2, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reachable) + std::to_string(c.blockingEntries));
    device.SetReachable(c.reachable);
    requests_ = 0;
    notices_ = 0;
    GameModeButton* button = Make(Mode::ZazirAvEzi);
    // The index is 0 and the unlock level 15, so only the saved unlock makes this button open.
    prefs.SetInt(GameModeButton::OpenPrefKey(Mode::ZazirAvEzi), 1);
    for (int i = 0; i < c.blockingEntries; ++i) {
      button->requirements.push_back({RequirementType::NetworkConnection, 1});
    }
    Enable();
    Tap();
    EXPECT_EQ(notices_, c.notices);
    EXPECT_EQ(requests_, c.requests);
    Engine::Destroy(node_);
    host_.Frame();
  }
}

TEST_F(GameModeButtonTest, AMainTapHidesTheFirstPlayStepBeforeTheRequest) {
  Make(Mode::Main);
  Enable();
  Tap();
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(game_->gameMode, Mode::Main);
  EXPECT_TRUE(tutorialHiddenBeforeRequest_);
}

TEST_F(GameModeButtonTest, AModeTheSceneDoesNotHoldIsNotRequested) {
  GameModeButton* button = Make(Mode::FastFame);
  // Opened through the saved unlock, so that a missing request can come only from the scene check
  // and not from the locked look.
  prefs.SetInt(GameModeButton::OpenPrefKey(Mode::FastFame), 1);
  button->modeInScene = [](Mode mode) { return mode == Mode::Main; };
  Enable();
  Tap();
  EXPECT_EQ(requests_, 0);
  EXPECT_FALSE(game_->stateChangeRequest);
  EXPECT_TRUE(log.Contains("is not in the scene"));
}

TEST_F(GameModeButtonTest, TheUnlockPlaysOnceWhenTheLevelIsReached) {
  main_->nextIndex = 10;
  const Fenra::SoundType sound = Fenra::SoundType::SFX_UI_Unlock_GameMode;
  // Registers a clip for the unlock sound, so that PlayedCount has something to count.
  Fenra::SoundManager::Instance()->soundClips.push_back({sound, {ClipOf(sound)}, {}});
  GameModeButton* button = Make(Mode::FastFame);
  button->SetInitialState(UIState::Passive);
  Enable();
  Engine::Task<void> unlocking = button->PlayActiveAnimation();
  // The unlock is saved before the first wait, so it is kept even if the animation is interrupted.
  EXPECT_EQ(Pref(Mode::FastFame), 1);
  EXPECT_TRUE(button->playingActiveAnimation);
  host_.Frames(2);
  EXPECT_EQ(button->State(), UIState::Active);
  EXPECT_EQ(PlayedCount(sound), 1);
  auto* unlock = button->unlockAnimation.Get();
  // The unlock starts at 500 ms and 2000 ms follow, so the task ends at about 2.5 s. The steps
  // reach 0.4, 0.6, 2.4 and 2.6 s, plus the two frames above, and so fall on either side of both
  // limits.
  host_.Advance(0.4);
  EXPECT_FALSE(unlock->isPlaying) << "the unlock waits 500 ms";
  host_.Advance(0.2);
  EXPECT_TRUE(unlock->isPlaying);
  Engine::Task<void> idle = button->PlayIdleAnimation();
  EXPECT_TRUE(idle.IsCompleted()) << "no idle animation during the unlock";
  // The group's pass ends as its batch starts; 2000 ms follow it.
  host_.Advance(1.8);
  EXPECT_FALSE(unlocking.IsCompleted()) << "2000 ms follow the unlock animation";
  host_.Advance(0.2);
  EXPECT_TRUE(unlocking.IsCompleted());
  EXPECT_FALSE(button->playingActiveAnimation);

  // The saved unlock ends the second call at once, without sound, animation or a raised flag.
  Engine::Task<void> again = button->PlayActiveAnimation();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_FALSE(button->playingActiveAnimation);
  host_.Advance(3);
  EXPECT_EQ(PlayedCount(sound), 1) << "the unlock plays once";
}

TEST_F(GameModeButtonTest, NoUnlockBelowTheLevelAndNoneForMain) {
  main_->nextIndex = 9;
  GameModeButton* fastFame = Make(Mode::FastFame);
  Enable();
  Engine::Task<void> early = fastFame->PlayActiveAnimation();
  // A completed task does not mean that an unlock took place: below the level the call returns
  // early, saves nothing and leaves the flag raised.
  EXPECT_TRUE(early.IsCompleted());
  EXPECT_EQ(Pref(Mode::FastFame), 0);
  EXPECT_EQ(fastFame->State(), UIState::Passive);
  EXPECT_TRUE(fastFame->playingActiveAnimation) << "the flag stays until an unlock finishes";

  // Make is about to replace node_, so the first button's node is kept for its removal at the end.
  Engine::Node* first = node_;
  GameModeButton* main = Make(Mode::Main);
  Enable();
  Engine::Task<void> none = main->PlayActiveAnimation();
  EXPECT_TRUE(none.IsCompleted());
  EXPECT_FALSE(main->playingActiveAnimation);
  EXPECT_EQ(Pref(Mode::Main), 0);
  Engine::Destroy(first);
}

TEST_F(GameModeButtonTest, TheIdleLoopPlaysTheOpenButtonsInTurnAndStopsOnDisable) {
  main_->nextIndex = 3;  // FastFame locked, the wheel open
  prefs.SetInt(GameModeButton::OpenPrefKey(Mode::ZazirAvEzi), 1);
  // node_ now refers to the last of the three, so the buttons are activated one by one below
  // instead of through Enable.
  GameModeButton* buttons[] = {Make(Mode::Main), Make(Mode::FastFame), Make(Mode::ZazirAvEzi)};
  Engine::Node* loopNode = canvas_->AddChild("Loop");
  auto* loop = loopNode->AddComponent<Fenra::GameModeButtonAnimations>();
  loop->mainButton = buttons[0];
  loop->fastFameButton = buttons[1];
  loop->wofButton = buttons[2];
  for (GameModeButton* button : buttons) button->GetNode()->SetActive(true);
  host_.Frames(6);
  ASSERT_EQ(buttons[1]->State(), UIState::Passive);
  const auto playing = [&buttons](int i) { return buttons[i]->idleAnimation.Get()->isPlaying; };

  // The turns come at 1000 ms for Main, 4000 ms for FastFame and 7000 ms for the wheel. A locked
  // button plays nothing but still uses up its 3000 ms.
  loop->Play();
  host_.Advance(0.9);
  EXPECT_FALSE(playing(0));
  host_.Advance(0.2);
  EXPECT_TRUE(playing(0)) << "Main 1000 ms after Play";
  host_.Advance(5.7);  // 6.8 s
  EXPECT_FALSE(playing(1)) << "a locked button stays still";
  EXPECT_FALSE(playing(2));
  host_.Advance(0.3);  // 7.1 s: 3000 ms after FastFame's turn, itself 3000 ms after Main's
  EXPECT_TRUE(playing(2));
  // Main's animation is stopped by hand so that its start in the next pass, at 7000 + 3000 + 1000
  // = 11000 ms, can be told from the first one.
  Engine::Task<void> stopped = buttons[0]->StopIdleAnimation();
  host_.Advance(3.7);  // 10.8 s
  EXPECT_FALSE(playing(0));
  host_.Advance(0.3);  // 11.1 s: the next pass, 3000 ms after the wheel and 1000 ms into the pass
  EXPECT_TRUE(playing(0));

  // Disabling the node ends the loop and also stops the idle animations it has started.
  loopNode->SetActive(false);
  EXPECT_FALSE(loop->isPlaying);
  EXPECT_FALSE(playing(0));
  EXPECT_FALSE(playing(2));
  loopNode->SetActive(true);
  loop->Play();
  host_.Advance(0.5);
  loop->Stop();
  loop->Play();
  // This is 1.2 s after the first Play but 0.7 s after the second. Had the stopped pass gone on,
  // Main would have started at 1.0 s and would be playing by now.
  host_.Advance(0.7);
  EXPECT_FALSE(playing(0)) << "the pass stopped before its first turn does not go on";
  host_.Advance(0.4);
  EXPECT_TRUE(playing(0)) << "1000 ms after the new Play";
}

}  // namespace
