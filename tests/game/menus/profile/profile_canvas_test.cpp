#include "game/menus/profile/profile_canvas.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/menus/profile/avatar_button.h"
#include "game/menus/profile/profile_canvas_prefab.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/popups_prefab.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "tests/game/data/database_test_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/simulated_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ProfileTests {
namespace {

using Fenra::AvatarButton;
using Fenra::PrefsHelper;
using Fenra::ProfileCanvas;
using Fake = TestSupport::FakeGameServerClient;
using RewardedOutcome = TestSupport::SimulatedAds::RewardedAdResult;
using State = Fenra::Enums::UI::State;

// The analytics outlive the scene.
struct ProfileServices {
  TestSupport::FakeAnalytics analytics;
};

// The profile popup over the shipped avatar table, a logged-in game-server manager on the
// scriptable fake server, the back-key stack, the remote configuration (for its analytics), the
// game-wide popups (the connection notice) and the ad policy started over the simulated network
// (each rewarded ad up for a second, its outcome scripted before it shows).
class ProfileCanvasTest : public ProfileServices, public DatabaseTests::DatabaseFixture {
 protected:
  ProfileCanvasTest() {
    LogIn();
    // A new player: no avatar and no name yet.
    PrefsHelper::SetSelectedAvatar(0);
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
    host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    Fenra::BuildPopups(&host_->SceneRoot());
    // The ad network's revenue events are the ad layer's; these tests check the game's own.
    analytics.Ignore("ad_impression");
    ads_.emplace(host_);
    popup_ = Fenra::BuildProfileCanvas(&host_->SceneRoot());
    host_.Frame();
    log_.Clear();
  }

  // Opens the popup and lets the grid build and the focus settle.
  void Open() {
    popup_->Show();
    ASSERT_TRUE(popup_->isActive);
    host_.Advance(0.5);
  }

  Engine::Node* Popup() const { return popup_->uiElement.Get()->GetNode(); }
  Engine::Node* Grid() const { return popup_->content.Get(); }
  AvatarButton* Avatar(int index) const {
    Engine::Node* node = Grid()->FindChild("Avatar" + std::to_string(index));
    return node != nullptr ? node->GetComponent<AvatarButton>() : nullptr;
  }
  bool Shown(const Engine::WeakRef<Engine::Node>& node) const { return node.Get()->ActiveInHierarchy(); }
  bool Shown(const Engine::WeakRef<Fenra::UI::UIElement>& element) const { return element.Get()->IsActive(); }
  State SelectState() const { return popup_->selectAvatarButton.Get()->State(); }
  State SubmitState() const { return popup_->submitUsernameButton.Get()->State(); }
  Engine::UI::InputField* Field() const { return popup_->usernameInputField.Get(); }
  int BackEntries() const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return static_cast<int>(
        std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(popup_, &ProfileCanvas::Hide)));
  }
  bool Pushed() const { return BackEntries() > 0; }
  Fenra::ConnectionFailedCanvas* Notice() const { return Fenra::ConnectionFailedCanvas::Instance(); }

  // Presses an avatar and lets its focus come.
  void Press(int index) {
    AvatarButton* button = Avatar(index);
    ASSERT_NE(button, nullptr) << index;
    button->OnClick();
    host_.Advance(0.3);
  }

  // Types into the name field as the player does: a press focuses it, then the keys.
  void Type(const std::string& text) {
    ASSERT_TRUE(Field()->ActivateInputField());
    Field()->InsertText(text);
  }

  // From a player with avatar 2 and no name: on the first-name panel.
  void OpenFirstNamePanel() {
    PrefsHelper::SetSelectedAvatar(2);
    Open();
    popup_->OnClickChangeUserName();
    host_.Advance(0.5);
  }

  // The name panel, the name typed and submitted; the fake server answers at once unless told.
  void Submit(const std::string& text) {
    Type(text);
    ASSERT_EQ(SubmitState(), State::Active) << text;
    popup_->OnClickSubmitUsername();
  }

  // A tap on the node at the path, through the hit test, as the scripts tap.
  void TapPath(const std::string& path) {
    Engine::Node* node = host_->Find(path);
    ASSERT_NE(node, nullptr) << path;
    ASSERT_TRUE(node->ActiveInHierarchy()) << path;
    const Engine::Vector2 point = Engine::UI::RectTransform::Of(node)->WorldRect().Center();
    const std::optional<std::string> reason = host_->Events().WhyNotHit(node, point);
    ASSERT_FALSE(reason.has_value()) << *reason;
    host_->Events().Tap(point);
    host_.Frame();
  }

  std::vector<std::string> SentDisplayNames() const {
    std::vector<std::string> names;
    for (const auto& call : fake_.CallsOf("UpdateAccount")) names.push_back(call.args["displayName"]);
    return names;
  }

  // Made after the scene's host and gone before it.
  std::optional<TestSupport::SimulatedAds> ads_;
  Fenra::Events::ButtonManager* buttons_ = nullptr;
  ProfileCanvas* popup_ = nullptr;
};

TEST_F(ProfileCanvasTest, ShowIsRefusedOfflineAndWithoutAnActiveClient) {
  struct Case {
    const char* name;
    std::function<void()> script;
  };
  const Case cases[] = {
      {"offline", [this] { device_.SetReachable(false); }},
      {"client inactive", [this] { server_->SetClientActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_.SetReachable(true);
    server_->SetClientActive(true);
    c.script();
    popup_->Show();
    host_.Advance(0.5);
    EXPECT_FALSE(popup_->isActive);
    EXPECT_FALSE(Popup()->ActiveInHierarchy());
    EXPECT_FALSE(Pushed());
    EXPECT_EQ(Grid()->ChildCount(), 0u);
  }
}

TEST_F(ProfileCanvasTest, TheGridOffersEveryAvatarButTheFirstAndShowsNoHiddenOne) {
  PrefsHelper::SetSelectedAvatar(3);
  PrefsHelper::SetUsername("Annabel");
  Open();
  popup_->Show();
  host_.Advance(0.5);
  EXPECT_EQ(BackEntries(), 1) << "a second Show while open";
  const auto& table = database_->avatarDatas;
  ASSERT_EQ(popup_->avatarButtons.size(), table.size() - 1);
  EXPECT_EQ(Avatar(table[0].avatarIndex), nullptr) << "list position 0 is offered";
  for (std::size_t i = 1; i < table.size(); ++i) {
    AvatarButton* button = Avatar(table[i].avatarIndex);
    ASSERT_NE(button, nullptr) << table[i].avatarIndex;
    EXPECT_EQ(button->GetNode()->ActiveInHierarchy(), !table[i].isHidden) << table[i].avatarIndex;
    if (!table[i].isHidden) {
      EXPECT_EQ(button->rewardedIcon.Get()->ActiveSelf(), table[i].isLocked) << table[i].avatarIndex;
      EXPECT_EQ(button->avatarImage.Get()->GetMaterialFloat(button->lockedMaterial), table[i].isLocked ? 1.0f : 0.0f)
          << table[i].avatarIndex;
      EXPECT_EQ(button->avatarImage.Get()->Sprite(), "Avatars/Selection/" + std::to_string(table[i].avatarIndex));
    }
  }
  // Shown buttons take one cell each, row by row; hidden ones take none.
  const auto at = [this](int index) { return Engine::UI::RectTransform::Of(Avatar(index)->GetNode())->AnchoredPosition(); };
  EXPECT_EQ(at(2).y, at(1).y);
  EXPECT_LT(at(5).y, at(1).y);
  EXPECT_EQ(at(5).x, at(1).x);

  // The next opening builds the grid again from the table as it is then.
  database_->UpdateAvatarData(15, true, false);
  popup_->OnClickClose();
  host_.Advance(0.5);
  EXPECT_FALSE(popup_->isActive);
  Open();
  EXPECT_EQ(Grid()->ChildCount(), table.size() - 1) << "the last opening's buttons are still there";
  ASSERT_NE(Avatar(15), nullptr);
  EXPECT_TRUE(Avatar(15)->GetNode()->ActiveInHierarchy());
  EXPECT_TRUE(Avatar(15)->rewardedIcon.Get()->ActiveSelf());
}

TEST_F(ProfileCanvasTest, TheChosenAvatarIsFocusedAtOpeningAndKeepsTheSelectButtonPassive) {
  PrefsHelper::SetSelectedAvatar(3);
  PrefsHelper::SetUsername("Annabel");
  Open();
  EXPECT_EQ(popup_->focusedAvatarButton.Get(), Avatar(3));
  EXPECT_TRUE(Avatar(3)->Focused());
  EXPECT_TRUE(Avatar(3)->selectedIcon.Get()->ActiveSelf());
  EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(Avatar(3)->GetNode())->LocalScale().x, AvatarButton::kFocusedScale);
  EXPECT_EQ(SelectState(), State::Passive);
  EXPECT_TRUE(Shown(popup_->closeButton));
  EXPECT_EQ(popup_->selectedAvatarImage.Get()->Sprite(), "Avatars/Selection/3");

  Press(5);
  EXPECT_EQ(popup_->selectedAvatarImage.Get()->Sprite(), "Avatars/Selection/5");
  EXPECT_TRUE(Avatar(5)->Focused());
  EXPECT_FALSE(Avatar(3)->Focused());
  EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(Avatar(3)->GetNode())->LocalScale().x, 1.0f);
  EXPECT_EQ(SelectState(), State::Active);
  EXPECT_FALSE(Shown(popup_->selectButtonRewarded));
}

TEST_F(ProfileCanvasTest, WithoutAChosenAvatarNothingIsFocusedAndThereIsNoClose) {
  Open();
  EXPECT_EQ(popup_->focusedAvatarButton.Get(), nullptr);
  EXPECT_EQ(SelectState(), State::Passive);
  EXPECT_FALSE(Shown(popup_->closeButton));
  EXPECT_FALSE(Shown(popup_->editUsernameButton));
  EXPECT_EQ(popup_->usernameText.Get()->GetText(), "New Player");
  popup_->OnClickSelectAvatar();
  host_.Advance(0.5);
  EXPECT_EQ(PrefsHelper::SelectedAvatar(), 0);
  Press(4);
  EXPECT_EQ(SelectState(), State::Active);
}

TEST_F(ProfileCanvasTest, ALockedAvatarIsUnlockedForGoodAndChosenOnlyAfterACompletedAd) {
  const int locked = 10;
  ASSERT_TRUE(database_->GetAvatarData(locked)->isLocked);
  PrefsHelper::SetUsername("Annabel");
  struct Case {
    RewardedOutcome outcome;
    bool unlocked;
  };
  const Case cases[] = {
      {RewardedOutcome::Cancelled, false}, {RewardedOutcome::NotLoaded, false}, {RewardedOutcome::Rewarded, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    PrefsHelper::SetSelectedAvatar(3);
    analytics.Clear();
    Open();
    Press(locked);
    EXPECT_TRUE(Shown(popup_->selectButtonRewarded));
    ads_->ScriptRewarded({c.outcome});
    popup_->OnClickSelectAvatar();
    ASSERT_TRUE(ads_->Finish()) << "no rewarded ad was asked for";
    host_.Advance(0.5);
    EXPECT_EQ(!database_->GetAvatarData(locked)->isLocked, c.unlocked);
    EXPECT_EQ(PrefsHelper::SelectedAvatar(), c.unlocked ? locked : 3);
    const std::vector<std::string> events = analytics.Names();
    EXPECT_EQ(std::count(events.begin(), events.end(), "c_profile_rewarded_avatar"), c.unlocked ? 1 : 0);
    // With a name, a choice closes the popup; a refused ad leaves it as it was.
    EXPECT_EQ(popup_->isActive, !c.unlocked);
    if (popup_->isActive) {
      EXPECT_TRUE(Shown(popup_->avatarSelectionElement));
      popup_->OnClickClose();
      host_.Advance(0.5);
    }
  }
  // Saved for good: a fresh load of the table keeps it unlocked.
  const std::string saved = PrefsHelper::AvatarData();
  EXPECT_NE(saved.find("\"avatarIndex\":10,\"isLocked\":false"), std::string::npos) << saved;
  Open();
  EXPECT_FALSE(Avatar(locked)->rewardedIcon.Get()->ActiveSelf());
}

TEST_F(ProfileCanvasTest, AFirstChoiceWithoutANameOpensTheFirstNamePanel) {
  Open();
  Press(2);
  popup_->OnClickSelectAvatar();
  host_.Advance(0.5);
  EXPECT_EQ(PrefsHelper::SelectedAvatar(), 2);
  EXPECT_TRUE(popup_->isActive);
  EXPECT_FALSE(Shown(popup_->avatarSelectionElement));
  EXPECT_TRUE(Shown(popup_->usernameElement));
  EXPECT_TRUE(Shown(popup_->typeYourNickNameText));
  EXPECT_TRUE(Shown(popup_->avatarLight));
  EXPECT_FALSE(Shown(popup_->closeButton));
  for (const auto& element : popup_->secondUsernameChangeElements) EXPECT_FALSE(Shown(element));
  EXPECT_EQ(Field()->Text(), "");
  EXPECT_EQ(SubmitState(), State::Passive);
  EXPECT_EQ(Field()->CharacterLimit(), ProfileCanvas::kMaxNameUnits);
}

// The submit button follows the name the server would keep: letters and digits only.
TEST_F(ProfileCanvasTest, TheSubmitButtonIsActiveOnlyForFourToFourteenLettersOrDigits) {
  struct Case {
    const char* typed;
    const char* kept;
    State submit;
  };
  const Case cases[] = {
      {"Ann", "Ann", State::Passive},
      {"Ann!!", "Ann", State::Passive},
      {"!!!!", "", State::Passive},
      {"Anna", "Anna", State::Active},
      {"An na", "Anna", State::Active},
      {"Ayşe_12", "Ayşe12", State::Active},
      {"Annabel", "Annabel", State::Active},
      {"Abcdefghijklmn", "Abcdefghijklmn", State::Active},
      // The field stops at 14 characters, so the kept name stays within the server's limit.
      {"Abcdefghijklmnopq", "Abcdefghijklmn", State::Active},
  };
  OpenFirstNamePanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Field()->SetText("");
    Type(c.typed);
    host_.Frame();
    EXPECT_EQ(ProfileCanvas::FilterName(Field()->Text()), c.kept);
    EXPECT_EQ(SubmitState(), c.submit);
  }
}

// The first opening of a new player, tapped through the node paths the scripts use.
TEST_F(ProfileCanvasTest, ANewPlayerTapsAnAvatarAndANameThroughTheScreen) {
  Open();
  TapPath("ProfileCanvas/Popup/AvatarPanel/Grid/Avatar3");
  host_.Advance(0.3);
  EXPECT_EQ(popup_->focusedAvatarButton.Get(), Avatar(3));
  TapPath("ProfileCanvas/Popup/AvatarPanel/SelectButton");
  host_.Advance(0.5);
  EXPECT_EQ(PrefsHelper::SelectedAvatar(), 3);
  TapPath("ProfileCanvas/Popup/NamePanel/NameField");
  ASSERT_EQ(Engine::UI::InputField::Focused(), Field());
  Engine::UI::InputField::Focused()->InsertText("Annabel");
  TapPath("ProfileCanvas/Popup/NamePanel/SubmitButton");
  host_.Advance(1.0);
  EXPECT_EQ(PrefsHelper::Username(), "Annabel");
  EXPECT_FALSE(popup_->isActive);

  Open();
  TapPath("ProfileCanvas/Popup/EditNameButton");
  host_.Advance(0.5);
  EXPECT_TRUE(Shown(popup_->usernameElement));
  TapPath("ProfileCanvas/Popup/CloseButton");
  host_.Advance(0.5);
  EXPECT_FALSE(popup_->isActive);
  EXPECT_EQ(PrefsHelper::UsernameChangeCount(), 1);
}

TEST_F(ProfileCanvasTest, AnAcceptedNameIsSavedCountedAndShown) {
  OpenFirstNamePanel();
  // What is sent and saved is the name the server keeps.
  Submit("Anna-bel!");
  EXPECT_TRUE(popup_->waitingTask);
  host_.Advance(1.0);
  EXPECT_EQ(SentDisplayNames(), std::vector<std::string>{"Annabel"});
  EXPECT_EQ(PrefsHelper::Username(), "Annabel");
  EXPECT_EQ(PrefsHelper::UsernameChangeCount(), 1);
  EXPECT_EQ(popup_->usernameText.Get()->GetText(), "Annabel");
  EXPECT_FALSE(popup_->waitingTask);
  EXPECT_FALSE(Shown(popup_->loading));
  EXPECT_FALSE(popup_->isActive);
  EXPECT_FALSE(Pushed());
}

TEST_F(ProfileCanvasTest, AfterTheFirstNameAndOneRenameTheEditButtonIsGone) {
  OpenFirstNamePanel();
  Submit("Annabel");
  host_.Advance(1.0);
  ASSERT_FALSE(popup_->isActive);

  Open();
  ASSERT_TRUE(Shown(popup_->editUsernameButton));
  popup_->OnClickChangeUserName();
  host_.Advance(0.5);
  EXPECT_EQ(Field()->Text(), "Annabel");
  EXPECT_EQ(SubmitState(), State::Passive);
  EXPECT_TRUE(Shown(popup_->closeButton));
  EXPECT_FALSE(Shown(popup_->typeYourNickNameText));
  for (const auto& element : popup_->secondUsernameChangeElements) EXPECT_TRUE(Shown(element));
  Field()->SetText("");
  Submit("Annika");
  host_.Advance(1.0);
  EXPECT_EQ(PrefsHelper::Username(), "Annika");
  EXPECT_EQ(PrefsHelper::UsernameChangeCount(), 2);

  Open();
  EXPECT_FALSE(Shown(popup_->editUsernameButton));
}

// However the server step ends badly, the submission ends: the notice shows with the busy
// indicator gone, the saved name and the count stay as they were, and the popup closes once the
// notice has.
TEST_F(ProfileCanvasTest, AFailedSubmissionShowsTheNoticeAndKeepsTheSavedName) {
  struct Case {
    const char* name;
    std::function<void()> failBeforeSubmit;
    std::function<void()> failDuringSubmit;
  };
  const Case cases[] = {
      {"name refused", [this] { fake_.FailNext("UpdateAccount", Fake::ServerError(400, 3)); }, [] {}},
      {"network down", [this] { fake_.FailNext("UpdateAccount", Fake::TransportError()); }, [] {}},
      {"network down on a board", [this] { fake_.FailNext("DeleteLeaderboardRecord", Fake::TransportError()); },
       [] {}},
      {"game-server manager destroyed during the call", [this] { fake_.SetMode(Fake::Mode::Deferred); },
       [this] { Engine::Destroy(server_->GetNode()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFirstNamePanel();
    c.failBeforeSubmit();
    Submit("Annabel");
    host_.Frames(2);
    c.failDuringSubmit();
    host_.Advance(1.0);
    EXPECT_FALSE(popup_->waitingTask);
    EXPECT_FALSE(Shown(popup_->loading));
    ASSERT_TRUE(Notice()->IsShowing());
    EXPECT_TRUE(popup_->isActive) << "the popup closes only after the notice";
    EXPECT_EQ(PrefsHelper::Username(), "-");
    EXPECT_EQ(PrefsHelper::UsernameChangeCount(), 0);
    Notice()->OnClickOk();
    host_.Advance(1.0);
    EXPECT_FALSE(popup_->isActive);
    EXPECT_FALSE(Pushed());
  }
}

// While the server step runs, the popup cannot be closed, by its button or the back key.
TEST_F(ProfileCanvasTest, ThePopupStaysWhileANameIsBeingSent) {
  OpenFirstNamePanel();
  fake_.SetMode(Fake::Mode::Deferred);
  Submit("Annabel");
  host_.Advance(0.5);
  EXPECT_TRUE(popup_->waitingTask);
  EXPECT_TRUE(Shown(popup_->loading));
  popup_->Hide();
  buttons_->OnClickBackButton();
  host_.Advance(0.5);
  EXPECT_TRUE(popup_->isActive);
  EXPECT_TRUE(Popup()->ActiveInHierarchy());
  while (fake_.PendingCount() > 0) {
    fake_.CompleteNext();
    host_.Frames(2);
  }
  host_.Advance(1.0);
  EXPECT_EQ(PrefsHelper::Username(), "Annabel");
  EXPECT_FALSE(popup_->isActive);
}

}  // namespace
}  // namespace ProfileTests
