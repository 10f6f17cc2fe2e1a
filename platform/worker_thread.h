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
// down on its own instead of being joined.
//
// A worker made with a linger keeps polling for a new job that long after each job before it goes
// to sleep: a request that follows an answer closely (a caller that sends the next as soon as the
// last one arrives) then starts without the tens of microseconds a sleeping thread takes to wake.
class WorkerThread {
 public:
  explicit WorkerThread(std::string name, std::chrono::microseconds linger = std::chrono::microseconds(0));
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Any thread. Runs the job on the worker once the delay (real time) has passed.
  void Post(std::function<void()> job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Whether the owner is going away.
  bool Stopping() const;
  // Whether the caller runs on this worker.
  bool OnWorker() const;
  std::thread::id Id() const { return thread_.get_id(); }

 private:
  struct State;
  static void Run(const std::shared_ptr<State>& state);
  static void Linger(State& state);

  // Shared with the thread, so that a worker detached during a destruction from its own job still
  // has its queue and flags to finish with.
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace Platform
