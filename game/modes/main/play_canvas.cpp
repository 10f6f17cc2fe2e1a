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
#include "game/modes/main/extra_move_hint_animation.h"
#include "game/modes/main/level_resource.h"
#include "game/modes/main/point_animation.h"
#include "game/modes/main/selection_result_sample.h"
#include "game/modes/main/word_button.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/ui/widgets/item_module.h"
#include "game/menus/shop/remove_ads_canvas.h"
#include "game/menus/profile/special_avatar_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/base/button.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/saturating.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace Fenra::GameMode::Main {
namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Engine::LogLevel;
using Fenra::UI::UIElement;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

constexpr int kStartPoint = 10;
constexpr int kFirstLevelPoint = 125;
constexpr int kPopularityParticles = 5;
constexpr int kDoublePointUses = 5;

void PlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

int PointsOf(AnswerState state) {
  switch (state) {
    case AnswerState::Perfect:
      return 100;
    case AnswerState::Good:
      return 25;
    case AnswerState::Wrong:
      return -10;
    default:
      return 0;
  }
}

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

// The answers rated above 0, best first, ties in content order.
std::vector<Answer> CardsOf(const LevelResource* content) {
  std::vector<Answer> cards;
  if (content == nullptr) return cards;
  for (const Answer& answer : content->answers) {
    if (answer.rate > 0) cards.push_back(answer);
  }
  std::stable_sort(cards.begin(), cards.end(), [](const Answer& a, const Answer& b) { return a.rate > b.rate; });
  return cards;
}

RemoteConfigManager* Remote() { return RemoteConfigManager::Instance(); }

// The remote appear level of a booster; the built-in default without a remote manager.
int AppearLevel(int RemoteConfigManager::*field) {
  if (const RemoteConfigManager* remote = Remote()) return remote->*field;
  static const int defaults[] = {2, 8, 6, 5};
  if (field == &RemoteConfigManager::Delete_Booster_Appear) return defaults[0];
  if (field == &RemoteConfigManager::Double_Booster_Appear) return defaults[1];
  if (field == &RemoteConfigManager::ExtraMove_Booster_Appear) return defaults[2];
  return defaults[3];
}

bool CanShowTutorial(const char* id) {
  const TutorialManager* tutorial = TutorialManager::Instance();
  return tutorial != nullptr && tutorial->CanShowTutorial(id);
}

Engine::Task<void> ShowTutorial(std::string id, bool waitHide) {
  TutorialManager* tutorial = TutorialManager::Instance();
  if (tutorial == nullptr) co_return;
  Engine::Task<void> shown = tutorial->ShowTutorial(std::move(id), waitHide);
  co_await shown;
}

Engine::Task<void> HideTutorial(std::string id) {
  TutorialManager* tutorial = TutorialManager::Instance();
  if (tutorial == nullptr) co_return;
  Engine::Task<void> hidden = tutorial->HideTutorial(std::move(id));
  co_await hidden;
}

// The tutorial's skip button ends the level it was offered on; once that level is over or left it
// must not end a later one.
void WithdrawTutorialSkip() {
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->WithdrawSkip();
}

bool IsActiveCard(const AnswerSample* card) {
  return card != nullptr && card->GetNode()->ActiveInHierarchy();
}

}  // namespace

// Clears the pick guard when the pick's sequence ends, however it ends (the screen may be gone).
class PlayCanvas::PickGuard {
 public:
  explicit PickGuard(PlayCanvas* canvas) : canvas_(canvas) { canvas->pickRunning_ = true; }
  ~PickGuard() {
    if (PlayCanvas* canvas = canvas_.Get()) canvas->pickRunning_ = false;
  }
  PickGuard(const PickGuard&) = delete;
  PickGuard& operator=(const PickGuard&) = delete;

 private:
  Engine::WeakRef<PlayCanvas> canvas_;
};

void PlayCanvas::AddPendingPopularity(int points) {
  if (points <= 0) return;
  Items::AddCache(ItemType::PopularityPoint, points);
}

void PlayCanvas::SetPoint(int value) {
  point_ = std::max(value, 0);
  if (Engine::UI::Text* label = pointText.Get()) label->SetText(std::to_string(point_));
}

std::shared_ptr<const LevelResource> PlayCanvas::Content() const { return LevelResource::Of(levelResource); }

int PlayCanvas::LevelIndex() const { return levelData == nullptr ? 0 : levelData->levelIndex; }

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
      Engine::Log::Operation(LogLevel::Warning, "PlayCanvas.OnUseHint",
                             std::string(ToString(type)) + " is no booster of this screen");
      break;
  }
}

Engine::Task<void> PlayCanvas::StartShow() {
  BindHintButtons();
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) button->GetNode()->SetActive(false);
  }
  if (auto* cue = rivaZezEruverezurShowAnimation.Get()) {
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
  CanClickButtons(false);
  if (HintBuyCanvas* popup = HintBuyCanvas::Instance()) popup->onHide = [] { MyAdManager::ShowBanner(); };
  SetPoint(kStartPoint);
  userAnswers.clear();
  if (RemoteConfigManager* remote = Remote()) remote->StartLevelEvent();

  const std::shared_ptr<const LevelResource> content = Content();
  if (content == nullptr) {
    Engine::Log::Operation(LogLevel::Error, "Main.PlayCanvas.StartShow", "the level has no readable content");
  }
  const std::vector<Answer> cards = CardsOf(content.get());
  for (std::size_t i = 0; i < answerSamples.size(); ++i) {
    if (AnswerSample* card = answerSamples[i].Get()) card->GetNode()->SetActive(i < cards.size());
  }
  UpdateSelectionResultsBubbles();
  for (std::size_t i = 0; i < answerSamples.size() && i < cards.size(); ++i) {
    if (AnswerSample* card = answerSamples[i].Get()) {
      StartTask(card->Init(cards[i].text, cards[i].rate, static_cast<int>(i) + 1));
    }
  }
  if (Engine::UI::Text* label = questionText.Get()) label->SetText(content == nullptr ? "" : content->question);
  co_return;
}

void PlayCanvas::CompleteShow() {
  Fenra::GameMode::PlayCanvas::CompleteShow();
  StartTask(Initialize());
}

Engine::Task<void> PlayCanvas::Initialize() {
  hasComplete = false;
  const std::shared_ptr<const LevelResource> content = Content();
  std::vector<Answer> words;
  if (content != nullptr) {
    for (const Answer& answer : content->answers) {
      if (answer.rate >= 0) words.push_back(answer);
    }
  }
  if (LevelIndex() == 0) {
    std::stable_sort(words.begin(), words.end(), [](const Answer& a, const Answer& b) { return a.rate > b.rate; });
  } else {
    std::vector<std::pair<int, Answer>> keyed;
    for (Answer& word : words) keyed.emplace_back(Engine::RandomSource::Current().Range(0, 100), std::move(word));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    words.clear();
    for (auto& entry : keyed) words.push_back(std::move(entry.second));
  }

  if (UIElement* mask = blackMask.Get()) StartTask(mask->Hide());
  co_await Engine::DelayMs(300);

  const Engine::WeakRef<PlayCanvas> self(this);
  for (std::size_t i = 0; i < wordButtons.size(); ++i) {
    WordButton* button = wordButtons[i].Get();
    if (button == nullptr) continue;
    const bool used = i < words.size();
    button->GetNode()->SetActive(used);
    if (!used) continue;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self](WordButton* pressed) {
      if (PlayCanvas* canvas = self.Get()) canvas->OnSelectWord(pressed);
    });
  }
  for (std::size_t i = 0; i < wordButtons.size() && i < words.size(); ++i) {
    PlaySound(SoundType::SFX_UI_QuestionsAnswers_Sliding);
    if (WordButton* button = wordButtons[i].Get()) StartTask(button->Init(words[i].text, words[i].rate));
    if (i % 2 == 1) co_await Engine::DelayMs(200);
  }

  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) StartTask(button->SetState(Enums::UI::State::Hidden, true));
  }
  co_await Engine::DelayMs(200);
  if (UIElement* group = hintsGroup.Get()) {
    Engine::Task<void> shown = group->Show();
    co_await shown;
  }

  CanClickButtons(true);
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) button->GetNode()->SetActive(true);
  }
  UpdateHintButtons();
  SelectNextAnswer();

  if (RemoveAdsCanvas* removeAds = RemoveAdsCanvas::Instance()) removeAds->Show();
  if (SpecialAvatarCanvas* avatar = SpecialAvatarCanvas::Instance()) avatar->Show();

  if (CanShowTutorial("level_step_1")) {
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
      tutorial->onClickSkipTutorial = [self] {
        if (PlayCanvas* canvas = self.Get()) canvas->SkipTutorial();
      };
      tutorial->ShowHideSkipButton(true);
    }
    Engine::Task<void> shown = ShowTutorial("level_step_1", true);
    co_await shown;
    Engine::Task<void> hidden = HideTutorial("level_step_1");
    co_await hidden;
  }
  if (CanShowTutorial("level_step_2")) {
    Engine::Task<void> shown = ShowTutorial("level_step_2", true);
    co_await shown;
    Engine::Task<void> hidden = HideTutorial("level_step_2");
    co_await hidden;
  }
  if (CanShowTutorial("level_step_3")) StartTask(ShowTutorial("level_step_3", false));

  const int level = LevelIndex();
  if (level == AppearLevel(&RemoteConfigManager::Delete_Booster_Appear)) {
    StartTask(ShowTutorial("hint_remove_step_1", false));
  }
  if (level == AppearLevel(&RemoteConfigManager::Double_Booster_Appear)) {
    StartTask(ShowTutorial("hint_double_step_1", false));
  }
  if (level == AppearLevel(&RemoteConfigManager::FiftyFifty_Booster_Appear)) {
    StartTask(ShowTutorial("hint_fifty_fifty_step_1", false));
  }

  co_await Engine::NextFrame();
  if (!hasComplete) MyAdManager::ShowBanner();
}

void PlayCanvas::OnSelectWord(WordButton* wordButton) {
  if (wordButton == nullptr) return;
  if (hasComplete) {
    Engine::Log::Operation(LogLevel::Info, "Main.PlayCanvas.OnSelectWord", "the level is ending; the pick is ignored");
    return;
  }
  if (pickRunning_) {
    Engine::Log::Operation(LogLevel::Info, "Main.PlayCanvas.OnSelectWord", "a pick is running; the press is ignored");
    return;
  }
  // Set before the pick's first wait, so a press during the tutorial hides cannot start a second pick.
  pickRunning_ = true;
  StartTask(Pick(Engine::WeakRef<WordButton>(wordButton)));
}

Engine::Task<void> PlayCanvas::Pick(Engine::WeakRef<WordButton> button) {
  const PickGuard guard(this);
  for (const char* id : {"level_step_3", "level_step_6", "level_step_8"}) {
    Engine::Task<void> hidden = HideTutorial(id);
    co_await hidden;
  }
  if (hasComplete || !button) co_return;

  if (UIElement* mask = blackMask.Get()) StartTask(mask->Show());
  CanClickButtons(false);

  const std::string word = button->word;
  const Engine::WeakRef<AnswerSample> target(GetAnswer(word));
  const WordButtonState look = GetWordState(word, target.Get());
  const AnswerState result = static_cast<AnswerState>(static_cast<int>(look));
  userAnswers.push_back({word, result});
  UpdateSelectionResultsBubbles();

  const int points = PointsOf(result);
  PlaySound(SoundOf(result));
  if (RemoteConfigManager* remote = Remote()) remote->MainModeAnswerEvent(result);
  const bool doubled = Items::Count(ItemType::Hint_Double_Point_Remaining_Usage) > 0;

  if (result != AnswerState::Wrong) {
    if (AnswerSample* card = target.Get()) {
      Engine::Task<void> step1 = card->PlayStep1(result);
      co_await step1;
    }
    if (CanShowTutorial("level_step_4")) {
      Engine::Task<void> shown = ShowTutorial("level_step_4", true);
      co_await shown;
    } else if (CanShowTutorial("level_step_7")) {
      Engine::Task<void> shown = ShowTutorial("level_step_7", true);
      co_await shown;
    }
    Engine::Task<void> resultLook = PlayAnswerAnimation(result);
    co_await resultLook;
    Engine::Task<void> plainLook = PlayAnswerAnimation(AnswerState::None);
    co_await plainLook;
    if (WordButton* pressed = button.Get()) StartTask(pressed->SetWordState(look));
    if (AnswerSample* card = target.Get()) {
      Engine::Task<void> step2 = card->PlayStep2();
      co_await step2;
    }
    PointAnimation* flight = pointAnimation.Get();
    AnswerSample* card = target.Get();
    if (flight != nullptr && card != nullptr) {
      const Engine::Vector3 from = Engine::UI::RectTransform::Of(card->GetNode())->Position();
      Engine::Task<void> flown = flight->PlayAnimation(points, from, doubled);
      co_await flown;
    }
    if (auto* pulse = pointTextScaleAnimation.Get()) pulse->PlayAsync();
    if (AnswerSample* revealed = target.Get()) {
      Engine::Task<void> step3 = revealed->PlayStep3();
      co_await step3;
    }
  } else {
    if (CanShowTutorial("level_step_9")) {
      Engine::Task<void> shown = ShowTutorial("level_step_9", true);
      co_await shown;
    }
    Engine::Task<void> resultLook = PlayAnswerAnimation(AnswerState::Wrong);
    co_await resultLook;
    Engine::Task<void> plainLook = PlayAnswerAnimation(AnswerState::None);
    co_await plainLook;
    if (WordButton* pressed = button.Get()) StartTask(pressed->SetWordState(WordButtonState::Wrong));
    PointAnimation* flight = pointAnimation.Get();
    const Engine::UI::Text* label = pointText.Get();
    if (flight != nullptr) {
      const Engine::Vector3 from =
          label != nullptr ? Engine::UI::RectTransform::Of(label->GetNode())->Position() : Engine::Vector3{};
      Engine::Task<void> flown = flight->PlayAnimation(points, from, false);
      co_await flown;
    }
    if (auto* pulse = pointTextScaleAnimation.Get()) pulse->PlayAsync();
  }

  const bool doubles = doubled && result != AnswerState::Wrong;
  SetPoint(Point() + (doubles ? 2 * points : points));

  co_await Engine::DelayMs(100);
  if (WordButton* pressed = button.Get()) {
    Engine::Task<void> passive = pressed->SetWordState(WordButtonState::Passive);
    co_await passive;
  }

  // Brings back the buttons a fifty-fifty hid; a removed decoy stays away.
  std::vector<Engine::WeakRef<WordButton>> shownAgain;
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    const WordButton* other = entry.Get();
    if (other != nullptr && other->GetNode()->ActiveInHierarchy() && other->wordButtonState != WordButtonState::Remove) {
      shownAgain.push_back(entry);
    }
  }
  for (std::size_t i = 0; i < shownAgain.size(); ++i) {
    WordButton* other = shownAgain[i].Get();
    if (other == nullptr) continue;
    if (i + 1 < shownAgain.size()) {
      StartTask(other->Show());
    } else {
      Engine::Task<void> last = other->Show();
      co_await last;
    }
  }

  if (result == AnswerState::Perfect && racePlaying && racePlaying()) {
    if (auto* cue = rivaZezEruverezurShowAnimation.Get()) {
      Engine::Task<void> played = cue->Play();
      co_await played;
    }
  }

  if (UIElement* mask = blackMask.Get()) StartTask(mask->Hide());
  CanClickButtons(true);
  UpdateHintButtons();
  SelectNextAnswer();

  if (CanShowTutorial("level_step_5")) {
    Engine::Task<void> shown = ShowTutorial("level_step_5", true);
    co_await shown;
  }
  if (CanShowTutorial("level_step_6")) {
    StartTask(ShowTutorial("level_step_6", false));
  } else if (CanShowTutorial("level_step_8")) {
    StartTask(ShowTutorial("level_step_8", false));
  } else if (CanShowTutorial("level_step_10")) {
    Engine::Task<void> shown = ShowTutorial("level_step_10", true);
    co_await shown;
    if (CanShowTutorial("level_step_11")) {
      Engine::Task<void> next = ShowTutorial("level_step_11", true);
      co_await next;
    }
  }

  // The moves are used up once the picks reach them (an extra move may have been taken meanwhile).
  const bool movesUsed = static_cast<int>(userAnswers.size()) >= ActiveCardCount();
  if (movesUsed || NextAnswer() == nullptr) {
    StartTask(PlaySuccessAnimation());
  } else if (result == AnswerState::Wrong &&
             LevelIndex() >= AppearLevel(&RemoteConfigManager::ExtraMove_Booster_Appear) &&
             CanShowTutorial("hint_extra_step_1")) {
    StartTask(ShowTutorial("hint_extra_step_1", false));
  }
}

Engine::Task<void> PlayCanvas::PlaySuccessAnimation() {
  if (hasComplete) co_return;
  if (UIElement* icon = doublePointIcon.Get()) StartTask(icon->Hide());
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) button->GetNode()->SetActive(false);
  }
  hasComplete = true;
  WithdrawTutorialSkip();
  MyAdManager::HideBanner();
  for (const Engine::WeakRef<AnswerSample>& entry : answerSamples) {
    if (AnswerSample* card = entry.Get()) card->DeSelect();
  }

  co_await Engine::DelayMs(100);
  if (DoublePointModule* module = doublePointModule.Get()) {
    Engine::Task<void> hidden = module->Hide();
    co_await hidden;
  }

  const int condition = GetCompleteCondition();
  if (showEndAnimation) {
    Engine::Task<void> shown = showEndAnimation(condition);
    co_await shown;
  } else {
    Engine::Log::Operation(LogLevel::Warning, "Main.PlayCanvas.PlaySuccessAnimation", "no end animation is set");
  }

  if (LevelIndex() == 0) SetPoint(kFirstLevelPoint);

  const int share = Point() / kPopularityParticles;
  const Engine::WeakRef<Fenra::ItemModule> counter = popularityPointModule;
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
  } else {
    Engine::Log::Operation(LogLevel::Warning, "Main.PlayCanvas.PlaySuccessAnimation",
                           "no icon flights exist; the counter takes the points at once");
    for (int i = 0; i < kPopularityParticles; ++i) onLanded();
  }

  co_await Engine::DelayMs(1000);
  Success();
}

void PlayCanvas::Success() {
  if (levelData == nullptr) {
    Engine::Log::Operation(LogLevel::Error, "Main.PlayCanvas.Success", "the screen has no level data");
    return;
  }
  int perfect = 0;
  for (const UserAnswer& answer : userAnswers) {
    if (answer.state == AnswerState::Perfect) ++perfect;
  }
  const int point = LevelIndex() == 0 ? kFirstLevelPoint : Point();
  auto stat = [](const char* name, int count) {
    auto entry = std::make_shared<Fenra::Classes::LevelCompleteStat>();
    entry->statName = name;
    entry->count = count;
    return entry;
  };
  levelData->completeStats = std::vector<std::shared_ptr<Fenra::Classes::LevelCompleteStat>>{
      stat("Condition", GetCompleteCondition()), stat("Perfect", perfect), stat("Point", point)};
  // The popularity of the level is pending from here on, so that leaving during the level-end
  // screen's interstitial cannot lose it; the level-end screen does not add it again.
  AddPendingPopularity(point);
  Fenra::GameMode::PlayCanvas::Success();
}

void PlayCanvas::Fail() { Fenra::GameMode::PlayCanvas::Fail(); }

void PlayCanvas::SkipTutorial() { StartTask(PlaySuccessAnimation()); }

void PlayCanvas::OnClickBack() {
  WithdrawTutorialSkip();
  MyAdManager::HideBanner();
  Fenra::GameMode::PlayCanvas::OnClickBack();
}

int PlayCanvas::GetCompleteCondition() const {
  const std::shared_ptr<const LevelResource> content = Content();
  int n = 0;
  if (content != nullptr) {
    for (const Answer& answer : content->answers) {
      if (answer.rate != 0 && answer.rate != -1) ++n;
    }
  }
  if (n == 3 || LevelIndex() == 0) return 1;
  int score = 0;
  for (const UserAnswer& answer : userAnswers) score += PointsOf(answer.state);
  struct Row {
    int n;
    int low[4];
    int high[4];
  };
  static constexpr Row kRows[] = {
      {4, {325, 215, 175, 115}, {400, 324, 214, 174}},
      {5, {400, 275, 165, 90}, {500, 399, 274, 164}},
      {6, {415, 315, 190, 85}, {600, 414, 314, 189}},
  };
  for (const Row& row : kRows) {
    if (row.n != n) continue;
    for (int grade = 0; grade < 4; ++grade) {
      if (score >= row.low[grade] && score <= row.high[grade]) return grade;
    }
  }
  return 4;
}

AnswerSample* PlayCanvas::NextAnswer() const {
  for (const Engine::WeakRef<AnswerSample>& entry : answerSamples) {
    AnswerSample* card = entry.Get();
    if (!IsActiveCard(card)) continue;
    if (card->answerState == AnswerState::None || card->answerState == AnswerState::Selected) return card;
  }
  return nullptr;
}

AnswerSample* PlayCanvas::GetAnswer(const std::string& word) const {
  for (const Engine::WeakRef<AnswerSample>& entry : answerSamples) {
    AnswerSample* card = entry.Get();
    // An inactive card may still hold a word of an earlier level.
    if (IsActiveCard(card) && card->word == word) return card;
  }
  return nullptr;
}

WordButtonState PlayCanvas::GetWordState(const std::string& word, const AnswerSample* answerSample) const {
  static_cast<void>(word);
  if (answerSample == nullptr) return WordButtonState::Wrong;
  return answerSample == NextAnswer() ? WordButtonState::Perfect : WordButtonState::Good;
}

void PlayCanvas::SelectNextAnswer() {
  if (AnswerSample* card = NextAnswer()) card->Select();
}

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
  for (Fenra::UI::Base::Button* button : GetNode()->GetComponentsInChildren<Fenra::UI::Base::Button>(true)) {
    button->canClick = canClick;
  }
  for (const Engine::WeakRef<HintButton>& entry : hintButtons) {
    if (HintButton* button = entry.Get()) button->canClick = canClick;
  }
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    if (WordButton* button = entry.Get()) button->canClick = canClick;
  }
}

int PlayCanvas::ActiveCardCount() const {
  int count = 0;
  for (const Engine::WeakRef<AnswerSample>& entry : answerSamples) {
    const AnswerSample* card = entry.Get();
    if (IsActiveCard(card) && card->Enabled()) ++count;
  }
  return count;
}

// Boosters.

bool PlayCanvas::CanUseHint(ItemType type) const {
  const int level = LevelIndex();
  switch (type) {
    case ItemType::Hint_Remove:
      return level >= AppearLevel(&RemoteConfigManager::Delete_Booster_Appear) && GetWrongWordButton() != nullptr;
    case ItemType::Hint_Double_Point:
      // Available again once no doubled pick is pending (a count below 0 counts as none).
      return level >= AppearLevel(&RemoteConfigManager::Double_Booster_Appear) &&
             Items::Count(ItemType::Hint_Double_Point_Remaining_Usage) <= 0;
    case ItemType::Hint_Extra_Move:
      return level >= AppearLevel(&RemoteConfigManager::ExtraMove_Booster_Appear) && !userAnswers.empty() &&
             std::any_of(userAnswers.begin(), userAnswers.end(),
                         [](const UserAnswer& answer) { return answer.state == AnswerState::Wrong; });
    case ItemType::Hint_Fifty_Fifty: {
      if (level < AppearLevel(&RemoteConfigManager::FiftyFifty_Booster_Appear)) return false;
      int active = 0;
      for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
        const WordButton* button = entry.Get();
        if (button != nullptr && button->GetNode()->ActiveInHierarchy() &&
            button->wordButtonState == WordButtonState::Active) {
          ++active;
        }
      }
      return active > 2;
    }
    default:
      return true;
  }
}

void PlayCanvas::UpdateHintButtons() {
  if (UIElement* icon = doublePointIcon.Get()) {
    if (Items::Count(ItemType::Hint_Double_Point_Remaining_Usage) <= 0) {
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

Engine::Task<void> PlayCanvas::UseHintRemove() {
  const Engine::WeakRef<WordButton> decoy(GetWrongWordButton());
  if (WordButton* button = decoy.Get()) {
    if (RemoteConfigManager* remote = Remote()) remote->UseBoosterEvent(ItemType::Hint_Remove);
    PlaySound(SoundType::SFX_UI_Disappear_DeleteHint);
    Engine::Task<void> removed = button->SetWordState(WordButtonState::Remove);
    co_await removed;
  }
  UpdateHintButtons();
}

Engine::Task<void> PlayCanvas::UseHintDouble() {
  if (RemoteConfigManager* remote = Remote()) remote->UseBoosterEvent(ItemType::Hint_Double_Point);
  if (UIElement* effect = doublePointUse.Get()) {
    const Engine::WeakRef<UIElement> effectRef(effect);
    Engine::Task<void> shown = effect->Show();
    co_await shown;
    if (UIElement* shownEffect = effectRef.Get()) StartTask(shownEffect->Hide());
  }
  if (UIElement* icon = doublePointIcon.Get()) StartTask(icon->Show());
  // Pending uses start from none, never from a count below 0.
  const int pending = std::max(Items::Count(ItemType::Hint_Double_Point_Remaining_Usage), 0);
  Items::SetCount(ItemType::Hint_Double_Point_Remaining_Usage, Saturating::Add(pending, kDoublePointUses));
  PlaySound(SoundType::SFX_UI_Appear_DoubleHint);
  UpdateHintButtons();
}

Engine::Task<void> PlayCanvas::UseHintExtraMove() {
  if (!CanUseHint(ItemType::Hint_Extra_Move)) co_return;
  if (RemoteConfigManager* remote = Remote()) remote->UseBoosterEvent(ItemType::Hint_Extra_Move);
  const auto wrong = std::find_if(userAnswers.begin(), userAnswers.end(),
                                  [](const UserAnswer& answer) { return answer.state == AnswerState::Wrong; });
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
  }
  UpdateSelectionResultsBubbles();
  co_await Engine::DelayMs(100);
  if (ExtraMoveHintAnimation* flight = animation.Get()) {
    Engine::Task<void> completed = flight->PlayCompleteAnimation();
    co_await completed;
  }
  CanClickButtons(true);
  UpdateHintButtons();
}

Engine::Task<void> PlayCanvas::UseHintFifty() {
  CanClickButtons(false);
  HideHintButttons();
  if (RemoteConfigManager* remote = Remote()) remote->UseBoosterEvent(ItemType::Hint_Fifty_Fifty);

  std::vector<Engine::WeakRef<WordButton>> candidates;
  for (const Engine::WeakRef<WordButton>& entry : wordButtons) {
    const WordButton* button = entry.Get();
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
    if (perfect != candidates.end()) {
      kept.push_back(*perfect);
      candidates.erase(perfect);
    }
  }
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
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    WordButton* button = candidates[i].Get();
    if (button == nullptr) continue;
    if (i + 1 < candidates.size()) {
      StartTask(button->Hide());
    } else {
      Engine::Task<void> hidden = button->Hide();
      co_await hidden;
    }
  }
  for (const Engine::WeakRef<WordButton>& entry : kept) {
    if (WordButton* button = entry.Get()) button->canClick = true;
  }
}

}  // namespace Fenra::GameMode::Main
