#pragma once

#include <string>

namespace Fenra {

// The addresses the settings popup and the rating prompt send the player to: settings of the build
// (assets/settings.json), read through Engine::Settings::Current() at every use.
class SettingsLinks {
 public:
  SettingsLinks() = delete;

  // The game's store page: what the share button shares and what the rating prompt opens.
  static constexpr const char* kStoreUrl = "storeUrl";
  // The address the support mail goes to.
  static constexpr const char* kSupportEmail = "supportEmail";
  static constexpr const char* kTwitterUrl = "twitterUrl";
  static constexpr const char* kTiktokUrl = "tiktokUrl";
  static constexpr const char* kInstagramUrl = "instagramUrl";
  static constexpr const char* kSocialPageUrl = "socialPageUrl";
  static constexpr const char* kPrivacyUrl = "privacyUrl";
  static constexpr const char* kTermsUrl = "termsUrl";

  // The setting's text; empty when it is missing (a button whose address is empty is hidden).
  static std::string Read(const char* setting);
};

}  // namespace Fenra
