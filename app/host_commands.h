#pragma once

#include "app/script_runner.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {
class Host;
}

namespace App {

class WindowSession;

// A whole decimal number as a script writes it; none for anything else.
std::optional<int> ParseScriptInt(const std::string& text);

// The script commands that move a host's time and window, for every executable here:
//   run MS           advance real time by MS milliseconds in 60 Hz frames (stops early when the
//                    host is asked to quit)
//   focus on|off     the window gains or loses focus, then one frame
//   screenshot FILE  the window's last drawn frame as a PNG; fails without a window (null)
// The host and the window must outlive the runner.
void RegisterHostCommands(ScriptRunner& runner, Engine::Host& host, WindowSession* window);

// Runs the script file with the runner: 0 when it ran to its end (or quit), 1 when a command
// failed, 2 when the file cannot be read; failures are logged.
int RunScriptFile(const std::filesystem::path& script, const ScriptRunner& runner);

}  // namespace App
