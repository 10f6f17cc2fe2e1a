/*
 * Copies the shown fields of a server account and converts its creation time for display. The time
 * is kept as the server's text and parsed at each CreateTime call, so a malformed one gives an
 * empty result there and does not disturb Update. LocalTimeOf reads the date and time, the
 * fraction and the zone in turn, brings them to UTC and then lets UtcToLocal apply the process's
 * zone.
 */
#include "tracking/server/user_info.h"

#include "platform/iso_date_time.h"
#include "tracking/server/user_metadata_extensions.h"

#include <ctime>

namespace FenraStudio::FenraTrackingSystem::Server {
namespace {

constexpr std::size_t kDateTimeLength = 19;  // YYYY-MM-DDTHH:MM:SS

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The offset of a zone designator from UTC in seconds: "Z", "+HH:MM" or "-HH:MM".
std::optional<int> ZoneOffsetSeconds(std::string_view zone) {
  if (zone == "Z" || zone == "z") return 0;
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
  if (!IsDigit(zone[1]) || !IsDigit(zone[2]) || !IsDigit(zone[4]) || !IsDigit(zone[5])) return std::nullopt;
  const int hours = (zone[1] - '0') * 10 + (zone[2] - '0');
  const int minutes = (zone[4] - '0') * 10 + (zone[5] - '0');
  if (hours > 23 || minutes > 59) return std::nullopt;
  const int seconds = hours * 3600 + minutes * 60;
  // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
  return zone[0] == '-' ? -seconds : seconds;
}

// A UTC date-time in the process's local zone (TZ read afresh).
std::optional<Engine::DateTime> UtcToLocal(const Engine::DateTime& utc) {
  static const Engine::DateTime epoch = *Engine::DateTime::Make(1970, 1, 1);
  const std::int64_t milliseconds = (utc - epoch).TotalMillisecondsCount();
  std::int64_t seconds = milliseconds / 1000;
  // Division rounds towards zero, but times before 1970 need rounding down: -500 ms gives 0,
  // corrected to -1, and the 500 ms added back below then fit.
  if (milliseconds % 1000 < 0) --seconds;
  const auto instant = static_cast<std::time_t>(seconds);
  ::tzset();
  std::tm fields{};
  if (::localtime_r(&instant, &fields) == nullptr) return std::nullopt;
  return Engine::DateTime::Make(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                fields.tm_min, fields.tm_sec, utc.Millisecond());
}

}  // namespace

UserInfo::UserInfo(const Platform::GameServer::Account& account) { Update(account); }

void UserInfo::Update(const Platform::GameServer::Account& account) {
  id = account.userId;
  username = account.username;
  metadata = UserMetadataExtensions::GetUserMetadata(account);
  createTime = account.createTime;
}

void UserInfo::Update(const UserInfo& other) {
  // The id is not taken over from the other object.
  username = other.username;
  metadata = other.metadata;
  createTime = other.createTime;
}

std::optional<Engine::DateTime> UserInfo::CreateTime() const { return LocalTimeOf(createTime); }

std::string UserInfo::ToString() const { return "id: " + id + ", username: " + username; }

std::optional<Engine::DateTime> UserInfo::LocalTimeOf(std::string_view rfc3339) {
  // At least one character must follow the seconds, so a time without a zone is refused and the
  // index below stays in range.
  if (rfc3339.size() <= kDateTimeLength) return std::nullopt;
  std::string base(rfc3339.substr(0, kDateTimeLength));
  if (base[10] == 't' || base[10] == ' ') base[10] = 'T';
  const std::optional<Engine::DateTime> fields = Platform::ParseIsoDateTime(base);
  if (!fields.has_value()) return std::nullopt;

  std::size_t pos = kDateTimeLength;
  int millisecond = 0;
  if (rfc3339[pos] == '.') {
    const std::size_t start = ++pos;
    // The scale runs 100, 10, 1, 0, so ".25" gives 250 and digits after the third add nothing:
    // ".1239" gives 123.
    for (int scale = 100; pos < rfc3339.size() && IsDigit(rfc3339[pos]); ++pos, scale /= 10) {
      millisecond += (rfc3339[pos] - '0') * scale;
    }
    if (pos == start) return std::nullopt;
  }
  const std::optional<int> offset = ZoneOffsetSeconds(rfc3339.substr(pos));
  if (!offset.has_value()) return std::nullopt;
  // The offset is subtracted to reach UTC: 12:00:00.25+02:00 becomes 10:00:00.250.
  return UtcToLocal(fields->AddMilliseconds(millisecond).AddSeconds(-*offset));
}

}  // namespace FenraStudio::FenraTrackingSystem::Server
