/*
 * Checks the loading and writing of text and binary files, and the rule for cache file names, on
 * real temporary folders. Results are compared with what is on disk, and failures with the
 * operation named in the log. Several tests also list the folder afterwards, because a write must
 * leave no temporary file beside its target whether it succeeds or fails. Each test makes its own
 * folder, so none depends on another's files.
 */
#include "tracking/utilities/file_operation_helper.h"

#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using FenraStudio::FenraTrackingSystem::InstallTracking::Utilities::FileOperationHelper;

// Reads without the helper under test, so that a write can be judged apart from the helper's own
// loading, which drops a byte-order mark.
std::string ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks one level deep and in no particular order; its callers each expect a single name, so they
// need no sorting.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(FileOperationHelperTest, AbsentFileLoadsAsNothingWithoutLogging) {
  TestSupport::TempDirectory dir("tracking-files");
  TestSupport::CaptureLog log;
  EXPECT_FALSE(FileOperationHelper::LoadTextFile(dir / "missing.json").has_value());
  // A missing parent folder counts as an absent file too, not as an error.
  EXPECT_FALSE(FileOperationHelper::LoadBinaryFile(dir / "no" / "such" / "icon.png").has_value());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(FileOperationHelperTest, WriteCreatesMissingFoldersAndReadsBack) {
  TestSupport::TempDirectory dir("tracking-files");
  const fs::path text = dir / "FenraSharedServer" / "AppInstallTracking" / "version.json";
  ASSERT_TRUE(FileOperationHelper::WriteTextFile(text, "{\"Version\":\"ü1\"}"));
  EXPECT_EQ(ReadRaw(text), "{\"Version\":\"ü1\"}");  // UTF-8, no byte-order mark
  EXPECT_EQ(FileOperationHelper::LoadTextFile(text), "{\"Version\":\"ü1\"}");

  // Holds a NUL, a 0xFF and a newline byte, which handling as a C string or as text could cut
  // short or change.
  const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x0A};
  const fs::path binary = dir / "a" / "b" / "icon.png";
  ASSERT_TRUE(FileOperationHelper::WriteBinaryFile(binary, bytes));
  EXPECT_EQ(FileOperationHelper::LoadBinaryFile(binary), bytes);

  // A second write replaces the file whole and leaves no temporary beside it.
  ASSERT_TRUE(FileOperationHelper::WriteBinaryFile(binary, std::vector<std::uint8_t>{1}));
  // The new content is one byte where the old had seven, so any remainder of the first write would
  // show.
  EXPECT_EQ(FileOperationHelper::LoadBinaryFile(binary), std::vector<std::uint8_t>{1});
  EXPECT_EQ(FolderEntries(dir / "a" / "b"), std::vector<std::string>{"icon.png"});
}

TEST(FileOperationHelperTest, TextLoadDropsAByteOrderMark) {
  TestSupport::TempDirectory dir("tracking-files");
  std::ofstream(dir / "bom.json", std::ios::binary) << "\xEF\xBB\xBF{}";
  EXPECT_EQ(FileOperationHelper::LoadTextFile(dir / "bom.json"), "{}");
  // Three bytes of mark and two of text: the binary load keeps all five, where the text load
  // returned two.
  EXPECT_EQ(FileOperationHelper::LoadBinaryFile(dir / "bom.json")->size(), 5u);
}

// The function is a plain pointer, so the lambdas in the table must not capture anything.
struct FolderCase {
  const char* operation;
  bool (*write)(const fs::path&);
};

TEST(FileOperationHelperTest, WritingOntoAFolderFailsAndLogsTheOperation) {
  const FolderCase cases[] = {
      {"WriteBinaryFile",
       [](const fs::path& p) { return FileOperationHelper::WriteBinaryFile(p, std::vector<std::uint8_t>{1, 2}); }},
      {"WriteTextFile", [](const fs::path& p) { return FileOperationHelper::WriteTextFile(p, "x"); }},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.operation);
    TestSupport::TempDirectory dir("tracking-files");
    // The target is a folder with something in it. The check on "inner" below shows that a failed
    // write does not clear what stands in its way.
    fs::create_directories(dir / "icon.png" / "inner");
    // Made anew for each case, so the count of one error belongs to this operation alone.
    TestSupport::CaptureLog log;
    EXPECT_FALSE(c.write(dir / "icon.png"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].starts_with(std::string(c.operation) + "() --> ")) << log.Errors()[0];
    EXPECT_TRUE(fs::is_directory(dir / "icon.png" / "inner"));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"icon.png"});  // no temporary left
  }
}

TEST(FileOperationHelperTest, LoadingAFolderFailsAndLogsTheOperation) {
  TestSupport::TempDirectory dir("tracking-files");
  TestSupport::CaptureLog log;
  EXPECT_FALSE(FileOperationHelper::LoadTextFile(dir.Path()).has_value());
  EXPECT_FALSE(FileOperationHelper::LoadBinaryFile(dir.Path()).has_value());
  // A folder in place of a file is an error, unlike an absent file, which loads as nothing in
  // silence. The entries follow the order of the two calls.
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_TRUE(log.Errors()[0].starts_with("LoadTextFile() --> "));
  EXPECT_TRUE(log.Errors()[1].starts_with("LoadBinaryFile() --> "));
}

TEST(FileOperationHelperTest, AFileInTheWayOfTheFolderFailsTheWrite) {
  TestSupport::TempDirectory dir("tracking-files");
  // A regular file stands where the parent folder would have to be, so that folder cannot be
  // created.
  std::ofstream(dir / "blocker") << "file";
  TestSupport::CaptureLog log;
  EXPECT_FALSE(FileOperationHelper::WriteTextFile(dir / "blocker" / "list.json", "{}"));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Errors()[0].starts_with("WriteTextFile() --> "));
}

// Writers on several threads to one file: the writes never interleave, so the file always holds
// exactly one of the written texts, and readers meanwhile never see a part of one.
TEST(FileOperationHelperTest, ConcurrentWritersNeverInterleave) {
  TestSupport::TempDirectory dir("tracking-files");
  const fs::path file = dir / "list.json";
  std::set<std::string> texts;
  // Six texts of 200000 equal letters, 'a' to 'f'. A file that is mixed or cut short equals none
  // of them, so a lookup in the set is enough to detect it.
  for (char c = 'a'; c < 'a' + 6; ++c) texts.insert(std::string(200000, c));
  // The file must exist before the reader starts, or a read that finds nothing would count as bad.
  ASSERT_TRUE(FileOperationHelper::WriteTextFile(file, *texts.begin()));

  std::atomic<bool> done{false};
  std::atomic<int> badReads{0};
  std::atomic<int> failedWrites{0};
  std::thread reader([&] {
    while (!done) {
      const auto seen = FileOperationHelper::LoadTextFile(file);
      if (!seen.has_value() || texts.count(*seen) == 0) ++badReads;
    }
  });
  std::vector<std::thread> writers;
  for (const std::string& text : texts) {
    // The text is captured by value, which gives each thread its own copy; the counters are shared
    // by reference and therefore atomic.
    writers.emplace_back([&, text] {
      for (int i = 0; i < 15; ++i) {
        if (!FileOperationHelper::WriteTextFile(file, text)) ++failedWrites;
      }
    });
  }
  for (auto& writer : writers) writer.join();
  // Set after the writers are joined, so the reader is not told to stop until all 90 writes (six
  // writers, 15 each) are over. Joining the reader first would wait forever.
  done = true;
  reader.join();

  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(badReads, 0);
  const auto last = FileOperationHelper::LoadTextFile(file);
  ASSERT_TRUE(last.has_value());
  // Which writer comes last is up to the scheduler, so any one of the six texts is right.
  EXPECT_EQ(texts.count(*last), 1u);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"list.json"});
}

struct NameCase {
  const char* fileName;
  bool accepted;
};

class CachePathTest : public testing::TestWithParam<NameCase> {};

TEST_P(CachePathTest, AcceptsOnlyNamesThatStayInTheFolder) {
  TestSupport::TempDirectory dir("tracking-cache");
  const fs::path folder = dir / "AppInstallTracking";
  fs::create_directories(folder);
  TestSupport::CaptureLog log;
  // An accepted name is simply joined to the folder and logs nothing; a refused one gives no path
  // and logs a warning.
  const auto path = FileOperationHelper::CachePath(folder, GetParam().fileName);
  EXPECT_EQ(path.has_value(), GetParam().accepted);
  if (GetParam().accepted) {
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, folder / GetParam().fileName);
    EXPECT_TRUE(log.Lines().empty());
  } else {
    EXPECT_TRUE(log.Contains("CachePath() --> refused", Engine::LogLevel::Warning));
  }
}

// Separators, backslashes and colons are refused anywhere in a name, and so are two dots in a row,
// even in "a..b". A single leading dot is fine, but a name made up of dots is not.
INSTANTIATE_TEST_SUITE_P(Names, CachePathTest,
                         testing::Values(NameCase{"x.png", true},
                                         NameCase{"ait_app_10_platform_10_lng_10.json", true},
                                         NameCase{"app_icon_raw_data_tracked_app_20_platform_10_lng_10", true},
                                         NameCase{".hidden", true}, NameCase{"../x", false},
                                         NameCase{"a/b", false}, NameCase{"/etc/passwd", false},
                                         NameCase{"a\\b", false}, NameCase{"C:x", false},
                                         NameCase{"https:x.png", false}, NameCase{"..", false},
                                         NameCase{".", false}, NameCase{"...", false}, NameCase{"", false},
                                         NameCase{"a..b", false}, NameCase{"x/", false}));

// A plain TEST may share the suite's name because the parameterised tests are registered under
// "Names/CachePathTest". It has no GetParam.
TEST(CachePathTest, RefusesANameThatLinksOutOfTheFolder) {
  TestSupport::TempDirectory dir("tracking-cache");
  const fs::path folder = dir / "cache";
  fs::create_directories(folder);
  fs::create_directories(dir / "elsewhere");
  // The link's target is not created, so the link has to be followed without relying on the
  // target's existence. The name "x.png" by itself would be accepted.
  fs::create_symlink(dir / "elsewhere" / "x.png", folder / "x.png");
  TestSupport::CaptureLog log;
  EXPECT_FALSE(FileOperationHelper::CachePath(folder, "x.png").has_value());
  EXPECT_TRUE(log.Contains("outside the cache folder"));
  // A trailing slash on the folder must not make an ordinary name look as if it were outside.
  EXPECT_TRUE(FileOperationHelper::CachePath(folder.string() + "/", "y.png").has_value());
}

TEST(CachePathTest, NulInsideTheNameIsRefused) {
  TestSupport::TempDirectory dir("tracking-cache");
  // The length of 7 is passed explicitly; without it the view would end at the NUL and hold just
  // "x", an acceptable name.
  EXPECT_FALSE(FileOperationHelper::CachePath(dir.Path(), std::string_view("x\0/../y", 7)).has_value());
}

}  // namespace
