#pragma once

#include <tuple>
#include <type_traits>

// A record's JSON form as one list of (key, member) pairs that its writer and its reader both walk,
// so a key is spelled once and no member can be written and forgotten on reading, or the reverse.
//
//   constexpr auto kReward = Fields("Reward", Key("count", &Reward::count), Key("type", &Reward::type));
//   void to_json(Json& j, const Reward& value) { Write<Codec>(j, value, kReward); }
//   void from_json(const Json& j, Reward& value) { Read<Codec>(j, value, kReward); }
//
// The list fixes the keys and their order; a codec fixes how each member type is written and read
// (what a missing key, a null or a value of another kind does), so records of different origins
// keep their own reading rules. A codec is a type with
//   static void RequireObject(const Json& j, const char* record);   // throws unless j is an object
//   static Json Write(const Member& member, Form);
//   static void Read(const Json& j, const char* key, Member& member, Form);
// for each member type it carries, Form being the field's form tag below.
namespace Fenra::JsonFields {

// How a member is carried where its type alone does not say.
struct AsValue {};     // the member's own form
struct AsJsonText {};  // a text member that holds JSON: a reader may take a nested object or array as its text

template <class Record, class Member, class Form = AsValue>
struct Field {
  using FormTag = Form;
  const char* name;
  Member Record::*member;
};

template <class Record, class... FieldTypes>
struct Schema {
  const char* record;  // the record's name, for the codec's errors
  std::tuple<FieldTypes...> fields;
};

// A member under its key.
template <class Record, class Member>
constexpr Field<Record, Member> Key(const char* name, Member Record::*member) {
  return {name, member};
}

// A text member holding JSON under its key.
template <class Record, class Member>
constexpr Field<Record, Member, AsJsonText> JsonTextKey(const char* name, Member Record::*member) {
  return {name, member};
}

// The record's fields, in the order of its JSON keys.
template <class Record, class... Members, class... Forms>
constexpr Schema<Record, Field<Record, Members, Forms>...> Fields(const char* record,
                                                                 Field<Record, Members, Forms>... fields) {
  return {record, {fields...}};
}

// j becomes an object with every field of the list, in list order.
template <class Codec, class Json, class Record, class... FieldTypes>
void Write(Json& j, const Record& value, const Schema<Record, FieldTypes...>& schema) {
  j = Json::object();
  std::apply(
      [&j, &value](const auto&... field) {
        ((j[field.name] = Codec::Write(value.*(field.member), typename std::decay_t<decltype(field)>::FormTag{})), ...);
      },
      schema.fields);
}

// Reads every field of the list, in list order, into value.
template <class Codec, class Json, class Record, class... FieldTypes>
void Read(const Json& j, Record& value, const Schema<Record, FieldTypes...>& schema) {
  Codec::RequireObject(j, schema.record);
  std::apply(
      [&j, &value](const auto&... field) {
        (Codec::Read(j, field.name, value.*(field.member), typename std::decay_t<decltype(field)>::FormTag{}), ...);
      },
      schema.fields);
}

}  // namespace Fenra::JsonFields
