#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

class TaskScope;
template <class T = void>
class Task;

namespace detail {

struct PromiseBase {
  // The coroutine awaiting this one, resumed (by symmetric transfer) when this one finishes.
  std::coroutine_handle<> continuation;
  std::exception_ptr exception;
  // Set when the task was handed to a scope: the scope then owns the frame and frees it on finish.
  TaskScope* scope = nullptr;
  std::uint64_t scopeId = 0;

  std::suspend_never initial_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

// Defined in task_scope.cpp: tells the owning scope its task has finished.
void NotifyScopeFinished(PromiseBase& promise) noexcept;

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
    PromiseBase& promise = handle.promise();
    if (promise.continuation) return std::exchange(promise.continuation, {});
    // Owned by a scope: the scope logs a failure and frees the frame (legal: it is suspended).
    if (promise.scope != nullptr) NotifyScopeFinished(promise);
    return std::noop_coroutine();
  }
  void await_resume() const noexcept {}
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  FinalAwaiter final_suspend() const noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object() noexcept;
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
};

}  // namespace detail

// An eagerly started coroutine: calling a Task-returning coroutine runs it at once, synchronously,
// up to its first real suspension. Awaiting a finished task continues without suspending; an
// exception travels to the awaiter. Move-only. Destroying an unfinished task drops the coroutine
// (its locals are destroyed, it never resumes); hand work nobody awaits to a TaskScope instead
// (Spawn), which keeps it alive and logs a failure.
// One coroutine at a time may await a task.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool IsCompleted() const { return handle_ && handle_.done(); }
  bool IsFaulted() const { return IsCompleted() && handle_.promise().exception != nullptr; }
  // The failure of a finished task, or null.
  std::exception_ptr Exception() const { return IsCompleted() ? handle_.promise().exception : nullptr; }

  // The result of a finished task; rethrows its failure. Only for finished tasks (tests, polling).
  decltype(auto) Get() {
    auto& promise = handle_.promise();
    if (promise.exception) std::rethrow_exception(promise.exception);
    if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
  }

  // Drops the coroutine now (see the class comment).
  void Reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  // Gives up the frame to a new owner (a TaskScope).
  Handle Release() { return std::exchange(handle_, {}); }

  class Awaiter {
   public:
    explicit Awaiter(Handle handle) : handle_(handle) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter() {
      // The awaiting coroutine was dropped while waiting: never resume it.
      if (waiting_ && handle_ && !handle_.done() && handle_.promise().continuation == waiting_) {
        handle_.promise().continuation = {};
      }
    }
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
      waiting_ = awaiting;
      handle_.promise().continuation = awaiting;
    }
    T await_resume() {
      waiting_ = {};
      if (!handle_) throw std::logic_error("awaited an empty task");
      auto& promise = handle_.promise();
      if (promise.exception) std::rethrow_exception(promise.exception);
      if constexpr (!std::is_void_v<T>) return std::move(*promise.value);
    }

   private:
    Handle handle_;
    std::coroutine_handle<> waiting_;
  };

  Awaiter operator co_await() const& noexcept { return Awaiter(handle_); }
  Awaiter operator co_await() const&& noexcept { return Awaiter(handle_); }

 private:
  Handle handle_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// A finished task holding a value (or nothing).
template <class T>
Task<T> FromResult(T value) {
  co_return value;
}
inline Task<void> CompletedTask() { co_return; }

}  // namespace Engine
