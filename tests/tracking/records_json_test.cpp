/*
 * Pins down the JSON form of the tracking records and the way apps are compared. Writing is
 * checked byte by byte, with members in a fixed order, no spaces and null for absent values;
 * reading is checked by round trips and by texts that must be refused. A text that is not a
 * record, or a member of the wrong kind, gives no record at all, while unknown, missing or null
 * members are tolerated. The comparer is then tested on its own and inside a hash set.
 */
#include "tracking/core/app_comparer.h"
#include "tracking/core/app_install_tracking_apps.h"
#include "tracking/core/approve_install_rewards_save_data.h"
#include "tracking/core/recommended_app.h"
#include "tracking/core/version_info.h"
#include "tracking/json_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

using FenraStudio::FenraTrackingSystem::JsonExtensions;
using namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core;

// Sets every member except the video's local path, so one record covers both a written value and a
// null between filled members.
RecommendedApp FullApp() {
  RecommendedApp app;
  // AppId is a pair of methods rather than a field: with an argument it sets the id, without one
  // it reads it.
  app.AppId(20);
  app.AppDisplayName = "Word Garden";
  app.AppIconUrl = "garden.png";
  app.AppIconLocalPath = "/data/FenraSharedServer/AppInstallTracking/app_icon.png";
  app.AppPromotionVideoUrl = "garden.mp4";
  app.AppPromotionVideoLocalPath = std::nullopt;
  app.TrackerUrl = "https://example.test/t";
  app.RemoteConfigParameter = "inst_rwrd_app_20_plt_10_lng_10";
  return app;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores, as gtest requires.
struct BytesCase {
  const char* name;
  std::string json;
  std::string expected;
};

// The texts are produced here, while gtest registers the tests; the test body only compares two
// finished strings.
std::vector<BytesCase> BytesCases() {
  AppInstallTrackingApps apps;
  apps.RecommendedApps = std::vector<RecommendedApp>{FullApp()};
  ApproveInstallRewardsSaveData saveData;
  saveData.ShouldCheckRewardsForInstalls = true;
  // The ids are not in ascending order, so a writer that sorted the list would be noticed.
  saveData.TrackedAppUnapprovedRewardInfos =
      std::vector<TrackedAppUnapprovedRewardInfo>{TrackedAppUnapprovedRewardInfo(30), TrackedAppUnapprovedRewardInfo(10)};
  // Absent members are written as null instead of being left out, so a default record still names
  // all its keys. Changing a member's name or place breaks these comparisons.
  return {
      {"VersionWithout", JsonExtensions::ToJson(VersionInfo{}), R"({"Version":null})"},
      {"VersionWith", JsonExtensions::ToJson(VersionInfo{"v7"}), R"({"Version":"v7"})"},
      {"NewRecommendedApp", JsonExtensions::ToJson(RecommendedApp{}),
       R"({"AppId":0,"AppDisplayName":null,"AppIconUrl":null,"AppIconLocalPath":null,"AppPromotionVideoUrl":null,)"
       R"("AppPromotionVideoLocalPath":null,"TrackerUrl":null,"RemoteConfigParameter":null})"},
      {"AppsList", JsonExtensions::ToJson(apps),
       R"({"RecommendedApps":[{"AppId":20,"AppDisplayName":"Word Garden","AppIconUrl":"garden.png",)"
       R"("AppIconLocalPath":"/data/FenraSharedServer/AppInstallTracking/app_icon.png",)"
       R"("AppPromotionVideoUrl":"garden.mp4","AppPromotionVideoLocalPath":null,)"
       R"("TrackerUrl":"https://example.test/t","RemoteConfigParameter":"inst_rwrd_app_20_plt_10_lng_10"}]})"},
      {"NewAppsList", JsonExtensions::ToJson(AppInstallTrackingApps{}), R"({"RecommendedApps":null})"},
      {"NewSaveData", JsonExtensions::ToJson(ApproveInstallRewardsSaveData{}),
       R"({"ShouldCheckRewardsForInstalls":false,"TrackedAppUnapprovedRewardInfos":null})"},
      {"SaveData", JsonExtensions::ToJson(saveData),
       R"({"ShouldCheckRewardsForInstalls":true,"TrackedAppUnapprovedRewardInfos":[{"AppId":30},{"AppId":10}]})"},
      {"AbsentNumber", JsonExtensions::ToJson(std::optional<int>{}), "null"},
      {"PresentNumber", JsonExtensions::ToJson(std::optional<int>{20}), "20"},
  };
}

class RecordsJsonBytesTest : public testing::TestWithParam<BytesCase> {};

// A plain string comparison is used because parsing both sides would hide differences in spacing.
TEST_P(RecordsJsonBytesTest, WritesMembersByNameInOrderWithoutSpaces) {
  EXPECT_EQ(GetParam().json, GetParam().expected);
}

// The last argument names each case after its entry instead of its index, which gives test names
// ending in "/VersionWithout" and the like.
INSTANTIATE_TEST_SUITE_P(Records, RecordsJsonBytesTest, testing::ValuesIn(BytesCases()),
                         [](const testing::TestParamInfo<BytesCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(RecordsJsonTest, RecommendedAppListRoundTripsEveryMember) {
  AppInstallTrackingApps apps;
  RecommendedApp second;
  // A negative id, quotes and characters beyond ASCII have to come back unchanged, and the members
  // left unset must stay absent.
  second.AppId(-4);
  second.AppDisplayName = "Ünïcode \"quoted\"";
  apps.RecommendedApps = std::vector<RecommendedApp>{FullApp(), second};
  const std::string text = JsonExtensions::ToJson(apps);

  const auto back = JsonExtensions::FromJson<AppInstallTrackingApps>(text);
  ASSERT_TRUE(back.has_value());
  ASSERT_TRUE(back->RecommendedApps.has_value());
  ASSERT_EQ(back->RecommendedApps->size(), 2u);
  const RecommendedApp& first = back->RecommendedApps->at(0);
  EXPECT_EQ(first.AppId(), 20);
  EXPECT_EQ(first.AppIconLocalPath, FullApp().AppIconLocalPath);
  EXPECT_FALSE(first.AppPromotionVideoLocalPath.has_value());
  EXPECT_EQ(first.RemoteConfigParameter, "inst_rwrd_app_20_plt_10_lng_10");
  EXPECT_EQ(back->RecommendedApps->at(1).AppId(), -4);
  EXPECT_EQ(back->RecommendedApps->at(1).AppDisplayName, "Ünïcode \"quoted\"");
  // Writing the result again must give the same text, which also covers the members not checked
  // one by one above.
  EXPECT_EQ(JsonExtensions::ToJson(*back), text);
}

TEST(RecordsJsonTest, SaveDataRoundTripsItsRewardList) {
  ApproveInstallRewardsSaveData saveData;
  saveData.ShouldCheckRewardsForInstalls = true;
  // 40 stands before 20, so the checks by index below also show that reading keeps the order.
  saveData.TrackedAppUnapprovedRewardInfos = std::vector<TrackedAppUnapprovedRewardInfo>{
      TrackedAppUnapprovedRewardInfo(40), TrackedAppUnapprovedRewardInfo(20)};
  const auto back = JsonExtensions::FromJson<ApproveInstallRewardsSaveData>(JsonExtensions::ToJson(saveData));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->ShouldCheckRewardsForInstalls);
  ASSERT_TRUE(back->TrackedAppUnapprovedRewardInfos.has_value());
  ASSERT_EQ(back->TrackedAppUnapprovedRewardInfos->size(), 2u);
  EXPECT_EQ(back->TrackedAppUnapprovedRewardInfos->at(0).AppId(), 40);
  EXPECT_EQ(back->TrackedAppUnapprovedRewardInfos->at(1).AppId(), 20);
}

TEST(RecordsJsonTest, NewSaveDataHasNoCheckDueAndNoList) {
  // A fresh record gives no reason for a reward check: the flag is off and there is no pending
  // list.
  const ApproveInstallRewardsSaveData saveData;
  EXPECT_FALSE(saveData.ShouldCheckRewardsForInstalls);
  EXPECT_FALSE(saveData.TrackedAppUnapprovedRewardInfos.has_value());
}

// Texts that are not a record's JSON give no record, so a reader of saved data starts afresh.
TEST(JsonExtensionsTest, TextThatIsNotARecordGivesNone) {
  // The first three do not parse. The others are valid JSON but not an object, which is refused
  // just the same.
  const char* texts[] = {"", "not json", "{\"Version\":", "[{\"Version\":\"v1\"}]", "null", "42", "\"v1\""};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(JsonExtensions::FromJson<VersionInfo>(text).has_value());
    EXPECT_FALSE(JsonExtensions::FromJson<AppInstallTrackingApps>(text).has_value());
    EXPECT_FALSE(JsonExtensions::FromJson<ApproveInstallRewardsSaveData>(text).has_value());
  }
  // A member of the wrong kind spoils the whole record.
  EXPECT_FALSE(JsonExtensions::FromJson<VersionInfo>(R"({"Version":5})").has_value());
  EXPECT_FALSE(JsonExtensions::FromJson<AppInstallTrackingApps>(R"({"RecommendedApps":{"AppId":1}})").has_value());
  // One wrongly typed id deep inside the list is enough: the text "1" is not turned into the
  // number 1, and the entry is not skipped.
  EXPECT_FALSE(JsonExtensions::FromJson<AppInstallTrackingApps>(R"({"RecommendedApps":[{"AppId":"1"}]})").has_value());
  EXPECT_FALSE(JsonExtensions::FromJson<ApproveInstallRewardsSaveData>(R"({"TrackedAppUnapprovedRewardInfos":[7]})")
                   .has_value());
}

TEST(JsonExtensionsTest, UnknownKeysAreIgnoredAndMissingKeysKeepDefaults) {
  // The keys stand in another order than the writer uses, so reading goes by name and not by
  // position.
  const auto app = JsonExtensions::FromJson<RecommendedApp>(R"({"Extra":[1,2],"AppDisplayName":"Tiles","AppId":30})");
  ASSERT_TRUE(app.has_value());
  EXPECT_EQ(app->AppId(), 30);
  EXPECT_EQ(app->AppDisplayName, "Tiles");
  EXPECT_FALSE(app->AppIconUrl.has_value());
  EXPECT_FALSE(app->TrackerUrl.has_value());

  const auto saveData = JsonExtensions::FromJson<ApproveInstallRewardsSaveData>(R"({"Unknown":true})");
  // An object without a single known key is still a record, filled with defaults, unlike the
  // refused texts that give none.
  ASSERT_TRUE(saveData.has_value());
  EXPECT_FALSE(saveData->ShouldCheckRewardsForInstalls);
  EXPECT_FALSE(saveData->TrackedAppUnapprovedRewardInfos.has_value());

  const auto version = JsonExtensions::FromJson<VersionInfo>("{}");
  ASSERT_TRUE(version.has_value());
  EXPECT_FALSE(version->Version.has_value());
}

TEST(JsonExtensionsTest, NullReadsAsAbsent) {
  // A null member is just an absent value in a valid record, whereas a text that is null as a
  // whole gives no record.
  const auto version = JsonExtensions::FromJson<VersionInfo>(R"({"Version":null})");
  ASSERT_TRUE(version.has_value());
  EXPECT_FALSE(version->Version.has_value());
  const auto apps = JsonExtensions::FromJson<AppInstallTrackingApps>(R"({"RecommendedApps":null})");
  ASSERT_TRUE(apps.has_value());
  EXPECT_FALSE(apps->RecommendedApps.has_value());
}

TEST(AppComparerTest, SameIdIsTheSameAppWhateverElseDiffers) {
  // a and b share only the id, while a and c differ only in it, so each pair shows that the id
  // alone decides.
  RecommendedApp a = FullApp();
  RecommendedApp b;
  b.AppId(20);
  b.AppDisplayName = "Another name";
  RecommendedApp c = FullApp();
  c.AppId(21);
  const TrackedAppUnapprovedRewardInfo reward(20);

  const AppComparer comparer;
  EXPECT_TRUE(AppComparer::Equals(a, b));
  // The two sides may be of different types: a recommended app equals a reward entry with the same
  // id.
  EXPECT_TRUE(comparer(a, reward));
  EXPECT_FALSE(AppComparer::Equals(a, c));
  // The hash is the id itself, so equal apps have equal hashes, as a hash set requires.
  EXPECT_EQ(AppComparer::GetHashCode(a), 20);
  EXPECT_EQ(AppComparer::GetHashCode(b), 20);
  EXPECT_EQ(AppComparer::GetHashCode(c), 21);
  // With one argument the comparer hashes, with two it compares, which lets the set below use one
  // type for both roles.
  EXPECT_EQ(comparer(a), comparer(b));

  std::unordered_set<RecommendedApp, AppComparer, AppComparer> set;
  EXPECT_TRUE(set.insert(a).second);
  // b counts as already present because its id is 20 like a's, so only a and c are stored.
  EXPECT_FALSE(set.insert(b).second);
  EXPECT_TRUE(set.insert(c).second);
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
