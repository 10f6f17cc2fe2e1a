/*
 * Turns a loaded JSON asset into typed question and answers, and rebuilds the answer list from
 * authored text lines. Of takes a resource of unknown concrete type: it shares the object when the
 * downcast succeeds and otherwise parses a new one through FromResource. FromResource gives up at
 * the first malformed entry, so its caller gets complete content or null. GenerateAnswers works in
 * place on an existing object and relies on ParseDecimal to reject rates that are not whole
 * numbers.
 */
#include "game/modes/main/level_resource.h"

#include "game/util/guard.h"

#include <charconv>
#include <string_view>

namespace Fenra::GameMode::Main {
namespace {

// The result points into the caller's characters and must not outlive them; blank text gives an
// empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::optional<int> ParseDecimal(std::string_view text) {
  text = Trim(text);
  // std::from_chars accepts a minus sign but no plus, so a leading plus is dropped first: " +7 "
  // gives 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // The ptr test refuses trailing characters, so "7a" gives nothing instead of 7; a number too
  // large for int fails through error.
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

constexpr std::string_view kFromResource = "LevelResource.FromResource";

// Why the content asset at path cannot be read, as its guard logs it.
std::string Unreadable(const std::string& path, std::string_view what) {
  return fmt::format("the level content '{}' cannot be read: {}", path, what);
}

}  // namespace

std::shared_ptr<LevelResource> LevelResource::FromResource(const Fenra::GameMode::LevelResource& resource) {
  const nlohmann::ordered_json& content = resource.content;
  if (!content.is_object()) {
    return Fenra::Guard::Fail(kFromResource, Unreadable(resource.path, "it is not a JSON object"), nullptr);
  }
  const auto question = content.find("question");
  if (question == content.end() || !question->is_string()) {
    return Fenra::Guard::Fail(kFromResource, Unreadable(resource.path, "it has no text \"question\""), nullptr);
  }
  const auto answers = content.find("answers");
  if (answers == content.end() || !answers->is_array()) {
    return Fenra::Guard::Fail(kFromResource, Unreadable(resource.path, "it has no list \"answers\""), nullptr);
  }
  auto result = std::make_shared<LevelResource>();
  result->index = resource.index;
  result->path = resource.path;
  result->content = content;
  result->question = question->get<std::string>();
  for (const auto& entry : *answers) {
    const auto text = entry.is_object() ? entry.find("text") : entry.end();
    const auto rate = entry.is_object() ? entry.find("rate") : entry.end();
    // The order of these tests matters: text and rate are dereferenced only after they have been
    // compared with end(). A rate written as 2.0 is a floating-point number in the JSON and is
    // refused.
    if (!entry.is_object() || text == entry.end() || !text->is_string() || rate == entry.end() ||
        !rate->is_number_integer()) {
      return Fenra::Guard::Fail(
          kFromResource, Unreadable(resource.path, "an answer lacks a text \"text\" or an integer \"rate\""), nullptr);
    }
    result->answers.push_back(Answer{text->get<std::string>(), rate->get<int>()});
  }
  return result;
}

std::shared_ptr<const LevelResource> LevelResource::Of(const std::shared_ptr<Fenra::GameMode::LevelResource>& resource) {
  if (resource == nullptr) return nullptr;
  // Main content is shared, not copied. Any other resource is parsed anew on each call, so two
  // calls give two separate objects.
  if (auto main = std::dynamic_pointer_cast<const LevelResource>(resource)) return main;
  return FromResource(*resource);
}

bool LevelResource::GenerateAnswers(const std::optional<std::vector<std::string>>& lines) {
  if (!lines.has_value()) return true;
  // An empty list therefore leaves no answers, unlike missing lines.
  answers.clear();
  for (const std::string& line : *lines) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) {
      Engine::Log::Operation(Engine::LogLevel::Error, "LevelResource.GenerateAnswers",
                             fmt::format("the line '{}' has no '/'", line));
      return false;
    }
    std::string_view ratePart = std::string_view(line).substr(slash + 1);
    // A second slash ends the rate: "cat/40/x" gives the text "cat" and the rate 40. Without one,
    // find gives npos and substr keeps the rest of the line.
    ratePart = ratePart.substr(0, ratePart.find('/'));
    const std::optional<int> rate = ParseDecimal(ratePart);
    if (!rate.has_value()) {
      Engine::Log::Operation(Engine::LogLevel::Error, "LevelResource.GenerateAnswers",
                             fmt::format("the rate of the line '{}' is not a decimal int", line));
      return false;
    }
    answers.push_back(Answer{line.substr(0, slash), *rate});
  }
  return true;
}

}  // namespace Fenra::GameMode::Main
