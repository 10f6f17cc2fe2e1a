/*
 * Plays a JSON game API from memory on the loopback: accounts, leaderboards, storage and remote
 * procedures. The handler set up in Start copies each request into a LoggedRequest for Process,
 * which logs it, takes a scripted fault, waits out any delay and calls Route; Route matches path
 * and method, checks the token and picks the call. One mutex guards the state and is released
 * while a delay runs or a registered procedure works. An answer marked as dropped reaches the
 * connection through a thread-local pointer, and the connection then refuses to write.
 */
#include "tests/support/loopback_game_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <exception>

namespace TestSupport {

namespace {

using Json = nlohmann::ordered_json;

// One client connection as httplib reads and writes it. Writes can be switched off, so that a
// request is answered by closing the connection without a byte of answer.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(int fd, int readTimeoutMs, int writeTimeoutMs)
      : fd_(fd), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

  // Bytes already in the buffer are gone from the socket, so poll alone would report nothing and
  // wait out the time-out.
  bool is_readable() const override { return Buffered() > 0 || Wait(POLLIN, readTimeoutMs_); }
  bool is_writable() const override { return !dropped_ && Wait(POLLOUT, writeTimeoutMs_); }

  // Refills the buffer only when it is empty, so that small reads don't each cost a system call.
  // It may return less than asked: after 300 bytes arrive, a read of 100 leaves 200 buffered, and
  // a read of 1000 then returns those 200.
  ssize_t read(char* ptr, size_t size) override {
    if (Buffered() == 0) {
      if (!Wait(POLLIN, readTimeoutMs_)) return -1;
      ssize_t received = 0;
      do {
        received = ::recv(fd_, buffer_, sizeof buffer_, 0);
      } while (received < 0 && errno == EINTR);
      // 0 (the peer closed) and errors go to the caller as they are; begin_ and end_ stay equal,
      // so the buffer still counts as empty.
      if (received <= 0) return received;
      begin_ = 0;
      end_ = static_cast<std::size_t>(received);
    }
    const std::size_t count = std::min(size, Buffered());
    std::copy_n(buffer_ + begin_, count, ptr);
    begin_ += count;
    return static_cast<ssize_t>(count);
  }

  using httplib::Stream::write;
  // May send only part of the data; the returned count tells the caller where to go on.
  ssize_t write(const char* ptr, size_t size) override {
    if (dropped_ || !Wait(POLLOUT, writeTimeoutMs_)) return -1;
    ssize_t sent = 0;
    do {
      // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE would by
      // default end the whole test process.
      sent = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
  socket_t socket() const override { return fd_; }

  // From here on each write returns -1, so the client gets no byte of the answer; reading is not
  // affected.
  void Drop() { dropped_ = true; }
  bool Dropped() const { return dropped_; }
  std::size_t Buffered() const { return end_ - begin_; }

 private:
  // Waits for one event on the socket; a time-out or a poll error gives false. An interrupted poll
  // starts again with the full time-out.
  bool Wait(short events, int timeoutMs) const {
    pollfd entry{fd_, events, 0};
    int ready = 0;
    do {
      ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A hang-up counts as ready, so that the next recv or send reports the close.
    return ready > 0 && (entry.revents & (events | POLLHUP)) != 0;
  }

  // Gives an empty address and port 0 when the query fails or the socket is not IPv4.
  void Address(bool local, std::string& ip, int& port) const {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    auto* address = static_cast<sockaddr*>(static_cast<void*>(&storage));
    const int result = local ? ::getsockname(fd_, address, &length) : ::getpeername(fd_, address, &length);
    ip.clear();
    port = 0;
    if (result != 0 || storage.ss_family != AF_INET) return;
    const auto* in = static_cast<const sockaddr_in*>(static_cast<const void*>(&storage));
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) ip = text;
    port = ntohs(in->sin_port);
  }

  int fd_;
  int readTimeoutMs_;
  int writeTimeoutMs_;
  bool dropped_ = false;
  // The unread bytes are those from begin_ up to, not including, end_.
  char buffer_[4096] = {};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// The connection whose request this thread is handling.
thread_local ConnectionStream* currentConnection = nullptr;

// 5 seconds and 250000 microseconds give 5250; a rest below one millisecond is cut off.
int Milliseconds(time_t seconds, time_t microseconds) {
  return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// An empty prefix matches every text, which is how a fault or delay with an empty prefix covers
// all paths. A text shorter than the prefix doesn't match.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Splits at slashes and leaves out empty pieces, so "/v2//rpc/x/" gives "v2", "rpc" and "x", and
// "/" gives none.
std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) segments.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

// Undoes StatusOfCode for the listed statuses. Codes 3 and 9 both map to 400, and 400 comes back
// as 3.
int CodeOfStatus(int status) {
  switch (status) {
    case 400: return 3;
    case 401: return 16;
    case 403: return 7;
    case 404: return 5;
    case 409: return 6;
    case 429: return 8;
    case 500: return 13;
    case 501: return 12;
    case 503: return 14;
    case 504: return 4;
    default: return 2;
  }
}

}  // namespace

// httplib's server with its connection loop replaced by one over ConnectionStream, which lets a
// request be dropped and stops idle keep-alive connections as soon as the server stops.
class LoopbackHttpServer final : public httplib::Server {
 private:
  // Runs on one worker thread for the whole life of the connection and owns the socket, which it
  // closes at the end.
  bool process_and_close_socket(socket_t sock) override {
    // Headers and body leave in separate writes; without this each answer waits for the
    // peer's delayed acknowledgement.
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    ConnectionStream stream(sock, Milliseconds(read_timeout_sec_, read_timeout_usec_),
                            Milliseconds(write_timeout_sec_, write_timeout_usec_));
    // process_request calls the route handler on this same thread, so the handler can find its
    // connection here. The pointer is cleared before the stream goes out of scope, because the
    // worker thread lives on and takes other connections.
    currentConnection = &stream;
    const std::function<void(httplib::Request&)> noSetup;
    bool ok = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && NextRequestArrives(stream, sock); --left) {
      bool closed = false;
      // On the last allowed request the second argument is true, which makes httplib announce the
      // close to the client.
      ok = process_request(stream, left == 1, closed, noSetup);
      if (!ok || closed || stream.Dropped()) break;
    }
    currentConnection = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
  }

  // Waits for the next request in slices of 20 ms instead of one long poll, because a stopped
  // server shows only in svr_sock_, which is looked at between slices. An idle connection thus
  // ends soon after the stop and not after the full keep-alive time.
  bool NextRequestArrives(const ConnectionStream& stream, int sock) const {
    // The last read may have taken the start of the next request along with the previous one; poll
    // would not see those bytes.
    if (stream.Buffered() > 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (svr_sock_ != INVALID_SOCKET) {
      pollfd entry{sock, POLLIN, 0};
      const int ready = ::poll(&entry, 1, 20);
      if (ready > 0) return true;  // data, or the peer's close that the next read reports
      if (ready < 0 && errno != EINTR) return false;
      if (std::chrono::steady_clock::now() >= deadline) return false;
    }
    return false;
  }
};

// ---- Construction and life cycle ----

std::vector<LoopbackGameServer::BoardConfig> LoopbackGameServer::DefaultBoards() {
  std::vector<BoardConfig> boards;
  // The bound is inclusive: nine boards, "rank_0" to "rank_8". With the five named ones below that
  // makes fourteen.
  for (int i = 0; i <= 8; ++i) boards.push_back({"rank_" + std::to_string(i), SortOrder::Descending, Operator::Best});
  for (const char* id : {"history", "science", "movies", "sports", "geography"}) {
    boards.push_back({id, SortOrder::Descending, Operator::Best});
  }
  return boards;
}

LoopbackGameServer::RpcOutcome LoopbackGameServer::RpcOutcome::Payload(std::string text) {
  RpcOutcome outcome;
  outcome.payload = std::move(text);
  return outcome;
}

// CallRpc turns the code into an HTTP status through StatusOfCode, so 5 reaches the client as 404.
LoopbackGameServer::RpcOutcome LoopbackGameServer::RpcOutcome::Error(int code, std::string message) {
  RpcOutcome outcome;
  outcome.ok = false;
  outcome.code = code;
  outcome.message = std::move(message);
  return outcome;
}

// Names are stored in lower case by the handler in Start, so the lookup lowers its argument too.
// An absent header and an empty one both give an empty string.
std::string LoopbackGameServer::LoggedRequest::Header(const std::string& name) const {
  const auto found = headers.find(Lower(name));
  return found == headers.end() ? std::string() : found->second;
}

LoopbackGameServer::LoopbackGameServer() : LoopbackGameServer(Options{}) {}

// The key and the secrets are drawn here and not in Start, so a Stop followed by a Start keeps
// them.
LoopbackGameServer::LoopbackGameServer(Options options) : options_(std::move(options)) {
  serverKey_ = options_.serverKey.empty() ? RandomText(32, "0123456789abcdef") : options_.serverKey;
  // Signing secrets exist only in this process and differ per server, so a token never
  // outlives the server that issued it.
  authSecret_ = RandomText(48, "0123456789abcdefghijklmnopqrstuvwxyz");
  refreshSecret_ = RandomText(48, "0123456789abcdefghijklmnopqrstuvwxyz");
  // The system clock is read once, and only when no start time is given; SetNow and AdvanceClock
  // then move now_.
  now_ = options_.startUnixSeconds.value_or(static_cast<std::int64_t>(std::time(nullptr)));
  // When two boards share an id, the later one replaces the earlier.
  for (const auto& board : options_.boards) boardConfigs_[board.id] = board;
  CreateBoards();
}

LoopbackGameServer::~LoopbackGameServer() { Stop(); }

bool LoopbackGameServer::Start() {
  if (Running()) return true;
  {
    // stopping_ is still set after an earlier Stop and would end each delay in Process at once.
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  auto http = std::make_unique<LoopbackHttpServer>();
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    LoggedRequest request;
    request.method = req.method;
    request.path = req.path;
    // query keeps the raw text after the question mark, while params holds the pairs httplib has
    // parsed.
    const std::size_t question = req.target.find('?');
    if (question != std::string::npos) request.query = req.target.substr(question + 1);
    request.params.insert(req.params.begin(), req.params.end());
    for (const auto& [name, value] : req.headers) request.headers.emplace(Lower(name), value);
    request.body = req.body;
    const Answer answer = Process(std::move(request));
    if (answer.drop) {
      // The response is left unset on purpose: with the stream dropped, whatever httplib tries to
      // write fails, and the connection loop then closes the socket.
      if (currentConnection != nullptr) currentConnection->Drop();
      return;
    }
    res.status = answer.status;
    res.set_content(answer.body, "application/json");
  };
  http->Get(".*", handler);
  http->Post(".*", handler);
  http->Put(".*", handler);
  http->Delete(".*", handler);
  http->Patch(".*", handler);
  http->set_keep_alive_max_count(1000);
  // An idle keep-alive connection holds a worker until it closes; leave room for many clients.
  http->new_task_queue = [] { return new httplib::ThreadPool(32); };
  return http_.Start(std::move(http));
}

void LoopbackGameServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so that a request about to wait either sees the flag or is already
    // waiting when the notification comes.
    stopping_ = true;
  }
  stopSignal_.notify_all();
  // Comes after the wake-up, since a handler still waiting out its delay would hold the stop back.
  http_.Stop();
}

bool LoopbackGameServer::Running() const { return http_.Running(); }
int LoopbackGameServer::Port() const { return http_.Port(); }
std::string LoopbackGameServer::BaseUrl() const { return http_.BaseUrl(); }
std::string LoopbackGameServer::ServerKey() const { return serverKey_; }

// ---- Clock and settings ----

std::int64_t LoopbackGameServer::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void LoopbackGameServer::SetNow(std::int64_t unixSeconds) {
  std::lock_guard lock(mutex_);
  now_ = unixSeconds;
}

// A negative duration moves the clock back; nothing requires it to rise.
void LoopbackGameServer::AdvanceClock(std::chrono::seconds by) {
  std::lock_guard lock(mutex_);
  now_ += by.count();
}

void LoopbackGameServer::SetTokenLifetimes(std::chrono::seconds auth, std::chrono::seconds refresh) {
  std::lock_guard lock(mutex_);
  options_.authTokenLifetime = auth;
  options_.refreshTokenLifetime = refresh;
}

void LoopbackGameServer::SetRaceDefaults(int durationSeconds, int maxScore) {
  std::lock_guard lock(mutex_);
  options_.raceDuration = durationSeconds;
  options_.raceMaxScore = maxScore;
}

// The id is lowered here and again in CallRpc, so case doesn't matter. A second handler for an id
// replaces the first, and a registered handler wins over a built-in procedure of the same id.
void LoopbackGameServer::RegisterRpc(const std::string& id, RpcHandler handler) {
  std::lock_guard lock(mutex_);
  rpcs_[Lower(id)] = std::move(handler);
}

// Clears what clients and tests have stored, including pending faults and delays. The clock, the
// options, the registered procedures and the keys stay, and a running server goes on serving.
void LoopbackGameServer::Reset() {
  std::lock_guard lock(mutex_);
  users_.clear();
  devices_.clear();
  storage_.clear();
  rooms_.clear();
  roomOrder_.clear();
  seats_.clear();
  tracking_.clear();
  faults_.clear();
  delays_.clear();
  payloadOverrides_.clear();
  log_.clear();
  CreateBoards();
}

// ---- Faults, delays and the request log ----

void LoopbackGameServer::InjectFault(Fault fault) {
  // TakeFault hands an entry out before it counts down, so an entry with count 0 would still
  // strike once.
  if (fault.count <= 0) return;
  std::lock_guard lock(mutex_);
  faults_.push_back(std::move(fault));
}

// Faults queue up: FailNext(2, 503) and then FailNext(1, 500) with the same prefix answer 503,
// 503, 500. The final false means the request is not handled at all; a fault that strikes after
// handling goes through InjectFault.
void LoopbackGameServer::FailNext(int count, int status, const std::string& pathPrefix) {
  InjectFault({FaultKind::Status, status, count, pathPrefix, false});
}

void LoopbackGameServer::AnswerEmptyNext(int count, const std::string& pathPrefix) {
  InjectFault({FaultKind::EmptyBody, 200, count, pathPrefix, false});
}

void LoopbackGameServer::AnswerMalformedNext(int count, const std::string& pathPrefix) {
  InjectFault({FaultKind::MalformedJson, 200, count, pathPrefix, false});
}

void LoopbackGameServer::DropNext(int count, const std::string& pathPrefix) {
  InjectFault({FaultKind::DropConnection, 0, count, pathPrefix, false});
}

// Holds one entry for each exact prefix: a new delay replaces the old one, and zero or less just
// removes it.
void LoopbackGameServer::SetDelay(std::chrono::milliseconds delay, const std::string& pathPrefix) {
  std::lock_guard lock(mutex_);
  std::erase_if(delays_, [&](const Delay& entry) { return entry.pathPrefix == pathPrefix; });
  if (delay.count() > 0) delays_.push_back({delay, pathPrefix});
}

// The id is lowered because TakePayloadOverride compares it exactly with the lowered id of the
// call.
void LoopbackGameServer::AnswerPayloadNext(int count, std::string procedureId, std::string payloadText) {
  if (count <= 0) return;
  std::lock_guard lock(mutex_);
  payloadOverrides_.push_back({Lower(std::move(procedureId)), std::move(payloadText), count});
}

// A request already waiting out its delay took its fault on arrival and still gets it.
void LoopbackGameServer::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
  delays_.clear();
  payloadOverrides_.clear();
}

// Returns a copy. A request shows up as soon as it arrives, but its status and dropped mark are
// filled in only once its answer is ready.
std::vector<LoopbackGameServer::LoggedRequest> LoopbackGameServer::Requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<LoopbackGameServer::LoggedRequest> LoopbackGameServer::RequestsTo(const std::string& pathPrefix) const {
  std::lock_guard lock(mutex_);
  std::vector<LoggedRequest> matching;
  for (const auto& entry : log_) {
    if (StartsWith(entry.path, pathPrefix)) matching.push_back(entry);
  }
  return matching;
}

void LoopbackGameServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

// Uses up one count of the oldest fault whose prefix matches. The caller must hold the mutex.
std::optional<LoopbackGameServer::Fault> LoopbackGameServer::TakeFault(const std::string& path) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!StartsWith(path, it->pathPrefix)) continue;
    // Copied first, since the erase below destroys the entry.
    Fault taken = *it;
    if (--it->count <= 0) faults_.erase(it);
    return taken;
  }
  return std::nullopt;
}

// Works like TakeFault, but matches the whole procedure id and not a prefix.
std::optional<std::string> LoopbackGameServer::TakePayloadOverride(const std::string& procedureId) {
  const auto found = std::find_if(payloadOverrides_.begin(), payloadOverrides_.end(),
                                  [&procedureId](const PayloadOverride& entry) { return entry.procedureId == procedureId; });
  if (found == payloadOverrides_.end()) return std::nullopt;
  std::string payload = found->payload;
  if (--found->count <= 0) payloadOverrides_.erase(found);
  return payload;
}

// Matching delays don't add up: with 100 ms for every path and 300 ms for "/v2/rpc/", a procedure
// call waits 300 ms.
std::chrono::milliseconds LoopbackGameServer::DelayFor(const std::string& path) const {
  std::chrono::milliseconds longest{0};
  for (const auto& entry : delays_) {
    if (StartsWith(path, entry.pathPrefix)) longest = std::max(longest, entry.delay);
  }
  return longest;
}

LoopbackGameServer::Answer LoopbackGameServer::FaultAnswer(const Fault& fault, const std::string& path) {
  Answer answer;
  switch (fault.kind) {
    case FaultKind::Status: {
      const int code = CodeOfStatus(fault.status);
      answer = StartsWith(path, "/v2/rpc/") ? RpcError(code, "Injected failure") : Error(code, "Injected failure");
      // Set again because the code can't carry every status: 502 becomes code 2, which
      // StatusOfCode would turn into 500.
      answer.status = fault.status;
      break;
    }
    case FaultKind::EmptyBody:
      answer.status = 200;
      break;
    case FaultKind::MalformedJson:
      answer.status = 200;
      // The text breaks off inside the payload string, so a JSON parser must reject it.
      answer.body = "{\"payload\":\"{\\\"key\\\":";
      break;
    case FaultKind::DropConnection:
      answer.drop = true;
      break;
  }
  return answer;
}

// Logs the request and takes its fault before the delay, so the order of arrival decides which
// request a fault strikes, however long each then waits.
LoopbackGameServer::Answer LoopbackGameServer::Process(LoggedRequest request) {
  std::unique_lock lock(mutex_);
  // An index and not a reference, because the log can grow and move its entries while the mutex is
  // released.
  const std::size_t index = log_.size();
  log_.push_back(request);
  const std::optional<Fault> fault = TakeFault(request.path);
  const std::chrono::milliseconds delay = DelayFor(request.path);
  // Releases the mutex, so other requests go on meanwhile. If the server stops, the wait ends
  // early and the request is handled all the same.
  if (delay.count() > 0) stopSignal_.wait_for(lock, delay, [this] { return stopping_; });

  Answer answer;
  if (fault && !fault->afterHandling) {
    answer = FaultAnswer(*fault, request.path);
  } else {
    try {
      answer = Route(lock, request);
    } catch (const std::exception&) {
      // Text that cannot be written as JSON (bytes that are not UTF-8, say): the real
      // server's internal error.
      if (!lock.owns_lock()) lock.lock();
      answer = StartsWith(request.path, "/v2/rpc/") ? RpcError(13, "Internal error") : Error(13, "Internal error");
    }
    // The handling has taken effect but its answer is replaced: the client sees a failure
    // although, say, its record was written. This lets a test check how a client repeats a
    // request.
    if (fault) answer = FaultAnswer(*fault, request.path);
  }
  // Reset may have emptied the log meanwhile; the entry then is gone with it.
  if (index < log_.size()) {
    // Status 0 marks a request whose client got no answer.
    log_[index].status = answer.drop ? 0 : answer.status;
    log_[index].dropped = answer.drop;
  }
  return answer;
}

// ---- Routing ----

LoopbackGameServer::Answer LoopbackGameServer::Route(std::unique_lock<std::mutex>& lock,
                                                     const LoggedRequest& request) {
  // The number of segments is part of each match, so a path with extra pieces finds no route. A
  // known path with the wrong method also gets "Not Found".
  const std::vector<std::string> segments = Segments(request.path);
  const std::string& method = request.method;
  const auto notFound = [] { return Error(5, "Not Found"); };
  if (segments.size() < 2 || segments[0] != "v2") return notFound();

  // This route and the refresh below come before the token check, because a client without a valid
  // token must be able to reach them.
  if (segments.size() == 4 && segments[1] == "account" && segments[2] == "authenticate" &&
      segments[3] == "device") {
    return method == "POST" ? AuthenticateDevice(request) : notFound();
  }
  if (segments.size() == 4 && segments[1] == "account" && segments[2] == "session" && segments[3] == "refresh") {
    return method == "POST" ? RefreshSession(request) : notFound();
  }

  // Every other call: the route must exist before the token is looked at.
  enum class Call { None, GetAccount, UpdateAccount, Write, Delete, List, Around, StorageWrite, StorageRead, Rpc };
  Call call = Call::None;
  if (segments.size() == 2 && segments[1] == "account") {
    call = method == "GET" ? Call::GetAccount : method == "PUT" ? Call::UpdateAccount : Call::None;
  } else if (segments.size() == 3 && segments[1] == "leaderboard") {
    call = method == "POST" ? Call::Write : method == "DELETE" ? Call::Delete : method == "GET" ? Call::List : Call::None;
  } else if (segments.size() == 5 && segments[1] == "leaderboard" && segments[3] == "owner") {
    // "/v2/leaderboard/rank_0/owner/abc" has five segments: the board is segments[2] and the owner
    // segments[4].
    call = method == "GET" ? Call::Around : Call::None;
  } else if (segments.size() == 2 && segments[1] == "storage") {
    call = method == "PUT" ? Call::StorageWrite : method == "POST" ? Call::StorageRead : Call::None;
  } else if (segments.size() == 3 && segments[1] == "rpc") {
    call = method == "POST" || method == "GET" ? Call::Rpc : Call::None;
  }
  if (call == Call::None) return notFound();

  const std::optional<Caller> caller = Bearer(request);
  if (!caller) {
    // Bearer gives nothing in both cases; the header tells a missing token from a refused one.
    const std::string message = request.Header("Authorization").empty() ? "Auth token required" : "Auth token invalid";
    return call == Call::Rpc ? RpcError(16, message) : Error(16, message);
  }
  // The handlers run with the mutex held by Process. CallRpc alone gets the lock, as it has to
  // release it.
  switch (call) {
    case Call::GetAccount: return GetAccount(*caller);
    case Call::UpdateAccount: return UpdateAccount(*caller, request);
    case Call::Write: return WriteRecord(*caller, segments[2], request);
    case Call::Delete: return DeleteRecord(*caller, segments[2]);
    case Call::List: return ListRecords(segments[2], request);
    case Call::Around: return ListAroundOwner(segments[2], segments[4], request);
    case Call::StorageWrite: return WriteStorage(*caller, request);
    case Call::StorageRead: return ReadStorage(*caller, request);
    case Call::Rpc: return CallRpc(lock, *caller, segments[2], request);
    case Call::None: break;
  }
  return notFound();
}

// Looks for an answer in this order: a scripted payload, a handler registered by the test, a
// built-in procedure. If none gives one, the client gets code 5.
LoopbackGameServer::Answer LoopbackGameServer::CallRpc(std::unique_lock<std::mutex>& lock, const Caller& caller,
                                                       const std::string& id, const LoggedRequest& request) {
  RpcCall call;
  call.id = Lower(id);
  call.userId = caller.userId;
  call.username = caller.username;
  std::optional<RpcOutcome> outcome;
  // Checked before the body is parsed, so a scripted payload answers even a request whose body
  // would be refused.
  if (std::optional<std::string> replaced = TakePayloadOverride(call.id)) {
    outcome = RpcOutcome::Payload(std::move(*replaced));
  } else if (request.method == "GET") {
    // A GET without the parameter, like a POST with an empty body, leaves the payload at its
    // initial value.
    const auto found = request.params.find("payload");
    if (found != request.params.end()) call.payload = found->second;
  } else if (!request.body.empty()) {
    // The payload travels as a JSON string literal.
    const Json body = Json::parse(request.body, nullptr, false);
    // The third argument of parse makes bad JSON a discarded value instead of an exception. A bare
    // object is refused as well: the object has to arrive as text inside a JSON string.
    if (body.is_discarded() || !body.is_string()) return RpcError(3, "Unable to unmarshal payload");
    call.payload = body.get<std::string>();
  }

  const auto custom = rpcs_.find(call.id);
  if (outcome) {
    // A replaced answer reaches no procedure.
  } else if (custom != rpcs_.end()) {
    // The handler is copied and called without the lock, because it may call this server's own
    // methods, which take the same non-recursive mutex and would hang. The copy stays valid if
    // RegisterRpc replaces the entry meanwhile.
    const RpcHandler handler = custom->second;
    lock.unlock();
    try {
      outcome = handler(call);
    } catch (const std::exception& error) {
      outcome = RpcOutcome::Error(13, error.what());
    }
    // Process still writes to the log after this call and relies on holding the mutex.
    lock.lock();
  } else {
    outcome = BuiltInRpc(call.id, call);
  }
  if (!outcome) return RpcError(5, "RPC function not found");
  if (!outcome->ok) return RpcError(outcome->code, outcome->message);
  Json answer = Json::object();
  // The payload goes out as a string, so {"a":1} is sent with its quotes escaped and the client
  // parses twice. For bytes that are not UTF-8 dump throws, which Process answers as code 13.
  answer["payload"] = outcome->payload;
  return {200, answer.dump(), false};
}

// ---- Shared helpers ----

int LoopbackGameServer::StatusOfCode(int code) {
  switch (code) {
    case 3: return 400;
    case 4: return 504;
    case 5: return 404;
    case 6: return 409;
    case 7: return 403;
    case 8: return 429;
    case 9: return 400;
    case 12: return 501;
    case 14: return 503;
    case 16: return 401;
    default: return 500;
  }
}

LoopbackGameServer::Answer LoopbackGameServer::Error(int code, const std::string& message) {
  Json body = Json::object();
  body["code"] = code;
  body["message"] = message;
  return {StatusOfCode(code), body.dump(), false};
}

// Unlike Error, it gives the text twice, under "error" and "message", which is the form procedure
// calls answer with.
LoopbackGameServer::Answer LoopbackGameServer::RpcError(int code, const std::string& message) {
  Json body = Json::object();
  body["error"] = message;
  body["message"] = message;
  body["code"] = code;
  return {StatusOfCode(code), body.dump(), false};
}

// Each random byte picks one character by remainder: with sixteen characters, byte 200 picks index
// 8. The alphabet must not be empty.
std::string LoopbackGameServer::RandomText(std::size_t length, std::string_view alphabet) {
  std::vector<unsigned char> bytes(length);
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    // The pool is never empty on Linux; should it fail, fall back to a clock-seeded draw.
    std::uint64_t state = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (auto& byte : bytes) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      // Takes the top byte, since the low bits of such a generator repeat after short periods. The
      // multiplication wraps, which is well defined for unsigned values.
      byte = static_cast<unsigned char>(state >> 56);
    }
  }
  std::string text;
  text.reserve(length);
  for (const unsigned char byte : bytes) text.push_back(alphabet[byte % alphabet.size()]);
  return text;
}

std::string LoopbackGameServer::NewId() const {
  // A version 4 UUID.
  unsigned char bytes[16] = {};
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    const std::string fallback = RandomText(sizeof bytes, "0123456789abcdef");
    // The fallback text has exactly sixteen characters, one for each byte.
    std::copy(fallback.begin(), fallback.end(), bytes);
  }
  // Puts the version, 4, into the upper half of the byte: 0xAB becomes 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // Sets the top two bits to 10, the UUID variant: 0xFF becomes 0xBF, so this group starts with 8,
  // 9, a or b.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char hex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 16; ++i) {
    // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) id.push_back('-');
    id.push_back(hex[bytes[i] >> 4]);
    id.push_back(hex[bytes[i] & 0x0F]);
  }
  return id;
}

// Writes UTC in whole seconds: 0 gives "1970-01-01T00:00:00Z". gmtime_r fills a local value, so
// threads share no buffer.
std::string LoopbackGameServer::FormatTime(std::int64_t unixSeconds) const {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  ::gmtime_r(&time, &parts);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Turns three bytes into four characters and adds no padding: "Man" gives "TWFu", "Ma" gives "TWE"
// and "M" gives "TQ".
std::string LoopbackGameServer::Base64UrlEncode(std::string_view bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  std::size_t i = 0;
  // Written as a sum because size() - 2 would wrap for inputs of less than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
    text += {alphabet[value >> 18], alphabet[(value >> 12) & 63], alphabet[(value >> 6) & 63], alphabet[value & 63]};
  }
  if (bytes.size() - i == 1) {
    const unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    text += {alphabet[value >> 18], alphabet[(value >> 12) & 63]};
  } else if (bytes.size() - i == 2) {
    const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    text += {alphabet[value >> 18], alphabet[(value >> 12) & 63], alphabet[(value >> 6) & 63]};
  }
  return text;
}

// Takes the URL alphabet or the standard one, not a mix, with or without padding. A foreign
// character gives nullopt; empty input gives an empty string.
std::optional<std::string> LoopbackGameServer::Base64Decode(std::string_view text, bool url) {
  const auto digit = [url](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == (url ? '-' : '+')) return 62;
    if (c == (url ? '_' : '/')) return 63;
    return -1;
  };
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // A single leftover character carries six bits, too few for a byte, so no encoder produces such
  // a length.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  unsigned value = 0;
  int bits = 0;
  for (const char c : text) {
    const int d = digit(c);
    if (d < 0) return std::nullopt;
    value = (value << 6) | static_cast<unsigned>(d);
    bits += 6;
    // bits counts the bits not yet written out. For "TQ" the digits 19 and 16 make 1232 with 12
    // bits; shifting by 4 gives 77, which is "M", and the last four bits are dropped. The mask
    // removes bits of earlier bytes that are still in value.
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((value >> bits) & 0xFF));
    }
  }
  return bytes;
}

}  // namespace TestSupport
