// Servers for a benchmark in a child process, so that the benchmark's process CPU time is the
// client side's alone.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <utility>

namespace BenchCommon {

// Forks before this process starts any thread (make it first, from a function-local static). The
// child calls start(ready), which starts the servers, fills `ready` (plain data) and returns what
// keeps them serving (null: they did not start); the child then serves until the parent closes its
// end of the life pipe (or dies). The parent reads `ready` back.
template <class Ready>
class ServerProcess {
 public:
  template <class Start>
  explicit ServerProcess(Start start) {
    int ready[2] = {-1, -1};
    int life[2] = {-1, -1};
    if (::pipe(ready) != 0 || ::pipe(life) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(life[1]);
      int status = 1;
      {
        Ready said{};
        const std::shared_ptr<void> serving = start(said);
        if (serving != nullptr && ::write(ready[1], &said, sizeof said) == static_cast<ssize_t>(sizeof said)) {
          char byte = 0;
          while (::read(life[0], &byte, 1) > 0) {
          }
          status = 0;
        }
      }
      ::_exit(status);
    }
    ::close(ready[1]);
    ::close(life[0]);
    life_ = life[1];
    Ready heard{};
    if (pid_ > 0 && ::read(ready[0], &heard, sizeof heard) == static_cast<ssize_t>(sizeof heard)) ready_ = heard;
    ::close(ready[0]);
  }
  ~ServerProcess() {
    if (life_ >= 0) ::close(life_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // What the child said once its servers ran; none when they did not start.
  const std::optional<Ready>& Servers() const { return ready_; }

 private:
  pid_t pid_ = -1;
  int life_ = -1;
  std::optional<Ready> ready_;
};

}  // namespace BenchCommon
