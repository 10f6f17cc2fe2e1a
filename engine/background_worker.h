#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

// One thread for the engine's blocking work (opening and decoding a file). Jobs run one at a time
// in the order they were posted; a job that throws is logged and the worker carries on. Results go
// back to the main thread through the host's queue: a job never touches the scene itself.
// Destruction drops the jobs not yet started, waits for the running one and joins the thread.
class BackgroundWorker {
 public:
  explicit BackgroundWorker(std::string name);
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Any thread.
  void Post(std::function<void()> job);
  // Any thread but the worker's: waits until every job posted so far has run.
  void WaitUntilIdle();

 private:
  void Run();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Engine
