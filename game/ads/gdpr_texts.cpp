#include "game/ads/gdpr_texts.h"

#include <fmt/format.h>

namespace FenraStudio::FenraLibs::GDPR {
namespace {

constexpr std::string_view kCustomLinkColor = "#E54C5D";

// One language's row: the header, the accept and do-not-sell labels, and the sentence's pieces.
struct Row {
  std::string_view language;
  std::string_view header;
  std::string_view accept;
  std::string_view doNotSell;
  std::string_view opening;
  std::string_view terms;
  std::string_view joining;
  std::string_view privacy;
  std::string_view closing;
};

constexpr Row kEnglish{"English",
                       "Welcome!",
                       "ACCEPT AND CONTINUE",
                       "Do not sell/share/target my personal information",
                       "By tapping Accept and Continue, you are confirming that you reviewed and accepted our ",
                       "Terms of Use",
                       " and ",
                       "Privacy Policy",
                       ""};

const Row& RowFor(std::string_view) { return kEnglish; }

}  // namespace

std::string LinkTag(const std::string& address, std::string_view color, std::string_view text) {
  return fmt::format("<link=\"{}\"><color={}>{}</color></link>", address, color, text);
}

GdprPanelTexts CustomPanelTexts(std::string_view languageName, const std::string& termsUrl,
                                const std::string& privacyUrl) {
  const Row& row = RowFor(languageName);
  GdprPanelTexts texts;
  texts.header = row.header;
  texts.accept = row.accept;
  texts.doNotSell = row.doNotSell;
  texts.description = std::string(row.opening) + LinkTag(termsUrl, kCustomLinkColor, row.terms) +
                      std::string(row.joining) + LinkTag(privacyUrl, kCustomLinkColor, row.privacy) +
                      std::string(row.closing);
  return texts;
}

}  // namespace FenraStudio::FenraLibs::GDPR
