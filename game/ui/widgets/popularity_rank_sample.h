#pragma once

#include "engine/object.h"
#include "game/data/classes.h"
#include "game/data/enums.h"
#include "game/ui/ui_element.h"

namespace Engine {
class Node;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Fenra {

// One rank badge on the popularity ring: the badge, the rank's lowest score and a reached mark.
class PopularityRankSample : public UI::UIElement {
 public:
  // Prefab set-up.
  Engine::WeakRef<Engine::UI::Image> icon;
  Engine::WeakRef<Engine::UI::Text> pointText;
  SpriteSize iconSize = SpriteSize::Small;
  Engine::WeakRef<Engine::Node> isCompleted;

  // The rank shown.
  Classes::RankData rankData;

  // Draws the badge of the rank for a popularity total: its lowest score, its badge, and the
  // reached mark exactly when the total is at least that score.
  void Initialize(const Classes::RankData& rank, int popularityPoint);
};

}  // namespace Fenra
