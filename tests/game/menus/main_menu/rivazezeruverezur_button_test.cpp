/*
 * Puts the race button on a screen with a fake device, clock, game-server client and race module,
 * and checks when it shows, what it tells and what a tap does. Show decides visibility from the
 * remote settings, the time, the saved race level and the next level's index. The race module's
 * room then picks the texts, the place badge and the animation, while the connection decides
 * whether animations start and where a tap leads. The table tests reuse one button, so each row
 * sets again whatever an earlier row may have changed.
 */
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
// clang-format off
#include "game/menus/main_menu/rivazezeruverezur_button.h"
// clang-format on

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/main_menu/rivazezeruverezur_button_prefab.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/connection_failed_canvas_prefab.h"
#include "game/ui/animation/animation_group.h"
#include "game/ui/animation/ui_animation.h"
#include "platform/game_server/credential_store.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/modes/main/widget_fixture.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_game_server_client.h"
#include "tests/support/fake_race_module.h"
#include "tests/support/scoped_clock.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Fenra::RivaZezEruverezurButton;
using Fenra::UI::Modules::Player;
using Fenra::UI::Modules::RoomData;
using TestSupport::FakeRaceModule;
using D = Engine::DateTime;

// What the button reads outside the menu: the device, the local clock, the game-server client
// with a logged-in account and a credential store for it, and the race module.
struct RaceEnvironment {
  TestSupport::FakeDevice device;
  // Noon on 1 June 2024 lies inside the event window set by the fixture, so the button qualifies
  // unless a test moves the clock.
  TestSupport::ScopedClock clock{D::Clamped(2024, 6, 1, 12, 0, 0)};
  TestSupport::TempDirectory dir{"race-button"};
  Platform::CredentialStore credentials{dir.Path() / "credentials.json"};
  // Declared after the credentials it points to, since members are built in order. The destructor
  // puts the previous store back before the members go, so the current store never refers to a
  // destroyed one.
  Platform::CredentialStore* previousCredentials = Platform::CredentialStore::SetCurrent(&credentials);
  TestSupport::FakeGameServerClient server;
  FakeRaceModule race;
  ~RaceEnvironment() { Platform::CredentialStore::SetCurrent(previousCredentials); }
};

// The race button as the main menu builds it, on a screen with the connection-failed notice, a
// data store whose next Main level has a chosen index and the remote race settings.
class RivaZezEruverezurButtonTest : public RaceEnvironment, public ModeWidgetTests::WidgetFixture {
 protected:
  // RaceEnvironment is the first base, so its fakes exist before the widget fixture is built and
  // are destroyed after it. The body leaves a button that qualifies, with the login done.
  RivaZezEruverezurButtonTest() {
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    host_->CreateNode("LocalizationManager")->AddComponent<Fenra::LocalizationManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    // The next level's index equals the remote race level set below, which is just enough for the
    // button to show.
    main_ = store->AddChild("Main")->AddComponent<GameTests::FixedNextLevel>(10);
    main_->gameMode = Enums::GameMode::GameMode::Main;
    server_ = host_->CreateNode("GameServerManager")->AddComponent<Fenra::Database::GameServerManager>();
    // The manager takes its time from the fake server, so both sides of the login agree on it.
    server_->unixTimeSource = [this] { return server.Now(); };
    notice_ = Fenra::BuildConnectionFailedCanvas(canvas_);
    button_ = Fenra::BuildRivaZezEruverezurButton(canvas_);
    remote_->rfpActive = 1;
    remote_->rfpLevel = 10;
    remote_->rfpStartTime = D::Clamped(2024, 1, 1);
    remote_->rfpEndTime = D::Clamped(2025, 1, 1);
    host_.Frame();
    // The login takes frames to complete and must be over before a test starts: the animations and
    // the race need an active client, and Room needs the account's user id.
    Engine::Task<Fenra::Database::GameServerManager::Result<bool>> login = server_->Initialize();
    EXPECT_TRUE(host_->RunUntil([&login] { return login.IsCompleted(); }, 5.0));
    EXPECT_TRUE(server_->clientActive);
  }

  // Runs the task to its end (at most ten seconds of frames).
  void Run(const Engine::Task<void>& task) {
    // The assert leaves this helper but not the calling test, which goes on to its own checks.
    ASSERT_TRUE(host_->RunUntil([&task] { return task.IsCompleted(); }, 10.0)) << "the task did not finish";
  }
  // Brings the button in (from hidden) and lets its show end.
  void BringIn() {
    // Show brings in only a hidden button. Without this, the later rows of a table would find it
    // already shown, and the race would not open by itself.
    button_->GetNode()->SetActive(false);
    Run(button_->Show());
  }
  // The player's room: a key, the status, a two-hour race with `left` to go, and the player at
  // the given place (0 for first) among five players.
  RoomData Room(::RoomStatus status, Engine::TimeSpan left, int place) {
    RoomData room = FakeRaceModule::Room("room-1", status);
    room.valueClass->duration = 7200;
    // Works back from the time left to the time of creation: with 75 minutes left of two hours,
    // the room was made 45 minutes ago. A negative value gives a race that is already over, so -30
    // minutes means made two and a half hours ago.
    room.createUtcDateTime = RoomData::UtcNow() + left - Engine::TimeSpan::FromHours(2);
    for (int i = 0; i < Fenra::RivaZezEruverezurButton::kPlaces; ++i) {
      auto player = std::make_shared<Player>();
      // The user id is what makes one of the five the player; the others get ids that cannot be
      // taken for the account's.
      player->userId = i == place ? server_->Account()->userId : "other-" + std::to_string(i);
      // Scores fall from 20 to 16 in list order, so a player's index is also the standing.
      player->score = 20 - i;
      player->completedRank = -1;
      room.valueClass->players.push_back(player);
    }
    return room;
  }
  // Follows a path one name at a time: "Rank/Place3" looks for "Rank" under the button and then
  // for "Place3" under that. The result is null as soon as a name is not found.
  Engine::Node* Child(const std::string& path) const {
    Engine::Node* node = button_->GetNode();
    std::size_t start = 0;
    while (node != nullptr && start <= path.size()) {
      const std::size_t end = path.find('/', start);
      node = node->FindChild(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return node;
  }
  // A missing node or text gives "(none)", so a wrong path fails as a readable comparison.
  std::string TextOf(const std::string& path) const {
    Engine::Node* node = Child(path);
    const auto* text = node != nullptr ? node->GetComponent<Engine::UI::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "(none)";
  }
  // Sends the tap through the event system to the middle of the button's rectangle, so it has to
  // reach the button as a player's touch would.
  void Tap() {
    const Engine::Rect rect = Engine::UI::RectTransform::Of(button_->GetNode())->WorldRect();
    host_->Events().Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
  }

  Fenra::RemoteConfigManager* remote_ = nullptr;
  GameTests::FixedNextLevel* main_ = nullptr;
  Fenra::Database::GameServerManager* server_ = nullptr;
  Fenra::ConnectionFailedCanvas* notice_ = nullptr;
  RivaZezEruverezurButton* button_ = nullptr;
};

TEST_F(RivaZezEruverezurButtonTest, ShowsOnlyInsideTheEventWindowWithTheSwitchOnAndFromTheSavedRaceLevel) {
  struct Case {
    const char* name;
    int active;
    D now;
    std::optional<int> savedLevel;  // RfpLevel; none: the remote rfpLevel 10
    int nextIndex;
    bool shown;
  };
  // Both ends of the window belong to it, and one second beyond either end does not. A saved level
  // takes the place of the remote one: with 13 saved, index 12 is too low although the remote
  // level is 10.
  const Case cases[] = {
      {"inside the window at the race level", 1, D::Clamped(2024, 6, 1, 12), std::nullopt, 10, true},
      {"switched off", 0, D::Clamped(2024, 6, 1, 12), std::nullopt, 10, false},
      {"the window's first moment", 1, D::Clamped(2024, 1, 1), std::nullopt, 10, true},
      {"the window's last moment", 1, D::Clamped(2025, 1, 1), std::nullopt, 10, true},
      {"before the window", 1, D::Clamped(2023, 12, 31, 23, 59, 59), std::nullopt, 10, false},
      {"after the window", 1, D::Clamped(2025, 1, 1, 0, 0, 1), std::nullopt, 10, false},
      {"below the race level", 1, D::Clamped(2024, 6, 1, 12), std::nullopt, 9, false},
      {"below a saved level above the remote one", 1, D::Clamped(2024, 6, 1, 12), 13, 12, false},
      {"at the saved level", 1, D::Clamped(2024, 6, 1, 12), 13, 13, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remote_->rfpActive = c.active;
    clock.Clock().Set(c.now);
    if (c.savedLevel) {
      Fenra::PrefsHelper::SetRfpLevel(*c.savedLevel);
    } else {
      // Preferences last from row to row, so a level saved by an earlier row has to be removed for
      // the remote one to count.
      Engine::PrefsStore::Current()->DeleteKey(Fenra::PrefKeys::RfpLevel);
    }
    main_->nextIndex = c.nextIndex;
    BringIn();
    EXPECT_EQ(button_->GetNode()->ActiveSelf(), c.shown);
    // A shown button that stops qualifying is hidden by the next Show.
    if (c.shown) {
      remote_->rfpActive = 0;
      Run(button_->Show());
      EXPECT_FALSE(button_->GetNode()->ActiveSelf());
    }
  }
}

TEST_F(RivaZezEruverezurButtonTest, TellsTheRoomsStateWithItsTextsPlaceBadgeAndAnimation) {
  struct Case {
    const char* name;
    std::optional<RoomData> room;
    std::string timer;
    bool placeShown;
    std::string place;
    const char* playing;  // the animation started: "ready", "loop" or "completed"
  };
  // A missing room, the key "new" and an empty key all count as no room, whatever the status says.
  // The hours appear only when there are some: 75 minutes read 01:15:00, but 50 minutes read
  // 50:00. Places are given from 0 and shown from 1, so index 2 reads "3".
  const Case cases[] = {
      {"no room", std::nullopt, "Join", false, "", "ready"},
      {"no room yet", FakeRaceModule::Room("new", ::RoomStatus::PLAYING), "Join", false, "", "ready"},
      {"an empty key", FakeRaceModule::Room("", ::RoomStatus::PLAYING), "Join", false, "", "ready"},
      {"75 minutes left", Room(::RoomStatus::PLAYING, Engine::TimeSpan::FromMinutes(75), 2), "01:15:00", true, "3",
       "loop"},
      {"50 minutes left", Room(::RoomStatus::PLAYING, Engine::TimeSpan::FromMinutes(50), 0), "50:00", true, "1",
       "loop"},
      {"the result waits", Room(::RoomStatus::WAIT_CLAIM, Engine::TimeSpan::FromMinutes(-30), 4), "COMPLETE", true,
       "5", "completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fenra::PrefsHelper::SetRFPHasPlay(true);  // nothing opens by itself
    race.room = c.room;
    BringIn();
    ASSERT_TRUE(button_->GetNode()->ActiveSelf());
    EXPECT_EQ(TextOf("Timer"), c.timer);
    Engine::Node* rank = Child("Rank");
    EXPECT_EQ(rank->ActiveSelf(), c.placeShown);
    if (c.placeShown) {
      EXPECT_EQ(TextOf("Rank/Label"), c.place);
      for (int place = 1; place <= RivaZezEruverezurButton::kPlaces; ++place) {
        // Of the five place badges exactly the player's own may be active, so the one from the
        // previous row must have been switched off.
        EXPECT_EQ(Child("Rank/Place" + std::to_string(place))->ActiveSelf(), std::to_string(place) == c.place)
            << place;
      }
    }
    // All three animations are checked in each row, because the one started by the row before has
    // to be stopped when the room's state changes.
    EXPECT_EQ(button_->readyAnimation->IsPlaying(), std::string(c.playing) == "ready");
    EXPECT_EQ(button_->loopAnimations->isPlaying, std::string(c.playing) == "loop");
    EXPECT_EQ(button_->completedAnimation->IsPlaying(), std::string(c.playing) == "completed");
    EXPECT_EQ(race.showCalls, 0);
  }
}

TEST_F(RivaZezEruverezurButtonTest, OfflineTheTextsAreSetButNoAnimationStarts) {
  // Offline comes first, so that no animation from an online round can be running when its absence
  // is checked.
  for (const bool reachable : {false, true}) {
    SCOPED_TRACE(reachable);
    device.SetReachable(reachable);
    race.room = std::nullopt;
    Fenra::PrefsHelper::SetRFPHasPlay(true);
    BringIn();
    EXPECT_EQ(TextOf("Timer"), "Join");
    EXPECT_EQ(button_->readyAnimation->IsPlaying(), reachable);
    // Ends the animation of the online round, which could otherwise be mistaken for one started by
    // the last part of the test.
    Run(button_->readyAnimation->Stop());
  }
  device.SetReachable(true);
  // The device is reachable again here, so the inactive client alone has to hold the animation
  // back.
  server_->clientActive = false;
  BringIn();
  EXPECT_FALSE(button_->readyAnimation->IsPlaying()) << "no animation without the game-server client";
}

TEST_F(RivaZezEruverezurButtonTest, ItsTextsFollowALanguageChangeWhileEnabled) {
  // Gives both texts in languages 10 and 37, so that each switch between the two changes what the
  // button reads.
  Fenra::LocalizationManager::Instance()->localizedTexts = {{"Join", {{10, "Join"}, {37, "Katıl"}}},
                                                            {"COMPLETE", {{10, "COMPLETE"}, {37, "BİTTİ"}}}};
  Fenra::PrefsHelper::SetRFPHasPlay(true);
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  race.room = std::nullopt;
  BringIn();
  ASSERT_EQ(TextOf("Timer"), "Join");
  Fenra::PrefsHelper::SetSelectedLanguage(37);
  EXPECT_EQ(TextOf("Timer"), "Katıl");
  // The room changes without a Show. The language change that follows must read the room anew, or
  // the text would still be "Join".
  race.room = Room(::RoomStatus::WAIT_CLAIM, Engine::TimeSpan{}, 1);
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  EXPECT_EQ(TextOf("Timer"), "COMPLETE");
  Fenra::PrefsHelper::SetSelectedLanguage(37);
  EXPECT_EQ(TextOf("Timer"), "BİTTİ");
  host_.Advance(1.0);
  button_->GetNode()->SetActive(false);
  Fenra::PrefsHelper::SetSelectedLanguage(10);
  EXPECT_EQ(TextOf("Timer"), "BİTTİ") << "a disabled button does not listen";
}

TEST_F(RivaZezEruverezurButtonTest, ATapShowsTheNoticeOfflineTheLevelBelowTheRaceLevelAndOtherwiseTheRace) {
  struct Case {
    const char* name;
    bool reachable;
    bool clientActive;
    int nextIndex;
    bool notice;
    std::string requirement;  // the bubble's text, empty: the bubble stays hidden
    int raceShown;
  };
  // The first two rows use index 12, which meets the race level, so the notice can come only from
  // the missing connection or client. In the third row index 9 passes the saved level 5 but not
  // the remote 12, so the button shows and the tap names the level needed.
  const Case cases[] = {
      {"offline", false, true, 12, true, "", 0},
      {"no game-server client", true, false, 12, true, "", 0},
      {"below the race level", true, true, 9, false, "Available at Level 12", 0},
      {"at the race level", true, true, 12, false, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The saved RfpLevel lets the button show while the remote race level is higher.
    Fenra::PrefsHelper::SetRfpLevel(5);
    remote_->rfpLevel = 12;
    Fenra::PrefsHelper::SetRFPHasPlay(true);
    race.room = std::nullopt;
    race.showCalls = 0;
    main_->nextIndex = c.nextIndex;
    BringIn();
    ASSERT_TRUE(button_->GetNode()->ActiveSelf());
    // The connection is cut after the button has been brought in, so the row tests the tap and not
    // the showing.
    device.SetReachable(c.reachable);
    server_->clientActive = c.clientActive;
    Tap();
    host_.Advance(1.0);
    EXPECT_EQ(notice_->IsShowing(), c.notice);
    Engine::Node* bubble = Child("LevelRequirement");
    // The bubble must also be hidden in the rows that follow no level check, so its state is
    // compared in every row.
    EXPECT_EQ(bubble->ActiveSelf(), !c.requirement.empty());
    if (!c.requirement.empty()) {
      EXPECT_EQ(TextOf("LevelRequirement/Label"), c.requirement);
    }
    EXPECT_EQ(race.showCalls, c.raceShown);
    if (c.notice) {
      // The tap is still running while the notice is open; closing it here lets the tap finish
      // before the next row taps again.
      notice_->OnClickOk();
      host_.Advance(1.0);
      EXPECT_FALSE(button_->ClickRunning()) << "the tap ends when the notice has closed";
    }
    // Restored so that the next row brings the button in under the same conditions.
    device.SetReachable(true);
    server_->clientActive = true;
  }
}

TEST_F(RivaZezEruverezurButtonTest, TheRaceOpensByItselfOnlyBeforeTheFirstOpeningAndWithoutARoom) {
  struct Case {
    const char* name;
    bool hasPlayed;
    std::optional<RoomData> room;
    int raceShown;
  };
  // Opening by itself takes both a module room with the key "new" and an unset played flag. The
  // other rows each break one condition: the flag is set, the room has a real key, or there is no
  // room object.
  const Case cases[] = {
      {"no room yet, never opened", false, FakeRaceModule::Room("new", ::RoomStatus::READY), 1},
      {"no room yet, opened since the last race", true, FakeRaceModule::Room("new", ::RoomStatus::READY), 0},
      {"a room under way", false, Room(::RoomStatus::PLAYING, Engine::TimeSpan::FromMinutes(50), 1), 0},
      {"no module room at all", false, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fenra::PrefsHelper::SetRFPHasPlay(c.hasPlayed);
    race.room = c.room;
    race.showCalls = 0;
    BringIn();
    // Gives the race a second to open after the show has ended, so the rows expecting no opening
    // also rule out a late one.
    host_.Advance(1.0);
    EXPECT_EQ(race.showCalls, c.raceShown);
  }
  // A shown button is not brought in again, so it does not open the race a second time.
  Fenra::PrefsHelper::SetRFPHasPlay(false);
  race.room = FakeRaceModule::Room("new", ::RoomStatus::READY);
  race.showCalls = 0;
  // The flag and the room are those of the first row, which did open the race. The one difference
  // is that the button is not hidden before Show.
  Run(button_->Show());
  host_.Advance(1.0);
  EXPECT_EQ(race.showCalls, 0);
}

}  // namespace
