/*
 * Checks how numeric system languages become culture codes and English language names, through a
 * fake device and through the static functions.
 */
#include "platform/device.h"

#include "tests/support/fake_device.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceCultureTest, CultureFollowsTheSystemLanguage) {
  // The last two entries show the fallback: 42 has no known name and 30 is Russian, yet both give
  // "en".
  const std::pair<int, const char*> cases[] = {{37, "tr"}, {10, "en"}, {34, "es"}, {14, "fr"},
                                               {28, "pt"}, {21, "it"}, {15, "de"}, {42, "en"}, {30, "en"}};
  TestSupport::FakeDevice device;
  for (const auto& [language, culture] : cases) {
    device.SetLanguage(language);
    EXPECT_EQ(device.CultureName(), culture) << language;
    EXPECT_EQ(Platform::Device::CultureOf(language), culture) << language;
  }
}

TEST(DeviceCultureTest, LanguageNamesAreThePlatformsEnglishNames) {
  // Unknown numbers are not just those past the end: 42 is unknown while 43 is Hindi, so a plain
  // range check would not do.
  const struct {
    int language;
    const char* name;
  } cases[] = {{0, "Afrikaans"},          {10, "English"},          {14, "French"},
               {22, "Japanese"},          {30, "Russian"},          {31, "SerboCroatian"},
               {37, "Turkish"},           {40, "ChineseSimplified"}, {41, "ChineseTraditional"},
               {42, "Unknown"},           {43, "Hindi"},            {44, "Unknown"},
               {-1, "Unknown"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::Device::LanguageName(c.language), c.name) << c.language;
  }
}

}  // namespace
