#include "game/tutorial/tutorial_manager.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/tutorial/tutorial_part.h"
#include "game/tutorial/tutorial_text.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Fenra {

namespace {

constexpr std::string_view kLoadOperation = "TutorialManager.LoadSteps";

// The languages every caption is written in (37 Turkish, 10 English, 34 Spanish, 14 French,
// 28 Portuguese, 21 Italian, 15 German).
constexpr int kCaptionLanguages[] = {37, 10, 34, 14, 28, 21, 15};

// The fields a step row may carry.
constexpr std::string_view kStepFields[] = {"id",   "canCloseWithBlackArea", "showTapButton",  "captionY",
                                            "text", "answerIndex",           "translatedTexts", "raises"};

// Raises or lowers the canvases bound to the step and those of the parts it names. A named part
// that is not built (yet) stays where it is; on a show it is logged.
void SetCanvasesRaised(const TutorialStep& step, bool raised) {
  for (const Engine::WeakRef<Engine::UI::Canvas>& canvas : step.canvas) {
    if (Engine::UI::Canvas* target = canvas.Get()) target->SetOverrideSorting(raised);
  }
  for (const std::string& name : step.raises) {
    const TutorialPart* part = TutorialPart::Find(name);
    if (part != nullptr) {
      part->canvas->SetOverrideSorting(raised);
    } else if (raised) {
      Guard::Warn("TutorialManager.ShowTutorial", "the step " + step.id + " raises " + name + ", which is not built");
    }
  }
}

void SetShown(const Engine::WeakRef<Engine::Node>& node, bool shown) {
  if (Engine::Node* target = node.Get()) target->SetActive(shown);
}

// Reads the value of a field when it has the expected kind; a field of another kind is logged and
// left at its default.
template <class T, class IsKind>
void ReadField(const nlohmann::ordered_json& row, const std::string& id, const char* field, IsKind isKind, T& into) {
  const auto found = row.find(field);
  if (found == row.end()) return;
  if (!isKind(*found)) {
    return Guard::Warn(kLoadOperation,
                       "the step " + id + " has a " + field + " of the wrong kind; the default stays");
  }
  into = found->template get<T>();
}

// The seven languages each have a caption; what is missing is logged.
void CheckTranslations(const nlohmann::ordered_json& row, const std::string& id) {
  const auto texts = row.find("translatedTexts");
  if (texts == row.end() || !texts->is_array()) {
    return Guard::Fail(kLoadOperation, "the step " + id + " has no translated captions");
  }
  for (const int language : kCaptionLanguages) {
    const bool found = std::any_of(texts->begin(), texts->end(), [language](const nlohmann::ordered_json& entry) {
      return entry.is_object() && entry.value("languageCode", -1) == language && entry.contains("text") &&
             entry["text"].is_string() && !entry["text"].get<std::string>().empty();
    });
    if (!found) {
      Guard::Fail(kLoadOperation, "the step " + id + " has no caption in language " + std::to_string(language));
    }
  }
}

// One row of the step table, checked: unknown fields, fields of the wrong kind and missing
// captions are logged. None for a row without an id.
std::optional<TutorialStep> ReadStep(const nlohmann::ordered_json& row, std::size_t index) {
  if (!row.is_object() || !row.contains("id") || !row["id"].is_string() || row["id"].get<std::string>().empty()) {
    return Guard::Fail(kLoadOperation, "row " + std::to_string(index) + " has no text id; it is skipped",
                       std::optional<TutorialStep>{});
  }
  TutorialStep step;
  step.id = row["id"].get<std::string>();
  for (const auto& [field, value] : row.items()) {
    if (std::find(std::begin(kStepFields), std::end(kStepFields), field) == std::end(kStepFields)) {
      Guard::Warn(kLoadOperation, "the step " + step.id + " has the unknown field " + field + "; it is ignored");
    }
  }
  const auto isBool = [](const nlohmann::ordered_json& v) { return v.is_boolean(); };
  const auto isNumber = [](const nlohmann::ordered_json& v) { return v.is_number(); };
  const auto isInteger = [](const nlohmann::ordered_json& v) { return v.is_number_integer(); };
  const auto isText = [](const nlohmann::ordered_json& v) { return v.is_string(); };
  ReadField(row, step.id, "canCloseWithBlackArea", isBool, step.canCloseWithBlackArea);
  ReadField(row, step.id, "showTapButton", isBool, step.showTapButton);
  ReadField(row, step.id, "captionY", isNumber, step.captionY);
  ReadField(row, step.id, "text", isText, step.text);
  ReadField(row, step.id, "answerIndex", isInteger, step.answerIndex);
  if (const auto raises = row.find("raises"); raises != row.end()) {
    if (!raises->is_array()) {
      Guard::Warn(kLoadOperation, "the step " + step.id + " has a raises of the wrong kind; it raises nothing");
    } else {
      for (const nlohmann::ordered_json& part : *raises) {
        if (part.is_string() && !part.get<std::string>().empty()) {
          step.raises.push_back(part.get<std::string>());
        } else {
          Guard::Warn(kLoadOperation, "the step " + step.id + " names a part without a name; it is ignored");
        }
      }
    }
  }
  if (step.text.empty()) Guard::Fail(kLoadOperation, "the step " + step.id + " has no caption text");
  CheckTranslations(row, step.id);
  return step;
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
  for (std::size_t index = 0; index < rows->size(); ++index) {
    std::optional<TutorialStep> step = ReadStep((*rows)[index], index);
    if (!step) continue;
    const bool duplicate = std::any_of(steps.begin(), steps.end(),
                                       [&step](const TutorialStep& earlier) { return earlier.id == step->id; });
    if (duplicate) {
      // Only the first step of an id could ever show; a second would only take a place of the skip.
      Guard::Fail(kLoadOperation, "the step " + step->id + " is listed twice; the later one is dropped");
      continue;
    }
    if (const TutorialStep* bound = FindStep(step->id)) {
      step->canvas = bound->canvas;
      step->objects = bound->objects;
    }
    steps.push_back(std::move(*step));
  }
  if (steps.size() < static_cast<std::size_t>(kSkippedSteps)) {
    Guard::Warn(kLoadOperation, "the step table lists fewer steps than the skip marks");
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
  // The rest belongs to the overlay, not to the caller: a caller destroyed during the dark
  // layer's hide must not leave the overlay active (and the back key dead) for good.
  const auto done = std::make_shared<bool>(false);
  StartTask(FinishHide(done));
  while (!*done) {
    co_await Engine::NextFrame();
  }
}

Engine::Task<void> TutorialManager::FinishHide(std::shared_ptr<bool> done) {
  if (UI::UIElement* black = blackScreen.Get()) {
    Engine::Task<void> hidden = black->Hide();
    co_await hidden;
  }
  onHideTutorial.Raise();
  tutorialActive = false;
  *done = true;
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
