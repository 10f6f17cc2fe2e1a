#include "platform/worker_thread.h"

#include "engine/log.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

namespace Platform {

struct WorkerThread::State {
  using Clock = std::chrono::steady_clock;
  // Ordered by due time, then by posting order.
  using Key = std::pair<Clock::time_point, std::uint64_t>;

  explicit State(std::string threadName) : name(std::move(threadName)) {}

  const std::string name;
  std::mutex mutex;
  std::condition_variable wake;
  std::map<Key, std::function<void()>> jobs;
  std::uint64_t nextSequence = 0;
  // Written under the mutex; read without it by Stopping(), which long jobs call often.
  std::atomic<bool> stopping{false};
};

WorkerThread::WorkerThread(std::string name) : state_(std::make_shared<State>(std::move(name))) {
  thread_ = std::thread(&WorkerThread::Run, state_);
  // Thread names are limited to 15 characters; the name only helps debuggers and is cut to fit.
  const std::string shortName = state_->name.substr(0, 15);
  ::pthread_setname_np(thread_.native_handle(), shortName.c_str());
}

WorkerThread::~WorkerThread() {
  RequestStop();
  if (!thread_.joinable()) return;
  if (OnWorker()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void WorkerThread::RequestStop() {
  // Dropped jobs are destroyed outside the lock: what they captured may run code of its own.
  std::map<State::Key, std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    dropped.swap(state_->jobs);
  }
  state_->wake.notify_all();
}

void WorkerThread::Post(std::function<void()> job, std::chrono::milliseconds delay) {
  if (!job) return;
  if (delay.count() < 0) delay = std::chrono::milliseconds(0);
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    const State::Key key{State::Clock::now() + delay, state_->nextSequence++};
    state_->jobs.emplace(key, std::move(job));
  }
  state_->wake.notify_all();
}

bool WorkerThread::Stopping() const { return state_->stopping.load(std::memory_order_acquire); }

bool WorkerThread::OnWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

void WorkerThread::Run(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  while (!state->stopping) {
    if (state->jobs.empty()) {
      state->wake.wait(lock);
      continue;
    }
    const auto first = state->jobs.begin();
    // A copy: while the wait has the lock released, a stop may drop the job and free its key.
    const State::Clock::time_point due = first->first.first;
    if (State::Clock::now() < due) {
      state->wake.wait_until(lock, due);
      continue;
    }
    std::function<void()> job = std::move(first->second);
    state->jobs.erase(first);
    lock.unlock();
    try {
      job();
    } catch (const std::exception& error) {
      Engine::Log::Error("{} worker: a job failed: {}", state->name, error.what());
    } catch (...) {
      Engine::Log::Error("{} worker: a job failed", state->name);
    }
    // Destroy what the job captured before taking the lock again.
    job = nullptr;
    lock.lock();
  }
}

}  // namespace Platform
