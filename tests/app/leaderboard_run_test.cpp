// The leaderboard page on the real game, headless, signed in to the loopback game server with forty
// players on the league board of the player's rank and on the five category boards: the tab bar
// opens the page on the player's league with its rows ranked on the client (score, then perfect
// answers), the category tabs show their boards as the server ranks them, the back key goes home,
// and a board that cannot be read shows the connection-failed notice and leads home.
#include "app/application.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/data/database.h"
#include "game/data/enums.h"
#include "game/data/game_server_manager.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "tests/app/app_fixture.h"
#include "tests/support/capture_log.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Server = TestSupport::LoopbackGameServer;

constexpr const char* kLeaderboardTab = "MainMenu/MenuCanvas/TabBar/LeaderboardTab";
constexpr const char* kHomeTab = "MainMenu/MenuCanvas/TabBar/HomeTab";
constexpr const char* kHomePage = "MainMenu/MenuCanvas/HomePage";
constexpr const char* kPage = "MainMenu/MenuCanvas/LeaderboardPage";
constexpr const char* kContent = "MainMenu/MenuCanvas/LeaderboardPage/Content/";
constexpr const char* kNotice = "ConnectionFailedCanvas";
constexpr int kOthers = 40;
constexpr int kRows = 8;

// What a row shows: its place (a medal for the first three), name, score and the perfect-answer
// count when one shows.
struct ShownRow {
  std::string place;
  std::string name;
  std::string score;
  std::string perfect;

  bool operator==(const ShownRow&) const = default;
};

void PrintTo(const ShownRow& row, std::ostream* out) {
  *out << "{" << row.place << " | " << row.name << " | " << row.score << " | " << row.perfect << "}";
}

// The place a row shows for a rank: a medal from 1 to 3, else the number.
std::string Place(int rank) { return rank <= 3 ? "medal" + std::to_string(rank) : std::to_string(rank); }

std::string Padded(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", i);
  return text;
}

std::string MetadataText(const std::string& name, int avatar, int rankID, int perfectCount) {
  return nlohmann::json{{"username", name},     {"country", "Germany"}, {"avatarIndex", std::to_string(avatar)},
                        {"vip", "0"},           {"rankID", rankID},     {"perfectCount", perfectCount}}
      .dump();
}

bool Shows(const Engine::Node* node) { return node != nullptr && node->ActiveInHierarchy(); }

// The player's league: forty players scored 2000, 1990, 1990, 1990, 1960, 1950, ... 1610; the three at
// 1990 reached it in the order Lea01, Lea02, Lea03 with 2, 9 and 5 perfect answers. The others
// have i % 5, so the 30th and last listed (1710) has 4.
int LeagueScore(int i) { return i == 0 ? 2000 : (i <= 3 ? 1990 : 2000 - 10 * i); }
int LeaguePerfect(int i) {
  constexpr int kTied[] = {2, 9, 5};
  return i >= 1 && i <= 3 ? kTied[i - 1] : i % 5;
}
std::string LeagueName(int i) { return "Lea" + Padded(i); }

ShownRow LeagueRow(int i, int place) {
  return {Place(place), LeagueName(i), std::to_string(LeagueScore(i)), std::to_string(LeaguePerfect(i))};
}

// The Current tab with the player's own record on the league board.
struct CurrentCase {
  const char* name;
  int myScore;
  int myPerfect;
  std::vector<ShownRow> rows;  // the top rows, with "Me" for the player
  std::string myPlace;         // on the player's own row
};

void PrintTo(const CurrentCase& c, std::ostream* out) { *out << c.name; }

std::vector<ShownRow> LeagueTop(const std::vector<int>& order) {
  std::vector<ShownRow> rows;
  for (std::size_t place = 0; place < order.size(); ++place) {
    rows.push_back(LeagueRow(order[place], static_cast<int>(place) + 1));
  }
  return rows;
}

class LeaderboardRunTest : public ::testing::Test {
 protected:
  LeaderboardRunTest() : started_(server_.Start()) {}

  // Starts the game signed in to the loopback server and runs it onto the main menu.
  void StartGame() {
    ASSERT_TRUE(started_);
    // Sessions outlast the waits of a test.
    server_.SetTokenLifetimes(std::chrono::hours(24), std::chrono::hours(48));
    AppTests::StartSignedIn(app_, AppTests::HeadlessOptions(dir_.Path() / "data"), dir_.Path(), server_);
    if (HasFatalFailure()) return;
    ASSERT_NE(Fenra::Database::Database::Instance(), nullptr);
    league_ = Fenra::Database::Database::Instance()->GetLeaderboardID(LeaderboardTab::Current);
    ASSERT_TRUE(server_.HasBoard(league_)) << "the player's league board: " << league_;
    RunScript("run 2000\n");
  }

  void TearDown() override {
    if (app_ != nullptr) app_->Shutdown();
    Engine::Input::Reset();
  }

  // Frames of the game until the condition holds; answers arrive on the server's thread, so this
  // also looks at the wall clock (eight seconds at most).
  bool RunUntil(const std::function<bool()>& condition) { return AppTests::RunUntilWallClock(*app_, condition); }

  void RunScript(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  static std::string Me() { return Fenra::Database::GameServerManager::Instance()->Account()->userId; }

  // The forty players of the league and the player's own record.
  void SeedLeague(int myScore, int myPerfect) {
    std::vector<Server::SeedRecord> records;
    for (int i = 0; i < kOthers; ++i) {
      records.push_back({"league-" + Padded(i), "", LeagueScore(i), 0,
                         MetadataText(LeagueName(i), i % 10, 0, LeaguePerfect(i))});
    }
    records.push_back({Me(), "", myScore, 0, MetadataText("Me", 3, 0, myPerfect)});
    server_.SeedBoard(league_, records);
  }

  Engine::Node* Find(const std::string& path) const { return app_->GetHost().Find(path); }
  std::string TextAt(const std::string& path) const {
    const Engine::Node* node = Find(path);
    const auto* text = node != nullptr ? node->GetComponent<Engine::UI::Text>() : nullptr;
    return text != nullptr && node->ActiveInHierarchy() ? text->GetText() : "";
  }

  // A row as the player sees it; the place is the medal shown or the rank's text.
  ShownRow Read(const std::string& row) const {
    ShownRow shown;
    for (int medal = 1; medal <= 3; ++medal) {
      if (Shows(Find(row + "/Medal" + std::to_string(medal)))) shown.place += "medal" + std::to_string(medal);
    }
    shown.place += TextAt(row + "/RankText");
    shown.name = TextAt(row + "/NameText");
    shown.score = TextAt(row + "/ScoreBG/ScoreText");
    shown.perfect = TextAt(row + "/PerfectBG/PerfectCountText");
    return shown;
  }

  // The rows on screen, top to bottom; none while the page or its rows are hidden.
  std::vector<ShownRow> ShownRows() const {
    std::vector<ShownRow> rows;
    for (int i = 0; i < kRows; ++i) {
      const std::string path = std::string(kContent) + "Samples/Row" + std::to_string(i);
      if (Shows(Find(path))) rows.push_back(Read(path));
    }
    return rows;
  }
  ShownRow PlayerRow() const { return Read(std::string(kContent) + "PlayerRow"); }
  bool RowsShow(const std::vector<ShownRow>& rows) const {
    return Shows(Find(kPage)) && ShownRows() == rows && !Shows(Find(std::string(kContent) + "Loading"));
  }

  Fenra::UI::Base::Button* ButtonAt(const std::string& path) const {
    Engine::Node* node = Find(path);
    return node != nullptr ? node->GetComponent<Fenra::UI::Base::Button>() : nullptr;
  }
  bool Selected(const std::string& path) const {
    const Fenra::UI::Base::Button* button = ButtonAt(path);
    return button != nullptr && button->State() == Fenra::Enums::UI::State::Selected;
  }
  // Home: its tab selected, its page shown, the leaderboard page hidden.
  bool AtHome() const {
    return Selected(kHomeTab) && Shows(Find(std::string(kHomeTab) + "/Selected")) && Shows(Find(kHomePage)) &&
           !Shows(Find(kPage)) && !Selected(kLeaderboardTab);
  }
  bool NoticeShows() const { return Shows(Find(std::string(kNotice) + "/Popup")); }

  // Taps the leaderboard tab and waits for the rows.
  void OpenLeaderboard(const std::vector<ShownRow>& rows) {
    RunScript(std::string("tap ") + kLeaderboardTab + "\n");
    if (HasFatalFailure()) return;
    RunUntil([&] { return RowsShow(rows); });
    ASSERT_EQ(ShownRows(), rows) << "the page did not show the board's top rows";
    ASSERT_TRUE(Selected(kLeaderboardTab));
  }

  // The page's own errors, from the menu's build on.
  std::vector<std::string> PageErrors() const {
    std::vector<std::string> errors;
    for (const std::string& line : log_.Errors()) {
      if (line.find("Leaderboard") != std::string::npos) errors.push_back(line);
    }
    return errors;
  }

  TestSupport::CaptureLog log_;
  Server server_;
  bool started_;
  TestSupport::TempDirectory dir_{"app_leaderboard_run"};
  std::unique_ptr<App::Application> app_;
  std::string league_;
};

// ---- The player's league ----

class LeaderboardCurrentRunTest : public LeaderboardRunTest, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(LeaderboardCurrentRunTest, TheTabOpensTheLeagueRankedByScoreThenPerfectAnswersWithThePlayersRow) {
  const CurrentCase& c = GetParam();
  StartGame();
  if (HasFatalFailure()) return;
  SeedLeague(c.myScore, c.myPerfect);
  OpenLeaderboard(c.rows);
  if (HasFatalFailure()) return;
  EXPECT_EQ(PlayerRow(), (ShownRow{c.myPlace, "Me", std::to_string(c.myScore), std::to_string(c.myPerfect)}));
  EXPECT_EQ(TextAt(std::string(kContent) + "SelectedGroup/Text"), "Newcomer") << "the title names the league";
  EXPECT_TRUE(Shows(Find(std::string(kContent) + "Captions/PerfectText")));
  EXPECT_FALSE(Shows(Find(std::string(kContent) + "Captions/LeagueText")));
  EXPECT_TRUE(PageErrors().empty()) << PageErrors().front();
}

// The server lists the top thirty by score alone, equal scores in the order they were reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderboardCurrentRunTest,
    ::testing::Values(
        // Listed fifth by the server (the three at 1990 reached it first); more perfect answers than
        // two of them put the player third.
        CurrentCase{"ListedAndRaisedByPerfectAnswers", 1990, 7,
                    {LeagueRow(0, 1), LeagueRow(2, 2), {"medal3", "Me", "1990", "7"}, LeagueRow(3, 4), LeagueRow(1, 5),
                     LeagueRow(4, 6), LeagueRow(5, 7), LeagueRow(6, 8)},
                    "medal3"},
        // Outside the server's thirty (31st), but score + perfect answers equal the last listed
        // (1710 + 4): the player takes its place, 30th.
        CurrentCase{"UnlistedButAsGoodAsTheLastTakesItsPlace", 1705, 9, LeagueTop({0, 2, 3, 1, 4, 5, 6, 7}), "30"},
        // Below everyone: not listed, the server's rank stays.
        CurrentCase{"UnlistedAndBelowKeepsTheServersRank", 1500, 0, LeagueTop({0, 2, 3, 1, 4, 5, 6, 7}), "41"}),
    [](const ::testing::TestParamInfo<CurrentCase>& param) { return std::string(param.param.name); });

// ---- The category boards ----

// Forty players a board: 1000, 990, 990, 970, 960, ... 610, the two at 990 with 1 and 9 perfect
// answers in that order of reaching it (the server's order, which these boards keep).
int CategoryScore(int i) { return i == 2 ? 990 : 1000 - 10 * i; }
int CategoryPerfect(int i) { return i == 2 ? 9 : i % 5; }

struct CategoryBoard {
  const char* tab;  // the tab button under the page's tab menu
  const char* board;
  const char* prefix;
  const char* title;
  int myScore;
  const char* myPlace;  // the server's rank of that score: the player reached it last
  int myRow;            // the player's row among the top rows, -1 when below them
};

constexpr CategoryBoard kCategories[] = {
    {"HistoryTab", "history", "His", "History", 805, "21", -1},
    {"ScienceTab", "science", "Sci", "Science", 995, "medal2", 1},
    {"MoviesTab", "movies", "Mov", "Movies", 600, "41", -1},
    {"SportsTab", "sports", "Spo", "Sports", 1000, "medal2", 1},
    {"GeographyTab", "geography", "Geo", "Geography", 700, "32", -1},
};

TEST_F(LeaderboardRunTest, EachCategoryTabShowsItsBoardInTheServersOrderWithoutPerfectAnswers) {
  StartGame();
  if (HasFatalFailure()) return;
  SeedLeague(1500, 0);
  for (const CategoryBoard& category : kCategories) {
    std::vector<Server::SeedRecord> records;
    for (int i = 0; i < kOthers; ++i) {
      const std::string name = category.prefix + Padded(i);
      records.push_back({std::string(category.board) + "-" + Padded(i), "", CategoryScore(i), 0,
                         MetadataText(name, i % 10, i % 9, CategoryPerfect(i))});
    }
    records.push_back({Me(), "", category.myScore, 0, MetadataText("Me", 3, 0, 6)});
    server_.SeedBoard(category.board, records);
  }
  OpenLeaderboard(LeagueTop({0, 2, 3, 1, 4, 5, 6, 7}));
  if (HasFatalFailure()) return;

  for (const CategoryBoard& category : kCategories) {
    SCOPED_TRACE(category.board);
    std::vector<ShownRow> rows;
    for (int i = 0; static_cast<int>(rows.size()) < kRows; ++i) {
      if (static_cast<int>(rows.size()) == category.myRow) {
        rows.push_back({category.myPlace, "Me", std::to_string(category.myScore), ""});
      }
      rows.push_back({"", category.prefix + Padded(i), std::to_string(CategoryScore(i)), ""});
      rows.back().place = Place(static_cast<int>(rows.size()));
    }
    rows.resize(kRows);
    const std::string tab = std::string(kContent) + "Tabs/" + category.tab;
    RunScript("run 500\ntap " + tab + "\n");
    if (HasFatalFailure()) return;
    const std::string myScore = std::to_string(category.myScore);
    RunUntil([&] { return RowsShow(rows) && PlayerRow().name == "Me" && PlayerRow().score == myScore; });
    EXPECT_EQ(ShownRows(), rows);
    EXPECT_EQ(PlayerRow(), (ShownRow{category.myPlace, "Me", myScore, ""}));
    EXPECT_TRUE(Selected(tab));
    EXPECT_FALSE(Selected(std::string(kContent) + "Tabs/CurrentTab"));
    EXPECT_EQ(TextAt(std::string(kContent) + "SelectedGroup/Text"), category.title);
    EXPECT_TRUE(Shows(Find(std::string(kContent) + "Samples/Row0/LeagueBadge"))) << "the rows show league badges";
    EXPECT_FALSE(Shows(Find(std::string(kContent) + "Captions/PerfectText")));
    EXPECT_TRUE(Shows(Find(std::string(kContent) + "Captions/LeagueText")));
  }
}

// ---- Leaving the page ----

TEST_F(LeaderboardRunTest, BackOnThePageGoesHome) {
  StartGame();
  if (HasFatalFailure()) return;
  SeedLeague(1500, 0);
  ASSERT_TRUE(AtHome());
  OpenLeaderboard(LeagueTop({0, 2, 3, 1, 4, 5, 6, 7}));
  if (HasFatalFailure()) return;
  ASSERT_FALSE(AtHome());
  RunScript("run 500\nback\n");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(RunUntil([this] { return AtHome(); })) << "the back key did not lead home";
  EXPECT_TRUE(ShownRows().empty());
  RunScript("run 1000\nexpect-state Main\n");
}

// ---- A board that cannot be read ----

struct FetchFault {
  const char* name;
  Server::FaultKind kind;
  int status;
};

void PrintTo(const FetchFault& fault, std::ostream* out) { *out << fault.name; }

class LeaderboardFailureRunTest : public LeaderboardRunTest, public ::testing::WithParamInterface<FetchFault> {};

TEST_P(LeaderboardFailureRunTest, TheNoticeShowsAndItsCloseLeadsHomeFromWhereTheBoardOpensAgain) {
  StartGame();
  if (HasFatalFailure()) return;
  SeedLeague(1500, 0);
  // Every read and write of a board fails until the fault is removed.
  server_.InjectFault({GetParam().kind, GetParam().status, 1000, "/v2/leaderboard/", false});
  RunScript(std::string("tap ") + kLeaderboardTab + "\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([this] { return NoticeShows(); })) << "no connection-failed notice";
  EXPECT_EQ(TextAt(std::string(kNotice) + "/Popup/Panel/Title"), "Connection Failed");
  EXPECT_TRUE(ShownRows().empty()) << "no rows of a board that was not read";

  server_.ClearFaults();
  RunScript(std::string("run 500\ntap ") + kNotice + "/Popup/Panel/OkButton\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([this] { return !NoticeShows() && AtHome(); })) << "the closed notice did not lead home";

  // Home works, and the board opens again once the server answers.
  RunScript("run 1000\nexpect-state Main\n");
  if (HasFatalFailure()) return;
  OpenLeaderboard(LeagueTop({0, 2, 3, 1, 4, 5, 6, 7}));
  if (HasFatalFailure()) return;
  EXPECT_EQ(PlayerRow(), (ShownRow{"41", "Me", "1500", "0"}));
  EXPECT_FALSE(NoticeShows());
}

INSTANTIATE_TEST_SUITE_P(Faults, LeaderboardFailureRunTest,
                         ::testing::Values(FetchFault{"BoardNotFound", Server::FaultKind::Status, 404},
                                           FetchFault{"DroppedConnection", Server::FaultKind::DropConnection, 0},
                                           FetchFault{"MalformedAnswer", Server::FaultKind::MalformedJson, 0}),
                         [](const ::testing::TestParamInfo<FetchFault>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
