/*
 * Runs the recommendation call end to end: a version and a list are published on the fixture's
 * file server, Recommend() is called, and the answer is checked against the cache folder, the
 * request counts and the logged lines. The published version decides between cache and download,
 * and the game server's installed-apps answer then decides which listed apps are left out. Cache
 * and counters build up within a test, so the order of calls matters and expected counts are
 * running totals. The helpers read cache files straight from disk, which keeps what was stored
 * apart from what was answered.
 */
#include "tracking/core/install_tracker.h"

#include "tests/tracking/install_tracker_fixture.h"
#include "tracking/json_extensions.h"
#include "tracking/utilities/file_operation_helper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Recommendations: the data server's list, the cache folder and the installed apps.
namespace {

namespace fs = std::filesystem;
using TrackingTests::Core::AppInstallTrackingApps;
using TrackingTests::Core::RecommendedApp;
using FenraStudio::FenraTrackingSystem::JsonExtensions;
using FenraStudio::FenraTrackingSystem::InstallTracking::Utilities::FileOperationHelper;
using Json = nlohmann::ordered_json;

// The icon and video names go into the entry unchanged, so a test can pass names that no real file
// has.
Json App(int id, const std::string& icon, const std::string& video) {
  return Json{{"AppId", id},
              {"AppDisplayName", "App " + std::to_string(id)},
              {"AppIconUrl", icon},
              {"AppPromotionVideoUrl", video},
              {"TrackerUrl", "https://store.example/app" + std::to_string(id)}};
}

// An absent list and an empty one both give no ids; a test that must tell them apart checks
// has_value() itself.
std::vector<int> Ids(const std::optional<std::vector<RecommendedApp>>& apps) {
  std::vector<int> ids;
  if (apps.has_value()) {
    for (const auto& app : *apps) ids.push_back(app.AppId());
  }
  return ids;
}

// Every regular file under the folder, relative to it.
std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  // Iterating a folder that does not exist would throw, so a cache that was never created counts
  // as holding no files.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

// Each test starts from version "1" with apps 20, 30 and 40 and an icon and a video for each. A
// test that needs other content publishes over it before its first Recommend().
class InstallTrackerRecommendationsTest : public TrackingTests::TrackerFixture {
 protected:
  void SetUp() override {
    TrackerFixture::SetUp();
    PublishVersion("1");
    PublishList({App(20, "icon20.png", "video20.mp4"), App(30, "icon30.png", "video30.mp4"),
                 App(40, "icon40.jpeg", "video40.webm")});
    for (int id : {20, 30, 40}) {
      files_.Put("/cross/json/image/" + Icon(id), "icon-bytes-" + std::to_string(id));
      // The length is given because the text holds a NUL: 5 + 1 + 6 = 12 characters. Without it
      // the string would end after "video", and a download cut at a NUL would go unnoticed.
      files_.Put("/cross/json/video/" + Video(id), std::string("video\0bytes-", 12) + std::to_string(id));
    }
  }

  // App 40 has other file extensions than the rest, which shows that the local name takes its
  // extension from the published name.
  static std::string Icon(int id) { return id == 40 ? "icon40.jpeg" : "icon" + std::to_string(id) + ".png"; }
  static std::string Video(int id) { return id == 40 ? "video40.webm" : "video" + std::to_string(id) + ".mp4"; }

  void PublishVersion(const std::string& version) { files_.Put(kVersionPath, Json{{"Version", version}}.dump()); }
  void PublishList(const std::vector<Json>& apps) {
    files_.Put(kListPath, Json{{"RecommendedApps", apps}}.dump());
  }

  // A separate tracker registers under the app's own id, as the installed app would. A failing
  // assertion leaves only this helper, and the calling test goes on.
  void Install(int appId) {
    auto installed = MakeTracker(appId);
    ASSERT_TRUE(Await(installed->RegisterAppInstallAsync()).has_value());
  }

  // Gives no list both when the file is missing and when its text does not parse.
  std::optional<AppInstallTrackingApps> CachedList() {
    const auto text = FileOperationHelper::LoadTextFile(CacheFolder() + kListName);
    if (!text.has_value()) return std::nullopt;
    return JsonExtensions::FromJson<AppInstallTrackingApps>(*text);
  }
  // Returns the raw text, so tests compare the exact bytes of the version file.
  std::optional<std::string> CachedVersion() { return FileOperationHelper::LoadTextFile(CacheFolder() + kVersionName); }
  // Adds icon and video requests, so one complete fetch of an app counts as 2.
  int Downloads(int id) {
    return files_.RequestCount("/cross/json/image/" + Icon(id)) + files_.RequestCount("/cross/json/video/" + Video(id));
  }
};

TEST_F(InstallTrackerRecommendationsTest, ANewVersionIsDownloadedCachedWithItsFilesAndThenServedFromTheCache) {
  const auto apps = Recommend();
  // This must be a fatal assertion, since the lines below index into the list.
  ASSERT_EQ(Ids(apps), (std::vector<int>{20, 30, 40}));
  const RecommendedApp& app20 = (*apps)[0];
  EXPECT_EQ(app20.AppDisplayName, "App 20");
  EXPECT_EQ(app20.AppIconLocalPath, CacheFolder() + "app_icon_raw_data_tracked_app_20_platform_10_lng_10.png");
  EXPECT_EQ(app20.AppPromotionVideoLocalPath,
            CacheFolder() + "app_promotion_video_raw_data_tracked_app_20_platform_10_lng_10.mp4");
  EXPECT_EQ(app20.RemoteConfigParameter, "inst_rwrd_app_20_plt_10_lng_10");
  EXPECT_EQ((*apps)[2].AppIconLocalPath, CacheFolder() + "app_icon_raw_data_tracked_app_40_platform_10_lng_10.jpeg");
  const auto icon = FileOperationHelper::LoadBinaryFile(*app20.AppIconLocalPath);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(std::string(icon->begin(), icon->end()), "icon-bytes-20");
  const auto video = FileOperationHelper::LoadBinaryFile(*app20.AppPromotionVideoLocalPath);
  ASSERT_TRUE(video.has_value());
  // Again the length covers the NUL: the 12 characters from the set-up plus "20" make 14.
  EXPECT_EQ(std::string(video->begin(), video->end()), std::string("video\0bytes-20", 14));
  EXPECT_EQ(CachedVersion(), R"({"Version":"1"})");
  ASSERT_TRUE(CachedList().has_value());
  // Comparing the JSON texts compares all written members at once, including the local paths,
  // which are therefore part of the cached list.
  EXPECT_EQ(JsonExtensions::ToJson(*CachedList()), JsonExtensions::ToJson(AppInstallTrackingApps{*apps}));
  EXPECT_EQ(installedVersion_, R"({"Version":"0"})") << "the installed-apps version is handed to the host";

  // The same version again: the list comes from the cache, nothing else is fetched.
  const auto again = Recommend();
  EXPECT_EQ(JsonExtensions::ToJson(AppInstallTrackingApps{again}), JsonExtensions::ToJson(AppInstallTrackingApps{apps}));
  // The counts cover both calls: the version is asked for each time, the list only the first time,
  // and app 20's two downloads are the icon and video of the first call.
  EXPECT_EQ(files_.RequestCount(kListPath), 1);
  EXPECT_EQ(files_.RequestCount(kVersionPath), 2);
  EXPECT_EQ(Downloads(20), 2);
  const auto installedCalls = server_.RequestsTo("/v2/rpc/get_installed_apps");
  ASSERT_EQ(installedCalls.size(), 2u);
  // The quotes are searched for with backslashes because the payload travels as a JSON string
  // inside the request body.
  EXPECT_NE(installedCalls[1].body.find(R"(\"Version\":\"0\")"), std::string::npos)
      << "the saved version goes with the next call: " << installedCalls[1].body;
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty vector.
  EXPECT_TRUE(errorLines_.empty()) << errorLines_.front();
}

TEST_F(InstallTrackerRecommendationsTest, InstalledAppsAreLeftOutOnReadingAndComeBackWhenRemoved) {
  ASSERT_EQ(Ids(Recommend()), (std::vector<int>{20, 30, 40}));
  Install(30);
  const auto filtered = Recommend();
  EXPECT_EQ(Ids(filtered), (std::vector<int>{20, 40}));
  // Two files from the first call and two from this one make 4, while app 30 stays at the 2 of the
  // first call.
  EXPECT_EQ(Downloads(20), 4) << "an installed-apps answer with ids fetches every recommended app's files again";
  EXPECT_EQ(Downloads(30), 2) << "an installed app's files are not fetched";
  EXPECT_EQ(files_.RequestCount(kListPath), 1);
  // The cache keeps the whole list, so the installed app is still known.
  ASSERT_TRUE(CachedList().has_value());
  EXPECT_EQ(CachedList()->RecommendedApps->size(), 3u);

  auto state = server_.TrackingOf(userId_);
  ASSERT_TRUE(state.has_value());
  // Uninstalling is played by editing the server's record. The version is raised with it, because
  // the tracker sends the version it saved along with its next call.
  state->installed.clear();
  state->version += 1;
  server_.PutTracking(userId_, *state);
  const auto all = Recommend();
  EXPECT_EQ(Ids(all), (std::vector<int>{20, 30, 40})) << "an app uninstalled later is recommended again";
  EXPECT_EQ((*all)[1].AppIconLocalPath, CacheFolder() + "app_icon_raw_data_tracked_app_30_platform_10_lng_10.png");
}

TEST_F(InstallTrackerRecommendationsTest, ANewVersionIsCachedOnlyOnceItsListIsInPlace) {
  ASSERT_TRUE(Recommend().has_value());
  PublishVersion("2");
  // The new version can be read but its list cannot. Storing version 2 now would make the old list
  // look current, so the version may be written only after the list.
  files_.FailPath(kListPath, 500);
  // The older cached list is not used as a fallback when the newer one cannot be fetched.
  EXPECT_FALSE(Recommend().has_value());
  EXPECT_EQ(CachedVersion(), R"({"Version":"1"})") << "the version file is left as it was";
  ASSERT_FALSE(errorLines_.empty());
  EXPECT_EQ(errorLines_.back(), "GetRecommendedAppsAsync() --> Couldn't retrieve recommended apps!");

  files_.ClearPathFaults();
  // The text stops in the middle of an object, so the download succeeds and only the parsing
  // fails.
  files_.Put(kListPath, "{\"RecommendedApps\":[{\"AppId\":");
  EXPECT_FALSE(Recommend().has_value()) << "a list that does not parse is not taken";
  EXPECT_EQ(CachedVersion(), R"({"Version":"1"})");
  EXPECT_EQ(CachedList()->RecommendedApps->size(), 3u) << "the cached list stays";

  // No new version is published here. The cache still says "1" against the server's "2", which is
  // enough for the list to be fetched again.
  PublishList({App(50, "icon50.png", "video50.mp4")});
  EXPECT_EQ(Ids(Recommend()), std::vector<int>{50});
  EXPECT_EQ(CachedVersion(), R"({"Version":"2"})");
}

TEST_F(InstallTrackerRecommendationsTest, NamesAndPathsFromTheServerNeverReachOutsideTheCache) {
  // Joined to the image folder, the three parent steps would lead from /cross/json/image/ to
  // /escaped.png; the video name is an absolute path.
  Json hostile = App(20, "../../../escaped.png", "/etc/hostname");
  // Local paths and the config parameter are the tracker's to fill in, so values that arrive with
  // the list must not survive.
  hostile["AppIconLocalPath"] = (data_.Path() / "planted.png").string();
  hostile["AppPromotionVideoLocalPath"] = "/etc/hostname";
  hostile["RemoteConfigParameter"] = "someone_elses_key";
  Json schemed = App(30, "http://elsewhere.example/icon.png", "sub/../../video.mp4");
  PublishList({hostile, schemed, App(40, "icon40.jpeg", "video40.webm")});
  // The file really exists on the server, so the zero request count below means that it was not
  // asked for, not that it was missing.
  files_.Put("/escaped.png", "outside");

  const auto apps = Recommend();
  ASSERT_EQ(Ids(apps), (std::vector<int>{20, 30, 40}));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE((*apps)[i].AppId());
    EXPECT_FALSE((*apps)[i].AppIconLocalPath.has_value());
    EXPECT_FALSE((*apps)[i].AppPromotionVideoLocalPath.has_value());
  }
  EXPECT_EQ((*apps)[0].RemoteConfigParameter, "inst_rwrd_app_20_plt_10_lng_10") << "the server's key is dropped";
  EXPECT_TRUE((*apps)[2].AppIconLocalPath.has_value());
  EXPECT_EQ(files_.RequestCount("/escaped.png"), 0);
  // Two apps with two refused names each make 4 lines; app 40 adds none.
  EXPECT_EQ(errorLines_.size(), 4u) << "each refused name is logged";
  const std::string cache = fs::relative(CacheFolder(), data_.Path()).string();
  for (const std::string& file : FilesUnder(data_.Path())) {
    // A search from position 0 can only match at the start, so a result of 0 means the path begins
    // with the cache folder.
    EXPECT_EQ(file.rfind(cache, 0), 0u) << file << " lies outside the cache folder";
  }
}

TEST_F(InstallTrackerRecommendationsTest, ACachedListKeepsOnlyThePathsTheTrackerWrites) {
  ASSERT_TRUE(Recommend().has_value());
  AppInstallTrackingApps tampered = *CachedList();
  (*tampered.RecommendedApps)[0].AppIconLocalPath = "/etc/hostname";
  // The cached version is left alone and still matches, so the next call reads this altered file
  // instead of downloading the list.
  ASSERT_TRUE(FileOperationHelper::WriteTextFile(CacheFolder() + kListName, JsonExtensions::ToJson(tampered)));
  const auto apps = Recommend();
  ASSERT_EQ(Ids(apps), (std::vector<int>{20, 30, 40}));
  // Only the foreign path is dropped; the app stays in the list and keeps the video path that the
  // tracker wrote.
  EXPECT_FALSE((*apps)[0].AppIconLocalPath.has_value());
  EXPECT_TRUE((*apps)[0].AppPromotionVideoLocalPath.has_value());
}

TEST_F(InstallTrackerRecommendationsTest, AnUnreadableCachedListIsFetchedAgain) {
  ASSERT_TRUE(Recommend().has_value());
  ASSERT_TRUE(FileOperationHelper::WriteTextFile(CacheFolder() + kListName, "{broken"));
  EXPECT_EQ(Ids(Recommend()), (std::vector<int>{20, 30, 40}));
  // One fetch filled the cache and a second replaced the broken file, although the version had not
  // changed.
  EXPECT_EQ(files_.RequestCount(kListPath), 2);
  EXPECT_TRUE(CachedList().has_value());
}

TEST_F(InstallTrackerRecommendationsTest, AnEmptyListIsAnsweredAtOnce) {
  PublishList({});
  const auto apps = Recommend();
  // An empty list is a valid answer and differs from no answer, which stands for failure.
  ASSERT_TRUE(apps.has_value());
  EXPECT_TRUE(apps->empty());
  EXPECT_TRUE(server_.RequestsTo("/v2/rpc/get_installed_apps").empty());
  EXPECT_TRUE(FilesUnder(data_.Path()).empty()) << "the cache is not touched";
}

TEST_F(InstallTrackerRecommendationsTest, WithoutVersionsOrAReachableServerOnlyTheCacheCanAnswer) {
  // With the file server stopped and nothing cached, neither a version nor a list can be had.
  files_.Stop();
  EXPECT_FALSE(Recommend().has_value());
  ASSERT_FALSE(errorLines_.empty());
  EXPECT_EQ(errorLines_.back(), "GetRecommendedAppsAsync() --> Couldn't retrieve recommended apps!");
  EXPECT_TRUE(log_.Contains("DownloadDataAsync() --> "));

  // Both versions absent count as equal: a cached list is then used.
  AppInstallTrackingApps cached;
  // Creates one default app, whose id is then set through the one-argument AppId().
  cached.RecommendedApps = std::vector<RecommendedApp>(1);
  (*cached.RecommendedApps)[0].AppId(60);
  ASSERT_TRUE(FileOperationHelper::WriteTextFile(CacheFolder() + kListName, JsonExtensions::ToJson(cached)));
  EXPECT_EQ(Ids(Recommend()), std::vector<int>{60});
}

TEST_F(InstallTrackerRecommendationsTest, AFailedInstalledAppsCallRecommendsTheWholeList) {
  ASSERT_TRUE(Recommend().has_value());
  Install(30);
  // Each case is one way the installed-apps call can go wrong; line is the start of the single
  // debug line expected for it.
  struct Case {
    const char* name;
    std::optional<std::string> payload;  // none: a server error
    const char* line;
  };
  const Case cases[] = {
      {"no answer", "", "GetRecommendedAppsAsync() --> Couldn't retrieve installed apps!"},
      {"server error", std::nullopt, "GetRecommendedAppsAsync() --> GameServerError (HTTP 500"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    debugLines_.clear();
    if (test.payload.has_value()) {
      server_.AnswerPayloadNext(1, "get_installed_apps", *test.payload);
    } else {
      server_.FailNext(1, 500, "/v2/rpc/get_installed_apps");
    }
    // App 30 is installed but still listed: without an installed-apps answer nothing is filtered
    // out.
    EXPECT_EQ(Ids(Recommend()), (std::vector<int>{20, 30, 40}));
    ASSERT_EQ(debugLines_.size(), 1u);
    // Only the beginning is compared, as the error text goes on after the status.
    EXPECT_EQ(debugLines_[0].rfind(test.line, 0), 0u) << debugLines_[0];
  }
}

TEST_F(InstallTrackerRecommendationsTest, AnUnreadableSavedVersionIsSentAsNone) {
  // The host hands back text that is not JSON. The call must go on as if no version had been
  // saved, which shows as null in the request.
  installedVersion_ = "{not json";
  ASSERT_TRUE(Recommend().has_value());
  const auto calls = server_.RequestsTo("/v2/rpc/get_installed_apps");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].body.find(R"(\"Version\":null)"), std::string::npos) << calls[0].body;
}

}  // namespace
