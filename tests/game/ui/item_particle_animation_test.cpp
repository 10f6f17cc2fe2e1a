/*
 * Flies icons from a start to a target through ItemParticleAnimationManager and checks the target
 * chosen, the timing, the callbacks and the clean-up. Fly passes callbacks that write the host's
 * real time into a Trace, and the tests then step the host frame by frame until the returned task
 * completes. Each sample's icon template stores a weak reference in icons_, which lets a test
 * watch icons move and disappear. A normal flight reports its spawn, then each landing, then its
 * completion; later the flight object itself goes.
 */
#include "game/ui/item_particle_animation.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/data/wallet.h"
#include "game/ui/widgets/item_module.h"
#include "game/ui/item_particle_animation_manager.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_random.h"
#include "tests/support/fake_audio.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Vector3;
using Engine::WeakRef;
using Engine::UI::RectTransform;
using Fenra::ItemParticleAnimation;
using Fenra::ItemParticleAnimationManager;
using Fenra::ItemModule;

constexpr float kDiagonal = 2202.7256f;  // sqrt(1080^2 + 1920^2)
constexpr double kFrame = TestSupport::TestHost::kFrame;

// What a flight reported, with the real time of each report.
struct Trace {
  // Optional because 0.0 is a real answer: a flight without a start delay spawns at time zero,
  // which must differ from never having spawned.
  std::optional<double> spawnedAt;
  // Grows in step with landedWhere, so index k in both lists belongs to the same landing.
  std::vector<double> landedAt;
  std::vector<Vector3> landedWhere;
  std::optional<double> completedAt;
  // Counted as well as timed, so that a completion reported twice would be noticed.
  int completeCount = 0;
};

// A screen-filling canvas with a flight manager; icons are small nodes named "Icon" that the
// test keeps track of.
class ItemParticleAnimationTest : public ::testing::Test {
 protected:
  ItemParticleAnimationTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    Fenra::Database::Wallet::Wallet::Unload();
    canvas_ = host_->CreateNode("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
    RectTransform::Of(canvas_);
    Node* managerNode = canvas_->AddChild("ItemParticleAnimationManager");
    RectTransform::Of(managerNode)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    manager_ = managerNode->AddComponent<ItemParticleAnimationManager>();
    for (ItemType type : {ItemType::Coin, ItemType::PopularityPoint, ItemType::Ticket, ItemType::Star,
                          ItemType::Hint_Fifty_Fifty, ItemType::Hint_Remove}) {
      // Coin comes first in the list, which the sound test relies on. Types left out here, such as
      // Vip and PerfectAnswer, serve as the ones without a sample.
      Fenra::ParticleSample sample;
      sample.type = type;
      sample.iconTemplate = [this](Node* parent) {
        Node* icon = parent->AddChild("Icon");
        RectTransform::Of(icon)->SetSizeDelta({40, 40});
        // Icons are listed in the order they are created, and Fly uses that order to match a
        // landing to its icon.
        icons_.emplace_back(icon);
        return icon;
      };
      manager_->particleSamples.push_back(sample);
    }
  }
  ~ItemParticleAnimationTest() override {
    // Unloads the wallet while the test's store is still the current one, then hands the previous
    // store back.
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  // A rectangle whose pivot sits at the world point.
  RectTransform* Place(Node* parent, const std::string& name, Vector3 world) {
    Node* node = parent->AddChild(name);
    RectTransform* rect = RectTransform::Of(node);
    rect->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    rect->SetPosition(world);
    return rect;
  }

  // A wallet counter at the point, with its icon 30 units to the right of it.
  ItemModule* AddCounter(const std::string& name, ItemType type, Vector3 world, bool active = true) {
    Node* node = canvas_->AddChild(name);
    // Set before ItemModule is added, so a counter made with active false has no moment in which
    // its module is enabled and could be taken as a target.
    node->SetActive(active);
    RectTransform* rect = RectTransform::Of(node);
    rect->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    rect->SetPosition(world);
    // Off the counter's own centre, so a flight that ended on the counter instead of its icon
    // would miss by 30 units.
    RectTransform* icon = Place(node, "Icon", world + Vector3(30, 0, 0));
    auto* module = node->AddComponent<ItemModule>();
    module->type = type;
    module->icon = icon;
    return module;
  }

  // The callbacks keep a reference to the trace, so the trace must outlive the flight. A null
  // finish leaves the choice of target to the manager.
  Engine::Task<void> Fly(ItemType type, RectTransform* start, RectTransform* finish, int count, Trace& trace) {
    auto spawned = [this, &trace] { trace.spawnedAt = host_->RealTime(); };
    auto completed = [this, &trace] {
      trace.completedAt = host_->RealTime();
      ++trace.completeCount;
    };
    auto landed = [this, &trace] {
      trace.landedAt.push_back(host_->RealTime());
      // At its landing the icon is still there, at its end point.
      const std::size_t index = trace.landedAt.size() - 1;
      // Takes the n-th landing to be the n-th icon created, so icons_ must hold just this flight's
      // icons: a test that flies again and checks positions clears it first. If the icon is gone,
      // the recorded (-1,-1,-1) matches no target.
      Node* icon = index < icons_.size() ? icons_[index].Get() : nullptr;
      trace.landedWhere.push_back(icon != nullptr ? RectTransform::Of(icon)->Position() : Vector3(-1, -1, -1));
    };
    return manager_->PlayAnimation(type, start, finish, count, spawned, completed, landed);
  }

  // Frames until the task completes (at most the given seconds).
  bool RunUntilDone(const Engine::Task<void>& task, double seconds = 10) {
    return host_->RunUntil([&] { return task.IsCompleted(); }, seconds, kFrame);
  }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  TestSupport::ScopedRandom random_{1234};
  TestSupport::FakeAudio audio_;
  TestSupport::TestHost host_;  // after the services its scene uses, so it goes first
  Node* canvas_ = nullptr;
  ItemParticleAnimationManager* manager_ = nullptr;
  // Weak, so the list does not keep icons alive and Get returns null once they are destroyed.
  std::vector<WeakRef<Node>> icons_;
};

// Compares x and y to a hundredth of a unit and leaves depth out.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(ItemParticleAnimationTest, IconsLandOnTheTargetTheSceneOffers) {
  const Vector3 startPoint(540, 200, 0);
  RectTransform* start = Place(canvas_, "Start", startPoint);
  // Nearest first: an inactive coin counter, the popularity counter, two coin counters at equal
  // distances (scene order decides) and a far coin counter.
  AddCounter("CoinHidden", ItemType::Coin, {540, 400, 0}, false);
  ItemModule* popularity = AddCounter("Popularity", ItemType::PopularityPoint, {540, 700, 0});
  // CoinLeft and CoinRight both stand 300 to the side and 800 along y from the start, about 854
  // units away, while the popularity counter is nearer at 500. A coin flight must therefore pass
  // over a nearer counter of the wrong type.
  ItemModule* coinLeft = AddCounter("CoinLeft", ItemType::Coin, {240, 1000, 0});
  AddCounter("CoinRight", ItemType::Coin, {840, 1000, 0});
  AddCounter("CoinFar", ItemType::Coin, {540, 1800, 0});
  RectTransform* ticketReference = Place(canvas_, "TicketReference", {100, 1700, 0});
  manager_->SetEndPositionReference(ItemType::Ticket, ticketReference);
  RectTransform* fallback = Place(canvas_, "Default", {1000, 1900, 0});
  // Used when a type has neither an active counter nor a reference on its sample, which here
  // leaves the star.
  manager_->defaultFinishPosition = fallback;
  RectTransform* explicitFinish = Place(canvas_, "Explicit", {900, 300, 0});

  struct Case {
    const char* name;
    ItemType type;
    RectTransform* finish;
    RectTransform* expected;
  };
  const Case cases[] = {
      {"coin: nearest active coin counter, first in scene order", ItemType::Coin, nullptr, coinLeft->icon.Get()},
      {"fifty-fifty hint flies to the coins", ItemType::Hint_Fifty_Fifty, nullptr, coinLeft->icon.Get()},
      {"remove hint flies to the coins", ItemType::Hint_Remove, nullptr, coinLeft->icon.Get()},
      {"popularity: its own counter", ItemType::PopularityPoint, nullptr, popularity->icon.Get()},
      {"ticket: no counter, the sample's reference", ItemType::Ticket, nullptr, ticketReference},
      {"star: no counter, no reference, the default", ItemType::Star, nullptr, fallback},
      {"a given finish is used as it is", ItemType::Coin, explicitFinish, explicitFinish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the list afresh, since Fly looks up landed icons by their index within the flight.
    icons_.clear();
    Trace trace;
    Engine::Task<void> flight = Fly(c.type, start, c.finish, 3, trace);
    ASSERT_TRUE(RunUntilDone(flight));
    ASSERT_EQ(trace.landedWhere.size(), 3u);
    for (const Vector3& where : trace.landedWhere) ExpectNear(where, c.expected->Position(), c.name);
    EXPECT_EQ(trace.completeCount, 1);
  }
}

// Counters register themselves while enabled: one switched off stops being a target, one switched
// on again is one, and a counter enabled before the manager existed is found by it.
TEST_F(ItemParticleAnimationTest, CountersAreTargetsWhileTheyAreEnabled) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  ItemModule* near = AddCounter("CoinNear", ItemType::Coin, {540, 400, 0});
  ItemModule* far = AddCounter("CoinFar", ItemType::Coin, {540, 1500, 0});
  EXPECT_EQ(manager_->FindTarget(ItemType::Coin, *start), near->icon.Get());
  // Each change is checked with FindTarget right away, without a frame in between: switching a
  // counter off or on takes effect at once. The destruction further down does get a frame first.
  near->GetNode()->SetActive(false);
  EXPECT_EQ(manager_->FindTarget(ItemType::Coin, *start), far->icon.Get());
  near->GetNode()->SetActive(true);
  EXPECT_EQ(manager_->FindTarget(ItemType::Coin, *start), near->icon.Get());
  Engine::Destroy(near->GetNode());
  host_.Frame();
  EXPECT_EQ(manager_->FindTarget(ItemType::Coin, *start), far->icon.Get());

  // The manager is gone when the popularity counter is added, so the counter cannot have been
  // handed to the later manager by that manager's own presence. The later one has to find it.
  Engine::Destroy(manager_->GetNode());
  host_.Frame();
  ItemModule* early = AddCounter("Popularity", ItemType::PopularityPoint, {100, 300, 0});
  auto* later = canvas_->AddChild("LaterManager")->AddComponent<ItemParticleAnimationManager>();
  EXPECT_EQ(later->FindTarget(ItemType::PopularityPoint, *start), early->icon.Get());
  // The old pointer refers to a destroyed component, so the fixture is given the new manager.
  manager_ = later;
}

TEST_F(ItemParticleAnimationTest, IconsBurstAroundTheStartAndLandInTurn) {
  const Vector3 startPoint(540, 200, 0);
  const Vector3 finishPoint(540, 1300, 0);
  RectTransform* start = Place(canvas_, "Start", startPoint);
  RectTransform* finish = Place(canvas_, "Finish", finishPoint);
  Trace trace;
  Engine::Task<void> flight = Fly(ItemType::Coin, start, finish, 5, trace);

  // The burst: onSpawnFirstParticle at once (no start delay), every icon inside r * 80 of the start.
  ASSERT_TRUE(trace.spawnedAt.has_value());
  // Holds because no frame has run yet: PlayAnimation gets as far as the burst before it returns
  // its task.
  EXPECT_EQ(*trace.spawnedAt, 0.0);
  // The distance as a share of kDiagonal scales both spread and flight time. 1100 units give about
  // 0.499, so icons start within about 40 units of the start.
  const float rate = 1100.0f / kDiagonal;
  ASSERT_EQ(icons_.size(), 5u);
  bool anySpread = false;
  for (const auto& icon : icons_) {
    ASSERT_NE(icon.Get(), nullptr);
    const float offset = Vector3::Distance(RectTransform::Of(icon.Get())->Position(), startPoint);
    EXPECT_LE(offset, rate * 80 + 0.01f);
    anySpread = anySpread || offset > 0.5f;
  }
  EXPECT_TRUE(anySpread) << "the icons should not all sit on the start";
  EXPECT_TRUE(manager_->PlayingAnimation());

  ASSERT_TRUE(RunUntilDone(flight));
  // Icon k starts 0.1 + 0.05 k s after the burst and flies T = rate / 0.6 s. Each real-time wait
  // ends at a frame, so every wait so far may add up to one frame.
  const double flightTime = rate / 0.6;
  ASSERT_EQ(trace.landedAt.size(), 5u);
  for (std::size_t k = 0; k < trace.landedAt.size(); ++k) {
    SCOPED_TRACE(k);
    // For the first icon this is 0.1 + 0.83, about 0.93 s; for the fifth, 0.2 s later, about 1.13
    // s.
    const double expected = 0.1 + 0.05 * static_cast<double>(k) + flightTime;
    EXPECT_GE(trace.landedAt[k], expected - kFrame);
    // The allowance grows with k because later icons have been through more waits: three frames
    // for the first icon, seven for the fifth.
    EXPECT_LE(trace.landedAt[k], expected + static_cast<double>(k + 3) * kFrame);
    ExpectNear(trace.landedWhere[k], finishPoint, "landing point");
  }
  ASSERT_TRUE(trace.completedAt.has_value());
  // Completion is a step of its own, at least 0.01 s after the last landing, and not part of that
  // landing.
  EXPECT_GE(*trace.completedAt, trace.landedAt.back() + 0.01);
  EXPECT_LE(*trace.completedAt, trace.landedAt.back() + 0.02 + 2 * kFrame);
  EXPECT_EQ(trace.completeCount, 1);
  // Landed icons go.
  host_.Frame();
  for (const auto& icon : icons_) EXPECT_EQ(icon.Get(), nullptr);
}

// The waits around an empty flight remain: 0.1 s before the first icon would start and 0.01 s
// after the last would land. The spawn is still reported, and after 0.1 s the flight is not yet
// complete.
TEST_F(ItemParticleAnimationTest, NoIconsCompleteAboutAHundredAndTenMillisecondsLater) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  RectTransform* finish = Place(canvas_, "Finish", {540, 1300, 0});
  Trace trace;
  Engine::Task<void> flight = Fly(ItemType::Coin, start, finish, 0, trace);
  EXPECT_TRUE(trace.spawnedAt.has_value());
  host_.Advance(0.1);
  EXPECT_FALSE(trace.completedAt.has_value());
  ASSERT_TRUE(RunUntilDone(flight));
  ASSERT_TRUE(trace.completedAt.has_value());
  EXPECT_GE(*trace.completedAt, 0.11);
  EXPECT_LE(*trace.completedAt, 0.11 + 2 * kFrame);
  EXPECT_TRUE(trace.landedAt.empty());
  EXPECT_TRUE(icons_.empty());
}

TEST_F(ItemParticleAnimationTest, StartAndTargetAtOnePlaceLandEveryIconAtOnceWithoutSpread) {
  const Vector3 point(300, 900, 0);
  RectTransform* start = Place(canvas_, "Start", point);
  RectTransform* finish = Place(canvas_, "Finish", point);
  Trace trace;
  Engine::Task<void> flight = Fly(ItemType::Coin, start, finish, 3, trace);
  // A distance of zero makes the rate zero, so the burst radius 0 * 80 and the flight time 0 / 0.6
  // are both zero. What remains is the stagger: the icons land at about 0.1, 0.15 and 0.2 s.
  for (const auto& icon : icons_) ExpectNear(RectTransform::Of(icon.Get())->Position(), point, "no spread");
  ASSERT_TRUE(RunUntilDone(flight));
  ASSERT_EQ(trace.landedAt.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_LE(trace.landedAt[k], 0.1 + 0.05 * static_cast<double>(k) + static_cast<double>(k + 3) * kFrame) << k;
  }
}

// Without anything to fly to or with, the callbacks still run, at once and in order, so a caller
// that credits per landed icon loses nothing.
TEST_F(ItemParticleAnimationTest, AFlightThatCannotFlyStillReportsEveryIconAndItsEnd) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  struct Case {
    const char* name;
    ItemType type;
    RectTransform* start;
    const char* logged;
  };
  const Case cases[] = {
      {"no sample of the type", ItemType::Vip, start, "Particle sample not found."},
      {"no counter, no reference, no default", ItemType::Star, start, "no target"},
      {"no start", ItemType::Coin, nullptr, "no start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    std::vector<std::string> calls;
    Engine::Task<void> flight = manager_->PlayAnimation(
        c.type, c.start, nullptr, 4, [&] { calls.push_back("spawn"); }, [&] { calls.push_back("complete"); },
        [&] { calls.push_back("landed"); });
    // Checked without running a frame, so the task and all six callbacks must have finished inside
    // the PlayAnimation call.
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_EQ(calls, (std::vector<std::string>{"spawn", "landed", "landed", "landed", "landed", "complete"}));
    EXPECT_TRUE(log_.Contains(c.logged, Engine::LogLevel::Warning)) << c.logged;
    EXPECT_FALSE(manager_->PlayingAnimation());
    EXPECT_TRUE(icons_.empty());
  }
}

TEST_F(ItemParticleAnimationTest, AMissingSampleLogsTheError) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  // Start and finish are both given, so the sample is the one thing missing and exactly one error
  // is expected.
  Engine::Task<void> flight = manager_->PlayAnimation(ItemType::PerfectAnswer, start, start, 1);
  EXPECT_TRUE(flight.IsCompleted());
  const auto errors = log_.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Particle sample not found.");
}

TEST_F(ItemParticleAnimationTest, PlayingAnimationEndsAtTheEndStepBeforeTheFlightObjectGoes) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  RectTransform* finish = Place(canvas_, "Finish", {540, 700, 0});
  Trace trace;
  Engine::Task<void> flight = Fly(ItemType::Coin, start, finish, 2, trace);
  ASSERT_EQ(manager_->animations.size(), 1u);
  // Copied from the list because the manager drops its own entry at the end step, and the test
  // still has to follow the object after that.
  const WeakRef<ItemParticleAnimation> flightObject = manager_->animations.front();
  ASSERT_NE(flightObject.Get(), nullptr);
  bool playingAtComplete = false;
  // Stops at the first check at which the manager no longer counts the flight as playing, which is
  // the moment between the end step and the destruction of the object.
  ASSERT_TRUE(host_->RunUntil(
      [&] {
        if (trace.completedAt && !playingAtComplete) playingAtComplete = manager_->PlayingAnimation();
        return !manager_->PlayingAnimation();
      },
      10, kFrame));
  ASSERT_TRUE(trace.completedAt.has_value());
  // The end step has run: off the list, while the object stays 0.1 s more.
  EXPECT_NE(flightObject.Get(), nullptr);
  // Longer than the 0.1 s the object stays, so it must be gone afterwards.
  host_.Advance(0.15);
  EXPECT_EQ(flightObject.Get(), nullptr);
  EXPECT_TRUE(flight.IsCompleted());
}

TEST_F(ItemParticleAnimationTest, SeveralFlightsRunAtOnceEachWithItsOwnObject) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  // Distance sets the flight time: 300 units take about 0.23 s and 1600 units about 1.21 s. The
  // first flight is therefore over long before the second, which must go on undisturbed.
  RectTransform* near = Place(canvas_, "Near", {540, 500, 0});
  RectTransform* far = Place(canvas_, "Far", {540, 1800, 0});
  Trace first;
  Trace second;
  Engine::Task<void> shortFlight = Fly(ItemType::Coin, start, near, 1, first);
  Engine::Task<void> longFlight = Fly(ItemType::Ticket, start, far, 1, second);
  ASSERT_EQ(manager_->animations.size(), 2u);
  EXPECT_NE(manager_->animations[0].Get(), manager_->animations[1].Get());
  ASSERT_TRUE(RunUntilDone(shortFlight));
  EXPECT_TRUE(manager_->PlayingAnimation()) << "the long flight is still registered";
  ASSERT_TRUE(RunUntilDone(longFlight));
  EXPECT_FALSE(manager_->PlayingAnimation());
  EXPECT_EQ(first.completeCount, 1);
  EXPECT_EQ(second.completeCount, 1);
}

// Icons or whole flight objects that are destroyed while flying are reported as landed when the
// flight notices they are gone; the flight ends normally.
TEST_F(ItemParticleAnimationTest, DestroyedIconsAndFlightObjectsDoNotLoseIconsOrTheEnd) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  // 1600 units take about 1.21 s, so no icon lands before about 1.31 s. Destroying something at
  // 0.2 s is thus well within the flight.
  RectTransform* finish = Place(canvas_, "Finish", {540, 1800, 0});
  enum class Victim { OneIcon, FlightObject };
  for (Victim victim : {Victim::OneIcon, Victim::FlightObject}) {
    SCOPED_TRACE(victim == Victim::OneIcon ? "one icon" : "the flight object");
    icons_.clear();
    Trace trace;
    Engine::Task<void> flight = Fly(ItemType::Coin, start, finish, 4, trace);
    host_.Advance(0.2);  // two icons on their way, two waiting
    ASSERT_TRUE(trace.landedAt.empty());
    if (victim == Victim::OneIcon) {
      // The second icon, which left at about 0.15 s and is under way.
      Engine::Destroy(icons_[1].Get());
    } else {
      Engine::Destroy(manager_->animations.front()->GetNode());
    }
    ASSERT_TRUE(RunUntilDone(flight));
    // All four icons count as landed and the end comes once, whichever victim was destroyed. A
    // caller that credits an item per landing gets its full number.
    EXPECT_EQ(trace.landedAt.size(), 4u);
    EXPECT_EQ(trace.completeCount, 1);
    EXPECT_FALSE(manager_->PlayingAnimation());
  }
}

TEST_F(ItemParticleAnimationTest, ACallerWaitingOnAFlightIsReleasedWhenTheManagerGoes) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  RectTransform* finish = Place(canvas_, "Finish", {540, 1800, 0});
  Trace trace;
  Engine::Task<void> flight = Fly(ItemType::Coin, start, finish, 3, trace);
  host_.Advance(0.2);
  Engine::Destroy(manager_->GetNode());
  host_.Frame();
  EXPECT_EQ(ItemParticleAnimationManager::Instance(), nullptr);
  // The last of three icons would land at about 1.41 s, but this wait ends at about 1.2 s.
  // Completion within it therefore comes from the manager's destruction and not from the flight
  // running to its end.
  ASSERT_TRUE(RunUntilDone(flight, 1));
  EXPECT_EQ(trace.completeCount, 0) << "a dropped flight calls nothing more";
}

TEST_F(ItemParticleAnimationTest, TheStartDelayHoldsEverythingBack) {
  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  RectTransform* finish = Place(canvas_, "Finish", {540, 700, 0});
  std::optional<double> spawnedAt;
  // The trailing numbers are the 0.6, 80 and 0.05 that the burst test calculates with, followed by
  // a start delay of 0.5 s. Nothing is spawned, and no callback runs, until that delay is over.
  Engine::Task<void> flight = manager_->PlayAnimation(
      ItemType::Coin, start, finish, 1, [&] { spawnedAt = host_->RealTime(); }, {}, {}, 0.6f, 80, 0.05f, 0.5f);
  EXPECT_FALSE(spawnedAt.has_value());
  EXPECT_TRUE(icons_.empty());
  ASSERT_TRUE(RunUntilDone(flight));
  ASSERT_TRUE(spawnedAt.has_value());
  // The small tolerance allows for rounding in the sum of the frame times.
  EXPECT_GE(*spawnedAt, 0.5 - 1e-6);
  EXPECT_LE(*spawnedAt, 0.5 + 2 * kFrame);
}

// The sample's sounds: the start sound when the flight starts, the end sound once it has ended,
// each only when no effect of its kind still plays.
TEST_F(ItemParticleAnimationTest, FlightsPlayTheSamplesSoundsOneInstanceAtATime) {
  const Fenra::SoundType startSound = Fenra::SoundType::SFX_UI_Appear_Points;
  const Fenra::SoundType endSound = Fenra::SoundType::SFX_UI_Click_Generic;
  auto* sounds = host_->CreateNode("SoundManager")->AddComponent<Fenra::SoundManager>();
  sounds->soundClips = {{startSound, {"start.wav"}, {}}, {endSound, {"end.wav"}, {}}};
  // A reference into the manager's list, so the settings apply to flights started later. Adding
  // samples while it is in use could leave it dangling.
  auto& coin = manager_->particleSamples.front();
  ASSERT_EQ(coin.type, ItemType::Coin);
  coin.playSoundOnStart = true;
  coin.onStartSound = startSound;
  coin.playSoundOnComplete = true;
  coin.onCompleteSound = endSound;
  // Counts how often a clip was played over the whole test, not how many instances are playing
  // now.
  auto played = [this](const std::string& clip) {
    int count = 0;
    for (const auto& play : audio_.Played()) count += play.clip == clip ? 1 : 0;
    return count;
  };

  RectTransform* start = Place(canvas_, "Start", {540, 200, 0});
  RectTransform* finish = Place(canvas_, "Finish", {540, 800, 0});
  Trace first;
  Trace second;
  Engine::Task<void> one = Fly(ItemType::Coin, start, finish, 2, first);
  host_.Frame();
  // Starts one frame after the first flight, while the first start sound is still playing, so no
  // second one is added.
  Engine::Task<void> two = Fly(ItemType::Coin, start, finish, 2, second);
  host_.Frame();
  EXPECT_EQ(played("start.wav"), 1) << "the second start finds the first still playing";
  EXPECT_EQ(played("end.wav"), 0);
  ASSERT_TRUE(RunUntilDone(one));
  ASSERT_TRUE(RunUntilDone(two));
  host_.Frame();
  ASSERT_TRUE(first.completedAt.has_value());
  EXPECT_EQ(played("end.wav"), 1) << "the flights end a frame apart, within the end sound";
  // A flight of another item, whose sample asks for no sound, plays none.
  Trace quiet;
  Engine::Task<void> three = Fly(ItemType::Ticket, start, finish, 1, quiet);
  ASSERT_TRUE(RunUntilDone(three));
  host_.Frame();
  // Still the one start sound and the one end sound from the coin flights, so the ticket flight
  // added nothing.
  EXPECT_EQ(audio_.Played().size(), 2u);
}

TEST_F(ItemParticleAnimationTest, SamplesAnswerByType) {
  RectTransform* reference = Place(canvas_, "Reference", {10, 10, 0});
  manager_->SetEndPositionReference(ItemType::Ticket, reference);
  // Setting a reference for a type without a sample neither creates a sample nor changes another
  // one. The loop below confirms that ticket alone has the reference.
  manager_->SetEndPositionReference(ItemType::Vip, reference);  // no sample: nothing
  for (const auto& sample : manager_->particleSamples) {
    EXPECT_EQ(sample.endPositionReference.Get(), sample.type == ItemType::Ticket ? reference : nullptr);
  }
  EXPECT_TRUE(static_cast<bool>(manager_->ParticleSample(ItemType::Coin)));
  EXPECT_FALSE(static_cast<bool>(manager_->ParticleSample(ItemType::Vip)));
}

}  // namespace
