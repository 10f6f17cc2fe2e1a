#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace PlatformTests {

// A minimal HTTP/1.1 responder on 127.0.0.1 and a free port, for the client tests: it answers
// one connection at a time on its own thread, each GET with what the handler gives for the path,
// and closes the connection. Requests() counts every request that reached it.
class LoopbackServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
  };
  using Handler = std::function<Response(const std::string& path)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, Address(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, Address(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stopping_ = true;
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);  // wakes the blocked accept
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  int Requests() const { return requests_; }
  std::string Url(const std::string& host, const std::string& path) const {
    return "http://" + host + ":" + std::to_string(port_) + path;
  }

  // A plain GET straight over a socket to an IPv4 address, bypassing the code under test; the
  // response's status code, or 0 when none came.
  static int Get(const std::string& ipv4, int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    int status = 0;
    if (::inet_pton(AF_INET, ipv4.c_str(), &address.sin_addr) == 1 &&
        ::connect(fd, Address(&address), sizeof address) == 0) {
      const std::string request = "GET " + path + " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";
      if (SendAll(fd, request)) {
        const std::string response = ReadAll(fd);
        if (response.rfind("HTTP/1.1 ", 0) == 0 && response.size() >= 12) status = std::stoi(response.substr(9, 3));
      }
    }
    ::close(fd);
    return status;
  }

 private:
  static sockaddr* Address(sockaddr_in* address) { return static_cast<sockaddr*>(static_cast<void*>(address)); }

  static bool SendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
      // MSG_NOSIGNAL: a client that went away gives EPIPE, not a signal that ends the test run.
      const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  static std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

  // The request head, up to the blank line.
  static std::string ReadHead(int fd) {
    std::string text;
    char buffer[1024];
    while (text.find("\r\n\r\n") == std::string::npos && text.size() < 65536) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

  void Serve() {
    while (!stopping_) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (stopping_) break;
        continue;
      }
      const std::string head = ReadHead(client);
      // "GET /path HTTP/1.1"
      const std::size_t start = head.find(' ');
      const std::size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
      if (end != std::string::npos) {
        ++requests_;
        const Response response = handler_(head.substr(start + 1, end - start - 1));
        SendAll(client, "HTTP/1.1 " + std::to_string(response.status) +
                            " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" + response.body);
      }
      ::close(client);
    }
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace PlatformTests
