// The hidden-avatar offer on the real game: at its level a rewarded ad unlocks and selects the
// first hidden avatar of the remote order, the player's rows follow on the server, and a second
// start of the same level offers nothing.
#include "engine/prefs_store.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/menus/profile/avatar_offer_canvas.h"
#include "tests/app/app_fixture.h"
#include "tests/app/main_level_script.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

constexpr const char* kOffer = "SpecialAvatarCanvas/Popup/Panel";
constexpr const char* kStartLevel = "run 2000\ntap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\n";

class AvatarOfferRunTest : public AppTests::LoopbackMainRunTest {
 protected:
  AvatarOfferRunTest() : LoopbackMainRunTest("avatar-offer-run") {}

  void SetUp() override {
    // Due from the second level on at every level; the order starts with a piece that is no index.
    StartGame({{"SpecialAvatarAppear_level", 1}, {"SpecialAvatarAppearFrequency_level", 1}, {"VipAvatarOrder", "x,16,15,17"}});
  }

  static bool OfferShows() {
    const Fenra::SpecialAvatarCanvas* offer = Fenra::SpecialAvatarCanvas::Instance();
    return offer != nullptr && offer->IsShowing();
  }
  static const Fenra::Classes::AvatarData& Avatar(int index) {
    return *Fenra::Database::Database::Instance()->GetAvatarData(index);
  }
  // The display names the game has sent to the server.
  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& request : server_.RequestsTo("/v2/account")) {
      if (request.method != "PUT") continue;
      const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
      if (body.is_object()) names.push_back(body.value("display_name", ""));
    }
    return names;
  }
};

TEST_F(AvatarOfferRunTest, ARewardedAdUnlocksTheFirstHiddenAvatarOfTheOrderAtMostOncePerLevel) {
  Run(AppTests::ReadText(AppTests::SourceDir() / "tests/app/main_tutorial_level.script") + AppTests::kCloseRanksPopup);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(OfferShows()) << "the tutorial level is below the offer's level";
  ASSERT_TRUE(Avatar(16).isHidden);

  Run(kStartLevel);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(OfferShows()) << "no offer at its level";
  EXPECT_EQ(Fenra::SpecialAvatarCanvas::Instance()->nextAvatarData.avatarIndex, 16);
  EXPECT_EQ(Engine::PrefsStore::Current()->GetInt(Fenra::PrefKeys::SpecialAvatarCanvasShowLevel), 1);
  EXPECT_FALSE(Avatar(16).isHidden);
  EXPECT_TRUE(Avatar(16).isLocked);
  server_.ClearRequests();

  Run(std::string("tap ") + kOffer + "/ClaimButton\nrun 1500\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(OfferShows());
  EXPECT_FALSE(Avatar(16).isLocked);
  EXPECT_FALSE(Avatar(16).isHidden);
  EXPECT_TRUE(Avatar(15).isHidden) << "only the first hidden avatar of the order is offered";
  EXPECT_EQ(Fenra::PrefsHelper::SelectedAvatar(), 16);
  EXPECT_EQ(EventCount("c_special_offer_rewarded_avatar"), 1);
  // The player's rows follow under the saved name.
  EXPECT_TRUE(AppTests::RunUntilWallClock(*app_, [this] { return !SentNames().empty(); }));
  EXPECT_EQ(SentNames(), std::vector<std::string>{"Tester"});

  // Leaving the level and starting it again: the same level index offers nothing.
  Run("tap GameModes/MainGameMode/PlayCanvas/Screen/BackButton\nrun 3000\nexpect-state Main\nrun 2000\n" +
      std::string(kStartLevel) + "expect-state GameMode\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(OfferShows()) << "the offer came twice at one level index";
  EXPECT_TRUE(Avatar(15).isHidden);
}

}  // namespace
