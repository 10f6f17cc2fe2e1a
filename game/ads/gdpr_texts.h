#pragma once

#include <string>
#include <string_view>

namespace FenraStudio::FenraLibs::GDPR {

// The privacy panels' texts, by the device's language name (Platform::Device::LanguageName:
// "Czech", "French", ...); any language without a row of its own gets English.
struct GdprPanelTexts {
  std::string header;
  std::string accept;
  // Empty where the panel has no do-not-sell switch.
  std::string doNotSell;
  // The sentence with the terms and privacy links as link tags: <link="address"><color=#RRGGBB>
  // text</color></link>.
  std::string description;
};

// The custom consent panel's texts; the links open the given page addresses.
GdprPanelTexts CustomPanelTexts(std::string_view languageName, const std::string& termsUrl,
                                const std::string& privacyUrl);

// A link tag around the text, coloured: <link="address"><color=#RRGGBB>text</color></link>.
std::string LinkTag(const std::string& address, std::string_view color, std::string_view text);

}  // namespace FenraStudio::FenraLibs::GDPR
