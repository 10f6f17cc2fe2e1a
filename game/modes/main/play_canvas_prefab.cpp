/*
 * Builds the node tree of the Main play screen in code and hands its pieces to the PlayCanvas
 * component it adds to the parent. BuildMainPlayCanvas works from the background up to the
 * overlays, so the order of the calls is also the stacking order. The score counter and the
 * booster panel have to exist before the two animations that receive them at the end. BoosterOrder
 * supplies the left-to-right order of the booster buttons, from a table or a built-in list. The
 * caller gets back the canvas and the container nodes for cards, words and boosters.
 */
#include "game/modes/main/play_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/ui/rect_transform.h"
#include "game/modes/hint_button.h"
#include "game/modes/hint_button_prefab.h"
#include "game/modes/main/answer_sample.h"
#include "game/modes/main/answer_sample_prefab.h"
#include "game/modes/main/double_point_module.h"
#include "game/modes/main/double_point_module_prefab.h"
#include "game/modes/main/extra_move_hint_animation.h"
#include "game/modes/main/extra_move_hint_animation_prefab.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/main/point_animation.h"
#include "game/modes/main/point_animation_prefab.h"
#include "game/modes/main/selection_result_sample.h"
#include "game/modes/main/selection_result_sample_prefab.h"
#include "game/modes/main/word_button.h"
#include "game/modes/main/word_button_prefab.h"
#include "game/ui/animation/scale_animation.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/item_module.h"

#include <string>

namespace Fenra::GameMode::Main {
namespace {

namespace Kit = Fenra::Prefab;
using Engine::Node;
using Engine::Vector2;

// Sets the number of answer cards and also of result bubbles. The start offsets in both loops
// (312.5 and -225) centre exactly six, so they have to change along with it.
constexpr int kCards = 6;
// Eight buttons make four rows of two, and at 135 per row they fill the 540 height of their
// container. Another count needs a new first-row offset.
constexpr int kWordButtons = 8;
constexpr Vector2 kQuestionPanel{0, 720};
// The four coloured frames use this size too, so they cover the panel exactly.
constexpr Vector2 kQuestionSize{1000, 220};

// The race cue: pops in, holds and shrinks away again.
Fenra::UI::Animation::UIAnimation* AddRaceCue(Node* parent) {
  // The second, third and fourth steps take 0.25, 0.8 and 0.25, together 1.3. The third repeats
  // full scale, which is what makes the cue hold between growing and shrinking.
  Node* node = Kit::AddPlainImage(parent, "RaceCue", {0, 300}, {700, 180}, Kit::kRaceCue);
  auto* cue = node->AddComponent<Fenra::UI::Animation::ScaleAnimation>();
  cue->steps.resize(4);
  cue->steps[0].scale = {0, 0, 1};
  cue->steps[1].scale = {1, 1, 1};
  cue->steps[1].time = 0.25f;
  cue->steps[1].ease = Engine::Tweening::Ease::OutBack;
  cue->steps[2].scale = {1, 1, 1};
  cue->steps[2].time = 0.8f;
  cue->steps[3].scale = {0, 0, 1};
  cue->steps[3].time = 0.25f;
  // The node rests at scale 0, so the cue can't be seen until its animation is played.
  Engine::UI::RectTransform::Of(node)->SetLocalScale({0, 0, 0});
  return cue;
}

}  // namespace

// Falls back to the built-in order when there is no resource store, when the table can't be used,
// or when no entry in it is valid. Only the unusable table is logged.
std::vector<ItemType> BoosterOrder() {
  const std::vector<ItemType> fallback = {ItemType::Hint_Remove, ItemType::Hint_Double_Point,
                                          ItemType::Hint_Extra_Move, ItemType::Hint_Fifty_Fifty};
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) return fallback;
  const std::optional<nlohmann::ordered_json> table = store->LoadJson("tables/boosters.json");
  // The tests build on one another: contains is asked only of an object, and the key is read only
  // once it is known to exist, because reading a missing key from a constant JSON value is
  // undefined.
  if (!table || !table->is_object() || !table->contains("boosters") || !(*table)["boosters"].is_array()) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "BuildMainPlayCanvas",
                           "the booster table is missing or unreadable; the built-in order is used");
    return fallback;
  }
  std::vector<ItemType> order;
  for (const auto& entry : (*table)["boosters"]) {
    // A malformed entry is skipped and the rest of the table still counts. The others keep their
    // listed order and any repeats, and each becomes one button in the panel.
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_number_integer()) continue;
    order.push_back(static_cast<ItemType>(entry["type"].get<int>()));
  }
  return order.empty() ? fallback : order;
}

// The canvas goes onto the parent itself, which becomes the root of the screen and is stretched.
// With a null parent the error is logged and the parts are returned unfilled, so the caller has to
// check the canvas before using it.
MainPlayCanvasParts BuildMainPlayCanvas(Node* parent) {
  MainPlayCanvasParts parts;
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildMainPlayCanvas", "there is no parent");
    return parts;
  }
  auto* canvas = parent->AddComponent<PlayCanvas>();
  parts.canvas = canvas;
  Kit::Stretch(parent);

  Kit::AddImage(parent, "Background", {0, 0}, {1080, 1920}, Kit::kUntinted, "sprites/backgrounds/play.png");

  // Top bar: popularity, score, double-point mark.
  Node* popularity = Kit::AddCenteredNode(parent, "PopularityPointModule", {-285, 880}, {260, 90});
  Node* popularityIcon =
      Kit::AddImage(popularity, "Icon", {-85, 0}, {80, 80}, Kit::kUntinted, "Items/PopularityPoint_Small");
  auto* popularityModule = popularity->AddComponent<Fenra::ItemModule>();
  popularityModule->type = ItemType::PopularityPoint;
  popularityModule->icon = Engine::UI::RectTransform::Of(popularityIcon);
  Node* popularityLabel = Kit::AddCenteredNode(popularity, "Count", {40, 0}, {160, 80});
  popularityModule->countText = Kit::AddLabelChild(popularityLabel, "Text", "0", 44, Kit::kTextOnDark);
  canvas->popularityPointModule = popularityModule;

  Node* score = Kit::AddCenteredNode(parent, "Score", {0, 880}, {300, 100});
  // The text is only a starting value; PlayCanvas::SetPoint overwrites it with the real score.
  canvas->pointText = Kit::AddLabelChild(score, "PointText", "10", 64, Kit::kTextOnDark);
  canvas->pointTextScaleAnimation = Kit::AddPulseAnimation(score, 1.2f, 0.3f);

  canvas->doublePointIcon = Kit::AddFadingImage(parent, "DoublePointIcon", {230, 880}, {80, 80}, Kit::kDoublePointMark);

  // Leaves the level without a result.
  Node* back =
      Kit::AddImage(parent, "BackButton", {-470, 880}, {110, 100}, Kit::kBackButton, Kit::kRoundedSprite);
  Kit::AddLabelChild(back, "Label", "<", 64, Kit::kTextOnDark);
  // The click listener keeps a weak reference, so a click after the canvas has gone does nothing.
  const Engine::WeakRef<PlayCanvas> self(canvas);
  back->AddComponent<Fenra::UI::Base::Button>()->AddClickListener([self] {
    if (PlayCanvas* screen = self.Get()) screen->OnClickBack();
  });

  Node* counterSlot = Kit::AddCenteredNode(parent, "DoublePointModuleSlot", {0, 800}, {360, 80});
  // Kept in a local as well, because the point animation built last is given this same counter.
  DoublePointModule* counter = BuildDoublePointModule(counterSlot);
  canvas->doublePointModule = counter;

  // Question panel, frames and banners.
  Node* question = Kit::AddImage(parent, "QuestionPanel", kQuestionPanel, kQuestionSize, Kit::kPanelWhite);
  // The blue frame shows from the start; the others come in over it.
  canvas->blueFrame =
      Kit::MakeFadingElement(Kit::AddPlainImage(question, "BlueFrame", {0, 0}, kQuestionSize, Kit::kQuestionFrame));
  canvas->redFrame = Kit::AddFadingImage(question, "RedFrame", {0, 0}, kQuestionSize, Kit::kWrongBanner);
  canvas->greenFrame = Kit::AddFadingImage(question, "GreenFrame", {0, 0}, kQuestionSize, Kit::kGoodBanner);
  canvas->goldFrame = Kit::AddFadingImage(question, "GoldFrame", {0, 0}, kQuestionSize, Kit::kPerfectBanner);
  Node* questionLabel = Kit::AddCenteredNode(question, "Question", {0, 0}, {940, 190});
  canvas->questionText = Kit::AddLabelChild(questionLabel, "QuestionText", "", 46, Kit::kQuestionText);

  // Result bubbles, one per move.
  Node* bubbles = Kit::AddCenteredNode(parent, "SelectionResults", {0, 565}, {600, 80});
  // Bubble i belongs to pick i: UseHintExtraMove finds its target by the pick's index. The centres
  // run from -225 to 225 in steps of 90, symmetric about the middle.
  for (int i = 0; i < kCards; ++i) {
    Node* slot = Kit::AddCenteredNode(bubbles, "Bubble" + std::to_string(i),
                                      {-225.0f + 90.0f * static_cast<float>(i), 0}, {76, 76});
    canvas->selectionResultSamples.emplace_back(BuildSelectionResultSample(slot));
  }

  // Answer cards, best first from the top.
  parts.answerSamples = Kit::AddCenteredNode(parent, "AnswerSamples", {0, 150}, {880, 760});
  // Centres go down from 312.5 to -312.5 in steps of 125, which leaves a gap of 5 between cards
  // 120 high.
  for (int i = 0; i < kCards; ++i) {
    Node* slot = Kit::AddCenteredNode(parts.answerSamples, "Card" + std::to_string(i),
                                      {0, 312.5f - 125.0f * static_cast<float>(i)}, {880, 120});
    canvas->answerSamples.emplace_back(BuildAnswerSample(slot));
  }

  // Word buttons, two per row, in reading order.
  parts.wordButtons = Kit::AddCenteredNode(parent, "WordButtons", {0, -490}, {680, 540});
  // The column comes from the parity of i and the row from the integer division i / 2. Button 5 is
  // in the right column (170) of the third row, at 202.5 - 270 = -67.5. The order matters beyond
  // layout: GetWrongWordButton returns the first match in this list.
  for (int i = 0; i < kWordButtons; ++i) {
    const float x = i % 2 == 0 ? -170.0f : 170.0f;
    const float y = 202.5f - 135.0f * static_cast<float>(i / 2);
    Node* slot = Kit::AddCenteredNode(parts.wordButtons, "Word" + std::to_string(i), {x, y}, {320, 130});
    canvas->wordButtons.emplace_back(BuildWordButton(slot));
  }

  // Result banners over the question panel.
  canvas->goodChoiceElement = Kit::AddFadingImage(parent, "GoodChoice", {0, 600}, {600, 130}, Kit::kGoodBanner);
  canvas->perfectChoiceElement =
      Kit::AddFadingImage(parent, "PerfectChoice", {0, 600}, {600, 130}, Kit::kPerfectBanner);
  canvas->wrongChoiceElement = Kit::AddFadingImage(parent, "WrongChoice", {0, 600}, {600, 130}, Kit::kWrongBanner);

  // Booster panel.
  parts.hintsGroup = Kit::AddCenteredNode(parent, "HintsGroup", {0, -860}, {1000, 200});
  canvas->hintsGroup = Kit::MakeFadingElement(parts.hintsGroup);
  const std::vector<ItemType> order = BoosterOrder();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const float spacing = 250.0f;
    // Centres the row for any number of boosters. Four stand at -375, -125, 125 and 375, three at
    // -250, 0 and 250. The size is converted to float before 1 is subtracted, so the arithmetic is
    // signed.
    const float x = (static_cast<float>(i) - (static_cast<float>(order.size()) - 1.0f) / 2.0f) * spacing;
    Node* slot = Kit::AddCenteredNode(parts.hintsGroup, "Hint" + std::to_string(i), {x, 0}, {220, 220});
    // Shrinks the 220 slot to 187, which leaves 63 between neighbours at a spacing of 250.
    Engine::UI::RectTransform::Of(slot)->SetLocalScale({0.85f, 0.85f, 1});
    canvas->hintButtons.emplace_back(BuildHintButton(slot, order[i]));
  }

  // Overlays, top-most last.
  Node* mask = Kit::AddImage(parent, "BlackMask", {0, 0}, {1080, 1920}, Kit::kInputMask);
  canvas->blackMask = Kit::MakeFadingElement(mask, 0.1f, 1.0f);
  // The mask spans the whole screen area, so it starts inactive and covers nothing until it is
  // shown.
  mask->SetActive(false);

  canvas->doublePointUse = Kit::AddFadingImage(parent, "DoublePointUse", {0, 0}, {1080, 1920}, Kit::kDoublePointFlash);
  canvas->rivaZezEruverezurShowAnimation = AddRaceCue(parent);
  // Takes the booster panel as its second node, so the panel must be built by now. Being added
  // after the mask, this and the other overlays lie above it.
  canvas->extraMoveHintAnimation = BuildExtraMoveHintAnimation(parent, parts.hintsGroup);
  canvas->pointAnimation = BuildPointAnimation(parent, counter);
  return parts;
}

}  // namespace Fenra::GameMode::Main
