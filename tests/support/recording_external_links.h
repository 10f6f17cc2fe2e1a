#pragma once

#include "platform/external_link_policy.h"
#include "platform/external_links.h"

#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// External links that remember every address and share handed to them, in order. An address
// counts as opened when the game's link policy allows it (a refused one is still recorded); a
// share answers shareResult.
//
// Installs itself as Platform::ExternalLinks::Current() when constructed and puts back whatever
// was installed before when destroyed (RAII).
class RecordingExternalLinks final : public Platform::ExternalLinks {
 public:
  struct SharedText {
    std::string subject;
    std::string text;
  };

  RecordingExternalLinks() : previous_(Platform::ExternalLinks::SetCurrent(this)) {}
  ~RecordingExternalLinks() override { Platform::ExternalLinks::SetCurrent(previous_); }
  RecordingExternalLinks(const RecordingExternalLinks&) = delete;
  RecordingExternalLinks& operator=(const RecordingExternalLinks&) = delete;

  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    if (onOpen) onOpen(url);
    return Platform::ExternalLinkPolicy::Allows(url, nullptr);
  }
  std::string Share(const std::string& subject, const std::string& text) override {
    shares.push_back({subject, text});
    return shareResult;
  }

  std::vector<std::string> urls;
  std::vector<SharedText> shares;
  std::string shareResult = "Recorded";
  // Called with each address as it is handed over (to look at the game's state at that moment).
  std::function<void(const std::string&)> onOpen;

 private:
  Platform::ExternalLinks* previous_;
};

}  // namespace TestSupport
