/*
 * Parses the command line, runs the game and returns its exit code, with the log sink in place
 * throughout.
 */
#include "app/application.h"
#include "app/options.h"
#include "app/spdlog_sink.h"

#include <cstdio>

int main(int argc, char** argv) {
  App::SpdlogSink sink;
  Engine::Log::SetSink(&sink);
  std::string message;
  int exitCode = 0;
  auto options = App::ParseOptions(argc, argv, message, exitCode);
  int result = exitCode;
  if (!options) {
    std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
  } else {
    // Scoped so that its destructor runs before the sink goes.
    App::Application app(std::move(*options));
    result = app.Run();
  }
  Engine::Log::SetSink(nullptr);
  return result;
}
