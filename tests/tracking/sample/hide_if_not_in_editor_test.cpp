/*
 * Checks that the component switches off its own object when that object first wakes, not when it
 * is added, and leaves siblings active.
 */
#include "tracking/sample/hide_if_not_in_editor.h"

#include "engine/node.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

TEST(HideIfNotInEditorTest, ItsObjectIsDeactivatedWhenItFirstWakesAndItsSiblingsStay) {
  TestSupport::TestHost host;
  Engine::Node* screen = host->CreateNode("Screen");
  // An inactive parent holds back the wake until the test switches it on.
  screen->SetActive(false);
  Engine::Node* notes = screen->AddChild("Notes");
  Engine::Node* kept = screen->AddChild("Kept");
  notes->AddComponent<FenraStudio::FenraTrackingSystem::Sample::HideIfNotInEditor>();
  EXPECT_TRUE(notes->ActiveSelf()) << "nothing happens before it wakes";
  screen->SetActive(true);
  host.Frame();
  EXPECT_FALSE(notes->ActiveSelf());
  EXPECT_TRUE(kept->ActiveInHierarchy());
}

}  // namespace
