/*
 * Turns the command line into Options, or into a message and an exit code when the program should
 * stop. CLI11 handles the syntax first; checks that need the scene list, the date format or
 * several options together follow.
 */
#include "app/options.h"

#include "game/scenes/scenes.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace App {

std::optional<Engine::DateTime> ParseLocalDateTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  // Six conversions mean a full date-time with nothing behind it. A trailing "Z" fills tail and
  // makes seven, a missing part gives fewer, and both are refused. The widths are upper limits, so
  // "9" passes for "09".
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return std::nullopt;
  }
  return Engine::DateTime::Make(y, mo, d, h, mi, s);
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& message, int& exitCode) {
  Options options;
  CLI::App cli{"Tallyquest: guess what most people answered."};
  std::string script, dataDir, settings, now;
  std::uint64_t seed = 0;
  int language = 0;
  cli.add_flag("--headless", options.headless, "Run without a window, on a manual clock, as fast as possible");
  cli.add_flag("--software", options.software, "Draw the window with the software renderer");
  auto* scriptOpt = cli.add_option("--script", script, "Drive the game with the commands in FILE");
  auto* dataOpt = cli.add_option("--data-dir", dataDir, "Keep the player's data in DIR");
  auto* settingsOpt = cli.add_option("--settings", settings, "Read settings overrides from FILE");
  cli.add_flag("--offline", options.offline, "Start as if the device had no internet connection");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source");
  auto* langOpt = cli.add_option("--language", language, "Device language number");
  auto* nowOpt = cli.add_option("--now", now, "Local clock start, YYYY-MM-DDTHH:MM:SS");
  cli.add_option("--scene", options.scene, "Start with the scene NAME instead of the game: game or ad-demo (the ad demo)");
  cli.add_option("--frames", options.frames, "Without a script: frames to run before quitting (default: headless until the main menu, in the window until it is closed)")
      ->check(CLI::NonNegativeNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives as a ParseError, with code 0; main then prints the message to
    // stdout instead of stderr.
    exitCode = e.get_exit_code();
    message = exitCode == 0 ? cli.help() : std::string(e.what()) + "\nRun with --help for the options.";
    return std::nullopt;
  }
  if (Fenra::Scenes::StartSceneFor(options.scene) == nullptr) {
    std::string known;
    for (const std::string& name : Fenra::Scenes::StartSceneNames()) known += (known.empty() ? "" : ", ") + name;
    message = "--scene: unknown scene \"" + options.scene + "\"; the known scenes are: " + known;
    exitCode = 2;
    return std::nullopt;
  }
  // An option tests true only if it was on the command line. That keeps "--seed 0" apart from no
  // seed, which plain values could not do.
  if (*scriptOpt) options.script = script;
  if (*dataOpt) options.dataDir = dataDir;
  if (*settingsOpt) options.settingsFile = settings;
  if (*seedOpt) options.seed = seed;
  if (*langOpt) options.language = language;
  if (*nowOpt) {
    options.now = ParseLocalDateTime(now);
    if (!options.now) {
      message = "--now: expected a local date-time as YYYY-MM-DDTHH:MM:SS, got \"" + now + "\"";
      exitCode = 2;
      return std::nullopt;
    }
  }
  // A headless run without a script plays the game's start-up to the main menu; another scene has
  // no such end.
  if (options.headless && options.scene != "game" && !options.script && options.frames == 0) {
    message = "--scene " + options.scene + ": a headless run of this scene needs --script or --frames";
    exitCode = 2;
    return std::nullopt;
  }
  return options;
}

}  // namespace App
