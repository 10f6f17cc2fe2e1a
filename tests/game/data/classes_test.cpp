/*
 * Checks the JSON form of the data records in both directions, and the conversion of a leaderboard
 * row's metadata bytes into typed fields. The first test walks a table that pairs values with the
 * exact text they must write, then parses that text and writes it again. Later tests cover absent
 * keys, null list entries, loosely typed values and refused text. The conversion tests build their
 * rows through one helper and run while the fixture's seeded random source is the current one,
 * because an avatar that the metadata lacks is drawn at random.
 */
#include "game/data/classes.h"

#include "engine/random.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Fenra::Classes;

std::shared_ptr<Reward> MakeReward(int count, bool hasTake, ItemType type) {
  return std::make_shared<Reward>(Reward{count, hasTake, type});
}

// Copies the characters without a terminator, so "{}" becomes two bytes and empty text an empty
// vector.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// One record type's JSON form: what a populated record writes, and that reading that text and
// writing it again gives the same text.
struct JsonFormCase {
  std::string name;
  std::function<std::string()> write;
  // Gives none when the text can't be parsed, which compares unequal to the expected text and so
  // fails the check without a dereference.
  std::function<std::optional<std::string>(const std::string&)> reread;
  std::string expected;
};

// Hides T behind two std::function members so that cases of unrelated record types fit in one
// vector. The value is captured by copy, so the case doesn't depend on the caller's local.
template <class T>
JsonFormCase FormCase(std::string name, T value, std::string expected) {
  return JsonFormCase{
      std::move(name), [value] { return ToJsonText(value); },
      [](const std::string& text) -> std::optional<std::string> {
        auto parsed = ParseJsonText<T>(text);
        if (!parsed) return std::nullopt;
        return ToJsonText(*parsed);
      },
      std::move(expected)};
}

std::vector<JsonFormCase> JsonFormCases() {
  LevelData level;
  level.levelID = "3";
  level.levelIndex = 3;
  // An empty text is not the same as an unset one: this is written as "", while the fresh
  // LevelData below writes null.
  level.levelMode = "";
  level.status = Status::Completed;
  // std::in_place builds the list inside the optional, so the field counts as present.
  level.completeStats = CompleteStatList(std::in_place, {std::make_shared<LevelCompleteStat>(LevelCompleteStat{"Point", 120}),
                                                         std::make_shared<LevelCompleteStat>(LevelCompleteStat{"Perfect", 2})});
  level.rewards = RewardList(std::in_place, {MakeReward(50, true, ItemType::Coin)});

  // One list is present and the other is none, so a single record shows both the array and the
  // null form.
  RankData rank{2, "rank_2", 100, 500, 250, RewardList(std::in_place, {MakeReward(1, false, ItemType::Hint_Remove)}), std::nullopt};

  LeaderboardRecord row;
  row.rank = 1;
  row.score = 900;
  row.username = "ada";
  row.ownerID = "u-1";
  // Bytes are written as base64: the two characters {} become "e30=" in the expected text.
  row.metadata = Bytes("{}");
  row.isPlayer = true;
  row.meta = Metadata{"Ada", "English", "4", "1", 3, 17};

  // The word's flags alternate between true and false, so writing two neighbours in the wrong
  // order would change the text.
  ReportData report{"en", 12, "Name a fruit", "apple", true, std::vector<ReportWordData>{{"pear", true, false, true, false}}};

  return {
      FormCase("WalletItem", WalletItem{ItemType::Ticket, 5, 0, 5}, R"({"type":8,"value":5,"cacheValue":0,"max":5})"),
      FormCase("LevelDataFresh", LevelData{},
               R"({"levelID":null,"levelIndex":0,"levelMode":null,"status":0,"completeStats":null,"rewards":null})"),
      FormCase("LevelData", level,
               R"({"levelID":"3","levelIndex":3,"levelMode":"","status":2,"completeStats":[{"statName":"Point","count":120},)"
               R"({"statName":"Perfect","count":2}],"rewards":[{"count":50,"hasTake":true,"type":0}]})"),
      FormCase("LevelCompleteStatFresh", LevelCompleteStat{}, R"({"statName":null,"count":0})"),
      FormCase("Reward", Reward{3, false, ItemType::PerfectAnswer}, R"({"count":3,"hasTake":false,"type":11})"),
      FormCase("RankData", rank,
               R"({"rankID":2,"rankName":"rank_2","minScore":100,"maxScore":500,"bonusRewardPoint":250,)"
               R"("rewards":[{"count":1,"hasTake":false,"type":4}],"bonusRewards":null})"),
      FormCase("AvatarData", AvatarData{7, true, false}, R"({"avatarIndex":7,"isLocked":true,"isHidden":false})"),
      FormCase("ItemPrice", ItemPrice{ItemType::Hint_Fifty_Fifty, 40, 350}, R"({"type":9,"price":40,"tenPrice":350})"),
      FormCase("GameModeRequirement", GameModeRequirement{RequirementType::Score, 1000},
               R"({"requirementType":4,"count":1000})"),
      FormCase("Metadata", Metadata{"Ada", "Unknown", "4", "0", 3, 17},
               R"({"username":"Ada","country":"Unknown","avatarIndex":"4","vip":"0","rankID":3,"perfectCount":17})"),
      FormCase("LeaderboardRecord", row,
               R"({"rank":1,"score":900,"username":"ada","ownerID":"u-1","metadata":"e30=","isPlayer":true,)"
               R"("meta":{"username":"Ada","country":"English","avatarIndex":"4","vip":"1","rankID":3,"perfectCount":17}})"),
      FormCase("ReportData", report,
               R"({"language":"en","levelIndex":12,"sentence":"Name a fruit","answer":"apple","isLike":true,)"
               R"("words":[{"answer":"pear","grammar":true,"wrong":false,"veryEasy":true,"veryHard":false}]})"),
      FormCase("ReportDataFresh", ReportData{},
               R"({"language":"","levelIndex":0,"sentence":"","answer":"","isLike":false,"words":null})"),
  };
}

// Conversions draw avatars from a seeded random source.
class ClassesTest : public ::testing::Test {
 protected:
  // SetCurrent hands back the source that was current before. The destructor puts it back before
  // random_ is destroyed, so the current pointer doesn't outlive its target.
  ClassesTest() { previous_ = Engine::RandomSource::SetCurrent(&random_); }
  ~ClassesTest() override { Engine::RandomSource::SetCurrent(previous_); }

  // The row's own user name is what a conversion falls back on when the metadata names nobody.
  static LeaderboardRecord Row(std::string_view metadata) {
    LeaderboardRecord row;
    row.username = "server_name";
    row.metadata = Bytes(metadata);
    return row;
  }

  Engine::RandomSource random_{42};
  Engine::RandomSource* previous_ = nullptr;
};

TEST_F(ClassesTest, RecordsWriteTheirFieldsInDeclaredOrderAndReadBackToTheSameText) {
  for (const auto& c : JsonFormCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write(), c.expected);
    // Reads the expected text, not the text just written, so a fault in writing can't hide one in
    // reading.
    EXPECT_EQ(c.reread(c.expected), c.expected);
  }
}

TEST_F(ClassesTest, AbsentKeysLeaveZeroValues) {
  const auto level = ParseJsonText<LevelData>(R"({"levelIndex":4})");
  ASSERT_TRUE(level.has_value());
  EXPECT_FALSE(level->levelID.has_value());
  EXPECT_EQ(level->levelIndex, 4);
  // Locked is the zero value of the enum, which is why an absent status reads as Locked.
  EXPECT_EQ(level->status, Status::Locked);
  EXPECT_FALSE(level->completeStats.has_value());
  EXPECT_FALSE(level->rewards.has_value());

  const auto rank = ParseJsonText<RankData>("{}");
  ASSERT_TRUE(rank.has_value());
  EXPECT_EQ(rank->rankName, "");
  EXPECT_FALSE(rank->rewards.has_value());
}

// An empty list must stay distinct from a missing one, and a null entry must keep its place so
// that later positions don't shift.
TEST_F(ClassesTest, ProgressListKeepsNullEntriesAndReadsEmptyListsAsPresent) {
  const std::string text =
      R"([{"levelID":"0","levelIndex":0,"levelMode":"","status":3,"completeStats":[],"rewards":[]},null])";
  const auto list = ParseJsonText<LevelDataList>(text);
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 2u);
  ASSERT_NE((*list)[0], nullptr);
  EXPECT_EQ((*list)[0]->status, Status::Open);
  ASSERT_TRUE((*list)[0]->rewards.has_value());
  EXPECT_TRUE((*list)[0]->rewards->empty());
  EXPECT_EQ((*list)[1], nullptr);
  EXPECT_EQ(ToJsonText(*list), text);
}

// The leniency runs both ways: the number 3 becomes the text "3", and the text "5" becomes the
// integer 5.
TEST_F(ClassesTest, ReadingAcceptsNumbersForTextsAndNumericTextsForIntegers) {
  const auto meta = ParseJsonText<Metadata>(R"({"avatarIndex":3,"vip":1,"rankID":"5"})");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->avatarIndex, "3");
  EXPECT_EQ(meta->vip, "1");
  EXPECT_EQ(meta->rankID, 5);
}

TEST_F(ClassesTest, MalformedTextGivesNoneAndLogsAnError) {
  const char* cases[] = {
      "",                                 // not JSON
      "{\"levelIndex\":",                 // cut short
      "[]",                               // not an object
      R"({"levelIndex":"four"})",         // not an integer
      R"({"levelIndex":4000000000})",     // beyond 32 bits
      R"({"levelIndex":1.5})",            // not a whole number
      R"({"levelID":{}})",                // not a text
      R"({"rewards":{}})",                // not a list
      R"({"rewards":[{"hasTake":1}]})",   // not a boolean
      R"({"levelIndex":1} trailing)",     // text after the value
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // A new capture for each text keeps the count of one error tied to that text alone.
    TestSupport::CaptureLog log;
    EXPECT_FALSE(ParseJsonText<LevelData>(text).has_value());
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("ParseJsonText() --> JSON text could not be read", Engine::LogLevel::Error));
  }
}

// Accepts exactly one digit, so "10" and the empty text are both refused.
bool IsAvatarText(const std::string& text) { return text.size() == 1 && text[0] >= '0' && text[0] <= '9'; }

TEST_F(ClassesTest, ConvertMetaDataOfRowWithoutMetadataGivesDefaultsAndARandomAvatar) {
  auto row = Row("");
  std::set<std::string> avatars;
  // One draw can't show variety, so the same row is converted 50 times. A changed avatar also
  // shows that a conversion doesn't keep the one drawn before it.
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(row.ConvertMetaData());
    EXPECT_EQ(row.meta.username, "server_name");
    EXPECT_EQ(row.meta.country, "Unknown");
    EXPECT_EQ(row.meta.vip, "0");
    EXPECT_EQ(row.meta.rankID, 0);
    EXPECT_EQ(row.meta.perfectCount, 0);
    EXPECT_TRUE(IsAvatarText(row.meta.avatarIndex)) << row.meta.avatarIndex;
    avatars.insert(row.meta.avatarIndex);
  }
  EXPECT_GT(avatars.size(), 1u);  // another conversion may pick another avatar
}

TEST_F(ClassesTest, ConvertMetaDataKeepsGivenPartsAndFillsEmptyOnes) {
  struct Case {
    const char* metadata;
    const char* username;
    const char* country;
    const char* vip;
    const char* avatar;  // nullptr: a random one
    int rankID;
    int perfectCount;
  };
  // The country rows show an exact, case-sensitive match: "US" and "USA" become "Unknown", while
  // "us" and "United States" are kept as given. Null and empty parts are filled just like absent
  // ones.
  const Case cases[] = {
      {R"({"username":"Ada","country":"English","avatarIndex":"7","vip":"1","rankID":4,"perfectCount":9})", "Ada",
       "English", "1", "7", 4, 9},
      {R"({"country":"US"})", "server_name", "Unknown", "0", nullptr, 0, 0},
      {R"({"country":"USA","avatarIndex":"2"})", "server_name", "Unknown", "0", "2", 0, 0},
      {R"({"country":"United States"})", "server_name", "United States", "0", nullptr, 0, 0},
      {R"({"username":"","country":"","vip":""})", "server_name", "Unknown", "0", nullptr, 0, 0},
      {R"({"username":null,"country":"us"})", "server_name", "us", "0", nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metadata);
    auto row = Row(c.metadata);
    ASSERT_TRUE(row.ConvertMetaData());
    EXPECT_EQ(row.meta.username, c.username);
    EXPECT_EQ(row.meta.country, c.country);
    EXPECT_EQ(row.meta.vip, c.vip);
    if (c.avatar != nullptr) {
      EXPECT_EQ(row.meta.avatarIndex, c.avatar);
    } else {
      // A drawn avatar can't be compared with a fixed text, so only its shape is checked.
      EXPECT_TRUE(IsAvatarText(row.meta.avatarIndex)) << row.meta.avatarIndex;
    }
    EXPECT_EQ(row.meta.rankID, c.rankID);
    EXPECT_EQ(row.meta.perfectCount, c.perfectCount);
  }
}

TEST_F(ClassesTest, ConvertMetaDataOfTextThatIsNotAMetadataObjectFailsAndLeavesMetaAlone) {
  // "5", "null" and "[]" are valid JSON but not objects; the last two texts have a rankID that
  // isn't a number and a missing closing brace.
  const char* cases[] = {"not json", "5", "null", "[]", R"({"rankID":"high"})", R"({"username":"a")"};
  for (const char* metadata : cases) {
    SCOPED_TRACE(metadata);
    auto row = Row(metadata);
    // A marker value, so that a conversion which fails halfway and still writes into meta would be
    // noticed.
    row.meta.username = "before";
    TestSupport::CaptureLog log;
    EXPECT_FALSE(row.ConvertMetaData());
    EXPECT_EQ(row.meta.username, "before");
    ASSERT_EQ(log.CountErrors(), 1);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(log.Errors()[0].rfind("ConvertMetaData() --> ", 0), 0u) << log.Errors()[0];
  }
}

}  // namespace
