/*
 * Builds the node trees of the splash and main scenes in code and hands the two builders to the
 * scene loader under their scene names. The builders keep no state of their own and work only on
 * the host they are given, so each run creates a fresh set of nodes.
 */
#include "game/core/scenes.h"

#include "engine/host.h"
#include "engine/scene_loader.h"
#include "engine/ui/text.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/fenra_splash_controller.h"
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
#include "game/ui/button_manager.h"
#include "game/ui/loading_text_dot_animation_controller.h"
#include "game/ui/splash_canvas.h"
#include "game/util/thread_dispatcher.h"

namespace Fenra::Scenes {

void BuildSplashScene(Engine::Host& host) {
  Engine::Node* canvas = host.CreateNode("SplashCanvas");
  Engine::Node* dots = canvas->AddChild("LoadingDots");
  auto* controller = dots->AddComponent<LoadingTextDotAnimationController>();
  // The order of the pushes is the order of the entries in _loadingDotTexts, from one dot to
  // three. Each string serves as both node name and text.
  for (const char* text : {".", "..", "..."}) {
    controller->_loadingDotTexts.push_back(dots->AddChild(text)->AddComponent<Engine::UI::Text>(text));
  }
  host.CreateNode("FenraSplashController")->AddComponent<FenraSplashController>();
}

void BuildMainScene(Engine::Host& host) {
  // Order matters only for Awake: the managers others read at creation come first.
  host.CreateNode("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  host.CreateNode("LocalizationManager")->AddComponent<LocalizationManager>();
  // This manager and SoundManager read their asset tables when they wake, and only if a resource
  // store is installed by then, so the store has to be in place before this builder runs.
  host.CreateNode("ResourceManager")->AddComponent<ResourceManager>();
  host.CreateNode("Database")->AddComponent<Database::Database>();
  host.CreateNode("GameServerManager")->AddComponent<Database::GameServerManager>();
  host.CreateNode("SoundManager")->AddComponent<SoundManager>();
  host.CreateNode("VibrationManager")->AddComponent<VibrationManager>();
  host.CreateNode("NotificationManager")->AddComponent<Notifications::NotificationManager>();
  host.CreateNode("TimeManager")->AddComponent<TimeManager>();
  host.CreateNode("ButtonManager")->AddComponent<Events::ButtonManager>();
  host.CreateNode("FenraGdprManager")->AddComponent<FenraStudio::FenraLibs::GDPR::FenraGdprManager>();
  host.CreateNode("MyAdManager")->AddComponent<FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager>();
  Engine::Node* splash = host.CreateNode("Canvas")->AddChild("SplashCanvas");
  splash->AddComponent<SplashCanvas>();
  // The label is a child of the splash node, so it shares that node's lifetime. Text is added
  // before TextLocalizer and is therefore already on the node when the localizer arrives.
  Engine::Node* loading = splash->AddChild("LoadingLabel");
  loading->AddComponent<Engine::UI::Text>("Loading");
  loading->AddComponent<TextLocalizer>();
  // Comes last, so the managers and the splash canvas above already exist when GameManager wakes.
  host.CreateNode("GameManager")->AddComponent<GameManager>();
}

// Passes the builder functions themselves; a new scene needs its own name and builder registered
// here.
void RegisterScenes(Engine::SceneLoader& loader) {
  loader.Register(kSplashScene, BuildSplashScene);
  loader.Register(kMainScene, BuildMainScene);
}

}  // namespace Fenra::Scenes
