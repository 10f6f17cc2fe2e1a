/*
 * Runs the built sample executable as a separate process and judges it by what it leaves behind:
 * node dumps, a log, cached files and a preferences database. The fixture starts both loopback
 * servers and publishes the app lists, then RunSample writes the settings and the script and waits
 * for the process to end. The helpers search the dumped node trees as JSON.
 */
#include "engine/prefs_store.h"
#include "tests/support/loopback_file_server.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// The sample app's executable, headless with a script, against the loopback game server and a
// loopback data server: one device acts as app 10, then app 20, then app 10 again.
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A file that cannot be opened reads as an empty string, so callers check for emptiness or for
// content.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A node of a dump found depth-first by a test, or none.
std::optional<Json> FindNode(const Json& nodes, const std::function<bool(const Json&)>& test) {
  for (const Json& node : nodes) {
    // A node is tested before its children and the children before the next sibling. The result is
    // a copy, so it stays valid after the dump is gone.
    if (test(node)) return node;
    if (node.contains("children")) {
      if (auto found = FindNode(node["children"], test)) return found;
    }
  }
  return std::nullopt;
}

// The texts of the recommended-app buttons that are active in a dump, and whether each has an
// active icon.
std::vector<std::pair<std::string, bool>> RecommendedButtons(const Json& dump) {
  std::vector<std::pair<std::string, bool>> buttons;
  const auto area = FindNode(dump["nodes"], [](const Json& n) { return n.value("name", "") == "InstallTrackButtons"; });
  // A missing area or one without children gives an empty list, which then fails the comparison in
  // the test.
  if (!area.has_value() || !area->contains("children")) return buttons;
  for (const Json& button : (*area)["children"]) {
    // Inactive buttons are left out: they stay in the tree but are not shown.
    if (!button.value("active", false)) continue;
    std::string label;
    bool icon = false;
    for (const Json& part : button["children"]) {
      if (part.value("name", "") == "Label") label = part.value("text", "");
      if (part.value("name", "") == "Icon") icon = part.value("active", false);
    }
    buttons.emplace_back(label, icon);
  }
  return buttons;
}

class TrackingSampleRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assertions here are fatal because the later steps need the port numbers and the icon bytes.
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(files_.Start());
    const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
    ASSERT_NE(assets, nullptr);
    const std::string icon = ReadAll(fs::path(assets) / "sprites/main/bolt.png");
    ASSERT_FALSE(icon.empty());
    // Only apps 10 and 20 get a list, as the device acts only as these two. The icons share the
    // bytes of one real PNG file, since the executable decodes images itself.
    Publish(10, {20, 30, 40}, icon);
    Publish(20, {10, 30}, icon);
  }
  void TearDown() override {
    files_.Stop();
    server_.Stop();
  }

  void Publish(int appId, const std::vector<int>& ids, const std::string& icon) {
    // For app 10 the version file becomes
    // /cross/json/version_tracker_app_10_platform_10_lng_10.json, and the list has the same ending
    // after "ait".
    const std::string suffix = "_app_" + std::to_string(appId) + "_platform_10_lng_10.json";
    files_.Put("/cross/json/version_tracker" + suffix, Json{{"Version", "1"}}.dump());
    Json apps = Json::array();
    for (int id : ids) {
      const std::string name = std::to_string(id);
      apps.push_back({{"AppId", id},
                      {"AppDisplayName", "Game " + name},
                      {"AppIconUrl", "icon" + name + ".png"},
                      {"AppPromotionVideoUrl", "video" + name + ".mp4"},
                      {"TrackerUrl", "https://store.example/" + name}});
      // Lists may overlap: app 30 is in both, and its files are simply put again with the same
      // content.
      files_.Put("/cross/json/image/icon" + name + ".png", icon);
      files_.Put("/cross/json/video/video" + name + ".mp4", "promotion video " + name);
    }
    files_.Put("/cross/json/ait" + suffix, Json{{"RecommendedApps", apps}}.dump());
  }

  // Runs the executable headless with the script on the loopback servers; its exit code.
  int RunSample(const std::string& script) {
    // Built for each run, since the ports and the server key are taken from the running servers.
    const Json settings = {{"trackingServerType", "Development"},
                           {"trackingServerScheme", "http"},
                           {"trackingServerHost", "127.0.0.1"},
                           {"trackingServerPort", server_.Port()},
                           {"trackingServerKey", server_.ServerKey()},
                           {"trackingDataServerHost", "127.0.0.1:" + std::to_string(files_.Port())}};
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the command starts.
    std::ofstream(dir_ / "settings.json") << settings.dump();
    std::ofstream(dir_ / "run.script") << script;
    // Paths are quoted for the shell, and error output joins normal output in run.log, which a
    // further run would overwrite.
    const std::string command = std::string("'") + TALLYQUEST_TRACKING_SAMPLE + "' --headless --data-dir '" +
                                (dir_ / "data").string() + "' --settings '" + (dir_ / "settings.json").string() +
                                "' --script '" + (dir_ / "run.script").string() + "' > '" +
                                (dir_ / "run.log").string() + "' 2>&1";
    // The call blocks until the process ends and returns a wait status, which must be unpacked to
    // get the exit code. Anything but a normal exit becomes -1 and cannot pass for 0.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Text that is not valid JSON gives a discarded value instead of an exception.
  Json Dump(const std::string& name) const { return Json::parse(ReadAll(dir_ / name), nullptr, false); }
  std::string Log() const { return ReadAll(dir_ / "run.log"); }

  TestSupport::TempDirectory dir_{"tracking-sample-run"};
  TestSupport::LoopbackGameServer server_;
  TestSupport::LoopbackFileServer files_;
};

TEST_F(TrackingSampleRunTest, AnInstallTrackedByOneAppAndRegisteredByAnotherIsRewardedOnce) {
  const fs::path d = dir_.Path();
  // App 10 follows the recommendation of app 20, PuzzleTown registers the install as app 20, and
  // WordQuest returns to app 10 to collect. Each step waits for idle because its server calls and
  // downloads must end before the next tap. The last part closes the popup and collects again,
  // with an extra run so that a late popup would still be caught in the dump.
  const std::string script =
      "until-idle 20000\n"
      "dump " + (d / "start.json").string() + "\n"
      "tap-text Game 20 - Reward: 22\n"
      "until-idle 20000\n"
      "tap-text PuzzleTown\n"
      "until-idle 20000\n"
      "tap-text Register install\n"
      "until-idle 20000\n"
      "tap-text WordQuest\n"
      "until-idle 20000\n"
      "dump " + (d / "back.json").string() + "\n"
      "tap-text Collect install rewards\n"
      "until-idle 20000\n"
      "dump " + (d / "rewarded.json").string() + "\n"
      "tap-text OK\n"
      "tap-text Collect install rewards\n"
      "until-idle 20000\n"
      "run 500\n"
      "dump " + (d / "again.json").string() + "\n"
      "quit\n";
  ASSERT_EQ(RunSample(script), 0) << Log();
  const std::string log = Log();
  EXPECT_NE(log.find("Authenticated!"), std::string::npos) << log;

  const Json start = Dump("start.json");
  // The rewards are the app id plus 2 for language 10, with nothing added for platform 10: 22, 32
  // and 42.
  EXPECT_EQ(RecommendedButtons(start), (std::vector<std::pair<std::string, bool>>{
                                           {"Game 20 - Reward: 22", true},
                                           {"Game 30 - Reward: 32", true},
                                           {"Game 40 - Reward: 42", true}}));
  const Json back = Dump("back.json");
  EXPECT_EQ(RecommendedButtons(back), (std::vector<std::pair<std::string, bool>>{
                                          {"Game 30 - Reward: 32", true}, {"Game 40 - Reward: 42", true}}))
      << "the installed app is no longer recommended";

  // The popup is found by name whether or not it is active, so its active flag has to be checked
  // separately.
  const auto message = [](const Json& dump) {
    return FindNode(dump["nodes"], [](const Json& n) { return n.value("name", "") == "InformationPopup"; });
  };
  const auto shown = message(Dump("rewarded.json"));
  ASSERT_TRUE(shown.has_value());
  EXPECT_TRUE(shown->value("active", false));
  // FindNode walks a list of nodes, so the single popup is wrapped in an array first.
  const auto text = FindNode(Json::array({*shown}), [](const Json& n) { return n.value("name", "") == "Message"; });
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->value("text", ""), "Earned rewards:\n\nAppId: 20, Reward: 22\n");
  const auto again = message(Dump("again.json"));
  ASSERT_TRUE(again.has_value());
  // The default is true here and false above, so a dump without the flag fails both checks.
  EXPECT_FALSE(again->value("active", true)) << "a second collection shows nothing";
  // The first and last positions agree only if the line occurs at most once; that a reward came is
  // shown by the popup text above.
  EXPECT_EQ(log.find("Rewarded App Install: 20"), log.rfind("Rewarded App Install: 20")) << "rewarded once";

  const fs::path cache = d / "data" / "FenraSharedServer" / "AppInstallTracking";
  for (int id : {30, 40}) {
    EXPECT_TRUE(fs::exists(cache / ("app_icon_raw_data_tracked_app_" + std::to_string(id) + "_platform_10_lng_10.png")))
        << id;
  }

  // The process has ended by now, so this reads what it left on the disk.
  auto prefs = Engine::PrefsStore::Open(d / "data" / "prefs.sqlite");
  ASSERT_NE(prefs, nullptr);
  // Compared as exact text, so member order and spacing count. The state after collecting is no
  // pending check and no unapproved rewards.
  EXPECT_EQ(prefs->GetString("AppInstallTrackingControlState", ""),
            R"({"ShouldCheckRewardsForInstalls":false,"TrackedAppUnapprovedRewardInfos":null})");
}

}  // namespace
