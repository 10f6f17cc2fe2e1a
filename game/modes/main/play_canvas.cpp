/*
 * Runs one level of word picking, from filling the cards to reporting the result. StartShow resets
 * the score and cards, CompleteShow starts Initialize, which deals the words and opens input, and
 * a press goes through OnSelectWord to Pick. Pick judges the word, plays its reveal, changes the
 * score and then selects the next card or starts PlaySuccessAnimation, which ends in Success. The
 * sequences are coroutines that can outlast the level, so they test a Work handle after their
 * waits and look widgets up again through weak references. They share userAnswers, the score,
 * hasComplete, which closes input for good at the level's end, and runningPick_, which marks the
 * pick under way.
 */
#include "game/modes/main/play_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/hint_button.h"
#include "game/modes/main/answer_sample.h"
#include "game/modes/main/double_point_module.h"
#include "game/modes/main/level_resource.h"
#include "game/modes/main/play_canvas_rules.h"
#include "game/modes/main/point_animation.h"
#include "game/modes/main/selection_result_sample.h"
#include "game/modes/main/word_button.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/ui/widgets/item_module.h"
#include "game/menus/shop/remove_ads_canvas.h"
#include "game/menus/profile/avatar_offer_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace Fenra::GameMode::Main {
namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
namespace Rules = PlayCanvasRules;
using Engine::LogLevel;
using Fenra::UI::UIElement;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

constexpr int kPopularityParticles = 5;

// Wrong shares the default branch with None and Selected, so a state without a sound of its own
// sounds like a wrong answer.
SoundType SoundOf(AnswerState state) {
  switch (state) {
    case AnswerState::Perfect:
      return SoundType::SFX_UI_Appear_PerfectAnswer;
    case AnswerState::Good:
      return SoundType::SFX_UI_Appear_GoodAnswer;
    default:
      return SoundType::SFX_UI_Appear_WrongAnswer;
  }
}

// The test is on the hierarchy, so a card under a switched-off parent counts as inactive too.
bool IsActiveCard(const AnswerSample* card) {
  return card != nullptr && card->GetNode()->ActiveInHierarchy();
}

// A missing node gives a default vector, so callers may pass null.
Engine::Vector3 PositionOf(Engine::Node* node) {
  return node != nullptr ? Engine::UI::RectTransform::Of(node)->Position() : Engine::Vector3{};
}

}  // namespace

// Clears the running pick when the pick's sequence ends, however it ends (the screen may be gone),
// unless a later pick has been accepted meanwhile (its level's work had ended): that one's stays.
class PlayCanvas::PickGuard {
 public:
  PickGuard(PlayCanvas* canvas, std::uint64_t number) : canvas_(canvas), number_(number) {}
  ~PickGuard() {
    PlayCanvas* canvas = canvas_.Get();
    // The numbers tell picks apart: if pick 3 is destroyed after pick 4 was stored, 3 differs from
    // 4 and the newer entry survives.
    if (canvas != nullptr && canvas->runningPick_ && canvas->runningPick_->number == number_) {
      canvas->runningPick_.reset();
    }
  }
  // A copy would clear the pick as soon as the first of the two guards died, while the sequence
  // was still running.
  PickGuard(const PickGuard&) = delete;
  PickGuard& operator=(const PickGuard&) = delete;

 private:
  Engine::WeakRef<PlayCanvas> canvas_;
  std::uint64_t number_;
};

// Zero or negative points are dropped, so a level can never lower the pending amount.
void PlayCanvas::AddPendingPopularity(int points) {
  if (points <= 0) return;
  Items::AddCache(ItemType::PopularityPoint, points);
}

void PlayCanvas::PlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

void PlayCanvas::SetPoint(int value) {
  // Clamped before it is stored, so the label and point_ agree: a value of -20 is both kept and
  // shown as 0.
  point_ = std::max(value, 0);
  if (Engine::UI::Text* label = pointText.Get()) label->SetText(std::to_string(point_));
}

// A resource that is not yet Main content is parsed on each call, so callers take the pointer once
// and hold it while they read from it.
std::shared_ptr<const LevelResource> PlayCanvas::Content() const { return LevelResource::Of(levelResource); }

int PlayCanvas::LevelIndex() const { return levelData == nullptr ? 0 : levelData->levelIndex; }

// Resets the screen for a new level while the base show runs as a task of its own. Nothing here is
// awaited, so the cards are filled without waiting for that show to end.
Engine::Task<void> PlayCanvas::StartShow() {
  BindHintButtons();
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    // The boosters stay inactive until Initialize has dealt the words and shown their group.
    if (HintButton* button = entry.Get()) button->GetNode()->SetActive(false);
  }
  if (auto* cue = rivaZezEruverezurShowAnimation.Get()) {
    // Zero scale keeps the cue out of sight without deactivating its node; Pick plays it after a
    // Perfect answer if racePlaying gives true.
    Engine::UI::RectTransform::Of(cue->GetNode())->SetLocalScale({0, 0, 0});
  }
  StartTask(Fenra::GameMode::PlayCanvas::StartShow());
  PlaySound(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) StartTask(button->SetState(Enums::UI::State::Hidden, true));
  }
  for (const auto* banner : {&goodChoiceElement, &perfectChoiceElement, &wrongChoiceElement}) {
    if (UIElement* element = banner->Get()) StartTask(element->ForceHide());
  }
  // Input stays closed until Initialize opens it, since the word buttons may still hold the words
  // of an earlier level.
  CanClickButtons(false);
  if (HintBuyCanvas* popup = HintBuyCanvas::Instance()) popup->onHide = [] { MyAdManager::ShowBanner(); };
  SetPoint(Rules::kStartPoint);
  // Must come before the bubbles are updated below, or they would show the picks of the previous
  // level.
  userAnswers.clear();
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->StartLevelEvent();

  const std::shared_ptr<const LevelResource> content = Content();
  if (content == nullptr) {
    Engine::Log::Operation(LogLevel::Error, "Main.PlayCanvas.StartShow", "the level has no readable content");
  }
  // Unreadable content gives an empty list, which switches all the cards off instead of leaving
  // old ones on screen.
  const std::vector<Answer> cards = content == nullptr ? std::vector<Answer>{} : Rules::Cards(content->answers);
  // Cards are switched before the bubbles are updated, because a bubble follows the active state
  // of the card at its index. With 6 samples and 4 answers, indexes 0 to 3 go on and 4 and 5 go
  // off.
  for (std::size_t i = 0; i < answerSamples.size(); ++i) {
    if (AnswerSample* card = answerSamples[i].Get()) card->GetNode()->SetActive(i < cards.size());
  }
  UpdateSelectionResultsBubbles();
  for (std::size_t i = 0; i < answerSamples.size() && i < cards.size(); ++i) {
    if (AnswerSample* card = answerSamples[i].Get()) {
      // The last argument counts from one: the card at index 0 gets 1.
      StartTask(card->Init(cards[i].text, cards[i].rate, static_cast<int>(i) + 1));
    }
  }
  if (Engine::UI::Text* label = questionText.Get()) label->SetText(content == nullptr ? "" : content->question);
  co_return;
}

void PlayCanvas::CompleteShow() {
  Fenra::GameMode::PlayCanvas::CompleteShow();
  // Started as a separate task, since this method is not a coroutine and cannot wait for the
  // set-up.
  StartTask(Initialize());
}

// Deals the words, shows the boosters, opens input, then runs the opening tutorial and brings up
// the ad banner. A level left at any of the waits stops the sequence there.
Engine::Task<void> PlayCanvas::Initialize() {
  // The handle the show took as it started: a level left while it animated is not set up.
  const Work work = ShowWork();
  if (work.Ended()) co_return;
  // A new level's words: no pick of an earlier showing holds them.
  runningPick_.reset();
  // Has to be cleared before CanClickButtons(true) further down, which keeps the buttons off while
  // it is set.
  hasComplete = false;
  const std::shared_ptr<const LevelResource> content = Content();
  // Drawn once, before the first wait, because the deal uses random numbers: both button loops
  // below must work from the same list.
  const std::vector<Answer> words =
      content == nullptr ? std::vector<Answer>{}
                         : Rules::Words(content->answers, LevelIndex(), [] { return Engine::RandomSource::Current().Range(0, 100); });

  if (UIElement* mask = blackMask.Get()) StartTask(mask->Hide());
  co_await Engine::DelayMs(300);
  if (work.Ended()) co_return;

  const Engine::WeakRef<PlayCanvas> self(this);
  for (std::size_t i = 0; i < wordButtons.size(); ++i) {
    WordButton* button = wordButtons[i].Get();
    if (button == nullptr) continue;
    const bool used = i < words.size();
    // Buttons beyond the number of words are switched off, so a shorter level shows none left over
    // from a longer one.
    button->GetNode()->SetActive(used);
    if (!used) continue;
    // The buttons are reused from level to level. Without this, a second level would add a second
    // listener and one press would call OnSelectWord twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self](WordButton* pressed) {
      if (PlayCanvas* canvas = self.Get()) canvas->OnSelectWord(pressed);
    });
  }
  for (std::size_t i = 0; i < wordButtons.size() && i < words.size(); ++i) {
    PlaySound(SoundType::SFX_UI_QuestionsAnswers_Sliding);
    if (WordButton* button = wordButtons[i].Get()) StartTask(button->Init(words[i].text, words[i].rate));
    // Words appear in pairs, with a wait after indexes 1, 3, 5 and so on: six words take three
    // waits, 600 ms. An odd last word adds no wait.
    if (i % 2 == 1) {
      co_await Engine::DelayMs(200);
      if (work.Ended()) co_return;
    }
  }

  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) StartTask(button->SetState(Enums::UI::State::Hidden, true));
  }
  co_await Engine::DelayMs(200);
  if (work.Ended()) co_return;
  if (UIElement* group = hintsGroup.Get()) {
    Engine::Task<void> shown = group->Show();
    co_await shown;
    if (work.Ended()) co_return;
  }

  // Input opens before the tutorial and the banner, so the player can already pick, and even
  // finish the level, while the rest of this method waits.
  CanClickButtons(true);
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) button->GetNode()->SetActive(true);
  }
  UpdateHintButtons();
  SelectNextAnswer();

  if (RemoveAdsCanvas* removeAds = RemoveAdsCanvas::Instance()) removeAds->Show();
  if (SpecialAvatarCanvas* avatar = SpecialAvatarCanvas::Instance()) avatar->Show();

  Engine::Task<void> opening = PlayOpeningTutorial(work);
  co_await opening;
  if (work.Ended()) co_return;

  co_await Engine::NextFrame();
  if (work.Ended()) co_return;
  // The level may have reached its end during the tutorial; PlaySuccessAnimation has then hidden
  // the banner, and it must not come back.
  if (!hasComplete) MyAdManager::ShowBanner();
}

// The gate for word presses: at most one pick is accepted at a time, and none once the level end
// has begun. A refused press changes nothing.
void PlayCanvas::OnSelectWord(WordButton* wordButton) {
  if (wordButton == nullptr) return;
  if (hasComplete) {
    Engine::Log::Operation(LogLevel::Info, "Main.PlayCanvas.OnSelectWord", "the level is ending; the pick is ignored");
    return;
  }
  if (PickRunning()) {
    Engine::Log::Operation(LogLevel::Info, "Main.PlayCanvas.OnSelectWord", "a pick is running; the press is ignored");
    return;
  }
  // Set before the pick's first wait, so a press during the tutorial hides cannot start a second pick.
  runningPick_ = RunningPick{++picks_, CurrentWork()};
  // The number goes along so that the guard inside Pick can recognise its own entry in
  // runningPick_.
  StartTask(Pick(Engine::WeakRef<WordButton>(wordButton), runningPick_->number));
}

// Carries one accepted press from judgement to the next selected card or the level's end. Input is
// closed during the reveal and opened again once the score and the buttons are settled.
Engine::Task<void> PlayCanvas::Pick(Engine::WeakRef<WordButton> button, std::uint64_t number) {
  // Declared first so that any exit below, including the destruction of the suspended coroutine,
  // releases the pick; otherwise later presses could stay blocked.
  const PickGuard guard(this, number);
  const Work work = CurrentWork();
  Engine::Task<void> hidden = HidePickTutorials();
  co_await hidden;
  // Checked again because the level may have ended, or the button gone, while the tutorials were
  // hiding. Nothing has been recorded yet, so stopping here costs no move.
  if (work.Ended() || hasComplete || !button) co_return;

  if (UIElement* mask = blackMask.Get()) StartTask(mask->Show());
  CanClickButtons(false);

  // Copied, because the button may disappear during the waits that follow.
  const std::string word = button->word;
  const Engine::WeakRef<AnswerSample> target(GetAnswer(word));
  // Judged before the reveal starts, since the verdict depends on NextAnswer, which reads the
  // current card states.
  const WordButtonState look = GetWordState(word, target.Get());
  // The cast relies on Perfect, Good and Wrong having the same numbers in both enums; reordering
  // one alone would mislabel results.
  const AnswerState result = static_cast<AnswerState>(static_cast<int>(look));
  // Each pick takes one entry, right or wrong, so the size of userAnswers is the number of moves
  // spent.
  userAnswers.push_back({word, result});
  UpdateSelectionResultsBubbles();

  PlaySound(SoundOf(result));
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->MainModeAnswerEvent(result);
  // Read once, before the waits, so the flying points and the score use the same answer even if
  // the remaining count changes meanwhile.
  const bool doubled = Items::Count(ItemType::Hint_Double_Point_Remaining_Usage) > 0;

  if (result != AnswerState::Wrong) {
    Engine::Task<void> revealed = RevealCorrectPick(work, button, target, result, doubled);
    co_await revealed;
  } else {
    Engine::Task<void> shown = ShowWrongPick(work, button);
    co_await shown;
  }
  // Both helpers return early when the work ends, so this one check covers either branch and keeps
  // the score of an ended level unchanged.
  if (work.Ended()) co_return;
  SetPoint(Rules::ScoreAfterPick(Point(), result, doubled));

  co_await Engine::DelayMs(100);
  if (work.Ended()) co_return;
  if (WordButton* pressed = button.Get()) {
    Engine::Task<void> passive = pressed->SetWordState(WordButtonState::Passive);
    co_await passive;
    if (work.Ended()) co_return;
  }
  Engine::Task<void> shownAgain = ShowWordButtonsAgain();
  co_await shownAgain;
  if (work.Ended()) co_return;

  if (result == AnswerState::Perfect && racePlaying && racePlaying()) {
    if (auto* cue = rivaZezEruverezurShowAnimation.Get()) {
      Engine::Task<void> played = cue->Play();
      co_await played;
      if (work.Ended()) co_return;
    }
  }

  if (UIElement* mask = blackMask.Get()) StartTask(mask->Hide());
  // runningPick_ is still set here and stays so through the tutorial below, until this coroutine
  // ends.
  CanClickButtons(true);
  UpdateHintButtons();
  SelectNextAnswer();

  Engine::Task<void> tutorial = ShowAfterPickTutorial(work);
  co_await tutorial;
  if (work.Ended()) co_return;

  // The moves are used up once the picks reach them (an extra move may have been taken meanwhile).
  const bool movesUsed = static_cast<int>(userAnswers.size()) >= ActiveCardCount();
  // Two ways to finish: with 5 active, enabled cards, the fifth pick ends the level even if some
  // were wrong, and no card left to open ends it as well.
  if (movesUsed || NextAnswer() == nullptr) {
    StartTask(PlaySuccessAnimation());
  } else if (result == AnswerState::Wrong) {
    ShowExtraMoveTutorial();
  }
}

// Plays the reveal of a right word in strict order: card step 1, tutorial, result look, plain
// look, card step 2, point flight, card step 3. The card is looked up again before each of its
// steps, and a missing widget only skips its own part.
Engine::Task<void> PlayCanvas::RevealCorrectPick(Work work, Engine::WeakRef<WordButton> button,
                                                 Engine::WeakRef<AnswerSample> target, AnswerState result, bool doubled) {
  if (AnswerSample* card = target.Get()) {
    Engine::Task<void> step1 = card->PlayStep1(result);
    co_await step1;
    if (work.Ended()) co_return;
  }
  Engine::Task<void> tutorial = ShowCorrectPickTutorial();
  co_await tutorial;
  if (work.Ended()) co_return;
  Engine::Task<void> resultLook = PlayAnswerAnimation(result);
  co_await resultLook;
  if (work.Ended()) co_return;
  Engine::Task<void> plainLook = PlayAnswerAnimation(AnswerState::None);
  co_await plainLook;
  if (work.Ended()) co_return;
  if (WordButton* pressed = button.Get()) {
    // Not awaited, so the button changes its look while the card plays step 2.
    StartTask(pressed->SetWordState(static_cast<WordButtonState>(static_cast<int>(result))));
  }
  if (AnswerSample* card = target.Get()) {
    Engine::Task<void> step2 = card->PlayStep2();
    co_await step2;
    if (work.Ended()) co_return;
  }
  PointAnimation* flight = pointAnimation.Get();
  if (AnswerSample* card = target.Get(); flight != nullptr && card != nullptr) {
    Engine::Task<void> flown = flight->PlayAnimation(Rules::PointsOf(result), PositionOf(card->GetNode()), doubled);
    co_await flown;
    if (work.Ended()) co_return;
  }
  if (auto* pulse = pointTextScaleAnimation.Get()) pulse->PlayAsync();
  if (AnswerSample* revealed = target.Get()) {
    // The last wait needs no check of its own, because Pick tests the same work as soon as this
    // returns.
    Engine::Task<void> step3 = revealed->PlayStep3();
    co_await step3;
  }
}

// The counterpart of RevealCorrectPick for a word on no active card. There is no card to fly from,
// so the points start at the score label, or at the default position without one.
Engine::Task<void> PlayCanvas::ShowWrongPick(Work work, Engine::WeakRef<WordButton> button) {
  Engine::Task<void> tutorial = ShowWrongPickTutorial();
  co_await tutorial;
  if (work.Ended()) co_return;
  Engine::Task<void> resultLook = PlayAnswerAnimation(AnswerState::Wrong);
  co_await resultLook;
  if (work.Ended()) co_return;
  Engine::Task<void> plainLook = PlayAnswerAnimation(AnswerState::None);
  co_await plainLook;
  if (work.Ended()) co_return;
  if (WordButton* pressed = button.Get()) StartTask(pressed->SetWordState(WordButtonState::Wrong));
  if (PointAnimation* flight = pointAnimation.Get()) {
    const Engine::UI::Text* label = pointText.Get();
    // A wrong pick never spends a double-point use.
    Engine::Task<void> flown = flight->PlayAnimation(Rules::PointsOf(AnswerState::Wrong),
                                                     PositionOf(label != nullptr ? label->GetNode() : nullptr), false);
    co_await flown;
    if (work.Ended()) co_return;
  }
  if (auto* pulse = pointTextScaleAnimation.Get()) pulse->PlayAsync();
}

Engine::Task<void> PlayCanvas::ShowWordButtonsAgain() {
  std::vector<Engine::WeakRef<WordButton>> shownAgain;
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    const WordButton* other = entry.Get();
    // Words in the Remove state stay away, as do buttons this level does not use, which are
    // inactive.
    if (other != nullptr && other->GetNode()->ActiveInHierarchy() && other->wordButtonState != WordButtonState::Remove) {
      shownAgain.push_back(entry);
    }
  }
  Engine::Task<void> shown = ShowOrHideWordButtons(std::move(shownAgain), true);
  co_await shown;
}

// Starts the changes together and waits only for the last one. With four buttons, 0 to 2 are
// started and 3 is awaited; if the last has gone, the method returns without waiting.
Engine::Task<void> PlayCanvas::ShowOrHideWordButtons(std::vector<Engine::WeakRef<WordButton>> buttons, bool show) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    WordButton* button = buttons[i].Get();
    if (button == nullptr) continue;
    Engine::Task<void> change = show ? button->Show() : button->Hide();
    if (i + 1 < buttons.size()) {
      StartTask(std::move(change));
    } else {
      co_await change;
    }
  }
}

// The level end: closes input, shows the grade, sends the points to the popularity counter and
// calls Success. It is not called again for a level whose end has begun, since the first line
// returns on hasComplete.
Engine::Task<void> PlayCanvas::PlaySuccessAnimation() {
  if (hasComplete) co_return;
  const Work work = CurrentWork();
  if (UIElement* icon = doublePointIcon.Get()) StartTask(icon->Hide());
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) button->GetNode()->SetActive(false);
  }
  // Set before the first wait and before the buttons are disabled, so a sequence that finishes
  // later cannot open input again.
  hasComplete = true;
  // Nothing on the screen can be pressed any more: neither back (leaving now would leave the end
  // running), nor a word, nor a booster.
  CanClickButtons(false);
  WithdrawTutorialSkip();
  MyAdManager::HideBanner();
  for (const Engine::WeakRef<AnswerSample>& entry : answerSamples) {
    if (AnswerSample* card = entry.Get()) card->DeSelect();
  }

  co_await Engine::DelayMs(100);
  if (work.Ended()) co_return;
  if (DoublePointModule* module = doublePointModule.Get()) {
    Engine::Task<void> hidden = module->Hide();
    co_await hidden;
    if (work.Ended()) co_return;
  }

  const int condition = GetCompleteCondition();
  if (showEndAnimation) {
    Engine::Task<void> shown = showEndAnimation(condition);
    co_await shown;
    if (work.Ended()) co_return;
  } else {
    Engine::Log::Operation(LogLevel::Warning, "Main.PlayCanvas.PlaySuccessAnimation", "no end animation is set");
  }

  SetPoint(Rules::LevelPoint(Point(), LevelIndex()));

  const int share = Point() / kPopularityParticles;
  const Engine::WeakRef<Fenra::ItemModule> counter = popularityPointModule;
  // Holds a weak counter and a plain number, not the canvas, so a particle that lands after the
  // screen has gone does no harm.
  std::function<void()> onLanded = [counter, share] {
    if (Fenra::ItemModule* module = counter.Get()) module->AddFakeCount(share);
  };
  ItemParticleAnimationManager* particles = ItemParticleAnimationManager::Instance();
  Engine::UI::Text* label = pointText.Get();
  if (particles != nullptr) {
    Engine::UI::RectTransform* start = label != nullptr ? Engine::UI::RectTransform::Of(label->GetNode()) : nullptr;
    Engine::Task<void> flown = particles->PlayAnimation(ItemType::PopularityPoint, start, nullptr,
                                                        kPopularityParticles, {}, {}, std::move(onLanded));
    co_await flown;
    if (work.Ended()) co_return;
  } else {
    Engine::Log::Operation(LogLevel::Warning, "Main.PlayCanvas.PlaySuccessAnimation",
                           "no icon flights exist; the counter takes the points at once");
    // onLanded is moved away only in the other branch, so it is still usable here. Five calls add
    // the same share five times: a share of 50 raises the counter by 250.
    for (int i = 0; i < kPopularityParticles; ++i) onLanded();
  }

  co_await Engine::DelayMs(1000);
  if (work.Ended()) co_return;
  Success();
}

void PlayCanvas::Success() {
  // Without level data the stats have nowhere to go, so the method stops before adding points or
  // calling the base.
  if (levelData == nullptr) {
    Engine::Log::Operation(LogLevel::Error, "Main.PlayCanvas.Success", "the screen has no level data");
    return;
  }
  const int perfect = Rules::CountPicks(userAnswers).perfect;
  const int point = Rules::LevelPoint(Point(), LevelIndex());
  auto stat = [](const char* name, int count) {
    auto entry = std::make_shared<Fenra::Classes::LevelCompleteStat>();
    entry->statName = name;
    entry->count = count;
    return entry;
  };
  // Replaces the whole list, so stats of an earlier run of the same level do not pile up.
  levelData->completeStats = std::vector<std::shared_ptr<Fenra::Classes::LevelCompleteStat>>{
      stat("Condition", GetCompleteCondition()), stat("Perfect", perfect), stat("Point", point)};
  // The popularity of the level is pending from here on, so that leaving during the level-end
  // screen's interstitial cannot lose it; the level-end screen does not add it again.
  AddPendingPopularity(point);
  // Comes last, so the stats and the pending points are in place before the base takes over.
  Fenra::GameMode::PlayCanvas::Success();
}

void PlayCanvas::Fail() { Fenra::GameMode::PlayCanvas::Fail(); }

// Takes back the tutorial skip and the banner before the base handles the press. Once the level
// end has begun the press is dropped, so the end sequence is not cut short.
void PlayCanvas::OnClickBack() {
  if (hasComplete) {
    Engine::Log::Operation(LogLevel::Info, "Main.PlayCanvas.OnClickBack", "the level is ending; back is ignored");
    return;
  }
  WithdrawTutorialSkip();
  MyAdManager::HideBanner();
  Fenra::GameMode::PlayCanvas::OnClickBack();
}

int PlayCanvas::GetCompleteCondition() const {
  const std::shared_ptr<const LevelResource> content = Content();
  // Unreadable content counts as zero graded answers, and the grade is still computed from that.
  const int graded = content == nullptr ? 0 : Rules::GradedAnswerCount(content->answers);
  return Rules::Grade(graded, Rules::AnswerScore(Rules::CountPicks(userAnswers)), LevelIndex());
}

// Finds the first active card, in card order, that is still None or Selected. With the first and
// third cards opened it gives the second; null means none is left, which Pick treats as the
// level's end.
AnswerSample* PlayCanvas::NextAnswer() const {
  for (const Engine::WeakRef<AnswerSample>& entry : answerSamples) {
    AnswerSample* card = entry.Get();
    if (!IsActiveCard(card)) continue;
    if (card->answerState == AnswerState::None || card->answerState == AnswerState::Selected) return card;
  }
  return nullptr;
}

// If two active cards hold the same word, the first in card order is returned. Null means the word
// is on no card, which GetWordState turns into Wrong.
AnswerSample* PlayCanvas::GetAnswer(const std::string& word) const {
  for (const Engine::WeakRef<AnswerSample>& entry : answerSamples) {
    AnswerSample* card = entry.Get();
    // An inactive card may still hold a word of an earlier level.
    if (IsActiveCard(card) && card->word == word) return card;
  }
  return nullptr;
}

// The verdict depends on the card alone. With A, B and C unopened in that order, picking A is
// Perfect because it is next, picking B is Good, and a word without a card is Wrong.
WordButtonState PlayCanvas::GetWordState(const std::string& word, const AnswerSample* answerSample) const {
  static_cast<void>(word);
  if (answerSample == nullptr) return WordButtonState::Wrong;
  return answerSample == NextAnswer() ? WordButtonState::Perfect : WordButtonState::Good;
}

void PlayCanvas::SelectNextAnswer() {
  if (AnswerSample* card = NextAnswer()) card->Select();
}

// A bubble takes its visibility from the card at its index but its state from the pick at that
// index. The second bubble thus shows how the second pick went, not whether the second card is
// open.
void PlayCanvas::UpdateSelectionResultsBubbles() {
  for (std::size_t i = 0; i < selectionResultSamples.size(); ++i) {
    SelectionResultSample* bubble = selectionResultSamples[i].Get();
    if (bubble == nullptr) continue;
    const AnswerSample* card = i < answerSamples.size() ? answerSamples[i].Get() : nullptr;
    const bool active = IsActiveCard(card);
    bubble->GetNode()->SetActive(active);
    if (active) bubble->SetState(i < userAnswers.size() ? userAnswers[i].state : AnswerState::None);
  }
}

// Switches the frames and choice labels to the look of a state. Each case lists its elements in
// order and the loop below runs them; an awaited entry holds back those after it.
Engine::Task<void> PlayCanvas::PlayAnswerAnimation(AnswerState answerState) {
  // One entry per element in look order: show (true) or hide, and whether to wait for it.
  struct Look {
    Engine::WeakRef<UIElement> element;
    bool show;
    bool wait;
  };
  std::vector<Look> looks;
  const auto add = [&looks](const Engine::WeakRef<UIElement>& element, bool show, bool wait) {
    looks.push_back(Look{element, show, wait});
  };
  switch (answerState) {
    case AnswerState::None:
    case AnswerState::Selected: {
      // None and Selected lead to the same look; None waits for the blue frame before the others
      // start to hide, while Selected waits for nothing.
      const bool wait = answerState == AnswerState::None;
      add(blueFrame, true, wait);
      for (const auto* other : {&redFrame, &greenFrame, &goldFrame, &goodChoiceElement, &perfectChoiceElement,
                                &wrongChoiceElement}) {
        add(*other, false, false);
      }
      break;
    }
    case AnswerState::Good:
      add(blueFrame, false, false);
      add(redFrame, false, false);
      add(greenFrame, true, false);
      add(goldFrame, false, false);
      // The label is the one awaited entry, so the result look lasts as long as its appearance;
      // the frames change alongside it.
      add(goodChoiceElement, true, true);
      add(perfectChoiceElement, false, false);
      add(wrongChoiceElement, false, false);
      break;
    case AnswerState::Perfect:
      add(blueFrame, false, false);
      add(redFrame, false, false);
      add(greenFrame, false, false);
      add(goldFrame, true, false);
      add(goodChoiceElement, false, false);
      add(perfectChoiceElement, true, true);
      add(wrongChoiceElement, false, false);
      break;
    case AnswerState::Wrong:
      // Unlike Good and Perfect, a wrong pick keeps the blue frame on together with the red one.
      add(blueFrame, true, false);
      add(redFrame, true, false);
      add(greenFrame, false, false);
      add(goldFrame, false, false);
      add(goodChoiceElement, false, false);
      add(perfectChoiceElement, false, false);
      add(wrongChoiceElement, true, true);
      break;
  }
  for (const Look& look : looks) {
    UIElement* element = look.element.Get();
    if (element == nullptr) continue;
    Engine::Task<void> change = look.show ? element->Show() : element->Hide();
    if (look.wait) {
      co_await change;
    } else {
      StartTask(std::move(change));
    }
  }
}

void PlayCanvas::CanClickButtons(bool canClick) {
  // From the start of the level end nothing turns the buttons on again (a pick or a booster that
  // finishes after it, for one).
  const bool clickable = canClick && !hasComplete;
  for (Fenra::UI::Base::Button* button : GetNode()->GetComponentsInChildren<Fenra::UI::Base::Button>(true)) {
    button->canClick = clickable;
  }
  // The booster and word lists are set as well, so their entries follow the same switch wherever
  // their nodes sit.
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) button->canClick = clickable;
  }
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    if (WordButton* button = entry.Get()) button->canClick = clickable;
  }
}

// Counts the cards that are both active and enabled, which Pick uses as the number of moves. It is
// counted afresh on each call, so a card added or switched on during the level raises the limit.
int PlayCanvas::ActiveCardCount() const {
  int count = 0;
  for (const Engine::WeakRef<AnswerSample>& entry : answerSamples) {
    const AnswerSample* card = entry.Get();
    if (IsActiveCard(card) && card->Enabled()) ++count;
  }
  return count;
}

}  // namespace Fenra::GameMode::Main
