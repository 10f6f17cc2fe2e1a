/*
 * Runs queued jobs on one thread. A single condition variable serves both the worker waiting for
 * jobs and callers waiting for idleness, so changes are announced with notify_all.
 */
#include "engine/background_worker.h"

#include "engine/log.h"

#include <exception>
#include <utility>

namespace Engine {

// thread_ is declared last, so the mutex, queue and flags are already built when Run starts using
// them.
BackgroundWorker::BackgroundWorker(std::string name) : name_(std::move(name)), thread_([this] { Run(); }) {}

BackgroundWorker::~BackgroundWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void BackgroundWorker::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !running_); });
}

void BackgroundWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error("BackgroundWorker::Run() --> a job of {} failed: {}", name_, e.what());
    } catch (...) {
      Log::Error("BackgroundWorker::Run() --> a job of {} failed", name_);
    }
    // Frees the job's captures unlocked, so their destructors may call Post, and before running_
    // falls, so idleness includes their cleanup.
    job = nullptr;
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace Engine
