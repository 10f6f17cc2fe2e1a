/*
 * Passes what a tester does with each control straight to the system that holds the value: the
 * host's clock, the wallet, the level list or the ad adapter. The speed, level and debugger
 * handlers look their target up at the moment of the press, and log and return when it is missing.
 * Start works the other way round and sets the two toggles before the tester touches them.
 */
#include "game/menus/developer/development_build.h"

#include "engine/host.h"
#include "engine/ui/input_field.h"
#include "game/ads/ad_manager.h"
#include "game/ads/mediation_ad_manager.h"
#include "game/data/enums.h"
#include "game/data/item_extensions.h"
#include "game/ui/base/toggle.h"
#include "game/util/guard.h"

#include <charconv>
#include <string>
#include <system_error>

namespace Fenra::Developer {
namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;

}  // namespace

void DevelopmentBuild::Start() {
  // The speed toggle is simply set off, without reading the host's time scale; the ads toggle is
  // on only for a count of exactly 1, the value its own handler writes.
  if (UI::Base::Toggle* speed = speedToggle.Get()) speed->SetIsOn(false);
  if (UI::Base::Toggle* ads = adsToggle.Get()) ads->SetIsOn(Items::Count(ItemType::RemoveAds) == 1);
}

void DevelopmentBuild::OnClickFast(bool on) {
  Engine::Host* host = Engine::Host::Current();
  if (host == nullptr) return Guard::Fail("DevelopmentBuild.OnClickFast", "there is no host");
  host->SetTimeScale(on ? kFastTimeScale : 1.0);
}

void DevelopmentBuild::OnClickRemoveAds(bool on) { Items::SetCount(ItemType::RemoveAds, on ? 1 : 0); }

// from_chars skips no spaces and takes no '+', and it stops at the first character it can't use,
// so the end check is what rejects "12a". "7" gives 7, "0" and "-3" give 1, and a number too large
// for an int gives none.
std::optional<int> DevelopmentBuild::ParseLevelNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number < 1 ? 1 : number;
}

void DevelopmentBuild::OnClickSetLevel() {
  constexpr const char* kOperation = "DevelopmentBuild.OnClickSetLevel";
  const Engine::UI::InputField* field = levelInputField.Get();
  if (field == nullptr) return Guard::Fail(kOperation, "there is no level field");
  if (!levelDataGroup) return Guard::Fail(kOperation, "there is no Main level list");
  const std::optional<int> level = ParseLevelNumber(field->Text());
  if (!level) {
    return Guard::Fail(kOperation, "the level text \"" + field->Text() + "\" is not a whole number; nothing changed");
  }
  // The field counts from 1 and the list from 0, so "7" asks for index 6; the clamp keeps the
  // index from falling below 0.
  levelDataGroup(*level - 1);
}

void DevelopmentBuild::ShowMediationDebugger() {
  using FenraStudio::FenraLibs::AdsManager::Core::AdManager;
  const AdManager* ads = AdManager::instance;
  if (ads == nullptr || ads->Mediation() == nullptr) {
    return Guard::Warn("DevelopmentBuild.ShowMediationDebugger", "the ad networks have not started");
  }
  ads->Mediation()->ShowMediationDebugger();
}

}  // namespace Fenra::Developer
