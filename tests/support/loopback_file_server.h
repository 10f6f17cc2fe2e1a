#pragma once

#include "tests/support/served_http_server.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

// An in-process static file server for tests: plain HTTP GET on 127.0.0.1 and a free port,
// serving the bytes a test put under a path, with per-path faults, a delay and a request log.
// It plays the data server the install tracker downloads its lists, icons and videos from.
//
// - A path is the decoded request path without its query ("/cross/json/list.json"); files are
//   served byte for byte (NUL bytes included), ".json" as application/json and everything else
//   as application/octet-stream. An unknown path answers 404 with a short text body.
// - A path fault wins over the file: FailPath answers its status with a short text body and
//   EmptyPath 200 with no body, for every request of that path until ClearPathFaults.
// - SetDelay holds every request back that long before it is answered (Stop cuts it short).
// - Every answer closes its connection, so stopping never waits for an idle client.
// - Every request that reaches the server is logged when it arrives, before any delay.
// Files, faults and the log may be changed and read from any thread while the server serves.
class LoopbackFileServer {
 public:
  LoopbackFileServer();
  ~LoopbackFileServer();  // stops
  LoopbackFileServer(const LoopbackFileServer&) = delete;
  LoopbackFileServer& operator=(const LoopbackFileServer&) = delete;

  // Binds 127.0.0.1 on a free port and serves on a thread of its own; false when binding fails.
  bool Start();
  // Stops serving and waits for the server thread; delayed requests are cut short.
  void Stop();
  bool Running() const;
  int Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

  // Files.
  void Put(std::string path, std::string bytes);
  void Remove(const std::string& path);
  void Clear();  // every file; faults, the delay and the log stay

  // Faults and the delay.
  void FailPath(std::string path, int status);
  void EmptyPath(std::string path);
  void ClearPathFaults();
  void SetDelay(std::chrono::milliseconds delay);  // 0 removes it

  // The request log: the paths requested, in arrival order.
  std::vector<std::string> RequestedPaths() const;
  int RequestCount(const std::string& path) const;
  void ClearRequests();

 private:
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType;
  };
  // Logs the request, waits out the delay and answers it.
  Answer Serve(const std::string& path);

  mutable std::mutex mutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> faults_;  // path → status; 200: an empty answer
  std::chrono::milliseconds delay_{0};
  std::vector<std::string> requests_;

  ServedHttpServer http_;
};

}  // namespace TestSupport
