/*
 * Builds the whole main scene on a test host and finds four tutorial parts by name, checking that
 * each sits on a node of that same name and has a canvas that does not override sorting yet. The
 * wallet is unloaded both before the build and after the test, so that neither test inherits the
 * other's.
 */
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/canvas.h"
#include "game/data/wallet.h"
#include "game/scenes/scenes.h"
#include "game/tutorial/tutorial_part.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The game's scene marks the parts its tutorial steps raise under the names the step table uses.
class TutorialPartSceneTest : public ::testing::Test {
 protected:
  TutorialPartSceneTest() {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Fenra::Database::Wallet::Wallet::Unload();
    Fenra::Scenes::BuildMainScene(host_.Get());
  }
  ~TutorialPartSceneTest() override {
    Fenra::Database::Wallet::Wallet::Unload();
    // A destructor body runs before the members are destroyed, so the global pointer is cleared
    // while prefs_ still exists.
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  Engine::PrefsStore prefs_;
  TestSupport::FakePlatform platform_;
  TestSupport::TestHost host_;
};

TEST_F(TutorialPartSceneTest, ThePartsTheSceneBuildsAreMarkedUnderTheirNames) {
  namespace Parts = Fenra::TutorialPartIds;
  for (const std::string_view name :
       {Parts::MainModeButton, Parts::AnswerSamples, Parts::WordButtons, Parts::HintsGroup}) {
    SCOPED_TRACE(name);
    const Fenra::TutorialPart* part = Fenra::TutorialPart::Find(name);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetNode()->Name(), name);
    ASSERT_NE(part->canvas.Get(), nullptr);
    EXPECT_FALSE(part->canvas->OverrideSorting()) << "under the overlay until a step shows";
  }
}

}  // namespace
