/*
 * Tests the path from object to stored text and back: JSON, gzip, Base64, cipher and Base64 again
 * on the way out, and the reverse on the way in. Texts made with command-line tools pin the exact
 * form, and a table of broken texts expects a failed read with one error at the various stages.
 * Tests that encipher or decipher hold a ScopedPassphrase, and both directions must use the same
 * passphrase. The others cover missing objects, filling a record in place and cloning.
 */
#include "game/util/serialization_helper.h"

#include "game/data/classes.h"
#include "game/util/crypto.h"
#include "game/util/serialization_extensions.h"
#include "tests/game/util/cipher_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

namespace {

namespace Helper = FenraStudio::FenraLibs::Utilities::SerializationHelper;
namespace Extensions = FenraStudio::FenraLibs::Utilities::SerializationExtensions;
namespace Crypto = FenraStudio::FenraLibs::Utilities::Crypto;
using namespace Fenra::Classes;
using GameTests::ScopedPassphrase;

// The enciphered text form for the passphrase TestPassphrase-20chr, built with independent tools:
//   P=TestPassphrase-20chr
//   H=$(printf '%s' "$P" | openssl md5 -binary | od -An -tx1 | tr -d ' \n')
//   K=${H}${H:0:16}
//   printf '%s' '"PerfectCount"' | gzip -n | base64 -w0 | openssl enc -des-ede3 -K $K -nosalt | base64 -w0
//   printf '%s' '5'              | gzip -n | base64 -w0 | openssl enc -des-ede3 -K $K -nosalt | base64 -w0
// (gzip 1.12, OpenSSL 3.0; gzip -n writes time stamp 0, XFL 0 and OS 3 at its default level 6.)
constexpr const char* kPerfectCountKey =
    "kWQOd2n+frXawuUenO+DHEXqI7jFWWalz4W+9W2pdkXesFKreUmTKGvPzJOAzwzGemN+r/gdmSE=";
constexpr const char* kFive = "kWQOd2n+frUB4f1vPtrz4WWNNo7oi5eHyPMGR3hi7+k=";

TEST(SerializationHelperTest, JsonTextOfTextsAndNumbers) {
  EXPECT_EQ(Helper::SerializeAsJson(std::string("PerfectCount")), "\"PerfectCount\"");
  EXPECT_EQ(Helper::SerializeAsJson(std::string("PerfectCount")).size(), 14u);
  EXPECT_EQ(Helper::SerializeAsJson(5), "5");
  EXPECT_EQ(Helper::Serialize(WalletItem{ItemType::Coin, 1, 2, 0}, false), R"({"type":0,"value":1,"cacheValue":2,"max":0})");
}

TEST(SerializationHelperTest, EncipheredFormMatchesTheCommandLineTools) {
  ScopedPassphrase passphrase;
  EXPECT_EQ(Helper::Serialize(std::string("PerfectCount"), true), kPerfectCountKey);
  EXPECT_EQ(Extensions::Serialize(5), kFive);
  EXPECT_EQ(Extensions::Serialize(5), kFive);  // the same on every call
  EXPECT_EQ(Extensions::Deserialize<int>(kFive), 5);
  EXPECT_EQ(Extensions::Deserialize<std::string>(kPerfectCountKey), "PerfectCount");
}

TEST(SerializationHelperTest, RecordsRoundTripThroughTheEncipheredForm) {
  ScopedPassphrase passphrase;
  LevelDataList list;
  auto level = std::make_shared<LevelData>();
  level->levelID = "0";
  level->status = Status::Open;
  level->rewards = RewardList(std::in_place, {std::make_shared<Reward>(Reward{5, false, ItemType::Ticket})});
  list.push_back(level);

  const auto text = Extensions::Serialize(list);
  ASSERT_TRUE(text.has_value());
  const auto back = Extensions::Deserialize<LevelDataList>(*text);
  ASSERT_TRUE(back.has_value());
  // Compared as JSON text because the list holds shared pointers, and comparing those would
  // compare addresses.
  EXPECT_EQ(ToJsonText(*back), ToJsonText(list));
}

TEST(SerializationHelperTest, MissingObjectsAndEmptyTextsGiveNone) {
  ScopedPassphrase passphrase;
  TestSupport::CaptureLog log;
  EXPECT_FALSE(Helper::CompressAndEncryptData("").has_value());
  // A null pointer or an empty optional gives none without an error; an optional with a value is
  // written like the plain value, as the last line shows.
  EXPECT_FALSE(Helper::Serialize(std::shared_ptr<LevelData>(), true).has_value());
  EXPECT_FALSE(Helper::Serialize(std::optional<int>(), false).has_value());
  EXPECT_EQ(log.CountErrors(), 0);
  EXPECT_EQ(Helper::Serialize(std::optional<int>(5), true), kFive);
}

TEST(SerializationHelperTest, DeserializeOfEmptyTextFails) {
  // Both settings of the flag must give the same single error, so empty text is refused whether or
  // not it would be deciphered.
  for (const bool decrypt : {true, false}) {
    TestSupport::CaptureLog log;
    EXPECT_FALSE(Helper::Deserialize<int>("", decrypt).has_value());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Deserialize() --> dataToDeserialize cannot be null or empty!"});
  }
}

TEST(SerializationHelperTest, TextThatDoesNotDecodeFailsTheRead) {
  std::vector<std::pair<std::string, std::string>> cases;
  {
    // The passphrase is set just while these texts are made; a second scope below uses another
    // one. The four Base64 characters of the second case give three bytes, too few for a cipher
    // block of eight. The later cases get further through the stages, up to valid JSON of the
    // wrong type.
    ScopedPassphrase passphrase;
    cases = {
        {"not Base64", "#not-base64#"},
        {"not whole cipher blocks", "QUJD"},
        {"deciphers to something not Base64", *Crypto::Encrypt("plain words")},
        {"deciphers to the empty text", *Crypto::Encrypt("")},
        {"not gzip", *Crypto::Encrypt("aGVsbG8=")},
        {"not JSON", *Helper::CompressAndEncryptData("not json")},
        {"JSON of another type", *Extensions::Serialize(std::string("five"))},
    };
  }
  {
    ScopedPassphrase other("AnotherPassphrase-20");
    cases.emplace_back("another passphrase", *Extensions::Serialize(5));
  }
  // All texts are read under the first passphrase, so the one made under the other must fail.
  ScopedPassphrase passphrase;
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    TestSupport::CaptureLog log;
    EXPECT_FALSE(Extensions::Deserialize<int>(text).has_value());
    EXPECT_EQ(log.CountErrors(), 1);
  }
}

TEST(SerializationHelperTest, PlainJsonReadsWithoutDeciphering) {
  TestSupport::CaptureLog log;
  EXPECT_EQ(Helper::Deserialize<int>("5", false), 5);
  // With deciphering off, the enciphered text is taken as JSON and fails.
  EXPECT_FALSE(Helper::Deserialize<int>(kFive, false).has_value());
  EXPECT_EQ(log.CountErrors(), 1);
}

TEST(SerializationHelperTest, DeserializeIntoFillsInPlaceAndIgnoresEmptyText) {
  LeaderboardRecord row;
  row.rank = 4;
  row.username = "kept";
  row.meta.username = "Ada";
  row.meta.vip = "0";

  // Empty text succeeds here and leaves the record alone, whereas Deserialize, which has no object
  // to keep, reports an error.
  EXPECT_TRUE(Helper::DeserializeInto("", row, false));
  EXPECT_EQ(row.rank, 4);
  EXPECT_EQ(row.meta.vip, "0");

  // Members absent from the text keep their values: rank stays 4 while score becomes 12.
  ASSERT_TRUE(Helper::DeserializeInto(R"({"score":12,"meta":{"vip":"1"}})", row, false));
  EXPECT_EQ(row.rank, 4);
  EXPECT_EQ(row.username, "kept");
  EXPECT_EQ(row.score, 12);
  EXPECT_EQ(row.meta.username, "Ada");  // the nested record was filled, not replaced
  EXPECT_EQ(row.meta.vip, "1");

  ScopedPassphrase passphrase;
  WalletItem item{ItemType::Star, 1, 1, 1};
  // All four members are present in this text, so neither the Star type nor the earlier 1s
  // survive.
  ASSERT_TRUE(Helper::DeserializeInto(*Extensions::Serialize(WalletItem{ItemType::Coin, 9, 0, 0}), item, true));
  EXPECT_EQ(Helper::SerializeAsJson(item), R"({"type":0,"value":9,"cacheValue":0,"max":0})");

  TestSupport::CaptureLog log;
  EXPECT_FALSE(Helper::DeserializeInto("[1]", item, false));
  EXPECT_EQ(log.CountErrors(), 1);
}

TEST(SerializationHelperTest, CloneObjectCopiesThroughJson) {
  const AvatarData source{3, true, true};
  // Differs from source in all three members, so a member that was not copied would show.
  AvatarData target{9, false, false};
  ASSERT_TRUE(Helper::CloneObject(target, &source));
  EXPECT_EQ(Helper::SerializeAsJson(target), Helper::SerializeAsJson(source));

  const AvatarData* none = nullptr;
  AvatarData untouched{1, false, true};
  // A null source counts as success and changes nothing.
  EXPECT_TRUE(Helper::CloneObject(untouched, none));
  EXPECT_EQ(Helper::SerializeAsJson(untouched), R"({"avatarIndex":1,"isLocked":false,"isHidden":true})");
}

}  // namespace
