/*
 * Checks Base64 encoding and decoding against fixed pairs, then the decoder's tolerance for white
 * space and its strictness about everything else. Decode returns an optional, so a refusal differs
 * from an empty result.
 */
#include "game/util/base64.h"

#include <gtest/gtest.h>

namespace {

namespace Base64 = FenraStudio::FenraLibs::Utilities::Base64;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  // RFC 4648, section 10, plus bytes that use "+" and "/".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(Base64::Encode(plain), encoded);
    const auto decoded = Base64::Decode(encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(Text(*decoded), plain);
  }
}

TEST(Base64Test, SkipsLineBreaksAndSpacesWhenDecoding) {
  const auto decoded = Base64::Decode(" Zm9v\r\nYmFy\t");
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(Text(*decoded), "foobar");
}

TEST(Base64Test, RejectsTextThatIsNotBase64) {
  // In turn: padding cut short or left out, too few data characters before the padding or none,
  // data after the padding, a character outside the alphabet, the URL variant's "-" and "_", and a
  // letter beyond ASCII.
  const char* cases[] = {"Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zg=a", "Zm9v!A==", "Zm-v", "Zm_v", "é"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Base64::Decode(text).has_value());
  }
}

}  // namespace
