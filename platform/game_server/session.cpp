#include "platform/game_server/types.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Platform::GameServer {
namespace {

// The value of one base64url digit, or -1. Standard base64's '+' and '/' are accepted too.
int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-' || c == '+') return 62;
  if (c == '_' || c == '/') return 63;
  return -1;
}

// base64url without padding (trailing '=' tolerated); none when the text is not base64.
std::optional<std::string> DecodeBase64Url(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() * 3 / 4);
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const int value = DigitValue(c);
    if (value < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((buffer >> bits) & 0xFFu));
    }
  }
  return bytes;
}

// The payload object of a JSON Web Token (the second of three dot-separated parts), or none.
std::optional<nlohmann::json> TokenPayload(const std::string& token) {
  const std::size_t first = token.find('.');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t second = token.find('.', first + 1);
  if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) return std::nullopt;
  const auto text = DecodeBase64Url(std::string_view(token).substr(first + 1, second - first - 1));
  if (!text.has_value()) return std::nullopt;
  nlohmann::json payload = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (payload.is_discarded() || !payload.is_object()) return std::nullopt;
  return payload;
}

// A Unix-seconds claim: an integer, or a number with no fraction within range.
std::optional<std::int64_t> SecondsClaim(const nlohmann::json& payload, const char* name) {
  const auto found = payload.find(name);
  if (found == payload.end()) return std::nullopt;
  if (found->is_number_integer()) return found->get<std::int64_t>();
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (found->is_number_float()) {
    const double value = found->get<double>();
    // 2^63 as a double; anything at or past it does not fit.
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) >= 9.2233720368547758e18) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
  }
  return std::nullopt;
}

std::optional<std::string> TextClaim(const nlohmann::json& payload, const char* name) {
  const auto found = payload.find(name);
  if (found == payload.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

std::optional<Session> Session::FromTokens(std::string authToken, std::string refreshToken, bool created) {
  const auto payload = TokenPayload(authToken);
  if (!payload.has_value()) return std::nullopt;
  auto userId = TextClaim(*payload, "uid");
  const auto expiresAt = SecondsClaim(*payload, "exp");
  if (!userId.has_value() || userId->empty() || !expiresAt.has_value()) return std::nullopt;
  // The user name is optional in the payload, but when present it must be text.
  std::string username;
  if (payload->contains("usn")) {
    auto name = TextClaim(*payload, "usn");
    if (!name.has_value()) return std::nullopt;
    username = std::move(*name);
  }

  Session session;
  session.userId = std::move(*userId);
  session.username = std::move(username);
  session.expiresAt = *expiresAt;
  // An unreadable refresh token leaves its expiry at 0 (already expired): the session itself is
  // still usable until the auth token expires.
  if (const auto refreshPayload = TokenPayload(refreshToken)) {
    session.refreshExpiresAt = SecondsClaim(*refreshPayload, "exp").value_or(0);
  }
  session.authToken = std::move(authToken);
  session.refreshToken = std::move(refreshToken);
  session.created = created;
  return session;
}

}  // namespace Platform::GameServer
