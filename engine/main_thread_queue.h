#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

// Something besides the queue that the main thread waits on while it has nothing to do (a network
// client's sockets). Its Wait does the work that comes up while waiting (reading an answer that
// arrived), so that the main thread sleeps in one place instead of in two, handing work to each
// other.
class IdleWaiter {
 public:
  // Main thread. Sleeps until work of its own has come and been done, Wake is called, or the
  // limit has passed.
  virtual void Wait(std::chrono::microseconds limit) = 0;
  // Called for a post from another thread, with the queue's lock held: makes a Wait in progress,
  // or the next one, return at once.
  virtual void Wake() = 0;

 protected:
  ~IdleWaiter() = default;
};

// Actions handed to the main thread from any thread, run in the order they were posted.
// A drain runs until the queue is empty, so actions posted during the drain (by an action or by
// another thread) run in the same drain. Each action is guarded: a failure is logged and the
// rest still run.
class MainThreadQueue {
 public:
  explicit MainThreadQueue(std::string name = "main-thread queue") : name_(std::move(name)) {}

  // Any thread.
  void Post(std::function<void()> action);
  // Main thread. Returns how many actions ran.
  int Drain();
  bool Empty() const;
  // Main thread. Sleeps until an action is queued or the limit has passed, so that a main thread
  // with nothing to do until another thread answers does not spin; whether one is queued. The
  // idle waiter, when there is one, is waited on meanwhile.
  bool WaitForAction(std::chrono::microseconds limit) const;
  // Main thread. Sleeps for the whole time (a frame's rest), with the idle waiter waited on
  // meanwhile; queued actions wait for the next drain.
  void Sleep(std::chrono::microseconds duration) const;

  // Main thread. One waiter at a time: the call fails, logged, while another one is set.
  bool SetIdleWaiter(IdleWaiter* waiter);
  // Main thread. Clears the waiter if it is the one set; from then on no thread calls it.
  void ClearIdleWaiter(IdleWaiter* waiter);

 private:
  // The waiter's waits until the deadline, or until `done` holds after one of them.
  template <class Done>
  void WaitOnWaiter(IdleWaiter* waiter, std::chrono::steady_clock::time_point deadline, Done done) const;

  std::string name_;
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_;
  std::deque<std::function<void()>> actions_;
  // Set and cleared on the main thread under the lock; read by posters under the lock.
  IdleWaiter* waiter_ = nullptr;
  // The main thread, which set the waiter.
  std::thread::id waiterThread_;
};

}  // namespace Engine
