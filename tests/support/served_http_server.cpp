/*
 * Serves a handed-over httplib server from its own thread: the port is bound before the thread
 * starts, and Start returns only when the accept loop runs or has already ended.
 */
#include "tests/support/served_http_server.h"

#include <httplib.h>

#include <chrono>

namespace TestSupport {

ServedHttpServer::~ServedHttpServer() { Stop(); }

bool ServedHttpServer::Start(std::unique_ptr<httplib::Server> server) {
  if (Running() || !server) return false;
  const int port = server->bind_to_any_port("127.0.0.1");
  if (port <= 0) return false;
  port_ = port;
  server_ = std::move(server);
  listenEnded_ = false;
  thread_ = std::thread([this, served = server_.get()] {
    served->listen_after_bind();
    listenEnded_ = true;
  });
  // A stop that came before the accept loop began would be lost, so wait until it runs.
  while (!server_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (listenEnded_) {
    Stop();
    return false;
  }
  return true;
}

void ServedHttpServer::Stop() {
  if (server_) server_->stop();
  // The thread uses the server through a raw pointer, so it must end before the server is freed.
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string ServedHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace TestSupport
