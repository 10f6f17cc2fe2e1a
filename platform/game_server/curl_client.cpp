#include "platform/game_server/curl_client.h"

#include "engine/completion_source.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "platform/url_policy.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

// Only simdjson's error-code interface is used: without exceptions its throwing forms do not
// exist, so none can be called by mistake. This is the only file that includes it.
#define SIMDJSON_EXCEPTIONS 0
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace Platform::GameServer {

using Json = nlohmann::json;
using JsonValue = simdjson::dom::element;
using JsonList = simdjson::dom::array;

namespace {

// A game-server answer is a few kilobytes; anything far larger is refused.
constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;
constexpr const char* kClosed = "the client was closed";

// libcurl's process-wide start-up, done once, before any worker needs it.
bool HttpClientReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct CurlEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

// A header list of the lines, and the extra line after them when there is one.
CurlList HeaderList(std::initializer_list<const char*> lines, const char* extra = nullptr) {
  curl_slist* list = nullptr;
  const auto add = [&list](const char* line) {
    curl_slist* longer = curl_slist_append(list, line);
    if (longer == nullptr) {
      curl_slist_free_all(list);
      list = nullptr;
      return false;
    }
    list = longer;
    return true;
  };
  for (const char* line : lines) {
    if (!add(line)) return nullptr;
  }
  if (extra != nullptr && !add(extra)) return nullptr;
  return CurlList(list);
}

// One path segment or query value, percent-encoded. Segments made only of dots are encoded too,
// so that no id can walk the path upwards ("..") when the URL is normalised.
std::string Escape(std::string_view text, bool pathSegment) {
  if (text.empty()) return {};  // curl_easy_escape would measure an empty input with strlen
  if (pathSegment && text.find_first_not_of('.') == std::string_view::npos) {
    std::string dots;
    for (std::size_t i = 0; i < text.size(); ++i) dots += "%2E";
    return dots;
  }
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (escaped == nullptr) return {};
  std::string result(escaped);
  curl_free(escaped);
  return result;
}

std::string Segment(std::string_view text) { return Escape(text, true); }

// A query string of name=value pairs, values percent-encoded.
class Query {
 public:
  void Add(std::string_view name, std::string_view value) {
    if (!text_.empty()) text_ += '&';
    text_.append(name);
    text_ += '=';
    text_ += Escape(value, false);
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// JSON text of a request body; none when some text in it is not valid UTF-8.
std::optional<std::string> BodyText(const Json& body) {
  try {
    return body.dump();
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Whether a token can go into an Authorization header as it is.
bool IsUsableToken(const std::string& token) {
  return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

bool IsRetriedStatus(long status) { return status == 500 || status == 502 || status == 503 || status == 504; }

// The server's error code for an HTTP status, for error answers whose body does not say.
int CodeForStatus(long status) {
  switch (status) {
    case 400: return 3;
    case 401: return 16;
    case 403: return 7;
    case 404: return 5;
    case 409: return 6;
    case 500: return 13;
    case 503: return 14;
    default: return 0;
  }
}

ApiError TransportError(std::string message, int answerStatus = 0) {
  ApiError error;
  error.message = std::move(message);
  error.answerStatus = answerStatus;
  return error;
}

// The result travels behind a pointer: awaiting a completion source copies what it holds, and a
// page of records is not worth copying.
template <class T>
using ResultSource = Engine::CompletionSource<std::shared_ptr<Result<T>>>;

template <class T>
Engine::Task<Result<T>> AwaitResult(ResultSource<T> source) {
  std::shared_ptr<Result<T>> result = co_await source;
  co_return std::move(*result);
}

template <class T>
Engine::Task<Result<T>> Failed(ApiError error) {
  return Engine::FromResult(Result<T>(std::move(error)));
}

// Answers up to this size are parsed on the thread's kept parser and their bodies' buffers are
// kept for the next answer; a rare larger one gets buffers of its own, which go with it.
constexpr std::size_t kReusedBufferBytes = 256 * 1024;

// A parsed answer body. Answers are parsed on a parser kept by the thread, so that its buffers
// are allocated once; a large answer, or a second document while the thread's parser is in use,
// gets a parser of its own. The values found in the document live as long as it does.
class AnswerDocument {
 public:
  explicit AnswerDocument(const std::string& body) {
    thread_local simdjson::dom::parser reused;
    thread_local bool reusedBusy = false;
    usesReused_ = !reusedBusy && body.size() <= kReusedBufferBytes;
    if (usesReused_) reusedBusy = true;
    busy_ = &reusedBusy;
    simdjson::dom::parser& parser = usesReused_ ? reused : own_;
    std::string_view text = body;
    // A UTF-8 byte order mark may lead the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // The parser reads a little past the end; the body is copied unless it has room there.
    const bool padded = body.capacity() - body.size() >= simdjson::SIMDJSON_PADDING;
    parsed_ = parser.parse(text.data(), text.size(), !padded).get(root_) == simdjson::SUCCESS;
  }
  ~AnswerDocument() {
    if (usesReused_) *busy_ = false;
  }
  AnswerDocument(const AnswerDocument&) = delete;
  AnswerDocument& operator=(const AnswerDocument&) = delete;

  // The root value; none when the body is not one well-formed JSON value.
  std::optional<JsonValue> Root() const { return parsed_ ? std::optional<JsonValue>(root_) : std::nullopt; }

 private:
  simdjson::dom::parser own_;
  JsonValue root_;
  bool parsed_ = false;
  bool usesReused_ = false;
  bool* busy_ = nullptr;
};

// Reads member values the way the server writes them: 64-bit integers as decimal strings (numbers
// accepted too), null as the zero value. A value of the wrong kind marks the whole answer
// unreadable (the first such member is named in the error).
class ValueReader {
 public:
  explicit ValueReader(std::string* problem) : problem_(problem) {}

  std::string Text(std::string_view name, JsonValue value) {
    std::string text;
    TextInto(name, value, text);
    return text;
  }
  // The same into a string of the caller's, which keeps its buffer.
  void TextInto(std::string_view name, JsonValue value, std::string& out) {
    std::string_view text;
    if (value.is_null()) {
      out.clear();
    } else if (value.get_string().get(text) == simdjson::SUCCESS) {
      out.assign(text);
    } else {
      Fail(name, "text");
      out.clear();
    }
  }

  std::int64_t Int64(std::string_view name, JsonValue value) {
    if (value.is_null()) return 0;
    std::int64_t number = 0;
    std::string_view text;
    if (value.is_number()) {
      // Integers only, within 64 bits: a fraction, an exponent or a larger value does not read.
      if (value.get_int64().get(number) == simdjson::SUCCESS) return number;
    } else if (value.get_string().get(text) == simdjson::SUCCESS) {
      const char* end = text.data() + text.size();
      const auto [stop, error] = std::from_chars(text.data(), end, number);
      if (!text.empty() && error == std::errc() && stop == end) return number;
    }
    Fail(name, "a 64-bit integer");
    return 0;
  }

  int Int32(std::string_view name, JsonValue value) {
    const std::int64_t number = Int64(name, value);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
      Fail(name, "a 32-bit integer");
      return 0;
    }
    return static_cast<int>(number);
  }

  bool Bool(std::string_view name, JsonValue value) {
    if (value.is_null()) return false;
    bool flag = false;
    if (value.get_bool().get(flag) != simdjson::SUCCESS) {
      Fail(name, "a boolean");
      return false;
    }
    return flag;
  }

  void Fail(std::string_view name, std::string_view expected) {
    if (!problem_->empty()) return;
    *problem_ = name.empty() ? fmt::format("expected {}", expected) : fmt::format("{} is not {}", name, expected);
  }

  bool Ok() const { return problem_->empty(); }

 private:
  std::string* problem_;
};

// Looks up the members of one JSON object by name: snake_case names, left out when empty or zero;
// of a repeated name the last counts (as nlohmann::json keeps it).
class Fields {
 public:
  // The members are gathered once, so that each field is looked up in a short flat list rather
  // than by walking the document again.
  Fields(JsonValue object, std::string* problem) : values_(problem) {
    simdjson::dom::object members;
    if (object.get_object().get(members) != simdjson::SUCCESS) {
      values_.Fail("", "an object");
      return;
    }
    for (const simdjson::dom::key_value_pair member : members) {
      if (count_ < inline_.size()) {
        inline_[count_] = Member{member.key, member.value};
      } else {
        more_.push_back(Member{member.key, member.value});
      }
      ++count_;
    }
  }

  std::string Text(std::string_view name) {
    const auto value = Find(name);
    return value.has_value() ? values_.Text(name, *value) : std::string();
  }
  int Int32(std::string_view name) {
    const auto value = Find(name);
    return value.has_value() ? values_.Int32(name, *value) : 0;
  }
  bool Bool(std::string_view name) {
    const auto value = Find(name);
    return value.has_value() && values_.Bool(name, *value);
  }

  // The items of a list member: an array; absent, null or {} for an empty list.
  std::optional<JsonList> List(std::string_view name) {
    const auto value = Find(name);
    if (!value.has_value()) return std::nullopt;
    simdjson::dom::object object;
    if (value->get_object().get(object) == simdjson::SUCCESS && object.size() == 0) return std::nullopt;
    JsonList list;
    if (value->get_array().get(list) != simdjson::SUCCESS) {
      values_.Fail(name, "a list");
      return std::nullopt;
    }
    return list;
  }

  // An object member; none when absent.
  std::optional<JsonValue> Object(std::string_view name) {
    const auto value = Find(name);
    if (!value.has_value()) return std::nullopt;
    if (!value->is_object()) {
      values_.Fail(name, "an object");
      return std::nullopt;
    }
    return value;
  }

  bool Ok() const { return values_.Ok(); }

 private:
  struct Member {
    std::string_view name;
    JsonValue value;
  };

  // The last member of the name, unless it is null.
  std::optional<JsonValue> Find(std::string_view name) const {
    for (std::size_t i = count_; i-- > 0;) {
      const Member& member = i < inline_.size() ? inline_[i] : more_[i - inline_.size()];
      if (member.name != name) continue;
      if (member.value.is_null()) return std::nullopt;
      return member.value;
    }
    return std::nullopt;
  }

  ValueReader values_;
  // Answers' objects have a dozen members at most; more go to the overflow list.
  std::array<Member, 16> inline_{};
  std::vector<Member> more_;
  std::size_t count_ = 0;
};

// A field of a list item, by the server's name for it.
template <class T>
struct ItemField {
  std::string_view name;
  std::variant<std::string T::*, std::int64_t T::*, int T::*> member;
};

// One list item, read in one pass over its members (lists come thirty records to a page): each
// member named in the table is read into its field, the last of a repeated name counting, and
// fields left out (or null) hold their zero values.
template <class T, std::size_t N>
void ReadItemInto(JsonValue object, const std::array<ItemField<T>, N>& fields, T& item, std::string* problem) {
  for (const ItemField<T>& field : fields) {
    std::visit([&item](auto member) { item.*member = {}; }, field.member);
  }
  ValueReader values(problem);
  simdjson::dom::object members;
  if (object.get_object().get(members) != simdjson::SUCCESS) {
    values.Fail("", "an object");
    return;
  }
  for (const simdjson::dom::key_value_pair member : members) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&member](const ItemField<T>& f) { return f.name == member.key; });
    if (field == fields.end()) continue;
    const std::string_view name = field->name;
    const JsonValue value = member.value;
    std::visit(
        [&](auto target) {
          using Value = std::remove_reference_t<decltype(item.*target)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            values.TextInto(name, value, item.*target);
          } else if constexpr (std::is_same_v<Value, std::int64_t>) {
            item.*target = values.Int64(name, value);
          } else {
            item.*target = values.Int32(name, value);
          }
        },
        field->member);
    if (!values.Ok()) break;
  }
}


constexpr std::array<ItemField<LeaderboardRecord>, 9> kRecordFields{{
    {"leaderboard_id", &LeaderboardRecord::leaderboardId},
    {"owner_id", &LeaderboardRecord::ownerId},
    {"username", &LeaderboardRecord::username},
    {"score", &LeaderboardRecord::score},
    {"subscore", &LeaderboardRecord::subscore},
    {"metadata", &LeaderboardRecord::metadata},
    {"create_time", &LeaderboardRecord::createTime},
    {"update_time", &LeaderboardRecord::updateTime},
    {"rank", &LeaderboardRecord::rank},
}};

constexpr std::array<ItemField<StorageObject>, 9> kStorageObjectFields{{
    {"collection", &StorageObject::collection},
    {"key", &StorageObject::key},
    {"user_id", &StorageObject::userId},
    {"value", &StorageObject::value},
    {"version", &StorageObject::version},
    {"permission_read", &StorageObject::permissionRead},
    {"permission_write", &StorageObject::permissionWrite},
    {"create_time", &StorageObject::createTime},
    {"update_time", &StorageObject::updateTime},
}};

constexpr std::array<ItemField<StorageObjectAck>, 4> kAckFields{{
    {"collection", &StorageObjectAck::collection},
    {"key", &StorageObjectAck::key},
    {"user_id", &StorageObjectAck::userId},
    {"version", &StorageObjectAck::version},
}};

LeaderboardRecord ReadRecord(JsonValue object, std::string* problem) {
  LeaderboardRecord record;
  ReadItemInto(object, kRecordFields, record, problem);
  return record;
}

// Every item of a list read with the item's fields, up to the first unreadable one.
template <class T, std::size_t N>
std::vector<T> ReadList(std::optional<JsonList> list, const std::array<ItemField<T>, N>& fields, std::string* problem) {
  std::vector<T> items;
  if (!list.has_value()) return items;
  items.reserve(list->size());
  for (const JsonValue item : *list) {
    ReadItemInto(item, fields, items.emplace_back(), problem);
    if (!problem->empty()) break;
  }
  return items;
}

}  // namespace

struct CurlClient::Request {
  enum class Auth { Basic, Bearer };

  const char* method = "GET";
  // The pattern of the path, for log lines ("POST /v2/leaderboard/{id}").
  const char* label = "";
  std::string path;   // percent-encoded
  std::string query;  // percent-encoded, without '?'
  std::optional<std::string> body;
  Auth auth = Auth::Bearer;
  std::string token;
  // False for a request that the server may act on twice when it arrives twice (a remote
  // procedure with a payload): it is sent once, on a fresh connection, so neither a retried status
  // nor libcurl itself (which sends a request again when a kept-alive connection turns out to be
  // closed) can send it a second time.
  bool resendable = true;
};

struct CurlClient::Answer {
  // 0 when no answer came.
  long status = 0;
  std::string body;
  // Set when no answer came (or it could not be received whole).
  std::optional<std::string> transportError;
  // The transport error came before the request reached the server (ApiError::unreachable).
  bool unreachable = false;
};

namespace {

using Answer = CurlClient::Answer;

// The error of an answer that is not a success, or none.
std::optional<ApiError> AnswerError(const Answer& answer) {
  if (answer.transportError.has_value()) {
    ApiError error = TransportError(*answer.transportError);
    error.unreachable = answer.unreachable;
    return error;
  }
  if (answer.status >= 200 && answer.status <= 299) return std::nullopt;
  ApiError error;
  error.httpStatus = static_cast<int>(answer.status);
  error.answerStatus = error.httpStatus;
  error.code = CodeForStatus(answer.status);
  // {"code":N,"message":"..."}, or the remote-procedure form {"error":"...","message":"...","code":N}.
  const AnswerDocument body(answer.body);
  if (const auto root = body.Root()) {
    std::string problem;
    Fields fields(*root, &problem);
    const int code = fields.Int32("code");
    std::string message = fields.Text("message");
    if (message.empty()) message = fields.Text("error");
    if (fields.Ok()) {
      if (code != 0) error.code = code;
      error.message = std::move(message);
    }
  }
  if (error.message.empty()) error.message = fmt::format("HTTP status {}", answer.status);
  return error;
}

// Reads a success answer's JSON object with the given reader; an error answer, or one that is not
// a JSON object, gives the error that stands for it.
template <class T, class Read>
Result<T> ReadAnswer(const Answer& answer, Read read) {
  if (auto error = AnswerError(answer)) return std::move(*error);
  const AnswerDocument document(answer.body);
  const auto root = document.Root();
  if (!root.has_value() || !root->is_object()) {
    return TransportError("the answer is not a JSON object", static_cast<int>(answer.status));
  }
  std::string problem;
  T value = read(*root, &problem);
  if (!problem.empty()) return TransportError("the answer is unreadable: " + problem, static_cast<int>(answer.status));
  return value;
}

Result<Session> ReadSession(const Answer& answer) {
  std::optional<Session> session;
  auto result = ReadAnswer<Empty>(answer, [&session](JsonValue root, std::string* problem) {
    Fields fields(root, problem);
    const bool created = fields.Bool("created");
    std::string token = fields.Text("token");
    std::string refreshToken = fields.Text("refresh_token");
    if (!fields.Ok()) return Empty{};
    session = Session::FromTokens(std::move(token), std::move(refreshToken), created);
    if (!session.has_value()) *problem = "the session token";
    return Empty{};
  });
  if (!result.Ok()) return result.Error();
  return std::move(*session);
}

Result<Account> ReadAccount(const Answer& answer) {
  return ReadAnswer<Account>(answer, [](JsonValue root, std::string* problem) {
    Fields fields(root, problem);
    Account account;
    const auto user = fields.Object("user");
    if (!user.has_value()) {
      if (problem->empty()) *problem = "no user";
      return account;
    }
    Fields userFields(*user, problem);
    account.userId = userFields.Text("id");
    account.username = userFields.Text("username");
    account.displayName = userFields.Text("display_name");
    account.metadata = userFields.Text("metadata");
    account.createTime = userFields.Text("create_time");
    return account;
  });
}

// Answers without content ({}); an empty body is taken as {}.
Result<Empty> ReadEmpty(const Answer& answer) {
  if (auto error = AnswerError(answer)) return std::move(*error);
  if (answer.body.find_first_not_of(" \t\r\n") == std::string::npos) return Empty{};
  return ReadAnswer<Empty>(answer, [](JsonValue, std::string*) { return Empty{}; });
}

Result<LeaderboardRecord> ReadWrittenRecord(const Answer& answer) {
  return ReadAnswer<LeaderboardRecord>(answer, &ReadRecord);
}

Result<LeaderboardRecordList> ReadRecordList(const Answer& answer) {
  return ReadAnswer<LeaderboardRecordList>(answer, [](JsonValue root, std::string* problem) {
    Fields fields(root, problem);
    LeaderboardRecordList list;
    list.records = ReadList(fields.List("records"), kRecordFields, problem);
    list.ownerRecords = ReadList(fields.List("owner_records"), kRecordFields, problem);
    list.nextCursor = fields.Text("next_cursor");
    return list;
  });
}

Result<std::vector<StorageObjectAck>> ReadAcks(const Answer& answer) {
  return ReadAnswer<std::vector<StorageObjectAck>>(answer, [](JsonValue root, std::string* problem) {
    Fields fields(root, problem);
    return ReadList(fields.List("acks"), kAckFields, problem);
  });
}

Result<std::vector<StorageObject>> ReadObjects(const Answer& answer) {
  return ReadAnswer<std::vector<StorageObject>>(answer, [](JsonValue root, std::string* problem) {
    Fields fields(root, problem);
    return ReadList(fields.List("objects"), kStorageObjectFields, problem);
  });
}

Result<std::string> ReadRpcPayload(const Answer& answer) {
  return ReadAnswer<std::string>(answer, [](JsonValue root, std::string* problem) {
    return Fields(root, problem).Text("payload");
  });
}

CurlClient::Request BasicRequest(const char* method, const char* label, std::string path, const Query& query) {
  CurlClient::Request request;
  request.method = method;
  request.label = label;
  request.path = std::move(path);
  request.query = query.Text();
  request.auth = CurlClient::Request::Auth::Basic;
  return request;
}

CurlClient::Request BearerRequest(const Session& session, const char* method, const char* label, std::string path,
                                  const Query& query = {}) {
  CurlClient::Request request;
  request.method = method;
  request.label = label;
  request.path = std::move(path);
  request.query = query.Text();
  request.auth = CurlClient::Request::Auth::Bearer;
  request.token = session.authToken;
  return request;
}

}  // namespace

// One call on its way: its request, how many retries it has had, and how its task gets the
// result. Dropped unfinished (the client went away), it still completes its task, with a
// transport error.
struct CurlClient::PendingCall {
  PendingCall(Request callRequest, std::function<void(const Answer&)> callFinish)
      : request(std::move(callRequest)), finish(std::move(callFinish)) {}
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;
  ~PendingCall() {
    if (finished) return;
    try {
      Answer closed;
      closed.transportError = kClosed;
      finish(closed);
    } catch (...) {
      // Nothing can be reported from here; the task stays unfinished.
    }
  }

  void Finish(const Answer& answer) {
    finished = true;
    finish(answer);
  }

  Request request;
  std::function<void(const Answer&)> finish;
  int retries = 0;
  bool finished = false;
};

namespace {

// An answer's body as it arrives, and whether it outgrew the limit.
struct Receiver {
  std::string body;
  bool tooLarge = false;
};

// Header lines every request sends, before the Authorization line of a bearer call.
constexpr std::initializer_list<const char*> kWithBodyLines = {"Accept: application/json",
                                                               "Content-Type: application/json", "Expect:"};
constexpr std::initializer_list<const char*> kWithoutBodyLines = {"Accept: application/json"};

}  // namespace

// The curl handle with the options every request shares (set once), the header lists, and the
// buffers each request reuses.
struct CurlClient::Transport {
  // First: libcurl starts before the handle is made.
  bool ready = HttpClientReady();
  CurlEasy easy{curl_easy_init()};
  // Runs the transfers of `easy` and keeps its connections alive between them. Destroyed before
  // the easy handle, which is never left attached to it.
  CurlMulti multi{curl_multi_init()};
  CurlList withBody = HeaderList(kWithBodyLines);
  CurlList withoutBody = HeaderList(kWithoutBodyLines);
  // The same lists with the Authorization line for `bearerToken`; made again only when a call
  // brings another token.
  std::string bearerToken;
  CurlList bearerWithBody;
  CurlList bearerWithoutBody;
  // The URL of the request in progress, and its answer as it arrives: their buffers are kept from
  // one request to the next.
  std::string url;
  Receiver receiver;
};

namespace {

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* receiver = static_cast<Receiver*>(user);
  const std::size_t bytes = size * count;
  if (receiver->body.size() + bytes > kMaxAnswerBytes) {
    receiver->tooLarge = true;
    return 0;  // aborts the transfer
  }
  // Room for the answer parser's padding after the text, so that it can read the body in place.
  const std::size_t needed = receiver->body.size() + bytes + simdjson::SIMDJSON_PADDING;
  if (receiver->body.capacity() < needed) receiver->body.reserve(std::max(needed, 2 * receiver->body.capacity()));
  receiver->body.append(data, bytes);
  return bytes;
}

// Whether a failed transfer ended before its request reached the server: the name did not
// resolve, the connection was refused, or it was not made in time (nothing of the request sent).
bool NeverReachedTheServer(CURL* easy, CURLcode result) {
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return true;
    case CURLE_OPERATION_TIMEDOUT: {
      long requestBytes = 0;
      return curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK && requestBytes == 0;
    }
    default:
      return false;
  }
}

// The options every request of the handle shares. A transfer only changes the URL, the method
// and body, the header list and the credentials, which each request sets afresh.
void SetSharedOptions(CURL* easy, Receiver* receiver, int timeoutMs, bool plainHttp) {
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(timeoutMs, 1)));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // No Accept-Encoding: answers are a few kilobytes, and compressing them costs a server more time
  // than it saves on the wire (brotli at its default quality takes tens of milliseconds a page).
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "tallyquest");
  // A loopback request never goes through a proxy named in the environment.
  if (plainHttp) curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, receiver);
}

// Whether a request's path and query are made the way the calls make them: the path from '/', of
// unreserved characters and percent escapes; the query of name=value pairs alike. Such a target
// cannot reach past the address checked when the client was made, so the URL needs no new check.
bool IsEncodedTarget(std::string_view path, std::string_view query) {
  const auto unreserved = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '%';
  };
  if (path.empty() || path.front() != '/') return false;
  const bool pathOk = std::all_of(path.begin(), path.end(), [&](char c) { return unreserved(c) || c == '/'; });
  return pathOk && std::all_of(query.begin(), query.end(), [&](char c) { return unreserved(c) || c == '=' || c == '&'; });
}

// The host part of a URL: an IPv6 address goes in brackets.
std::string UrlHost(const std::string& host) {
  if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
  return host;
}

}  // namespace

CurlClient::CurlClient() : CurlClient(OptionsFromSettings()) {}

CurlClient::CurlClient(Options options)
    : options_(std::move(options)), transport_(std::make_unique<Transport>()), random_(std::random_device{}()) {
  std::string scheme = options_.scheme;
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (!transport_->ready || !transport_->easy || !transport_->multi || !transport_->withBody ||
      !transport_->withoutBody) {
    refusal_ = "the HTTP client did not start";
  } else if (options_.host.empty()) {
    refusal_ = "no host is set";
  } else if (options_.host.find_first_of("/?#@ \t\r\n") != std::string::npos) {
    refusal_ = "the host is not a host name";
  } else if (options_.port < 1 || options_.port > 65535) {
    refusal_ = "the port is not between 1 and 65535";
  } else {
    baseUrl_ = scheme + "://" + UrlHost(options_.host) + ":" + std::to_string(options_.port);
    std::string reason;
    const CurlUrl checked = UrlPolicy::Check(baseUrl_ + "/", &reason);
    addressAllowed_ = checked != nullptr;
    if (addressAllowed_) {
      SetSharedOptions(transport_->easy.get(), &transport_->receiver, options_.timeoutMs,
                       UrlPolicy::IsPlainHttp(checked.get()));
    } else {
      refusal_ = std::move(reason);
    }
  }
  if (!addressAllowed_) {
    // A refused address is not logged: it may not even be one. An allowed one is named when the
    // server cannot be reached.
    Engine::Log::Error("CurlClient: the game-server address is refused: {}", refusal_);
  }
  if (options_.serverKey.empty()) Engine::Log::Warning("CurlClient: no server key is set; logins will be refused");
}

CurlClient::~CurlClient() {
  // No thread wakes this client from here on, and no frame pumps it.
  if (const auto queue = queue_.lock()) queue->ClearIdleWaiter(this);
  frameStart_.Reset();
  if (running_) {
    curl_multi_remove_handle(transport_->multi.get(), transport_->easy.get());
    curl_easy_setopt(transport_->easy.get(), CURLOPT_POSTFIELDS, nullptr);
  }
  // Calls dropped unfinished complete their tasks with "the client was closed", through the queue.
  running_.reset();
  queued_.clear();
}

CurlClient::Options CurlClient::OptionsFromSettings() {
  const Engine::Settings& settings = Engine::Settings::Current();
  Options options;
  options.scheme = settings.GetString("serverScheme", "https");
  options.host = settings.GetString("serverHost");
  options.port = settings.GetInt("serverPort", 7350);
  options.serverKey = settings.GetString("serverKey");
  return options;
}

template <class T>
Engine::Task<Result<T>> CurlClient::Send(Request request, Reader<T> read) {
  if (!addressAllowed_) return Failed<T>(TransportError("the game-server address is refused: " + refusal_));
  if (request.auth == Request::Auth::Bearer && !IsUsableToken(request.token)) {
    Engine::Log::Warning("CurlClient: {}: the session has no usable auth token", request.label);
    return Failed<T>(TransportError("the session has no usable auth token"));
  }
  if (Engine::Host::Current() == nullptr) {
    Engine::Log::Error("CurlClient: {}: no host runs to resume the caller", request.label);
    return Failed<T>(TransportError("no host runs to resume the caller"));
  }
  ResultSource<T> source;
  auto finish = [source, read](const Answer& answer) { source.SetResult(std::make_shared<Result<T>>(read(answer))); };
  Bind(*Engine::Host::Current());
  Queue(std::make_shared<PendingCall>(std::move(request), std::move(finish)), Clock::now());
  // Started now when nothing runs, so that the request is on its way before the caller awaits it.
  Pump();
  return AwaitResult<T>(std::move(source));
}

std::int64_t CurlClient::RetryWait(int retry) {
  const int exponent = std::min(retry, 20);
  const std::int64_t bound = (std::int64_t{1} << exponent) * std::max(options_.retryBaseMs, 0);
  std::int64_t wait = 0;
  if (options_.retryJitter) {
    wait = options_.retryJitter(bound);
  } else {
    wait = std::uniform_int_distribution<std::int64_t>(0, bound)(random_);
  }
  return std::clamp<std::int64_t>(wait, 0, bound);
}

void CurlClient::Bind(Engine::Host& host) {
  const auto bound = queue_.lock();
  if (bound && bound.get() == &host.Queue()) return;
  if (bound) bound->ClearIdleWaiter(this);
  queue_ = host.QueueHandle();
  frameStart_ = host.OnFrameStart().Subscribe([this] { Pump(); });
  host.Queue().SetIdleWaiter(this);
}

void CurlClient::Queue(std::shared_ptr<PendingCall> call, Clock::time_point due) {
  queued_.emplace(std::make_pair(due, nextSequence_++), std::move(call));
}

void CurlClient::Pump() {
  for (;;) {
    if (!running_ && !StartNext()) return;
    int running = 1;
    const CURLMcode code = curl_multi_perform(transport_->multi.get(), &running);
    if (code == CURLM_OK && running != 0) return;
    CURLcode result = CURLE_GOT_NOTHING;  // replaced by the transfer's own result below
    if (code != CURLM_OK) {
      result = code == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
    } else {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(transport_->multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == transport_->easy.get()) {
          result = message->data.result;
        }
      }
    }
    std::shared_ptr<PendingCall> call = std::move(running_);
    Settle(call, Complete(result));
  }
}

bool CurlClient::StartNext() {
  while (!queued_.empty()) {
    const auto first = queued_.begin();
    if (first->first.first > Clock::now()) return false;
    std::shared_ptr<PendingCall> call = std::move(first->second);
    queued_.erase(first);
    Answer refused;
    if (Begin(call->request, &refused)) {
      running_ = std::move(call);
      return true;
    }
    Settle(call, std::move(refused));
  }
  return false;
}

void CurlClient::Wait(std::chrono::microseconds limit) {
  // Rounded up: a poll of 0 ms would return at once and leave the caller spinning.
  auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(limit);
  if (!running_ && !queued_.empty()) {
    // A retry falls due meanwhile.
    const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(queued_.begin()->first.first - Clock::now());
    waitMs = std::clamp(untilDue, std::chrono::milliseconds(0), waitMs);
  }
  const int pollMs = static_cast<int>(std::min<std::int64_t>(waitMs.count(), std::numeric_limits<int>::max()));
  // libcurl shortens the wait to its own next timer (a time-out, a connection's next step).
  curl_multi_poll(transport_->multi.get(), nullptr, 0, pollMs, nullptr);
  Pump();
}

void CurlClient::Wake() { curl_multi_wakeup(transport_->multi.get()); }

void CurlClient::Settle(const std::shared_ptr<PendingCall>& call, Answer answer) {
  const Request& request = call->request;
  if (request.resendable && !answer.transportError.has_value() && IsRetriedStatus(answer.status) &&
      call->retries < options_.maxRetries) {
    const int retry = ++call->retries;
    const std::int64_t wait = RetryWait(retry);
    Engine::Log::Warning("CurlClient: {} answered HTTP status {}; retry {} of {} in {} ms", request.label,
                         answer.status, retry, options_.maxRetries, wait);
    Queue(call, Clock::now() + std::chrono::milliseconds(wait));
  } else {
    if (answer.unreachable) {
      // The caller says what an unreachable server means for it (a login: the game plays offline).
      Engine::Log::Debug("CurlClient: {} failed: {}", request.label, *answer.transportError);
    } else if (answer.transportError.has_value()) {
      Engine::Log::Warning("CurlClient: {} failed: {}", request.label, *answer.transportError);
    } else if (answer.status < 200 || answer.status > 299) {
      Engine::Log::Warning("CurlClient: {} answered HTTP status {}", request.label, answer.status);
    }
    call->Finish(answer);
  }
  // The body's buffer takes the next answer too, unless a rare large answer made it big.
  std::string& kept = transport_->receiver.body;
  if (answer.body.capacity() <= kReusedBufferBytes && answer.body.capacity() > kept.capacity()) {
    kept = std::move(answer.body);
  }
}

bool CurlClient::Begin(const Request& request, Answer* refused) {
  if (!IsEncodedTarget(request.path, request.query)) {
    refused->transportError = "the URL is refused: its path or query is not percent-encoded";
    return false;
  }
  Transport& transport = *transport_;
  CURL* easy = transport.easy.get();
  transport.url.assign(baseUrl_).append(request.path);
  if (!request.query.empty()) transport.url.append(1, '?').append(request.query);
  curl_easy_setopt(easy, CURLOPT_URL, transport.url.c_str());
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, request.resendable ? 0L : 1L);

  const bool withBody = request.body.has_value();
  curl_slist* headers = withBody ? transport.withBody.get() : transport.withoutBody.get();
  if (request.auth == Request::Auth::Basic) {
    // The server key is the user name, the password is empty.
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(easy, CURLOPT_USERNAME, options_.serverKey.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, "");
  } else {
    // No user name: libcurl adds no Authorization line of its own to the bearer one in the list.
    curl_easy_setopt(easy, CURLOPT_USERNAME, nullptr);
    curl_easy_setopt(easy, CURLOPT_PASSWORD, nullptr);
    if (transport.bearerToken != request.token || !transport.bearerWithBody || !transport.bearerWithoutBody) {
      const std::string authorization = "Authorization: Bearer " + request.token;
      transport.bearerWithBody = HeaderList(kWithBodyLines, authorization.c_str());
      transport.bearerWithoutBody = HeaderList(kWithoutBodyLines, authorization.c_str());
      transport.bearerToken = request.token;
    }
    headers = withBody ? transport.bearerWithBody.get() : transport.bearerWithoutBody.get();
    if (headers == nullptr) {
      transport.bearerToken.clear();
      refused->transportError = "the request headers could not be made";
      return false;
    }
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  const std::string_view method = request.method;
  if (withBody) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->data());
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method == "POST" ? nullptr : request.method);
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method == "GET" ? nullptr : request.method);
  }

  Receiver& receiver = transport.receiver;
  receiver.body.clear();
  receiver.tooLarge = false;
  if (curl_multi_add_handle(transport.multi.get(), easy) != CURLM_OK) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
    refused->transportError = curl_easy_strerror(CURLE_FAILED_INIT);
    return false;
  }
  return true;
}

CurlClient::Answer CurlClient::Complete(int code) {
  const auto result = static_cast<CURLcode>(code);
  Answer answer;
  Transport& transport = *transport_;
  CURL* easy = transport.easy.get();
  Receiver& receiver = transport.receiver;
  curl_multi_remove_handle(transport.multi.get(), easy);
  long connects = 0;
  if (curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK) connectionsOpened_ += connects;
  // The handle points at the body, which goes away now.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
  if (result != CURLE_OK) {
    if (receiver.tooLarge) {
      answer.transportError = "the answer is too large";
    } else if (NeverReachedTheServer(easy, result)) {
      answer.unreachable = true;
      answer.transportError = fmt::format("the game server at {} cannot be reached ({})", baseUrl_,
                                          curl_easy_strerror(result));
    } else {
      // curl_easy_strerror names the failure without the URL.
      answer.transportError = curl_easy_strerror(result);
    }
    return answer;
  }
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.body = std::move(receiver.body);
  return answer;
}

Engine::Task<Result<Session>> CurlClient::AuthenticateDevice(std::string deviceId, bool create,
                                                             std::optional<std::string> username,
                                                             std::map<std::string, std::string> vars) {
  Json body = Json::object();
  body["id"] = std::move(deviceId);
  body["vars"] = Json::object();
  for (auto& [name, value] : vars) body["vars"][name] = std::move(value);
  Query query;
  query.Add("create", create ? "true" : "false");
  if (username.has_value()) query.Add("username", *username);
  Request request = BasicRequest("POST", "POST /v2/account/authenticate/device", "/v2/account/authenticate/device", query);
  request.body = BodyText(body);
  if (!request.body.has_value()) return Failed<Session>(TransportError("the device id or a variable is not valid UTF-8"));
  return Send<Session>(std::move(request), &ReadSession);
}

Engine::Task<Result<Session>> CurlClient::RefreshSession(std::string refreshToken) {
  Json body = Json::object();
  body["token"] = std::move(refreshToken);
  Request request = BasicRequest("POST", "POST /v2/account/session/refresh", "/v2/account/session/refresh", {});
  request.body = BodyText(body);
  if (!request.body.has_value()) return Failed<Session>(TransportError("the refresh token is not valid UTF-8"));
  return Send<Session>(std::move(request), &ReadSession);
}

Engine::Task<Result<Account>> CurlClient::GetAccount(Session session) {
  return Send<Account>(BearerRequest(session, "GET", "GET /v2/account", "/v2/account"), &ReadAccount);
}

Engine::Task<Result<Empty>> CurlClient::UpdateAccount(Session session, std::optional<std::string> username,
                                                      std::optional<std::string> displayName) {
  Json body = Json::object();
  if (username.has_value()) body["username"] = std::move(*username);
  if (displayName.has_value()) body["display_name"] = std::move(*displayName);
  Request request = BearerRequest(session, "PUT", "PUT /v2/account", "/v2/account");
  request.body = BodyText(body);
  if (!request.body.has_value()) return Failed<Empty>(TransportError("a name is not valid UTF-8"));
  return Send<Empty>(std::move(request), &ReadEmpty);
}

Engine::Task<Result<LeaderboardRecord>> CurlClient::WriteLeaderboardRecord(Session session, std::string leaderboardId,
                                                                          std::int64_t score, std::int64_t subscore,
                                                                          std::string metadata, int operatorOverride) {
  Json body = Json::object();
  body["score"] = std::to_string(score);
  body["subscore"] = std::to_string(subscore);
  body["metadata"] = std::move(metadata);
  body["operator"] = operatorOverride;
  Request request = BearerRequest(session, "POST", "POST /v2/leaderboard/{id}", "/v2/leaderboard/" + Segment(leaderboardId));
  request.body = BodyText(body);
  if (!request.body.has_value()) return Failed<LeaderboardRecord>(TransportError("the metadata is not valid UTF-8"));
  return Send<LeaderboardRecord>(std::move(request), &ReadWrittenRecord);
}

Engine::Task<Result<Empty>> CurlClient::DeleteLeaderboardRecord(Session session, std::string leaderboardId) {
  return Send<Empty>(
      BearerRequest(session, "DELETE", "DELETE /v2/leaderboard/{id}", "/v2/leaderboard/" + Segment(leaderboardId)),
      &ReadEmpty);
}

Engine::Task<Result<LeaderboardRecordList>> CurlClient::ListLeaderboardRecords(Session session,
                                                                              std::string leaderboardId,
                                                                              std::vector<std::string> ownerIds,
                                                                              int limit, std::string cursor) {
  Query query;
  if (limit > 0) query.Add("limit", std::to_string(limit));
  for (const std::string& ownerId : ownerIds) query.Add("owner_ids", ownerId);
  if (!cursor.empty()) query.Add("cursor", cursor);
  return Send<LeaderboardRecordList>(BearerRequest(session, "GET", "GET /v2/leaderboard/{id}",
                                                   "/v2/leaderboard/" + Segment(leaderboardId), query),
                                     &ReadRecordList);
}

Engine::Task<Result<LeaderboardRecordList>> CurlClient::ListLeaderboardRecordsAroundOwner(Session session,
                                                                                         std::string leaderboardId,
                                                                                         std::string ownerId,
                                                                                         int limit) {
  Query query;
  if (limit > 0) query.Add("limit", std::to_string(limit));
  return Send<LeaderboardRecordList>(
      BearerRequest(session, "GET", "GET /v2/leaderboard/{id}/owner/{ownerId}",
                    "/v2/leaderboard/" + Segment(leaderboardId) + "/owner/" + Segment(ownerId), query),
      &ReadRecordList);
}

Engine::Task<Result<std::vector<StorageObjectAck>>> CurlClient::WriteStorageObjects(Session session,
                                                                                   std::vector<StorageObject> objects) {
  Json list = Json::array();
  for (StorageObject& object : objects) {
    Json item = Json::object();
    item["collection"] = std::move(object.collection);
    item["key"] = std::move(object.key);
    item["value"] = std::move(object.value);
    item["permission_read"] = object.permissionRead;
    item["permission_write"] = object.permissionWrite;
    list.push_back(std::move(item));
  }
  Json body = Json::object();
  body["objects"] = std::move(list);
  Request request = BearerRequest(session, "PUT", "PUT /v2/storage", "/v2/storage");
  request.body = BodyText(body);
  if (!request.body.has_value()) {
    return Failed<std::vector<StorageObjectAck>>(TransportError("a storage object is not valid UTF-8"));
  }
  return Send<std::vector<StorageObjectAck>>(std::move(request), &ReadAcks);
}

Engine::Task<Result<std::vector<StorageObject>>> CurlClient::ReadStorageObjects(Session session,
                                                                               std::vector<StorageObjectId> ids) {
  Json list = Json::array();
  for (StorageObjectId& id : ids) {
    Json item = Json::object();
    item["collection"] = std::move(id.collection);
    item["key"] = std::move(id.key);
    item["user_id"] = std::move(id.userId);
    list.push_back(std::move(item));
  }
  Json body = Json::object();
  body["object_ids"] = std::move(list);
  Request request = BearerRequest(session, "POST", "POST /v2/storage", "/v2/storage");
  request.body = BodyText(body);
  if (!request.body.has_value()) {
    return Failed<std::vector<StorageObject>>(TransportError("a storage object id is not valid UTF-8"));
  }
  return Send<std::vector<StorageObject>>(std::move(request), &ReadObjects);
}

Engine::Task<Result<std::string>> CurlClient::Rpc(Session session, std::string id, std::optional<std::string> payload) {
  const std::string path = "/v2/rpc/" + Segment(id);
  if (!payload.has_value()) {
    return Send<std::string>(BearerRequest(session, "GET", "GET /v2/rpc/{id}", path), &ReadRpcPayload);
  }
  Request request = BearerRequest(session, "POST", "POST /v2/rpc/{id}", path);
  request.resendable = false;
  // The payload travels as one JSON string literal.
  request.body = BodyText(Json(std::move(*payload)));
  if (!request.body.has_value()) return Failed<std::string>(TransportError("the payload is not valid UTF-8"));
  return Send<std::string>(std::move(request), &ReadRpcPayload);
}

void CurlClient::CloseSocket() {
  socketCloseRequested_ = true;
  Engine::Log::Debug("CurlClient: the realtime socket is closed (it was never connected)");
}

}  // namespace Platform::GameServer
