/*
 * Checks which addresses may leave the program and what the external link services do with them.
 * Tables of addresses and package names go straight to the policy, whose verdict must come with a
 * reason exactly when it refuses. The logging service is then checked through the lines it writes,
 * and the recording double through its lists. The current service is a shared pointer, so the test
 * that replaces it also puts the old one back.
 */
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

// The reason starts empty, so it must be left untouched or empty for an allowed address and filled
// for a refused one.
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
                      LinkCase{"mailto:a@b.c?body=line\nbreak", false}, LinkCase{"httpx://example.com", false},
                      LinkCase{"market://details?id=com.fenra.tallyquest", true},
                      LinkCase{"market://details?id=com", false}, LinkCase{"market://details?id=", false},
                      LinkCase{"market://details?id=com.fenra&url=javascript:x", false},
                      LinkCase{"market://search?q=com.fenra.tallyquest", false},
                      LinkCase{"MARKET://details?id=com.fenra.tallyquest", false},
                      LinkCase{"market:details?id=com.fenra.tallyquest", false}));

struct PackageCase {
  const char* text;
  bool packageName;
};

class PackageNameTest : public ::testing::TestWithParam<PackageCase> {};

TEST_P(PackageNameTest, NeedsTwoOrMoreSegmentsEachALetterThenLettersDigitsOrUnderscores) {
  EXPECT_EQ(Platform::ExternalLinkPolicy::IsPackageName(GetParam().text), GetParam().packageName) << GetParam().text;
}

// The refused names break one rule at a time: too few segments, an empty segment at the start,
// middle or end, a segment that opens with a digit or underscore, or a character outside the set.
// The bytes C3 A9 are an accented letter in UTF-8, so letters here means ASCII letters.
INSTANTIATE_TEST_SUITE_P(
    Names, PackageNameTest,
    ::testing::Values(PackageCase{"com.fenra.tallyquest", true}, PackageCase{"a.b", true},
                      PackageCase{"Com.Fenra_2.app_x9", true}, PackageCase{"com", false}, PackageCase{"", false},
                      PackageCase{"com.", false}, PackageCase{".com.fenra", false}, PackageCase{"com..fenra", false},
                      PackageCase{"com.1fenra", false}, PackageCase{"com._fenra", false},
                      PackageCase{"com.fen-ra", false}, PackageCase{"com.fenra/app", false},
                      PackageCase{"com.f\xc3\xa9nra", false}, PackageCase{"com.fenra app", false}));

TEST(PackageNameLimitTest, TakesNoMoreThan255Characters) {
  // Two characters plus 253 make exactly 255, the longest name accepted; the extra "b" below makes
  // 256.
  const std::string longest = "a." + std::string(253, 'b');
  EXPECT_TRUE(Platform::ExternalLinkPolicy::IsPackageName(longest));
  EXPECT_FALSE(Platform::ExternalLinkPolicy::IsPackageName(longest + "b"));
}

TEST(LoggedExternalLinksTest, LogsWhatWouldOpenAndRefusesOtherSchemesWithAWarning) {
  TestSupport::CaptureLog log;
  Platform::LoggedExternalLinks links;
  EXPECT_TRUE(links.OpenUrl("https://example.com/terms.html"));
  EXPECT_TRUE(log.Contains("would open https://example.com/terms.html", Engine::LogLevel::Info));

  // Without clearing, the "would open" line of the first call would still be there and the last
  // check would fail.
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
  // Installing a known service first makes the check after the block meaningful: the double must
  // bring back this one, not merely clear the pointer.
  Platform::ExternalLinks* before = Platform::ExternalLinks::SetCurrent(&outer);
  {
    TestSupport::RecordingExternalLinks links;
    ASSERT_EQ(Platform::ExternalLinks::Current(), &links);
    EXPECT_TRUE(Platform::ExternalLinks::Current()->OpenUrl("https://example.com"));
    EXPECT_FALSE(Platform::ExternalLinks::Current()->OpenUrl("file:///x"));
    EXPECT_EQ(Platform::ExternalLinks::Current()->Share("S", "T"), "Recorded");
    // Both addresses are recorded, although the second was refused. The size is asserted first
    // because indexing a shorter list would be undefined.
    ASSERT_EQ(links.urls.size(), 2u);
    EXPECT_EQ(links.urls[1], "file:///x");
    ASSERT_EQ(links.shares.size(), 1u);
    EXPECT_EQ(links.shares[0].subject, "S");
    EXPECT_EQ(links.shares[0].text, "T");
  }
  EXPECT_EQ(Platform::ExternalLinks::Current(), &outer);
  // The outer service is local, so the pointer must be moved off it before the test returns.
  Platform::ExternalLinks::SetCurrent(before);
}

}  // namespace
