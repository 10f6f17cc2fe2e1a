// Leaderboards of the loopback game server: writes under the board's rules, deletes, listings
// by page and around an owner, and the board helpers of the tests.

#include "tests/support/loopback_game_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace TestSupport {

namespace {

using Json = nlohmann::ordered_json;
using Operator = LoopbackGameServer::Operator;

// Returns nullopt for malformed text as well as for valid JSON of another kind. It serves request
// bodies, record metadata and decoded cursors alike.
std::optional<Json> ParseObject(const std::string& text) {
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

// The whole text must be one number that fits T. from_chars skips no blanks and takes no plus
// sign, so "+5" and " 5" fail, "12x" fails because rest stops at the x, and a number too large for
// T fails with an error code.
template <class T>
std::optional<T> ParseInteger(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || rest != end) return std::nullopt;
  return value;
}

// A 64-bit field as the real server takes it: a decimal string or a JSON integer; absent is 0.
bool ReadInt64(const Json& body, const char* name, std::int64_t& out) {
  const auto found = body.find(name);
  // Set before any return, so the caller has 0 for an absent or null field and also after a
  // refusal.
  out = 0;
  if (found == body.end() || found->is_null()) return true;
  if (found->is_number_integer()) {
    out = found->get<std::int64_t>();
    return true;
  }
  // A JSON number with a fraction is neither an integer nor a string and is refused, as is a
  // string like "1.5" or an empty one.
  if (!found->is_string()) return false;
  const std::optional<std::int64_t> value = ParseInteger<std::int64_t>(found->get<std::string>());
  if (!value) return false;
  out = *value;
  return true;
}

// 0 applies the board's rule; the names are the enumeration's as the real server spells them.
std::optional<int> ReadOperator(const Json& body) {
  const auto found = body.find("operator");
  if (found == body.end() || found->is_null()) return 0;
  if (found->is_number_integer()) {
    const int value = found->get<int>();
    if (value >= 0 && value <= 4) return value;
    return std::nullopt;
  }
  if (!found->is_string()) return std::nullopt;
  // The position in this list is the returned number, which WriteRecord casts to Operator. The
  // order must therefore agree with the enumeration's values. Names are matched exactly, in
  // capitals.
  static const char* const names[] = {"NO_OVERRIDE", "BEST", "SET", "INCREMENT", "DECREMENT"};
  for (int i = 0; i < 5; ++i) {
    if (found->get<std::string>() == names[i]) return i;
  }
  return std::nullopt;
}

// Only the form is checked: 36 characters, dashes at 8, 13, 18 and 23, and hex digits of either
// case elsewhere. Version and variant digits are not looked at.
bool IsUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (text[i] == '-')) return false;
    // The cast is needed because isxdigit is undefined for negative values, which a signed char
    // can hold.
    if (!dash && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Keeps an absent parameter apart from an empty one. An empty limit is present and fails as a
// number, while ListRecords treats an empty cursor as none.
std::optional<std::string> Param(const LoopbackGameServer::LoggedRequest& request, const std::string& name) {
  const auto found = request.params.find(name);
  if (found == request.params.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// ---- Board order ----

std::vector<const LoopbackGameServer::Entry*> LoopbackGameServer::Ordered(const Board& board) {
  // The board is sorted anew on every call, so no stored order has to be kept up to date. The
  // pointers refer to the entries inside the board and must not be used after those are erased.
  std::vector<const Entry*> ordered;
  ordered.reserve(board.records.size());
  for (const auto& [owner, entry] : board.records) ordered.push_back(&entry);
  const bool descending = board.config.order == SortOrder::Descending;
  std::sort(ordered.begin(), ordered.end(), [descending](const Entry* a, const Entry* b) {
    if (a->record.score != b->record.score) {
      return descending ? a->record.score > b->record.score : a->record.score < b->record.score;
    }
    if (a->record.subscore != b->record.subscore) {
      return descending ? a->record.subscore > b->record.subscore : a->record.subscore < b->record.subscore;
    }
    // Among equal scores and subscores the lower sequence, meaning the earlier one to get there,
    // ranks first in both sort orders. Sequences are handed out once per board, so no two entries
    // tie and the unstable std::sort still gives a fixed order.
    return a->sequence < b->sequence;
  });
  return ordered;
}

namespace {

// Empty texts and zero numbers are left out of the answer. Scores and rank are sent as decimal
// strings, num_score as a plain number. The rank is passed in because it follows from the position
// in the sorted board, not from the stored record.
Json RecordJson(const std::string& boardId, const LoopbackGameServer::BoardRecord& record, std::int64_t rank,
                const std::function<std::string(std::int64_t)>& formatTime) {
  Json json = Json::object();
  json["leaderboard_id"] = boardId;
  json["owner_id"] = record.ownerId;
  if (!record.username.empty()) json["username"] = record.username;
  if (record.score != 0) json["score"] = std::to_string(record.score);
  if (record.subscore != 0) json["subscore"] = std::to_string(record.subscore);
  if (record.numScore != 0) json["num_score"] = record.numScore;
  if (!record.metadata.empty()) json["metadata"] = record.metadata;
  json["create_time"] = formatTime(record.createTime);
  json["update_time"] = formatTime(record.updateTime);
  json["rank"] = std::to_string(rank);
  return json;
}

}  // namespace

// ---- Calls ----

LoopbackGameServer::Answer LoopbackGameServer::WriteRecord(const Caller& caller, const std::string& boardId,
                                                           const LoggedRequest& request) {
  const auto boardIt = boards_.find(boardId);
  if (boardIt == boards_.end()) return Error(5, "Leaderboard not found.");
  Board& board = boardIt->second;
  // All input is checked before the record is touched below, so a refused write neither changes a
  // record nor leaves an empty one behind.
  const std::optional<Json> body = ParseObject(request.body);
  if (!body) return Error(3, "Invalid request body");
  std::int64_t score = 0;
  std::int64_t subscore = 0;
  if (!ReadInt64(*body, "score", score)) return Error(3, "Invalid score.");
  if (!ReadInt64(*body, "subscore", subscore)) return Error(3, "Invalid subscore.");
  std::optional<std::string> metadata;
  if (const auto found = body->find("metadata"); found != body->end() && !found->is_null()) {
    if (!found->is_string()) return Error(3, "Metadata value must be JSON, if provided.");
    const std::string text = found->get<std::string>();
    // Metadata arrives as a string that itself holds a JSON object. An empty string counts as not
    // given, so an existing record keeps its old metadata.
    if (!text.empty()) {
      if (!ParseObject(text)) return Error(3, "Metadata value must be JSON, if provided.");
      metadata = text;
    }
  }
  const std::optional<int> operatorOverride = ReadOperator(*body);
  if (!operatorOverride) return Error(3, "Invalid operator.");
  // A request's operator from 1 to 4 replaces the board's rule for this write only.
  const Operator rule = *operatorOverride == 0 ? board.config.rule : static_cast<Operator>(*operatorOverride);
  const bool descending = board.config.order == SortOrder::Descending;

  // The lookup must come before operator[], which inserts a missing entry; afterwards a first
  // write could not be told from a later one.
  const auto existing = board.records.find(caller.userId);
  Entry& entry = board.records[caller.userId];
  BoardRecord& record = entry.record;
  const std::int64_t oldScore = record.score;
  const std::int64_t oldSubscore = record.subscore;
  if (existing == board.records.end()) {
    record.ownerId = caller.userId;
    record.createTime = now_;
    record.metadata = "{}";
    // A first write has nothing to compare with or add to, so its values are stored as sent. For
    // Decrement the record starts at 0, since scores are not taken below 0 there.
    record.score = rule == Operator::Decrement ? 0 : score;
    record.subscore = rule == Operator::Decrement ? 0 : subscore;
  } else {
    switch (rule) {
      // Score and subscore are judged as a pair. On a descending board holding 100/5, a write of
      // 90/9 changes nothing, 100/7 gives 100/7, and 110/1 gives 110/1 with the lower subscore.
      case Operator::Best: {
        const auto better = [descending](std::int64_t candidate, std::int64_t current) {
          return descending ? candidate > current : candidate < current;
        };
        if (better(score, record.score)) {
          record.score = score;
          record.subscore = subscore;
        } else if (score == record.score && better(subscore, record.subscore)) {
          record.subscore = subscore;
        }
        break;
      }
      case Operator::Set:
        record.score = score;
        record.subscore = subscore;
        break;
      case Operator::Increment:
        record.score += score;
        record.subscore += subscore;
        break;
      case Operator::Decrement:
        // The result stops at 0: a score of 10 less 25 becomes 0, not -15.
        record.score = std::max<std::int64_t>(0, record.score - score);
        record.subscore = std::max<std::int64_t>(0, record.subscore - subscore);
        break;
    }
  }
  // Only a first write or a changed value takes a new sequence. Repeating the same score keeps the
  // owner's place among ties, while reaching a tied score by a change puts the owner behind those
  // already there.
  if (existing == board.records.end() || record.score != oldScore || record.subscore != oldSubscore) {
    entry.sequence = board.nextSequence++;
  }
  // These fields change even when the Best rule keeps the old score, so num_score counts accepted
  // writes and not improvements.
  if (metadata) record.metadata = *metadata;
  record.username = caller.username;
  record.updateTime = now_;
  ++record.numScore;

  const std::vector<const Entry*> ordered = Ordered(board);
  // The entry is found by address, as Ordered points at the board's own entries. Its index counts
  // from 0, and the rank is one more.
  const auto place = std::find(ordered.begin(), ordered.end(), &entry) - ordered.begin();
  const Json answer = RecordJson(boardId, record, place + 1, [this](std::int64_t t) { return FormatTime(t); });
  return {200, answer.dump(), false};
}

LoopbackGameServer::Answer LoopbackGameServer::DeleteRecord(const Caller& caller, const std::string& boardId) {
  const auto board = boards_.find(boardId);
  if (board == boards_.end()) return Error(5, "Leaderboard not found.");
  // Erasing a record that does not exist does nothing, so a repeated delete also answers 200.
  board->second.records.erase(caller.userId);
  return {200, "{}", false};
}

LoopbackGameServer::Answer LoopbackGameServer::ListRecords(const std::string& boardId,
                                                           const LoggedRequest& request) const {
  const auto boardIt = boards_.find(boardId);
  if (boardIt == boards_.end()) return Error(5, "Leaderboard not found.");
  const Board& board = boardIt->second;

  // The parameter may be given several times. The set drops repeats, so an owner is listed once
  // however often it is asked for.
  std::set<std::string> owners;
  const auto [first, last] = request.params.equal_range("owner_ids");
  for (auto it = first; it != last; ++it) {
    if (!IsUuid(it->second)) return Error(3, "One or more owner IDs are invalid.");
    owners.insert(it->second);
  }
  const std::optional<std::string> cursorText = Param(request, "cursor");
  const bool hasCursor = cursorText && !cursorText->empty();
  std::size_t limit = 0;
  if (const std::optional<std::string> limitText = Param(request, "limit")) {
    const std::optional<int> value = ParseInteger<int>(*limitText);
    if (!value || *value < 1 || *value > 1000) return Error(3, "Invalid limit - limit must be between 1 and 1000.");
    limit = static_cast<std::size_t>(*value);
  } else if (owners.empty() || hasCursor) {
    // A cursor asks for a page even beside owner ids. The cursor does not carry the limit, so a
    // client that leaves it out on a later page gets one row.
    limit = 1;  // the real server's default; with owner ids alone no page is listed
  }
  std::size_t offset = 0;
  if (hasCursor) {
    const std::optional<std::string> decoded = Base64Decode(*cursorText, true);
    const std::optional<Json> cursor = decoded ? ParseObject(*decoded) : std::nullopt;
    // The contains tests must come first, because operator[] on a const object requires the key to
    // exist. The board id in the cursor stops one board's cursor from being used on another, and
    // the unsigned test refuses a negative offset.
    if (!cursor || !cursor->contains("board") || (*cursor)["board"] != boardId || !cursor->contains("offset") ||
        !(*cursor)["offset"].is_number_unsigned()) {
      return Error(3, "Invalid cursor.");
    }
    offset = (*cursor)["offset"].get<std::size_t>();
  }
  // A cursor holds a position, not a snapshot. Records written or deleted between two pages shift
  // the rows that a position refers to.
  const auto makeCursor = [&boardId](std::size_t at) {
    Json cursor = Json::object();
    cursor["board"] = boardId;
    cursor["offset"] = at;
    return Base64UrlEncode(cursor.dump());
  };
  const auto formatTime = [this](std::int64_t t) { return FormatTime(t); };

  const std::vector<const Entry*> ordered = Ordered(board);
  Json answer = Json::object();
  Json records = Json::array();
  // With a limit of 0, or an offset at or past the end of the board, the loop does not run and no
  // "records" field is sent.
  const std::size_t end = std::min(ordered.size(), offset + limit);
  for (std::size_t i = offset; i < end; ++i) {
    records.push_back(RecordJson(boardId, ordered[i]->record, static_cast<std::int64_t>(i) + 1, formatTime));
  }
  Json ownerRecords = Json::array();
  // Owner records are searched over the whole board, so they appear with their full rank whatever
  // page is asked for, and in board order rather than request order. Owners without a record are
  // left out.
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (owners.count(ordered[i]->record.ownerId) != 0) {
      ownerRecords.push_back(RecordJson(boardId, ordered[i]->record, static_cast<std::int64_t>(i) + 1, formatTime));
    }
  }
  if (!records.empty()) answer["records"] = std::move(records);
  if (!ownerRecords.empty()) answer["owner_records"] = std::move(ownerRecords);
  // With 25 records and a limit of 10, offset 10 gives a next cursor at 20. At offset 20 the sum
  // 30 is past the end, so there is none.
  if (limit > 0 && offset + limit < ordered.size()) answer["next_cursor"] = makeCursor(offset + limit);
  // The step back stops at 0: offset 5 with a limit of 10 gives 0, since the unsigned subtraction
  // would otherwise wrap.
  if (limit > 0 && offset > 0) answer["prev_cursor"] = makeCursor(offset > limit ? offset - limit : 0);
  if (!ordered.empty()) answer["rank_count"] = std::to_string(ordered.size());
  return {200, answer.dump(), false};
}

LoopbackGameServer::Answer LoopbackGameServer::ListAroundOwner(const std::string& boardId,
                                                               const std::string& ownerId,
                                                               const LoggedRequest& request) const {
  const auto boardIt = boards_.find(boardId);
  if (boardIt == boards_.end()) return Error(5, "Leaderboard not found.");
  if (!IsUuid(ownerId)) return Error(3, "Invalid owner ID.");
  std::size_t limit = 1;
  if (const std::optional<std::string> limitText = Param(request, "limit")) {
    const std::optional<int> value = ParseInteger<int>(*limitText);
    if (!value || *value < 1 || *value > 100) return Error(3, "Invalid limit - limit must be between 1 and 100.");
    limit = static_cast<std::size_t>(*value);
  }
  const std::vector<const Entry*> ordered = Ordered(boardIt->second);
  const auto own = std::find_if(ordered.begin(), ordered.end(),
                                [&ownerId](const Entry* entry) { return entry->record.ownerId == ownerId; });
  // A window of `limit` rows with the owner in it, about half of them above; an owner without a
  // record gets the top of the board.
  std::size_t start = 0;
  if (own != ordered.end()) {
    const auto index = static_cast<std::size_t>(own - ordered.begin());
    // With 12 records, a limit of 5 and the owner at index 10, start is first 10 - 2 = 8. The last
    // full window starts at 12 - 5 = 7, so start becomes 7 and the rows have ranks 8 to 12. Both
    // conditionals keep the unsigned subtractions from wrapping.
    start = index > limit / 2 ? index - limit / 2 : 0;
    const std::size_t lastStart = ordered.size() > limit ? ordered.size() - limit : 0;
    start = std::min(start, lastStart);
  }
  const auto formatTime = [this](std::int64_t t) { return FormatTime(t); };
  Json answer = Json::object();
  Json records = Json::array();
  for (std::size_t i = start; i < std::min(ordered.size(), start + limit); ++i) {
    records.push_back(RecordJson(boardId, ordered[i]->record, static_cast<std::int64_t>(i) + 1, formatTime));
  }
  if (!records.empty()) answer["records"] = std::move(records);
  if (!ordered.empty()) answer["rank_count"] = std::to_string(ordered.size());
  return {200, answer.dump(), false};
}

// ---- Test helpers ----

void LoopbackGameServer::CreateBoards() {
  // Rebuilds each board from its stored configuration and drops all records, so sequences start
  // afresh as well. No lock is taken here, unlike in the helpers below.
  boards_.clear();
  for (const auto& [id, config] : boardConfigs_) boards_[id].config = config;
}

void LoopbackGameServer::ConfigureBoard(const BoardConfig& config) {
  std::lock_guard lock(mutex_);
  // The configuration is stored twice: boardConfigs_ lets CreateBoards restore the board, and
  // boards_ holds the live one. Existing records stay, and a changed order shows at the next
  // listing because sorting happens on reading.
  boardConfigs_[config.id] = config;
  boards_[config.id].config = config;
}

void LoopbackGameServer::RemoveBoard(const std::string& id) {
  std::lock_guard lock(mutex_);
  // Both entries must go, or the next CreateBoards would bring the board back.
  boardConfigs_.erase(id);
  boards_.erase(id);
}

bool LoopbackGameServer::HasBoard(const std::string& id) const {
  std::lock_guard lock(mutex_);
  return boards_.count(id) != 0;
}

std::vector<std::string> LoopbackGameServer::SeedBoard(const std::string& id, const std::vector<SeedRecord>& records) {
  std::lock_guard lock(mutex_);
  // An unknown board gives an empty list and creates nothing.
  std::vector<std::string> owners;
  const auto board = boards_.find(id);
  if (board == boards_.end()) return owners;
  for (const auto& seed : records) {
    const std::string owner = seed.ownerId.empty() ? NewId() : seed.ownerId;
    // Seeding bypasses the board's rule: an owner's existing record is overwritten and its count
    // set to 1. An owner given twice keeps the later values but appears twice in the returned
    // list, which has one id for each seed in input order.
    Entry& entry = board->second.records[owner];
    entry.record.ownerId = owner;
    entry.record.username = seed.username.empty() ? RandomText(10, "abcdefghijklmnopqrstuvwxyz") : seed.username;
    entry.record.score = seed.score;
    entry.record.subscore = seed.subscore;
    entry.record.metadata = seed.metadata;
    entry.record.numScore = 1;
    entry.record.createTime = now_;
    entry.record.updateTime = now_;
    // Each seed takes the next sequence, so seeds with equal scores rank in the order given.
    entry.sequence = board->second.nextSequence++;
    owners.push_back(owner);
  }
  return owners;
}

std::vector<std::string> LoopbackGameServer::SeedBoard(const std::string& id, int count, std::int64_t topScore,
                                                       const std::string& metadata) {
  std::vector<SeedRecord> records;
  // Scores fall by one per record: count 3 and topScore 100 give 100, 99 and 98, which on an
  // ascending board rank in reverse. The empty owner and name are filled in by the overload called
  // below, which also takes the lock.
  for (int i = 0; i < count; ++i) records.push_back({{}, {}, topScore - i, 0, metadata});
  return SeedBoard(id, records);
}

std::optional<std::vector<LoopbackGameServer::BoardRecord>> LoopbackGameServer::BoardContents(
    const std::string& id) const {
  std::lock_guard lock(mutex_);
  const auto board = boards_.find(id);
  if (board == boards_.end()) return std::nullopt;
  std::vector<BoardRecord> contents;
  for (const Entry* entry : Ordered(board->second)) {
    contents.push_back(entry->record);
    // The rank is set on the copy after it was added, so the new size is the position counted from
    // 1. The record on the board is not changed.
    contents.back().rank = static_cast<std::int64_t>(contents.size());
  }
  return contents;
}

int LoopbackGameServer::RecordCount(const std::string& id, const std::string& ownerId) const {
  std::lock_guard lock(mutex_);
  const auto board = boards_.find(id);
  // An owner has at most one record per board, so the result is 0 or 1. An unknown board also
  // gives 0; HasBoard tells the two apart.
  return board == boards_.end() ? 0 : static_cast<int>(board->second.records.count(ownerId));
}

int LoopbackGameServer::RecordCountForOwner(const std::string& ownerId) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  // Each board adds 0 or 1, so the sum is the number of boards on which the owner has a record.
  for (const auto& [id, board] : boards_) count += static_cast<int>(board.records.count(ownerId));
  return count;
}

}  // namespace TestSupport
