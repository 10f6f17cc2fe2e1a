/*
 * Assembles the consent panel in code and hands back pointers to its parts. It builds from the
 * outside in: the canvas, the dim, the white panel, then the texts and the button. The script
 * comes last, because it is given the labels and the button's click. The whole tree is returned
 * inactive, and GdprScript activates it if the player's region calls for it.
 */
#include "game/ads/gdpr_script_prefab.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_script.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"

namespace FenraStudio::FenraLibs::Gdpr::Scripts {
namespace {

// Above every screen, popup and overlay of the game.
constexpr int kSortingOrder = 300;
constexpr Engine::Vector2 kPanelSize{940, 1160};

}  // namespace

GdprPanel BuildGdprPanel(Engine::Host& host) {
  namespace Prefab = Fenra::Prefab;
  using Engine::UI::RectTransform;
  GdprPanel parts;
  parts.root = Prefab::BuildRootCanvas(host, "FenraGdpr", kSortingOrder);
  Prefab::AddCoverImage(parts.root, "Dim", Prefab::kPopupDim);

  Engine::Node* panel = parts.root->AddChild("Panel");
  Prefab::Centered(panel, {0, 0}, kPanelSize);
  panel->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kPanelWhite);
  // The header and the description are both 840 wide on a panel of 940, which leaves 100 units for
  // the side margins.
  parts.header = Prefab::AddPanelText(panel, "Header", "", 80, Prefab::kTextOnLight, {0, -100}, {840, 160});
  parts.description =
      Prefab::AddPanelText(panel, "Description", "", 46, Prefab::kBodyText, {0, -470}, {840, 520});

  Engine::Node* accept = panel->AddChild("AcceptButton");
  RectTransform::Of(accept)->AnchorAt(RectTransform::kBottomCenter, {0, 140}, {760, 160});
  Prefab::AddButtonFace(accept, Prefab::kPrimaryButton);
  parts.acceptButton = accept->AddComponent<Fenra::UI::Base::Button>();
  parts.acceptLabel = Prefab::AddButtonCaption(parts.acceptButton, "", 56);

  // Placed on the root because Close destroys the script's own node: the dim and the panel then go
  // with it.
  parts.script = parts.root->AddComponent<GdprScript>();
  parts.script->textHeader = parts.header;
  parts.script->textDescription = parts.description;
  parts.script->textAcceptButton = parts.acceptLabel;
  // The listener holds a weak reference, so a click that arrives after the script is gone does
  // nothing.
  const Engine::WeakRef<GdprScript> script(parts.script);
  parts.acceptButton->ClickEvent().AddListener([script] {
    if (GdprScript* panelScript = script.Get()) panelScript->AcceptAndContinue();
  });
  // Hidden until the lookup answers, so a player outside the listed places does not see it flash
  // up.
  parts.root->SetActive(false);
  return parts;
}

}  // namespace FenraStudio::FenraLibs::Gdpr::Scripts
