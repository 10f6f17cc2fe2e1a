/*
 * Runs one consent panel from the region question to its removal. ShowGdprPanel waits for the
 * lookup and then either enters, which makes the panel visible, or leaves, which closes it unseen.
 * Accepting and leaving both end in Close, the one place that notifies the listeners and destroys
 * the node.
 */
#include "game/ads/gdpr_script.h"

#include "engine/awaiters.h"
#include "engine/completion_source.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_controller.h"
#include "game/ads/gdpr_texts.h"
#include "platform/region_lookup.h"

#include <algorithm>
#include <utility>

namespace FenraStudio::FenraLibs::Gdpr::Scripts {
namespace {

using Answer = std::optional<Platform::RegionInfo>;

void Fill(const Engine::WeakRef<Engine::UI::Text>& label, const std::string& text) {
  if (Engine::UI::Text* target = label.Get()) target->SetText(text);
}

}  // namespace

std::optional<std::string> GdprScript::PanelCodeFor(const IpLocationInfo& place) {
  if (std::find(GdprCountryCodes.begin(), GdprCountryCodes.end(), place.country) != GdprCountryCodes.end()) {
    // An empty code is still a code, because the caller tests the optional and not the text: "DE"
    // gives "" and opens the panel, while US with Texas gives none and closes it.
    return std::string();
  }
  if (place.country == "US") {
    if (place.region == "California") return std::string("_US_Ca");
    if (place.region == "Virginia") return std::string("_US_Vi");
  }
  return std::nullopt;
}

void GdprScript::Start() {
  const Engine::Settings& settings = Engine::Settings::Current();
  const GDPR::GdprPanelTexts texts = GDPR::RegionPanelTexts(GDPR::PanelLanguageName(), settings.GetString("termsUrl"),
                                                            settings.GetString("privacyUrl"));
  Fill(textHeader, texts.header);
  Fill(textDescription, texts.description);
  Fill(textAcceptButton, texts.accept);
}

Engine::Task<void> GdprScript::ShowGdprPanel() {
  if (asked_) co_return;
  // Set before the task first waits, so a second call during the lookup ends at once instead of
  // asking again.
  asked_ = true;
  // The answer comes on the lookup's thread; this task goes on on the main thread.
  const Engine::CompletionSource<Answer> answered;
  if (Platform::RegionLookup* lookup = Platform::RegionLookup::Current()) {
    lookup->Lookup([answered](Answer answer) { answered.SetResult(std::move(answer)); });
  } else {
    answered.SetResult(std::nullopt);
  }
  const Answer answer = co_await answered;
  if (!answer) {
    Engine::Log::Error("Exception : the region lookup gave no answer");
    Leave(false);
  } else if (std::optional<std::string> code = PanelCodeFor(IpLocationInfo{answer->country, answer->region})) {
    Enter(std::move(*code));
  } else {
    Leave(true);
  }
  co_await Engine::NextFrame();
}

void GdprScript::Enter(std::string code) {
  Engine::Log::Info("i am in ip block");
  // Stored before the node is activated, so code that runs on activation already finds the code in
  // place.
  ipCountryCode_ = std::move(code);
  GetNode()->SetActive(true);
}

void GdprScript::Leave(bool remember) {
  Engine::Log::Info("i am out ip block");
  if (remember) GdprController::SavePassed();
  Close();
}

void GdprScript::AcceptAndContinue() {
  GdprController::SavePassed();
  Close();
}

void GdprScript::Close() {
  if (closed_) return;
  // Set before the listeners run, so a listener that calls Close again returns at once.
  closed_ = true;
  // The listeners run while the node is still there; hiding and destroying it come after.
  OnAcceptAndContinueClicked.Invoke();
  GetNode()->SetActive(false);
  Engine::Destroy(GetNode());
}

}  // namespace FenraStudio::FenraLibs::Gdpr::Scripts
