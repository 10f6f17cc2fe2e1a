#include "game/tutorial/tutorial_manager.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/tutorial/tutorial_text.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Fenra {

namespace {

void SetCanvasesRaised(const TutorialStep& step, bool raised) {
  for (const Engine::WeakRef<Engine::UI::Canvas>& canvas : step.canvas) {
    if (Engine::UI::Canvas* target = canvas.Get()) target->SetOverrideSorting(raised);
  }
}

void SetShown(const Engine::WeakRef<Engine::Node>& node, bool shown) {
  if (Engine::Node* target = node.Get()) target->SetActive(shown);
}

}  // namespace

void TutorialManager::Start() { LoadSteps(); }

bool TutorialManager::LoadSteps() {
  const Engine::ResourceStore* resources = Engine::ResourceStore::Current();
  if (resources == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "TutorialManager.LoadSteps",
                           "there is no resource store; the steps set by code stay");
    return false;
  }
  const std::optional<nlohmann::ordered_json> table = resources->LoadJson(stepsTablePath);
  if (!table) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "TutorialManager.LoadSteps",
                           "the step table " + stepsTablePath + " is missing or unreadable; the steps set by code stay");
    return false;
  }
  const nlohmann::ordered_json* rows = table->is_array() ? &*table : nullptr;
  if (rows == nullptr && table->is_object() && table->contains("steps") && (*table)["steps"].is_array()) {
    rows = &(*table)["steps"];
  }
  if (rows == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "TutorialManager.LoadSteps",
                           "the step table " + stepsTablePath + " is not a list of steps");
    return false;
  }
  std::vector<TutorialStep> steps;
  for (const nlohmann::ordered_json& row : *rows) {
    if (!row.is_object() || !row.contains("id") || !row["id"].is_string()) {
      Engine::Log::Operation(Engine::LogLevel::Error, "TutorialManager.LoadSteps", "a step without a text id is skipped");
      continue;
    }
    TutorialStep step;
    step.id = row["id"].get<std::string>();
    if (const TutorialStep* bound = FindStep(step.id)) {
      step.canvas = bound->canvas;
      step.objects = bound->objects;
    }
    if (row.contains("canCloseWithBlackArea") && row["canCloseWithBlackArea"].is_boolean()) {
      step.canCloseWithBlackArea = row["canCloseWithBlackArea"].get<bool>();
    }
    if (row.contains("showTapButton") && row["showTapButton"].is_boolean()) {
      step.showTapButton = row["showTapButton"].get<bool>();
    }
    if (row.contains("text") && row["text"].is_string()) step.text = row["text"].get<std::string>();
    if (row.contains("answerIndex") && row["answerIndex"].is_number_integer()) {
      step.answerIndex = row["answerIndex"].get<int>();
    }
    if (row.contains("captionY") && row["captionY"].is_number()) step.captionY = row["captionY"].get<float>();
    steps.push_back(std::move(step));
  }
  tutorialSteps = std::move(steps);
  AddCaptions();
  return true;
}

void TutorialManager::AddCaptions() {
  for (TutorialStep& step : tutorialSteps) {
    if (step.objects.Get() != nullptr || step.text.empty()) continue;
    // A dark rounded panel holding the caption, so it reads over whatever the overlay dims.
    Engine::Node* node = Prefab::AddPlainImage(GetNode(), "Caption_" + step.id, {0, step.captionY}, kCaptionSize,
                                               Prefab::kTutorialCaption, Prefab::kRoundedSprite);
    Engine::Node* textNode = node->AddChild("Text");
    // A margin inside the panel's rounded edge.
    Engine::UI::RectTransform::Of(textNode)->StretchToParent({0, 0}, {-40, -20});
    // The label holds the key; its TutorialText writes the caption each time the step shows.
    Prefab::AddPlainLabel(textNode, step.text, 42, Prefab::kTextOnDark);
    textNode->AddComponent<TutorialText>()->answerIndex = step.answerIndex;
    node->SetActive(false);
    step.objects = node;
  }
}

TutorialStep* TutorialManager::FindStep(const std::string& id) {
  const auto found =
      std::find_if(tutorialSteps.begin(), tutorialSteps.end(), [&id](const TutorialStep& step) { return step.id == id; });
  return found == tutorialSteps.end() ? nullptr : &*found;
}

bool TutorialManager::CanShowTutorial(const std::string& id) const {
  TutorialStep probe;
  probe.id = id;
  return !probe.HasShow();
}

Engine::Task<void> TutorialManager::ShowTutorial(std::string id, bool waitHide) {
  if (!CanShowTutorial(id)) co_return;
  TutorialStep* step = FindStep(id);
  if (step == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "TutorialManager.ShowTutorial", "there is no step " + id);
    co_return;
  }
  // Only the step's objects showing let it be hidden again: without them the overlay would stay
  // active, and the back key held off, for the rest of the run.
  if (step->objects.Get() == nullptr) {
    Guard::Fail("TutorialManager.ShowTutorial", "the step " + id + " has no objects to show; it is not shown");
    co_return;
  }
  if (Engine::Node* tap = tapToContinue.Get()) {
    // Just under the step's caption.
    Prefab::Centered(tap, {0, step->captionY - kCaptionSize.y / 2 - kTapHintGap - kTapHintHeight / 2},
                     {800, kTapHintHeight});
  }
  SetShown(tapToContinue, step->canCloseWithBlackArea && step->showTapButton);
  activeTutorial = id;
  if (UI::UIElement* black = blackScreen.Get()) StartTask(black->Show());
  SetCanvasesRaised(*step, true);
  SetShown(step->objects, true);
  step->SetShow();
  onShowTutorial.Raise();
  tutorialActive = true;
  if (!waitHide) co_return;
  while (tutorialActive) {
    co_await Engine::NextFrame();
  }
}

Engine::Task<void> TutorialManager::HideTutorial(std::string id) {
  SetShown(tapToContinue, false);
  TutorialStep* step = FindStep(id);
  if (step == nullptr) co_return;
  const Engine::Node* objects = step->objects.Get();
  if (objects == nullptr || !objects->ActiveSelf()) co_return;
  SetCanvasesRaised(*step, false);
  SetShown(step->objects, false);
  if (UI::UIElement* black = blackScreen.Get()) {
    Engine::Task<void> hidden = black->Hide();
    co_await hidden;
  }
  onHideTutorial.Raise();
  tutorialActive = false;
}

void TutorialManager::HideActiveTutorial() { StartTask(HideTutorial(activeTutorial)); }

void TutorialManager::ShowHideSkipButton(bool show) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Click_Generic);
  SetShown(skipButton, show);
}

void TutorialManager::WithdrawSkip() {
  if (!onClickSkipTutorial) return;
  onClickSkipTutorial = nullptr;
  SetShown(skipButton, false);
}

void TutorialManager::OnClickBlackMask() {
  const TutorialStep* step = FindStep(activeTutorial);
  if (step == nullptr || !step->canCloseWithBlackArea) return;
  HideActiveTutorial();
}

void TutorialManager::OnClickSkipTutorial() {
  const std::size_t marked = std::min(tutorialSteps.size(), static_cast<std::size_t>(kSkippedSteps));
  if (marked < static_cast<std::size_t>(kSkippedSteps)) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "TutorialManager.OnClickSkipTutorial",
                           "the step list is shorter than the skipped steps");
  }
  for (std::size_t i = 0; i < marked; ++i) tutorialSteps[i].SetShow();
  HideActiveTutorial();
  ShowHideSkipButton(false);
  // A copy runs, so that the action may replace or clear itself.
  const std::function<void()> action = onClickSkipTutorial;
  if (action) action();
}

}  // namespace Fenra
