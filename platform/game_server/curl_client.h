#pragma once

#include "platform/game_server/client.h"
#include "engine/event.h"
#include "engine/main_thread_queue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Host;
}

namespace Platform::GameServer {

// The game server's REST API over HTTP(S), with libcurl.
//
// Address: {scheme}://{host}:{port}. https verifies the peer and its host name; plain http is
// only allowed to a loopback host. A refused address fails every call before any connection.
// Login and refresh authorise with Basic (the server key as user name, an empty password), every
// other call with Bearer and the session's auth token. The server key, the tokens and the device
// id are never logged; log lines name a call by its method and path pattern only. A server that
// cannot be reached (ApiError::unreachable) is named by its address in the error's message and
// logged only at debug level: the caller says what that means for the game.
//
// Transport: the requests run one at a time, in the order they were made, on one reused curl
// handle, so connections are kept alive between calls; what every request shares (the checked
// address, the options, the header lists for the current token, the buffers) is made once and
// reused. Answers 500, 502, 503 and 504 are tried again, at most maxRetries times, after a random
// wait in [0, 2^n x retryBaseMs] ms before retry n (n from 1); every other answer, and every
// transport failure, ends the call at once. Each attempt gives up after timeoutMs. A remote
// procedure with a payload may change the server's state (a race score is added) and is never
// sent twice: it is not retried, and it goes on a connection of its own, because libcurl sends a
// request again by itself when a kept-alive connection it reused turns out to be closed.
//
// Everything runs on the main thread, without a thread of its own: a call starts its transfer at
// once, every frame moves the transfer on without blocking (at its start, before the queue is
// drained), and while the main thread waits for work (MainThreadQueue::WaitForAction, a window's
// rest between frames) it sleeps in libcurl's poll on the sockets, woken by posts to the queue.
// So a request costs the main thread's own sleep on the network and nothing else. The client binds
// to the host that runs when a call is made (a call made while no host runs fails at once).
// Answers are read when they arrive; the awaiting task resumes when the queue is next drained,
// never inside a call into the client.
//
// Destroying the client aborts the request in progress and drops those not yet started; their
// tasks then complete with a transport error ("the client was closed") when the main thread next
// drains its queue. Tasks awaiting a call may outlive the client.
class CurlClient final : public Client, private Engine::IdleWaiter {
 public:
  struct Options {
    std::string scheme = "https";
    std::string host;
    int port = 7350;
    std::string serverKey;
    int retryBaseMs = 500;
    int maxRetries = 4;
    int timeoutMs = 15000;
    // The wait before a retry, in ms, given its upper bound: a value in [0, boundMs] (others are
    // clamped). None: uniform, from a source seeded by the system.
    std::function<std::int64_t(std::int64_t boundMs)> retryJitter;
  };

  // The address and key from the settings `serverScheme` (default "https"), `serverHost`,
  // `serverPort` (default 7350) and `serverKey`.
  CurlClient();
  explicit CurlClient(Options options);
  ~CurlClient() override;
  CurlClient(const CurlClient&) = delete;
  CurlClient& operator=(const CurlClient&) = delete;

  static Options OptionsFromSettings();

  Engine::Task<Result<Session>> AuthenticateDevice(std::string deviceId, bool create,
                                                   std::optional<std::string> username,
                                                   std::map<std::string, std::string> vars) override;
  Engine::Task<Result<Session>> RefreshSession(std::string refreshToken) override;
  Engine::Task<Result<Account>> GetAccount(Session session) override;
  Engine::Task<Result<Empty>> UpdateAccount(Session session, std::optional<std::string> username,
                                            std::optional<std::string> displayName) override;
  Engine::Task<Result<LeaderboardRecord>> WriteLeaderboardRecord(Session session, std::string leaderboardId,
                                                                std::int64_t score, std::int64_t subscore,
                                                                std::string metadata, int operatorOverride) override;
  Engine::Task<Result<Empty>> DeleteLeaderboardRecord(Session session, std::string leaderboardId) override;
  Engine::Task<Result<LeaderboardRecordList>> ListLeaderboardRecords(Session session, std::string leaderboardId,
                                                                    std::vector<std::string> ownerIds, int limit,
                                                                    std::string cursor) override;
  Engine::Task<Result<LeaderboardRecordList>> ListLeaderboardRecordsAroundOwner(Session session,
                                                                               std::string leaderboardId,
                                                                               std::string ownerId,
                                                                               int limit) override;
  Engine::Task<Result<std::vector<StorageObjectAck>>> WriteStorageObjects(Session session,
                                                                         std::vector<StorageObject> objects) override;
  Engine::Task<Result<std::vector<StorageObject>>> ReadStorageObjects(Session session,
                                                                     std::vector<StorageObjectId> ids) override;
  Engine::Task<Result<std::string>> Rpc(Session session, std::string id, std::optional<std::string> payload) override;

  // Only records the request: the socket is never connected.
  void CloseSocket() override;
  bool SocketCloseRequested() const { return socketCloseRequested_; }

  // Whether the address passed the URL policy.
  bool AddressAllowed() const { return addressAllowed_; }
  // TCP connections opened so far (a kept-alive connection counts once).
  long ConnectionsOpened() const { return connectionsOpened_; }

  // A call's request and the transport's answer; defined with the transport.
  struct Request;
  struct Answer;

 private:
  struct PendingCall;
  struct Transport;
  template <class T>
  using Reader = Result<T> (*)(const Answer&);

  using Clock = std::chrono::steady_clock;

  template <class T>
  Engine::Task<Result<T>> Send(Request request, Reader<T> read);
  // Pumped by the frames of the host and waited on by its queue.
  void Bind(Engine::Host& host);
  void Queue(std::shared_ptr<PendingCall> call, Clock::time_point due);
  // Moves the transfer in progress on, and starts the next call that is due when it ends.
  void Pump();
  bool StartNext();
  void Wait(std::chrono::microseconds limit) override;
  void Wake() override;
  // Sets the handle up for the request and attaches it; false, with the answer that stands for it,
  // when the request cannot be sent.
  bool Begin(const Request& request, Answer* refused);
  // The answer of the transfer that ended with the result (a CURLcode); detaches the handle.
  Answer Complete(int result);
  // A retry for a retried status, otherwise the call's end.
  void Settle(const std::shared_ptr<PendingCall>& call, Answer answer);
  std::int64_t RetryWait(int retry);

  const Options options_;
  std::string baseUrl_;
  bool addressAllowed_ = false;
  std::string refusal_;
  bool socketCloseRequested_ = false;
  long connectionsOpened_ = 0;
  // The curl handle and its header lists; the retry random source.
  std::unique_ptr<Transport> transport_;
  std::mt19937_64 random_;
  // Calls not started yet, by when they may start (a retry waits), then in the order they came.
  std::map<std::pair<Clock::time_point, std::uint64_t>, std::shared_ptr<PendingCall>> queued_;
  std::uint64_t nextSequence_ = 0;
  // The call whose transfer is attached to the handle.
  std::shared_ptr<PendingCall> running_;
  // The host bound to: its queue, and the frame hook that pumps the transfers.
  std::weak_ptr<Engine::MainThreadQueue> queue_;
  Engine::Subscription frameStart_;
};

}  // namespace Platform::GameServer
