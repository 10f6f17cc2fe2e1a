/*
 * Installs the log sink, parses the command line and runs the sample, returning its exit code or
 * the parser's.
 */
#include "app/spdlog_sink.h"
#include "app/tracking_sample/sample_application.h"
#include "app/tracking_sample/sample_options.h"
#include "engine/log.h"

#include <cstdio>

int main(int argc, char** argv) {
  App::SpdlogSink sink;
  Engine::Log::SetSink(&sink);
  std::string message;
  int exitCode = 0;
  auto options = App::TrackingSample::ParseOptions(argc, argv, message, exitCode);
  int result = exitCode;
  if (!options) {
    std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
  } else {
    App::TrackingSample::SampleApplication app(std::move(*options));
    result = app.Run();
  }
  // The app was destroyed at the end of its block and could log until then; the sink is unset
  // before it goes out of scope.
  Engine::Log::SetSink(nullptr);
  return result;
}
