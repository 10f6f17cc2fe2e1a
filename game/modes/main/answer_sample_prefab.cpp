/*
 * Assembles the node tree of one answer card and stores the parts in the card's reference fields.
 * BuildAnswerSample puts the AnswerSample component on the root, then adds the highlight and the
 * four faces, each through AddFace, which makes the image and gives it its flip animations. Labels
 * go into the card's shared lists as their faces are built, so build order fixes their order
 * there. Highlight and reveal faces are left inactive; the hidden face stays active.
 */
#include "game/modes/main/answer_sample_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/main/answer_sample.h"
#include "game/ui/animation/scale_animation.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::Main {
namespace {

using namespace Fenra::Prefab;
using Engine::Color;
using Engine::Vector2;

constexpr Vector2 kSize{880, 120};

// A label at a horizontal place on the face: width w, left edge x from the face's left.
Engine::UI::Text* AddFaceLabel(Engine::Node* face, const char* name, float x, float w, float fontSize, Color color) {
  // Anchored to the left edge over the face's full height, so only x and w matter: the word label
  // with x 130 and w 560 spans 130 to 690 of the 880 wide face.
  Engine::Node* node = face->AddChild(name);
  Engine::UI::RectTransform::Of(node)->Set({0, 0}, {0, 1}, {0, 0.5f}, {x, 0}, {w, 0});
  return AddPlainLabel(node, "", fontSize, color);
}

// A face that flips in and out on its horizontal scale; a forced show puts it back upright.
Fenra::UI::UIElement* MakeFlipFace(Engine::Node* face) {
  Fenra::UI::Animation::UIAnimation* flipIn = AddScaleAnimation(face, {0, 1, 1}, {1, 1, 1}, 0.15f);
  Fenra::UI::Animation::UIAnimation* flipOut = AddScaleAnimation(face, {1, 1, 1}, {0, 1, 1}, 0.15f);
  // flipOut ends at horizontal scale 0, so a face shown by force after it needs this single step
  // to get its width back.
  auto* upright = face->AddComponent<Fenra::UI::Animation::ScaleAnimation>();
  upright->steps.resize(1);
  upright->steps[0].scale = {1, 1, 1};
  auto* element = face->AddComponent<Fenra::UI::UIElement>();
  element->SetShowAnimations({flipIn});
  element->SetHideAnimations({flipOut});
  element->SetForceShowAnimations({upright});
  return element;
}

struct Face {
  Fenra::UI::UIElement* element;
  Engine::UI::Image* image;
};

Face AddFace(Engine::Node* card, const char* name, Color color, const char* sprite) {
  // The image is read back from the node, so this relies on AddPlainImage having put an Image
  // there.
  Engine::Node* node = AddPlainImage(card, name, {0, 0}, kSize, color, sprite);
  return {MakeFlipFace(node), node->GetComponent<Engine::UI::Image>()};
}

}  // namespace

AnswerSample* BuildAnswerSample(Engine::Node* parent, std::string name) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildAnswerSample", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild(std::move(name));
  Centered(root, {0, 0}, kSize);
  auto* card = root->AddComponent<AnswerSample>();
  card->good = "sprites/main/card_good.png";
  card->perfect = "sprites/main/card_perfect.png";
  card->goodWithRate = "sprites/main/card_good_rate.png";
  card->perfectWithRate = "sprites/main/card_perfect_rate.png";

  // At 904 by 144 the frame reaches 12 units past the 880 by 120 card on each side.
  Engine::Node* selected =
      AddPlainImage(root, "Selected", {0, 0}, {904, 144}, kCardHighlight, "sprites/main/card_highlight.png");
  Fenra::UI::Animation::UIAnimation* pulse = AddPulseAnimation(selected, 1.03f, 0.8f);
  pulse->playLoop = true;
  card->selectedObject = selected;
  card->selectedAnimation = pulse;
  selected->SetActive(false);

  const Face initial = AddFace(root, "InitialFace", kHiddenCard, "sprites/main/card_hidden.png");
  card->initialElement = initial.element;
  // The hidden face's rank label comes first in numberTexts, ahead of the three reveal faces.
  // wordTexts has no entry for the hidden face, so the same index in the two lists means different
  // faces.
  card->numberTexts.push_back(AddFaceLabel(initial.element->GetNode(), "Number", 24, 90, 56, kTextOnDark));

  const Face step1 = AddFace(root, "Step1Face", kUntinted, "");
  const Face step2 = AddFace(root, "Step2Face", kUntinted, "");
  const Face step3 = AddFace(root, "Step3Face", kUntinted, "");
  card->step1Element = step1.element;
  card->step2Element = step2.element;
  card->step3Element = step3.element;
  card->step1Image = step1.image;
  card->step2Image = step2.image;
  card->step3Image = step3.image;
  for (const Face* face : {&step1, &step2, &step3}) {
    Engine::Node* node = face->element->GetNode();
    card->numberTexts.push_back(AddFaceLabel(node, "Number", 24, 90, 56, kTextOnLight));
    card->wordTexts.push_back(AddFaceLabel(node, "Word", 130, 560, 52, kTextOnLight));
    // Switched off last, once the labels are in place; the face's own show has to make it visible.
    node->SetActive(false);
  }
  // The faces with the rate show it at the right end.
  for (const Face* face : {&step1, &step3}) {
    // The label spans 720 to 856, leaving 24 units at the right end, the same margin the rank has
    // at the left. The second face gets no rate label, so rateTexts holds two entries for three
    // reveal faces.
    card->rateTexts.push_back(AddFaceLabel(face->element->GetNode(), "Rate", 720, 136, 56, kTextOnLight));
  }
  return card;
}

}  // namespace Fenra::GameMode::Main
