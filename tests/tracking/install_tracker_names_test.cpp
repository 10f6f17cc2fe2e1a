/*
 * Checks what the tracker computes without a network: file names, reward keys, server addresses,
 * and which log lines go where. Trackers are built with a null client, and the rules are laid out
 * as tables of inputs and expected results. The address test swaps the process-wide settings for
 * each host and puts them back, while the log test compares a tracker that has its own log actions
 * with one that falls back on the engine's log.
 */
#include "tracking/core/install_tracker.h"

#include "engine/settings.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The tracker's names, addresses and log switches, without any server.
namespace {

namespace Core = FenraStudio::FenraTrackingSystem::InstallTracking::Core;
using Core::InstallTracker;
using Core::LogLevel;

// There is no client and there are no sessions behind this tracker, so it suits calls that need
// neither.
InstallTracker Tracker(int appId, std::string dataServerUrl = "https://data.example/cross/json/") {
  return InstallTracker(appId, nullptr, {}, std::move(dataServerUrl));
}

TEST(InstallTrackerNamesTest, FileNamesAndRewardKeysCarryTheAppsAndTheLanguage) {
  const InstallTracker tracker = Tracker(10);
  // The app number comes from the constructor and the language from the last argument, as the 34
  // in the next case shows. The platform number is not an argument; it comes from the tracker.
  EXPECT_EQ(tracker.GenerateJsonFileName("ait", InstallTracker::APP_INFIX, 10), "ait_app_10_platform_10_lng_10.json");
  EXPECT_EQ(tracker.GenerateJsonFileName("version", InstallTracker::TRACKER_APP_INFIX, 34),
            "version_tracker_app_10_platform_10_lng_34.json");
  // Here the app is the first argument, the tracked app 20, and not the tracker's own app 10.
  EXPECT_EQ(tracker.GenerateRemoteConfigRewardParameter(20, 10), "inst_rwrd_app_20_plt_10_lng_10");
  EXPECT_EQ(Tracker(7).GenerateJsonFileName("ait", "app", 0), "ait_app_7_platform_10_lng_0.json");

  // The extension comes from the URL's last path segment only: a dot and 1 to 8 letters or digits.
  struct Case {
    const char* url;
    const char* name;
  };
  // A query is cut off first, and a dot in a folder name, as in "v1.2/icon", does not count.
  // "pack.tar.gz" keeps just its last part, and letter case is kept. Where no extension qualifies,
  // as for ".hidden" or "icon.p-g", the name is still made, without one.
  const Case cases[] = {
      {"icon.png", "app_icon_raw_data_tracked_app_20_platform_10_lng_10.png"},
      {"folder/icon.JPEG", "app_icon_raw_data_tracked_app_20_platform_10_lng_10.JPEG"},
      {"icon.png?size=2", "app_icon_raw_data_tracked_app_20_platform_10_lng_10.png"},
      {"pack.tar.gz", "app_icon_raw_data_tracked_app_20_platform_10_lng_10.gz"},
      {"icon.webp12345", "app_icon_raw_data_tracked_app_20_platform_10_lng_10"},  // nine characters
      {"icon.12345678", "app_icon_raw_data_tracked_app_20_platform_10_lng_10.12345678"},
      {"v1.2/icon", "app_icon_raw_data_tracked_app_20_platform_10_lng_10"},
      {"icon.", "app_icon_raw_data_tracked_app_20_platform_10_lng_10"},
      {".hidden", "app_icon_raw_data_tracked_app_20_platform_10_lng_10"},
      {"icon.p/ng", "app_icon_raw_data_tracked_app_20_platform_10_lng_10"},
      {"icon.png/..", "app_icon_raw_data_tracked_app_20_platform_10_lng_10"},
      {"icon.p-g", "app_icon_raw_data_tracked_app_20_platform_10_lng_10"},
      {"", "app_icon_raw_data_tracked_app_20_platform_10_lng_10"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.url);
    EXPECT_EQ(tracker.GenerateFileName("app_icon_raw_data", 20, 10, test.url), test.name);
  }
}

TEST(InstallTrackerNamesTest, OnlyPlainRelativeNamesAreFetched) {
  struct Case {
    const char* name;
    bool fetched;
  };
  // Subfolders and spaces are allowed. What fails is an empty name, a climb through "..", a
  // leading slash or backslash, a colon as in a scheme or drive, and a control character such as
  // the newline.
  const Case cases[] = {
      {"icon20.png", true},       {"apps/icon 20.png", true}, {"", false},
      {"../icon.png", false},     {"a/../../b.png", false},   {"..", false},
      {"/etc/passwd", false},     {"\\server\\x", false},     {"https://elsewhere.example/a.png", false},
      {"C:icon.png", false},      {"icon\n.png", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(InstallTracker::IsFetchableName(test.name), test.fetched);
  }
}

TEST(InstallTrackerNamesTest, TheDataServerAddressAndItsFolders) {
  const InstallTracker given = Tracker(10, "http://127.0.0.1:8000/cross/json/");
  EXPECT_EQ(given.DataServerUrl(), "http://127.0.0.1:8000/cross/json/");
  EXPECT_EQ(given.DataServerImageUrl(), "http://127.0.0.1:8000/cross/json/image/");
  EXPECT_EQ(given.DataServerVideoUrl(), "http://127.0.0.1:8000/cross/json/video/");
  EXPECT_EQ(given.AppPlatformType(), Core::AppPlatformType::Android);

  struct Case {
    const char* host;
    const char* url;
  };
  // Loopback hosts get http and others https; a port is carried over unchanged and has no say in
  // the scheme.
  const Case cases[] = {
      {"content.example", "https://content.example/cross/json/"},
      {"127.0.0.1:8123", "http://127.0.0.1:8123/cross/json/"},
      {"localhost", "http://localhost/cross/json/"},
      {"[::1]:9000", "http://[::1]:9000/cross/json/"},
      {"content.example:8443", "https://content.example:8443/cross/json/"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.host);
    Engine::Settings settings;
    settings.Set("trackingDataServerHost", test.host);
    // `settings` lives for one round of the loop, so the earlier pointer has to be put back before
    // the round ends, or the current settings would dangle.
    const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
    // The default is worked out at each call from the current settings, which is why five hosts in
    // one process give five addresses.
    EXPECT_EQ(InstallTracker::DEFAULT_DATA_SERVER_URL(), test.url);
    EXPECT_EQ(Tracker(10, "").DataServerUrl(), test.url) << "an empty address selects the default";
    Engine::Settings::SetCurrent(previous);
  }
}

TEST(InstallTrackerNamesTest, TheLogLevelChoosesWhichLinesAreWrittenAndWhere) {
  struct Case {
    LogLevel level;
    bool debug;
    bool error;
  };
  // The levels are not a scale of severity: Debug leaves errors out, and Error leaves debug lines
  // out. All is the level that gives both.
  const Case cases[] = {
      {LogLevel::None, false, false},
      {LogLevel::Debug, true, false},
      {LogLevel::Error, false, true},
      {LogLevel::All, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.level));
    std::vector<std::string> debugLines;
    std::vector<std::string> errorLines;
    const InstallTracker withActions(
        10, nullptr, {}, "", test.level, [&](const std::string& line) { debugLines.push_back(line); },
        [&](const std::string& line) { errorLines.push_back(line); });
    EXPECT_EQ(withActions.CanLogDebug(), test.debug);
    EXPECT_EQ(withActions.CanLogError(), test.error);
    // Capturing starts before the first line is written, so a line that went to the engine's log
    // in spite of the actions would be seen.
    TestSupport::CaptureLog log;
    withActions.LogDebug("a debug line");
    withActions.LogError("an error line");
    // Comparing whole lists also catches a line that is written twice or sent to the wrong action.
    EXPECT_EQ(debugLines, test.debug ? std::vector<std::string>{"a debug line"} : std::vector<std::string>{});
    EXPECT_EQ(errorLines, test.error ? std::vector<std::string>{"an error line"} : std::vector<std::string>{});
    EXPECT_TRUE(log.Lines().empty()) << "the host's actions take the lines";

    // Without actions the engine's log takes them.
    const InstallTracker withoutActions(10, nullptr, {}, "", test.level);
    // The same capture is still running and was just found empty, so whatever it holds from here
    // on comes from this tracker.
    withoutActions.LogDebug("a debug line");
    withoutActions.LogError("an error line");
    // Debug lines reach the engine's log at Info level and error lines at Error level.
    EXPECT_EQ(log.Contains("a debug line", Engine::LogLevel::Info), test.debug);
    EXPECT_EQ(log.Contains("an error line", Engine::LogLevel::Error), test.error);
  }
}

}  // namespace
