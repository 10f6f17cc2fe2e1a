/*
 * Fills one rank badge from a rank record and a point total.
 */
#include "game/ui/widgets/popularity_rank_sample.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/resource_manager.h"

#include <optional>
#include <string>

namespace Fenra {

void PopularityRankSample::Initialize(const Classes::RankData& rank, int popularityPoint) {
  rankData = rank;
  if (Engine::UI::Text* label = pointText.Get()) label->SetText(std::to_string(rank.minScore));
  if (Engine::UI::Image* badge = icon.Get()) {
    badge->GetNode()->SetActive(true);
    if (ResourceManager* resources = ResourceManager::Instance()) {
      // Looked up by size and by the rank's ID as text; when nothing is found, the image keeps the
      // sprite it had.
      const std::optional<std::string> sprite = resources->GetBadgeSprite(iconSize, std::to_string(rank.rankID));
      if (sprite) badge->SetSprite(*sprite);
    }
  }
  // Set both ways, so a badge drawn again for a lower total loses its mark.
  if (Engine::Node* mark = isCompleted.Get()) mark->SetActive(popularityPoint >= rank.minScore);
}

}  // namespace Fenra
