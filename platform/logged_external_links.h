#pragma once

#include "platform/external_links.h"

#include <string>

namespace Platform {

// External links without a desktop to hand them to (headless runs): an allowed address is logged
// at info level as "would open <url>" and counts as opened; any other is refused with a warning.
// A share is logged as "would share <subject>: <text>" and answers "Logged".
class LoggedExternalLinks final : public ExternalLinks {
 public:

  bool OpenUrl(const std::string& url) override;
  std::string Share(const std::string& subject, const std::string& text) override;
};

}  // namespace Platform
