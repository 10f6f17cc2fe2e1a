#include "app/quit_signals.h"

#include <atomic>

namespace App {
namespace {

// Written by the handler, read by the frame loop: a lock-free atomic is safe in a signal handler.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void NoteQuitSignal(int signal) { g_received.store(signal); }

struct sigaction Install(int signal) {
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls (a frame's sleep, a file write) carry on.
  // A second signal is not caught: it ends a run that is stuck before its next frame.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  struct sigaction previous {};
  sigaction(signal, &action, &previous);
  return previous;
}

}  // namespace

QuitSignals::QuitSignals() {
  g_received.store(0);
  previousInterrupt_ = Install(SIGINT);
  previousTerminate_ = Install(SIGTERM);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
  g_received.store(0);
}

int QuitSignals::Received() { return g_received.load(); }

const char* QuitSignals::Name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

}  // namespace App
