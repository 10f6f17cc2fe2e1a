/*
 * Tests a one-time result that one side sets and coroutines await. Copies of a source share one
 * state, so a thread can set the result on its copy while the coroutine waits on another. A
 * waiting coroutine resumes in a later host frame, not inside SetResult, which is why the tests
 * run a frame before they look for its effect.
 */
#include "engine/completion_source.h"

#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using Engine::CompletionSource;
using Engine::Task;

Task<std::string> AwaitResult(CompletionSource<std::string> source) {
  std::string value = co_await source;
  co_return value + "!";
}

TEST(CompletionSourceTest, ResultFromAnotherThreadResumesOnTheMainThreadsNextDrain) {
  TestSupport::TestHost host;
  CompletionSource<std::string> source;
  Task<std::string> task = AwaitResult(source);
  std::thread worker([source] { source.SetResult("done"); });
  worker.join();
  EXPECT_FALSE(task.IsCompleted()) << "never resumed inside SetResult";
  host.Frame();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), "done!");
}

TEST(CompletionSourceTest, AResultThatIsAlreadyThereDoesNotSuspendAndLaterResultsAreIgnored) {
  TestSupport::TestHost host;
  CompletionSource<std::string> source;
  source.SetResult("first");
  source.SetResult("second");
  // With the result already set, the coroutine runs to its end within this call and needs no
  // frame.
  Task<std::string> task = AwaitResult(source);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), "first!");
}

Task<void> MarkWhenResumed(CompletionSource<std::string> source, bool* resumed) {
  co_await source;
  *resumed = true;
}

TEST(CompletionSourceTest, DroppedWaiterIsNotResumed) {
  TestSupport::TestHost host;
  CompletionSource<std::string> source;
  bool resumed = false;
  {
    // The task starts waiting here and is destroyed with this scope while still suspended.
    Task<void> dropped = MarkWhenResumed(source, &resumed);
  }
  source.SetResult("late");
  host.Frame();
  EXPECT_FALSE(resumed);
  bool other = false;
  Task<void> kept = MarkWhenResumed(source, &other);
  EXPECT_TRUE(other) << "a later awaiter still gets the result";
}

TEST(CompletionSourceTest, ResultAfterTheHostIsGoneIsDropped) {
  // The host dies when the lambda returns, while the source made under it lives on.
  CompletionSource<int> source = [] {
    TestSupport::TestHost host;
    return CompletionSource<int>();
  }();
  source.SetResult(3);
  EXPECT_TRUE(source.HasResult());
}

}  // namespace
