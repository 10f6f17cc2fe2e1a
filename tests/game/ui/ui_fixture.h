#pragma once

#include "engine/host.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/ui_animation.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace UITestSupport {

using Trace = std::vector<std::string>;

// A UI animation of one step that only takes its time, recording when its runs start and end
// ("<name> end" when the run completed, "<name> stopped" when it was killed first). With `fails`,
// every run fails the way a kind with a missing target does.
class TimedAnimation final : public Fenra::UI::Animation::UIAnimation {
 public:
  TimedAnimation(float seconds, Trace* trace, std::string name, bool fails = false)
      : trace_(trace), name_(std::move(name)), fails_(fails) {
    steps_.resize(1);
    steps_[0].time = seconds;
  }

  int Starts() const { return starts_; }
  int Ends() const { return ends_; }
  int Stops() const { return stops_; }
  // Scaled host time of the latest start and end.
  double StartedAt() const { return startedAt_; }
  double EndedAt() const { return endedAt_; }

  std::vector<const Fenra::UI::Animation::UIAnimationStepBase*> GetAnimationSteps() const override {
    return StepsOf(steps_);
  }

  Engine::Task<void> StartAnimation() override {
    ++starts_;
    startedAt_ = Engine::Host::Current()->Time();
    if (trace_ != nullptr) trace_->push_back(name_ + " start");
    if (fails_) FailRun("the target is missing");
    sequence = Engine::Tweening::NewSequence();
    sequence.AppendInterval(steps_[0].time);
    Engine::Task<void> played = PlaySequence();
    co_await played;
    if (!sequence.IsComplete()) {
      ++stops_;
      if (trace_ != nullptr) trace_->push_back(name_ + " stopped");
      co_return;
    }
    ++ends_;
    endedAt_ = Engine::Host::Current()->Time();
    if (trace_ != nullptr) trace_->push_back(name_ + " end");
  }

 protected:
  const char* KindName() const override { return "TimedAnimation"; }

 private:
  std::vector<Fenra::UI::Animation::UIAnimationStepBase> steps_;
  Trace* trace_;
  std::string name_;
  bool fails_;
  int starts_ = 0;
  int ends_ = 0;
  int stops_ = 0;
  double startedAt_ = -1;
  double endedAt_ = -1;
};

// A screen-filling canvas with a raycaster, and builders for rectangles under it.
class UIFixture : public ::testing::Test {
 protected:
  UIFixture() {
    canvas_ = host_->CreateNode("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
    canvas_->AddComponent<Engine::UI::GraphicRaycaster>();
  }

  // A node covering its parent, without a graphic.
  Engine::Node* AddFull(Engine::Node* parent, std::string name, bool raycaster = false) {
    Engine::Node* node = parent->AddChild(std::move(name));
    Engine::UI::RectTransform::Of(node)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    if (raycaster) node->AddComponent<Engine::UI::GraphicRaycaster>();
    return node;
  }

  // A node at a rectangle relative to its parent's bottom-left corner, with an image that takes
  // hits and, when asked, a raycaster of its own.
  Engine::Node* AddRect(Engine::Node* parent, std::string name, Engine::Rect rect, bool raycaster = false) {
    Engine::Node* node = parent->AddChild(std::move(name));
    Engine::UI::RectTransform::Of(node)->Set({0, 0}, {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
    node->AddComponent<Engine::UI::Image>();
    if (raycaster) node->AddComponent<Engine::UI::GraphicRaycaster>();
    return node;
  }

  TimedAnimation* AddAnimation(Engine::Node* parent, std::string name, float seconds, bool fails = false) {
    Engine::Node* node = parent->AddChild(name + "Animation");
    return node->AddComponent<TimedAnimation>(seconds, &trace_, std::move(name), fails);
  }

  static Engine::WeakRef<Fenra::UI::Animation::UIAnimation> Ref(TimedAnimation* animation) { return animation; }

  // Frames until the task has completed, at most `limit` seconds.
  bool RunUntilDone(const Engine::Task<void>& task, double limit = 5) {
    return host_->RunUntil([&task] { return task.IsCompleted(); }, limit, TestSupport::TestHost::kFrame);
  }

  Trace trace_;  // outlives the host, whose teardown may still reach the animations
  TestSupport::TestHost host_;
  Engine::Node* canvas_ = nullptr;
};

}  // namespace UITestSupport
