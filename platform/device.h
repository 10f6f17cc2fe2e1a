#pragma once

#include <string>

namespace Platform {

// What the game asks of the device: internet reachability, the system language (as the
// platform's language number: English 10, French 14, German 15, Italian 21, Portuguese 28,
// Spanish 34, Turkish 37, ...), and an identifier of this installation.
class Device {
 public:
  static constexpr int kEnglish = 10;
  // A language the platform does not name; the game falls back to English for it.
  static constexpr int kUnknownLanguage = 42;

  virtual ~Device() = default;
  virtual bool InternetReachable() const = 0;
  virtual int SystemLanguage() const = 0;
  // A random identifier of this installation (never a hardware one). Never logged.
  virtual std::string DeviceIdentifier() = 0;
  // The device's current culture, named after its system language ("tr", "en", "es", "fr", "pt",
  // "it", "de"; CultureOf); text is upper-cased under it.
  virtual std::string CultureName() const { return CultureOf(SystemLanguage()); }
  // What the support mail tells about the machine: its model and its operating system, as the
  // system names them; "Unknown" where a device cannot tell.
  virtual std::string DeviceModel() const { return "Unknown"; }
  virtual std::string OperatingSystem() const { return "Unknown"; }

  // The culture name of a platform language number; "en" for one the platform does not name.
  static std::string CultureOf(int systemLanguage);
  // The platform's English name of a language number ("English", "SerboCroatian",
  // "ChineseSimplified"); "Unknown" for a number it does not name.
  static std::string LanguageName(int systemLanguage);

  // The process-wide device; null until installed.
  static Device* Current();
  // Installs a device (not owned); nullptr uninstalls. Returns the previous one.
  static Device* SetCurrent(Device* device);
};

}  // namespace Platform
