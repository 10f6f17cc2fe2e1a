/*
 * Keeps typed preferences in memory and writes their changes to one SQLite table. Open checks the
 * file and loads its rows into values_; an unreadable file is moved aside and replaced by a fresh
 * one, and if no database can be used the store works from memory. Setters and deletes only change
 * memory and note the work in dirty_ and clearAll_, which Flush writes as one transaction.
 * FlushBatch objects hold flushes back until the last of them ends. No lock is taken here and the
 * connection is opened with NOMUTEX, so two threads must not use a store at once.
 */
#include "engine/prefs_store.h"

#include "engine/data_directory.h"
#include "engine/date_time.h"
#include "engine/log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace Engine {
namespace {

// Not owned. SetCurrent swaps it, and a store that is still current clears it when it dies.
PrefsStore* g_current = nullptr;

// How long SQLite keeps retrying a lock held by another connection before it reports SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 1000;
// Files SQLite may keep beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-journal", "-shm"};

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Only these codes get a file moved aside; a busy or failing disk must
// not cost the user a good store.
bool IsUnreadableCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The connection's message describes its latest call, so this has to run before anything else uses
// the connection.
std::string ErrorText(sqlite3* db, int code) {
  if (db != nullptr) return fmt::format("{} (code {})", sqlite3_errmsg(db), code);
  return fmt::format("{} (code {})", sqlite3_errstr(code), code);
}

// A statement prepared for one use, finalized on every path out of the scope.
class LocalStatement {
 public:
  // If preparing fails, statement_ stays null, so check Code() before stepping. Finalizing null
  // does nothing.
  LocalStatement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~LocalStatement() { sqlite3_finalize(statement_); }
  LocalStatement(const LocalStatement&) = delete;
  LocalStatement& operator=(const LocalStatement&) = delete;

  int Code() const { return code_; }
  sqlite3_stmt* Get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int code_ = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  // The length is asked for after the text, so it counts the converted UTF-8 bytes and keeps
  // embedded zeros.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs a cached statement to its end and makes it ready for the next use.
int StepToEnd(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  while (code == SQLITE_ROW) code = sqlite3_step(statement);
  // Reset frees the statement for its next run. Clearing the bindings drops pointers to strings
  // that were bound without a copy.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// lstat also sees a dangling symlink. An error other than ENOENT counts as taken, so that doubt
// never leads to an overwrite.
bool PathTaken(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames without ever replacing an existing file. EEXIST when the target is taken.
int RenameNoReplace(const std::string& from, const std::string& to) {
  // The kernel checks and renames in one step, so no other process can create the target in
  // between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: check, then rename.
  if (PathTaken(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string CorruptStamp() {
  const DateTime now = DateTimeSource::Current().Now();
  // Zero-padded from year to second, so that names for the same store sort by time.
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", now.Year(), now.Month(), now.Day(), now.Hour(),
                     now.Minute(), now.Second());
}

// Moves an unreadable store and its companion files aside. The new name, or none.
std::optional<std::string> MoveAside(const std::filesystem::path& file) {
  const std::string original = file.string();
  const std::string base = original + ".corrupt-" + CorruptStamp();
  // Tries the plain name, then the endings -1 to -999, for stores moved aside within the same
  // second.
  for (int counter = 0; counter < 1000; ++counter) {
    const std::string target = counter == 0 ? base : fmt::format("{}-{}", base, counter);
    bool companionTaken = false;
    // The companion names are checked before anything moves, so a clash costs only this candidate
    // and does not split the set.
    for (const char* suffix : kCompanionSuffixes) companionTaken = companionTaken || PathTaken(target + suffix);
    if (companionTaken) continue;
    const int error = RenameNoReplace(original, target);
    if (error == EEXIST) continue;
    if (error != 0) {
      Log::Error("PrefsStore: cannot move {} aside to {}: {}", original, target, std::strerror(error));
      return std::nullopt;
    }
    // Companions take the new name plus their own suffix, since SQLite finds them by the
    // database's name.
    for (const char* suffix : kCompanionSuffixes) {
      const std::string companion = original + suffix;
      if (!PathTaken(companion)) continue;
      // A journal left behind would be replayed into the fresh store, so failing here is fatal.
      const int companionError = RenameNoReplace(companion, target + suffix);
      if (companionError != 0) {
        Log::Error("PrefsStore: cannot move {} aside to {}: {}", companion, target + suffix,
                   std::strerror(companionError));
        // Without a new name Open does not try again and falls back to memory.
        return std::nullopt;
      }
    }
    return target;
  }
  Log::Error("PrefsStore: no free name to move {} aside", original);
  return std::nullopt;
}

// Creates a missing store file with mode 0600 before SQLite sees it; SQLite would otherwise
// create it with the umask's default mode.
bool CreatePrivateFile(const std::filesystem::path& file) {
  // O_EXCL leaves an existing file's content and mode alone. SQLite takes the new zero-length file
  // as an empty database.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno == EEXIST) return true;
  Log::Error("PrefsStore: cannot create {}: {}", file.string(), std::strerror(errno));
  return false;
}

}  // namespace

PrefsStore::PrefsStore() = default;

// Does not flush: changes still pending at this point are gone, so call Flush first.
PrefsStore::~PrefsStore() {
  if (g_current == this) g_current = nullptr;
  CloseDatabase();
}

// Returns a store on failure too; db_ is then null, and getters and setters work on memory alone.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
  std::unique_ptr<PrefsStore> store(new PrefsStore());
  store->file_ = file;
  OpenResult result = store->OpenFile();
  if (result == OpenResult::Unreadable) {
    // The connection is closed before the rename, so that SQLite no longer holds the old file or
    // its companions.
    store->CloseDatabase();
    store->values_.clear();
    if (const auto movedTo = MoveAside(file)) {
      Log::Error("PrefsStore: {} is not a readable preferences store; moved aside as {} and starting afresh",
                 file.string(), *movedTo);
      // Only one fresh start is tried; a second failure of any kind ends in memory-only use.
      result = store->OpenFile();
    }
  }
  if (result != OpenResult::Ok) {
    store->CloseDatabase();
    store->values_.clear();
    Log::Error("PrefsStore: cannot use {}; preferences are kept in memory only", file.string());
  }
  return store;
}

// May return with db_ open and some statements prepared; Open then cleans up through
// CloseDatabase.
PrefsStore::OpenResult PrefsStore::OpenFile() {
  const std::filesystem::path parent = file_.parent_path();
  std::error_code error;
  if (!parent.empty() && !std::filesystem::is_directory(parent, error) && !EnsureDirectory(parent)) {
    return OpenResult::Failed;
  }
  if (!CreatePrivateFile(file_)) return OpenResult::Failed;

  int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
  // SQLite usually hands back a connection even when opening fails, so the message can come from
  // db_, and db_ still needs closing.
  if (code != SQLITE_OK) {
    Log::Error("PrefsStore: cannot open {}: {}", file_.string(), ErrorText(db_, code));
    return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
  }
  // From here on codes carry detail above the low byte, which is why IsUnreadableCode masks them.
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // WAL: a commit appends to the log and a crash mid-write leaves an incomplete frame that the next
  // open ignores. synchronous=FULL syncs the log at every commit, so a completed flush survives
  // power loss as well. The first statement is also where SQLite notices a file that is not a database.
  {
    LocalStatement journal(db_, "PRAGMA journal_mode=WAL");
    code = journal.Code();
    if (code == SQLITE_OK) {
      code = sqlite3_step(journal.Get());
      if (code == SQLITE_ROW) {
        const std::string mode = ColumnText(journal.Get(), 0);
        if (mode != "wal") {
          Log::Warning("PrefsStore: {} cannot use WAL (journal mode is {}); keeping a rollback journal",
                       file_.string(), mode);
        }
        code = SQLITE_OK;
      }
    }
    if (code != SQLITE_OK) {
      Log::Error("PrefsStore: cannot read {}: {}", file_.string(), ErrorText(db_, code));
      return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
    }
  }
  code = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    Log::Error("PrefsStore: cannot configure {}: {}", file_.string(), ErrorText(db_, code));
    return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
  }
  {
    LocalStatement check(db_, "PRAGMA quick_check");
    code = check.Code();
    if (code == SQLITE_OK) code = sqlite3_step(check.Get());
    if (code != SQLITE_ROW) {
      Log::Error("PrefsStore: cannot check {}: {}", file_.string(), ErrorText(db_, code));
      return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    // quick_check gives a single row "ok" for a sound file and otherwise rows describing the
    // damage, so the first row is enough.
    if (ColumnText(check.Get(), 0) != "ok") {
      Log::Error("PrefsStore: {} failed its integrity check", file_.string());
      return OpenResult::Unreadable;
    }
  }
  // The table must exist before Prepare, because SQLite resolves table names while preparing.
  if (const OpenResult schema = CheckSchema(); schema != OpenResult::Ok) return schema;
  if (!Prepare()) return OpenResult::Failed;
  return LoadRows();
}

PrefsStore::OpenResult PrefsStore::CheckSchema() {
  // Looks up the name alone, so that a view or index called prefs is found too and rejected by its
  // type.
  LocalStatement kind(db_, "SELECT type FROM sqlite_schema WHERE name = 'prefs'");
  if (kind.Code() != SQLITE_OK) {
    Log::Error("PrefsStore: cannot read the schema of {}: {}", file_.string(), ErrorText(db_, kind.Code()));
    return IsUnreadableCode(kind.Code()) ? OpenResult::Unreadable : OpenResult::Failed;
  }
  int code = sqlite3_step(kind.Get());
  // No such entry, as in a new file: the table is created in the very shape that the check below
  // demands.
  if (code == SQLITE_DONE) {
    code = sqlite3_exec(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)", nullptr, nullptr,
                        nullptr);
    if (code != SQLITE_OK) {
      Log::Error("PrefsStore: cannot create the prefs table in {}: {}", file_.string(), ErrorText(db_, code));
      return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    return OpenResult::Ok;
  }
  if (code != SQLITE_ROW) {
    Log::Error("PrefsStore: cannot read the schema of {}: {}", file_.string(), ErrorText(db_, code));
    return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
  }
  if (ColumnText(kind.Get(), 0) != "table") {
    Log::Error("PrefsStore: in {}, prefs is not a table", file_.string());
    return OpenResult::Unreadable;
  }

  // Columns: exactly key (the only primary key column, declared TEXT), kind (TEXT NOT NULL), value.
  LocalStatement columns(db_, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs')");
  if (columns.Code() != SQLITE_OK) {
    Log::Error("PrefsStore: cannot read the columns of prefs in {}: {}", file_.string(),
               ErrorText(db_, columns.Code()));
    return IsUnreadableCode(columns.Code()) ? OpenResult::Unreadable : OpenResult::Failed;
  }
  int count = 0;
  bool shapeOk = true;
  while ((code = sqlite3_step(columns.Get())) == SQLITE_ROW) {
    ++count;
    const std::string name = ColumnText(columns.Get(), 0);
    const std::string type = ColumnText(columns.Get(), 1);
    const bool notNull = sqlite3_column_int(columns.Get(), 2) != 0;
    const bool primaryKey = sqlite3_column_int(columns.Get(), 3) != 0;
    if (name == "key") {
      // pk is the column's place in the primary key, counted from 1. With the other two columns
      // required to have 0, key is the whole primary key.
      shapeOk = shapeOk && type == "TEXT" && sqlite3_column_int(columns.Get(), 3) == 1;
    } else if (name == "kind") {
      shapeOk = shapeOk && type == "TEXT" && notNull && !primaryKey;
    } else if (name == "value") {
      shapeOk = shapeOk && !primaryKey;
    } else {
      shapeOk = false;
    }
  }
  if (code != SQLITE_DONE) {
    Log::Error("PrefsStore: cannot read the columns of prefs in {}: {}", file_.string(), ErrorText(db_, code));
    return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
  }
  // Column names are unique within a table, so three columns with only known names mean that each
  // is there once.
  if (!shapeOk || count != 3) {
    Log::Error("PrefsStore: in {}, the prefs table has another shape", file_.string());
    return OpenResult::Unreadable;
  }
  return OpenResult::Ok;
}

bool PrefsStore::Prepare() {
  // BEGIN IMMEDIATE takes the write lock at the start, so a lock held by another connection shows
  // up before any row is written.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& [slot, sql] : statements) {
    // PERSISTENT tells SQLite that these statements are kept for long. After a failure the earlier
    // slots stay filled until CloseDatabase.
    const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    if (code != SQLITE_OK) {
      Log::Error("PrefsStore: cannot prepare a statement for {}: {}", file_.string(), ErrorText(db_, code));
      return false;
    }
  }
  return true;
}

// A row whose kind and stored type disagree is logged and skipped, but its row stays in the file.
PrefsStore::OpenResult PrefsStore::LoadRows() {
  LocalStatement rows(db_, "SELECT key, kind, value FROM prefs");
  if (rows.Code() != SQLITE_OK) {
    Log::Error("PrefsStore: cannot read {}: {}", file_.string(), ErrorText(db_, rows.Code()));
    return IsUnreadableCode(rows.Code()) ? OpenResult::Unreadable : OpenResult::Failed;
  }
  int code = SQLITE_OK;
  while ((code = sqlite3_step(rows.Get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.Get();
    std::string key = ColumnText(row, 0);
    const std::string kind = ColumnText(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      // With a 32-bit int, 2147483648 fails this test and reaches the warning below. The key is
      // moved only on paths that continue, so the warning can still print it.
      if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
        values_.insert_or_assign(std::move(key), static_cast<int>(value));
        continue;
      }
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      // An integer cell is accepted too: a stored 3 is read as 3.0.
      values_.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
      continue;
    } else if (kind == "float" && type == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      values_.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
      continue;
    } else if (kind == "text" && type == SQLITE_TEXT) {
      values_.insert_or_assign(std::move(key), ColumnText(row, 2));
      continue;
    }
    Log::Warning("PrefsStore: in {}, the value of '{}' does not fit its kind '{}'; skipped", file_.string(), key,
                 kind);
  }
  if (code != SQLITE_DONE) {
    Log::Error("PrefsStore: cannot read {}: {}", file_.string(), ErrorText(db_, code));
    // Drops the rows read so far, so a failed load leaves no partial set of preferences.
    values_.clear();
    return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
  }
  return OpenResult::Ok;
}

void PrefsStore::CloseDatabase() {
  // Statements go first, since sqlite3_close refuses with SQLITE_BUSY while one is left. The
  // nulled pointers make a second call harmless, as when the destructor follows a failed Open.
  for (sqlite3_stmt** slot : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*slot);
    *slot = nullptr;
  }
  if (db_ != nullptr) {
    const int code = sqlite3_close(db_);
    if (code != SQLITE_OK) Log::Error("PrefsStore: closing {} failed: {}", file_.string(), ErrorText(db_, code));
    db_ = nullptr;
  }
}

// Ignores the type: a key holding text counts as present although GetInt answers with its default.
bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Types are not converted, here or in the other getters: for a key stored as the float 2.5 this
// returns defaultValue.
int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }

// Makes an owned string, as the caller's view may not outlive the call.
void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// Replaces the type along with the value. The old value is not compared, so setting an equal one
// still marks the key for writing.
void PrefsStore::Set(std::string_view key, Value value) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = std::move(value);
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
    return;
  }
  values_.emplace(std::string(key), std::move(value));
  // The key may already be listed, if it was deleted since the last flush; the entry then simply
  // turns from a delete into a write.
  dirty_.emplace(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
  // A key unknown in memory may still have a row on disk (one skipped on load), so the delete is
  // written either way.
  if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
  // After a DeleteAll the full delete already covers this key.
  if (clearAll_) {
    // A key set after DeleteAll and deleted again needs no write: the full delete removes any old
    // row, and no new one is to follow.
    if (const auto pending = dirty_.find(key); pending != dirty_.end()) dirty_.erase(pending);
    return;
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

// Earlier pending changes no longer matter. The flag also covers rows that were skipped on load,
// and keys set from now on are written after the delete.
void PrefsStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

PrefsStore::FlushBatch::FlushBatch(PrefsStore* store) : store_(store) {
  // Counting lets batches nest; a null store makes the batch do nothing. The store must outlive
  // its batches.
  if (store_ != nullptr) ++store_->openBatches_;
}

PrefsStore::FlushBatch::~FlushBatch() {
  if (store_ == nullptr) return;
  // Counted down first, as Flush returns at once while a batch is open. Its result is dropped
  // here, but a failure is logged and the changes stay pending.
  if (--store_->openBatches_ == 0) store_->Flush();
}

// True means that nothing failed, not that the data is on disk: it is also returned inside a batch
// and for a memory-only store.
bool PrefsStore::Flush() {
  if (openBatches_ > 0) return true;  // the outermost batch flushes when it ends
  if (!clearAll_ && dirty_.empty()) return true;
  if (db_ == nullptr) {
    // With no database there is nothing to write to, and clearing keeps the list from growing;
    // values_ is untouched.
    dirty_.clear();
    clearAll_ = false;
    return true;
  }

  // Points into a key of dirty_, which stays unchanged until after the error message is built.
  std::string_view failedKey;
  const auto write = [&]() -> int {
    if (const int code = StepToEnd(begin_); code != SQLITE_OK) return code;
    // Must come before the single keys: after DeleteAll and SetInt("a", 1), the table is emptied
    // and then "a" is inserted. The other way round "a" would be lost.
    if (clearAll_) {
      if (const int code = StepToEnd(deleteAll_); code != SQLITE_OK) return code;
    }
    for (const std::string& key : dirty_) {
      failedKey = key;
      const auto found = values_.find(key);
      // dirty_ holds only names; whether the key still has a value decides between writing and
      // deleting its row.
      sqlite3_stmt* statement = found != values_.end() ? upsert_ : delete_;
      // SQLITE_STATIC makes no copy. The bytes live in dirty_ and values_, which do not change
      // before StepToEnd clears the bindings.
      sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (found != values_.end()) {
        if (const int* i = std::get_if<int>(&found->second)) {
          sqlite3_bind_text(statement, 2, "int", 3, SQLITE_STATIC);
          sqlite3_bind_int64(statement, 3, *i);
        } else if (const float* f = std::get_if<float>(&found->second)) {
          sqlite3_bind_text(statement, 2, "float", 5, SQLITE_STATIC);
          sqlite3_bind_double(statement, 3, static_cast<double>(*f));
        } else {
          const std::string& text = std::get<std::string>(found->second);
          sqlite3_bind_text(statement, 2, "text", 4, SQLITE_STATIC);
          sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
      }
      if (const int code = StepToEnd(statement); code != SQLITE_OK) return code;
    }
    // Cleared so that a failed commit is not blamed on the last key.
    failedKey = {};
    return StepToEnd(commit_);
  };

  const int code = write();
  if (code != SQLITE_OK) {
    // Taken before the rollback, which would replace the connection's message.
    const std::string message = ErrorText(db_, code);
    // Autocommit is off only inside a transaction. If BEGIN failed or SQLite has already rolled
    // back, another ROLLBACK would itself be an error.
    if (sqlite3_get_autocommit(db_) == 0) StepToEnd(rollback_);
    Log::Error("PrefsStore: flush of {}{} keys to {} failed{}: {}; the changes stay pending",
               clearAll_ ? "a full delete and " : "", dirty_.size(), file_.string(),
               failedKey.empty() ? std::string() : fmt::format(" at key '{}'", failedKey), message);
    return false;
  }
  // Forgotten only once the commit has succeeded, so a later Flush can repeat the whole set after
  // a failure.
  dirty_.clear();
  clearAll_ = false;
  ++commits_;
  return true;
}

PrefsStore* PrefsStore::Current() { return g_current; }

// Returns the previous store, so a caller can put it back later. Ownership does not change hands.
PrefsStore* PrefsStore::SetCurrent(PrefsStore* store) { return std::exchange(g_current, store); }

}  // namespace Engine
