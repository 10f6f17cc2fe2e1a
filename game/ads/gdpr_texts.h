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

// The standalone region panel's texts: the custom panel's, but English for Turkish as for any
// language without a row, the French header with a no-break space before its "!", no do-not-sell
// label, and green links.
GdprPanelTexts RegionPanelTexts(std::string_view languageName, const std::string& termsUrl,
                                const std::string& privacyUrl);

// The privacy settings button's label.
std::string PrivacyButtonLabel(std::string_view languageName);

// The name of the device's system language (English when no device is installed): the language
// the privacy panels and the privacy button speak, whatever language the game itself uses.
std::string PanelLanguageName();

// A link tag around the text, coloured: <link="address"><color=#RRGGBB>text</color></link>.
std::string LinkTag(const std::string& address, std::string_view color, std::string_view text);

}  // namespace FenraStudio::FenraLibs::GDPR
