/*
 * Builds the whole run screen in code: nodes, images, labels, animations and the components that
 * drive them. BuildFastFamePlayCanvas adds the PlayCanvas first, then has a helper make each
 * larger part and stores the results in the canvas's reference fields, with list positions equal
 * to step or button numbers. Creation order also decides what covers what, so backgrounds come
 * before labels and the two panels come last. Listeners and callbacks hold weak references,
 * because a part may be gone when they run. The question, the words and the choice of visible rows
 * are filled in later by the canvas.
 */
#include "game/modes/fastfame/play_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/modes/fastfame/answer_sample.h"
#include "game/modes/fastfame/continue_module.h"
#include "game/modes/fastfame/level_bar_continue_module.h"
#include "game/modes/fastfame/play_canvas.h"
#include "game/modes/fastfame/quit_module.h"
#include "game/modes/fastfame/selection_result_sample.h"
#include "game/modes/fastfame/word_button.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <memory>
#include <string>
#include <vector>

namespace Fenra::GameMode::FastFame {
namespace {

namespace Kit = Fenra::Prefab;
using Engine::Color;
using Engine::Node;
using Engine::Vector2;
using Fenra::UI::UIElement;

// Word buttons sit 340 apart across and 150 apart down, so this size leaves 20 between neighbours;
// a larger one needs new offsets in AddWordButton.
constexpr Vector2 kWordSize{320, 130};
// Rows are 130 apart, so plates of this height leave 20 between them, and the highlight border
// takes 12 of that.
constexpr Vector2 kRowSize{880, 110};
// AddStreakBar derives the marker and label positions from this width, but the track's own offset
// of -60 is written out there twice and must be changed in both places.
constexpr Vector2 kBarSize{760, 50};
// The bar's step markers: one per streak level up to the full bar.
constexpr int kBarMarkers = 4;
constexpr Color kMarkerReached{1, 0.82f, 0.2f, 1};
constexpr Color kMarkerCurrent{1, 1, 1, 1};

// Runs the listener of a button on a screen part that may be gone by then.
template <class T>
void OnPress(Node* node, Engine::WeakRef<T> target, void (T::*method)()) {
  // A node without a Button gets no listener and no message, so the Button has to be added before
  // this call.
  auto* button = node->GetComponent<Fenra::UI::Base::Button>();
  if (button == nullptr) return;
  button->AddClickListener([target, method] {
    if (T* alive = target.Get()) (alive->*method)();
  });
}

WordButton* AddWordButton(Node* parent, int index) {
  // Even indexes go left and odd ones right, with the first two on top. Index 2 gives (-170, -75);
  // index 4 would land on the same spot, so more than four buttons need another rule.
  const float x = index % 2 == 0 ? -170.0f : 170.0f;
  const float y = index / 2 == 0 ? 75.0f : -75.0f;
  Node* root = Kit::AddCenteredNode(parent, "Word" + std::to_string(index), {x, y}, kWordSize);
  // The hit area: invisible, the looks draw the button.
  root->AddComponent<Engine::UI::Image>()->SetColor(Kit::kInvisible);
  // The onSelect callback is left unset here; PlayCanvas::StartShow assigns it.
  auto* button = root->AddComponent<WordButton>();
  // The three looks share one place and size. The label is added after them, so the word stays on
  // top of whichever look is shown.
  button->noneElement =
      Kit::AddFadingImage(root, "NoneLook", {0, 0}, kWordSize, Kit::kUntinted, "sprites/main/word_button.png", 0.15f);
  button->correctElement = Kit::AddFadingImage(root, "CorrectLook", {0, 0}, kWordSize, Kit::kGoodPick,
                                               "sprites/main/word_button_good.png", 0.15f, 0.95f);
  button->wrongElement = Kit::AddFadingImage(root, "WrongLook", {0, 0}, kWordSize, Kit::kWrongPick,
                                             "sprites/main/word_button_wrong.png", 0.15f, 0.95f);
  Node* label = Kit::AddCenteredNode(root, "Word", {0, 0}, {kWordSize.x - 40, kWordSize.y - 20});
  button->wordText = Kit::AddPlainLabel(label, "", 50, Kit::kTextOnLight);
  button->onClickAnimation = Kit::AddPulseAnimation(root, 0.92f, 0.16f);
  return button;
}

AnswerSample* AddAnswerRow(Node* parent, int index) {
  // Row 0 is at the top; five rows stand at 260, 130, 0, -130 and -260, centred on the parent.
  Node* root = Kit::AddCenteredNode(parent, "Row" + std::to_string(index),
                                    {0, 260.0f - 130.0f * static_cast<float>(index)}, kRowSize);
  auto* row = root->AddComponent<AnswerSample>();
  // Added before the plate and 24 larger in each direction, so only a border 12 wide shows around
  // it.
  Node* marker = Kit::AddPlainImage(root, "Selected", {0, 0}, {kRowSize.x + 24, kRowSize.y + 24}, Kit::kCardHighlight,
                                    "sprites/main/card_highlight.png");
  marker->SetActive(false);
  row->selectedObject = marker;
  Kit::AddPlainImage(root, "Plate", {0, 0}, kRowSize, Kit::kPanelWhite, Kit::kRoundedSprite);
  row->onCorrectElement =
      Kit::AddFadingImage(root, "Found", {0, 0}, kRowSize, Kit::kUntinted, "sprites/main/card_good.png");
  Node* label = Kit::AddCenteredNode(root, "Answer", {0, 0}, {kRowSize.x - 60, kRowSize.y - 16});
  row->answerText = Kit::AddPlainLabel(label, "", 48, Kit::kTextOnLight);
  // The cover lies over the word until it is found.
  Node* cover = Kit::AddPlainImage(root, "Cover", {0, 0}, kRowSize, Kit::kUntinted, "sprites/main/card_hidden.png");
  // The number is a child of the cover, so it goes away together with it; index 0 reads 1.
  Kit::AddPlainLabel(Kit::AddCenteredNode(cover, "Number", {0, 0}, {120, 90}), std::to_string(index + 1), 52,
                     Kit::kTextOnDark);
  row->onHiddenElement = Kit::MakeFadingElement(cover, 0.2f, 1.0f);
  return row;
}

SelectionResultSample* AddResultMark(Node* parent, int index) {
  // Centres the marks whatever their count: five run from -200 to 200, four from -150 to 150.
  // Dividing by 2.0f matters, as an integer division would shift an even count by half a step.
  const float x = (static_cast<float>(index) - (kAnswerRows - 1) / 2.0f) * 100.0f;
  Node* root = Kit::AddCenteredNode(parent, "Mark" + std::to_string(index), {x, 0}, {84, 84});
  Kit::AddPlainImage(root, "Slot", {0, 0}, {84, 84}, Kit::kResultSlot, "sprites/main/result_slot.png");
  auto* mark = root->AddComponent<SelectionResultSample>();
  mark->isCorrect =
      Kit::AddFadingImage(root, "Correct", {0, 0}, {76, 76}, Kit::kUntinted, "sprites/main/result_good.png");
  mark->isWrong = Kit::AddFadingImage(root, "Wrong", {0, 0}, {76, 76}, Kit::kUntinted, "sprites/main/result_wrong.png");
  return mark;
}

// The panels' streak bar: a slider whose fill follows its value, four step markers above it and
// the multiplier label at its right.
LevelBarContinueModule* AddStreakBar(Node* parent, std::string name, Vector2 offset) {
  Node* root = Kit::AddCenteredNode(parent, std::move(name), offset, {kBarSize.x + 160, 160});
  auto* bar = root->AddComponent<LevelBarContinueModule>();
  bar->barStartColor = Kit::kGoodPick;
  bar->barEndColor = Kit::kWrongPick;

  // Centred at -60 and 760 wide, the track runs from -440 to 320, which leaves the right side free
  // for the multiplier label.
  Node* track = Kit::AddPlainImage(root, "Track", {-60, -30}, kBarSize, Kit::kRingBack, Kit::kRoundedSprite);
  auto* slider = track->AddComponent<Engine::UI::Slider>();
  slider->SetMinValue(0);
  slider->SetMaxValue(1);
  Node* fill = track->AddChild("Fill");
  Engine::UI::RectTransform* fillRect = Engine::UI::RectTransform::Of(fill);
  fillRect->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  auto* fillImage = fill->AddComponent<Engine::UI::Image>();
  fillImage->SetColor(bar->barStartColor);
  fillImage->SetSprite(Kit::kRoundedSprite);
  fillImage->SetRaycastTarget(false);
  // The slider keeps its listener, so the listener refers back to the slider and the fill weakly
  // instead of holding raw pointers.
  const Engine::WeakRef<Engine::UI::RectTransform> fillRef(fillRect);
  const Engine::WeakRef<Engine::UI::Slider> sliderRef(slider);
  // The passed value is ignored in favour of NormalizedValue, so the fill would stay right with
  // another value range. At 0.5 its right anchor sits at half the track.
  slider->AddValueChangedListener([fillRef, sliderRef](float) {
    Engine::UI::RectTransform* rect = fillRef.Get();
    const Engine::UI::Slider* s = sliderRef.Get();
    if (rect != nullptr && s != nullptr) rect->SetAnchorMax({s->NormalizedValue(), 1});
  });
  bar->slider = slider;
  bar->barImage = fillImage;

  // Two overlays per marker, switched separately by showLevel: one for levels already passed, one
  // for the present level.
  struct Marker {
    Engine::WeakRef<Engine::Node> reached;
    Engine::WeakRef<Engine::Node> current;
  };
  // Shared because showLevel outlives this function: the callback's copy of the pointer keeps the
  // list alive, while the nodes in it are held weakly.
  auto markers = std::make_shared<std::vector<Marker>>();
  for (int i = 0; i < kBarMarkers; ++i) {
    // Each marker stands at the end of its quarter of the track: -250, -60, 130 and 320, the last
    // on the track's right end.
    const float x = -60 - kBarSize.x / 2 + kBarSize.x * static_cast<float>(i + 1) / kBarMarkers;
    Node* marker = Kit::AddPlainImage(root, "Step" + std::to_string(i), {x, 30}, {64, 64}, Kit::kCounterPlate,
                                      Kit::kRoundedSprite);
    Node* reached = Kit::AddPlainImage(marker, "Reached", {0, 0}, {64, 64}, kMarkerReached, Kit::kRoundedSprite);
    // Larger than the reached plate and added after it, so it covers that plate; the index label
    // follows both and stays readable.
    Node* current = Kit::AddPlainImage(marker, "Current", {0, 0}, {76, 76}, kMarkerCurrent, Kit::kRoundedSprite);
    Kit::AddPlainLabel(Kit::AddCenteredNode(marker, "Index", {0, 0}, {60, 60}), std::to_string(i + 1), 34,
                       Kit::kTextOnLight);
    reached->SetActive(false);
    current->SetActive(false);
    markers->push_back({reached, current});
  }
  Node* multiplier = Kit::AddCenteredNode(root, "Multiplier", {kBarSize.x / 2 + 30, -30}, {130, 80});
  const Engine::WeakRef<Engine::UI::Text> count(Kit::AddPlainLabel(multiplier, "x1", 52, Kit::kGold));
  const Engine::WeakRef<Fenra::UI::Animation::UIAnimation> pulse(Kit::AddPulseAnimation(multiplier, 1.25f, 0.25f));
  // For level 2, markers 0 and 1 are reached and marker 2, labelled 3, is current. At level 0 only
  // the first marker is lit, as current; from level 4 on all four are reached and none is current.
  bar->showLevel = [markers, count, pulse](int level) {
    for (std::size_t i = 0; i < markers->size(); ++i) {
      const int index = static_cast<int>(i);
      if (Engine::Node* reached = (*markers)[i].reached.Get()) reached->SetActive(index < level);
      if (Engine::Node* current = (*markers)[i].current.Get()) current->SetActive(index == level);
    }
    // Uses the canvas's own multiplier rule, so the panels and the run screen agree on the number.
    if (Engine::UI::Text* label = count.Get()) label->SetText("x" + std::to_string(PlayCanvas::StreakMultiplier(level)));
    if (Fenra::UI::Animation::UIAnimation* animation = pulse.Get()) animation->PlayAsync();
  };
  return bar;
}

// An inactive, dimmed full-screen panel root (catching every press around the panel) with its
// white plate and the title on it; returns the plate.
Node* AddPanel(Node* screen, const char* name, const char* title, Engine::WeakRef<Node>* root) {
  // The cover, not the plate, is handed out as the panel's root, so switching that one node shows
  // or hides the dimming and the content together.
  Node* cover = Kit::AddCoverImage(screen, name, Kit::kPopupDim);
  Node* plate = Kit::AddImage(cover, "Plate", {0, 0}, {940, 1060}, Kit::kPanelWhite, Kit::kRoundedSprite);
  Kit::AddLabelChild(Kit::AddCenteredNode(plate, "Title", {0, 420}, {840, 110}), "Label", title, 60,
                     Kit::kTextOnLight);
  cover->SetActive(false);
  *root = cover;
  return plate;
}

Node* AddCaptionedButton(Node* parent, const char* name, Vector2 offset, Vector2 size, Color face,
                         const char* caption) {
  Node* node = Kit::AddCenteredNode(parent, name, offset, size);
  Kit::MakeCaptionedButton(node, face, caption, 48);
  return node;
}

ContinueModule* AddContinuePanel(Node* screen) {
  // The module sits on the screen node and not on the panel, so deactivating the panel does not
  // deactivate the module.
  auto* module = screen->AddComponent<ContinueModule>();
  Node* plate = AddPanel(screen, "ContinuePanel", "Keep your streak?", &module->parent);
  Kit::AddLabelChild(Kit::AddCenteredNode(plate, "Body", {0, 300}, {840, 120}), "Label",
                     "Watch a video to pick again and keep your streak.", 40, Kit::kBodyText);
  module->levelBarContinueModule = AddStreakBar(plate, "LevelBar", {0, 110});

  Node* watch = AddCaptionedButton(plate, "ContinueButton", {0, -160}, {620, 150}, Kit::kRewardedButton, "Continue");
  // A child of the button, so the icon follows the button's own pulse in addition to having one
  // itself.
  Node* icon = Kit::AddPlainImage(watch, "RewardedIcon", {-240, 0}, {90, 90}, Kit::kUntinted, Kit::kRoundedSprite);
  Kit::AddPlainLabel(Kit::AddCenteredNode(icon, "Play", {0, 0}, {80, 80}), ">", 56, Kit::kRewardedButton);
  module->rewardedIconAnimation = Kit::AddPulseAnimation(icon, 1.3f, 0.4f);
  module->continueButtonAnimation = Kit::AddPulseAnimation(watch, 1.08f, 0.5f);
  OnPress(watch, Engine::WeakRef<ContinueModule>(module), &ContinueModule::OnClickContinue);

  // Declining is wired to OnClickOk here, while in the quit panel the method of that name belongs
  // to the button that quits.
  Node* decline = AddCaptionedButton(plate, "DeclineButton", {0, -360}, {460, 120}, Kit::kSecondaryButton, "No, thanks");
  OnPress(decline, Engine::WeakRef<ContinueModule>(module), &ContinueModule::OnClickOk);
  return module;
}

QuitModule* AddQuitPanel(Node* screen) {
  auto* module = screen->AddComponent<QuitModule>();
  Node* plate = AddPanel(screen, "QuitPanel", "Quit the run?", &module->parent);

  // Takes the same place as LoseTicket below, so the two would overlap if both were active; the
  // module gets them as separate fields and can switch each one.
  Node* loseLevel = Kit::AddCenteredNode(plate, "LoseLevel", {0, 180}, {900, 400});
  Kit::AddLabelChild(Kit::AddCenteredNode(loseLevel, "Body", {0, 120}, {840, 110}), "Label",
                     "You will lose your streak!", 44, Kit::kBodyText);
  // Placed inside LoseLevel rather than on the plate, so hiding that body hides the bar as well.
  module->levelBarContinueModule = AddStreakBar(loseLevel, "LevelBar", {0, -60});
  module->loseLevelObjects = loseLevel;

  Node* loseTicket = Kit::AddCenteredNode(plate, "LoseTicket", {0, 180}, {900, 400});
  Kit::AddPlainImage(loseTicket, "Ticket", {0, -40}, {160, 160}, Kit::kUntinted, "Items/Ticket_Big");
  Kit::AddLabelChild(Kit::AddCenteredNode(loseTicket, "Body", {0, 120}, {840, 110}), "Label",
                     "You will lose your ticket!", 44, Kit::kBodyText);
  module->loseTicketObjects = loseTicket;

  Node* quit = AddCaptionedButton(plate, "QuitButton", {0, -160}, {560, 140}, Kit::kDangerButton, "Quit");
  // The field continueButtonAnimation receives the pulse of the Quit button, not that of Stay.
  module->continueButtonAnimation = Kit::AddPulseAnimation(quit, 1.06f, 0.5f);
  OnPress(quit, Engine::WeakRef<QuitModule>(module), &QuitModule::OnClickOk);
  Node* stay = AddCaptionedButton(plate, "StayButton", {0, -340}, {460, 120}, Kit::kPrimaryButton, "Stay");
  OnPress(stay, Engine::WeakRef<QuitModule>(module), &QuitModule::OnClickCancel);
  return module;
}

}  // namespace

// Meant to run once per screen node, as each call adds another canvas and a full set of parts. A
// null node is reported and gives null, so the caller has to check the result.
PlayCanvas* BuildFastFamePlayCanvas(Node* screen) {
  if (screen == nullptr) return Fenra::Guard::Fail("BuildFastFamePlayCanvas", "the screen node is missing", nullptr);
  auto* canvas = screen->AddComponent<PlayCanvas>();
  Kit::Stretch(screen);
  Kit::AddPlainImage(screen, "Background", {0, 0}, {1080, 1920}, Kit::kUntinted, "sprites/backgrounds/play.png");

  Node* quit = Kit::AddImage(screen, "QuitButton", {-470, 880}, {110, 100}, Kit::kBackButton, Kit::kRoundedSprite);
  Kit::AddPlainLabel(Kit::AddCenteredNode(quit, "Label", {0, 0}, {100, 90}), "X", 60, Kit::kTextOnDark);
  quit->AddComponent<Fenra::UI::Base::Button>();
  OnPress(quit, Engine::WeakRef<PlayCanvas>(canvas), &PlayCanvas::ShowQuitModule);

  Node* multiplier = Kit::AddImage(screen, "Multiplier", {440, 880}, {170, 100}, Kit::kCounterPlate, Kit::kRoundedSprite);
  canvas->multiplierText = Kit::AddPlainLabel(Kit::AddCenteredNode(multiplier, "Text", {0, 0}, {150, 90}), "X1", 56,
                                              Kit::kGold);

  // The blocks are stacked without overlap: the question spans 570 to 810, the marks 455 to 545,
  // the rows -215 to 435 and the words -710 to -410. Making one taller may mean moving its
  // neighbours.
  Node* question = Kit::AddPlainImage(screen, "QuestionPanel", {0, 690}, {1000, 240}, Kit::kPanelWhite,
                                      Kit::kRoundedSprite);
  canvas->questionText =
      Kit::AddPlainLabel(Kit::AddCenteredNode(question, "QuestionText", {0, 0}, {940, 210}), "", 46, Kit::kQuestionText);

  Node* marks = Kit::AddCenteredNode(screen, "SelectionResults", {0, 500}, {520, 90});
  // Mark i belongs to step i, as does row i below, because PlayCanvas looks both up by step index.
  for (int i = 0; i < kAnswerRows; ++i) canvas->selectionResultSamples.emplace_back(AddResultMark(marks, i));

  Node* rows = Kit::AddCenteredNode(screen, "AnswerSamples", {0, 110}, {900, 650});
  for (int i = 0; i < kAnswerRows; ++i) canvas->answerSamples.emplace_back(AddAnswerRow(rows, i));

  Node* words = Kit::AddCenteredNode(screen, "WordButtons", {0, -560}, {700, 300});
  // Fades the words as one group, which NextStep hides and shows around a new deal; the buttons
  // therefore have to be children of this node.
  canvas->wordsElement = Kit::MakeFadingElement(words, 0.2f, 0.9f);
  for (int i = 0; i < kWordButtons; ++i) canvas->wordButtons.emplace_back(AddWordButton(words, i));

  // PlayCanvas treats both modules as optional: without the continue module a wrong pick loses
  // even with a streak, and without the quit module a quit press does nothing.
  canvas->continueModule = AddContinuePanel(screen);
  canvas->quitModule = AddQuitPanel(screen);
  return canvas;
}

}  // namespace Fenra::GameMode::FastFame
