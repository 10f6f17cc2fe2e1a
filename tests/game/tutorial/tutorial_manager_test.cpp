/*
 * Exercises the tutorial overlay on a small hand-built canvas: showing and hiding steps, the tap
 * hint, the skip button, the step table and the parts a step raises. A step passes through
 * ShowTutorial, which marks it in the preference store, shows its objects and raises its canvases,
 * and then HideTutorial, which lowers them at once but ends the step only when the black screen
 * has finished hiding. Tests therefore keep the returned tasks and advance the host's time until
 * they complete. Table tests either write a temporary table or read the game's own, and make a
 * resource store current just for the load.
 */
#include "game/tutorial/tutorial_manager.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/text_localizer.h"
#include "game/core/tutorial_step_ids.h"
#include "game/menus/main_menu/main_menu_prefab.h"
#include "game/tutorial/tutorial_manager_prefab.h"
#include "game/tutorial/tutorial_part.h"
#include "game/tutorial/tutorial_text.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Fenra::TutorialManager;

TEST(TutorialManagerTest, NoStepIsActiveAtFirst) {
  TestSupport::TestHost host;
  auto* manager = host->CreateNode("TutorialManager")->AddComponent<Fenra::TutorialManager>();
  EXPECT_FALSE(manager->tutorialActive);
}

// Builds an overlay with fourteen steps, step_0 to step_13. Even ones may be closed on the black
// area and odd ones may not. Fourteen is two more than the skip marks, so the last two show where
// it stops.
class TutorialOverlayTest : public UITestSupport::UIFixture {
 protected:
  TutorialOverlayTest() {
    // Shown marks are written to this store. A new one for each test means that no step counts as
    // shown at the start.
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    Engine::Node* root = AddFull(canvas_, "Tutorial");
    tutorial_ = root->AddComponent<TutorialManager>();
    Engine::Node* black = AddFull(root, "Black");
    blackScreen_ = black->AddComponent<Fenra::UI::UIElement>();
    // Gives the hide a length of 0.5 s, so tests can look at the state while it is under way.
    blackScreen_->SetHideAnimations({Ref(AddAnimation(black, "black hide", 0.5f))});
    black->SetActive(false);
    tutorial_->blackScreen = blackScreen_;
    tap_ = AddFull(root, "Tap");
    tap_->SetActive(false);
    tutorial_->tapToContinue = tap_;
    skip_ = AddFull(root, "Skip");
    skip_->SetActive(false);
    tutorial_->skipButton = skip_;
    for (int i = 0; i < 14; ++i) AddStep("step_" + std::to_string(i), i % 2 == 0);
    host_.Frame();  // Start: no table here, the steps set above stay
  }
  // The body runs before store_ is destroyed, so the global pointer doesn't outlive it.
  ~TutorialOverlayTest() override { Engine::PrefsStore::SetCurrent(previousStore_); }

  // The canvas to raise and the objects to show are separate nodes, so a test can tell raising
  // from showing. The objects start inactive because a step counts as showing while they are
  // active.
  void AddStep(const std::string& id, bool closeWithBlack) {
    Fenra::TutorialStep step;
    step.id = id;
    Engine::Node* raised = AddFull(canvas_, id + "_canvas");
    auto* raisedCanvas = raised->AddComponent<Engine::UI::Canvas>();
    step.canvas = {raisedCanvas};
    Engine::Node* objects = AddFull(canvas_, id + "_objects");
    objects->SetActive(false);
    step.objects = objects;
    step.canCloseWithBlackArea = closeWithBlack;
    tutorial_->tutorialSteps.push_back(step);
  }
  // Reads a step table of the given rows through a resource store of its own.
  bool LoadTable(const nlohmann::ordered_json& rows) {
    // Directory and store are locals that end with this call, so LoadSteps must have read
    // everything it needs by the time it returns.
    TestSupport::TempDirectory assets("tutorial-steps");
    std::filesystem::create_directories(assets / "tables");
    // The stream is a temporary that closes at the end of the statement, so the file is completely
    // written before LoadSteps opens it.
    std::ofstream(assets / "tables" / "tutorial_steps.json") << nlohmann::ordered_json{{"steps", rows}}.dump();
    Engine::ResourceStore store(assets.Path());
    Engine::ResourceStore* previous = Engine::ResourceStore::SetCurrent(&store);
    const bool loaded = tutorial_->LoadSteps();
    Engine::ResourceStore::SetCurrent(previous);
    return loaded;
  }
  // Reads the table shipped with the game, in contrast to LoadTable, and puts the former store
  // back whatever the result.
  bool LoadGameTable() {
    Engine::ResourceStore assets(Engine::ResourceStore::DefaultRoot());
    Engine::ResourceStore* previous = Engine::ResourceStore::SetCurrent(&assets);
    const bool loaded = tutorial_->LoadSteps();
    Engine::ResourceStore::SetCurrent(previous);
    return loaded;
  }
  // Refers into the step vector. Loading a table or adding a step can move the elements, so fetch
  // it again after either.
  Fenra::TutorialStep& Step(int i) { return tutorial_->tutorialSteps[static_cast<std::size_t>(i)]; }
  bool Showing(int i) { return Step(i).objects.Get()->ActiveSelf(); }
  // Looks at the first canvas only, which is the single one AddStep binds.
  bool Raised(int i) { return Step(i).canvas[0].Get()->OverrideSorting(); }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  TutorialManager* tutorial_ = nullptr;
  Fenra::UI::UIElement* blackScreen_ = nullptr;
  Engine::Node* tap_ = nullptr;
  Engine::Node* skip_ = nullptr;
};

TEST_F(TutorialOverlayTest, WithoutItsTableTheStepsSetByCodeStayAndTheMissingTableIsLogged) {
  EXPECT_EQ(tutorial_->tutorialSteps.size(), 14u);
  // The warning comes from the frame run in the constructor; log_ is a member and was already
  // capturing by then.
  EXPECT_TRUE(log_.Contains("the steps set by code stay", Engine::LogLevel::Warning));
}

TEST_F(TutorialOverlayTest, TheTableSetsTheOrderAndFlagsAndKeepsWhatTheScreensBound) {
  Engine::ResourceStore assets(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore* previous = Engine::ResourceStore::SetCurrent(&assets);
  // Gives the first step an id that the table lists in fourth place. After the load the step has
  // moved from index 0 to 3, but must still hold the objects bound here.
  tutorial_->tutorialSteps[0].id = "level_step_3";  // bound by a screen before the table is read
  Engine::Node* bound = Step(0).objects.Get();
  const bool loaded = tutorial_->LoadSteps();
  Engine::ResourceStore::SetCurrent(previous);
  ASSERT_TRUE(loaded);
  // The twelve the skip marks come first, each in the order play first raises it; then the others.
  const std::vector<std::string> order = {
      "first_play",    "level_step_1",     "level_step_2",       "level_step_3",       "level_step_4",
      "level_step_7",  "level_step_9",     "level_step_5",       "level_step_6",       "level_step_8",
      "level_step_10", "level_step_11",    "earn_popularity",    "leaderboard_open",   "hint_remove_step_1",
      "hint_double_step_1", "hint_fifty_fifty_step_1", "hint_extra_step_1"};
  ASSERT_EQ(tutorial_->tutorialSteps.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(tutorial_->tutorialSteps[i].id, order[i]) << i;
  // Looked up by id, because the load has changed the order and the index used above no longer
  // applies.
  Fenra::TutorialStep* third = tutorial_->FindStep("level_step_3");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->objects.Get(), bound);
  EXPECT_FALSE(third->text.empty());
  EXPECT_EQ(tutorial_->FindStep("step_5"), nullptr) << "ids the table does not list are gone";
}

TEST_F(TutorialOverlayTest, AStepShowsOnceMarksItselfAndRaisesItsCanvases) {
  int shows = 0;
  Engine::Subscription counted = tutorial_->onShowTutorial.Subscribe([&shows] { ++shows; });
  EXPECT_TRUE(tutorial_->CanShowTutorial("step_2"));
  Engine::Task<void> shown = tutorial_->ShowTutorial("step_2", false);
  EXPECT_TRUE(shown.IsCompleted()) << "without waitHide it completes at once";
  EXPECT_TRUE(Showing(2));
  EXPECT_TRUE(Raised(2));
  EXPECT_TRUE(blackScreen_->IsActive());
  EXPECT_TRUE(tap_->ActiveSelf()) << "canCloseWithBlackArea with the default showTapButton";
  // The stored value 1 under the step's own id is the mark, and it is what makes CanShowTutorial
  // answer false from here on.
  EXPECT_EQ(store_.GetInt("step_2"), 1);
  EXPECT_FALSE(tutorial_->CanShowTutorial("step_2"));
  EXPECT_TRUE(tutorial_->tutorialActive);
  EXPECT_EQ(tutorial_->activeTutorial, "step_2");
  EXPECT_EQ(shows, 1);

  Engine::Task<void> hidden = tutorial_->HideTutorial("step_2");
  // Hiding waits for the 0.5 s animation of the black screen, so the task has to be run to its end
  // before the step can be shown again.
  ASSERT_TRUE(RunUntilDone(hidden));
  // Shown before: nothing happens, also with waitHide.
  Engine::Task<void> again = tutorial_->ShowTutorial("step_2", true);
  // Waiting for the hide of a step that was not shown would never end, so a refused show must
  // complete even when asked to wait.
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_FALSE(Showing(2));
  EXPECT_FALSE(tutorial_->tutorialActive);
  EXPECT_EQ(shows, 1);
}

// A step of the table that no screen bound gets its caption, so that it shows something and,
// above all, can be hidden again (hiding needs the step's objects showing).
TEST_F(TutorialOverlayTest, ATableStepWithoutBoundObjectsGetsItsCaptionAndCanBeHidden) {
  Engine::ResourceStore assets(Engine::ResourceStore::DefaultRoot());
  Engine::ResourceStore* previous = Engine::ResourceStore::SetCurrent(&assets);
  const bool loaded = tutorial_->LoadSteps();
  Engine::ResourceStore::SetCurrent(previous);
  ASSERT_TRUE(loaded);
  Fenra::TutorialStep* step = tutorial_->FindStep("level_step_1");
  ASSERT_NE(step, nullptr);
  // No screen bound objects to this id, so the node found here is the caption that LoadSteps made.
  Engine::Node* caption = step->objects.Get();
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(caption->FindChild("Text"), nullptr);
  const auto* label = caption->FindChild("Text")->GetComponent<Engine::UI::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), step->text) << "no localisation installed: the English text";
  // Its TutorialText writes the caption; a localiser of its own would write over it.
  EXPECT_EQ(caption->FindChild("Text")->GetComponent<Fenra::TextLocalizer>(), nullptr);
  EXPECT_FALSE(label->RaycastTarget());
  const auto* panel = caption->GetComponent<Engine::UI::Image>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->RaycastTarget()) << "a press on the caption reaches the dim behind it";
  EXPECT_FALSE(caption->ActiveSelf());
  // The table places this step's caption below the screen's centre.
  EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(caption)->AnchoredPosition().y, step->captionY);
  EXPECT_LT(step->captionY, 0.0f);

  Engine::Task<void> shown = tutorial_->ShowTutorial("level_step_1", false);
  EXPECT_TRUE(caption->ActiveSelf());
  EXPECT_TRUE(tutorial_->tutorialActive);
  ASSERT_TRUE(tap_->ActiveSelf()) << "the step closes with a tap anywhere";
  EXPECT_LT(Engine::UI::RectTransform::Of(tap_)->WorldRect().YMax(),
            Engine::UI::RectTransform::Of(caption)->WorldRect().YMin())
      << "the tap hint sits under the caption";
  Engine::Task<void> hidden = tutorial_->HideTutorial("level_step_1");
  ASSERT_TRUE(RunUntilDone(hidden));
  // Hiding succeeds because the caption counts as the step's objects and was showing.
  EXPECT_FALSE(caption->ActiveSelf());
  EXPECT_FALSE(tutorial_->tutorialActive);

  // The captions that name an answer write it through their TutorialText, with the step's index.
  for (const char* id : {"level_step_3", "level_step_6", "level_step_8"}) {
    SCOPED_TRACE(id);
    const Fenra::TutorialStep* named = tutorial_->FindStep(id);
    ASSERT_NE(named, nullptr);
    ASSERT_NE(named->objects.Get(), nullptr);
    const auto* text = named->objects->FindChild("Text")->GetComponent<Fenra::TutorialText>();
    ASSERT_NE(text, nullptr);
    EXPECT_GE(named->answerIndex, 0);
    EXPECT_EQ(text->answerIndex, named->answerIndex);
  }
}

// An id the list lacks, and a step without objects (which nothing could hide again, so it would
// hold the overlay and the back key for the rest of the run), are refused with a log that names
// them: nothing shows, no mark is set and a waiting caller goes on at once.
TEST_F(TutorialOverlayTest, ARefusedStepIsLoggedShowsNothingAndIsNotMarked) {
  // Only the id is set, so the step is in the list but has no objects. The loop pairs it with an
  // id that the list lacks, each with and without waiting.
  Fenra::TutorialStep bare;
  bare.id = "bare_step";
  tutorial_->tutorialSteps.push_back(bare);
  int shows = 0;
  Engine::Subscription counted = tutorial_->onShowTutorial.Subscribe([&shows] { ++shows; });
  for (const char* id : {"bare_step", "no_such_step"}) {
    for (const bool waitHide : {false, true}) {
      SCOPED_TRACE(std::string(id) + (waitHide ? ", waiting" : ", not waiting"));
      // Cleared in each round, so that an error from the round before cannot satisfy the check.
      log_.Clear();
      Engine::Task<void> shown = tutorial_->ShowTutorial(id, waitHide);
      EXPECT_TRUE(shown.IsCompleted());
      EXPECT_TRUE(log_.Contains(id, Engine::LogLevel::Error));
      EXPECT_FALSE(tutorial_->tutorialActive);
      EXPECT_FALSE(blackScreen_->IsActive());
      EXPECT_FALSE(tap_->ActiveSelf());
      EXPECT_NE(tutorial_->activeTutorial, id);
      EXPECT_EQ(shows, 0);
      // Asks for the key itself, since a stored 0 would also read as not shown.
      EXPECT_FALSE(store_.HasKey(id)) << "a refused step is not marked shown";
      EXPECT_TRUE(tutorial_->CanShowTutorial(id));
    }
  }
}

TEST_F(TutorialOverlayTest, HideLowersTheStepWaitsForTheBlackScreenAndReleasesAWaitingCaller) {
  int hides = 0;
  Engine::Subscription counted = tutorial_->onHideTutorial.Subscribe([&hides] { ++hides; });
  // The step is odd, so the black area doesn't close it and no tap hint is offered. A full second
  // later the caller is still waiting: time alone doesn't release it.
  Engine::Task<void> waiting = tutorial_->ShowTutorial("step_3", true);
  EXPECT_FALSE(tap_->ActiveSelf()) << "the step cannot be closed on the black area";
  host_.Advance(1.0);
  EXPECT_FALSE(waiting.IsCompleted());

  Engine::Task<void> hidden = tutorial_->HideTutorial("step_3");
  // Objects and canvases go down in the call itself. The event and the active flag follow when the
  // black screen is done: 0.3 s is still inside the 0.5 s animation, so hides must be 0.
  EXPECT_FALSE(Showing(3));
  EXPECT_FALSE(Raised(3));
  host_.Advance(0.3);
  EXPECT_EQ(hides, 0) << "the black screen is still hiding";
  EXPECT_TRUE(tutorial_->tutorialActive);
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(tutorial_->tutorialActive);
  EXPECT_FALSE(blackScreen_->IsActive());
  // The waiting caller checks its condition once a frame, so it completes in a frame after the
  // hide has ended.
  host_.Frame();
  EXPECT_TRUE(waiting.IsCompleted());
}

TEST_F(TutorialOverlayTest, AHideWhoseCallerIsDroppedMidwayStillEndsTheStep) {
  // A second caller waits on the same step, to show that the dropped hide releases it too.
  Engine::Task<void> waiting = tutorial_->ShowTutorial("step_3", true);
  {
    // The caller's task is dropped while the black screen still hides, as when the screen
    // that asked for the hide is destroyed.
    Engine::Task<void> dropped = tutorial_->HideTutorial("step_3");
    // At 0.1 s of the 0.5 s the hide is still running. The task is destroyed at the closing brace,
    // so the rest of the hide must not depend on the caller keeping it.
    host_.Advance(0.1);
    ASSERT_FALSE(dropped.IsCompleted());
  }
  host_.Advance(2.0);
  EXPECT_FALSE(tutorial_->tutorialActive) << "the overlay stayed active and would hold the back key for good";
  EXPECT_FALSE(blackScreen_->IsActive());
  EXPECT_TRUE(waiting.IsCompleted());
}

TEST_F(TutorialOverlayTest, HidingAStepThatIsNotShowingOnlyHidesTheTapHint) {
  Engine::Task<void> shown = tutorial_->ShowTutorial("step_4", false);
  int hides = 0;
  Engine::Subscription counted = tutorial_->onHideTutorial.Subscribe([&hides] { ++hides; });
  for (const char* id : {"step_5", "no_such_step"}) {
    SCOPED_TRACE(id);
    // Switched on by hand in each round, because the hide in the round before has turned it off.
    tap_->SetActive(true);
    Engine::Task<void> hidden = tutorial_->HideTutorial(id);
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(tap_->ActiveSelf());
    // step_4 is still the active step, so asking to hide another id must leave it, the black
    // screen and the event alone.
    EXPECT_TRUE(tutorial_->tutorialActive);
    EXPECT_TRUE(blackScreen_->IsActive());
    EXPECT_EQ(hides, 0);
  }
}

TEST_F(TutorialOverlayTest, TheBlackAreaClosesOnlyStepsThatAllowIt) {
  struct Case {
    int step;
    bool closes;
  };
  const Case cases[] = {{6, true}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Step 6 is even and may be closed; step 7 is odd and must ignore the press.
    Engine::Task<void> shown = tutorial_->ShowTutorial("step_" + std::to_string(c.step), false);
    tutorial_->OnClickBlackMask();
    // Twice the length of the hide animation, so a close that was started has ended by the checks.
    host_.Advance(1.0);
    EXPECT_EQ(Showing(c.step), !c.closes);
    EXPECT_EQ(tutorial_->tutorialActive, !c.closes);
    // Ends step 7, which the press left open. For step 6 there is nothing left to hide and the
    // task completes at once.
    Engine::Task<void> hidden = tutorial_->HideTutorial("step_" + std::to_string(c.step));
    ASSERT_TRUE(RunUntilDone(hidden));
  }
}

TEST_F(TutorialOverlayTest, TheSkipMarksTheFirstTwelveStepsHidesTheActiveOneAndCallsTheHandler) {
  tutorial_->ShowHideSkipButton(true);
  EXPECT_TRUE(skip_->ActiveSelf());
  int skipped = 0;
  tutorial_->onClickSkipTutorial = [&skipped] { ++skipped; };
  // The skip has to hide a step that someone is waiting on, and the waiting task completing shows
  // that it did.
  Engine::Task<void> waiting = tutorial_->ShowTutorial("step_1", true);
  tutorial_->OnClickSkipTutorial();
  ASSERT_TRUE(RunUntilDone(waiting));
  EXPECT_FALSE(Showing(1));
  EXPECT_FALSE(skip_->ActiveSelf());
  EXPECT_EQ(skipped, 1);
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    // Only step_1 was shown, yet step_0 to step_11 are marked. step_12 and step_13 can still be
    // shown, as the skip covers twelve.
    EXPECT_EQ(tutorial_->CanShowTutorial("step_" + std::to_string(i)), i >= 12);
  }
}

TEST_F(TutorialOverlayTest, AWithdrawnSkipOfferHidesTheButtonAndItsActionIsGone) {
  tutorial_->WithdrawSkip();
  EXPECT_FALSE(skip_->ActiveSelf()) << "nothing offered, nothing shown";
  int skipped = 0;
  tutorial_->onClickSkipTutorial = [&skipped] { ++skipped; };
  tutorial_->ShowHideSkipButton(true);
  tutorial_->WithdrawSkip();
  EXPECT_FALSE(skip_->ActiveSelf());
  EXPECT_FALSE(tutorial_->onClickSkipTutorial);
  // The handler is empty now, so the press must not try to call it.
  tutorial_->OnClickSkipTutorial();
  EXPECT_EQ(skipped, 0) << "a press after the withdrawal ends no level";
}

// A row of a sound step with its caption in all seven languages.
nlohmann::ordered_json GoodRow(const std::string& id) {
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  // The order matters to the flaw cases, which pick entries by position: index 3 is language 14
  // and index 6 is language 15.
  for (const int language : {37, 10, 34, 14, 28, 21, 15}) texts.push_back({{"languageCode", language}, {"text", id}});
  return {{"id", id}, {"canCloseWithBlackArea", true}, {"raises", {"Part"}}, {"text", id}, {"translatedTexts", texts}};
}

// Ids follow the position, from row_0 to row_(count - 1), so a test can check both which rows
// stayed and their order.
nlohmann::ordered_json GoodRows(int count) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int i = 0; i < count; ++i) rows.push_back(GoodRow("row_" + std::to_string(i)));
  return rows;
}

TEST_F(TutorialOverlayTest, TheGameTableLoadsWithoutFindingsAndNamesThePartsEachStepRaises) {
  // The constructor's frame already logged a warning about the absent table; without clearing it,
  // the check for a quiet load would see that one.
  log_.Clear();
  ASSERT_TRUE(LoadGameTable());
  EXPECT_FALSE(log_.Contains("TutorialManager.LoadSteps", Engine::LogLevel::Warning));
  namespace Ids = Fenra::TutorialStepIds;
  namespace Parts = Fenra::TutorialPartIds;
  const std::map<std::string_view, std::vector<std::string_view>> raises = {
      {Ids::FirstPlay, {Parts::MainModeButton}},   {Ids::EarnPopularity, {Parts::RankWidget}},
      {Ids::LeaderboardOpen, {Parts::LeaderboardTab}}, {Ids::LevelStep1, {}},
      {Ids::LevelStep2, {Parts::AnswerSamples}},   {Ids::LevelStep3, {Parts::WordButtons}},
      {Ids::LevelStep4, {Parts::AnswerSamples}},   {Ids::LevelStep5, {}},
      {Ids::LevelStep6, {Parts::WordButtons}},     {Ids::LevelStep7, {Parts::AnswerSamples}},
      {Ids::LevelStep8, {Parts::WordButtons}},     {Ids::LevelStep9, {}},
      {Ids::LevelStep10, {}},                      {Ids::LevelStep11, {}},
      {Ids::HintRemoveStep1, {Parts::HintsGroup}}, {Ids::HintDoubleStep1, {Parts::HintsGroup}},
      {Ids::HintExtraStep1, {Parts::HintsGroup}},  {Ids::HintFiftyFiftyStep1, {Parts::HintsGroup}},
  };
  // With equal sizes and each listed id found, the table can hold no step that this list doesn't
  // name.
  EXPECT_EQ(tutorial_->tutorialSteps.size(), raises.size());
  for (const auto& [id, parts] : raises) {
    SCOPED_TRACE(id);
    const Fenra::TutorialStep* step = tutorial_->FindStep(std::string(id));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->raises, std::vector<std::string>(parts.begin(), parts.end()));
  }
}

// Each flaw of the table is logged and leaves a list the overlay can run.
TEST_F(TutorialOverlayTest, FlawsOfTheTableAreLoggedAndTheSoundStepsStay) {
  // Pairs an altered table with the message it must log, the level of that message and the number
  // of steps that must remain.
  struct Case {
    const char* name;
    nlohmann::ordered_json rows;
    const char* logged;
    Engine::LogLevel level;
    std::size_t steps;
  };
  auto unknown = GoodRows(12);
  unknown[3]["cantClose"] = true;
  auto twice = GoodRows(12);
  // Adds a thirteenth row that repeats row_2 with the flag reversed. Twelve steps must remain, and
  // the flag on row_2 tells which of the two was kept.
  twice.push_back(GoodRow("row_2"));
  twice.back()["canCloseWithBlackArea"] = false;
  auto noText = GoodRows(12);
  noText[4].erase("text");
  auto noFrench = GoodRows(12);
  // Removes the entry at index 3, which is language 14. The row stays in the list although its
  // caption is incomplete.
  noFrench[5]["translatedTexts"].erase(3);
  auto emptyGerman = GoodRows(12);
  // An empty text is reported just like an entry that isn't there.
  emptyGerman[6]["translatedTexts"][6]["text"] = "";
  auto wrongKind = GoodRows(12);
  // A string where a boolean belongs. The step must keep the default of true, which is checked
  // after the load.
  wrongKind[7]["showTapButton"] = "yes";
  auto noId = GoodRows(12);
  // The row goes in at index 1, so the message names it by position. It is dropped, and the twelve
  // sound rows close up to row_0 to row_11 again.
  noId.insert(noId.begin() + 1, nlohmann::ordered_json{{"text", "orphan"}});
  const Case cases[] = {
      {"unknown field", unknown, "row_3 has the unknown field cantClose", Engine::LogLevel::Warning, 12},
      {"listed twice", twice, "row_2 is listed twice", Engine::LogLevel::Error, 12},
      {"no text", noText, "row_4 has no caption text", Engine::LogLevel::Error, 12},
      {"no French", noFrench, "row_5 has no caption in language 14", Engine::LogLevel::Error, 12},
      {"empty German", emptyGerman, "row_6 has no caption in language 15", Engine::LogLevel::Error, 12},
      {"wrong kind", wrongKind, "row_7 has a showTapButton of the wrong kind", Engine::LogLevel::Warning, 12},
      {"no id", noId, "row 1 has no text id", Engine::LogLevel::Error, 12},
      {"short", GoodRows(11), "fewer steps than the skip marks", Engine::LogLevel::Warning, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    // All cases load into the same manager, one after another, so each load must replace the list
    // left by the one before.
    ASSERT_TRUE(LoadTable(c.rows));
    // A flawed table still counts as loaded; the log is the only sign of the flaw.
    EXPECT_TRUE(log_.Contains(c.logged, c.level));
    ASSERT_EQ(tutorial_->tutorialSteps.size(), c.steps);
    for (std::size_t i = 0; i < c.steps; ++i) EXPECT_EQ(tutorial_->tutorialSteps[i].id, "row_" + std::to_string(i));
    EXPECT_TRUE(tutorial_->FindStep("row_2")->canCloseWithBlackArea) << "the first of an id stays";
    EXPECT_TRUE(tutorial_->FindStep("row_7")->showTapButton) << "a field of the wrong kind keeps its default";
  }
  log_.Clear();
  // Run last on the same manager, to show that the findings came from the flaws and not from the
  // form of the rows.
  ASSERT_TRUE(LoadTable(GoodRows(12)));
  EXPECT_FALSE(log_.Contains("TutorialManager.LoadSteps", Engine::LogLevel::Warning)) << "a sound table is quiet";
}

// The parts a step names are found when it shows, whether they were marked before or after the
// table was read, and go back under the overlay when it hides.
TEST_F(TutorialOverlayTest, APartTheStepNamesIsRaisedWhileItShowsAndOnePartNotBuiltIsLogged) {
  Fenra::TutorialPart* early = Fenra::TutorialPart::Mark(AddFull(canvas_, "Early"), "EarlyPart");
  ASSERT_NE(early, nullptr);
  // Names one part that is marked and one that isn't yet, so a single show covers both the raise
  // and the warning.
  Step(2).raises = {"EarlyPart", "LatePart"};
  Step(4).raises = {"LatePart"};
  log_.Clear();
  Engine::Task<void> shown = tutorial_->ShowTutorial("step_2", false);
  // A part that can't be found is left out and doesn't stop the step.
  EXPECT_TRUE(Showing(2));
  EXPECT_TRUE(early->canvas->OverrideSorting());
  EXPECT_TRUE(Raised(2)) << "the canvases bound by code rise too";
  EXPECT_TRUE(log_.Contains("step_2 raises LatePart, which is not built", Engine::LogLevel::Warning));
  Engine::Task<void> hidden = tutorial_->HideTutorial("step_2");
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_FALSE(early->canvas->OverrideSorting());

  // LatePart is marked after step_4 named it, so raising it below shows that names are looked up
  // when the step shows.
  Fenra::TutorialPart* late = Fenra::TutorialPart::Mark(AddFull(canvas_, "Late"), "LatePart");
  ASSERT_NE(late, nullptr);
  Engine::Task<void> fourth = tutorial_->ShowTutorial("step_4", false);
  EXPECT_TRUE(late->canvas->OverrideSorting());
  // step_4 doesn't name EarlyPart, which must stay down while the other part is raised.
  EXPECT_FALSE(early->canvas->OverrideSorting());
  Engine::Task<void> fourthHidden = tutorial_->HideTutorial("step_4");
  ASSERT_TRUE(RunUntilDone(fourthHidden));
  EXPECT_FALSE(late->canvas->OverrideSorting());

  Engine::Destroy(late->GetNode());
  // The frame completes the destruction, after which the name has to be free while the other part
  // can still be found.
  host_.Frame();
  EXPECT_EQ(Fenra::TutorialPart::Find("LatePart"), nullptr) << "a destroyed part is not found";
  EXPECT_EQ(Fenra::TutorialPart::Find("EarlyPart"), early);
}

TEST_F(TutorialOverlayTest, MarkingAPartGivesItARaisedCanvasAndKeepsOneItHas) {
  Engine::Node* bare = AddFull(canvas_, "Bare");
  Fenra::TutorialPart* marked = Fenra::TutorialPart::Mark(bare, "Bare");
  ASSERT_NE(marked, nullptr);
  ASSERT_NE(marked->canvas.Get(), nullptr);
  EXPECT_EQ(marked->canvas->SortingOrder(), Fenra::kTutorialRaisedSortingOrder);
  EXPECT_FALSE(marked->canvas->OverrideSorting()) << "raised only while a step shows";
  EXPECT_NE(bare->GetComponent<Engine::UI::GraphicRaycaster>(), nullptr) << "pressable over the dark layer";

  Engine::Node* owned = AddFull(canvas_, "Owned");
  auto* own = owned->AddComponent<Engine::UI::Canvas>();
  // A number unlike the one Mark gives to new canvases, so a replaced canvas or an overwritten
  // order would show.
  own->SetSortingOrder(120);
  EXPECT_EQ(Fenra::TutorialPart::Mark(owned, "Owned")->canvas.Get(), own);
  EXPECT_EQ(own->SortingOrder(), 120);

  log_.Clear();
  EXPECT_EQ(Fenra::TutorialPart::Mark(nullptr, "Nothing"), nullptr);
  EXPECT_EQ(Fenra::TutorialPart::Mark(AddFull(canvas_, "Nameless"), ""), nullptr);
  // A null node and an empty name are each refused with one error and a null result.
  EXPECT_EQ(log_.CountErrors(), 2);
}

TEST_F(TutorialOverlayTest, TheFirstStepRaisesTheMainMenusPlayButton) {
  // Building the menu marks its play button as a part. The table's first_play step names the same
  // id, so this test ties prefab, id and table together: a rename in one of them breaks it.
  ASSERT_NE(Fenra::BuildMainMenu(*host_), nullptr);
  const Fenra::TutorialPart* play = Fenra::TutorialPart::Find(Fenra::TutorialPartIds::MainModeButton);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetNode()->Name(), "MainModeButton");
  ASSERT_TRUE(LoadGameTable());
  Engine::Task<void> shown = tutorial_->ShowTutorial("first_play", false);
  EXPECT_TRUE(play->canvas->OverrideSorting());
  Engine::Task<void> hidden = tutorial_->HideTutorial("first_play");
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_FALSE(play->canvas->OverrideSorting());
}

}  // namespace
