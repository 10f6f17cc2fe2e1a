#include "engine/input.h"

#include "engine/component.h"
#include "engine/host.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Input;
using Engine::Key;
using TestSupport::TestHost;

// Reads the back key in every Update; may press it during one frame.
class KeyProbe final : public Engine::Component {
 public:
  explicit KeyProbe(std::vector<bool>* seen) : seen_(seen) {}
  int pressOnUpdate = -1;  // the 1-based update during which it presses the key itself

 protected:
  void Update() override {
    seen_->push_back(Input::GetKeyDown(Key::Escape));
    if (static_cast<int>(seen_->size()) == pressOnUpdate) Input::PressKey(Key::Escape);
    // Asked again in the same frame, the answer stays the same.
    EXPECT_EQ(Input::GetKeyDown(Key::Escape), seen_->back());
  }

 private:
  std::vector<bool>* seen_;
};

TEST(InputTest, KeyPressedBetweenFramesIsDownForTheWholeNextFrameOnly) {
  Input::Reset();
  TestHost host;
  std::vector<bool> seen;
  host->CreateNode("probe")->AddComponent<KeyProbe>(&seen);
  host.Frame();
  Input::PressKey(Key::Escape);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));  // not before the frame runs
  Input::PressKey(Key::Escape);                  // twice between frames is still one press
  host.Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));  // still that frame until the next one starts
  host.Frames(2);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false}));
}

TEST(InputTest, KeyPressedDuringAFrameIsDownDuringTheNextOne) {
  Input::Reset();
  TestHost host;
  std::vector<bool> seen;
  host->CreateNode("probe")->AddComponent<KeyProbe>(&seen)->pressOnUpdate = 2;
  host.Frames(4);
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false}));
}

TEST(InputTest, ResetAndANewHostForgetPresses) {
  Input::Reset();
  {
    TestHost first;
    Input::PressKey(Key::Escape);
  }
  TestHost second;  // a press meant for the old host's next frame does not leak into this one
  second.Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  Input::PressKey(Key::Escape);
  Input::Reset();
  second.Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

}  // namespace
