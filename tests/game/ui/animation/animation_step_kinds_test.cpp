/*
 * Runs each kind of step animation against a real target component and checks its final values,
 * its timing and its easing. A builder function attaches an animation to a node, fills in its
 * steps and returns it with a closure that reads the target; the parameterized tests know the kind
 * only through that pair. The first suite plays to the end and looks at the target early, shortly
 * before the end and after completion. The second samples a one-second tween midway and compares
 * it with an ease curve. A separate test covers looping of the pivot kind, whose steps apply at
 * once.
 */
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/skeletal_graphic.h"
#include "game/ui/animation/anchored_position_animation.h"
#include "game/ui/animation/canvas_group_fade_animation.h"
#include "game/ui/animation/color_animation.h"
#include "game/ui/animation/preffered_size_animation.h"
#include "game/ui/animation/rect_mask_animation.h"
#include "game/ui/animation/rect_path_animation.h"
#include "game/ui/animation/rect_pivot_animation.h"
#include "game/ui/animation/rotate_animation.h"
#include "game/ui/animation/scale_animation.h"
#include "game/ui/animation/size_delta_animation.h"
#include "game/ui/animation/skeletal_animation.h"
#include "game/ui/animation/sprite_shader_animation.h"
#include "game/ui/animation/transform_position_animation.h"
#include "tests/game/ui/animation/animation_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace {

using namespace Fenra::UI::Animation;
using AnimationTestSupport::AnimationScene;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;
using Engine::UI::RectTransform;

// An absolute tolerance of 0.001 for each component absorbs float rounding from tweening and from
// converting between spaces. The overloads below build on this one.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool Near(Vector3 a, Vector3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
bool Near(Color a, Color b) { return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b) && Near(a.a, b.a); }

// Every case builds a kind with two steps of 0.1 s delay and 0.2 s change each (0.6 s in all) and
// says whether its target holds the last step's values.
struct KindSetup {
  UIAnimation* animation;
  // Captures raw pointers to components in the scene, so it may be called only while that scene is
  // alive.
  std::function<bool()> atEnd;
};

struct KindCase {
  const char* name;
  std::function<KindSetup(AnimationScene&, Engine::Node*)> build;
  // Time from Play to completion, which can be shorter than the clip length below.
  double runSeconds = 0.6;       // 0: every step applies in the run's first frame
  // What ClipLength() must report. It counts each step as 0.1 s delay plus 0.2 s change, whether
  // or not the run really takes that long: three pivot steps give 0.9 although they apply
  // immediately.
  float clipLength = 0.6f;
  // Tweened kinds reach their values at the end and raise onComplete; the skeletal kind switches
  // clips at once after each start delay and raises nothing.
  bool tweened = true;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

template <class Animation>
typename Animation::UIAnimationStep TimedStep() {
  return AnimationScene::Step<Animation>(0.2f, 0.1f);
}

// As in the builders below, the first step's value differs from the last one's, so a run that
// stops after its first step cannot pass the end check.
KindSetup AnchoredPosition(AnimationScene& scene, Engine::Node* node) {
  auto* animation = node->AddComponent<AnchoredPositionAnimation>();
  for (Vector2 goal : {Vector2{10, 20}, Vector2{300, -40}}) {
    auto step = TimedStep<AnchoredPositionAnimation>();
    step.reference = scene.Marker(goal);
    animation->steps.push_back(step);
  }
  RectTransform* rect = RectTransform::Of(node);
  return {animation, [rect] { return Near(rect->AnchoredPosition(), {300, -40}); }};
}

KindSetup ColorKind(AnimationScene&, Engine::Node* node) {
  auto* image = node->AddComponent<Engine::UI::Image>();
  auto* animation = node->AddComponent<ColorAnimation>();
  for (Color color : {Color{1, 0, 0, 1}, Color{0, 0.5f, 1, 0.25f}}) {
    auto step = TimedStep<ColorAnimation>();
    step.color = color;
    animation->steps.push_back(step);
  }
  return {animation, [image] { return Near(image->GetColor(), {0, 0.5f, 1, 0.25f}); }};
}

KindSetup PrefferedSize(AnimationScene&, Engine::Node* node) {
  auto* element = node->AddComponent<Engine::UI::LayoutElement>();
  auto* animation = node->AddComponent<PrefferedSizeAnimation>();
  for (Vector2 size : {Vector2{100, 50}, Vector2{240, 80}}) {
    auto step = TimedStep<PrefferedSizeAnimation>();
    step.prefferedSize = size;
    animation->steps.push_back(step);
  }
  return {animation,
          [element] { return Near(element->PreferredWidth(), 240) && Near(element->PreferredHeight(), 80); }};
}

KindSetup RectMask(AnimationScene& scene, Engine::Node* node) {
  // The mask lives on another object, as in the prefabs.
  auto* mask = scene.NewNode("Mask")->AddComponent<Engine::UI::RectMask2D>();
  auto* animation = node->AddComponent<RectMaskAnimation>();
  animation->rectMask = mask;
  auto first = TimedStep<RectMaskAnimation>();
  // Each side of the padding and each axis of the softness has its own value, so swapped
  // components would be noticed. The end check compares them exactly, without a tolerance.
  first.padding = {1, 2, 3, 4};
  first.softness = {1, 1};
  auto second = TimedStep<RectMaskAnimation>();
  second.padding = {10, 20, 30, 40};
  second.softness = {5, 7};
  animation->steps = {first, second};
  return {animation, [mask] {
            return mask->Padding() == Vector4{10, 20, 30, 40} && mask->Softness() == Engine::Vector2Int{5, 7};
          }};
}

KindSetup RectPath(AnimationScene& scene, Engine::Node* node) {
  auto* animation = node->AddComponent<RectPathAnimation>();
  auto first = TimedStep<RectPathAnimation>();
  first.positions = {scene.Marker({-200, 0})};
  auto second = TimedStep<RectPathAnimation>();
  RectTransform* last = scene.Marker({150, 400});
  // A step may list several points. The rectangle has to finish on the last of them, and the point
  // before it must not be taken for the goal.
  second.positions = {scene.Marker({0, 300}), last};
  animation->steps = {first, second};
  RectTransform* rect = RectTransform::Of(node);
  // Compares Position() with the marker's Position(), not the anchored coordinates the marker was
  // created with.
  return {animation, [rect, last] { return Near(rect->Position(), last->Position()); }};
}

KindSetup RectPivot(AnimationScene& scene, Engine::Node* node) {
  auto* animation = node->AddComponent<RectPivotAnimation>();
  const Vector2 pivots[] = {{0, 0}, {1, 0.5f}, {1, 1}};
  const Vector2 goals[] = {{5, 5}, {50, 60}, {-70, 80}};
  for (int i = 0; i < 3; ++i) {
    auto step = TimedStep<RectPivotAnimation>();
    // The pivot comes from the step and the position from the marker. The markers keep their
    // default pivot of 0.5, 0.5, so an end pivot of 1, 1 cannot have been copied from the marker.
    step.pivot = pivots[i];
    step.reference = scene.Marker(goals[i]);
    animation->steps.push_back(step);
  }
  RectTransform* rect = RectTransform::Of(node);
  return {animation, [rect] { return rect->Pivot() == Vector2{1, 1} && rect->AnchoredPosition() == Vector2{-70, 80}; }};
}

KindSetup RotateLocal(AnimationScene&, Engine::Node* node) {
  auto* animation = node->AddComponent<RotateAnimation>();
  for (float z : {10.0f, 90.0f}) {
    auto step = TimedStep<RotateAnimation>();
    step.rotateVector = {0, 0, z};
    step.isLocal = true;
    animation->steps.push_back(step);
  }
  RectTransform* rect = RectTransform::Of(node);
  return {animation, [rect] { return Near(rect->LocalEulerAngles(), {0, 0, 90}); }};
}

// Under a parent turned by 30 degrees, a world-space rotation to 90 leaves 60 in the parent's space.
KindSetup RotateWorld(AnimationScene& scene, Engine::Node* node) {
  Engine::Node* child = scene.NewNode("Rotated", node);
  RectTransform::Of(node)->SetLocalEulerAngles({0, 0, 30});
  auto* animation = child->AddComponent<RotateAnimation>();
  for (float z : {40.0f, 90.0f}) {
    // isLocal keeps its default here, unlike in RotateLocal, and that selects rotation in world
    // space.
    auto step = TimedStep<RotateAnimation>();
    step.rotateVector = {0, 0, z};
    animation->steps.push_back(step);
  }
  RectTransform* rect = RectTransform::Of(child);
  // Both readings are needed: 90 in world space shows that the goal was reached, and 90 - 30 = 60
  // locally shows that the parent's turn was taken into account.
  return {animation, [rect] { return Near(rect->EulerAngles().z, 90) && Near(rect->LocalEulerAngles().z, 60); }};
}

KindSetup Scale(AnimationScene&, Engine::Node* node) {
  auto* animation = node->AddComponent<ScaleAnimation>();
  for (Vector3 scale : {Vector3{1, 1, 1}, Vector3{2, 3, 1}}) {
    auto step = TimedStep<ScaleAnimation>();
    step.scale = scale;
    animation->steps.push_back(step);
  }
  RectTransform* rect = RectTransform::Of(node);
  return {animation, [rect] { return Near(rect->LocalScale(), {2, 3, 1}); }};
}

KindSetup SizeDelta(AnimationScene& scene, Engine::Node* node) {
  auto* animation = node->AddComponent<SizeDeltaAnimation>();
  for (Vector2 size : {Vector2{50, 50}, Vector2{400, 120}}) {
    auto step = TimedStep<SizeDeltaAnimation>();
    // Only the marker's size is compared at the end; its anchored position plays no part in the
    // check.
    step.reference = scene.Marker({33, 44}, size);
    animation->steps.push_back(step);
  }
  RectTransform* rect = RectTransform::Of(node);
  return {animation, [rect] { return Near(rect->SizeDelta(), {400, 120}); }};
}

KindSetup Skeletal(AnimationScene&, Engine::Node* node) {
  auto* graphic = node->AddComponent<Engine::UI::SkeletalGraphic>();
  auto* animation = node->AddComponent<SkeletalAnimation>();
  auto idle = TimedStep<SkeletalAnimation>();
  idle.clipName = "idle";
  auto win = TimedStep<SkeletalAnimation>();
  win.clipName = "win";
  win.loop = true;
  animation->steps = {idle, win};
  // The second clip is due after 0.1 + 0.2 + 0.1 = 0.4 s, while the run lasts 0.6 s. This check
  // therefore already holds shortly before the end, which is why the kind is marked as not
  // tweened.
  return {animation, [graphic] {
            const auto entry = graphic->Current(SkeletalAnimation::kTrack);
            return entry.clipName == "win" && entry.loop && !graphic->Freeze();
          }};
}

KindSetup SpriteShader(AnimationScene&, Engine::Node* node) {
  auto* image = node->AddComponent<Engine::UI::Image>();
  auto* animation = node->AddComponent<SpriteShaderAnimation>();
  for (float value : {0.2f, 0.9f}) {
    auto step = TimedStep<SpriteShaderAnimation>();
    step.paremeterName = "_Glow";
    step.parameterValue = value;
    animation->steps.push_back(step);
  }
  // A parameter that was never set reads as -1, outside the range used here, so it fails the
  // comparison.
  return {animation, [image] { return Near(image->GetMaterialFloat("_Glow").value_or(-1), 0.9f); }};
}

KindSetup TransformPosition(AnimationScene& scene, Engine::Node* node) {
  auto* animation = node->AddComponent<TransformPositionAnimation>();
  RectTransform* last = scene.Marker({-300, -500});
  for (RectTransform* marker : {scene.Marker({120, 80}), last}) {
    auto step = TimedStep<TransformPositionAnimation>();
    step.reference = marker;
    animation->steps.push_back(step);
  }
  RectTransform* rect = RectTransform::Of(node);
  return {animation, [rect, last] { return Near(rect->Position(), last->Position()); }};
}

KindSetup CanvasGroupFade(AnimationScene&, Engine::Node* node) {
  auto* group = node->AddComponent<Engine::UI::CanvasGroup>();
  // This kind lives in Fenra::Animation, not in the Fenra::UI::Animation namespace imported above,
  // so it needs its full name.
  auto* animation = node->AddComponent<Fenra::Animation::CanvasGroupFadeAnimation>();
  for (float alpha : {1.0f, 0.3f}) {
    auto step = TimedStep<Fenra::Animation::CanvasGroupFadeAnimation>();
    step.alpha = alpha;
    animation->steps.push_back(step);
  }
  return {animation, [group] { return Near(group->Alpha(), 0.3f); }};
}

// Rows without numbers use the defaults: a run and a clip length of 0.6 s, tweened. RectMask runs
// for 2 * 0.2 = 0.4 s but still reports 0.6 s, because its clip length includes the delays that
// its tweens skip.
const KindCase kKinds[] = {
    {"AnchoredPosition", AnchoredPosition},
    {"Color", ColorKind},
    {"PrefferedSize", PrefferedSize},
    {"RectMask", RectMask, 0.4, 0.6f},  // its tweens take no start delay
    {"RectPath", RectPath},
    {"RectPivot", RectPivot, 0, 0.9f},  // three steps
    {"RotateLocal", RotateLocal},
    {"RotateWorld", RotateWorld},
    {"Scale", Scale},
    {"SizeDelta", SizeDelta},
    {"Skeletal", Skeletal, 0.6, 0.6f, false},
    {"SpriteShader", SpriteShader},
    {"TransformPosition", TransformPosition},
    {"CanvasGroupFade", CanvasGroupFade},
};

class AnimationStepKindsTest : public ::testing::TestWithParam<KindCase> {
 protected:
  AnimationScene scene;
};

TEST_P(AnimationStepKindsTest, PlayReachesTheLastStepAndCompletes) {
  const KindCase& c = GetParam();
  const KindSetup setup = c.build(scene, scene.NewNode("Animated"));
  int completions = 0;
  AnimationTestSupport::CountCompletions(*setup.animation, completions);
  EXPECT_FLOAT_EQ(setup.animation->ClipLength(), c.clipLength);

  Engine::Task<void> play = setup.animation->Play();
  scene.host.Frame();
  // After one frame a timed kind must not be at its end values yet, while the pivot kind must
  // already have them.
  EXPECT_EQ(setup.atEnd(), c.runSeconds == 0) << "after the first frame";
  if (c.runSeconds > 0) {
    // Together with the frame above this stops about 0.08 s before the end: near 0.517 s of 0.6 s,
    // or near 0.317 s of 0.4 s for the mask.
    scene.host.Advance(c.runSeconds - 0.1);
    EXPECT_FALSE(play.IsCompleted()) << "the run lasts " << c.runSeconds << " s";
    if (c.tweened) {
      EXPECT_FALSE(setup.atEnd());
    }
  }

  ASSERT_TRUE(scene.RunUntilDone(play, 0.2));
  EXPECT_FALSE(play.IsFaulted());
  EXPECT_TRUE(setup.atEnd());
  // One completion for the whole run, not one for each step. The pivot kind also reports exactly
  // one, although its run takes no time.
  EXPECT_EQ(completions, c.tweened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnimationStepKindsTest, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.name); });

// The pivot kind's sequence is empty: looping it keeps the animation playing without changing
// anything more, so a second Play is refused until Stop.
TEST(RectPivotAnimationTest, LoopingAppliesTheStepsOnceAndKeepsPlayingUntilStopped) {
  AnimationScene scene;
  Engine::Node* node = scene.NewNode("Pivoted");
  KindSetup setup = RectPivot(scene, node);
  setup.animation->playLoop = true;
  Engine::Task<void> play = setup.animation->Play();
  EXPECT_TRUE(play.IsCompleted());
  EXPECT_TRUE(setup.atEnd());
  // This pivot matches none of the steps, so if the loop or the second Play applied a step again,
  // the value would be overwritten and the check below would fail.
  RectTransform::Of(node)->SetPivot({0.25f, 0.25f});
  scene.host.Advance(0.5);
  EXPECT_TRUE(setup.animation->IsPlaying());
  Engine::Task<void> again = setup.animation->Play();
  EXPECT_EQ(RectTransform::Of(node)->Pivot(), (Vector2{0.25f, 0.25f}));
  Engine::Task<void> stopped = setup.animation->Stop();
  EXPECT_FALSE(setup.animation->IsPlaying());
}

// Each case tweens its target from 0 to 1 of its range over 1 s with a step ease of InQuad; the
// colour and material kinds keep the library's default ease instead.
struct EaseCase {
  const char* name;
  // Returns the animation and a function that reads the target's progress, scaled so that 0 is the
  // start and 1 the goal.
  std::function<std::pair<UIAnimation*, std::function<float()>>(Engine::Node*)> build;
  Engine::Tweening::Ease expected;
};

void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

template <class Animation>
typename Animation::UIAnimationStep InQuadStep() {
  // A duration of exactly one second makes elapsed seconds equal to the fraction of the tween, so
  // the test can pass them straight to the ease function.
  auto step = AnimationScene::Step<Animation>(1.0f);
  step.ease = Engine::Tweening::Ease::InQuad;
  return step;
}

std::pair<UIAnimation*, std::function<float()>> ColorEase(Engine::Node* node) {
  auto* image = node->AddComponent<Engine::UI::Image>();
  image->SetColor({0, 0, 0, 1});
  auto* animation = node->AddComponent<ColorAnimation>();
  // The step asks for InQuad here too, but the case expects the default ease. This pins down that
  // the colour kind does not use the step's ease.
  auto step = InQuadStep<ColorAnimation>();
  step.color = {1, 0, 0, 1};
  animation->steps = {step};
  return {animation, [image] { return image->GetColor().r; }};
}

std::pair<UIAnimation*, std::function<float()>> SpriteShaderEase(Engine::Node* node) {
  auto* image = node->AddComponent<Engine::UI::Image>();
  // Sets the start value explicitly, so that the parameter itself runs from 0 to 1 and needs no
  // scaling.
  image->SetMaterialFloat("_Fill", 0);
  auto* animation = node->AddComponent<SpriteShaderAnimation>();
  auto step = InQuadStep<SpriteShaderAnimation>();
  step.paremeterName = "_Fill";
  step.parameterValue = 1;
  animation->steps = {step};
  return {animation, [image] { return image->GetMaterialFloat("_Fill").value_or(-1); }};
}

std::pair<UIAnimation*, std::function<float()>> ScaleEase(Engine::Node* node) {
  auto* animation = node->AddComponent<ScaleAnimation>();
  auto step = InQuadStep<ScaleAnimation>();
  step.scale = {2, 2, 2};
  animation->steps = {step};
  RectTransform* rect = RectTransform::Of(node);
  // The scale runs from 1 to 2, so subtracting 1 gives the progress: a scale of 1.25 reads as
  // 0.25, the InQuad value at half time.
  return {animation, [rect] { return rect->LocalScale().x - 1; }};
}

std::pair<UIAnimation*, std::function<float()>> FadeEase(Engine::Node* node) {
  auto* group = node->AddComponent<Engine::UI::CanvasGroup>();
  auto* animation = node->AddComponent<Fenra::Animation::CanvasGroupFadeAnimation>();
  auto step = InQuadStep<Fenra::Animation::CanvasGroupFadeAnimation>();
  step.alpha = 0;
  animation->steps = {step};
  // Alpha falls from 1 to 0, so the progress is its complement.
  return {animation, [group] { return 1 - group->Alpha(); }};
}

class AnimationStepEaseTest : public ::testing::TestWithParam<EaseCase> {
 protected:
  AnimationScene scene;
};

TEST_P(AnimationStepEaseTest, TheChangeFollowsTheEaseItIsMeantTo) {
  const EaseCase& c = GetParam();
  auto [animation, fraction] = c.build(scene.NewNode("Eased"));
  // The only step holds the entire change. Applied at the start, it would leave no tween to
  // measure.
  animation->setFirstStepOnStart = false;
  Engine::Task<void> play = animation->Play();
  scene.host.Advance(0.5);
  // The elapsed time is read from the sequence instead of being assumed to be 0.5, so a frame more
  // or less does not disturb the comparison. The bounds keep the sample away from the ends, where
  // ease curves meet and could not be told apart: at 0.5 InQuad gives 0.25 and a linear ease 0.5.
  const float elapsed = animation->sequence.Elapsed();
  ASSERT_GT(elapsed, 0.3f);
  ASSERT_LT(elapsed, 0.7f);
  EXPECT_NEAR(fraction(), Engine::Tweening::Evaluate(c.expected, elapsed), 1e-3f);
  ASSERT_TRUE(scene.RunUntilDone(play, 0.7));
  // The final value has a much tighter tolerance than the midway sample, because the tween must
  // land on its goal and not merely come near it.
  EXPECT_NEAR(fraction(), 1, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnimationStepEaseTest,
                         ::testing::Values(EaseCase{"Color", ColorEase, Engine::Tweening::kDefaultEase},
                                           EaseCase{"SpriteShader", SpriteShaderEase, Engine::Tweening::kDefaultEase},
                                           EaseCase{"Scale", ScaleEase, Engine::Tweening::Ease::InQuad},
                                           EaseCase{"CanvasGroupFade", FadeEase, Engine::Tweening::Ease::InQuad}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
