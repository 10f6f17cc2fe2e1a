/*
 * Composes the support mail as a mailto link. Body joins translated prompts with the device facts,
 * and MailtoUrl escapes subject and body but inserts the address as it is. That makes
 * IsPlainAddress a required check before MailtoUrl, and SettingsCanvas::OnClickSupport calls them
 * in that order.
 */
#include "game/menus/settings/support_mail.h"

#include <cstddef>
#include <string_view>

namespace Fenra {
namespace {

bool KeptByForm(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '*';
}

}  // namespace

// Works in two passes: form encoding first, then each plus becomes %20. A plus typed in the text
// is already %2B by then, so only spaces are affected: "a+b c" turns into "a%2Bb+c" and then
// "a%2Bb%20c".
std::string SupportMail::Escape(const std::string& text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string form;
  // Three characters per byte is the worst case, reached when each byte is escaped.
  form.reserve(text.size() * 3);
  for (const char c : text) {
    // The unsigned value keeps bytes above 0x7F from going negative, which would break the table
    // index. The byte 0xC3 gives index 12 and 3, hence "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if (KeptByForm(byte)) {
      form.push_back(c);
    } else if (byte == ' ') {
      form.push_back('+');
    } else {
      form.push_back('%');
      form.push_back(kHex[byte >> 4]);
      form.push_back(kHex[byte & 0x0f]);
    }
  }
  std::string escaped;
  escaped.reserve(form.size());
  for (const char c : form) {
    if (c == '+') {
      escaped += "%20";
    } else {
      escaped.push_back(c);
    }
  }
  return escaped;
}

std::string SupportMail::Body(const std::function<std::string(const std::string&)>& translate,
                              const DeviceFacts& facts) {
  std::string body = translate("Please Enter your message here");
  body += " \n \n \n ------- \n\n";
  body += translate("Please Do Not Modify This");
  body += "\n\n" + translate("Model:") + " " + facts.model;
  body += "\n\n" + translate("OS:") + " " + facts.operatingSystem;
  body += "\n" + translate("Application Version:") + " " + facts.applicationVersion;
  body += "\n" + translate("System Language:") + " " + facts.systemLanguage;
  return body;
}

std::string SupportMail::MailtoUrl(const std::string& address, const std::string& subject, const std::string& body) {
  return "mailto:" + address + "?subject=" + Escape(subject) + "&body=" + Escape(body);
}

bool SupportMail::IsPlainAddress(const std::string& address) {
  const std::size_t at = address.find('@');
  // Rejects a missing '@' and one at either end, so both parts hold at least one character.
  if (at == std::string::npos || at == 0 || at + 1 >= address.size()) return false;
  if (address.find('@', at + 1) != std::string::npos) return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Characters with a meaning in the link, such as '?', '&' and '%', are not in this set, and
    // neither are spaces or bytes outside ASCII.
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                       byte == '.' || byte == '-' || byte == '_' || byte == '+' || byte == '@';
    if (!plain) return false;
  }
  return true;
}

}  // namespace Fenra
