#pragma once

#include <string>

namespace Platform {

// What the game hands to the world outside it: web and store pages, mail links, and the share
// sheet. On the desktop a link opens in the system's handler and a share copies its text to the
// clipboard; a headless run logs what would open. The game sets its safe-exit flag before it
// calls any of these (the player leaves the game on purpose).
class ExternalLinks {
 public:
  virtual ~ExternalLinks() = default;
  // Opens an http(s), mailto or store-page address; false when it could not be handed on.
  virtual bool OpenUrl(const std::string& url) = 0;
  // What became of a share.
  static constexpr const char* kShareCopied = "Copied";
  static constexpr const char* kShareLogged = "Logged";
  static constexpr const char* kShareFailed = "Failed";

  // Shares a text under a subject; the answer names what became of it (one of the above, or
  // what the platform's sheet reports).
  virtual std::string Share(const std::string& subject, const std::string& text) = 0;

  static ExternalLinks* Current();
  // Installs a service (not owned); nullptr uninstalls. Returns the previous one.
  static ExternalLinks* SetCurrent(ExternalLinks* service);
};

}  // namespace Platform
