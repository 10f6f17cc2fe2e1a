#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace TestSupport {

// An httplib server of a test double, serving 127.0.0.1 on a free port on a thread of its own.
// The double sets its routes up, hands the server over with Start, and stops it with Stop; the
// port stays readable after a stop.
class ServedHttpServer {
 public:
  ServedHttpServer() = default;
  ~ServedHttpServer();  // stops
  ServedHttpServer(const ServedHttpServer&) = delete;
  ServedHttpServer& operator=(const ServedHttpServer&) = delete;

  // Binds and serves the server; false (and nothing served) when binding or listening fails.
  bool Start(std::unique_ptr<httplib::Server> server);
  // Stops serving and waits for the server thread and the requests in progress.
  void Stop();
  bool Running() const { return server_ != nullptr; }
  int Port() const { return port_; }
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
  int port_ = 0;
};

}  // namespace TestSupport
