#include "game/scenes/scenes.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/scenes/fenra_splash_controller.h"
#include "game/core/game_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/notification_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/text_localizer.h"
#include "game/core/time_manager.h"
#include "game/core/vibration_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/menus/main_menu/main_menu_prefab.h"
#include "game/modes/complete_animation_prefab.h"
#include "game/modes/main/main_mode_prefab.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/main/play_canvas_prefab.h"
#include "game/modes/main/success_animation.h"
#include "game/modes/main/success_animation_prefab.h"
#include "game/modes/main/success_canvas.h"
#include "game/modes/main/success_canvas_prefab.h"
#include "game/popups/connection_failed_canvas_prefab.h"
#include "game/menus/shop/hint_buy_canvas_prefab.h"
#include "game/popups/loading_canvas_prefab.h"
#include "game/popups/quit_game_canvas.h"
#include "game/menus/rating/rate_us_canvas_prefab.h"
#include "game/menus/shop/remove_ads_canvas_prefab.h"
#include "game/menus/shop/shop_popup_prefab.h"
#include "game/menus/profile/special_avatar_canvas_prefab.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_manager_prefab.h"
#include "game/tutorial/tutorial_step.h"
#include "game/ui/animation/canvas_group_fade_animation.h"
#include "game/ui/button_manager.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/loading_text_dot_animation_controller.h"
#include "game/ui/splash_canvas.h"
#include "game/util/thread_dispatcher.h"

#include <string>
#include <vector>

namespace Fenra::Scenes {

void BuildSplashScene(Engine::Host& host) {
  Engine::Node* canvas = host.CreateNode("SplashCanvas");
  Engine::Node* dots = canvas->AddChild("LoadingDots");
  auto* controller = dots->AddComponent<LoadingTextDotAnimationController>();
  for (const char* text : {".", "..", "..."}) {
    controller->_loadingDotTexts.push_back(dots->AddChild(text)->AddComponent<Engine::UI::Text>(text));
  }
  host.CreateNode("FenraSplashController")->AddComponent<FenraSplashController>();
}

namespace {

using Engine::UI::RectTransform;

// Above the tutorial overlay's canvas.
constexpr int kTutorialRaisedOrder = 95;

// Stretches a node over its whole parent.
void FillParent(Engine::Node* node) { RectTransform::Of(node)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

Engine::Node* BuildCanvas(Engine::Host& host, const char* name, int sortingOrder) {
  Engine::Node* node = host.CreateNode(name);
  node->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(sortingOrder);
  node->AddComponent<Engine::UI::GraphicRaycaster>();
  RectTransform::Of(node);
  return node;
}

// The splash screen over the start-up: a dark full-screen cover with the loading label, shown
// at once and faded out when the start-up has ended.
void BuildSplash(Engine::Host& host) {
  Engine::Node* splash = BuildCanvas(host, "Canvas", 50)->AddChild("SplashCanvas");
  FillParent(splash);
  splash->AddComponent<Engine::UI::Image>()->SetColor({0.11f, 0.12f, 0.2f, 1});
  splash->AddComponent<Engine::UI::CanvasGroup>();
  auto* show = splash->AddComponent<Animation::CanvasGroupFadeAnimation>();
  show->steps.resize(1);
  show->steps[0].alpha = 1;
  auto* hide = splash->AddComponent<Animation::CanvasGroupFadeAnimation>();
  hide->steps.resize(2);
  hide->steps[0].alpha = 1;
  hide->steps[1].alpha = 0;
  hide->steps[1].time = 0.3f;
  auto* canvas = splash->AddComponent<SplashCanvas>();
  canvas->showAnimations = {show};
  canvas->hideAnimations = {hide};
  Engine::Node* loading = splash->AddChild("LoadingLabel");
  RectTransform::Of(loading)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {800, 120});
  loading->AddComponent<Engine::UI::Text>("Loading")->SetRaycastTarget(false);
  loading->AddComponent<TextLocalizer>();
}

// The flights of wallet items: one sample per item that flies, each icon a small image of the
// item's sprite; the last-resort target is the top of the screen.
void BuildItemFlights(Engine::Host& host) {
  Engine::Node* node = BuildCanvas(host, "ItemParticleCanvas", 200)->AddChild("ItemParticleAnimationManager");
  FillParent(node);
  auto* manager = node->AddComponent<ItemParticleAnimationManager>();
  Engine::Node* fallback = node->AddChild("DefaultFinishPosition");
  RectTransform::Of(fallback)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -120}, {10, 10});
  manager->defaultFinishPosition = RectTransform::Of(fallback);
  for (ItemType type : {ItemType::Coin, ItemType::Ticket, ItemType::PopularityPoint, ItemType::PerfectAnswer,
                        ItemType::Star}) {
    ParticleSample sample;
    sample.type = type;
    sample.iconTemplate = [type](Engine::Node* parent) {
      Engine::Node* icon = parent->AddChild(std::string(ToString(type)) + "Icon");
      RectTransform::Of(icon)->SetSizeDelta({72, 72});
      auto* image = icon->AddComponent<Engine::UI::Image>();
      image->SetRaycastTarget(false);
      if (const ResourceManager* resources = ResourceManager::Instance()) {
        image->SetSprite(resources->GetItemSprite("Small", type).value_or(""));
      }
      return icon;
    };
    manager->particleSamples.push_back(std::move(sample));
  }
}

// The Main play screen with its end banner: the play screen plays the banner with the grade.
GameMode::PlayCanvas* BuildMainPlayScreen(Engine::Node* screen) {
  GameMode::Main::PlayCanvas* play = GameMode::Main::BuildMainPlayCanvas(screen);
  if (play == nullptr) return nullptr;
  const Engine::WeakRef<GameMode::Main::SuccessAnimation> banner(GameMode::Main::BuildSuccessAnimation(screen));
  play->showEndAnimation = [banner](int condition) -> Engine::Task<void> {
    if (GameMode::Main::SuccessAnimation* shown = banner.Get()) {
      return shown->Show(static_cast<GameMode::CompleteAnimation::Condition>(condition));
    }
    return Engine::CompletedTask();
  };
  return play;
}

// The tutorial steps raise the part of the play screen they speak of above the dark overlay while
// they show: the cards for the steps that explain them, the word buttons for the steps that ask
// for a word, and the booster bar for the steps that introduce a booster, which close only when
// that booster is pressed. Bound before the overlay reads its step table, which keeps what is
// bound to each id.
void BindMainTutorial(Engine::Host& host, TutorialManager* tutorial) {
  struct Binding {
    const char* part;
    std::vector<const char*> steps;
  };
  const Binding bindings[] = {
      {"AnswerSamples", {"level_step_2", "level_step_4", "level_step_7"}},
      {"WordButtons", {"level_step_3", "level_step_6", "level_step_8"}},
      {"HintsGroup", {"hint_remove_step_1", "hint_double_step_1", "hint_extra_step_1", "hint_fifty_fifty_step_1"}},
  };
  if (tutorial == nullptr) {
    Engine::Log::Error("BuildMainScene() --> there is no tutorial; nothing is raised for its steps");
    return;
  }
  for (const Binding& binding : bindings) {
    Engine::Node* part = host.Find(std::string("GameModes/MainGameMode/PlayCanvas/Screen/") + binding.part);
    if (part == nullptr) {
      Engine::Log::Error("BuildMainScene() --> the play screen has no {}; its tutorial steps raise nothing",
                         binding.part);
      continue;
    }
    auto* canvas = part->AddComponent<Engine::UI::Canvas>();
    canvas->SetSortingOrder(kTutorialRaisedOrder);
    part->AddComponent<Engine::UI::GraphicRaycaster>();
    for (const char* id : binding.steps) {
      TutorialStep* step = tutorial->FindStep(id);
      if (step == nullptr) {
        step = &tutorial->tutorialSteps.emplace_back();
        step->id = id;
      }
      step->canvas.push_back(canvas);
    }
  }
}

// The commit and the start-up reach the back-key stack, the splash, consent and ads through the
// game manager's services; the back key reaches the quit prompt and the tutorial through the
// button manager's hooks. Each looks its instance up when it runs.
void ConnectServices(GameManager* game, Events::ButtonManager* buttons) {
  buttons->openQuitPrompt = [] {
    if (QuitGameCanvas* quit = QuitGameCanvas::Instance()) {
      quit->Show();
    } else {
      Engine::Log::Operation(Engine::LogLevel::Warning, "ButtonManager.OnClickBackButton", "there is no quit prompt");
    }
  };
  buttons->backKeyHeld = [] {
    const TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial != nullptr && tutorial->tutorialActive;
  };
  game->services.clearBackActions = [] {
    if (auto* stack = Events::ButtonManager::Instance()) stack->ClearBackButtonAllActions();
  };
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
  game->services.adStartReleased = [] {
    const auto* consent = FenraStudio::FenraLibs::GDPR::FenraGdprManager::Instance();
    return consent == nullptr || consent->isInitAdManagerCalled;
  };
  game->services.initializeAds = [] {
    if (auto* ads = FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager::Instance()) ads->Initialize();
  };
}

}  // namespace

void BuildMainScene(Engine::Host& host) {
  // Order matters only for Awake: the managers others read at creation come first.
  host.CreateNode("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  host.CreateNode("LocalizationManager")->AddComponent<LocalizationManager>();
  host.CreateNode("ResourceManager")->AddComponent<ResourceManager>();
  Engine::Node* database = host.CreateNode("Database");
  database->AddComponent<Database::Database>();
  GameMode::Main::AddMainLevelDataGroup(database);
  host.CreateNode("GameServerManager")->AddComponent<Database::GameServerManager>();
  host.CreateNode("SoundManager")->AddComponent<SoundManager>();
  host.CreateNode("VibrationManager")->AddComponent<VibrationManager>();
  host.CreateNode("NotificationManager")->AddComponent<Notifications::NotificationManager>();
  host.CreateNode("TimeManager")->AddComponent<TimeManager>();
  auto* buttons = host.CreateNode("ButtonManager")->AddComponent<Events::ButtonManager>();
  host.CreateNode("FenraGdprManager")->AddComponent<FenraStudio::FenraLibs::GDPR::FenraGdprManager>();
  host.CreateNode("MyAdManager")->AddComponent<FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager>();
  BuildSplash(host);
  BuildMainMenu(host);
  const GameMode::Main::SuccessCanvasBuilder buildSuccess = [](Engine::Node* screen) -> GameMode::SuccessCanvas* {
    return GameMode::Main::BuildMainSuccessCanvas(screen);
  };
  GameMode::Main::BuildMainMode(host.CreateNode("GameModes"), BuildMainPlayScreen, buildSuccess);
  // The character's reaction to a finished level, over the level's screens.
  GameMode::BuildCompleteAnimation(BuildCanvas(host, "CompleteAnimationCanvas", 80));
  BuildItemFlights(host);
  Engine::Node* popups = &host.SceneRoot();
  BuildHintBuyCanvas(popups);
  BuildShopPopup(popups);
  BuildRemoveAdsCanvas(popups);
  BuildSpecialAvatarCanvas(popups);
  BuildRateUsCanvas(popups);
  BuildConnectionFailedCanvas(popups);
  BuildLoadingCanvas(popups);
  BuildQuitGameCanvas(popups);
  BindMainTutorial(host, BuildTutorialManager(popups));
  ConnectServices(host.CreateNode("GameManager")->AddComponent<GameManager>(), buttons);
}

void RegisterScenes(Engine::SceneLoader& loader) {
  loader.Register(kSplashScene, BuildSplashScene);
  loader.Register(kMainScene, BuildMainScene);
}

}  // namespace Fenra::Scenes
