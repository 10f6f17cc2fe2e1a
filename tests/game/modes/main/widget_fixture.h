#pragma once

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_type.h"
#include "game/data/wallet.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace ModeWidgetTests {

// The saved preferences (wallet), the audio double and the log outlive the scene.
struct WidgetEnvironment {
  WidgetEnvironment() {
    previousStore = Engine::PrefsStore::SetCurrent(&prefs);
    Fenra::Database::Wallet::Wallet::Unload();
  }
  ~WidgetEnvironment() {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(previousStore);
  }
  WidgetEnvironment(const WidgetEnvironment&) = delete;
  WidgetEnvironment& operator=(const WidgetEnvironment&) = delete;

  Engine::PrefsStore prefs;
  Engine::PrefsStore* previousStore = nullptr;
  TestSupport::FakeAudio audio;
  TestSupport::CaptureLog log;
};

// A UI scene with a sound manager whose every effect type has one clip named after the type.
class WidgetFixture : public WidgetEnvironment, public UITestSupport::UIFixture {
 protected:
  WidgetFixture() {
    auto* sound = host_->CreateNode("SoundManager")->AddComponent<Fenra::SoundManager>();
    sound->soundClips.clear();
    for (Fenra::SoundType type : {Fenra::SoundType::SFX_UI_Answer_Flip, Fenra::SoundType::SFX_UI_Bolt_DoublePoints,
                                  Fenra::SoundType::SFX_UI_Appear_Points, Fenra::SoundType::SFX_UI_Character_Wrong,
                                  Fenra::SoundType::SFX_UI_Character_Good, Fenra::SoundType::SFX_UI_Character_Perfect,
                                  Fenra::SoundType::SFX_UI_Click_Generic}) {
      sound->soundClips.push_back({type, {ClipOf(type)}, {}});
    }
    host_.Frame();
  }

  static std::string ClipOf(Fenra::SoundType type) { return std::to_string(static_cast<int>(type)) + ".wav"; }

  // How many times effects of the type started playing (sounds start at the next frame).
  int PlayedCount(Fenra::SoundType type) const {
    const std::string clip = ClipOf(type);
    return static_cast<int>(std::count_if(audio.Played().begin(), audio.Played().end(),
                                          [&clip](const auto& record) { return record.clip == clip; }));
  }

  // A UI element on a new child of the parent, active or not.
  Fenra::UI::UIElement* AddElement(Engine::Node* parent, std::string name, bool active) {
    Engine::Node* node = AddFull(parent, std::move(name));
    auto* element = node->AddComponent<Fenra::UI::UIElement>();
    node->SetActive(active);
    return element;
  }

  // Frames until the task has completed; fails the test when it does not within the limit.
  void Finish(const Engine::Task<void>& task, double limit = 10) {
    ASSERT_TRUE(RunUntilDone(task, limit)) << "the task did not complete";
  }
};

}  // namespace ModeWidgetTests
