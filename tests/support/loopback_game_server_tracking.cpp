// The install-tracking procedures of the loopback game server. The rules are described at the top
// of loopback_game_server.h.

#include "tests/support/loopback_game_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace TestSupport {

namespace {

using Json = nlohmann::ordered_json;
using RpcOutcome = LoopbackGameServer::RpcOutcome;

// Sent as "Result" in a successful answer. The procedures answering this way use it for an unknown
// platform, while a malformed payload gives an error instead.
constexpr int Failed = 0;
constexpr int Registered = 10;
constexpr int AlreadyRegistered = 20;
constexpr int NoData = 30;
// These share their numbers with Registered and AlreadyRegistered, so a result can only be read
// together with the procedure that sent it.
constexpr int Succeeded = 10;
constexpr int NoRewardToApprove = 20;

// A payload's keys that name stores and apps, in the order asked for; none when the payload is
// not an object or one key is missing or not a 32-bit integer.
std::optional<std::vector<std::int32_t>> IntegerKeys(const Json& object, std::initializer_list<const char*> names) {
  // Text that failed to parse arrives as a discarded value, which is not an object, so it is
  // refused here as well.
  if (!object.is_object()) return std::nullopt;
  std::vector<std::int32_t> values;
  for (const char* name : names) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned, so each kind is compared in its own
    // type. The check has to come before the conversion below: 4294967297 is refused here, where
    // narrowing it to 32 bits would give 1.
    const bool fits = found->is_number_unsigned()
                          ? found->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                          : found->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                found->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) return std::nullopt;
    // Values are added in the order of the names, and callers pick them by position, so a change
    // to a name list must be matched by the indexes used after it.
    values.push_back(found->get<std::int32_t>());
  }
  return values;
}

// Serves the procedures that need nothing but integers. GetInstalledApps parses the payload itself
// because it also reads "Version".
std::optional<std::vector<std::int32_t>> IntegerKeys(const std::string& payload,
                                                     std::initializer_list<const char*> names) {
  return IntegerKeys(Json::parse(payload, nullptr, false), names);
}

bool KnownPlatform(std::int32_t platform) {
  return platform == LoopbackGameServer::AndroidPlatform || platform == LoopbackGameServer::IOSPlatform;
}

bool Contains(const std::vector<std::int32_t>& apps, std::int32_t app) {
  return std::find(apps.begin(), apps.end(), app) != apps.end();
}

// Whether the tracker's list holds the app.
bool Lists(const std::map<std::int32_t, std::vector<std::int32_t>>& lists, std::int32_t tracker, std::int32_t app) {
  // A tracker without an entry counts as one with an empty list, and looking it up does not create
  // the entry.
  const auto found = lists.find(tracker);
  return found != lists.end() && Contains(found->second, app);
}

RpcOutcome ResultAnswer(int result) {
  Json answer = Json::object();
  answer["Result"] = result;
  return RpcOutcome::Payload(answer.dump());
}

RpcOutcome InvalidPayload() { return RpcOutcome::Error(3, "Invalid payload."); }

}  // namespace

// The last step of the lookup started in BuiltInRpc; an empty optional means the id is not a
// built-in procedure.
std::optional<RpcOutcome> LoopbackGameServer::TrackingRpc(const std::string& id, const RpcCall& call) {
  if (id == "register_app_install_tracking") return RegisterAppInstallTracking(call);
  if (id == "register_app_install") return RegisterAppInstall(call);
  if (id == "get_unrewarded_installs") return GetUnrewardedInstalls(call);
  if (id == "approve_install_rewards") return ApproveInstallRewards(call);
  if (id == "get_installed_apps") return GetInstalledApps(call);
  return std::nullopt;
}

// Returns null for a user and platform with no state yet and does not create any, which lets the
// reading procedures stay const. The pointer leads into the map itself, so it must only be used
// while the state cannot change.
const LoopbackGameServer::TrackingState* LoopbackGameServer::FindTracking(const std::string& userId,
                                                                          int platform) const {
  const auto found = tracking_.find({userId, platform});
  return found == tracking_.end() ? nullptr : &found->second;
}

RpcOutcome LoopbackGameServer::RegisterAppInstallTracking(const RpcCall& call) {
  const auto keys = IntegerKeys(call.payload, {"AppPlatformType", "TrackerAppId", "TrackedAppId"});
  if (!keys) return InvalidPayload();
  const std::int32_t platform = (*keys)[0];
  const std::int32_t tracker = (*keys)[1];
  const std::int32_t tracked = (*keys)[2];
  // Checked before the map is indexed, so a refused call leaves no empty state behind. An app
  // cannot track itself.
  if (!KnownPlatform(platform) || tracker == tracked) return ResultAnswer(Failed);
  TrackingState& state = tracking_[{call.userId, platform}];
  // The tracker comes first and the tracked app second. RegisterAppInstall and
  // GetUnrewardedInstalls rely on that order.
  const std::pair pair{tracker, tracked};
  if (std::find(state.pairs.begin(), state.pairs.end(), pair) != state.pairs.end()) {
    return ResultAnswer(AlreadyRegistered);
  }
  state.pairs.push_back(pair);
  return ResultAnswer(Registered);
}

// Records an install once per user and platform and queues a reward for each tracker that has a
// pair with the app. Only pairs known at this moment count, since RegisterAppInstallTracking does
// not look at earlier installs.
RpcOutcome LoopbackGameServer::RegisterAppInstall(const RpcCall& call) {
  const auto keys = IntegerKeys(call.payload, {"AppPlatformType", "TrackedAppId"});
  if (!keys) return InvalidPayload();
  const std::int32_t platform = (*keys)[0];
  const std::int32_t tracked = (*keys)[1];
  if (!KnownPlatform(platform)) return ResultAnswer(Failed);
  TrackingState& state = tracking_[{call.userId, platform}];
  // A repeated install ends here, so it neither raises the version nor queues rewards again.
  if (Contains(state.installed, tracked)) return ResultAnswer(AlreadyRegistered);
  state.installed.push_back(tracked);
  // Goes up together with the list of installed apps, so GetInstalledApps reports a new version
  // whenever this procedure has added an app.
  ++state.version;
  bool trackedByAny = false;
  // With the pairs (1, 5), (2, 5) and (1, 7), installing app 5 puts it on the pending lists of
  // trackers 1 and 2 and answers Registered. Installing app 9 matches no pair: it is still
  // recorded as installed, but the answer is NoData.
  for (const auto& [tracker, app] : state.pairs) {
    if (app != tracked) continue;
    trackedByAny = true;
    // An app already pending or approved for this tracker is not queued again, so one install is
    // not rewarded twice. It still counts as tracked for the result.
    if (!Lists(state.pending, tracker, tracked) && !Lists(state.approved, tracker, tracked)) {
      state.pending[tracker].push_back(tracked);
    }
  }
  return ResultAnswer(trackedByAny ? Registered : NoData);
}

RpcOutcome LoopbackGameServer::GetUnrewardedInstalls(const RpcCall& call) const {
  const auto keys = IntegerKeys(call.payload, {"AppPlatformType", "TrackerAppId"});
  // This procedure has no "Result" field, so an unknown platform is reported as an invalid payload
  // and not as Failed.
  if (!keys || !KnownPlatform((*keys)[0])) return InvalidPayload();
  const std::int32_t tracker = (*keys)[1];
  const TrackingState* state = FindTracking(call.userId, (*keys)[0]);
  const bool tracks = state != nullptr && std::any_of(state->pairs.begin(), state->pairs.end(),
                                                      [tracker](const auto& pair) { return pair.first == tracker; });
  Json answer = Json::object();
  // A tracker with no pairs gets "{}", while one with pairs but nothing pending gets an empty
  // list, so clients can tell the two cases apart.
  if (tracks) {
    Json infos = Json::array();
    if (const auto pending = state->pending.find(tracker); pending != state->pending.end()) {
      for (const std::int32_t app : pending->second) infos.push_back(Json{{"AppId", app}});
    }
    answer["TrackedAppUnapprovedRewardInfos"] = std::move(infos);
  }
  return RpcOutcome::Payload(answer.dump());
}

// Moves everything pending for one tracker to its approved list; a single app cannot be picked.
RpcOutcome LoopbackGameServer::ApproveInstallRewards(const RpcCall& call) {
  const auto keys = IntegerKeys(call.payload, {"AppPlatformType", "TrackerAppId"});
  if (!keys) return InvalidPayload();
  const std::int32_t platform = (*keys)[0];
  const std::int32_t tracker = (*keys)[1];
  if (!KnownPlatform(platform)) return ResultAnswer(Failed);
  // Uses find and not indexing, so asking about a user without state does not create one.
  const auto state = tracking_.find({call.userId, platform});
  if (state == tracking_.end()) return ResultAnswer(NoRewardToApprove);
  const auto pending = state->second.pending.find(tracker);
  // An approved list is emptied but its entry stays, so both cases must be tested. A second
  // approval in a row therefore answers NoRewardToApprove.
  if (pending == state->second.pending.end() || pending->second.empty()) return ResultAnswer(NoRewardToApprove);
  std::vector<std::int32_t>& approved = state->second.approved[tracker];
  // The apps are copied before the pending list is cleared. Being on the approved list is what
  // keeps RegisterAppInstall from queuing them again.
  approved.insert(approved.end(), pending->second.begin(), pending->second.end());
  pending->second.clear();
  return ResultAnswer(Succeeded);
}

RpcOutcome LoopbackGameServer::GetInstalledApps(const RpcCall& call) const {
  const Json payload = Json::parse(call.payload, nullptr, false);
  const auto keys = IntegerKeys(payload, {"AppPlatformType"});
  if (!keys || !KnownPlatform((*keys)[0])) return InvalidPayload();
  const auto version = payload.find("Version");
  // The field must be present, as a string or null, but its content is not used: the answer holds
  // the full list whichever version the client names.
  if (version == payload.end() || !(version->is_string() || version->is_null())) return InvalidPayload();
  const TrackingState* state = FindTracking(call.userId, (*keys)[0]);
  Json answer = Json::object();
  // The version is sent as text, "3" and not 3. A user without any state gets version "0" and an
  // empty list, not an error.
  answer["Version"] = std::to_string(state == nullptr ? 0 : state->version);
  answer["AppIds"] = state == nullptr ? Json::array() : Json(state->installed);
  return RpcOutcome::Payload(answer.dump());
}

// ---- Test helpers ----

std::optional<LoopbackGameServer::TrackingState> LoopbackGameServer::TrackingOf(const std::string& userId,
                                                                                int platform) const {
  std::lock_guard lock(mutex_);
  const TrackingState* state = FindTracking(userId, platform);
  if (state == nullptr) return std::nullopt;
  // Returns a copy made while the lock is still held; the pointer itself would lead into the
  // shared map after the lock is gone.
  return *state;
}

// Replaces the whole state for the user and platform, without merging and without the checks the
// procedures make. Pairs, installs, pending and approved lists and the version all have to be set
// by the test.
void LoopbackGameServer::PutTracking(const std::string& userId, TrackingState state, int platform) {
  std::lock_guard lock(mutex_);
  tracking_[{userId, platform}] = std::move(state);
}

}  // namespace TestSupport
