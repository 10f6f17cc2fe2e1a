#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Platform {

// One background thread for a service's simulated or blocking work. Jobs run one at a time, in
// the order they fall due; jobs due at the same moment run in the order they were posted. A job
// that throws is logged and the worker carries on.
//
// Destruction stops the worker: jobs not yet started are dropped (their completions never run),
// a running job is waited for (long jobs poll Stopping() to give up early), and the thread is
// joined. A service may even be destroyed from one of its own completions: the thread then winds
// down on its own instead of being joined. An owner whose jobs block on something other than this
// worker (a network poll) calls RequestStop first, wakes that wait, and lets destruction join.
class WorkerThread {
 public:
  explicit WorkerThread(std::string name);
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Any thread. Runs the job on the worker once the delay (real time) has passed.
  void Post(std::function<void()> job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Any thread. Stops the worker as destruction does, without waiting for it: Stopping() is true
  // from now on, jobs not yet started are dropped, and later posts are ignored.
  void RequestStop();
  // Whether the owner is going away.
  bool Stopping() const;
  // Whether the caller runs on this worker.
  bool OnWorker() const;
  std::thread::id Id() const { return thread_.get_id(); }

 private:
  struct State;
  static void Run(const std::shared_ptr<State>& state);

  // Shared with the thread, so that a worker detached during a destruction from its own job still
  // has its queue and flags to finish with.
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace Platform
