#include "platform/external_link_policy.h"
#include "platform/logged_external_links.h"
#include "tests/support/capture_log.h"
#include "tests/support/recording_external_links.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LinkCase {
  const char* url;
  bool allowed;
};

class ExternalLinkPolicyTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ExternalLinkPolicyTest, HandsOnOnlyWebPagesAndMailLinks) {
  std::string reason;
  EXPECT_EQ(Platform::ExternalLinkPolicy::Allows(GetParam().url, &reason), GetParam().allowed) << GetParam().url;
  EXPECT_EQ(reason.empty(), GetParam().allowed) << "a refusal names its reason: " << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ExternalLinkPolicyTest,
    ::testing::Values(LinkCase{"https://example.com/privacy.html", true}, LinkCase{"HTTPS://Example.com", true},
                      LinkCase{"http://example.com/a?b=c", true},
                      LinkCase{"mailto:support@example.com?subject=Hi%20there&body=x", true},
                      LinkCase{"MAILTO:a@b.c", true}, LinkCase{"mailto:", false}, LinkCase{"https://", false},
                      LinkCase{"https:///etc/passwd", false}, LinkCase{"file:///etc/passwd", false},
                      LinkCase{"javascript:alert(1)", false}, LinkCase{"tallyquest://reward", false},
                      LinkCase{"", false}, LinkCase{"https://example.com/a b", false},
                      LinkCase{"mailto:a@b.c?body=line\nbreak", false}, LinkCase{"httpx://example.com", false}));

TEST(LoggedExternalLinksTest, LogsWhatWouldOpenAndRefusesOtherSchemesWithAWarning) {
  TestSupport::CaptureLog log;
  Platform::LoggedExternalLinks links;
  EXPECT_TRUE(links.OpenUrl("https://example.com/terms.html"));
  EXPECT_TRUE(log.Contains("would open https://example.com/terms.html", Engine::LogLevel::Info));

  log.Clear();
  EXPECT_FALSE(links.OpenUrl("file:///home/player/.ssh/id_rsa"));
  EXPECT_TRUE(log.Contains("refused", Engine::LogLevel::Warning));
  EXPECT_FALSE(log.Contains("would open"));
}

TEST(LoggedExternalLinksTest, AShareIsLoggedWithItsSubjectAndText) {
  TestSupport::CaptureLog log;
  Platform::LoggedExternalLinks links;
  EXPECT_EQ(links.Share("Tallyquest", "https://example.com/store"), "Logged");
  EXPECT_TRUE(log.Contains("would share Tallyquest: https://example.com/store", Engine::LogLevel::Info));
}

TEST(RecordingExternalLinksTest, RecordsEveryAddressAndShareAndPutsBackThePreviousService) {
  Platform::LoggedExternalLinks outer;
  Platform::ExternalLinks* before = Platform::ExternalLinks::SetCurrent(&outer);
  {
    TestSupport::RecordingExternalLinks links;
    ASSERT_EQ(Platform::ExternalLinks::Current(), &links);
    EXPECT_TRUE(Platform::ExternalLinks::Current()->OpenUrl("https://example.com"));
    EXPECT_FALSE(Platform::ExternalLinks::Current()->OpenUrl("file:///x"));
    EXPECT_EQ(Platform::ExternalLinks::Current()->Share("S", "T"), "Recorded");
    ASSERT_EQ(links.urls.size(), 2u);
    EXPECT_EQ(links.urls[1], "file:///x");
    ASSERT_EQ(links.shares.size(), 1u);
    EXPECT_EQ(links.shares[0].subject, "S");
    EXPECT_EQ(links.shares[0].text, "T");
  }
  EXPECT_EQ(Platform::ExternalLinks::Current(), &outer);
  Platform::ExternalLinks::SetCurrent(before);
}

}  // namespace
