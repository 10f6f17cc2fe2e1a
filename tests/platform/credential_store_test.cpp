/*
 * Runs the credential store against real files in a fresh temporary directory and checks what
 * reaches the disk, what a second store reads back and what is logged. Changes go through Set into
 * memory, where Get sees them, and Commit carries them to the JSON file. Tests therefore open
 * another store on the same path to see what was really kept. The failure cases cover damaged
 * JSON, an unwritable path and entries that Set refuses. A captured log lets the tests look for
 * the secrets in messages.
 */
#include "platform/game_server/credential_store.h"

#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using Platform::CredentialStore;
using TestSupport::CaptureLog;
using TestSupport::TempDirectory;

constexpr const char* kAuthSecret = "auth-Secret-7Hq2";
constexpr const char* kRefreshSecret = "refresh-Secret-Vb91";

// A file that cannot be opened reads as empty text, so pair a check that something is absent from
// the result with one that proves the file exists.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on file when this
// returns. Parent directories are not created; callers make them first.
void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Keeps just the nine permission bits, so the result compares directly with values such as 0600. A
// failed stat gives 0, which makes a missing file fail those comparisons.
mode_t Permissions(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

void ExpectNoSecretLogged(const CaptureLog& log) {
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.message.find(kAuthSecret), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(kRefreshSecret), std::string::npos) << line.message;
  }
}

// Member order matters: file_ is built from dir_, and log_ comes first so that it captures from
// before the directory is made until after it is removed. The data directory itself is left for
// the store to create.
class CredentialStoreTest : public ::testing::Test {
 protected:
  CaptureLog log_;
  TempDirectory dir_{"credentials"};
  std::filesystem::path file_ = CredentialStore::DefaultFile(dir_ / "data");
};

TEST_F(CredentialStoreTest, CommittedEntriesReachAPrivateJsonFileAndAreReadBack) {
  {
    CredentialStore store(file_);
    EXPECT_TRUE(store.Set("authToken", kAuthSecret));
    EXPECT_TRUE(store.Set("refreshToken", "first"));
    // Setting a key again replaces its value, so "first" must be absent from both Get and the
    // file.
    EXPECT_TRUE(store.Set("refreshToken", kRefreshSecret));
    EXPECT_EQ(store.Get("refreshToken"), kRefreshSecret) << "seen before the commit";
    EXPECT_TRUE(store.HasPendingChanges());
    ASSERT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingChanges());
  }
  EXPECT_EQ(Permissions(file_), 0600u);
  EXPECT_EQ(Permissions(file_.parent_path()), 0700u) << "the missing data directory is made private";
  // With exceptions turned off, malformed text parses to a discarded value, and the comparison
  // below fails instead of the test ending in a throw.
  const auto document = nlohmann::json::parse(ReadText(file_), nullptr, false);
  EXPECT_EQ(document, nlohmann::json({{"authToken", kAuthSecret}, {"refreshToken", kRefreshSecret}}));

  CredentialStore reopened(file_);
  EXPECT_EQ(reopened.Get("authToken"), kAuthSecret);
  EXPECT_EQ(reopened.Get("refreshToken"), kRefreshSecret);
  EXPECT_EQ(reopened.Get("missing"), std::nullopt);
  ExpectNoSecretLogged(log_);
}

TEST_F(CredentialStoreTest, UncommittedChangesNeverReachTheFile) {
  {
    CredentialStore store(file_);
    ASSERT_TRUE(store.Set("authToken", "committed"));
    ASSERT_TRUE(store.Commit());
    // The store goes out of scope with this change pending, which shows that destruction does not
    // commit.
    ASSERT_TRUE(store.Set("authToken", kAuthSecret));
  }
  CredentialStore reopened(file_);
  EXPECT_EQ(reopened.Get("authToken"), "committed");
  EXPECT_EQ(ReadText(file_).find(kAuthSecret), std::string::npos);
}

TEST_F(CredentialStoreTest, AFileOthersCouldReadIsReplacedByAPrivateOne) {
  std::filesystem::create_directories(file_.parent_path());
  WriteText(file_, R"({"authToken": "old", "note": 5})");
  ::chmod(file_.c_str(), 0644);
  CredentialStore store(file_);
  EXPECT_EQ(store.Get("authToken"), "old");
  EXPECT_EQ(store.Get("note"), std::nullopt) << "entries that are not text are ignored";
  ASSERT_TRUE(store.Set("authToken", kAuthSecret));
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(Permissions(file_), 0600u);
}

TEST_F(CredentialStoreTest, UnreadableFileStartsEmptyAndIsReplacedOnCommit) {
  std::filesystem::create_directories(file_.parent_path());
  // The JSON stops before its value, so parsing fails as a whole and no entry can be salvaged.
  WriteText(file_, "{\"authToken\": ");
  CredentialStore store(file_);
  EXPECT_EQ(store.Get("authToken"), std::nullopt);
  EXPECT_TRUE(log_.Contains(file_.string(), Engine::LogLevel::Warning));
  ASSERT_TRUE(store.Set("authToken", kAuthSecret));
  ASSERT_TRUE(store.Commit());
  CredentialStore reopened(file_);
  EXPECT_EQ(reopened.Get("authToken"), kAuthSecret);
}

TEST_F(CredentialStoreTest, FailedCommitIsReportedWithoutValuesAndStaysPending) {
  // The "directory" is a regular file, so nothing can be written beneath it.
  WriteText(dir_ / "blocker", "");
  CredentialStore store(dir_ / "blocker" / "credentials.json");
  ASSERT_TRUE(store.Set("authToken", kAuthSecret));
  ASSERT_TRUE(store.Set("refreshToken", kRefreshSecret));
  EXPECT_FALSE(store.Commit());
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_GE(log_.CountErrors(), 1);
  EXPECT_EQ(store.Get("authToken"), kAuthSecret);
  ExpectNoSecretLogged(log_);
}

TEST_F(CredentialStoreTest, RefusesEntriesThatCannotBeStoredAndKeepsTheRest) {
  CredentialStore store(file_);
  ASSERT_TRUE(store.Set("authToken", kAuthSecret));
  // The byte C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and not a continuation
  // byte, so the text is invalid. The secret in front would expose a log message that quoted the
  // refused value.
  const std::string notUtf8 = std::string(kRefreshSecret) + "\xC3\x28";
  EXPECT_FALSE(store.Set("refreshToken", notUtf8));
  EXPECT_FALSE(store.Set("", kAuthSecret));
  EXPECT_EQ(store.Get("refreshToken"), std::nullopt);
  EXPECT_EQ(store.Get(""), std::nullopt);
  ASSERT_TRUE(store.Commit());
  CredentialStore reopened(file_);
  EXPECT_EQ(reopened.Get("authToken"), kAuthSecret);
  // One error for each of the two refused Set calls; the commit and the reopening must add none.
  EXPECT_EQ(log_.CountErrors(), 2);
  ExpectNoSecretLogged(log_);
}

TEST(CredentialStoreCurrentTest, SetCurrentInstallsAndReturnsThePreviousStore) {
  TempDirectory dir("credentials");
  CredentialStore first(dir / "a.json");
  CredentialStore second(dir / "b.json");
  CredentialStore* original = CredentialStore::SetCurrent(&first);
  EXPECT_EQ(CredentialStore::Current(), &first);
  EXPECT_EQ(CredentialStore::SetCurrent(&second), &first);
  EXPECT_EQ(CredentialStore::Current(), &second);
  // Puts back the store that was current before the test, so no pointer to the two local stores
  // outlives them.
  EXPECT_EQ(CredentialStore::SetCurrent(original), &second);
}

}  // namespace
