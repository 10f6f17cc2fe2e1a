#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

// A TCP port on 127.0.0.1 that nothing listens on: bound to learn a free one, then closed.
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  auto* raw = static_cast<sockaddr*>(static_cast<void*>(&address));
  int port = 0;
  if (::bind(fd, raw, sizeof address) == 0 && ::getsockname(fd, raw, &length) == 0) port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

}  // namespace TestSupport
