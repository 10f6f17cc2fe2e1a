/*
 * Builds the game's scenes in code and hands their builders to the scene loader under fixed names.
 * The main scene is put together in one pass: managers first, then the splash canvas, the menu,
 * the modes and the popups, with the GameManager last. Along the way the parts are joined by
 * hooks, small functions stored on a button, a module or a manager. A hook that needs an object
 * looks it up when called, through a singleton's Instance or a weak reference, and falls back to a
 * log entry, a default answer or nothing when the object is gone.
 */
#include "game/scenes/scenes.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "game/ads/custom_gdpr.h"
#include "game/ads/custom_gdpr_prefab.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/developer_mode.h"
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/notification_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/core/tutorial_step_ids.h"
#include "game/core/vibration_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/race/race_module.h"
#include "game/menus/cross_promo/cross_promo_prefab.h"
#include "game/menus/daily_reward/daily_reward_canvas_prefab.h"
#include "game/menus/developer/development_build.h"
#include "game/menus/developer/development_build_prefab.h"
#include "game/menus/language/language_popup_prefab.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/menus/main_menu/main_menu_prefab.h"
#include "game/menus/main_menu/rivazezeruverezur_button.h"
#include "game/menus/profile/avatar_offer_canvas_prefab.h"
#include "game/menus/profile/profile_canvas_prefab.h"
#include "game/menus/ranks/ranks_canvas_prefab.h"
#include "game/menus/rating/rate_us_canvas_prefab.h"
#include "game/menus/settings/settings_canvas_prefab.h"
#include "game/menus/shop/shop_menu_prefab.h"
#include "game/modes/complete_animation_prefab.h"
#include "game/modes/fastfame/fastfame_mode_prefab.h"
#include "game/modes/game_mode.h"
#include "game/modes/daily/daily_mode_prefab.h"
#include "game/modes/main/level_data_group.h"
#include "game/modes/main/main_mode_prefab.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/race/race_prefab.h"
#include "game/modes/race/rivazezeruverezur.h"
#include "game/modes/wheel/wheel_mode_prefab.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/popups_prefab.h"
#include "game/popups/quit_game_canvas.h"
#include "game/scenes/ad_demo/ad_demo_prefab.h"
#include "game/scenes/fenra_splash_controller.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_manager_prefab.h"
#include "game/ui/button_manager.h"
#include "game/ui/item_particle_animation_manager_prefab.h"
#include "game/ui/loading_text_dot_animation_controller_prefab.h"
#include "game/ui/splash_canvas.h"
#include "game/ui/splash_canvas_prefab.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/ui/widgets/like_canvas_prefab.h"
#include "game/util/guard.h"

namespace Fenra::Scenes {

// The dots are built before the controller, whose start task calls
// LoadingTextDotAnimationController::Init before it loads the main scene.
void BuildSplashScene(Engine::Host& host) {
  BuildLoadingDots(host);
  host.CreateNode("FenraSplashController")->AddComponent<FenraSplashController>();
}

namespace {

// The long-lived managers. Order matters only for Awake: the managers others read at creation come
// first.
Events::ButtonManager* BuildManagers(Engine::Host& host, GameMode::Main::LevelDataGroup*& mainLevels) {
  host.CreateNode("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  host.CreateNode("LocalizationManager")->AddComponent<LocalizationManager>();
  host.CreateNode("ResourceManager")->AddComponent<ResourceManager>();
  Engine::Node* database = host.CreateNode("Database");
  database->AddComponent<Database::Database>();
  // Handed back through the reference parameter, so that the testers' panel, built near the end of
  // the scene, can set a level on this same list.
  mainLevels = GameMode::Main::AddMainLevelDataGroup(database);
  GameMode::DailyChallenge::AddDailyLevelDataGroup(database);
  GameMode::ZazirAvEzi::AddWheelLevelDataGroups(database);
  GameMode::FastFame::AddFastFameLevelDataGroup(database);
  host.CreateNode("GameServerManager")->AddComponent<Database::GameServerManager>();
  host.CreateNode("SoundManager")->AddComponent<SoundManager>();
  host.CreateNode("VibrationManager")->AddComponent<VibrationManager>();
  host.CreateNode("NotificationManager")->AddComponent<Notifications::NotificationManager>();
  host.CreateNode("TimeManager")->AddComponent<TimeManager>();
  auto* buttons = host.CreateNode("ButtonManager")->AddComponent<Events::ButtonManager>();
  auto* consent = host.CreateNode("FenraGdprManager")->AddComponent<FenraStudio::FenraLibs::GDPR::FenraGdprManager>();
  // The panels are attached once AddComponent has returned, so code that runs while the consent
  // manager is being added does not see them yet.
  consent->customGdpr = FenraStudio::FenraLibs::GDPR::BuildCustomGdpr(host.CreateNode("ConsentPanels"));
  host.CreateNode("MyAdManager")->AddComponent<FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager>();
  return buttons;
}

// The commit and the start-up reach the back-key stack, the splash, consent and ads through the
// game manager's services; the back key reaches the quit prompt and the tutorial through the
// button manager's hooks. Each looks its instance up when it runs.
void ConnectServices(GameManager* game, Events::ButtonManager* buttons) {
  buttons->openQuitPrompt = [] {
    if (QuitGameCanvas* quit = QuitGameCanvas::Instance()) {
      quit->Show();
    } else {
      Guard::Warn("ButtonManager.OnClickBackButton", "there is no quit prompt");
    }
  };
  // Without a tutorial manager the answer is false and the back key is not held off. The tutorial
  // clears tutorialActive only after its dark layer has finished hiding, so the key stays held
  // during that time too.
  buttons->backKeyHeld = [] {
    const TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial != nullptr && tutorial->tutorialActive;
  };
  game->services.clearBackActions = [] {
    if (auto* stack = Events::ButtonManager::Instance()) stack->ClearBackButtonAllActions();
  };
  // A finished task takes the place of a missing splash, so a caller that awaits the result simply
  // goes on.
  game->services.showSplash = []() -> Engine::Task<void> {
    if (auto* splash = SplashCanvas::Instance()) return splash->Show();
    return Engine::CompletedTask();
  };
  game->services.hideSplash = []() -> Engine::Task<void> {
    if (auto* splash = SplashCanvas::Instance()) return splash->Hide();
    return Engine::CompletedTask();
  };
  game->services.startConsent = [] {
    if (auto* consent = FenraStudio::FenraLibs::GDPR::FenraGdprManager::Instance()) consent->Init();
  };
  // With a consent manager the answer is its isInitAdManagerCalled flag. Without one it is true,
  // because nothing would be there to set the flag and a caller waiting for it would not get past
  // the wait.
  game->services.adStartReleased = [] {
    const auto* consent = FenraStudio::FenraLibs::GDPR::FenraGdprManager::Instance();
    return consent == nullptr || consent->isInitAdManagerCalled;
  };
  game->services.initializeAds = [] {
    if (auto* ads = FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager::Instance()) ads->Initialize();
  };
}

// The mode buttons reach the connection-failed notice and the tutorial through their hooks, and
// start only a mode the scene holds.
void ConnectModeButtons(const MainMenuCanvas& menu, Engine::Node* modes) {
  const Engine::WeakRef<Engine::Node> modesNode(modes);
  // The list holds copies of the menu's weak references; a button the menu lacks is skipped and
  // the others still get their hooks.
  for (const Engine::WeakRef<GameModeButton>& ref : {menu.mainButton, menu.fastFameButton, menu.wofButton}) {
    GameModeButton* button = ref.Get();
    if (button == nullptr) continue;
    button->showConnectionFailed = [] {
      if (ConnectionFailedCanvas* notice = ConnectionFailedCanvas::Instance()) {
        // Started on the notice, so the task is the notice's work and not that of the button that
        // was pressed.
        notice->StartTask(notice->Show());
      } else {
        Guard::Warn("GameModeButton.OnClick", "there is no connection-failed notice");
      }
    };
    button->hideFirstPlayTutorial = [] {
      if (TutorialManager* tutorial = TutorialManager::Instance()) {
        // When the first-play step is not showing, HideTutorial switches off the tap hint and
        // ends, so another step that is on screen stays open.
        tutorial->StartTask(tutorial->HideTutorial(std::string(TutorialStepIds::FirstPlay)));
      }
    };
    // Searches the modes node at each call instead of keeping a list, so the answer reflects what
    // the node holds at that moment. It is false once the node is gone.
    button->modeInScene = [modesNode](::Enums::GameMode::GameMode mode) {
      const Engine::Node* node = modesNode.Get();
      if (node == nullptr) return false;
      for (const GameMode::GameMode* held : node->GetComponentsInChildren<GameMode::GameMode>(true)) {
        if (held->gameMode == mode) return true;
      }
      return false;
    };
  }
}

// The race module refreshes the race button every second and brings it back when its screen closes.
void ConnectRaceButton(const MainMenuCanvas* menu, UI::Modules::RivaZezEruverezur* race) {
  if (menu == nullptr || race == nullptr) return;
  // Copied out of the menu, so the hooks keep no pointer to the menu and simply find nothing once
  // the button is gone.
  const Engine::WeakRef<RivaZezEruverezurButton> button = menu->rivaZezEruverezurButton;
  race->onRoomTick = [button](const UI::Modules::RoomData* room) {
    if (RivaZezEruverezurButton* shown = button.Get()) shown->StartTask(shown->UpdateContent(room));
  };
  // Hands back the button's own show task, so the module can wait until the button has returned;
  // with no button the task is already complete.
  race->onScreenClosed = [button]() -> Engine::Task<void> {
    if (RivaZezEruverezurButton* shown = button.Get()) return shown->Show();
    return Engine::CompletedTask();
  };
}

// The testers' panel, only while developer mode is on; its level button reaches the Main list.
void AddDevelopmentPanel(Engine::Node* parent, GameMode::Main::LevelDataGroup* mainLevels) {
  // Checked once per call, while the scene is being built: turning developer mode on later adds no
  // panel here until the main scene is built again.
  if (!DeveloperMode::IsOn()) return;
  Developer::DevelopmentBuild* panel = Developer::BuildDevelopmentPanel(parent).panel;
  if (panel == nullptr) return;
  const Engine::WeakRef<GameMode::Main::LevelDataGroup> levels(mainLevels);
  panel->levelDataGroup = [levels](int index) {
    if (GameMode::Main::LevelDataGroup* list = levels.Get()) {
      list->ForceSetLevel(index);
    } else {
      Guard::Fail("DevelopmentBuild.OnClickSetLevel", "there is no Main level list");
    }
  };
}

}  // namespace

void BuildMainScene(Engine::Host& host) {
  GameMode::Main::LevelDataGroup* mainLevels = nullptr;
  Events::ButtonManager* buttons = BuildManagers(host, mainLevels);
  BuildSplashCanvas(host);
  const MainMenuCanvas* menu = BuildMainMenu(host);
  // The four modes are built under this one node, which is also the node the mode buttons search
  // to learn whether a mode is in the scene.
  Engine::Node* modes = host.CreateNode("GameModes");
  const GameMode::Main::MainModeParts main = GameMode::Main::BuildMainMode(modes);
  // A perfect pick plays the race cue while the player's race room is being raced.
  if (main.play.canvas != nullptr) main.play.canvas->racePlaying = [] { return UI::Modules::RaceModule::Playing(); };
  GameMode::DailyChallenge::BuildDailyMode(modes);
  GameMode::ZazirAvEzi::BuildWheelMode(modes);
  GameMode::FastFame::BuildFastFameMode(modes);
  if (menu != nullptr) ConnectModeButtons(*menu, modes);
  // The character's reaction to a finished level, over the level's screens.
  GameMode::BuildCompleteAnimationCanvas(host);
  BuildItemFlights(host);
  // This is the scene's root and not a node of its own, so each builder below that takes it gets
  // the root as its parent.
  Engine::Node* popups = &host.SceneRoot();
  BuildShopMenu(popups);
  BuildSpecialAvatarCanvas(popups);
  BuildRateUsCanvas(popups);
  BuildLikeCanvas(popups);
  UI::DailyReward::BuildDailyRewardCanvas(popups);
  UI::Modules::Ranks::BuildRanksCanvas(popups);
  BuildProfileCanvas(popups);
  BuildLanguagePopup(popups);
  BuildSettingsCanvas(popups);
  // The menu was built earlier and the race screen is built in this call, so both ends exist
  // before they are joined. If either is null, ConnectRaceButton sets no hooks.
  ConnectRaceButton(menu, UI::Modules::BuildRaceScreen(popups).module);
  BuildPopups(popups);
  BuildTutorialManager(popups);
  // Built for whoever opens it; nothing in the game's own flow does.
  CrossPromo::BuildCrossPromo(host);
  AddDevelopmentPanel(popups, mainLevels);
  // The GameManager has to exist before ConnectServices runs, since the services are stored in it.
  // They are therefore not yet filled in while AddComponent runs, and work that needs them has to
  // come later.
  ConnectServices(host.CreateNode("GameManager")->AddComponent<GameManager>(), buttons);
}

// Compares whole names, case included: "ad-demo" gives "AdDemoLoaderScene", while "Demo", which is
// a scene name and not a start name, gives null. The result points at a constant string, so the
// caller must not free it.
const char* StartSceneFor(std::string_view name) {
  for (const StartScene& start : kStartScenes) {
    if (name == start.name) return start.scene;
  }
  return nullptr;
}

std::vector<std::string> StartSceneNames() {
  std::vector<std::string> names;
  for (const StartScene& start : kStartScenes) names.emplace_back(start.name);
  return names;
}

// Passes on the builders without building anything itself. The splash controller asks the loader
// for kMainScene, so that name has to be registered before the splash runs.
void RegisterScenes(Engine::SceneLoader& loader) {
  loader.Register(kSplashScene, BuildSplashScene);
  loader.Register(kMainScene, BuildMainScene);
  namespace Demo = FenraStudio::FenraLibs::AdsManager::Demo::Scripts;
  // The lambda drops whatever the builder may return, which gives it the same shape as the two
  // builders above.
  loader.Register(kAdDemoLoaderScene, [](Engine::Host& host) { Demo::BuildAdDemoLoaderScene(host); });
  loader.Register(kAdDemoScene, [](Engine::Host& host) { Demo::BuildAdDemoScene(host); });
}

}  // namespace Fenra::Scenes
