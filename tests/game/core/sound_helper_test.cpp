/*
 * Puts a SoundHelper on a scene node and reads the fake audio's record to check which clips sound
 * when the node is enabled or destroyed. The fixture gives a SoundManager one clip for each of the
 * two types used, so a clip name in the record tells which type was requested. The tests change
 * the node, run frames, then compare the whole list.
 */
#include "game/core/sound_helper.h"

#include <gtest/gtest.h>

#include "engine/prefs_store.h"
#include "game/core/sound_manager.h"
#include "tests/support/fake_audio.h"
#include "tests/support/test_host.h"

namespace {

using Fenra::SoundHelper;
using Fenra::SoundManager;
using Fenra::SoundType;

class SoundHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    manager_ = host_->CreateNode("SoundManager")->AddComponent<SoundManager>();
    manager_->soundClips = {{SoundType::SFX_UI_Appear_Generic, {"appear.wav"}, {}},
                            {SoundType::SFX_UI_Disappear_DeleteHint, {"gone.wav"}, {}}};
  }
  void TearDown() override { Engine::PrefsStore::SetCurrent(nullptr); }

  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> clips;
    for (const auto& record : audio_.Played()) clips.push_back(record.clip);
    return clips;
  }

  Engine::PrefsStore prefs_;
  TestSupport::FakeAudio audio_;
  TestSupport::TestHost host_;
  SoundManager* manager_ = nullptr;
};

TEST_F(SoundHelperTest, PlaysOnEnableEachTimeAndOnDestroy) {
  Engine::Node* popup = host_->CreateNode("Popup");
  popup->AddComponent<SoundHelper>(true, SoundType::SFX_UI_Appear_Generic, true,
                                   SoundType::SFX_UI_Disappear_DeleteHint);
  host_.Frame();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"appear.wav"}));
  // Off and on again within one frame counts as a new enable, so a second appear.wav follows;
  // switching off adds no sound of its own.
  popup->SetActive(false);
  popup->SetActive(true);
  host_.Frame();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"appear.wav", "appear.wav"}));
  host_->Destroy(popup);
  host_.Frames(2);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"appear.wav", "appear.wav", "gone.wav"}));
}

TEST_F(SoundHelperTest, SwitchedOffSoundsStaySilent) {
  Engine::Node* popup = host_->CreateNode("Popup");
  popup->AddComponent<SoundHelper>(false, SoundType::SFX_UI_Appear_Generic, false,
                                   SoundType::SFX_UI_Disappear_DeleteHint);
  // No frame has run yet; the two that follow give a late sound the chance to show up.
  host_->Destroy(popup);
  host_.Frames(2);
  EXPECT_TRUE(audio_.Played().empty());
}

}  // namespace
