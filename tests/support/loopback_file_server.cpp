/*
 * Answers HTTP GETs on the loopback from files held in memory. The catch-all route set up in Start
 * passes each path to Serve, which logs it, waits out the delay and then picks the fault, the file
 * or a 404. Server threads and the test share the maps, the log and the stopping flag under one
 * mutex. Files, faults and the log carry over a Stop and Start.
 */
#include "tests/support/loopback_file_server.h"

#include <httplib.h>

#include <algorithm>

namespace TestSupport {

namespace {

// The size test comes first because the subtraction would wrap for a text shorter than the suffix.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

LoopbackFileServer::LoopbackFileServer() = default;

LoopbackFileServer::~LoopbackFileServer() { Stop(); }

bool LoopbackFileServer::Start() {
  if (Running()) return true;
  {
    // The flag is still set after an earlier Stop; left so, it would end every delay at once.
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  auto http = std::make_unique<httplib::Server>();
  http->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    const Answer answer = Serve(request.path);
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
  });
  // One request per connection: an idle kept-alive connection would hold Stop back.
  http->set_keep_alive_max_count(1);
  http->set_tcp_nodelay(true);
  return http_.Start(std::move(http));
}

void LoopbackFileServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Held requests must wake before http_.Stop, which waits for the serving thread.
  stopSignal_.notify_all();
  http_.Stop();
}

bool LoopbackFileServer::Running() const { return http_.Running(); }
int LoopbackFileServer::Port() const { return http_.Port(); }
std::string LoopbackFileServer::BaseUrl() const { return http_.BaseUrl(); }

void LoopbackFileServer::Put(std::string path, std::string bytes) {
  std::lock_guard lock(mutex_);
  files_[std::move(path)] = std::move(bytes);
}

void LoopbackFileServer::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  files_.erase(path);
}

void LoopbackFileServer::Clear() {
  std::lock_guard lock(mutex_);
  files_.clear();
}

// A second fault on the same path replaces the first; status 200 means an empty answer.
void LoopbackFileServer::FailPath(std::string path, int status) {
  std::lock_guard lock(mutex_);
  faults_[std::move(path)] = status;
}

void LoopbackFileServer::EmptyPath(std::string path) { FailPath(std::move(path), 200); }

void LoopbackFileServer::ClearPathFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

void LoopbackFileServer::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = std::max(delay, std::chrono::milliseconds(0));
}

std::vector<std::string> LoopbackFileServer::RequestedPaths() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int LoopbackFileServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(requests_.begin(), requests_.end(), path));
}

void LoopbackFileServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

LoopbackFileServer::Answer LoopbackFileServer::Serve(const std::string& path) {
  std::unique_lock lock(mutex_);
  requests_.push_back(path);
  // The wait releases the mutex, so a Put or FailPath made meanwhile decides this answer. When
  // stopping cuts it short, the request is still answered.
  if (delay_.count() > 0) stopSignal_.wait_for(lock, delay_, [this] { return stopping_; });
  const std::string text = "text/plain";
  if (const auto fault = faults_.find(path); fault != faults_.end()) {
    if (fault->second == 200) return {200, "", text};
    return {fault->second, "Injected failure", text};
  }
  const auto file = files_.find(path);
  if (file == files_.end()) return {404, "Not Found", text};
  return {200, file->second, EndsWith(path, ".json") ? "application/json" : "application/octet-stream"};
}

}  // namespace TestSupport
