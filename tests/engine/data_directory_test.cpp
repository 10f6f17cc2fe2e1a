/*
 * Covers how the data folder is chosen and how private files and folders are made and read. The
 * choice falls in order from an explicit argument to the directory set for the run, then to the
 * environment variables. The file tests work in a temporary folder and compare permission bits and
 * contents with what was asked for. Failures are expected as false or nullopt, and where a
 * CaptureLog is in place the logged errors are counted too.
 */
#include "engine/data_directory.h"

#include "tests/support/capture_log.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using TestSupport::CaptureLog;
using TestSupport::ScopedEnvironment;
using TestSupport::TempDirectory;

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
// 0100600 becomes 0600. A failed stat gives 0, which matches none of the modes expected below.
unsigned FileMode(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Sets the umask for a scope, so the modes the code asks for are seen unmasked.
class ScopedUmask {
 public:
  // The umask belongs to the whole process, and reading it means setting it, so the old value is
  // kept from this one call for the destructor to put back.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

TEST(DataDirectoryTest, EnvironmentRulesInOrder) {
  struct Case {
    const char* name;
    // nullopt stands for a variable that is not set, "" for one that is set but empty; the fourth
    // case needs the difference.
    std::optional<std::string> dataDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"own variable wins", "/srv/tq-data", "/xdg", "/home/p", "/srv/tq-data"},
      {"then XDG_DATA_HOME", std::nullopt, "/xdg", "/home/p", "/xdg/tallyquest"},
      {"then the home folder", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/tallyquest"},
      {"empty values count as unset", "", "", "/home/p", "/home/p/.local/share/tallyquest"},
      {"a relative XDG_DATA_HOME is ignored", std::nullopt, "relative/xdg", "/home/p",
       "/home/p/.local/share/tallyquest"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment environment;
    environment.Put("TALLYQUEST_DATA_DIR", c.dataDir);
    environment.Put("XDG_DATA_HOME", c.xdgDataHome);
    environment.Put("HOME", c.home);
    EXPECT_EQ(Engine::ResolveDataDirectory(), std::filesystem::path(c.expected));
    // An explicit directory wins over every variable.
    EXPECT_EQ(Engine::ResolveDataDirectory(std::filesystem::path("/explicit/dir")), "/explicit/dir");
  }
}

TEST(DataDirectoryTest, TheRunsDirectoryWinsOverTheVariablesUntilItIsCleared) {
  ScopedEnvironment environment;
  environment.Set("TALLYQUEST_DATA_DIR", "/srv/tq-data");
  Engine::SetRunDataDirectory(std::filesystem::path("/run/chosen"));
  EXPECT_EQ(Engine::ResolveDataDirectory(), "/run/chosen");
  EXPECT_EQ(Engine::ResolveDataDirectory(std::filesystem::path("/explicit/dir")), "/explicit/dir");
  // The run's directory is global state, so leaving it set would also redirect later tests in this
  // process.
  Engine::SetRunDataDirectory(std::nullopt);
  EXPECT_EQ(Engine::ResolveDataDirectory(), "/srv/tq-data");
}

TEST(DataDirectoryTest, EnsureDirectoryCreatesPrivateLevels) {
  TempDirectory temp("datadir");
  const auto nested = temp / "a" / "b" / "c";
  {
    // Under a umask of 077 a folder requested with 0777 would come out as 0700 too, and the checks
    // below would prove nothing.
    ScopedUmask umask(0);
    ASSERT_TRUE(Engine::EnsureDirectory(nested));
  }
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_EQ(FileMode(temp / "a"), 0700u);
  EXPECT_EQ(FileMode(nested), 0700u);
  // A folder that already exists counts as success.
  EXPECT_TRUE(Engine::EnsureDirectory(nested));

  std::ofstream(temp / "plain-file") << "x";
  CaptureLog log;
  // A plain file fails both as the folder itself and as a parent of it, with one logged error for
  // each call.
  EXPECT_FALSE(Engine::EnsureDirectory(temp / "plain-file"));
  EXPECT_FALSE(Engine::EnsureDirectory(temp / "plain-file" / "below"));
  EXPECT_EQ(log.CountErrors(), 2);
}

TEST(DataDirectoryTest, WritePrivateFileReplacesAtomicallyWithMode0600) {
  TempDirectory temp("datadir");
  const auto file = temp / "settings.json";
  // The longer old text would leave a tail behind if the file were overwritten in place without
  // truncating it, and the 0644 mode set next would show if the old permissions were kept.
  std::ofstream(file) << "old contents that are longer than the new ones";
  std::filesystem::permissions(file, std::filesystem::perms(0644));
  // The length is given because the literal holds a null byte: 3 + 1 + 5 = 9. Without it the
  // string would end after "new".
  const std::string contents("new\0bytes", 9);
  {
    ScopedUmask umask(0);
    ASSERT_TRUE(Engine::WritePrivateFile(file, contents));
  }
  EXPECT_EQ(FileMode(file), 0600u);
  EXPECT_EQ(Engine::ReadFile(file), contents);
  // Nothing but the file itself is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path())) ++entries;
  EXPECT_EQ(entries, 1);

  const auto fresh = temp / "fresh.bin";
  // Empty contents still create the file, and reading it gives an empty string rather than
  // nullopt.
  ASSERT_TRUE(Engine::WritePrivateFile(fresh, ""));
  EXPECT_EQ(FileMode(fresh), 0600u);
  EXPECT_EQ(Engine::ReadFile(fresh), "");
}

TEST(DataDirectoryTest, WritePrivateFileFailsInAMissingFolder) {
  TempDirectory temp("datadir");
  CaptureLog log;
  EXPECT_FALSE(Engine::WritePrivateFile(temp / "missing" / "file", "x"));
  EXPECT_EQ(log.CountErrors(), 1);
}

TEST(DataDirectoryTest, ReadFileGivesNothingForMissingFilesAndFolders) {
  TempDirectory temp("datadir");
  EXPECT_EQ(Engine::ReadFile(temp / "missing"), std::nullopt);
  EXPECT_EQ(Engine::ReadFile(temp.Path()), std::nullopt);
}

}  // namespace
