/*
 * Runs one word quiz from its first deal to its ending. StartShow reads the level into content_,
 * lays out rows and marks, deals the first step and hooks the buttons. A press then goes through
 * OnSelectWord into the Pick task, which leads to the next step, a repeat of the same step or an
 * ending. The won, lost and quit endings pass through EndRun, whose runEnded_ flag stops waiting
 * tasks and turns later endings away. Clickability is worked out in one place, ApplyClickability,
 * from the wanted state, the open panel count, the run's end and the number of dealt words.
 */
#include "game/modes/fastfame/play_canvas.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/constants.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/level_resource.h"
#include "game/modes/fastfame/answer_sample.h"
#include "game/modes/fastfame/continue_module.h"
#include "game/modes/fastfame/quit_module.h"
#include "game/modes/fastfame/selection_result_sample.h"
#include "game/modes/fastfame/word_button.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Fenra::GameMode::FastFame {
namespace {

using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;
using Fenra::UI::UIElement;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using Json = nlohmann::ordered_json;

void PlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

// A missing key, a parent that is no object and a value that is no text all give an empty string,
// so a malformed level reads as blank instead of throwing.
std::string TextOf(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
  return object[key].get<std::string>();
}

std::shared_ptr<Fenra::Classes::LevelCompleteStat> StatOf(const char* name, int count) {
  auto stat = std::make_shared<Fenra::Classes::LevelCompleteStat>();
  stat->statName = name;
  stat->count = count;
  return stat;
}

// Null stands both for an index outside the list and for an entry whose object is gone, so callers
// need a single check. With five rows, index 5 gives null.
template <class T>
T* At(const std::vector<Engine::WeakRef<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].Get();
}

// Clears the running pick when the pick's sequence ends, however it ends.
class PickFlag {
 public:
  PickFlag(const Engine::WeakRef<PlayCanvas>& canvas, bool* flag) : canvas_(canvas), flag_(flag) {}
  ~PickFlag() {
    // The flag lives inside the canvas, so the weak reference is tested before the raw pointer is
    // written; the pick's task could otherwise write into a canvas that is gone.
    if (canvas_) *flag_ = false;
  }
  PickFlag(const PickFlag&) = delete;
  PickFlag& operator=(const PickFlag&) = delete;

 private:
  Engine::WeakRef<PlayCanvas> canvas_;
  bool* flag_;
};

}  // namespace

PlayCanvas::Content PlayCanvas::ReadSteps(const Fenra::GameMode::LevelResource* resource) {
  Content content;
  if (resource == nullptr) return content;
  const Json& json = resource->content;
  content.question = TextOf(json, "question");
  if (!json.is_object() || !json.contains("steps") || !json["steps"].is_array()) return content;
  // A malformed entry still yields a step, so step numbers keep matching the authored list; an
  // entry that is no object becomes a step with no words.
  for (const Json& entry : json["steps"]) {
    Step step;
    step.correctAnswer = TextOf(entry, "correctAnswer");
    if (entry.is_object() && entry.contains("wrongAnswers") && entry["wrongAnswers"].is_array()) {
      for (const Json& word : entry["wrongAnswers"]) {
        // A decoy that is not text is left out, which shortens the step and can lead to the count
        // warning in DealWords.
        if (word.is_string()) step.wrongAnswers.push_back(word.get<std::string>());
      }
    }
    content.steps.push_back(std::move(step));
  }
  return content;
}

int PlayCanvas::StreakMultiplier(int level) { return Fenra::Constants::FastFameLevelToMultiplier(level); }

std::vector<std::string> PlayCanvas::StepWords(const Step& step, std::size_t buttons) {
  std::vector<std::string> words;
  // Without this return, buttons - 1 below would wrap around to a huge unsigned value.
  if (buttons == 0) return words;
  // One place is held back for the right word. With 4 buttons and 5 decoys, min(5, 3) keeps 3 and
  // the result has 4 words; with 2 decoys it has 3.
  const std::size_t decoys = std::min(step.wrongAnswers.size(), buttons - 1);
  words.assign(step.wrongAnswers.begin(), step.wrongAnswers.begin() + static_cast<std::ptrdiff_t>(decoys));
  words.push_back(step.correctAnswer);
  return words;
}

const PlayCanvas::Step* PlayCanvas::CurrentStep() const {
  if (stepIndex < 0 || static_cast<std::size_t>(stepIndex) >= content_.steps.size()) return nullptr;
  return &content_.steps[static_cast<std::size_t>(stepIndex)];
}

AnswerSample* PlayCanvas::AnswerAt(int index) const { return At(answerSamples, index); }

SelectionResultSample* PlayCanvas::MarkAt(int index) const { return At(selectionResultSamples, index); }

Engine::Task<void> PlayCanvas::StartShow() {
  // The run is laid out first: a show without animations completes (and makes the words
  // clickable) as soon as the base show starts.
  stepIndex = 0;
  showContinue = false;
  // These are reset before CanClickButtons and DealWords run, because ApplyClickability reads
  // runEnded_ and panelsOpen_. The list userAnswers is left alone and keeps growing over repeated
  // shows.
  runEnded_ = false;
  pickRunning_ = false;
  panelsOpen_ = 0;
  ClosePanels();
  if (Engine::UI::Text* label = multiplierText.Get()) {
    label->SetText("X" + std::to_string(StreakMultiplier(PrefsHelper::FastFameLevel())));
  }
  // Off until CompleteShow; otherwise the deal below would apply a wanted state left over from an
  // earlier run.
  CanClickButtons(false);
  content_ = ReadSteps(levelResource.get());
  if (content_.steps.empty()) Fenra::Guard::Warn("FastFame.PlayCanvas.StartShow", "the level has no steps");
  if (content_.steps.size() > answerSamples.size()) {
    Fenra::Guard::Warn("FastFame.PlayCanvas.StartShow", "the level has more steps than the screen has rows");
  }
  if (Engine::UI::Text* label = questionText.Get()) label->SetText(content_.question);
  // Rows past the last step are hidden, so a 3-step level uses rows 0 to 2. Each used row
  // initializes in a task of its own, which is not waited for.
  for (std::size_t i = 0; i < answerSamples.size(); ++i) {
    AnswerSample* row = answerSamples[i].Get();
    if (row == nullptr) continue;
    const bool used = i < content_.steps.size();
    row->GetNode()->SetActive(used);
    if (used) StartTask(row->Initialize(content_.steps[i].correctAnswer));
  }
  for (std::size_t i = 0; i < selectionResultSamples.size(); ++i) {
    SelectionResultSample* mark = selectionResultSamples[i].Get();
    if (mark == nullptr) continue;
    mark->GetNode()->SetActive(i < content_.steps.size());
    mark->Clear();
  }
  DealWords(0);
  // The buttons keep these callbacks, so they refer to the canvas weakly, and a press after it is
  // gone does nothing.
  const Engine::WeakRef<PlayCanvas> self(this);
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    if (WordButton* button = entry.Get()) {
      button->onSelect = [self](WordButton* pressed) {
        if (PlayCanvas* canvas = self.Get()) canvas->OnSelectWord(pressed);
      };
    }
  }
  if (AnswerSample* row = AnswerAt(0)) row->SetSelect(true);
  PlaySound(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  // The base show runs as a separate task, so this one ends without waiting for it.
  StartTask(Fenra::GameMode::PlayCanvas::StartShow());
  co_return;
}

void PlayCanvas::CompleteShow() {
  // If the run is already over when the show completes, the buttons stay off and neither the
  // banner nor the back key is set up.
  if (!runEnded_) CanClickButtons(true);
  Fenra::GameMode::PlayCanvas::CompleteShow();
  if (runEnded_) return;
  MyAdManager::ShowBanner();
  PushBackKey();
}

// Takes back what the show set up before the base class completes the hide; RemoveBackKey does
// nothing when an ending has already removed the key.
void PlayCanvas::CompleteHide() {
  RemoveBackKey();
  ClosePanels();
  CanClickButtons(false);
  Fenra::GameMode::PlayCanvas::CompleteHide();
}

void PlayCanvas::DealWords(int step) {
  dealt_ = 0;
  const Step* current = step >= 0 && static_cast<std::size_t>(step) < content_.steps.size()
                            ? &content_.steps[static_cast<std::size_t>(step)]
                            : nullptr;
  std::vector<std::string> words;
  if (current != nullptr) {
    // A mismatch is only reported and the deal goes on: too few words leave buttons hidden, too
    // many lose decoys in StepWords.
    if (current->wrongAnswers.size() + 1 != wordButtons.size()) {
      Fenra::Guard::Warn("FastFame.PlayCanvas.DealWords", "the step's word count does not match the buttons");
    }
    const std::vector<std::string> ordered = StepWords(*current, wordButtons.size());
    // Shuffles by sorting on random keys. Keys 40, 7, 40 and 12 for words a, b, c and d give b, d,
    // a, c; equal keys keep their order because the sort is stable.
    std::vector<std::pair<int, std::string>> keyed;
    for (const std::string& word : ordered) keyed.emplace_back(Engine::RandomSource::Current().Range(0, 100), word);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : keyed) words.push_back(std::move(entry.second));
  }
  for (std::size_t j = 0; j < wordButtons.size(); ++j) {
    WordButton* button = wordButtons[j].Get();
    if (button == nullptr) continue;
    const bool used = j < words.size();
    button->canClick = false;
    button->GetNode()->SetActive(used);
    if (used) button->Initialize(words[j]);
  }
  // Must be set before ApplyClickability, which turns on only buttons with an index below dealt_.
  dealt_ = words.size();
  ApplyClickability();
}

void PlayCanvas::CanClickButtons(bool status) {
  buttonsWanted_ = status;
  ApplyClickability();
}

void PlayCanvas::ApplyClickability() {
  // All three conditions must hold, so asking for live buttons while a panel is open only records
  // the wish. It takes effect when RunQuitModule has counted its panel down and applies the state
  // again.
  const bool live = buttonsWanted_ && panelsOpen_ == 0 && !runEnded_;
  for (std::size_t j = 0; j < wordButtons.size(); ++j) {
    if (WordButton* button = wordButtons[j].Get()) button->canClick = live && j < dealt_;
  }
}

void PlayCanvas::OnSelectWord(WordButton* wordButton) {
  if (wordButton == nullptr) return;
  if (pickRunning_ || runEnded_) {
    Engine::Log::Operation(Engine::LogLevel::Info, "FastFame.PlayCanvas.OnSelectWord",
                           "a pick is running or the run is over; the press is ignored");
    return;
  }
  // Set before the pick's first wait, so a second press in the same frame starts nothing.
  pickRunning_ = true;
  CanClickButtons(false);
  StartTask(Pick(Engine::WeakRef<WordButton>(wordButton)));
}

// Records the word, judges it, then waits for the animations one after another. Stopped is checked
// before going on after a wait, since the run may have ended or been quit meanwhile.
Engine::Task<void> PlayCanvas::Pick(Engine::WeakRef<WordButton> button) {
  // Declared first, so that each return below, early ones included, releases pickRunning_.
  const PickFlag flag(Engine::WeakRef<PlayCanvas>(this), &pickRunning_);
  const Work work = CurrentWork();
  WordButton* pressed = button.Get();
  if (pressed == nullptr) co_return;
  userAnswers.push_back(pressed->word);
  // Points into content_, so it is used only before the first wait; a new StartShow replaces that
  // content.
  const Step* step = CurrentStep();
  RemoteConfigManager* remote = RemoteConfigManager::Instance();

  // The picked text is compared, not the button's position, so the shuffle needs no bookkeeping.
  // Without a current step the pick counts as wrong.
  if (step != nullptr && userAnswers.back() == step->correctAnswer) {
    PlaySound(SoundType::SFX_CorrectAnswer);
    if (remote != nullptr) remote->FastFameModeAnswerEvent(WordButtonState::Correct);
    Engine::Task<void> marked = pressed->SetWordState(WordButtonState::Correct);
    co_await marked;
    if (Stopped(work)) co_return;
    if (AnswerSample* row = AnswerAt(stepIndex)) {
      Engine::Task<void> uncovered = row->PlaySuccessAnimation();
      co_await uncovered;
      if (Stopped(work)) co_return;
    }
    if (SelectionResultSample* mark = MarkAt(stepIndex)) {
      Engine::Task<void> shown = mark->SetState(true);
      co_await shown;
      if (Stopped(work)) co_return;
    }
    Engine::Task<void> next = NextStep();
    co_await next;
    co_return;
  }

  PlaySound(SoundType::SFX_WrongAnswer);
  if (remote != nullptr) remote->FastFameModeAnswerEvent(WordButtonState::Wrong);
  Engine::Task<void> marked = pressed->SetWordState(WordButtonState::Wrong);
  co_await marked;
  if (Stopped(work)) co_return;

  ContinueModule* offer = continueModule.Get();
  // The offer needs a streak level above 0; at 0 the pick goes straight on to the loss.
  if (PrefsHelper::FastFameLevel() > 0 && offer != nullptr) {
    showContinue = true;
    ++panelsOpen_;
    Engine::Task<bool> answered = offer->Show();
    const bool rewarded = co_await answered;
    // Counted down before any return, so an abandoned offer does not leave the buttons blocked.
    --panelsOpen_;
    // A panel closed without a choice (the screen went away) decides nothing.
    offer = continueModule.Get();
    if (Stopped(work) || offer == nullptr || !offer->hasSelect) co_return;
    if (rewarded) {
      remote = RemoteConfigManager::Instance();
      if (remote != nullptr) remote->FastFameProtectEvent();
      // The step index is unchanged and nothing is dealt again, so the same words come back for
      // another pick.
      CanClickButtons(true);
      co_return;
    }
  }
  remote = RemoteConfigManager::Instance();
  if (remote != nullptr) remote->FastFameContinueEvent();
  if (SelectionResultSample* mark = MarkAt(stepIndex)) {
    Engine::Task<void> shown = mark->SetState(false);
    co_await shown;
    if (Stopped(work)) co_return;
  }
  Failed();
}

Engine::Task<void> PlayCanvas::NextStep() {
  const Work work = CurrentWork();
  if (AnswerSample* row = AnswerAt(stepIndex)) row->SetSelect(false);
  // With 3 steps, index 1 gives 2 and goes on, while index 2 gives 3 and wins.
  if (static_cast<std::size_t>(stepIndex) + 1 >= content_.steps.size()) {
    PlaySuccessAnimation();
    co_return;
  }
  ++stepIndex;
  // The new words are dealt between this hide and the show below, so the swap happens out of
  // sight.
  if (UIElement* words = wordsElement.Get()) {
    Engine::Task<void> hidden = words->Hide();
    co_await hidden;
    if (Stopped(work)) co_return;
  }
  DealWords(stepIndex);
  if (AnswerSample* row = AnswerAt(stepIndex)) row->SetSelect(true);
  if (UIElement* words = wordsElement.Get()) {
    Engine::Task<void> shown = words->Show();
    co_await shown;
    if (Stopped(work)) co_return;
  }
  // DealWords left the buttons off, because OnSelectWord had withdrawn the wanted state; this
  // brings them back once the words are shown.
  CanClickButtons(true);
}

void PlayCanvas::WriteStats(int point, bool withShowContinue) {
  if (levelData == nullptr) return;
  std::vector<std::shared_ptr<Fenra::Classes::LevelCompleteStat>> stats;
  stats.push_back(StatOf("Point", point));
  if (withShowContinue) stats.push_back(StatOf("ShowContinue", showContinue ? 1 : 0));
  // The list is replaced, not extended, so the record holds the stats of one ending.
  levelData->completeStats = std::move(stats);
}

void PlayCanvas::EndRun() {
  // Set first: from here Stopped is true for tasks still waiting, and a later request for live
  // buttons has no effect.
  runEnded_ = true;
  RemoveBackKey();
  CanClickButtons(false);
}

void PlayCanvas::PlaySuccessAnimation() {
  if (runEnded_) return;
  EndRun();
  MyAdManager::HideBanner();
  // A multiplier of 3 gives 30 points. The record is filled before Success reports the ending.
  WriteStats(StreakMultiplier(PrefsHelper::FastFameLevel()) * 10, true);
  Success();
}

void PlayCanvas::Failed() {
  if (runEnded_) return;
  EndRun();
  MyAdManager::HideBanner();
  WriteStats(0, true);
  Fenra::GameMode::PlayCanvas::Success();
}

void PlayCanvas::Success() { Fenra::GameMode::PlayCanvas::Success(); }

void PlayCanvas::Fail() {
  if (runEnded_) return;
  EndRun();
  // Comes after EndRun, so an offer or quit task that resumes once its panel closes finds the run
  // ended and stops.
  ClosePanels();
  MyAdManager::HideBanner();
  WriteStats(0, false);
  if (levelData != nullptr) levelData->status = Status::Completed;
  PrefsHelper::SetFastFameLevel(0);
  Fenra::GameMode::PlayCanvas::Fail();
}

void PlayCanvas::OnClickBack() { Fenra::GameMode::PlayCanvas::OnClickBack(); }

bool PlayCanvas::PanelShowing() const {
  const ContinueModule* offer = continueModule.Get();
  const QuitModule* quit = quitModule.Get();
  return (offer != nullptr && offer->Showing()) || (quit != nullptr && quit->Showing());
}

void PlayCanvas::ShowQuitModule() { StartTask(RunQuitModule()); }

Engine::Task<void> PlayCanvas::RunQuitModule() {
  QuitModule* quit = quitModule.Get();
  // Not while a pick is being resolved: its ending or the continue offer would race the choice.
  if (quit == nullptr || runEnded_ || pickRunning_ || PanelShowing()) co_return;
  const Work work = CurrentWork();
  ++panelsOpen_;
  // The wanted state is not touched, so a player who stays gets the buttons back just as they
  // were.
  ApplyClickability();
  Engine::Task<bool> answered = quit->Show();
  const bool confirmed = co_await answered;
  --panelsOpen_;
  ApplyClickability();
  quit = quitModule.Get();
  // A panel closed without a choice counts as neither quit nor stay and sends no event.
  if (Stopped(work) || quit == nullptr || !quit->hasSelect) co_return;
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->FastFameExitEvent(confirmed);
  if (confirmed) Fail();
}

void PlayCanvas::OnBackKey() {
  if (runEnded_) return;
  ShowQuitModule();
}

void PlayCanvas::PushBackKey() {
  if (backKeyPushed_) return;
  if (ButtonManager* buttons = ButtonManager::Instance()) {
    buttons->AddEventToBackButton(BackAction::Of(this, &PlayCanvas::OnBackKey));
    // Set only once a manager has taken the action, so a later show can try again.
    backKeyPushed_ = true;
  }
}

void PlayCanvas::RemoveBackKey() {
  if (!backKeyPushed_) return;
  backKeyPushed_ = false;
  if (ButtonManager* buttons = ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(BackAction::Of(this, &PlayCanvas::OnBackKey));
  }
}

void PlayCanvas::ClosePanels() {
  if (ContinueModule* offer = continueModule.Get()) offer->Close();
  if (QuitModule* quit = quitModule.Get()) quit->Close();
}

}  // namespace Fenra::GameMode::FastFame
