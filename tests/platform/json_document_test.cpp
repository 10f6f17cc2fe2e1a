/*
 * Compares a JSON parser with nlohmann::json as the reference: both must accept and refuse the
 * same texts, and accepted ones must yield equal values. ToNlohmann rebuilds the parsed tree as an
 * nlohmann value, so one equality check covers a whole document. The later tests check what that
 * comparison does not: the nesting limit, exact 64-bit integers and the lookup of members by name.
 */
#include "platform/game_server/json_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Platform::GameServer::JsonDocument;
using Kind = JsonDocument::Kind;

// The document as nlohmann::json, for comparing with what nlohmann makes of the same text.
nlohmann::json ToNlohmann(JsonDocument::Value value) {
  switch (value.GetKind()) {
    case Kind::Null:
      return nullptr;
    case Kind::Boolean:
      return value.Bool();
    case Kind::Number:
      // Reparsing the number's own text lets nlohmann choose integer or floating point just as it
      // does for the whole document, so like is compared with like.
      return nlohmann::json::parse(value.Text());
    case Kind::String:
      return std::string(value.Text());
    case Kind::Array: {
      nlohmann::json array = nlohmann::json::array();
      for (const auto item : value.Items()) array.push_back(ToNlohmann(item));
      return array;
    }
    case Kind::Object: {
      nlohmann::json object = nlohmann::json::object();
      // Assignment overwrites, so for a repeated name the last value stays, as in nlohmann's own
      // parse: {"a":1,"a":2} becomes {"a":2}.
      for (const auto& member : value.Members()) object[std::string(member.name)] = ToNlohmann(member.value);
      return object;
    }
  }
  return nullptr;
}

// The third argument turns exceptions off, so a bad text comes back as a discarded value instead
// of throwing.
bool NlohmannAccepts(const std::string& text) { return !nlohmann::json::parse(text, nullptr, false).is_discarded(); }

TEST(JsonDocumentTest, AcceptsWhatNlohmannAcceptsAndReadsTheSameValues) {
  const std::string cases[] = {
      "{}",
      "[]",
      " \t\r\n{ \"a\" : [ 1 , -2 , 3.5 , -0 , 1e5 , -1.5E-3 , 2e+2 ] , \"b\" : { } } \n",
      R"({"records":[{"score":"42","rank":1,"metadata":"{\"a\":1}"},{"owner_id":"o2","flag":true,"none":null}]})",
      R"("\"\\\/\b\f\n\r\t")",
      R"("caf\u00e9 \u20AC \uD83D\uDE00 \u0000 end")",
      "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
      R"("plain" )",
      "123456789012345678901234567890",
      "true",
      "false",
      "null",
      "\xEF\xBB\xBF{\"bom\":1}",
      R"({"a":1,"a":2})",
      R"([[[[[["deep"]]]]]])",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(NlohmannAccepts(text));
    const auto document = JsonDocument::Parse(text);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(ToNlohmann(document->Root()), nlohmann::json::parse(text));
  }
}

TEST(JsonDocumentTest, RefusesWhatNlohmannRefuses) {
  // The strings cover cut and malformed syntax, raw control characters, lone or mismatched
  // surrogates, and bad UTF-8: overlong forms, an encoded surrogate, a code point past U+10FFFF
  // and cut sequences.
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "}",
      "{\"a\"}",
      "{\"a\":}",
      "{\"a\":1,}",
      "{a:1}",
      "{'a':1}",
      "[1,]",
      "[1 2]",
      "[",
      "01",
      "1.",
      ".5",
      "-",
      "1e",
      "1e+",
      "+1",
      "tru",
      "nul",
      "True",
      "NaN",
      "Infinity",
      "\"abc",
      "\"a\x01b\"",
      "\"a\tb\"",
      R"("\x")",
      R"("\u12")",
      R"("\u12G4")",
      R"("\uD800")",
      R"("\uDC00")",
      R"("\uD800\u0041")",
      R"("\uD800x")",
      "\"\xC3\x28\"",
      "\"\xC0\xAF\"",
      "\"\xE0\x80\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xE2\x82\"",
      "\"\xFF\"",
      "\"\\",
      "{} {}",
      "[1]x",
      "{\"a\":1}}",
      "/* note */ {}",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    ASSERT_FALSE(NlohmannAccepts(text));
    EXPECT_FALSE(JsonDocument::Parse(text).has_value());
  }
}

// Long strings are scanned in blocks; a byte that needs attention must be seen wherever it falls
// in a block, and in the tail after the last whole block.
TEST(JsonDocumentTest, SpecialBytesAreSeenAtEveryPositionOfLongStrings) {
  // Escapes, valid multi-byte characters and 0x7F are accepted inside a string; the raw control
  // bytes and 0xFF are not.
  const std::string specials[] = {"\\\"", "\\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "\x01", "\t", "\xFF", "\x7F"};
  for (const auto& special : specials) {
    for (std::size_t length = 1; length <= 40; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        // The special takes one slot of length: length 5 and at 2 give "aa", the special, then
        // "bb".
        std::string text = "{\"k\":\"" + std::string(at, 'a') + special + std::string(length - at - 1, 'b') + "\"}";
        SCOPED_TRACE(text);
        const bool accepted = NlohmannAccepts(text);
        const auto document = JsonDocument::Parse(text);
        ASSERT_EQ(document.has_value(), accepted);
        if (accepted) {
          EXPECT_EQ(ToNlohmann(document->Root()), nlohmann::json::parse(text));
        }
      }
    }
  }
}

TEST(JsonDocumentTest, NestingPastTheLimitIsRefusedWithoutOverflowingTheStack) {
  // nested(3) is "[[[]]]", which is well formed, so depth alone decides the two checks around
  // kMaxDepth.
  const auto nested = [](int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); };
  EXPECT_TRUE(JsonDocument::Parse(nested(JsonDocument::kMaxDepth)).has_value());
  EXPECT_FALSE(JsonDocument::Parse(nested(JsonDocument::kMaxDepth + 1)).has_value());
  // This unclosed text would be refused in any case; the point is that the parser returns at all
  // instead of recursing a million levels deep.
  EXPECT_FALSE(JsonDocument::Parse(std::string(1000000, '[')).has_value());
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(JsonDocument::Parse(objects).has_value());
}

TEST(JsonDocumentTest, IntegersAreReadExactlyWithinSixtyFourBits) {
  // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the value
  // cannot have passed through one. The next entries are the two ends of the 64-bit range and one
  // past the top. A fraction or exponent gives no integer even when the value is whole, and
  // neither does a quoted number.
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"0", 0},
      {"-0", 0},
      {"9007199254740993", 9007199254740993},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"1.0", std::nullopt},
      {"1e2", std::nullopt},
      {"\"12\"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const auto document = JsonDocument::Parse(text);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Root().Int64(), expected);
  }
}

TEST(JsonDocumentTest, MembersAreFoundByNameAndOtherKindsHaveNone) {
  const auto document = JsonDocument::Parse(R"({"list":[1,"two",null],"esc\u0061ped":"x","n":5,"dup":1,"dup":2})");
  ASSERT_TRUE(document.has_value());
  const auto root = document->Root();
  EXPECT_EQ(root.Size(), 5u);
  const auto list = root.Find("list");
  ASSERT_TRUE(list.has_value());
  ASSERT_TRUE(list->Is(Kind::Array));
  EXPECT_EQ(list->Size(), 3u);
  std::vector<Kind> kinds;
  for (const auto item : list->Items()) kinds.push_back(item.GetKind());
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Number, Kind::String, Kind::Null}));
  ASSERT_TRUE(root.Find("escaped").has_value()) << "names are compared decoded";
  EXPECT_EQ(root.Find("escaped")->Text(), "x");
  EXPECT_EQ(root.Find("dup")->Int64(), 2);
  std::vector<std::string_view> names;
  for (const auto& member : root.Members()) names.push_back(member.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"list", "escaped", "n", "dup", "dup"}));
  std::vector<Kind> memberKinds;
  for (const auto value : root.Items()) memberKinds.push_back(value.GetKind());
  EXPECT_EQ(memberKinds, (std::vector<Kind>{Kind::Array, Kind::String, Kind::Number, Kind::Number, Kind::Number}));
  EXPECT_FALSE(root.Find("missing").has_value());
  EXPECT_FALSE(list->Find("list").has_value()) << "an array has no members";
  EXPECT_TRUE(root.Find("n")->Items().empty());
  EXPECT_EQ(root.Find("n")->Text(), "5");
  EXPECT_EQ(root.Find("n")->Size(), 0u);
}

}  // namespace
