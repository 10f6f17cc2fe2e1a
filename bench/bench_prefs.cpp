// The cost of a preferences flush against the floor SQLite sets for one durable write.
//
// PrefsFlushOneChangedKey: a store of 200 keys on a file; each iteration changes one key and
// flushes. BareSqliteUpsert: one upsert in its own transaction on a separate connection and file,
// with the same journal mode (WAL) and synchronous level (FULL) the store uses, so both pay the
// same sync per commit. Target: the first costs at most three times the second.

#include "engine/prefs_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int kKeys = 200;

class BenchDirectory {
 public:
  BenchDirectory() {
    path_ = std::filesystem::temp_directory_path() /
            ("tallyquest-bench-prefs-" + std::to_string(::getpid()) + "-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path_);
  }
  ~BenchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string KeyName(int index) { return "key" + std::to_string(index); }

void PrefsFlushOneChangedKey(benchmark::State& state) {
  BenchDirectory dir;
  auto store = Engine::PrefsStore::Open(dir / "prefs.sqlite");
  if (!store->Persistent()) {
    state.SkipWithError("the store did not open its file");
    return;
  }
  for (int k = 0; k < kKeys; ++k) store->SetInt(KeyName(k), k);
  if (!store->Flush()) {
    state.SkipWithError("the first flush failed");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    store->SetInt(KeyName(value % kKeys), value);
    if (!store->Flush()) {
      state.SkipWithError("flush failed");
      break;
    }
    ++value;
  }
}
BENCHMARK(PrefsFlushOneChangedKey)->Unit(benchmark::kMicrosecond);

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void BareSqliteUpsert(benchmark::State& state) {
  BenchDirectory dir;
  sqlite3* db = nullptr;
  if (sqlite3_open((dir / "bare.sqlite").c_str(), &db) != SQLITE_OK ||
      !Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL") ||
      !Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)")) {
    state.SkipWithError("cannot set up the database");
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, 'int', ?2) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, &upsert, nullptr);
  const auto upsertOne = [&](int index, int value) {
    const std::string key = KeyName(index);
    bool ok = sqlite3_step(begin) == SQLITE_DONE;
    sqlite3_reset(begin);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, value);
    ok = sqlite3_step(upsert) == SQLITE_DONE && ok;
    sqlite3_reset(upsert);
    ok = sqlite3_step(commit) == SQLITE_DONE && ok;
    sqlite3_reset(commit);
    return ok;
  };
  for (int k = 0; k < kKeys; ++k) upsertOne(k, k);
  int value = 0;
  for (auto _ : state) {
    if (!upsertOne(value % kKeys, value)) {
      state.SkipWithError("upsert failed");
      break;
    }
    ++value;
  }
  sqlite3_finalize(begin);
  sqlite3_finalize(commit);
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BareSqliteUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
