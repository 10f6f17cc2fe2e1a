// The boosters of the Main play screen: binding the booster bar, when each booster applies, and
// what each does once its button has charged it.
#include "game/modes/main/play_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "game/core/remote_config_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/hint_button.h"
#include "game/modes/main/answer_sample.h"
#include "game/modes/main/extra_move_hint_animation.h"
#include "game/modes/main/selection_result_sample.h"
#include "game/modes/main/word_button.h"
#include "game/ui/ui_element.h"
#include "game/util/saturating.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace Fenra::GameMode::Main {
namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Fenra::UI::UIElement;

// One use of the double-point booster adds this many to the remaining-usage count, and CanUseHint
// refuses another use until that count is back at 0 or below.
constexpr int kDoublePointUses = 5;

}  // namespace

// The result is the lowest level index at which CanUseHint lets the booster through, so with the
// default of 2 for Hint_Remove, levels 0 and 1 refuse it and level 2 accepts it. A type that is no
// booster of this screen gives 0.
int PlayCanvas::BoosterAppearLevel(ItemType booster) {
  // Without a remote configuration, its built-in defaults.
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  switch (booster) {
    case ItemType::Hint_Remove:
      return remote != nullptr ? remote->Delete_Booster_Appear : 2;
    case ItemType::Hint_Double_Point:
      return remote != nullptr ? remote->Double_Booster_Appear : 8;
    case ItemType::Hint_Extra_Move:
      return remote != nullptr ? remote->ExtraMove_Booster_Appear : 6;
    case ItemType::Hint_Fifty_Fifty:
      return remote != nullptr ? remote->FiftyFifty_Booster_Appear : 5;
    default:
      return 0;
  }
}

// Both callbacks hold the canvas weakly, so a button that outlives the screen does nothing on use
// and reports that it can't be applied. The hasComplete test sits in canApply because CanUseHint
// looks only at level, words, picks and counts and would still say yes during the level end.
void PlayCanvas::BindHintButtons() {
  const Engine::WeakRef<PlayCanvas> self(this);
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    HintButton* button = entry.Get();
    if (button == nullptr) continue;
    button->onUse = [self](ItemType type) {
      if (PlayCanvas* canvas = self.Get()) canvas->OnUseHint(type);
    };
    button->canApply = [self](ItemType type) {
      const PlayCanvas* canvas = self.Get();
      return canvas != nullptr && !canvas->hasComplete && canvas->CanUseHint(type);
    };
  }
}

// The booster sequences are started and not waited for, so this returns while they still run. They
// take the current work as their first steps and check it after their waits.
void PlayCanvas::OnUseHint(ItemType type) {
  switch (type) {
    case ItemType::Hint_Remove:
      StartTask(UseHintRemove());
      break;
    case ItemType::Hint_Double_Point:
      StartTask(UseHintDouble());
      break;
    case ItemType::Hint_Extra_Move:
      StartTask(UseHintExtraMove());
      break;
    case ItemType::Hint_Fifty_Fifty:
      StartTask(UseHintFifty());
      break;
    default:
      Engine::Log::Operation(Engine::LogLevel::Warning, "PlayCanvas.OnUseHint",
                             std::string(ToString(type)) + " is no booster of this screen");
      break;
  }
}

bool PlayCanvas::CanUseHint(ItemType type) const {
  const int level = LevelIndex();
  switch (type) {
    case ItemType::Hint_Remove:
      // GetWrongWordButton accepts only clickable buttons, so this is false while
      // CanClickButtons(false) is in force, even if decoys are on screen.
      return level >= BoosterAppearLevel(ItemType::Hint_Remove) && GetWrongWordButton() != nullptr;
    case ItemType::Hint_Double_Point:
      // Available again once no doubled pick is pending (a count below 0 counts as none).
      return level >= BoosterAppearLevel(ItemType::Hint_Double_Point) &&
             Items::Count(ItemType::Hint_Double_Point_Remaining_Usage) <= 0;
    case ItemType::Hint_Extra_Move:
      // The booster takes back a Wrong pick, so without one among the picks there is nothing to
      // apply it to.
      return level >= BoosterAppearLevel(ItemType::Hint_Extra_Move) && !userAnswers.empty() &&
             std::any_of(userAnswers.begin(), userAnswers.end(),
                         [](const UserAnswer& answer) { return answer.state == AnswerState::Wrong; });
    case ItemType::Hint_Fifty_Fifty: {
      if (level < BoosterAppearLevel(ItemType::Hint_Fifty_Fifty)) return false;
      int active = 0;
      for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
        const WordButton* button = entry.Get();
        if (button != nullptr && button->GetNode()->ActiveInHierarchy() &&
            button->wordButtonState == WordButtonState::Active) {
          ++active;
        }
      }
      // UseHintFifty keeps up to two buttons, so there must be at least three for one to
      // disappear: with 3 active it hides at least 1, with 2 it might hide none.
      return active > 2;
    }
    default:
      return true;
  }
}

// Brings the double-point mark and the booster bar in line with the present counts, picks and
// words. Call it after the change is complete, since CanUseHint is evaluated here and not again
// when those values move later. The animations are started without waiting.
void PlayCanvas::UpdateHintButtons() {
  if (UIElement* icon = doublePointIcon.Get()) {
    if (Items::Count(ItemType::Hint_Double_Point_Remaining_Usage) <= 0) {
      // Hide is started on each call with no uses left, while Show is started only for an inactive
      // icon, so a refresh does not replay the appearance of a mark already showing.
      StartTask(icon->Hide());
    } else if (!icon->IsActive()) {
      StartTask(icon->Show());
    }
  }
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    HintButton* button = entry.Get();
    if (button == nullptr) continue;
    const Enums::UI::State state = CanUseHint(button->Type()) ? Enums::UI::State::Active : Enums::UI::State::Passive;
    StartTask(button->SetState(state, false));
  }
}

// Turns the bar passive whatever CanUseHint says; the buttons return to their real state with the
// next UpdateHintButtons.
void PlayCanvas::HideHintButttons() {
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) StartTask(button->SetState(Enums::UI::State::Passive, false));
  }
}

WordButton* PlayCanvas::GetWrongWordButton() const {
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    WordButton* button = entry.Get();
    if (button != nullptr && button->wordButtonState == WordButtonState::Active &&
        button->GetNode()->ActiveInHierarchy() && button->rate == 0 && button->canClick) {
      return button;
    }
  }
  return nullptr;
}

// The decoy is looked up afresh here, so a word that stopped qualifying since the button was
// pressed is not removed. If none is left, no event or sound is sent and only the bar is
// refreshed.
Engine::Task<void> PlayCanvas::UseHintRemove() {
  const Work work = CurrentWork();
  const Engine::WeakRef<WordButton> decoy(GetWrongWordButton());
  if (WordButton* button = decoy.Get()) {
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->UseBoosterEvent(ItemType::Hint_Remove);
    PlaySound(SoundType::SFX_UI_Disappear_DeleteHint);
    Engine::Task<void> removed = button->SetWordState(WordButtonState::Remove);
    co_await removed;
    if (work.Ended()) co_return;
  }
  UpdateHintButtons();
}

Engine::Task<void> PlayCanvas::UseHintDouble() {
  const Work work = CurrentWork();
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->UseBoosterEvent(ItemType::Hint_Double_Point);
  if (UIElement* effect = doublePointUse.Get()) {
    const Engine::WeakRef<UIElement> effectRef(effect);
    Engine::Task<void> shown = effect->Show();
    co_await shown;
    // The effect is looked up again because it may have gone during the wait. Its hiding is not
    // waited for, so the grant below is not held up by it.
    if (UIElement* shownEffect = effectRef.Get()) StartTask(shownEffect->Hide());
  }
  // The uses outlive the level and were paid for: they are granted even when the level was left
  // meanwhile; only the screen is left alone then. Pending uses start from none, never from a
  // count below 0.
  const int pending = std::max(Items::Count(ItemType::Hint_Double_Point_Remaining_Usage), 0);
  Items::SetCount(ItemType::Hint_Double_Point_Remaining_Usage, Saturating::Add(pending, kDoublePointUses));
  if (work.Ended()) co_return;
  if (UIElement* icon = doublePointIcon.Get()) StartTask(icon->Show());
  PlaySound(SoundType::SFX_UI_Appear_DoubleHint);
  UpdateHintButtons();
}

// Erases the earliest Wrong pick, which lowers the number of picks by one and so gives a move
// back; the score is left as it is. The erase comes before the first wait, with the buttons
// already off, so no new pick can shift the list in between.
Engine::Task<void> PlayCanvas::UseHintExtraMove() {
  // Checked again because the erase below needs a Wrong pick to exist; erasing the end iterator
  // would be undefined behaviour.
  if (!CanUseHint(ItemType::Hint_Extra_Move)) co_return;
  const Work work = CurrentWork();
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->UseBoosterEvent(ItemType::Hint_Extra_Move);
  const auto wrong = std::find_if(userAnswers.begin(), userAnswers.end(),
                                  [](const UserAnswer& answer) { return answer.state == AnswerState::Wrong; });
  // The position is taken before the erase, as it names the bubble the flight goes to. For
  // Perfect, Wrong, Good it is 1; afterwards Good sits at 1, and the bubbles are redrawn only once
  // the flight is over.
  const std::size_t index = static_cast<std::size_t>(wrong - userAnswers.begin());
  CanClickButtons(false);
  userAnswers.erase(wrong);
  PlaySound(SoundType::SFX_UI_Replace_ExtraMoveHint);
  const Engine::WeakRef<ExtraMoveHintAnimation> animation = extraMoveHintAnimation;
  if (ExtraMoveHintAnimation* flight = animation.Get()) {
    SelectionResultSample* bubble = index < selectionResultSamples.size() ? selectionResultSamples[index].Get() : nullptr;
    const Engine::WeakRef<Engine::UI::RectTransform> target(
        bubble != nullptr ? Engine::UI::RectTransform::Of(bubble->GetNode()) : nullptr);
    Engine::Task<void> used = flight->PlayUseAnimation(target);
    co_await used;
    if (work.Ended()) co_return;
  }
  UpdateSelectionResultsBubbles();
  co_await Engine::DelayMs(100);
  if (work.Ended()) co_return;
  if (ExtraMoveHintAnimation* flight = animation.Get()) {
    Engine::Task<void> completed = flight->PlayCompleteAnimation();
    co_await completed;
    if (work.Ended()) co_return;
  }
  // The buttons must be on before the refresh: GetWrongWordButton skips words that can't be
  // clicked, so in the opposite order the remove booster would be shown as passive.
  CanClickButtons(true);
  UpdateHintButtons();
}

// Leaves the word of the best hidden card and one random Active word on screen and hides the other
// candidates. Word buttons and boosters are switched off first, and at the end only the kept words
// are switched on again.
Engine::Task<void> PlayCanvas::UseHintFifty() {
  const Work work = CurrentWork();
  CanClickButtons(false);
  HideHintButttons();
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->UseBoosterEvent(ItemType::Hint_Fifty_Fifty);

  std::vector<Engine::WeakRef<WordButton>> candidates;
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    const WordButton* button = entry.Get();
    // Every state but Remove counts here, so a word that is no longer Active is hidden too; only
    // the random choice below asks for Active.
    if (button != nullptr && button->GetNode()->ActiveInHierarchy() &&
        button->wordButtonState != WordButtonState::Remove) {
      candidates.push_back(entry);
    }
  }
  std::vector<Engine::WeakRef<WordButton>> kept;
  if (const AnswerSample* next = NextAnswer()) {
    const auto perfect = std::find_if(candidates.begin(), candidates.end(), [next](const Engine::WeakRef<WordButton>& e) {
      return e.Get() != nullptr && e.Get()->word == next->word;
    });
    // The match is copied to kept and erased from candidates, so it can't be drawn a second time
    // as the random word. If no button carries the card's word, only the random one is kept.
    if (perfect != candidates.end()) {
      kept.push_back(*perfect);
      candidates.erase(perfect);
    }
  }
  // Draws a key for each Active candidate and keeps the lowest; a tie stays with the earlier
  // button. Keys 40, 12, 12 choose the second. The end iterator is taken after the erase above,
  // which would have invalidated it. The rate is not looked at, so the companion may be a decoy or
  // a correct word.
  int bestKey = 100;
  auto best = candidates.end();
  for (auto it = candidates.begin(); it != candidates.end(); ++it) {
    const WordButton* button = it->Get();
    if (button == nullptr || button->wordButtonState != WordButtonState::Active) continue;
    const int key = Engine::RandomSource::Current().Range(0, 100);
    if (key < bestKey) {
      bestKey = key;
      best = it;
    }
  }
  if (best != candidates.end()) {
    kept.push_back(*best);
    candidates.erase(best);
  }

  PlaySound(SoundType::SFX_UI_Disappear_FiftyFifty);
  Engine::Task<void> hidden = ShowOrHideWordButtons(std::move(candidates), false);
  co_await hidden;
  // canClick is set directly below, past CanClickButtons and its rule that buttons stay off once
  // the level end has started, so hasComplete has to be tested here.
  if (work.Ended() || hasComplete) co_return;
  for (const Engine::WeakRef<WordButton>& entry : kept) {
    if (WordButton* button = entry.Get()) button->canClick = true;
  }
}

}  // namespace Fenra::GameMode::Main
