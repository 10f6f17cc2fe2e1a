/*
 * Holds JsonReader, which walks a JSON text from front to back, to the behaviour of nlohmann's
 * tree parser. One test compares which texts are accepted, one compares scalars by type and
 * written form, and the last follows nested Members and Elements callbacks on one reader. A reader
 * keeps its position between calls, so values are consumed in text order before End checks that
 * nothing else follows.
 */
#include "game/util/json_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Fenra::JsonReader;
using Json = nlohmann::ordered_json;

// Whether the reader takes the whole text as one value.
bool ReaderAccepts(const std::string& text) {
  try {
    JsonReader in(text);
    // Skip passes over one value without returning it, and End rejects what is left, as in "{}{}".
    // Without End, a valid first value would be enough.
    in.Skip();
    in.End();
    return true;
  } catch (const nlohmann::json::exception&) {
    // The common base class covers both parse_error for bad syntax and out_of_range for numbers
    // such as 1e309.
    return false;
  }
}

TEST(JsonReaderTest, AcceptsExactlyWhatTheTreeParserAccepts) {
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  const std::vector<std::string> texts = {
      // Values and whitespace.
      "{}", "[]", " \t\r\n{ \"a\" : [ 1 , 2 ] } \n", "\"\"", "0", "-0", "true", "false", "null",
      R"({"a":{"b":[{},[],"x",1.5e-3,null]},"a":2})", deep,
      // A byte-order mark, whole or broken.
      "\xEF\xBB\xBF{}", "\xEF\xBB{}", "\xEF\xBB\xBF", " \xEF\xBB\xBF{}",
      // Broken structure.
      "", " ", "{", "[1,]", "[1 2]", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{a:1}", "{'a':1}", "{}{}", "{} x",
      "[1]]", "nul", "tru", "falsey", "NaN",
      // A NUL byte ends the text.
      std::string("[1]\0", 4), std::string("{} \0 junk", 9), std::string("[1\0]", 5), std::string("\"a\0\"", 4),
      // Numbers.
      "01", "1.", ".5", "+1", "-", "1e", "1e+", "1E-2", "-1.25e+10", "1.0e0", "18446744073709551615",
      "18446744073709551616", "-9223372036854775808", "-9223372036854775809", "1e308", "1e309", "-1e309",
      "1e-400", "0x10",
      // Strings: escapes and surrogates.
      R"("\"\\\/\b\f\n\r\t")", R"("\u00e9\u20AC")", R"("\ud83d\ude00")", R"("\ud83d")", R"("\ude00")",
      R"("\ud83d\u0041")", R"("\ud83dx")", R"("\u12")", R"("\u12G4")", R"("\x")", R"("\u0000")", "\"\\",
      "\"abc", "\"a\tb\"", "\"a\x01\"",
      // UTF-8: well formed, overlong, surrogate, too large, cut short, stray continuation.
      "\"\xC3\xA9\"", "\"\xE2\x82\xAC\"", "\"\xF0\x9F\x98\x80\"", "\"\xF4\x8F\xBF\xBF\"", "\"\xC0\xAF\"",
      "\"\xC1\xBF\"", "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"",
      "\"\xC3\"", "\"\xE2\x82\"", "\"\x80\"", "\"\xFF\"",
  };
  for (const std::string& text : texts) {
    // The tree parser supplies the expected answer, so the table does not mark which texts are
    // valid. The message is cut to 40 characters because the deeply nested text has 10,000.
    EXPECT_EQ(ReaderAccepts(text), Json::accept(text)) << text.substr(0, 40);
  }
}

TEST(JsonReaderTest, ScalarsReadAsTheTreeParserReadsThem) {
  const char* texts[] = {"0",     "-0",         "42",    "-42",   "18446744073709551615", "18446744073709551616",
                         "-9223372036854775808",  "-9223372036854775809", "1.5", "1E2", "-2.5e-3", "1e-400",
                         "true",  "null",       R"("a\"b\u00e9\ud83d\ude00")", "\"\xC3\xA9\""};
  for (const char* text : texts) {
    JsonReader in(text);
    const Json read = in.Value();
    const Json tree = Json::parse(text);
    // The written form alone is not enough: 0 and -0 both dump as "0", but the tree parser stores
    // the first as unsigned and the second as signed.
    EXPECT_EQ(read.type(), tree.type()) << text;
    EXPECT_EQ(read.dump(), tree.dump()) << text;
  }
}

TEST(JsonReaderTest, MembersAndElementsWalkTheTextInOrderAndNestedValuesComeAsTrees) {
  JsonReader in(R"( {"list":[1,"two",{"three":3}],"skip":{"x":[1,{"y":null}]},"last":"end"} )");
  std::vector<std::string> seen;
  in.Members([&](std::string_view key) {
    seen.emplace_back(key);
    if (key == "list") {
      in.Elements([&] { seen.push_back(in.Value().dump()); });
    } else if (key == "skip") {
      // The nested object must be consumed whole; otherwise the next key reported would not be
      // "last".
      in.Skip();
    } else {
      seen.push_back(in.String());
    }
  });
  in.End();
  EXPECT_EQ(seen, (std::vector<std::string>{"list", "1", "\"two\"", R"({"three":3})", "skip", "last", "end"}));

  JsonReader wrong(R"({"a":1})");
  EXPECT_THROW(wrong.Elements([] {}), nlohmann::json::parse_error);
  JsonReader notString("5");
  EXPECT_THROW(notString.String(), nlohmann::json::parse_error);
  JsonReader trailing("1 2");
  trailing.Skip();
  // Skip took only the 1, so End meets the 2.
  EXPECT_THROW(trailing.End(), nlohmann::json::parse_error);
  JsonReader huge("1e999");
  EXPECT_THROW(huge.Value(), nlohmann::json::out_of_range);
}

}  // namespace
