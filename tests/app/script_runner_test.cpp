/*
 * Feeds short in-memory scripts to the script runner and argument arrays to the option parser,
 * with no game started. A command handler here returns an empty string for success and a text for
 * failure, and the runner turns these into a result of ok, quit and message. The handlers count or
 * record their calls, so a test can tell which lines ran as well as how the script ended.
 */
#include "app/options.h"
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using App::ScriptRunner;

TEST(ScriptRunnerTest, RunsCommandsInOrderAndSkipsCommentsAndBlankLines) {
  ScriptRunner runner;
  std::vector<std::string> calls;
  runner.Register("run", [&](const std::vector<std::string>& args) {
    calls.push_back("run " + args.at(0));
    return std::string();
  });
  std::istringstream script("# a comment\n\nrun 100\n   run 200  \n");
  auto result = runner.Run(script);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(result.quit);
  EXPECT_EQ(calls, (std::vector<std::string>{"run 100", "run 200"}));
}

TEST(ScriptRunnerTest, FailureNamesTheLineAndStopsTheScript) {
  ScriptRunner runner;
  int ran = 0;
  runner.Register("ok", [&](const std::vector<std::string>&) {
    ++ran;
    return std::string();
  });
  runner.Register("bad", [](const std::vector<std::string>&) { return std::string("no such node"); });
  std::istringstream script("ok\nbad x\nok\n");
  auto result = runner.Run(script);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "line 2: bad: no such node");
  EXPECT_EQ(ran, 1);

  // The same runner takes a second script: the earlier failure does not stick, and lines count
  // from 1 again.
  std::istringstream unknown("frobnicate\n");
  auto second = runner.Run(unknown);
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.message, "line 1: unknown command \"frobnicate\"");
}

TEST(ScriptRunnerTest, ALineCommandTakesTheRestOfItsLineAsItStands) {
  ScriptRunner runner;
  std::vector<std::string> rests;
  runner.RegisterLine("say", [&](const std::string& rest) {
    rests.push_back(rest);
    return std::string();
  });
  // One blank or tab after the name is the separator and the rest is kept, so three blanks before
  // "two" leave two. A bare command hands over an empty text, and the carriage return of a CRLF
  // ending is dropped.
  std::istringstream script("say Ann Bell\n  say   two  spaces \nsay\ttab\nsay\nsay crlf\r\n");
  const auto result = runner.Run(script);
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(rests, (std::vector<std::string>{"Ann Bell", "  two  spaces ", "tab", "", "crlf"}));
}

TEST(ScriptRunnerTest, QuitEndsTheScriptEarly) {
  ScriptRunner runner;
  int ran = 0;
  runner.Register("ok", [&](const std::vector<std::string>&) {
    ++ran;
    return std::string();
  });
  // No handler is registered for quit: the runner knows it itself, and reports it as a success
  // with the quit flag set.
  std::istringstream script("ok\nquit\nok\n");
  auto result = runner.Run(script);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.quit);
  EXPECT_EQ(ran, 1);
}

TEST(OptionsTest, ParsesTheHeadlessOptions) {
  const char* argv[] = {"tallyquest", "--headless", "--seed", "42", "--language", "37",
                        "--now", "2026-03-04T05:06:07", "--data-dir", "/tmp/x", "--offline"};
  std::string message;
  int code = -1;
  auto options = App::ParseOptions(static_cast<int>(std::size(argv)), argv, message, code);
  ASSERT_TRUE(options.has_value()) << message;
  EXPECT_TRUE(options->headless);
  EXPECT_TRUE(options->offline);
  EXPECT_EQ(options->seed, 42u);
  EXPECT_EQ(options->language, 37);
  ASSERT_TRUE(options->now.has_value());
  EXPECT_EQ(options->now->Month(), 3);
  EXPECT_EQ(options->now->Second(), 7);
  EXPECT_EQ(options->dataDir->string(), "/tmp/x");
}

TEST(OptionsTest, WithoutHeadlessTheGameRunsInTheWindowAndMayAskForTheSoftwareRenderer) {
  std::string message;
  int code = -1;
  const char* plain[] = {"tallyquest"};
  auto options = App::ParseOptions(1, plain, message, code);
  ASSERT_TRUE(options.has_value()) << message;
  EXPECT_FALSE(options->headless);
  EXPECT_FALSE(options->software);
  const char* software[] = {"tallyquest", "--software", "--script", "/tmp/s", "--frames", "5"};
  // The count is written by hand and must match the array: the program name plus five arguments.
  options = App::ParseOptions(6, software, message, code);
  ASSERT_TRUE(options.has_value()) << message;
  EXPECT_TRUE(options->software);
  EXPECT_EQ(options->frames, 5);
  EXPECT_EQ(options->script->string(), "/tmp/s");
}

TEST(OptionsTest, RejectsABadDateAndUnknownOptions) {
  std::string message;
  int code = 0;
  // Well formed but out of range, since there is no month 13; the message has to name the option
  // at fault.
  const char* badDate[] = {"tallyquest", "--now", "2026-13-01T00:00:00"};
  EXPECT_FALSE(App::ParseOptions(3, badDate, message, code).has_value());
  EXPECT_NE(code, 0);
  EXPECT_NE(message.find("--now"), std::string::npos);
  const char* unknown[] = {"tallyquest", "--frobnicate"};
  EXPECT_FALSE(App::ParseOptions(2, unknown, message, code).has_value());
  EXPECT_NE(code, 0);
}

}  // namespace
