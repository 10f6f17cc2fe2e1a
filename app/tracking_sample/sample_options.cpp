/*
 * Turns the command line into Options with CLI11, or into a message and an exit code when the
 * program should stop.
 */
#include "app/tracking_sample/sample_options.h"

#include <CLI/CLI.hpp>

namespace App::TrackingSample {

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& message, int& exitCode) {
  Options options;
  CLI::App cli{"Tallyquest's install-tracking sample: act as one of four apps and drive the install tracker."};
  // Options holds optional paths, so these strings take the parsed values first and are copied
  // only if the option was given. An absent option thus stays distinct from an empty value.
  std::string script, dataDir, settings;
  cli.add_flag("--headless", options.headless, "Run without a window, on a manual clock");
  cli.add_flag("--software", options.software, "Draw the window with the software renderer");
  auto* scriptOpt = cli.add_option("--script", script, "Drive the sample with the commands in FILE");
  auto* dataOpt = cli.add_option("--data-dir", dataDir, "Keep the saved data and the tracker's cache in DIR");
  auto* settingsOpt = cli.add_option("--settings", settings, "Read settings overrides from FILE");
  cli.add_option("--frames", options.frames, "Without a script: frames to run before quitting")
      ->check(CLI::NonNegativeNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as an exception too, with exit code 0; that code selects the help text
    // over an error. On success exitCode is left untouched, so the caller must initialise it.
    exitCode = e.get_exit_code();
    message = exitCode == 0 ? cli.help() : std::string(e.what()) + "\nRun with --help for the options.";
    return std::nullopt;
  }
  if (*scriptOpt) options.script = script;
  if (*dataOpt) options.dataDir = dataDir;
  if (*settingsOpt) options.settingsFile = settings;
  return options;
}

}  // namespace App::TrackingSample
