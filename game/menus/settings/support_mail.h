#pragma once

#include <functional>
#include <string>

namespace Fenra {

// The prepared support mail of the settings popup: its escaped subject and body and the mailto
// address they form. Pure rules, no services.
class SupportMail {
 public:
  SupportMail() = delete;

  // What the body tells about the device, each piece as it stands.
  struct DeviceFacts {
    std::string model;
    std::string operatingSystem;
    std::string applicationVersion;
    // The English name of the device's system language ("Turkish").
    std::string systemLanguage;
  };

  // Percent-encoding in form style (letters, digits and "-_.*" stay, every other byte of the
  // UTF-8 text becomes %XX, a blank becomes "+"), after which every "+" is written "%20". A "+" of
  // the text itself is %2B by then, so only blanks turn into "%20".
  static std::string Escape(const std::string& text);
  // The body before escaping: the translated prompt, a divider, the translated warning and the
  // device facts under their translated labels.
  static std::string Body(const std::function<std::string(const std::string&)>& translate, const DeviceFacts& facts);
  // "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body.
  static std::string MailtoUrl(const std::string& address, const std::string& subject, const std::string& body);
  // Whether the address is a plain mail address (one "@" with text either side, made only of
  // letters, digits and ".-_+"), so that it cannot change the link around it.
  static bool IsPlainAddress(const std::string& address);
};

}  // namespace Fenra
