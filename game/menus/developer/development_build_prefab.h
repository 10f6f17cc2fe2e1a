#pragma once

namespace Engine {
class Node;
namespace UI {
class InputField;
}  // namespace UI
}  // namespace Engine

namespace Fenra::UI::Base {
class Button;
class Toggle;
}  // namespace Fenra::UI::Base

namespace Fenra::Developer {

class DevelopmentBuild;

// What BuildDevelopmentPanel made; all null when it could not be built.
struct DevelopmentPanelParts {
  // "DevelopmentBuild", a layer canvas over the whole screen holding the component.
  Engine::Node* root = nullptr;
  DevelopmentBuild* panel = nullptr;
  // Under "DevelopmentBuild/Panel": "SpeedToggle", "RemoveAdsToggle", "LevelField",
  // "SetLevelButton" and "MediationDebuggerButton", top to bottom.
  Fenra::UI::Base::Toggle* speedToggle = nullptr;
  Fenra::UI::Base::Toggle* adsToggle = nullptr;
  Engine::UI::InputField* levelField = nullptr;
  Fenra::UI::Base::Button* setLevelButton = nullptr;
  Fenra::UI::Base::Button* debuggerButton = nullptr;
  // "IPhoneBadge", which only an iPhone build shows (PlatformModifier).
  Engine::Node* iPhoneBadge = nullptr;
};

// The testers' panel, above every screen of the game: a narrow column at the left edge of the
// 1080 by 1920 screen with the speed toggle ("x2.5", OnClickFast), the remove-ads toggle
// ("No ads", OnClickRemoveAds), the level field (four characters at most, placeholder "Level"), its button
// ("Set level", OnClickSetLevel) and the mediation debugger's button ("Debugger",
// ShowMediationDebugger). The Main level list is the scene's to set (DevelopmentBuild's
// levelDataGroup). Nothing (logged) without a parent.
DevelopmentPanelParts BuildDevelopmentPanel(Engine::Node* parent);

}  // namespace Fenra::Developer
