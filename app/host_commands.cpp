/*
 * Gives scripts their commands for a host's time, focus and window, and runs a script file.
 * Registered commands keep references to the host and window and report failure by returning text,
 * which RunScriptFile logs and turns into an exit code.
 */
#include "app/host_commands.h"

#include "app/window_session.h"
#include "engine/host.h"
#include "engine/log.h"

#include <charconv>
#include <fstream>

namespace App {

std::optional<int> ParseScriptInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12x" stops at the x and gives none, as do an empty text, a
  // leading "+" or space, and a number too large for int. "-5" parses, so callers reject negatives
  // themselves.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void RegisterHostCommands(ScriptRunner& runner, Engine::Host& host, WindowSession* window) {
  runner.Register("run", [&host](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "expected one argument, the milliseconds to run";
    auto ms = ParseScriptInt(args[0]);
    // For "1500" the host runs 1.5 s. Reaching that limit is the normal end here, so RunUntil's
    // result is ignored.
    if (!ms || *ms < 0) return "\"" + args[0] + "\" is not a number of milliseconds";
    // Frames stop early when the host is asked to quit.
    host.RunUntil([&host] { return host.QuitRequested(); }, *ms / 1000.0);
    return {};
  });
  runner.Register("focus", [&host](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return "expected on or off";
    host.NotifyFocus(args[0] == "on");
    host.Step(1.0 / 60.0);
    return {};
  });
  runner.Register("screenshot", [window](const std::vector<std::string>& args) -> std::string {
    if (args.empty()) return "expected the file to write the PNG to";
    if (window == nullptr) return "there is no window to take a screenshot of (the run is headless)";
    std::string file = args[0];
    // Rejoins a file name that was split at its spaces: "my" and "shot.png" become "my shot.png".
    for (std::size_t i = 1; i < args.size(); ++i) file += " " + args[i];
    std::string why;
    if (!window->SaveScreenshot(file, why)) return "cannot write \"" + file + "\": " + why;
    return {};
  });
}

int RunScriptFile(const std::filesystem::path& script, const ScriptRunner& runner) {
  std::ifstream in(script);
  if (!in) {
    Engine::Log::Error("cannot read the script {}", script.string());
    return 2;
  }
  const auto result = runner.Run(in);
  if (!result.ok) {
    Engine::Log::Error("script {} failed: {}", script.string(), result.message);
    return 1;
  }
  return 0;
}

}  // namespace App
