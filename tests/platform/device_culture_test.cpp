#include "platform/device.h"

#include "tests/support/fake_device.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceCultureTest, CultureFollowsTheSystemLanguage) {
  const std::pair<int, const char*> cases[] = {{37, "tr"}, {10, "en"}, {34, "es"}, {14, "fr"},
                                               {28, "pt"}, {21, "it"}, {15, "de"}, {42, "en"}, {30, "en"}};
  TestSupport::FakeDevice device;
  for (const auto& [language, culture] : cases) {
    device.SetLanguage(language);
    EXPECT_EQ(device.CultureName(), culture) << language;
    EXPECT_EQ(Platform::Device::CultureOf(language), culture) << language;
  }
}

}  // namespace
