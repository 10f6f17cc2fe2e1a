#pragma once

#include <vector>

namespace Engine {
class Host;
}
namespace Fenra::UI::Base {
class Button;
class Toggle;
}  // namespace Fenra::UI::Base

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

class DemoGameManager;
class DemoUIController;
class InformationPopupController;
class InterstitialShowIntervalToggleController;

// The ad demo's loader scene: the loading dots, the ad policy (started when the device is online
// and no game manager starts it) and the loader.
DemoGameManager* BuildAdDemoLoaderScene(Engine::Host& host);

struct AdDemoParts {
  DemoUIController* controller = nullptr;
  InformationPopupController* popup = nullptr;
  Fenra::UI::Base::Button* showInterstitialButton = nullptr;
  Fenra::UI::Base::Button* showInterstitialAsyncButton = nullptr;
  Fenra::UI::Base::Button* showRewardedButton = nullptr;
  Fenra::UI::Base::Button* showRewardedAsyncButton = nullptr;
  Fenra::UI::Base::Button* showBannerButton = nullptr;
  Fenra::UI::Base::Button* hideBannerButton = nullptr;
  Fenra::UI::Base::Button* destroyBannerButton = nullptr;
  Fenra::UI::Base::Button* removeAdsOnButton = nullptr;
  Fenra::UI::Base::Button* removeAdsOffButton = nullptr;
  // The popup's button and the area around its panel.
  Fenra::UI::Base::Button* popupButton = nullptr;
  Fenra::UI::Base::Button* popupDisabler = nullptr;
  // The interval toggles, in the order of kIntervalSeconds; one of them on at a time.
  std::vector<Fenra::UI::Base::Toggle*> intervalToggles;
  std::vector<InterstitialShowIntervalToggleController*> intervalControllers;
};

// The intervals the demo's toggles pick, in seconds; the second one (the demo's starting interval)
// starts on.
inline constexpr int kIntervalSeconds[] = {0, 20, 60};

// The demo scene, a portrait screen: the column of ad buttons ("DemoCanvas/Buttons/..."), the
// interval toggles below it and the message popup ("InformationPopup"), hidden, above them.
AdDemoParts BuildAdDemoScene(Engine::Host& host);

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
