#pragma once

#include "game/data/classes.h"
#include "game/data/enums.h"
#include "game/util/singleton_behaviour.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Fenra::GameMode {
class LevelDataGroup;
}

namespace Fenra::Database {

// The player data store: one long-lived component that answers the questions about the player's
// progress, ranks, avatars and prices. The progress lists are LevelDataGroup components on nodes
// under the store's node; the store finds them and forwards level queries to them.
//
// Single instance: the first store created becomes Instance(); a later one destroys its own node.
class Database : public SingletonBehaviour<Database> {
 public:
  static Database* Instance() { return instance; }

  // Among the LevelDataGroup components on active nodes under (and on) the store's node, in scene
  // order, the first whose gameMode and groupID (exact text) equal the given ones; null if none.
  GameMode::LevelDataGroup* GetLevelDataGroup(::Enums::GameMode::GameMode gameMode, const std::string& groupID) const;

  // The group's next level to play. Null, with an error logged, when no group matches.
  std::shared_ptr<Classes::LevelData> NextLevel(::Enums::GameMode::GameMode gameMode, const std::string& groupID) const;

  // The price of a hint booster from its remote price text: price = the first number, tenPrice =
  // the third; type stays 0. Any other type logs "Consumable Price Not Found" and gives all 0; so
  // does a price text that does not read as three integers (with its own error line).
  Classes::ItemPrice GetConsumablePrice(ItemType type) const;

  // A price text: exactly three decimal 32-bit integers separated by "," (white space around each
  // allowed). Price and tenPrice are the first and third; none when the text is of another form.
  static std::optional<Classes::ItemPrice> ParseConsumablePrice(std::string_view text);

 protected:
  // The registered instance's start-up: its node survives scene loads.
  void OnSingletonAwake() override;
};

}  // namespace Fenra::Database
