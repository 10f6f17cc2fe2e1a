/*
 * Tests a preferences store kept in an SQLite file: what survives closing and reopening, what a
 * flush writes, and what happens to files the store cannot use. The file-backed tests follow one
 * path: open a store, change values in memory, flush, then look at the result through a newly
 * opened store or a raw connection. The raw connection matters because the store answers reads
 * from its own memory, which says nothing about the rows on disk. Any store being replaced must go
 * out of scope first, so the next one starts from the file alone.
 */
#include "engine/prefs_store.h"

#include "engine/date_time.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_clock.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::PrefsStore;
using TestSupport::CaptureLog;
using TestSupport::ScopedClock;
using TestSupport::TempDirectory;

// A file that cannot be opened gives an empty string, so a comparison with expected contents fails
// instead of crashing.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives 0 when the file cannot be read, which no expected mode here equals. The mask keeps the
// permission, set-id and sticky bits and drops the file type, so a regular private file compares
// equal to plain 0600.
unsigned FileMode(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// A second connection to the store's file, to look at (and meddle with) the rows behind its back.
class RawConnection {
 public:
  explicit RawConnection(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // The store has its own connection to the same file, so a lock may be held for a moment.
    // Waiting up to two seconds keeps that from failing a statement with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
  }
  ~RawConnection() { sqlite3_close(db_); }
  // A copy would hold the same handle, and both destructors would close it.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Exec(const std::string& sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
    // SQLite allocates the message, so it has to go back through sqlite3_free, and only after it
    // was streamed into the failure above. Freeing null on success does nothing.
    sqlite3_free(error);
    return code == SQLITE_OK;
  }
  // Makes every insert of the key fail with "refused by test" until the trigger "refuse" is dropped.
  bool RefuseInsertsOf(const std::string& key) {
    // The key is pasted into the SQL between single quotes, so it must not contain a quote itself.
    // The RAISE text becomes the error message of the failed insert, which lets a test look for it
    // in the log.
    return Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                "' BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  }
  // The value column of a key as text, or none when the row is missing.
  std::optional<std::string> Value(const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      // SQLite converts the column to text, so an integer 99 comes back as "99". A NULL value
      // gives an empty string, which keeps it apart from a missing row. The pointer dies with the
      // statement, so the text is copied before finalizing.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      out = text != nullptr ? text : "";
    }
    sqlite3_finalize(statement);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Kills and reaps a forked child that is still running when the test leaves early.
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : pid_(pid) {}
  ~ChildGuard() {
    // After KillAndReap the pid is -1 and must not be used again: the number may belong to another
    // process by then, and kill with 0 or -1 addresses whole groups of processes.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;

  // Kills the child and waits for it; its wait status.
  int KillAndReap() {
    // A child that has already exited by itself keeps its exit status, since the signal no longer
    // changes it. The caller can therefore tell a killed child from one that gave up.
    int status = 0;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

class PrefsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStore> Reopen() { return PrefsStore::Open(file_); }

  // Must stay declared before file_, whose initializer uses it.
  TempDirectory dir_{"prefs"};
  std::filesystem::path file_ = dir_ / "prefs.sqlite";
};

TEST_F(PrefsStoreTest, AllKindsRoundTripAcrossReopenAfterFlush) {
  // The length is given because construction from a plain C string would stop at the NUL and leave
  // just "a".
  const std::string textWithNul("a\0b", 3);
  {
    auto store = Reopen();
    ASSERT_TRUE(store->Persistent());
    store->SetInt("coins", 1250);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    // 0.1 has no exact binary form, so the exact comparison after reopening shows that no
    // precision is lost on the way through the file.
    store->SetFloat("volume", 0.1f);
    store->SetFloat("negative", -3.75f);
    store->SetString("name", "Zoë ✓");
    store->SetString("binary", textWithNul);
    store->SetString("empty", "");
    ASSERT_TRUE(store->Flush());
  }
  auto store = Reopen();
  EXPECT_EQ(store->GetInt("coins"), 1250);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetFloat("volume"), 0.1f);
  EXPECT_EQ(store->GetFloat("negative"), -3.75f);
  EXPECT_EQ(store->GetString("name"), "Zoë ✓");
  EXPECT_EQ(store->GetString("binary"), textWithNul);
  EXPECT_TRUE(store->HasKey("empty"));
  // An empty string is a stored value, not a missing one, so the default must not replace it.
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_FALSE(store->HasKey("never-set"));
}

TEST_F(PrefsStoreTest, UnflushedWritesAreLostOnReopen) {
  {
    auto store = Reopen();
    store->SetInt("level", 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("level", 2);
    store->SetString("pending", "x");
    // Clears the flushed "level" too, but only in memory. Closing a store does not flush it, so
    // the reopened store sees level 1, the state of the single flush above.
    store->DeleteAll();
    store->SetInt("other", 3);
  }
  auto store = Reopen();
  EXPECT_EQ(store->GetInt("level"), 1);
  EXPECT_FALSE(store->HasKey("pending"));
  EXPECT_FALSE(store->HasKey("other"));
}

TEST_F(PrefsStoreTest, ReadOfAnotherKindGivesTheDefault) {
  {
    auto store = Reopen();
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    // The string "7" is not parsed into a number; a read has to ask for the kind that was set.
    EXPECT_EQ(store->GetInt("s", -1), -1);
    ASSERT_TRUE(store->Flush());
  }
  // Rows whose value does not fit their kind (written by something else) are skipped on load.
  {
    RawConnection raw(file_);
    // The columns are key, kind and value. The first four rows are unusable: text under int, a
    // blob under text, 9000000000 above INT_MAX (2147483647), and a kind the store does not know.
    // The fifth, an integer under float, is acceptable.
    raw.Exec(
        "INSERT INTO prefs VALUES('textAsInt', 'int', 'seven'), ('blobAsText', 'text', x'00ff'), "
        "('hugeInt', 'int', 9000000000), ('oddKind', 'double', 1.5), ('intAsFloat', 'float', 4)");
  }
  CaptureLog log;
  auto store = Reopen();
  EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->GetInt("i"), 5);
  EXPECT_EQ(store->GetString("f", "d"), "d");
  EXPECT_EQ(store->GetFloat("f"), 2.5f);
  EXPECT_EQ(store->GetInt("s", -1), -1);
  EXPECT_EQ(store->GetString("s"), "7");
  for (const char* key : {"textAsInt", "blobAsText", "hugeInt", "oddKind"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->HasKey(key));
    EXPECT_EQ(store->GetInt(key, -9), -9);
    EXPECT_TRUE(log.Contains(key, Engine::LogLevel::Warning));
  }
  // SQLite may hold a whole number as an integer, so 4 under the float kind loads as 4.0 instead
  // of being skipped.
  EXPECT_EQ(store->GetFloat("intAsFloat"), 4.0f);
}

TEST_F(PrefsStoreTest, DeletesPersistAfterFlush) {
  {
    auto store = Reopen();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("b");
    EXPECT_FALSE(store->HasKey("b"));
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = Reopen();
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    // A full delete, then the writes made after it, all in one flush.
    store->DeleteAll();
    store->SetInt("d", 4);
    store->SetInt("c", 30);
    // The last change to a key wins: "c" is 3 on disk, is cleared by DeleteAll, set to 30 and
    // deleted again, so the flush must leave no row for it. "d" has only been set since the clear
    // and stays.
    store->DeleteKey("c");
    ASSERT_TRUE(store->Flush());
  }
  auto store = Reopen();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("d"), 4);
}

TEST_F(PrefsStoreTest, FlushWritesOnlyTheKeysChangedSinceTheLastFlush) {
  auto store = Reopen();
  store->SetInt("changed", 1);
  store->SetInt("untouched", 2);
  ASSERT_TRUE(store->Flush());

  RawConnection raw(file_);
  // Plants a value the store does not know about. Its memory still holds 2, so a flush that
  // rewrote every key would turn the 99 back into 2.
  raw.Exec("UPDATE prefs SET value = 99 WHERE key = 'untouched'");
  store->SetInt("changed", 10);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(raw.Value("changed"), "10");
  EXPECT_EQ(raw.Value("untouched"), "99");

  // A flush with nothing pending writes nothing at all.
  raw.Exec("UPDATE prefs SET value = 77 WHERE key = 'changed'");
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(raw.Value("changed"), "77");
}

TEST_F(PrefsStoreTest, FailedFlushWritesNothingAndKeepsTheChangesPending) {
  auto store = Reopen();
  store->SetInt("first", 1);
  ASSERT_TRUE(store->Flush());

  RawConnection raw(file_);
  raw.RefuseInsertsOf("refused");
  store->SetInt("first", 2);
  // The refused key lies between the other two both in the order of setting and alphabetically, so
  // the failure falls in the middle of the changes either way.
  store->SetInt("refused", 3);
  store->SetInt("zeta", 4);
  {
    CaptureLog log;
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(log.Contains("refused by test", Engine::LogLevel::Error));
  }
  // One transaction: the key written before the failing one was rolled back with it.
  EXPECT_EQ(raw.Value("first"), "1");
  EXPECT_EQ(raw.Value("zeta"), std::nullopt);
  // The failed flush rolls back the file, not the memory: the store still answers with the new
  // value.
  EXPECT_EQ(store->GetInt("first"), 2);

  raw.Exec("DROP TRIGGER refuse");
  // Nothing was set again since the failure, so the three new values can only come from changes
  // the store kept pending.
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(raw.Value("first"), "2");
  EXPECT_EQ(raw.Value("refused"), "3");
  EXPECT_EQ(raw.Value("zeta"), "4");
}

TEST_F(PrefsStoreTest, FilesAreCreatedPrivateWhateverTheUmask) {
  // With a umask of 0 the system strips no permission bits, so the 0600 checked below has to come
  // from the store itself.
  const mode_t previous = ::umask(0);
  auto store = Reopen();
  store->SetString("token", "secret");
  // The result is kept and asserted later, because ASSERT_TRUE returns from the test on failure
  // and would leave the whole process with a umask of 0.
  const bool flushed = store->Flush();
  ::umask(previous);
  ASSERT_TRUE(flushed);
  EXPECT_EQ(FileMode(file_), 0600u);
  // SQLite removes the write-ahead log when the last connection closes cleanly, so it has to be
  // examined while the store is still open.
  const auto wal = std::filesystem::path(file_.string() + "-wal");
  ASSERT_TRUE(std::filesystem::exists(wal));
  EXPECT_EQ(FileMode(wal), 0600u);
}

TEST_F(PrefsStoreTest, MissingDirectoryIsCreated) {
  const auto nested = dir_ / "a" / "b" / "prefs.sqlite";
  auto store = PrefsStore::Open(nested);
  EXPECT_TRUE(store->Persistent());
  EXPECT_TRUE(std::filesystem::exists(nested));
}

TEST_F(PrefsStoreTest, FileThatIsNotADatabaseIsMovedAsideAndAFreshStoreStarted) {
  // The name of the moved file contains the time to the second, so the clock is pinned to make it
  // predictable.
  ScopedClock clock(*Engine::DateTime::Make(2026, 12, 27, 11, 44, 0));
  std::string garbage(4096, '\0');
  // The bytes start 11, 48, 85, which does not match the header of an SQLite file.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 37 + 11) % 256);

  // The second pass runs at the same pinned time and finds the first name taken, so it has to get
  // the suffix -1 and leave the earlier file alone.
  const std::vector<std::filesystem::path> expected = {dir_ / "prefs.sqlite.corrupt-20261227T114400",
                                                       dir_ / "prefs.sqlite.corrupt-20261227T114400-1"};
  for (const auto& aside : expected) {
    SCOPED_TRACE(aside.string());
    WriteBytes(file_, garbage);
    CaptureLog log;
    auto store = Reopen();
    EXPECT_TRUE(log.Contains(aside.string(), Engine::LogLevel::Error));
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadBytes(aside), garbage);
    EXPECT_EQ(FileMode(file_), 0600u);

    ASSERT_TRUE(store->Persistent());
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Flush());
    // The connection has to be closed before the file is opened again here and before the next
    // pass overwrites it with garbage.
    store.reset();
    EXPECT_EQ(Reopen()->GetInt("fresh"), 1);
  }
}

TEST_F(PrefsStoreTest, TableOfAnotherShapeIsMovedAside) {
  // Each schema breaks one thing: no kind column, an extra column, no primary key, a kind that may
  // be NULL, and a view in place of a table, although its column names are right.
  const char* const schemas[] = {
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)",
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value, extra)",
      "CREATE TABLE prefs(key TEXT, kind TEXT NOT NULL, value)",
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)",
      "CREATE TABLE other(x); CREATE VIEW prefs AS SELECT x AS key, x AS kind, x AS value FROM other",
  };
  for (const char* schema : schemas) {
    SCOPED_TRACE(schema);
    // Each schema gets its own directory, or a file moved aside for an earlier one would satisfy
    // the search below.
    TempDirectory caseDir("prefs-shape");
    const auto file = caseDir / "prefs.sqlite";
    {
      RawConnection raw(file);
      raw.Exec(schema);
    }
    CaptureLog log;
    auto store = PrefsStore::Open(file);
    EXPECT_GE(log.CountErrors(), 1);
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(caseDir.Path())) {
      // The clock is not pinned in this test, so only the start of the name can be checked.
      movedAside = movedAside || entry.path().filename().string().starts_with("prefs.sqlite.corrupt-");
    }
    EXPECT_TRUE(movedAside);
    ASSERT_TRUE(store->Persistent());
    store->SetInt("k", 1);
    EXPECT_TRUE(store->Flush());
  }
}

TEST_F(PrefsStoreTest, KilledWhileFlushingLeavesTheLastCompletedFlush) {
  constexpr int kKeys = 300;
  // The seed differs from run to run, so the kill hits different moments of a flush over time.
  std::mt19937 random(std::random_device{}());
  int lastSeen = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child: write generation g to every key, flush, report g; forever, until killed.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::close(pipeFds[0]);
      // Opened after the fork, because an SQLite connection must not be carried into a child
      // process. The parent has no store open at this point: the one from the previous round is
      // gone with its scope.
      auto store = PrefsStore::Open(file_);
      // _exit leaves at once, without running the test framework's exit handling a second time in
      // the child. The codes 2, 3 and 4 tell which step failed.
      if (!store->Persistent()) ::_exit(2);
      // Continues from the generation on disk, so the numbers keep rising from round to round.
      for (std::int32_t g = store->GetInt("generation") + 1;; ++g) {
        for (int k = 0; k < kKeys; ++k) store->SetInt("key" + std::to_string(k), g);
        store->SetString("text", std::to_string(g));
        store->SetFloat("float", static_cast<float>(g));
        store->SetInt("generation", g);
        if (!store->Flush()) ::_exit(3);
        if (::write(pipeFds[1], &g, sizeof g) != sizeof g) ::_exit(4);
      }
    }
    // Set up right after the fork, so that an assertion leaving the test early cannot leave the
    // endless child running.
    ChildGuard guard(child);
    ::close(pipeFds[1]);
    std::int32_t reported = 0;
    // Wait for the first completed flush, then kill at some moment during the following ones.
    ASSERT_EQ(::read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 40000)(random)));
    const int status = guard.KillAndReap();
    // A child that exited by itself hit one of its own errors, so the round would prove nothing
    // about being killed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    // Reads the reports still in the pipe and keeps the last. The loop ends because both write
    // ends are closed by now: the parent's above, the child's by its death.
    for (std::int32_t g = 0; ::read(pipeFds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g);) reported = g;
    ::close(pipeFds[0]);

    CaptureLog log;
    auto store = Reopen();
    ASSERT_TRUE(store->Persistent());
    EXPECT_EQ(log.CountErrors(), 0);
    const int generation = store->GetInt("generation");
    // Every reported flush is on disk; at most one more finished before its report was written.
    EXPECT_GE(generation, reported);
    // If the child finishes flush 8 and is killed before reporting it, the pipe ends at 7 while
    // the file holds 8.
    EXPECT_LE(generation, reported + 1);
    EXPECT_GT(generation, lastSeen);
    lastSeen = generation;
    int mismatches = 0;
    // The default of -1 makes a missing key count as a mismatch. Any key from another generation
    // would mean that a flush was only partly applied.
    for (int k = 0; k < kKeys; ++k) mismatches += store->GetInt("key" + std::to_string(k), -1) != generation;
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(store->GetString("text"), std::to_string(generation));
    EXPECT_EQ(store->GetFloat("float"), static_cast<float>(generation));
  }
}

TEST_F(PrefsStoreTest, FlushesInsideABatchWaitForTheOutermostBatchAndThenWriteEverythingInOneTransaction) {
  auto store = Reopen();
  store->SetInt("level", 1);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(store->CommitCount(), 1u);

  RawConnection raw(file_);
  {
    const PrefsStore::FlushBatch outer(store.get());
    store->SetInt("level", 2);
    // Inside a batch Flush reports success although it has written nothing yet; the raw reads
    // below show the old rows.
    EXPECT_TRUE(store->Flush());
    {
      const PrefsStore::FlushBatch inner(store.get());
      store->SetString("perfect", "x");
      EXPECT_TRUE(store->Flush());
    }
    // The inner batch's end is not a flush point either.
    EXPECT_EQ(raw.Value("level"), "1");
    EXPECT_EQ(raw.Value("perfect"), std::nullopt);
    EXPECT_EQ(store->CommitCount(), 1u);
  }
  // The end of the outer batch does the one commit for both postponed flushes.
  EXPECT_EQ(store->CommitCount(), 2u);
  EXPECT_EQ(raw.Value("level"), "2");
  EXPECT_EQ(raw.Value("perfect"), "x");

  // A batch in which nothing was written writes nothing; out of a batch Flush writes at once again.
  { const PrefsStore::FlushBatch idle(store.get()); }
  EXPECT_EQ(store->CommitCount(), 2u);
  store->SetInt("level", 3);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(store->CommitCount(), 3u);
  EXPECT_EQ(raw.Value("level"), "3");

  // A batch over no store is harmless.
  { const PrefsStore::FlushBatch none(nullptr); }
}

TEST_F(PrefsStoreTest, InMemoryStoreWorksWithoutAFile) {
  PrefsStore store;
  EXPECT_FALSE(store.Persistent());
  store.SetInt("a", 1);
  // Setting a key to another kind replaces the old value and its kind, so the integer read below
  // gets the default.
  store.SetString("a", "now text");
  EXPECT_EQ(store.GetString("a"), "now text");
  EXPECT_EQ(store.GetInt("a", -1), -1);
  // With no file behind the store there is nothing to write, and that counts as success.
  EXPECT_TRUE(store.Flush());
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.Flush());
}

TEST_F(PrefsStoreTest, CurrentIsInstalledAndUninstalledOnDestruction) {
  ASSERT_EQ(PrefsStore::Current(), nullptr);
  PrefsStore outer;
  EXPECT_EQ(PrefsStore::SetCurrent(&outer), nullptr);
  {
    PrefsStore inner;
    EXPECT_EQ(PrefsStore::SetCurrent(&inner), &outer);
    EXPECT_EQ(PrefsStore::Current(), &inner);
  }
  // Destroying the current store leaves none installed; the one installed before it does not come
  // back.
  EXPECT_EQ(PrefsStore::Current(), nullptr);
  PrefsStore::SetCurrent(nullptr);
}

}  // namespace
