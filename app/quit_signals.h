#pragma once

#include <csignal>

namespace App {

// SIGINT and SIGTERM end a run the way the game's quit button does. The handlers only note which
// signal came; the frame loop looks at the note once a frame and asks the host to quit, so the run
// ends between frames, and the shut-down saves as it does for any quit.
//
// One object per run: it installs the handlers and forgets any earlier signal; when it goes, the
// handlers that were there before come back.
class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The signal that asked the run to end, or 0. Any thread.
  static int Received();
  // "SIGINT", "SIGTERM", or "a signal" for any other.
  static const char* Name(int signal);

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace App
