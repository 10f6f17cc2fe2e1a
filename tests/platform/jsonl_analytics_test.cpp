/*
 * Checks an analytics sink that appends each event as one JSON line to analytics.jsonl in a data
 * directory. The first test logs under a fixed clock, then reads the file back and parses every
 * line. The failure tests put something in the way of the file and look at the log: a broken disk
 * is reported once, and writing resumes without the lost event when the obstacle is gone.
 */
#include "platform/jsonl_analytics.h"

#include "engine/date_time.h"
#include "tests/support/capture_log.h"
#include "tests/support/scoped_clock.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Platform::JsonlAnalytics;
using TestSupport::CaptureLog;
using TestSupport::ScopedClock;
using TestSupport::TempDirectory;

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Returns 0 if stat fails. The mask 07777 drops the file type and keeps the permission, set-id and
// sticky bits, so the result compares directly with 0600.
unsigned FileMode(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

TEST(JsonlAnalyticsTest, EachEventIsOneJsonLineInOrderWithTimeNameAndOrderedParameters) {
  TempDirectory dir{"analytics"};
  ScopedClock clock(*Engine::DateTime::Make(2024, 5, 1, 12, 30, 0, 250));
  {
    JsonlAnalytics analytics(dir.Path());
    analytics.LogEvent("level_start", {{"level", "3"}, {"mode", "main"}, {"avatar", "7"}});
    clock.Clock().Advance(Engine::TimeSpan::FromSeconds(2));
    analytics.LogEvent("quote \"and\" newline\n", {});
    analytics.LogEvent("bad_utf8", {{"text", std::string("caf\xC3", 4)}});  // cut multi-byte sequence
  }
  // A later run appends.
  JsonlAnalytics(dir.Path()).LogEvent("next_run");

  const auto lines = Lines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  // ordered_json keeps members in file order; plain json would sort them to avatar, level, mode
  // and hide a wrong order.
  std::vector<nlohmann::ordered_json> events;
  for (const auto& line : lines) {
    auto event = nlohmann::ordered_json::parse(line, nullptr, false);
    ASSERT_TRUE(event.is_object()) << line;
    events.push_back(std::move(event));
  }
  EXPECT_EQ(events[0]["time"], "2024-05-01T12:30:00.250");
  EXPECT_EQ(events[0]["name"], "level_start");
  std::vector<std::string> keys;
  for (const auto& [key, value] : events[0]["parameters"].items()) keys.push_back(key + "=" + value.get<std::string>());
  EXPECT_EQ(keys, (std::vector<std::string>{"level=3", "mode=main", "avatar=7"}));
  EXPECT_EQ(events[1]["time"], "2024-05-01T12:30:02.250");
  EXPECT_EQ(events[1]["name"], "quote \"and\" newline\n");
  EXPECT_EQ(events[1]["parameters"], nlohmann::ordered_json::object());
  EXPECT_EQ(events[2]["name"], "bad_utf8");
  EXPECT_EQ(events[3]["name"], "next_run");
  EXPECT_EQ(FileMode(dir / "analytics.jsonl"), 0600u);
}

TEST(JsonlAnalyticsTest, AFailingDiskIsLoggedOnceNotPerEvent) {
  struct Case {
    const char* name;
    void (*breakIt)(const TempDirectory& dir);
    std::filesystem::path (*dataDir)(const TempDirectory& dir);
  };
  // A directory in the file's place, and a plain file where a parent directory is needed; both
  // fail without relying on permissions, which root would bypass.
  const Case cases[] = {
      {"the file path is a directory",
       [](const TempDirectory& dir) { std::filesystem::create_directories(dir / "data" / "analytics.jsonl"); },
       [](const TempDirectory& dir) { return dir / "data"; }},
      {"the data directory cannot be made",
       [](const TempDirectory& dir) { std::ofstream(dir / "plain-file") << "x"; },
       [](const TempDirectory& dir) { return dir / "plain-file" / "data"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory dir{"analytics"};
    c.breakIt(dir);
    CaptureLog log;
    JsonlAnalytics analytics(c.dataDir(dir));
    analytics.LogEvent("first");
    // One failure may log more than one line, so the first event sets the count that the next 20
    // must not raise.
    const int afterFirst = log.CountErrors();
    EXPECT_GE(afterFirst, 1);
    EXPECT_TRUE(log.Contains("JsonlAnalytics", Engine::LogLevel::Error));
    for (int i = 0; i < 20; ++i) analytics.LogEvent("more", {{"i", std::to_string(i)}});
    EXPECT_EQ(log.CountErrors(), afterFirst);
  }
}

TEST(JsonlAnalyticsTest, WritingResumesWhenTheDiskWorksAgain) {
  TempDirectory dir{"analytics"};
  std::filesystem::create_directories(dir / "analytics.jsonl");
  CaptureLog log;
  JsonlAnalytics analytics(dir.Path());
  analytics.LogEvent("lost");
  // The directory is empty, so remove deletes it and the path is free for the file.
  std::filesystem::remove(dir / "analytics.jsonl");
  analytics.LogEvent("kept");
  EXPECT_TRUE(log.Contains("again", Engine::LogLevel::Info));
  const auto lines = Lines(dir / "analytics.jsonl");
  // The event that failed is dropped, not held back and written later.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "kept");
}

}  // namespace
