/*
 * Checks the sample's main screen: the toggles that pick the tracker app, the buttons filled from
 * a recommendation list, the button that deletes cached files, and the popup. Clicks reach
 * listeners through events on the layout class, so the tests subscribe there and compare what was
 * raised. Filling creates icons and video targets that the layout keeps in lists until the
 * container is cleared. Destroyed objects disappear with the next frame, which is why some tests
 * run one before they look.
 */
#include "tracking/sample/main_layout_controller.h"

#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/tracking/sample/sample_screens_fixture.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"
#include "tracking/sample/button.h"
#include "tracking/sample/information_popup_controller.h"
#include "tracking/sample/install_track_button_controller.h"
#include "tracking/sample/toggle.h"
#include "tracking/sample/tracker_app_toggle_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using SampleTests::Core::RecommendedApp;
using SampleTests::Sample::InstallTrackButtonController;
using SampleTests::Sample::MainLayoutController;
using SampleTests::Sample::TrackerAppToggleController;

// Creates the parent folders first, since the cache folder may not exist yet. The temporary stream
// closes at the end of its statement, so the bytes are on disk when the function returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Label(const InstallTrackButtonController* button) {
  return button->_buttonText.Get()->GetText();
}

class MainLayoutControllerTest : public SampleTests::SampleScreensFixture {
 protected:
  MainLayoutController& Layout() { return *screens_.layout; }
  // Refers to the layout's own list, so it empties when the container is cleared.
  const std::vector<InstallTrackButtonController*>& Buttons() { return Layout().InstallTrackButtonControllers(); }
  // Builds a path without creating a file, so an app can point at an icon that does not exist.
  std::string IconPath(int id) const { return (data_ / ("icon" + std::to_string(id) + ".png")).string(); }
  std::string PopupText() const { return screens_.popup->MessageText(); }
};

TEST_F(MainLayoutControllerTest, MakesOneToggleLabelledByNamePerAppInIdOrderAndInitSwitchesTheFirstOn) {
  std::vector<int> ids;
  std::vector<std::string> labels;
  for (const TrackerAppToggleController* toggle : Layout().TrackerAppToggleControllers()) {
    ids.push_back(toggle->TrackerAppId);
    labels.push_back(toggle->_toggleText.Get()->GetText());
    EXPECT_FALSE(toggle->IsOn()) << "a toggle starts off, so that Init raises a change";
  }
  EXPECT_EQ(ids, (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(labels, (std::vector<std::string>{"WordQuest", "PuzzleTown", "TriviaRace", "LetterLink"}));

  // Subscribed before `Init`, because the change it raises for the first toggle is what the test
  // records.
  std::vector<std::pair<int, bool>> raised;
  auto heard = MainLayoutController::TrackerAppToggleToggled.Subscribe(
      [&](TrackerAppToggleController* toggle, bool on) { raised.emplace_back(toggle->TrackerAppId, on); });
  Layout().Init();
  EXPECT_EQ(raised, (std::vector<std::pair<int, bool>>{{10, true}}));
  EXPECT_TRUE(Layout().TrackerAppToggleControllers().front()->IsOn());
}

TEST_F(MainLayoutControllerTest, SwitchingAnotherToggleOnRaisesTheOldOneOffThenTheNewOneOn) {
  Layout().Init();
  // Recording starts after `Init`, so its own change for app 10 is not in the list.
  std::vector<std::pair<int, bool>> raised;
  auto heard = MainLayoutController::TrackerAppToggleToggled.Subscribe(
      [&](TrackerAppToggleController* toggle, bool on) { raised.emplace_back(toggle->TrackerAppId, on); });
  const auto& toggles = Layout().TrackerAppToggleControllers();
  // A click, as the player's would be.
  toggles[2]->_toggle.Get()->HandlePointerClick({});
  // The third toggle belongs to app 30. The order is part of the contract: a listener hears that
  // 10 went off before it hears that 30 came on.
  EXPECT_EQ(raised, (std::vector<std::pair<int, bool>>{{10, false}, {30, true}}));
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());

  raised.clear();
  toggles[2]->_toggle.Get()->HandlePointerClick({});
  EXPECT_TRUE(raised.empty()) << "a click on the toggle that is on leaves it on";
  EXPECT_TRUE(toggles[2]->IsOn());
}

// Covers the ways an icon can be missing. App 20 has a real image, 40 an empty file and 50 a file
// of plain text; the paths of 30 and 77 lead to no file, and 10 has no path at all.
TEST_F(MainLayoutControllerTest, FillsButtonsInListOrderWithNameRewardAndIconSkippingIdZero) {
  WriteFile(IconPath(20), SampleTests::FakeImageDecoder::Bytes(4, 2));
  WriteFile(IconPath(40), "");
  WriteFile(IconPath(50), "not an image");
  RecommendedApp unknown = App(77, IconPath(77));
  // Without this parameter no amount can be looked up, so the label of app 77 falls back to 10.
  unknown.RemoteConfigParameter.reset();
  // App 0 is given the valid icon of app 20, so failing to skip it would add both a button and a
  // second sprite.
  Layout().FillInstallTrackButtonContainer(
      {App(20, IconPath(20)), App(0, IconPath(20)), App(30, IconPath(30)), App(40, IconPath(40)), App(10),
       App(50, IconPath(50)), unknown});

  std::vector<int> ids;
  std::vector<std::string> labels;
  std::vector<bool> icons;
  for (const InstallTrackButtonController* button : Buttons()) {
    ids.push_back(button->TrackedApp);
    labels.push_back(Label(button));
    const Engine::UI::Image* icon = button->_appIconImage.Get();
    // The image's object is active exactly when it has a sprite, so a button without an icon does
    // not show a blank picture.
    EXPECT_EQ(icon->GetNode()->ActiveSelf(), icon->TextureSprite() != nullptr) << "an image without an icon is hidden";
    icons.push_back(icon->TextureSprite() != nullptr);
  }
  // Seven apps go in and six buttons come out, in the order of the list and not sorted by id.
  EXPECT_EQ(ids, (std::vector<int>{20, 30, 40, 10, 50, 77}));
  EXPECT_EQ(labels, (std::vector<std::string>{"App 20 - Reward: 22", "App 30 - Reward: 32", "App 40 - Reward: 42",
                                              "App 10 - Reward: 12", "App 50 - Reward: 10", "App 77 - Reward: 10"}));
  EXPECT_EQ(icons, (std::vector<bool>{true, false, false, false, false, false}))
      << "only a file that holds an image gives an icon";

  ASSERT_EQ(Layout().SpritesToDestroy().size(), 1u);
  const auto& sprite = Layout().SpritesToDestroy().front();
  // The test image is 4 by 2 and not square, so swapped dimensions would be noticed.
  EXPECT_EQ(sprite->texture->Width(), 4);
  EXPECT_EQ(sprite->texture->Height(), 2);
  EXPECT_EQ(sprite->pivotX, 0.5f);
  EXPECT_EQ(sprite->pivotY, 0.5f);
  // None of these apps is given a video, yet a target is made for each button.
  ASSERT_EQ(Layout().RenderTexturesToDestroy().size(), 6u) << "one video target per button";
  for (const auto& target : Layout().RenderTexturesToDestroy()) {
    EXPECT_EQ(target->Width(), MainLayoutController::kVideoTargetSize);
    EXPECT_EQ(target->Height(), MainLayoutController::kVideoTargetSize);
  }
}

// Checks that clearing and filling release the textures themselves and not just the lists that
// hold them.
TEST_F(MainLayoutControllerTest, AListOfIdZeroOnlyMakesNoButtonsButFreesThePreviousIconsAndTargets) {
  WriteFile(IconPath(20), SampleTests::FakeImageDecoder::Bytes(2, 2));
  Layout().FillInstallTrackButtonContainer({App(20, IconPath(20)), App(30)});
  // Weak pointers watch the textures without keeping them alive. A shared pointer held here would
  // make the expiry checks fail.
  const std::weak_ptr<Engine::Texture2D> icon = Layout().SpritesToDestroy().front()->texture;
  std::vector<std::weak_ptr<Engine::Texture2D>> targets(Layout().RenderTexturesToDestroy().begin(),
                                                        Layout().RenderTexturesToDestroy().end());
  // Makes sure there are targets to watch, since the loop at the end would pass on an empty
  // vector.
  ASSERT_EQ(targets.size(), 2u);

  Layout().ClearInstallTrackButtonContainer();
  Layout().FillInstallTrackButtonContainer({App(0), App(0)});
  // Lets the destruction of the old buttons finish, so that their references to the icon and
  // targets are gone too.
  host_.Frame();
  EXPECT_TRUE(Buttons().empty());
  EXPECT_TRUE(screens_.layout->_installTrackButtonContainer.Get()->Children().empty());
  EXPECT_TRUE(Layout().SpritesToDestroy().empty());
  EXPECT_TRUE(Layout().RenderTexturesToDestroy().empty());
  EXPECT_TRUE(icon.expired()) << "the previous icon's texture is gone";
  for (const auto& target : targets) EXPECT_TRUE(target.expired()) << "the previous video targets are gone";
}

TEST_F(MainLayoutControllerTest, ClearDestroysEveryButtonAndLeavesAnEmptyAreaAlone) {
  // Clearing an area that was never filled must do nothing.
  Layout().ClearInstallTrackButtonContainer();
  host_.Frame();
  EXPECT_TRUE(Buttons().empty());

  Layout().FillInstallTrackButtonContainer({App(20), App(30), App(40)});
  // These references turn empty once their node is destroyed, so they can be tested after the
  // buttons are gone.
  std::vector<Engine::WeakRef<Engine::Node>> nodes;
  for (const InstallTrackButtonController* button : Buttons()) nodes.emplace_back(button->GetNode());
  Layout().ClearInstallTrackButtonContainer();
  // The list empties at once, while the nodes themselves are gone after the next frame.
  EXPECT_TRUE(Buttons().empty());
  host_.Frame();
  for (const auto& node : nodes) EXPECT_FALSE(node) << "each button's object is destroyed";
  EXPECT_TRUE(screens_.layout->_installTrackButtonContainer.Get()->Children().empty());
}

TEST_F(MainLayoutControllerTest, ATappedRecommendedButtonIsPassedOnWithItsController) {
  Layout().FillInstallTrackButtonContainer({App(20), App(30)});
  std::vector<int> tapped;
  auto heard = MainLayoutController::AppInstallationTrackButtonTapped.Subscribe(
      [&](InstallTrackButtonController* button) { tapped.push_back(button->TrackedApp); });
  // Clicks the button component on the second node, so the whole path from click to event is
  // covered. The controller passed on must be that of app 30, not of the first button.
  Buttons()[1]->GetNode()->GetComponent<SampleTests::Sample::Button>()->HandlePointerClick({});
  EXPECT_EQ(tapped, std::vector<int>{30});
}

TEST_F(MainLayoutControllerTest, TheRegisterAndRewardButtonsRaiseTheirEvents) {
  int registers = 0;
  int rewards = 0;
  auto registered = MainLayoutController::RegisterAppInstallButtonTapped.Subscribe([&] { ++registers; });
  auto rewarded = MainLayoutController::HandleTrackedAppInstallationRewardButton.Subscribe([&] { ++rewards; });
  screens_.registerInstallButton->HandlePointerClick({});
  // Comparing both counters together shows that one button does not raise the other's event as
  // well.
  EXPECT_EQ(std::make_pair(registers, rewards), std::make_pair(1, 0));
  screens_.rewardButton->HandlePointerClick({});
  EXPECT_EQ(std::make_pair(registers, rewards), std::make_pair(1, 1));
}

TEST_F(MainLayoutControllerTest, DeletingWithoutACacheFolderSaysItCouldNot) {
  // A precondition: the deletion fails because there is no folder, so the test means nothing if
  // one already exists.
  ASSERT_FALSE(fs::exists(CacheFolder()));
  screens_.deleteFilesButton->HandlePointerClick({});
  EXPECT_TRUE(screens_.popup->IsVisible());
  EXPECT_EQ(PopupText(), "Couldn't delete files!");
  EXPECT_EQ(screens_.popup->_buttonText.Get()->GetText(), "OK");
  EXPECT_TRUE(log_.Contains("OnDeleteAllFilesInThePersistentDataPathFolder() --> ", Engine::LogLevel::Error));
}

TEST_F(MainLayoutControllerTest, DeletingRemovesOnlyTheFilesDirectlyInTheCacheFolder) {
  const fs::path folder = CacheFolder();
  WriteFile(folder / "ait_app_10_platform_10_lng_10.json", "{}");
  WriteFile(folder / "app_icon_raw_data_tracked_app_20_platform_10_lng_10.png", "icon");
  // Creates the subfolder along with its file, giving the deletion something it must leave in
  // place.
  WriteFile(folder / "nested" / "kept.txt", "kept");
  Layout().OnDeleteAllFilesInThePersistentDataPathFolder();
  EXPECT_EQ(PopupText(), "Successfully deleted!");
  EXPECT_FALSE(fs::exists(folder / "ait_app_10_platform_10_lng_10.json"));
  EXPECT_FALSE(fs::exists(folder / "app_icon_raw_data_tracked_app_20_platform_10_lng_10.png"));
  EXPECT_TRUE(fs::exists(folder / "nested" / "kept.txt")) << "files in subfolders stay";
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(MainLayoutControllerTest, ThePopupClosesWithItsButtonAndWithATapOutside) {
  screens_.popup->Show("Hello", "Fine");
  EXPECT_TRUE(screens_.popup->IsVisible());
  EXPECT_EQ(screens_.popup->_buttonText.Get()->GetText(), "Fine");
  screens_.popup->_button.Get()->HandlePointerClick({});
  EXPECT_FALSE(screens_.popup->IsVisible());

  // Shows the popup again after it was closed, so the tap outside is tested on an open popup.
  screens_.popup->Show("Again", "OK");
  screens_.popupDisabler->HandlePointerClick({});
  EXPECT_FALSE(screens_.popup->IsVisible());
}

}  // namespace
