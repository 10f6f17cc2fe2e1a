// The race-room procedures of the loopback game server. The rules are described at the top of
// loopback_game_server.h.

#include "tests/support/loopback_game_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace TestSupport {

namespace {

using Json = nlohmann::ordered_json;
using RpcOutcome = LoopbackGameServer::RpcOutcome;

constexpr const char* RoomCollection = "tournament_rooms";

// A procedure's payload: a JSON object, the empty text standing for an empty one.
std::optional<Json> PayloadObject(const std::string& payload) {
  // Many clients send no payload at all, so the empty text has to be caught before the parser,
  // which would reject it as malformed.
  if (payload.empty()) return Json::object();
  // With exceptions switched off, malformed text comes back as a discarded value. Arrays, numbers
  // and strings parse well but are refused too, since the callers look up members by name.
  Json value = Json::parse(payload, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

// Reads an optional setting without ever failing the call. A "time" of 90 gives 90, while a
// missing field, 0, -5, 2.5, "90" or 3000000000 (too large for an int) gives the fallback.
int PositiveOr(const Json& payload, const char* name, int fallback) {
  const auto found = payload.find(name);
  if (found == payload.end() || !found->is_number_integer()) return fallback;
  const auto value = found->get<std::int64_t>();
  return value > 0 && value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : fallback;
}

// {"score": n, "key": "...", "uploadId": "..."}; none when one has the wrong type or the score is
// negative. The upload id is optional.
struct ScoreData {
  // Wider than a player's stored score, so a large upload such as 5000000000 is still accepted
  // here and cut down to the room's maximum later.
  std::int64_t score = 0;
  std::string key;
  std::string uploadId;
};
std::optional<ScoreData> ReadScoreData(const std::string& payload, bool scoreRequired) {
  const std::optional<Json> object = PayloadObject(payload);
  if (!object) return std::nullopt;
  ScoreData data;
  const auto key = object->find("key");
  if (key == object->end() || !key->is_string()) return std::nullopt;
  data.key = key->get<std::string>();
  if (const auto upload = object->find("uploadId"); upload != object->end()) {
    if (!upload->is_string()) return std::nullopt;
    data.uploadId = upload->get<std::string>();
  }
  // AddScoreTournamentRoom requires a score; UpdateShowResultTournamentRoom does not, and then the
  // score stays 0. A score that is present must be valid in both cases.
  const auto score = object->find("score");
  if (score == object->end()) {
    if (scoreRequired) return std::nullopt;
  } else {
    if (!score->is_number_integer() || score->get<std::int64_t>() < 0) return std::nullopt;
    data.score = score->get<std::int64_t>();
  }
  return data;
}

}  // namespace

// The status is worked out from the clock on every call and not stored, so a room ends without any
// event. Created at 1000 with a duration of 300, it runs at 1299 and is over at 1300.
int LoopbackGameServer::StatusOf(const RaceRoom& room) const {
  return now_ < room.createTime + room.duration ? RoomRunning : RoomOver;
}

// Builds the answer shared by all room procedures, shaped like a storage object owned by the
// system user. Players appear in the order they joined.
std::string LoopbackGameServer::RoomText(const Room& room) const {
  const RaceRoom& data = room.data;
  Json players = Json::array();
  for (const auto& player : data.players) {
    Json entry = Json::object();
    entry["userId"] = player.userId;
    entry["score"] = player.score;
    entry["hasShowResult"] = player.hasShowResult;
    entry["metadata"] = player.metadata;
    entry["completedRank"] = player.completedRank;
    players.push_back(std::move(entry));
  }
  Json value = Json::object();
  value["duration"] = data.duration;
  value["maxPlayerCount"] = data.maxPlayerCount;
  value["playerCount"] = data.players.size();
  value["status"] = StatusOf(data);
  value["maxScore"] = data.maxScore;
  value["players"] = std::move(players);
  Json object = Json::object();
  object["collection"] = RoomCollection;
  object["key"] = data.key;
  object["user_id"] = SystemUserId;
  object["create_time"] = FormatTime(data.createTime);
  // The room is dumped to text first and placed as a string inside the outer object, so a client
  // has to parse twice: once for the object and once for its "value".
  object["value"] = value.dump();
  return object.dump();
}

// Tries the race procedures first and passes every other id on to TrackingRpc. An empty optional
// therefore means that neither group knows the id, which differs from a procedure that ran and
// answered with an error.
std::optional<RpcOutcome> LoopbackGameServer::BuiltInRpc(const std::string& id, const RpcCall& call) {
  if (id == "gettournamentroom") return GetTournamentRoom(call);
  if (id == "jointournamentroom") return JoinTournamentRoom(call);
  if (id == "addscoretournamentroom") return AddScoreTournamentRoom(call);
  if (id == "updateshowresulttournamentroom") return UpdateShowResultTournamentRoom(call);
  return TrackingRpc(id, call);
}

RpcOutcome LoopbackGameServer::GetTournamentRoom(const RpcCall& call) const {
  const auto seat = seats_.find(call.userId);
  // Having no seat is a normal state, answered with an empty payload and not with an error. A seat
  // in a room that is over still returns that room, so the player can see the result.
  if (seat == seats_.end()) return RpcOutcome::Payload("");
  return RpcOutcome::Payload(RoomText(rooms_.at(seat->second)));
}

RpcOutcome LoopbackGameServer::JoinTournamentRoom(const RpcCall& call) {
  const std::optional<Json> payload = PayloadObject(call.payload);
  if (!payload) return RpcOutcome::Error(3, "Invalid payload.");
  // A seated player gets the same room back, whatever settings the payload asks for and even when
  // the room is over. The seat is only released once UpdateShowResultTournamentRoom has been
  // called for that room.
  if (const auto seat = seats_.find(call.userId); seat != seats_.end()) {
    return RpcOutcome::Payload(RoomText(rooms_.at(seat->second)));
  }
  const int duration = PositiveOr(*payload, "time", options_.raceDuration);
  const int maxScore = PositiveOr(*payload, "maxScore", options_.raceMaxScore);
  std::string metadata;
  if (const auto found = payload->find("metaData"); found != payload->end()) {
    // Metadata is kept as text: a string as it is, an object in its dumped form. Any other type is
    // ignored and leaves it empty.
    if (found->is_string()) {
      metadata = found->get<std::string>();
    } else if (found->is_object()) {
      metadata = found->dump();
    }
  }

  Room* room = nullptr;
  // Rooms are tried in the order they were added, so the oldest one that fits is filled first.
  for (const auto& key : roomOrder_) {
    Room& candidate = rooms_.at(key);
    const RaceRoom& data = candidate.data;
    // Someone who has already shown the result has no seat but is still listed in the room.
    // Without this check they could enter the same running room a second time.
    const bool listed = std::any_of(data.players.begin(), data.players.end(),
                                    [&call](const RacePlayer& entry) { return entry.userId == call.userId; });
    if (!listed && StatusOf(data) == RoomRunning && static_cast<int>(data.players.size()) < data.maxPlayerCount &&
        data.duration == duration && data.maxScore == maxScore) {
      room = &candidate;
      break;
    }
  }
  // No room fits, so one is opened with the requested duration and maximum score. Its time starts
  // now, and its capacity comes from the server's options, not from the payload.
  if (room == nullptr) {
    Room created;
    created.data.key = NewId();
    created.data.createTime = now_;
    created.data.duration = duration;
    created.data.maxScore = maxScore;
    created.data.maxPlayerCount = options_.roomCapacity;
    roomOrder_.push_back(created.data.key);
    // std::move is only a cast, so the key is still intact when it is used as the index; the
    // contents move afterwards, in the assignment.
    room = &(rooms_[created.data.key] = std::move(created));
  }
  RacePlayer player;
  player.userId = call.userId;
  player.metadata = std::move(metadata);
  room->data.players.push_back(std::move(player));
  // The player list and the seat have to be updated together: the list drives scoring and the seat
  // tells the other procedures which room the player is in.
  seats_[call.userId] = room->data.key;
  return RpcOutcome::Payload(RoomText(*room));
}

RpcOutcome LoopbackGameServer::AddScoreTournamentRoom(const RpcCall& call) {
  const std::optional<ScoreData> data = ReadScoreData(call.payload, true);
  if (!data) return RpcOutcome::Error(3, "Invalid payload.");
  // Refusals are successful answers with an empty payload. Only an unreadable payload gives an
  // error.
  const RpcOutcome refused = RpcOutcome::Payload("");
  const auto roomIt = rooms_.find(data->key);
  const auto seat = seats_.find(call.userId);
  if (roomIt == rooms_.end() || seat == seats_.end() || seat->second != data->key) return refused;
  Room& room = roomIt->second;
  const auto player = std::find_if(room.data.players.begin(), room.data.players.end(),
                                   [&call](const RacePlayer& entry) { return entry.userId == call.userId; });
  if (player == room.data.players.end()) return refused;
  const std::pair<std::string, std::string> upload{call.userId, data->uploadId};
  // A repeated upload is answered with the current room and adds nothing. This comes before the
  // status check, so a retry of an accepted upload still succeeds after the room has ended or the
  // player has finished. The id is paired with the user, so two players may use the same one.
  if (!data->uploadId.empty() && room.takenUploads.count(upload) != 0) return RpcOutcome::Payload(RoomText(room));
  if (StatusOf(room.data) != RoomRunning || player->score >= room.data.maxScore) return refused;
  // Recorded only after the checks above, so a refused upload does not count as taken.
  if (!data->uploadId.empty()) room.takenUploads.insert(upload);
  // The score stops at the maximum: with a maximum of 100, 95 plus 10 gives 100.
  player->score = static_cast<int>(std::min<std::int64_t>(room.data.maxScore, player->score + data->score));
  // Ranks are handed out in order of finishing. A player gets one only once, because the check
  // above refuses any score after the maximum is reached.
  if (player->score >= room.data.maxScore) player->completedRank = room.nextCompletedRank++;
  return RpcOutcome::Payload(RoomText(room));
}

// Marks the result as seen and frees the player to join another room. It needs the player to be
// listed, not seated, so repeating the call succeeds; it does not look at the room's status
// either.
RpcOutcome LoopbackGameServer::UpdateShowResultTournamentRoom(const RpcCall& call) {
  const std::optional<ScoreData> data = ReadScoreData(call.payload, false);
  if (!data) return RpcOutcome::Error(3, "Invalid payload.");
  const auto roomIt = rooms_.find(data->key);
  if (roomIt == rooms_.end()) return RpcOutcome::Error(5, "Room not found.");
  Room& room = roomIt->second;
  const auto player = std::find_if(room.data.players.begin(), room.data.players.end(),
                                   [&call](const RacePlayer& entry) { return entry.userId == call.userId; });
  if (player == room.data.players.end()) return RpcOutcome::Error(7, "Player is not in this room.");
  player->hasShowResult = 1;
  // The seat may already belong to a newer room. If the player has left room A, joined B and then
  // reports A again, the seat in B has to stay.
  if (const auto seat = seats_.find(call.userId); seat != seats_.end() && seat->second == data->key) seats_.erase(seat);
  return RpcOutcome::Payload(RoomText(room));
}

// ---- Test helpers ----

std::vector<LoopbackGameServer::RaceRoom> LoopbackGameServer::Rooms() const {
  // The helpers lock the mutex themselves, unlike the procedures above, and return copies that
  // stay valid after the lock is released.
  std::lock_guard lock(mutex_);
  std::vector<RaceRoom> rooms;
  for (const auto& key : roomOrder_) rooms.push_back(rooms_.at(key).data);
  return rooms;
}

std::optional<LoopbackGameServer::RaceRoom> LoopbackGameServer::RoomOf(const std::string& userId) const {
  std::lock_guard lock(mutex_);
  const auto seat = seats_.find(userId);
  // Goes by the seat, so a player who has shown the result has no room here although the room
  // still lists them.
  if (seat == seats_.end()) return std::nullopt;
  return rooms_.at(seat->second).data;
}

// Adds a room or replaces the one with the same key. An empty key and a zero creation time are
// filled in; a replaced room keeps its place in the order.
std::string LoopbackGameServer::PutRoom(RaceRoom room) {
  std::lock_guard lock(mutex_);
  if (room.key.empty()) room.key = NewId();
  if (room.createTime == 0) room.createTime = now_;
  if (rooms_.count(room.key) == 0) roomOrder_.push_back(room.key);
  // Old seats in this room are dropped before the new ones are set; the other way round, the new
  // seats would be erased as well.
  std::erase_if(seats_, [&room](const auto& seat) { return seat.second == room.key; });
  Room stored;
  for (const auto& player : room.players) {
    // The next rank follows the highest one given: with ranks 1 and 3 present, the next finisher
    // gets 4.
    stored.nextCompletedRank = std::max(stored.nextCompletedRank, player.completedRank + 1);
    if (player.hasShowResult == 0) seats_[player.userId] = room.key;
  }
  stored.data = std::move(room);
  // The key is taken from the stored copy because the room has just been moved from.
  const std::string key = stored.data.key;
  rooms_[key] = std::move(stored);
  return key;
}

std::optional<int> LoopbackGameServer::RoomStatus(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = rooms_.find(key);
  if (found == rooms_.end()) return std::nullopt;
  return StatusOf(found->second.data);
}

}  // namespace TestSupport
