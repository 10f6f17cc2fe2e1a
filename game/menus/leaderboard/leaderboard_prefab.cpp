#include "game/menus/leaderboard/leaderboard_prefab.h"

#include "engine/node.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

namespace Fenra {

LeaderboardPageParts BuildLeaderboardPage(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildLeaderboardPage", "the parent is missing", LeaderboardPageParts{});
  Engine::Node* node = parent->AddChild("LeaderboardPage");
  Prefab::Stretch(node);
  auto* page = node->AddComponent<Leaderboard>();
  Engine::Node* content = node->AddChild("Content");
  Prefab::Stretch(content);
  auto* element = content->AddComponent<UI::UIElement>();
  page->leftShow = element;
  page->rightShow = element;
  Engine::Node* header = node->AddChild("Header");
  Prefab::Stretch(header);
  page->headerObject = header;
  content->SetActive(false);
  header->SetActive(false);
  return {page};
}

}  // namespace Fenra
