/*
 * Runs the leaderboard page, from its slide in and out to the loading of the board behind each
 * tab. Enabling the page wires the tab menu and picks the Current tab; after that the menu's
 * callbacks start HideTab for the old board and ShowTab for the new one as separate tasks. The two
 * meet in hidingTabs_, which ShowTab waits on before it reveals rows, and canClick keeps further
 * presses off meanwhile. InitSamples reads the records and either FillSamples writes them into the
 * rows or FailToLoad reports the failure. titledTab_ remembers the shown tab so that a language
 * change can redo the title.
 */
#include "game/menus/leaderboard/leaderboard.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/menus/leaderboard/leaderboard_rules.h"
#include "game/menus/leaderboard/leaderboard_tap_menu.h"
#include "game/menus/leaderboard/leaderboard_user_sample.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace Fenra {
namespace {

using Records = std::vector<Classes::LeaderboardRecord>;
namespace Items = Extensions::Database::ExtensionMethods;

// The rank holding the player's popularity, or null (no store, or an empty table).
const Classes::RankData* PlayerRank() {
  const Database::Database* store = Database::Database::Instance();
  return store != nullptr ? store->GetRankData(Items::Count(ItemType::PopularityPoint), 0) : nullptr;
}

std::string Translated(const std::string& text) {
  if (const LocalizationManager* localization = LocalizationManager::Instance()) {
    return localization->GetTranslatedText(text);
  }
  // Without a localization manager the key itself is shown, so the title isn't left blank.
  return text;
}

// The player's account id, which names the player's entries in a listing; empty without one.
std::string OwnOwnerID() {
  const Database::GameServerManager* server = Database::GameServerManager::Instance();
  if (server == nullptr || !server->Account().has_value()) return {};
  return server->Account()->userId;
}

int AvatarCount() {
  const Database::Database* store = Database::Database::Instance();
  // An empty avatar list is treated like a missing store: the default count takes over in both
  // cases.
  if (store == nullptr || store->avatarDatas.empty()) return Database::GameServerManager::DefaultAvatarCount;
  return static_cast<int>(store->avatarDatas.size());
}

// Puts back what a tab change holds while a board loads (tab presses and the loading indicator)
// when the change ends by an exception; a change that ends normally puts them back itself.
class RestoreOnThrow {
 public:
  // Remembers how many exceptions were already in flight, so the destructor can tell a new one
  // from one that was there before.
  RestoreOnThrow(Engine::WeakRef<LeaderboardTapMenu> menu, Engine::WeakRef<UI::UIElement> loading)
      : menu_(std::move(menu)), loading_(std::move(loading)), exceptions_(std::uncaught_exceptions()) {}
  RestoreOnThrow(const RestoreOnThrow&) = delete;
  RestoreOnThrow& operator=(const RestoreOnThrow&) = delete;
  ~RestoreOnThrow() {
    // A count above the remembered one means this scope is being left by an exception. Built at 0
    // and destroyed at 1, it restores; built at 1 during another unwinding and destroyed at 1, it
    // does nothing.
    if (std::uncaught_exceptions() <= exceptions_) return;
    if (LeaderboardTapMenu* menu = menu_.Get()) menu->canClick = true;
    if (UI::UIElement* loading = loading_.Get()) loading->SetActive(false);
  }

 private:
  Engine::WeakRef<LeaderboardTapMenu> menu_;
  Engine::WeakRef<UI::UIElement> loading_;
  int exceptions_;
};

// Shows or hides the element when it is there, and waits for it.
Engine::Task<void> ShowOrHide(Engine::WeakRef<UI::UIElement> element, bool show) {
  if (UI::UIElement* target = element.Get()) {
    Engine::Task<void> played = target->ShowHide(show, false);
    co_await played;
  }
}

}  // namespace

void Leaderboard::SetPageActive(bool active) {
  if (Engine::Node* node = GetNode()) node->SetActive(active);
}

Engine::Task<void> Leaderboard::Show(bool isLeft) {
  // Activating the page selects the Current tab and fetches its board (OnEnable).
  SetPageActive(true);
  // Must follow the activation, because OnEnable clears the flag.
  isActive = true;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  if (Engine::Node* header = headerObject.Get()) header->SetActive(true);
  const Engine::WeakRef<UI::UIElement> side = isLeft ? leftShow : rightShow;
  if (UI::UIElement* element = side.Get()) co_await element->Show();
}

Engine::Task<void> Leaderboard::Hide(bool isLeft) {
  const Engine::WeakRef<Leaderboard> self(this);
  const Engine::WeakRef<UI::UIElement> side = isLeft ? leftShow : rightShow;
  if (UI::UIElement* element = side.Get()) co_await element->Hide();
  // The page can be destroyed while its element slides out; from here on its fields are touched
  // only if it still exists. The page is switched off after the slide, so the movement can be
  // seen.
  if (!self) co_return;
  isActive = false;
  if (Engine::Node* header = headerObject.Get()) header->SetActive(false);
  SetPageActive(false);
}

Engine::Task<void> Leaderboard::ForceShow() {
  SetPageActive(true);
  // Unlike Show, this leaves the page marked as not active, plays no sound and doesn't touch the
  // header. It has no side to choose and uses the left element.
  isActive = false;
  if (UI::UIElement* element = leftShow.Get()) co_await element->ForceShow();
}

Engine::Task<void> Leaderboard::ForceHide() {
  const Engine::WeakRef<Leaderboard> self(this);
  // Cleared before the wait, where Hide clears it only after the slide has played.
  isActive = false;
  if (UI::UIElement* element = leftShow.Get()) co_await element->ForceHide();
  if (!self) co_return;
  SetPageActive(false);
}

void Leaderboard::OnEnable() {
  isActive = false;
  const Engine::WeakRef<Leaderboard> titled(this);
  // The title is translated when it is set, so a language change has to set it again. titledTab_
  // is empty until a first title was set, and the event then does nothing.
  languageChanged_ = PrefsHelper::onSelectedLanguageChanged.Subscribe([titled] {
    Leaderboard* board = titled.Get();
    if (board != nullptr && board->titledTab_.has_value()) board->ShowBoardTitle(*board->titledTab_);
  });
  LeaderboardTapMenu* menu = leaderboardTapMenu.Get();
  if (menu == nullptr) {
    Guard::Fail("Leaderboard.OnEnable", "the tab menu is missing; no board is loaded");
  } else {
    // Each visit starts with presses on, whatever the last tab change left behind.
    menu->canClick = true;
    const Engine::WeakRef<Leaderboard> self(this);
    menu->onShowTab = [self](LeaderboardTab tab) {
      if (Leaderboard* page = self.Get()) page->OnShowTab(tab);
    };
    menu->onHideTab = [self] {
      if (Leaderboard* page = self.Get()) page->OnHideTab();
    };
    // Comes after both callbacks are set, since the first board is loaded through them.
    menu->OnClickCurrentRank();
  }
  const Classes::RankData* rank = PlayerRank();
  const ResourceManager* resources = ResourceManager::Instance();
  // Without a rank, a resource manager or a badge sprite the images keep the sprite they have.
  // ShowBoardTitle only shows or hides them, so this is the one place that picks their picture.
  if (rank == nullptr || resources == nullptr) return;
  const std::optional<std::string> badge = resources->GetBadgeSprite(SpriteSize::Mini, std::to_string(rank->rankID));
  if (!badge) return;
  for (const Engine::WeakRef<Engine::UI::Image>& image : badgeImages) {
    if (Engine::UI::Image* target = image.Get()) target->SetSprite(*badge);
  }
}

// A disabled page no longer follows language changes; OnEnable subscribes again and sets the title
// anew.
void Leaderboard::OnDisable() { languageChanged_.Reset(); }

void Leaderboard::OnHideTab() { StartTask(HideTab()); }

void Leaderboard::OnShowTab(LeaderboardTab tab) { StartTask(ShowTab(tab)); }

Engine::Task<void> Leaderboard::HideTab() {
  // Presses stay off from the very start: a board that loads faster than the rows hide must not
  // find them switched off again after it switched them on.
  if (LeaderboardTapMenu* menu = leaderboardTapMenu.Get()) menu->canClick = false;
  // Started but not awaited, so the title leaves while the rows are hiding.
  if (UI::UIElement* title = selectedGroupElement.Get()) StartTask(title->Hide());
  // A counter and not a flag, because hides may overlap: with two running it goes 2, 1, 0, and the
  // first to finish doesn't release ShowTab too early.
  ++hidingTabs_;
  try {
    Engine::Task<void> rowsHidden = ShowOrHide(samplesElement, false);
    co_await rowsHidden;
    Engine::Task<void> loadingShown = ShowOrHide(loadingElement, true);
    co_await loadingShown;
  } catch (...) {
    // Without this a failed hide would leave the count above zero and each later ShowTab would
    // wait for ever.
    --hidingTabs_;
    throw;
  }
  --hidingTabs_;
}

void Leaderboard::ShowBoardTitle(LeaderboardTab tab) {
  const bool current = tab == LeaderboardTab::Current;
  if (Engine::Node* caption = perfectText.Get()) caption->SetActive(current);
  if (Engine::Node* caption = leagueText.Get()) caption->SetActive(!current);
  for (const Engine::WeakRef<Engine::UI::Image>& image : badgeImages) {
    if (Engine::UI::Image* badge = image.Get()) badge->GetNode()->SetActive(current);
  }
  Engine::UI::Text* title = selectedGroupText.Get();
  if (title == nullptr) return;
  // Set only once a title text is known to exist, so a language change never redraws a title that
  // can't be shown.
  titledTab_ = tab;
  // The Current board is titled with the player's rank name, the others with the tab's own name.
  // If no rank is found on the Current board, the old text stays.
  if (!current) {
    title->SetText(Translated(std::string(ResourceManager::LeaderboardTabName(tab))));
  } else if (const Classes::RankData* rank = PlayerRank()) {
    title->SetText(Translated(rank->rankName));
  }
}

Engine::Task<void> Leaderboard::ShowTab(LeaderboardTab tab) {
  // Lives for the whole coroutine, so it covers a failure in any of the waits below.
  const RestoreOnThrow restore(leaderboardTapMenu, loadingElement);
  ShowBoardTitle(tab);
  if (UI::UIElement* title = selectedGroupElement.Get()) StartTask(title->Show());
  Engine::Task<void> filled = InitSamples(tab);
  // Returns normally after a failed load too, so the steps below still remove the loading
  // indicator and turn presses on.
  co_await filled;
  // The rows and the loading indicator come back only once the old board has gone.
  Engine::WaitUntil hidden([this] { return hidingTabs_ == 0; });
  co_await hidden;
  Engine::Task<void> loadingHidden = ShowOrHide(loadingElement, false);
  co_await loadingHidden;
  Engine::Task<void> rowsShown = ShowOrHide(samplesElement, true);
  co_await rowsShown;
  // Comes last, so no new tab change can start from a press while the rows are still appearing.
  if (LeaderboardTapMenu* menu = leaderboardTapMenu.Get()) menu->canClick = true;
}

Engine::Task<void> Leaderboard::InitSamples(LeaderboardTab tab) {
  std::optional<Classes::LeaderboardRecord> player;
  std::optional<Records> list;
  try {
    // The store is looked up again before each read, because it may have gone away during the wait
    // before.
    if (Database::Database* store = Database::Database::Instance()) {
      Engine::Task<std::optional<Classes::LeaderboardRecord>> own = store->GetPlayerRecord(tab);
      player = co_await own;
    }
    if (!player) {
      // A player without an entry gets one on the league board and on every category board.
      if (Database::Database* store = Database::Database::Instance()) {
        Engine::Task<Database::Database::Result<bool>> entry =
            store->UpdateLeaderboard(::Enums::GameMode::GameMode::Main, "", 0);
        const Database::Database::Result<bool> entered = co_await entry;
        // The outcome is dropped on purpose: the second read below decides whether the player has
        // an entry now.
        static_cast<void>(entered);
      }
      if (Database::Database* store = Database::Database::Instance()) {
        Engine::Task<std::optional<Classes::LeaderboardRecord>> own = store->GetPlayerRecord(tab);
        player = co_await own;
      }
    }
    if (Database::Database* store = Database::Database::Instance()) {
      Engine::Task<Database::Database::Result<std::optional<Records>>> top = store->GetLeaderboardRecords(tab);
      Database::Database::Result<std::optional<Records>> listed = co_await top;
      // A failed read was logged by the store; it takes the failure path like a missing list.
      if (listed.Ok()) list = std::move(listed.Value());
    }
  } catch (const std::exception& error) {
    Guard::Warn("InitSamples", std::string("the board could not be read: ") + error.what());
    // Makes the check below fail whichever step threw, even if the player's record had already
    // been read. The failure is handled after the block because C++ allows no co_await inside a
    // catch handler.
    player.reset();
  }
  // Both parts are needed: a full list without the player's record still counts as a failed load.
  if (!list || !player) {
    Engine::Task<void> failed = FailToLoad();
    co_await failed;
    co_return;
  }
  FillSamples(tab, std::move(*list), std::move(*player));
  // Holds the filled board for a moment before ShowTab goes on to reveal it.
  co_await Engine::DelayMs(kFillHoldMs);
}

Engine::Task<void> Leaderboard::FailToLoad() {
  const Engine::WeakRef<Leaderboard> self(this);
  if (ConnectionFailedCanvas* notice = ConnectionFailedCanvas::Instance()) {
    Engine::Task<void> closed = notice->Show();
    // The listeners of onConnectionFailed hear of the failure only after the notice has been
    // closed. The page may be gone by then, hence the check before the event is raised.
    co_await closed;
  } else {
    Guard::Warn("InitSamples", "the board could not be read and there is no connection-failed notice");
  }
  if (!self) co_return;
  onConnectionFailed.Invoke();
}

// Takes the list and the player by value, so ranking the Current board works on this call's own
// records.
void Leaderboard::FillSamples(LeaderboardTab tab, std::vector<Classes::LeaderboardRecord> list,
                              Classes::LeaderboardRecord player) {
  const bool current = tab == LeaderboardTab::Current;
  // Only the Current board is ranked here; on the other boards the ranks stay as they were read.
  if (current) LeaderboardRules::RankCurrentBoard(list, player, OwnOwnerID());
  const int avatars = AvatarCount();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    LeaderboardUserSample* row = samples[i].Get();
    if (row == nullptr) continue;
    // Row i shows entry i. With 10 rows and 7 entries, rows 7 to 9 are hidden; with 12 entries the
    // last two have no row and are left out.
    if (i >= list.size()) {
      row->GetNode()->SetActive(false);
      continue;
    }
    const Classes::LeaderboardRecord& entry = list[i];
    // Needed because a shorter board may have hidden this row before.
    row->GetNode()->SetActive(true);
    row->Initialize(entry.rank, entry.meta.username, entry.score,
                    LeaderboardRules::AvatarIndexOf(entry.meta.avatarIndex, avatars), tab, LeaderboardTab::Current,
                    entry.meta.rankID, current, false, false,
                    current ? entry.meta.perfectCount : LeaderboardUserSample::kNoPerfectCount);
  }
  // The player's own row is filled from the separate record, so it shows the player even when the
  // list doesn't reach that far down.
  if (LeaderboardUserSample* own = playerSample.Get()) {
    own->Initialize(player.rank, player.meta.username, player.score,
                    LeaderboardRules::AvatarIndexOf(player.meta.avatarIndex, avatars), tab, tab, player.meta.rankID,
                    current, true, true, current ? player.meta.perfectCount : LeaderboardUserSample::kNoPerfectCount);
  }
}

}  // namespace Fenra
