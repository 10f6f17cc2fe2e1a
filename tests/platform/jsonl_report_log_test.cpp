/*
 * Checks a log that appends each question report as one JSON line to reports.jsonl. Append tells
 * the caller by its result whether the report was written, and a failure is also logged as an
 * error.
 */
#include "platform/jsonl_report_log.h"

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

using Platform::JsonlReportLog;
using Platform::QuestionReport;
using TestSupport::CaptureLog;
using TestSupport::ScopedClock;
using TestSupport::TempDirectory;

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(JsonlReportLogTest, EachReportIsOneJsonLineAppendedAcrossRuns) {
  TempDirectory dir{"reports"};
  ScopedClock clock(*Engine::DateTime::Make(2024, 5, 1, 12, 30, 0, 250));
  QuestionReport first;
  first.levelIndex = 3;
  first.language = 14;
  first.answers = {{"Chat", {"wrong", "unclear"}}, {"Chien \"noir\"", {"other"}}};
  // The newline has to be escaped in the file, or this report would take two lines and the count
  // of 2 below would fail.
  first.text = "deux lignes\nici";
  // Each report goes through its own JsonlReportLog, as in separate runs, so the second must
  // append and not truncate.
  EXPECT_TRUE(JsonlReportLog(dir.Path()).Append(first));
  QuestionReport second;
  second.levelIndex = 0;
  second.language = 10;
  second.text = std::string("caf\xC3", 4);  // a cut multi-byte sequence
  EXPECT_TRUE(JsonlReportLog(dir.Path()).Append(second));

  const auto lines = Lines(dir / "reports.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  const auto one = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(one["time"], "2024-05-01T12:30:00.250");
  EXPECT_EQ(one["level"], 3);
  EXPECT_EQ(one["language"], 14);
  ASSERT_EQ(one["answers"].size(), 2u);
  EXPECT_EQ(one["answers"][0]["answer"], "Chat");
  // Two plain strings in braces make a JSON array; nlohmann builds an object only from a list of
  // name and value pairs.
  EXPECT_EQ(one["answers"][0]["reasons"], (nlohmann::json{"wrong", "unclear"}));
  EXPECT_EQ(one["answers"][1]["answer"], "Chien \"noir\"");
  EXPECT_EQ(one["text"], "deux lignes\nici");
  const auto two = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(two["level"], 0);
  EXPECT_TRUE(two["answers"].empty());
  struct stat info {};
  ASSERT_EQ(::stat((dir / "reports.jsonl").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(JsonlReportLogTest, AReportThatCannotBeWrittenIsLoggedAndRefused) {
  TempDirectory dir{"reports"};
  // A directory under the file's name makes opening it for writing fail, whatever the user's
  // permissions.
  std::filesystem::create_directories(dir / "reports.jsonl");
  CaptureLog log;
  EXPECT_FALSE(JsonlReportLog(dir.Path()).Append(QuestionReport{}));
  EXPECT_TRUE(log.Contains("JsonlReportLog", Engine::LogLevel::Error));
}

}  // namespace
