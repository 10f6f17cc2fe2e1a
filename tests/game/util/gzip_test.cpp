/*
 * Tests the gzip functions on their three surfaces: text carried as Base64, raw byte vectors, and
 * files. Fixed texts from the command-line gzip pin the exact output, and round trips cover more
 * varied inputs. The failure tests use CaptureLog to tell two outcomes apart: empty text gives
 * none without an error, while damaged input or an unusable path fails with one error logged for
 * each call.
 */
#include "game/util/gzip.h"

#include "game/util/base64.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace GZip = FenraStudio::FenraLibs::Utilities::GZip;
namespace Base64 = FenraStudio::FenraLibs::Utilities::Base64;

// A NUL inside the text is kept only when the caller passes a std::string of explicit length; a
// plain literal ends at its first NUL.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(GZipTest, CompressesExactlyAsGzipDashNDoes) {
  // printf '"PerfectCount"' | gzip -n | base64 -w0     (gzip 1.12)
  // printf '5' | gzip -n | base64 -w0
  EXPECT_EQ(GZip::CompressData("\"PerfectCount\""), "H4sIAAAAAAAAA1MKSC1KS00ucc4vzStRAgCZMv98DgAAAA==");
  EXPECT_EQ(GZip::CompressData("5"), "H4sIAAAAAAAAAzMFAK4rsYQBAAAA");

  // The fixed header: deflate, no flags, time stamp 0, XFL 0, OS 3.
  const auto member = GZip::Compress(Bytes("anything"));
  ASSERT_TRUE(member.has_value());
  const std::vector<std::uint8_t> header(member->begin(), member->begin() + 10);
  EXPECT_EQ(header, (std::vector<std::uint8_t>{0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03}));
}

TEST(GZipTest, TextsSurviveTheRoundTrip) {
  // The fixed seed gives the same 200,000 bytes on each run. They have hardly any repetition, the
  // opposite of the 100,000 equal letters among the cases.
  std::mt19937 random(7);
  std::string noise(200'000, '\0');
  for (auto& c : noise) c = static_cast<char>(random());
  const std::string cases[] = {"x", "\"PerfectCount\"", "Grüße, 世界", std::string(100'000, 'a'), noise,
                               std::string("nul\0inside", 10)};
  for (const auto& text : cases) {
    SCOPED_TRACE(text.size());
    const auto compressed = GZip::CompressData(text);
    ASSERT_TRUE(compressed.has_value());
    EXPECT_EQ(compressed, GZip::CompressData(text));  // same input, same output
    EXPECT_EQ(GZip::DecompressData(*compressed), text);
  }
}

TEST(GZipTest, EmptyTextGivesNone) {
  TestSupport::CaptureLog log;
  EXPECT_FALSE(GZip::CompressData("").has_value());
  EXPECT_FALSE(GZip::DecompressData("").has_value());
  EXPECT_EQ(log.CountErrors(), 0);
}

// A gzip stream may hold several members, each with its own header and trailer. The reader must go
// on after the first one, so "ab" and "cd" come back as one text.
TEST(GZipTest, ReadsMembersWithOptionalHeaderFieldsAndConcatenatedMembers) {
  // printf 'hello' > hello.txt && gzip -c hello.txt | base64 -w0    (carries the file name and a time stamp)
  EXPECT_EQ(GZip::DecompressData("H4sICFz+MGsAA2hlbGxvLnR4dADLSM3JyQcAhqYQNgUAAAA="), "hello");
  // (printf 'ab' | gzip -n; printf 'cd' | gzip -n -9) | base64 -w0
  EXPECT_EQ(GZip::DecompressData("H4sIAAAAAAAAA0tMAgBtSIOeAgAAAB+LCAAAAAAAAgNLTgEA2o/WRQIAAAA="), "abcd");
}

TEST(GZipTest, DataThatIsNotGzipIsReportedAsAnError) {
  auto member = *GZip::Compress(Bytes("some text to damage"));
  auto badCrc = member;
  // The last eight bytes of a member are the CRC-32 and then the length, four bytes each, so
  // size() - 6 is the third byte of the CRC. The deflate data itself stays intact.
  badCrc[badCrc.size() - 6] ^= 0x01;
  auto badMagic = member;
  badMagic[0] = 0x00;
  const std::vector<std::uint8_t> cut(member.begin(), member.end() - 3);
  auto trailing = member;
  trailing.push_back('!');

  const std::pair<const char*, std::string> cases[] = {
      {"not Base64", "***"},
      {"plain text", Base64::Encode("hello, not gzip")},
      {"damaged check sum", Base64::Encode(badCrc)},
      {"bad magic", Base64::Encode(badMagic)},
      {"cut short", Base64::Encode(cut)},
      {"trailing bytes", Base64::Encode(trailing)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    TestSupport::CaptureLog log;
    EXPECT_FALSE(GZip::DecompressData(text).has_value());
    EXPECT_EQ(log.CountErrors(), 1);
  }
}

TEST(GZipTest, SaveAndLoadKeepTheBytesUnchanged) {
  const TestSupport::TempDirectory dir("gzip");
  // Begins with the gzip magic but is no valid member: saving and loading must neither compress
  // nor interpret the bytes. The length 14 carries the text past its NUL.
  const auto bytes = Bytes(std::string("\x1f\x8b raw \0 bytes", 14));
  ASSERT_TRUE(GZip::SaveCompressedObject(bytes, dir / "object.bin"));
  ASSERT_TRUE(GZip::SaveCompressedObject(bytes, dir / "object.bin"));  // replaced, not appended
  EXPECT_EQ(GZip::LoadCompressedObject(dir / "object.bin"), bytes);
}

TEST(GZipTest, CompressFileAndDecompressFileRoundTrip) {
  const TestSupport::TempDirectory dir("gzip");
  const std::string content(5000, 'q');
  {
    // The temporary stream closes at the end of this statement, so the content is written out
    // before CompressFile opens the file.
    std::ofstream(dir / "plain.txt", std::ios::binary) << content;
  }
  ASSERT_TRUE(GZip::CompressFile(dir / "plain.txt", dir / "plain.txt.gz"));
  const auto gz = GZip::LoadCompressedObject(dir / "plain.txt.gz");
  ASSERT_TRUE(gz.has_value());
  EXPECT_LT(gz->size(), content.size());
  EXPECT_EQ(GZip::Decompress(*gz), Bytes(content));

  ASSERT_TRUE(GZip::DecompressFile(dir / "plain.txt.gz", dir / "back.txt"));
  EXPECT_EQ(GZip::LoadCompressedObject(dir / "back.txt"), Bytes(content));
}

TEST(GZipTest, MissingOrUnwritableFilesFail) {
  const TestSupport::TempDirectory dir("gzip");
  TestSupport::CaptureLog log;
  EXPECT_FALSE(GZip::LoadCompressedObject(dir / "missing").has_value());
  EXPECT_FALSE(GZip::CompressFile(dir / "missing", dir / "out.gz"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.gz"));
  EXPECT_FALSE(GZip::SaveCompressedObject(Bytes("x"), dir / "no_such_dir" / "file"));
  {
    std::ofstream(dir / "not_gzip", std::ios::binary) << "plain";
  }
  EXPECT_FALSE(GZip::DecompressFile(dir / "not_gzip", dir / "out"));
  // One error each from the load, the compression, the save and the decompression.
  EXPECT_EQ(log.CountErrors(), 4);
}

}  // namespace
