#include "game/modes/main/play_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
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
#include "game/ui/prefab/widget_prefab_kit.h"
#include "game/modes/main/word_button.h"
#include "game/modes/main/word_button_prefab.h"
#include "game/ui/widgets/item_module.h"
#include "game/ui/prefab/popup_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/animation/scale_animation.h"
#include "game/ui/ui_element.h"

#include <string>

namespace Fenra::GameMode::Main {
namespace {

namespace Kit = WidgetPrefabKit;
using Engine::Color;
using Engine::Node;
using Engine::Vector2;

constexpr int kCards = 6;
constexpr int kWordButtons = 8;
constexpr Vector2 kQuestionPanel{0, 720};
constexpr Vector2 kQuestionSize{1000, 220};

Node* AddSlot(Node* parent, std::string name, Vector2 offset, Vector2 size) {
  Node* node = parent->AddChild(std::move(name));
  Kit::Centered(node, offset, size);
  return node;
}

// A full-size frame or banner image that fades in and out; starts hidden unless `shown`.
Fenra::UI::UIElement* AddLook(Node* parent, std::string name, Vector2 offset, Vector2 size, Color color, bool shown) {
  Node* node = Kit::AddImage(parent, std::move(name), offset, size, color);
  if (auto* image = node->GetComponent<Engine::UI::Image>()) image->SetRaycastTarget(false);
  Fenra::UI::UIElement* element = Kit::MakeFadingElement(node);
  node->SetActive(shown);
  return element;
}

// The race cue: pops in, holds and shrinks away again.
Fenra::UI::Animation::UIAnimation* AddRaceCue(Node* parent) {
  Node* node = Kit::AddImage(parent, "RaceCue", {0, 300}, {700, 180}, {0.95f, 0.55f, 0.1f, 1});
  if (auto* image = node->GetComponent<Engine::UI::Image>()) image->SetRaycastTarget(false);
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
  Engine::UI::RectTransform::Of(node)->SetLocalScale({0, 0, 0});
  return cue;
}

}  // namespace

std::vector<ItemType> BoosterOrder() {
  const std::vector<ItemType> fallback = {ItemType::Hint_Remove, ItemType::Hint_Double_Point,
                                          ItemType::Hint_Extra_Move, ItemType::Hint_Fifty_Fifty};
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) return fallback;
  const std::optional<nlohmann::ordered_json> table = store->LoadJson("tables/boosters.json");
  if (!table || !table->is_object() || !table->contains("boosters") || !(*table)["boosters"].is_array()) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "BuildMainPlayCanvas",
                           "the booster table is missing or unreadable; the built-in order is used");
    return fallback;
  }
  std::vector<ItemType> order;
  for (const auto& entry : (*table)["boosters"]) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_number_integer()) continue;
    order.push_back(static_cast<ItemType>(entry["type"].get<int>()));
  }
  return order.empty() ? fallback : order;
}

PlayCanvas* BuildMainPlayCanvas(Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildMainPlayCanvas", "there is no parent");
    return nullptr;
  }
  auto* canvas = parent->AddComponent<PlayCanvas>();
  Kit::Stretch(parent);
  const Color white{1, 1, 1, 1};
  const Color ink{0.12f, 0.12f, 0.2f, 1};

  Kit::AddImage(parent, "Background", {0, 0}, {1080, 1920}, white, "sprites/backgrounds/play.png");

  // Top bar: popularity, score, double-point mark.
  Node* popularity = AddSlot(parent, "PopularityPointModule", {-285, 880}, {260, 90});
  Node* popularityIcon = Kit::AddImage(popularity, "Icon", {-85, 0}, {80, 80}, white, "Items/PopularityPoint_Small");
  auto* popularityModule = popularity->AddComponent<Fenra::ItemModule>();
  popularityModule->type = ItemType::PopularityPoint;
  popularityModule->icon = Engine::UI::RectTransform::Of(popularityIcon);
  Node* popularityLabel = AddSlot(popularity, "Count", {40, 0}, {160, 80});
  popularityModule->countText = Kit::AddLabel(popularityLabel, "Text", "0", 44, white);
  canvas->popularityPointModule = popularityModule;

  Node* score = AddSlot(parent, "Score", {0, 880}, {300, 100});
  canvas->pointText = Kit::AddLabel(score, "PointText", "10", 64, white);
  canvas->pointTextScaleAnimation = Kit::AddPulseAnimation(score, 1.2f, 0.3f);

  Node* icon = Kit::AddImage(parent, "DoublePointIcon", {230, 880}, {80, 80}, {1, 0.85f, 0.1f, 1});
  if (auto* image = icon->GetComponent<Engine::UI::Image>()) image->SetRaycastTarget(false);
  canvas->doublePointIcon = Kit::MakeFadingElement(icon);
  icon->SetActive(false);

  // Leaves the level without a result.
  Node* back = Kit::AddImage(parent, "BackButton", {-470, 880}, {110, 100}, {0.3f, 0.34f, 0.52f, 1},
                             Fenra::ScreenPrefab::kRoundedSprite);
  Kit::AddLabel(back, "Label", "<", 64, white);
  const Engine::WeakRef<PlayCanvas> self(canvas);
  back->AddComponent<Fenra::UI::Base::Button>()->AddClickListener([self] {
    if (PlayCanvas* screen = self.Get()) screen->OnClickBack();
  });

  Node* counterSlot = AddSlot(parent, "DoublePointModuleSlot", {0, 800}, {360, 80});
  DoublePointModule* counter = BuildDoublePointModule(counterSlot);
  canvas->doublePointModule = counter;

  // Question panel, frames and banners.
  Node* question = Kit::AddImage(parent, "QuestionPanel", kQuestionPanel, kQuestionSize, white);
  canvas->blueFrame = AddLook(question, "BlueFrame", {0, 0}, kQuestionSize, {0.2f, 0.45f, 0.95f, 1}, true);
  canvas->redFrame = AddLook(question, "RedFrame", {0, 0}, kQuestionSize, {0.9f, 0.2f, 0.2f, 1}, false);
  canvas->greenFrame = AddLook(question, "GreenFrame", {0, 0}, kQuestionSize, {0.2f, 0.8f, 0.35f, 1}, false);
  canvas->goldFrame = AddLook(question, "GoldFrame", {0, 0}, kQuestionSize, {0.95f, 0.75f, 0.15f, 1}, false);
  Node* questionLabel = AddSlot(question, "Question", {0, 0}, {940, 190});
  canvas->questionText = Kit::AddLabel(questionLabel, "QuestionText", "", 46, ink);

  // Result bubbles, one per move.
  Node* bubbles = AddSlot(parent, "SelectionResults", {0, 565}, {600, 80});
  for (int i = 0; i < kCards; ++i) {
    Node* slot = AddSlot(bubbles, "Bubble" + std::to_string(i), {-225.0f + 90.0f * static_cast<float>(i), 0}, {76, 76});
    canvas->selectionResultSamples.emplace_back(BuildSelectionResultSample(slot));
  }

  // Answer cards, best first from the top.
  Node* cards = AddSlot(parent, "AnswerSamples", {0, 150}, {880, 760});
  for (int i = 0; i < kCards; ++i) {
    Node* slot = AddSlot(cards, "Card" + std::to_string(i), {0, 312.5f - 125.0f * static_cast<float>(i)}, {880, 120});
    canvas->answerSamples.emplace_back(BuildAnswerSample(slot));
  }

  // Word buttons, two per row, in reading order.
  Node* words = AddSlot(parent, "WordButtons", {0, -490}, {680, 540});
  for (int i = 0; i < kWordButtons; ++i) {
    const float x = i % 2 == 0 ? -170.0f : 170.0f;
    const float y = 202.5f - 135.0f * static_cast<float>(i / 2);
    Node* slot = AddSlot(words, "Word" + std::to_string(i), {x, y}, {320, 130});
    canvas->wordButtons.emplace_back(BuildWordButton(slot));
  }

  // Result banners over the question panel.
  canvas->goodChoiceElement = AddLook(parent, "GoodChoice", {0, 600}, {600, 130}, {0.2f, 0.8f, 0.35f, 1}, false);
  canvas->perfectChoiceElement =
      AddLook(parent, "PerfectChoice", {0, 600}, {600, 130}, {0.95f, 0.75f, 0.15f, 1}, false);
  canvas->wrongChoiceElement = AddLook(parent, "WrongChoice", {0, 600}, {600, 130}, {0.9f, 0.2f, 0.2f, 1}, false);

  // Booster panel.
  Node* bar = AddSlot(parent, "HintsGroup", {0, -860}, {1000, 200});
  canvas->hintsGroup = Kit::MakeFadingElement(bar);
  const std::vector<ItemType> order = BoosterOrder();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const float spacing = 250.0f;
    const float x = (static_cast<float>(i) - (static_cast<float>(order.size()) - 1.0f) / 2.0f) * spacing;
    Node* slot = AddSlot(bar, "Hint" + std::to_string(i), {x, 0}, {220, 220});
    Engine::UI::RectTransform::Of(slot)->SetLocalScale({0.85f, 0.85f, 1});
    canvas->hintButtons.emplace_back(BuildHintButton(slot, order[i]));
  }

  // Overlays, top-most last.
  Node* mask = Kit::AddImage(parent, "BlackMask", {0, 0}, {1080, 1920}, {0, 0, 0, 0.01f});
  canvas->blackMask = Kit::MakeFadingElement(mask, 0.1f, 1.0f);
  mask->SetActive(false);

  canvas->doublePointUse = AddLook(parent, "DoublePointUse", {0, 0}, {1080, 1920}, {1, 0.9f, 0.3f, 0.35f}, false);
  canvas->rivaZezEruverezurShowAnimation = AddRaceCue(parent);
  canvas->extraMoveHintAnimation = BuildExtraMoveHintAnimation(parent, bar);
  canvas->pointAnimation = BuildPointAnimation(parent, counter);
  return canvas;
}

}  // namespace Fenra::GameMode::Main
