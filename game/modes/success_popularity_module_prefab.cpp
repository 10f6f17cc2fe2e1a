/*
 * Builds the points panel's node tree in code and hands its widgets to the component's references,
 * which SuccessPopularityModule uses at run time. The component is added to the root first, so
 * each reference can be set as soon as its widget exists. Glow, captions and plus plate start
 * inactive and wait for the module's animations to bring them up.
 */
#include "game/modes/success_popularity_module_prefab.h"

#include "engine/node.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/text.h"
#include "game/modes/success_popularity_module.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

namespace Fenra::GameMode {
namespace {

namespace Kit = Fenra::Prefab;
using Engine::Node;

// A caption that fades in and out, hidden until the panel shows it.
Fenra::UI::UIElement* AddCaption(Node* parent, const char* name, Engine::Vector2 offset, Engine::Vector2 size,
                                 const char* text, float fontSize, Engine::Color color) {
  Node* node = Kit::AddCenteredNode(parent, name, offset, size);
  Kit::AddLabelChild(node, "Text", text, fontSize, color);
  Fenra::UI::UIElement* element = Kit::MakeFadingElement(node, 0.2f, 0.85f);
  // Switched off only after the label and the fading element are in place; the caller keeps the
  // returned element to show it later.
  node->SetActive(false);
  return element;
}

}  // namespace

SuccessPopularityModule* BuildSuccessPopularityModule(Engine::Node* parent) {
  // Checked before anything is created, so a failed call leaves no nodes behind.
  if (parent == nullptr) return Fenra::Guard::Fail("BuildSuccessPopularityModule", "the parent is missing", nullptr);
  Node* root = Kit::AddCenteredNode(parent, "PopularityModule", {0, 0}, {900, 420});
  auto* module = root->AddComponent<SuccessPopularityModule>();

  // The total: a plate with the popularity icon and the count, a glow behind it and stars above.
  Node* shine = Kit::AddPlainImage(root, "Shine", {0, 60}, {620, 220}, Kit::kGold, Kit::kRoundedSprite);
  // Stays off until PlayShineAnimation switches it on.
  shine->SetActive(false);
  module->shine = shine;
  Node* plate = Kit::AddPlainImage(root, "TotalPlate", {0, 60}, {560, 170}, Kit::kCounterPlate, Kit::kRoundedSprite);
  Kit::AddPlainImage(plate, "Icon", {-190, 0}, {120, 120}, Kit::kUntinted, "Items/PopularityPoint_Big");
  // The count has its own node inside the plate, so the pulse attached to it leaves the plate and
  // icon alone.
  Node* total = Kit::AddCenteredNode(plate, "Total", {60, 0}, {360, 140});
  // The "0" stands only until Initialize writes the wallet's total.
  module->text = Kit::AddLabelChild(total, "Text", "0", 84, Kit::kTextOnDark);
  module->pointChangeAnimation = Kit::AddPulseAnimation(total, 1.15f, 0.2f);
  Node* stars = Kit::AddCenteredNode(root, "StarParticle", {0, 60}, {620, 220});
  auto* emitter = stars->AddComponent<Engine::UI::ParticleEmitter>();
  emitter->SetSprite("Items/Star_Small");
  module->starParticle = emitter;

  // The points on their way: "You earned" and the "+points" plate below the total.
  module->youEarnedTextElement =
      AddCaption(root, "YouEarnedText", {-140, -120}, {420, 90}, "You earned", 52, Kit::kTextOnDark);
  // Built by hand because AddCaption makes a label without a plate. It spans x from 90 to 350,
  // beside "You earned" from -350 to 70, which leaves a gap of 20.
  Node* plus = Kit::AddCenteredNode(root, "PlusPoint", {220, -120}, {260, 100});
  Kit::AddPlainImage(plus, "Plate", {0, 0}, {260, 100}, Kit::kAccentOrange, Kit::kRoundedSprite);
  Node* plusLabel = Kit::AddCenteredNode(plus, "PlusPointText", {0, 0}, {240, 90});
  module->plusPointText = Kit::AddLabelChild(plusLabel, "Text", "+0", 60, Kit::kTextOnDark);
  // The pulse sits on the label's node and the fade below on the outer one, so each step pulses
  // the number alone while showing and hiding take plate and number together.
  module->plusPointChangeAnimation = Kit::AddPulseAnimation(plusLabel, 1.2f, 0.2f);
  module->plusPointElement = Kit::MakeFadingElement(plus, 0.2f, 0.7f);
  plus->SetActive(false);

  // No points: the failed caption in place of both.
  module->failedTextElement =
      AddCaption(root, "FailedText", {0, -120}, {860, 90}, "No points this time", 52, Kit::kWrongPick);
  // The failed caption shares the height -120 with the other two; a run of PlayPointAnimation
  // shows either it or them, so they do not compete for the space.
  return module;
}

}  // namespace Fenra::GameMode
