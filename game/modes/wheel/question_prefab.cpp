/*
 * Builds the question, result and fail screens of a wheel category as node trees. Each screen
 * builder adds its canvas component first, then makes the child nodes and, where the canvas drives
 * them, stores them in its reference fields. The title, question and answer texts start empty,
 * because the play canvas writes them when it is shown. The question screen calls the
 * answer-button builder three times, and each button gets its own looks, label and press pulse. A
 * missing parent or screen node makes a builder return null before anything is created.
 */
#include "game/modes/wheel/question_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/demo_fail_canvas_prefab.h"
#include "game/modes/success_popularity_module.h"
#include "game/modes/success_popularity_module_prefab.h"
#include "game/modes/wheel/fail_canvas.h"
#include "game/modes/wheel/play_canvas.h"
#include "game/modes/wheel/success_canvas.h"
#include "game/modes/wheel/word_button.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

namespace Kit = Fenra::Prefab;
using Engine::Node;
using Engine::Vector2;

// An answer of 26 characters at 48 points takes about 700 pixels; the button leaves a margin.
constexpr Vector2 kAnswerSize{920, 150};
constexpr float kAnswerFont = 48;
// Heights from the screen's centre, top button first. Steps of 200 with buttons 150 high leave 50
// pixels between neighbours. The first button's top edge is at -120 + 75 = -45, clear of the
// question panel's bottom edge at 390 - 150 = 240. The loop in BuildQuestionPlayCanvas reads one
// entry per button, so both must change together.
constexpr float kAnswerOffsets[] = {-120, -320, -520};
// A question of 110 characters sets in two lines of 55 at 40 points across 960 pixels.
constexpr Vector2 kQuestionPanelSize{1000, 300};
// Leaves 20 pixels free at each side of the panel and 30 above and below.
constexpr Vector2 kQuestionLabelSize{960, 240};
constexpr float kQuestionFont = 40;

// A look covering the button, hidden until its state shows it.
Fenra::UI::UIElement* AddLook(Node* button, const char* name, Engine::Color color, const char* sprite) {
  return Kit::AddFadingImage(button, name, {0, 0}, kAnswerSize, color, sprite, 0.15f, 0.95f);
}

}  // namespace

// Adds no press listener: the play canvas binds the buttons itself when its show starts.
WordButton* BuildQuestionWordButton(Engine::Node* parent, const char* name, float offsetY) {
  if (parent == nullptr) return Fenra::Guard::Fail("BuildQuestionWordButton", "the parent is missing", nullptr);
  Node* root = Kit::AddCenteredNode(parent, name, {0, offsetY}, kAnswerSize);
  // The hit area: invisible, the looks draw the button.
  root->AddComponent<Engine::UI::Image>()->SetColor(Kit::kInvisible);
  auto* button = root->AddComponent<WordButton>();
  // The three states are separate elements under one root, so each can be shown or hidden without
  // touching the others.
  button->noneElement = AddLook(root, "NoneLook", Kit::kUntinted, "sprites/main/word_button.png");
  button->correctElement = AddLook(root, "CorrectLook", Kit::kGoodPick, "sprites/main/word_button_good.png");
  button->wrongElement = AddLook(root, "WrongLook", Kit::kWrongPick, "sprites/main/word_button_wrong.png");
  // 860 by 120 pixels, so an answer of about 700 pixels still fits on one line. The label hangs on
  // the root and not on a look, so one text serves all three states.
  Node* label = Kit::AddCenteredNode(root, "Word", {0, 0}, {kAnswerSize.x - 60, kAnswerSize.y - 30});
  button->wordText = Kit::AddPlainLabel(label, "", kAnswerFont, Kit::kTextOnLight);
  // The pulse is put on the root, which carries the looks and the label, so the whole button moves
  // as one.
  button->onClickAnimation = Kit::AddPulseAnimation(root, 0.94f, 0.16f);
  return button;
}

PlayCanvas* BuildQuestionPlayCanvas(Engine::Node* screen) {
  if (screen == nullptr) return Fenra::Guard::Fail("BuildQuestionPlayCanvas", "the screen node is missing", nullptr);
  auto* canvas = screen->AddComponent<PlayCanvas>();
  Kit::AddImage(screen, "Background", {0, 0}, {1080, 1920}, Kit::kUntinted, "sprites/backgrounds/play.png");

  // Leaves the question unanswered, back to the wheel.
  Node* back = Kit::AddImage(screen, "BackButton", {-470, 880}, {110, 100}, Kit::kBackButton, Kit::kRoundedSprite);
  Kit::AddLabelChild(back, "Label", "<", 64, Kit::kTextOnDark);
  // The listener holds the canvas weakly: a press that arrives after the canvas is gone does
  // nothing.
  const Engine::WeakRef<PlayCanvas> self(canvas);
  back->AddComponent<Fenra::UI::Base::Button>()->AddClickListener([self] {
    if (PlayCanvas* question = self.Get()) question->OnClickBack();
  });

  // The category title on its plate.
  Node* title = Kit::AddPlainImage(screen, "TitlePlate", {0, 700}, {760, 130}, Kit::kQuestionFrame, Kit::kRoundedSprite);
  Node* titleLabel = Kit::AddCenteredNode(title, "GroupIDText", {0, 0}, {720, 110});
  canvas->groupIDText = Kit::AddPlainLabel(titleLabel, "", 64, Kit::kTextOnDark);

  Node* question = Kit::AddPlainImage(screen, "QuestionPanel", {0, 390}, kQuestionPanelSize, Kit::kPanelWhite,
                                      Kit::kRoundedSprite);
  Node* questionLabel = Kit::AddCenteredNode(question, "QuestionText", {0, 0}, kQuestionLabelSize);
  canvas->questionText = Kit::AddPlainLabel(questionLabel, "", kQuestionFont, Kit::kQuestionText);

  // As large as the canvas and centred on it, so the button offsets count from the middle of the
  // screen.
  Node* answers = Kit::AddCenteredNode(screen, "WordButtons", {0, 0}, {1080, 1920});
  // wordButtons fills from top to bottom, so its index matches both the node name and the place on
  // screen.
  for (int i = 0; i < 3; ++i) {
    const std::string name = "WordButton" + std::to_string(i);
    canvas->wordButtons.push_back(BuildQuestionWordButton(answers, name.c_str(), kAnswerOffsets[i]));
  }
  return canvas;
}

// The panel goes into a slot of its own, and the canvas keeps the reference because it resets the
// panel at each show.
SuccessCanvas* BuildQuestionSuccessCanvas(Engine::Node* screen) {
  if (screen == nullptr) return Fenra::Guard::Fail("BuildQuestionSuccessCanvas", "the screen node is missing", nullptr);
  auto* canvas = screen->AddComponent<SuccessCanvas>();
  Kit::AddCoverImage(screen, "Background", Kit::kUntinted, "sprites/backgrounds/level_end.png");
  Node* slot = Kit::AddCenteredNode(screen, "PopularityModuleSlot", {0, 200}, {900, 420});
  canvas->popularityModule = BuildSuccessPopularityModule(slot);
  return canvas;
}

FailCanvas* BuildQuestionFailCanvas(Engine::Node* screen) {
  if (screen == nullptr) return Fenra::Guard::Fail("BuildQuestionFailCanvas", "the screen node is missing", nullptr);
  auto* canvas = screen->AddComponent<FailCanvas>();
  Fenra::GameMode::LayOutDemoFailCanvas(screen, canvas);
  return canvas;
}

}  // namespace Fenra::GameMode::ZazirAvEzi
