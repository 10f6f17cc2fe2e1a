#include "game/data/database.h"

#include "engine/node.h"

// The store's sides live beside this file: database_levels.cpp (level progress and the record of a
// played level), database_ranks.cpp (rank and avatar tables, rank rewards, prices) and
// database_leaderboards.cpp (leaderboards and profile).

namespace Fenra::Database {

void Database::OnSingletonAwake() {
  GetNode()->SetDontDestroyOnLoad(true);
  InitializeRankData();
  InitializeAvatarData();
}

}  // namespace Fenra::Database
