/*
 * Checks the sample's local reward table, its single default instance and the list of apps.
 * Rewards are looked up by a text key built from app, platform and language ids, and the expected
 * number is computed from the same three ids.
 */
#include "tracking/sample/remote_config_dummy.h"

#include "engine/node.h"
#include "tests/support/test_host.h"
#include "tracking/sample/app.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Sample = FenraStudio::FenraTrackingSystem::Sample;

TEST(RemoteConfigDummyTest, EachKeyGivesTheAppIdPlusThreeForIosPlusTwoForEnglishAndAnyOtherKeyZero) {
  TestSupport::TestHost host;
  auto* config = host->CreateNode("RemoteConfigDummy")->AddComponent<Sample::RemoteConfigDummy>();
  for (int app : {10, 20, 30, 40}) {
    for (int platform : {10, 20}) {
      for (int language : {10, 37}) {
        const std::string key = "inst_rwrd_app_" + std::to_string(app) + "_plt_" + std::to_string(platform) +
                                "_lng_" + std::to_string(language);
        // For app 40, platform 20 and language 10 the sum is 40 + 3 + 2 = 45; for platform 10 and
        // language 37 it is just 40.
        EXPECT_EQ(config->GetValue(key).IntValue, app + (platform == 20 ? 3 : 0) + (language == 10 ? 2 : 0)) << key;
      }
    }
  }
  EXPECT_EQ(config->GetValue("inst_rwrd_app_20_plt_10_lng_10").IntValue, 22);
  // Near misses count as unknown too: one wrong id or a change of letter case gives 0, not a
  // partial sum.
  for (const char* unknown : {"", "inst_rwrd_app_50_plt_10_lng_10", "inst_rwrd_app_10_plt_10_lng_11", "INST_RWRD_APP_10_PLT_10_LNG_10"}) {
    EXPECT_EQ(config->GetValue(unknown).IntValue, 0) << unknown;
  }
}

TEST(RemoteConfigDummyTest, TheFirstIsTheDefaultInstanceAndALaterOneDestroysItsOwnObject) {
  TestSupport::TestHost host;
  auto* first = host->CreateNode("First")->AddComponent<Sample::RemoteConfigDummy>();
  host.Frame();
  Engine::Node* second = host->CreateNode("Second");
  // The weak handle is taken before the component is added, so the node's end can be observed
  // without using a dangling pointer.
  const Engine::WeakRef<Engine::Node> secondHandle(second);
  second->AddComponent<Sample::RemoteConfigDummy>();
  host.Frame();
  EXPECT_EQ(Sample::RemoteConfigDummy::DefaultInstance(), first);
  EXPECT_FALSE(secondHandle);
  Engine::Destroy(first->GetNode());
  // Destruction is checked after a frame has run, here as for the second object above.
  host.Frame();
  EXPECT_EQ(Sample::RemoteConfigDummy::DefaultInstance(), nullptr);
}

TEST(AppTest, TheAppsAreNoneAndFourAppsInIdOrderEachNamed) {
  std::vector<int> ids;
  for (Sample::App app : Sample::kAllApps) ids.push_back(static_cast<int>(app));
  EXPECT_EQ(ids, (std::vector<int>{0, 10, 20, 30, 40}));
  EXPECT_EQ(Sample::AppName(Sample::App::None), "None");
  EXPECT_EQ(Sample::AppName(Sample::App::PuzzleTown), "PuzzleTown");
}

}  // namespace
