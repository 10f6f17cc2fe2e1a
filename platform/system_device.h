#pragma once

#include "platform/device.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The device the game runs on.
//  - Reachability: reachable unless built offline (the --offline option) or the setting `offline`
//    is true; the setting is read at every call.
//  - Language: the explicit number (the --language option), else the process locale's language
//    (LC_ALL, then LC_MESSAGES, then LANG, as the C library ranks them), as the platform's
//    language number; a locale it does not know gives kUnknownLanguage.
//  - Identifier: 128 random bits as 32 lower-case hex characters, kept in <data dir>/device_id
//    (mode 0600) and read back on later runs; a malformed file is replaced by a new identifier.
//    The identifier is never logged.
class SystemDevice final : public Device {
 public:
  struct Options {
    bool offline = false;
    std::optional<int> language;
    // Empty: Engine::ResolveDataDirectory().
    std::filesystem::path dataDirectory;
  };

  SystemDevice();
  explicit SystemDevice(Options options);

  bool InternetReachable() const override;
  int SystemLanguage() const override;
  // Loads or makes the identifier on first use. Thread-safe. Empty only when the system's random
  // source fails (logged); the next call tries again.
  std::string DeviceIdentifier() override;
  // The machine's product name (/sys/class/dmi/id/product_name), else "Linux computer".
  std::string DeviceModel() const override;
  // The kernel's name, release and machine ("Linux 6.1.0-13-amd64 x86_64", uname).
  std::string OperatingSystem() const override;

  // The platform's language number of a POSIX locale name ("tr_TR.UTF-8" -> 37, "pt-BR" -> 28).
  static int LanguageFromLocale(std::string_view locale);
  // The locale that names the language of messages, or none when the environment names none.
  static std::optional<std::string> LocaleFromEnvironment();
  // Whether the text is an identifier as this class writes it.
  static bool IsWellFormedIdentifier(std::string_view text);

  const std::filesystem::path& IdentifierFile() const { return identifierFile_; }

 private:
  bool offline_;
  int language_;
  std::filesystem::path dataDirectory_;
  std::filesystem::path identifierFile_;
  std::mutex identifierMutex_;
  std::string identifier_;
};

}  // namespace Platform
