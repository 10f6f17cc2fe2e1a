/*
 * Plays one question with its answer buttons. StartShow fills the texts and wires the buttons; a
 * press reports first through onPressTaken, which locks the others, and then through onSelect,
 * which leads to OnSelectWord and RunAnswer. RunAnswer marks the answer, reveals the right one
 * after a mistake, and ends by writing the points and calling Success for right and wrong alike.
 * The flags answerTaken_ and answering_ together keep it to one answer per question, and StartShow
 * must reset both for each new question.
 */
#include "game/modes/wheel/play_canvas.h"

#include "engine/awaiters.h"
#include "engine/random.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/modes/game_mode.h"
#include "game/modes/game_mode_callback.h"
#include "game/modes/wheel/level_resource.h"
#include "game/modes/wheel/question_rules.h"
#include "game/modes/wheel/word_button.h"
#include "game/util/guard.h"
#include "platform/device.h"

#include <utility>

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

void PlaySound(SoundType type) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(type);
}

std::string DeviceCulture() {
  if (const Platform::Device* device = Platform::Device::Current()) return device->CultureName();
  Fenra::Guard::Warn("ZazirAvEzi.PlayCanvas", "no device; the title is upper-cased under English");
  return "en";
}

// Without a localization manager the text is shown untranslated.
std::string Translate(const std::string& text) {
  const LocalizationManager* localization = LocalizationManager::Instance();
  return localization != nullptr ? localization->GetTranslatedText(text) : text;
}

}  // namespace

std::shared_ptr<Fenra::GameMode::LevelResource> PlayCanvas::LoadLevelResource(::Enums::GameMode::GameMode gameMode,
                                                                              const std::string& groupID,
                                                                              int levelIndex) const {
  std::shared_ptr<Fenra::GameMode::LevelResource> loaded =
      Fenra::GameMode::PlayCanvas::LoadLevelResource(gameMode, groupID, levelIndex);
  if (loaded == nullptr) return nullptr;
  // Converting at load time means Content can later just cast the stored resource. Unreadable
  // content becomes null here, as if loading had failed.
  return LevelResource::FromResource(*loaded);
}

std::shared_ptr<const LevelResource> PlayCanvas::Content() const { return LevelResource::Of(levelResource); }

std::string PlayCanvas::PlayingGroup() const {
  if (const Fenra::GameMode::GameMode* controller = GameModeManager()) return controller->playingGroup;
  return Fenra::Guard::Warn("ZazirAvEzi.PlayCanvas", "the screen has no controller; no category", std::string());
}

void PlayCanvas::CanClickButtons(bool canClick) {
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    if (WordButton* button = entry.Get()) button->canClick = canClick;
  }
}

Engine::Task<void> PlayCanvas::StartShow() {
  StartTask(Fenra::GameMode::PlayCanvas::StartShow());
  // answerTaken_ is set as soon as a press is accepted and keeps CompleteShow from unlocking the
  // buttons; answering_ is set when the answer starts to be processed and stops a second
  // RunAnswer.
  answerTaken_ = false;
  answering_ = false;
  // Locked until the new answers and callbacks are in place. The early return below leaves them
  // locked, so a question without content cannot be answered.
  CanClickButtons(false);
  const std::shared_ptr<const LevelResource> content = Content();
  if (content == nullptr) {
    Fenra::Guard::Fail("ZazirAvEzi.PlayCanvas.StartShow", "the question has no readable content");
    if (Engine::UI::Text* label = questionText.Get()) label->SetText("");
    co_return;
  }
  if (Engine::UI::Text* label = questionText.Get()) label->SetText(content->question);
  // The random draw is passed in as a function, so the ordering rule itself does not depend on the
  // engine's random source.
  const std::vector<std::string> answers =
      Rules::OrderAnswers(content->correctAnswer, content->wrongAnswer1, content->wrongAnswer2,
                          [] { return Engine::RandomSource::Current().Range(0, 100); });
  if (Engine::UI::Text* title = groupIDText.Get()) {
    title->SetText(Rules::CategoryTitle(Translate(PlayingGroup()), PrefsHelper::SelectedLanguage(), DeviceCulture()));
  }
  if (wordButtons.size() != answers.size()) {
    Fenra::Guard::Fail("ZazirAvEzi.PlayCanvas.StartShow", "the screen does not have three answer buttons");
  }
  // Stops at the shorter of the two lists, so a wrong number of buttons is logged above but does
  // not read past either end.
  for (std::size_t i = 0; i < wordButtons.size() && i < answers.size(); ++i) {
    if (WordButton* button = wordButtons[i].Get()) button->Initialize(answers[i]);
  }
  const Engine::WeakRef<PlayCanvas> self(this);
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    WordButton* button = entry.Get();
    if (button == nullptr) continue;
    button->canClick = true;
    // The callbacks hold the screen weakly: a button that fires after the screen is gone does
    // nothing.
    button->onSelect = [self](WordButton* pressed) {
      if (PlayCanvas* screen = self.Get()) screen->OnSelectWord(pressed);
    };
    // The first press taken locks the other buttons at once, before its press animation plays.
    button->onPressTaken = [self](WordButton*) {
      if (PlayCanvas* screen = self.Get()) {
        screen->answerTaken_ = true;
        screen->CanClickButtons(false);
      }
    };
  }
  PlaySound(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  co_return;
}

void PlayCanvas::CompleteShow() {
  // A press already taken during the show keeps the buttons locked: one answer per question.
  CanClickButtons(!answerTaken_ && Content() != nullptr);
  Fenra::GameMode::PlayCanvas::CompleteShow();
  MyAdManager::ShowBanner();
}

void PlayCanvas::OnClickBack() {
  MyAdManager::HideBanner();
  RaiseCallback(onClickBack);
}

void PlayCanvas::Success() {
  MyAdManager::HideBanner();
  Fenra::GameMode::PlayCanvas::Success();
}

void PlayCanvas::Fail() { Fenra::GameMode::PlayCanvas::Fail(); }

// Ends the question without calling SetPoint, so no point stat is written on this path.
void PlayCanvas::FakeSuccess() { Success(); }

void PlayCanvas::SetPoint(int points) {
  if (levelData == nullptr) return;
  auto stat = std::make_shared<Fenra::Classes::LevelCompleteStat>();
  stat->statName = "Point";
  stat->count = points;
  // Starts a fresh list, dropping earlier stats, so the record holds one "Point" entry however
  // often this is called.
  levelData->completeStats.emplace();
  levelData->completeStats->push_back(std::move(stat));
}

void PlayCanvas::PlaySuccessAnimation() {
  // The points are written before Success, so they are already on the record when the base
  // completion runs.
  SetPoint(kRightPoints);
  Success();
}

// A wrong answer also completes the question, with 0 points, which is why this mode's flow does
// not reach the fail screen.
void PlayCanvas::Failed() {
  SetPoint(0);
  Success();
}

void PlayCanvas::OnSelectWord(WordButton* button) {
  if (button == nullptr) return;
  // The test is on answering_, not answerTaken_: onPressTaken may already have set answerTaken_
  // for this very press, and testing that would reject the first answer.
  if (answering_) {
    Fenra::Guard::Warn("ZazirAvEzi.PlayCanvas.OnSelectWord", "the question has already been answered");
    return;
  }
  answering_ = true;
  answerTaken_ = true;
  CanClickButtons(false);
  StartTask(RunAnswer(button));
}

Engine::Task<void> PlayCanvas::RunAnswer(Engine::WeakRef<WordButton> button) {
  constexpr std::string_view kOperation = "ZazirAvEzi.PlayCanvas.OnSelectWord";
  // The question's work: a question left (back, a new level) stops here at its next step.
  const Work work = CurrentWork();
  const std::shared_ptr<const LevelResource> content = Content();
  WordButton* pressed = button.Get();
  if (content == nullptr || pressed == nullptr) {
    Fenra::Guard::Fail(kOperation, "the question has no readable content");
    co_return;
  }
  const std::string correctAnswer = content->correctAnswer;
  // Compared by text and not by position, so the shuffled order of the buttons does not matter.
  const bool right = pressed->word == correctAnswer;
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) {
    remote->WOFAnswerEvent(PlayingGroup(), right);
  } else {
    Fenra::Guard::Warn(kOperation, "no remote-config manager; the answer event is not sent");
  }

  if (right) {
    PlaySound(SoundType::SFX_CorrectAnswer);
    Engine::Task<void> marked = pressed->SetWordState(WordButtonState::Correct);
    co_await marked;
    // Checked after every wait: if the question was left meanwhile, scoring now would complete it
    // behind the player's back.
    if (work.Ended()) co_return;
    PlaySuccessAnimation();
    co_return;
  }

  PlaySound(SoundType::SFX_WrongAnswer);
  Engine::Task<void> wrong = pressed->SetWordState(WordButtonState::Wrong);
  co_await wrong;
  if (work.Ended()) co_return;
  // The same pause is used twice, before the right answer is revealed and again after it, so a
  // mistake holds the screen for two pauses plus the button animations.
  co_await Engine::DelayMs(kWrongRevealMs);
  if (work.Ended()) co_return;
  PlaySound(SoundType::SFX_AfterWrongAppear_CorrectAnswer);
  WordButton* rightButton = nullptr;
  // The buttons were shuffled, so the right one is found by its text; the first match is taken.
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    WordButton* candidate = entry.Get();
    if (candidate != nullptr && candidate->word == correctAnswer) {
      rightButton = candidate;
      break;
    }
  }
  if (rightButton != nullptr) {
    Engine::Task<void> revealed = rightButton->SetWordState(WordButtonState::Correct);
    co_await revealed;
    if (work.Ended()) co_return;
  } else {
    // The question still goes on to Failed after this, so a missing button cannot leave the player
    // stuck on a locked screen.
    Fenra::Guard::Fail(kOperation, "no button shows the right answer");
  }
  co_await Engine::DelayMs(kWrongRevealMs);
  if (work.Ended()) co_return;
  Failed();
}

}  // namespace Fenra::GameMode::ZazirAvEzi
