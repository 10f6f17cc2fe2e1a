/*
 * Builds the promotion controller and the panel in code and hands the panel script the labels,
 * picture, player and body it works with. The script sits on the canvas root and the visible parts
 * under Body, so the body can be hidden without switching off the script's own node. Both are
 * returned so that the caller can reach them without searching for nodes.
 */
#include "game/menus/cross_promo/cross_promo_prefab.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "game/menus/cross_promo/cross_promo_controller.h"
#include "game/menus/cross_promo/cross_promo_script.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"

namespace Fenra::CrossPromo {
namespace {

// Above the menus and popups, below the ads.
constexpr int kSortingOrder = 140;

}  // namespace

CrossPromoParts BuildCrossPromo(Engine::Host& host) {
  CrossPromoParts parts;
  parts.controller = host.CreateNode("CrossPromoController")->AddComponent<CrossPromoController>();

  Engine::Node* root = Prefab::BuildRootCanvas(host, "CrossPromoCanvas", kSortingOrder);
  // Done before the script is added, so the script joins an inactive node while its label, picture
  // and player fields are still unset.
  root->SetActive(false);
  auto* panel = root->AddComponent<CrossPromoScript>();
  parts.panel = panel;

  Engine::Node* body = root->AddChild("Body");
  Prefab::Stretch(body);
  Prefab::AddCoverImage(body, "Dim", Prefab::kPopupDim);
  Engine::Node* card = Prefab::AddImage(body, "Panel", {0, 0}, {960, 1600}, Prefab::kPanelWhite, Prefab::kRoundedSprite);
  // The title, name, frame and button are 100, 90, 1000 and 160 high, 1350 of the card's 1600, so
  // a taller video soon runs into its neighbours.
  panel->titleText = Prefab::AddPlainLabelAt(card, "TitleText", {0, 700}, {860, 100}, "", 64, Prefab::kTextOnLight);
  panel->nameText = Prefab::AddPlainLabelAt(card, "NameText", {0, 590}, {860, 90}, "", 52, Prefab::kBodyText);

  // A portrait video at 9:16, in a dark frame while it has no picture.
  Engine::Node* frame = Prefab::AddPlainImage(card, "VideoFrame", {0, 10}, {580, 1000}, Prefab::kScreenDark);
  Engine::Node* video = frame->AddChild("Video");
  // 558 by 992 is exactly 9:16 and leaves 22 of the frame's width and 8 of its height as the
  // border.
  Prefab::Centered(video, {0, 0}, {558, 992});
  auto* picture = video->AddComponent<Engine::UI::RawImage>();
  picture->SetRaycastTarget(false);
  panel->rawImage = picture;
  panel->videoPlayer = video->AddComponent<Engine::VideoPlayer>();

  Engine::Node* play = Prefab::AddCenteredNode(card, "PlayButton", {0, -650}, {560, 160});
  Prefab::AddButtonFace(play, Prefab::kRewardedButton);
  auto* button = play->AddComponent<UI::Base::Button>();
  panel->buttonPlayText = Prefab::AddButtonCaption(button, "", 72);
  // The listener holds a weak reference, so a click after the panel is gone finds null and does
  // nothing.
  const Engine::WeakRef<CrossPromoScript> target(panel);
  button->AddClickListener([target] {
    if (CrossPromoScript* self = target.Get()) self->ButtonDownload();
  });
  panel->bg = body;
  body->SetActive(false);
  return parts;
}

}  // namespace Fenra::CrossPromo
