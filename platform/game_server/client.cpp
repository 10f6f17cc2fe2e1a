/*
 * Holds one process-wide client pointer in an atomic; swapping returns the previous pointer, and
 * nothing here deletes either.
 */
#include "platform/game_server/client.h"

#include <atomic>

namespace Platform::GameServer {
namespace {

std::atomic<Client*> current{nullptr};

}  // namespace

Client* Client::Current() { return current.load(); }

Client* Client::SetCurrent(Client* client) { return current.exchange(client); }

}  // namespace Platform::GameServer
