/*
 * Checks what SystemDevice reports about the machine it runs on: the language number, whether the
 * internet counts as reachable, the stored device identifier and the names of the model and
 * system. Inputs come from three places the tests control, namely the options, the environment
 * variables and the current settings. The identifier tests give each case its own temporary
 * directory and build several devices on it, so a new device on the same directory stands for a
 * later run of the program. A captured log shows that identifiers stay out of the log lines.
 */
#include "platform/system_device.h"

#include "engine/settings.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Platform::SystemDevice;
using TestSupport::CaptureLog;
using TestSupport::ScopedEnvironment;
using TestSupport::TempDirectory;

// Gives the permission bits only, without the file type. A failed stat gives 0, so a missing file
// fails a comparison with 0600 instead of passing unnoticed.
unsigned FileMode(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Plain substring search over the captured messages. An empty text is found in every line, so
// callers must not pass one when they expect false.
bool AnyLineContains(const CaptureLog& log, const std::string& text) {
  for (const auto& line : log.Lines()) {
    if (line.message.find(text) != std::string::npos) return true;
  }
  return false;
}

SystemDevice::Options In(const TempDirectory& dir) {
  SystemDevice::Options options;
  options.dataDirectory = dir.Path();
  return options;
}

// Installs settings for a scope.
class ScopedSettings {
 public:
  // The order of the members matters: settings_ is declared first and so is fully built before its
  // address is installed and the earlier pointer is kept in previous_.
  ScopedSettings() : previous_(Engine::Settings::SetCurrent(&settings_)) {}
  ~ScopedSettings() { Engine::Settings::SetCurrent(previous_); }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  Engine::Settings& Get() { return settings_; }

 private:
  Engine::Settings settings_;
  const Engine::Settings* previous_;
};

TEST(SystemDeviceTest, LocaleNamesMapToLanguageNumbers) {
  // The language part decides, in either case and with _ or - before the region: TR_tr gives 37
  // and pt-PT gives 28. Only Chinese shows a difference by region, 40 for zh_CN, 41 for zh_TW and
  // zh_HK, 6 for bare zh. Unknown names give 42, and eng_US shows that a name merely starting with
  // en is not taken as English.
  const std::pair<const char*, int> cases[] = {
      {"en_US.UTF-8", 10}, {"en_GB", 10},         {"fr_FR.UTF-8", 14},  {"de_DE.UTF-8@euro", 15},
      {"it_IT", 21},       {"pt_BR.UTF-8", 28},   {"pt-PT", 28},        {"es_ES.UTF-8", 34},
      {"tr_TR.UTF-8", 37}, {"TR_tr", 37},         {"ru_RU.KOI8-R", 30}, {"ja_JP.eucJP", 22},
      {"ko_KR", 23},       {"nl_NL", 9},          {"pl_PL", 27},        {"sv_SE", 35},
      {"nb_NO", 26},       {"he_IL", 17},         {"uk_UA", 38},        {"ar_EG", 1},
      {"zh_CN.UTF-8", 40}, {"zh_TW.Big5", 41},    {"zh_HK", 41},        {"zh", 6},
      {"C", 42},           {"C.UTF-8", 42},       {"POSIX", 42},        {"", 42},
      {"xx_YY.UTF-8", 42}, {"eng_US", 42},
  };
  for (const auto& [locale, number] : cases) EXPECT_EQ(SystemDevice::LanguageFromLocale(locale), number) << locale;
}

TEST(SystemDeviceTest, LanguageComesFromTheOptionElseFromTheLocaleVariablesInTheirOrder) {
  struct Case {
    const char* name;
    std::optional<int> option;
    std::optional<std::string> lcAll;
    std::optional<std::string> lcMessages;
    std::optional<std::string> lang;
    int expected;
  };
  // An absent variable and an empty one are separate cases, and both let the next variable decide.
  // The last row shows that a bad option does not fall back to the locale: 999 with LANG=fr_FR
  // gives 42, not 14.
  const Case cases[] = {
      {"the option wins", 14, "tr_TR.UTF-8", "de_DE", "it_IT", 14},
      {"LC_ALL first", std::nullopt, "tr_TR.UTF-8", "de_DE", "it_IT", 37},
      {"then LC_MESSAGES", std::nullopt, std::nullopt, "de_DE.UTF-8", "it_IT", 15},
      {"then LANG", std::nullopt, std::nullopt, std::nullopt, "it_IT.UTF-8", 21},
      {"empty values are skipped", std::nullopt, "", "", "es_ES", 34},
      {"no locale at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 42},
      {"an out-of-range option is unknown", 999, std::nullopt, std::nullopt, "fr_FR", 42},
  };
  TempDirectory dir{"device"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment environment;
    // Each case writes all three variables, so neither the case before nor the locale of the
    // machine running the tests decides the result.
    environment.Put("LC_ALL", c.lcAll);
    environment.Put("LC_MESSAGES", c.lcMessages);
    environment.Put("LANG", c.lang);
    SystemDevice::Options options = In(dir);
    options.language = c.option;
    EXPECT_EQ(SystemDevice(options).SystemLanguage(), c.expected);
  }
}

TEST(SystemDeviceTest, ReachableUnlessBuiltOfflineOrTheSettingSaysOffline) {
  TempDirectory dir{"device"};
  ScopedSettings settings;
  SystemDevice::Options offline = In(dir);
  offline.offline = true;
  // Built once and asked again after each change below, so the setting has to be read at the call
  // and not remembered from construction.
  SystemDevice online(In(dir));
  EXPECT_TRUE(online.InternetReachable());
  EXPECT_FALSE(SystemDevice(offline).InternetReachable());
  settings.Get().Set("offline", true);
  EXPECT_FALSE(online.InternetReachable());
  settings.Get().Set("offline", "false");  // environment overrides arrive as text
  EXPECT_TRUE(online.InternetReachable());
}

TEST(SystemDeviceTest, IdentifierIsKeptPrivateAndReadBackOnLaterRunsAndNeverLogged) {
  CaptureLog log;
  TempDirectory dir{"device"};
  std::string first;
  {
    // The inner scope ends the first device, so the equal identifier further down can only come
    // from the file it left behind.
    SystemDevice device(In(dir));
    first = device.DeviceIdentifier();
    EXPECT_EQ(device.DeviceIdentifier(), first);
  }
  EXPECT_TRUE(SystemDevice::IsWellFormedIdentifier(first)) << first;
  EXPECT_EQ(FileMode(dir / "device_id"), 0600u);
  EXPECT_EQ(SystemDevice(In(dir)).DeviceIdentifier(), first);

  TempDirectory other{"device-other"};
  // Another directory on the same machine gives another identifier, so it is not derived from the
  // machine.
  EXPECT_NE(SystemDevice(In(other)).DeviceIdentifier(), first);
  EXPECT_FALSE(AnyLineContains(log, first));
}

TEST(SystemDeviceTest, MalformedIdentifierFileIsReplacedWithoutLoggingEitherIdentifier) {
  // Each entry breaks the form of 32 lower-case hex digits in one way: no text, 31 or 33
  // characters, a final g, or capital letters.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"too short", std::string(31, 'a')},
      {"too long", std::string(33, 'a')},
      {"not hex", "0123456789abcdef0123456789abcdeg"},
      {"upper case", "0123456789ABCDEF0123456789ABCDEF"},
  };
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    CaptureLog log;
    TempDirectory dir{"device"};
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // device looks for it.
    std::ofstream(dir / "device_id") << stored;
    const std::string made = SystemDevice(In(dir)).DeviceIdentifier();
    EXPECT_TRUE(SystemDevice::IsWellFormedIdentifier(made));
    EXPECT_NE(made, stored);
    // A second device must read the replacement back, which shows that it was written over the
    // malformed file and not just held in memory.
    EXPECT_EQ(SystemDevice(In(dir)).DeviceIdentifier(), made);
    EXPECT_EQ(FileMode(dir / "device_id"), 0600u);
    EXPECT_TRUE(log.Contains("malformed", Engine::LogLevel::Warning));
    EXPECT_FALSE(AnyLineContains(log, made));
    // The empty text would be found in the warning line itself, so the check makes sense only for
    // stored text that has characters.
    if (!stored.empty()) {
      EXPECT_FALSE(AnyLineContains(log, stored));
    }
  }
}

TEST(SystemDeviceTest, StoredIdentifierWithATrailingNewlineIsKeptAndLooseModeIsTightened) {
  TempDirectory dir{"device"};
  const std::string stored = "00112233445566778899aabbccddeeff";
  std::ofstream(dir / "device_id") << stored << "\n";
  ::chmod((dir / "device_id").c_str(), 0644);
  // The identifier comes back without the newline, and asking for it is also what brings the mode
  // from 0644 down to 0600.
  EXPECT_EQ(SystemDevice(In(dir)).DeviceIdentifier(), stored);
  EXPECT_EQ(FileMode(dir / "device_id"), 0600u);
}

TEST(SystemDeviceTest, IdentifierHoldsForTheRunWhenItCannotBeKept) {
  CaptureLog log;
  TempDirectory dir{"device"};
  std::ofstream(dir / "file") << "x";
  SystemDevice::Options options;
  options.dataDirectory = dir / "file" / "data";  // under a regular file: cannot be made
  SystemDevice device(options);
  const std::string id = device.DeviceIdentifier();
  EXPECT_TRUE(SystemDevice::IsWellFormedIdentifier(id));
  // No file can supply the second answer here, so the device itself has to hold on to the
  // identifier it made.
  EXPECT_EQ(device.DeviceIdentifier(), id);
  EXPECT_TRUE(log.Contains("could not be kept", Engine::LogLevel::Error));
  EXPECT_FALSE(AnyLineContains(log, id));
}

TEST(SystemDeviceTest, NamesTheMachineAndItsOperatingSystemForTheSupportMail) {
  const SystemDevice device;
  EXPECT_FALSE(device.DeviceModel().empty());
  EXPECT_NE(device.DeviceModel(), "Unknown");
  // The kernel's name, release and machine, as uname gives them.
  const std::string system = device.OperatingSystem();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(system.rfind("Linux ", 0), 0u) << system;
  // Three parts need at least two spaces, as in "Linux 6.1.0 x86_64"; more are accepted.
  EXPECT_GE(std::count(system.begin(), system.end(), ' '), 2) << system;
}

}  // namespace
