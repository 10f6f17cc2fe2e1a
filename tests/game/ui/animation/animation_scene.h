#pragma once

#include "engine/host.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/ui_animation.h"
#include "tests/support/test_host.h"

#include <string>

namespace AnimationTestSupport {

// A scene for the animation tests: a host on the manual clock and helpers for the nodes, markers
// and steps the animations need.
class AnimationScene {
 public:
  TestSupport::TestHost host;

  Engine::Node* NewNode(const std::string& name, Engine::Node* parent = nullptr) {
    Engine::Node* node = parent != nullptr ? parent->AddChild(name) : host->CreateNode(name);
    Engine::UI::RectTransform::Of(node);
    return node;
  }

  // A marker rectangle with the given anchored position, size delta and pivot.
  Engine::UI::RectTransform* Marker(Engine::Vector2 anchored, Engine::Vector2 size = {100, 100},
                                    Engine::Vector2 pivot = {0.5f, 0.5f}) {
    Engine::UI::RectTransform* marker = Engine::UI::RectTransform::Of(NewNode("Marker" + std::to_string(++markers_)));
    marker->SetPivot(pivot);
    marker->SetAnchoredPosition(anchored);
    marker->SetSizeDelta(size);
    return marker;
  }

  // A step of the given kind with its timing.
  template <class Animation>
  static typename Animation::UIAnimationStep Step(float time, float startDelay = 0) {
    typename Animation::UIAnimationStep step;
    step.time = time;
    step.startDelay = startDelay;
    return step;
  }

  // Frames of 1/60 s until the task has finished or the real-time limit has passed.
  bool RunUntilDone(const Engine::Task<void>& task, double limitSeconds) {
    return host->RunUntil([&task] { return task.IsCompleted(); }, limitSeconds, TestSupport::TestHost::kFrame);
  }

 private:
  int markers_ = 0;
};

// Counts the completions an animation reports.
inline void CountCompletions(Fenra::UI::Animation::UIAnimation& animation, int& count) {
  animation.onComplete = [&count] { ++count; };
}

}  // namespace AnimationTestSupport
