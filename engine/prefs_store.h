#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The saved-preferences store: integer, float and text values under text keys.
// Reads are served from memory. Writes reach the disk only at Flush (one transaction holding just
// the keys changed since the last flush); the game flushes explicitly and at pause and quit.
// A store opened without a file lives in memory only (tests).
//
// On disk: <file>, table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value) with kind one of
// 'int', 'float', 'text'. The file is created with mode 0600 (SQLite gives its journal files the
// same mode). The database runs in WAL mode with synchronous=FULL: a flush that returned true is
// on the disk, and a crash at any point leaves the last completed flush readable.
// A file that cannot be read as such a store (not a database, damaged, or a prefs table of another
// shape) is moved aside as "<file>.corrupt-<YYYYMMDDTHHMMSS>" (a "-N" counter appended when that
// name is taken; its journal files follow it under the same name), logged as an error, and a fresh
// store is started in its place. The timestamp is local time from DateTimeSource::Current().
// A row whose value does not match its kind is skipped on load with a warning.
class PrefsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // An in-memory store that never touches the disk.
  PrefsStore();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens (or creates) the store file. Never fails: an unusable file is moved aside and a fresh
  // store started; if even that cannot be written, the store keeps working in memory and logs.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);

  bool HasKey(std::string_view key) const;
  // A read of a key that is missing, or holds a value of another kind, gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes what changed since the last flush. False (and a log line) when the disk write failed;
  // the changes then stay pending for the next flush. A store without a file has nothing to write
  // and returns true.
  bool Flush();

  // Whether the store is backed by a file.
  bool Persistent() const { return db_ != nullptr; }

  // The flushes that have written a transaction to the file since the store was opened.
  std::uint64_t CommitCount() const { return commits_; }

  // Writes that belong together: while a batch is open, Flush writes nothing and returns true, and
  // when the outermost batch ends everything written meanwhile reaches the disk in one flush (a
  // failure stays pending and is logged, as with Flush). So a crash keeps all of them or none.
  // Batches nest. A batch over a null store does nothing; the store must outlive its batches.
  class FlushBatch {
   public:
    explicit FlushBatch(PrefsStore* store);
    ~FlushBatch();
    FlushBatch(const FlushBatch&) = delete;
    FlushBatch& operator=(const FlushBatch&) = delete;

   private:
    PrefsStore* store_;
  };

  // The process-wide store the game's preference helpers use; null until installed.
  static PrefsStore* Current();
  // Installs a store (not owned); returns the previous one. A store being destroyed uninstalls itself.
  static PrefsStore* SetCurrent(PrefsStore* store);

 private:
  enum class OpenResult { Ok, Unreadable, Failed };

  void Set(std::string_view key, Value value);
  OpenResult OpenFile();
  OpenResult CheckSchema();
  OpenResult LoadRows();
  bool Prepare();
  void CloseDatabase();

  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
  int openBatches_ = 0;
  std::uint64_t commits_ = 0;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::filesystem::path file_;
};

}  // namespace Engine
