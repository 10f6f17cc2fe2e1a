#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// Field readers for the room replies of the game server. A field that is absent or null reads as
// empty text or zero; a number is accepted where text is expected (its JSON text) and a decimal
// text where an integer is expected. Anything else of the wrong kind throws
// nlohmann::json::exception, which the room conversion catches.
namespace Fenra::UI::Modules::RaceJson {

using Json = nlohmann::ordered_json;

// Throws unless j is an object.
void RequireObject(const Json& j, const char* record);
void ReadText(const Json& j, const char* key, std::string& out);
// Like ReadText, but a nested object or array is taken as its compact JSON text, for fields that
// carry JSON as text (a server may send the object itself).
void ReadJsonText(const Json& j, const char* key, std::string& out);
void ReadInt(const Json& j, const char* key, std::int32_t& out);

}  // namespace Fenra::UI::Modules::RaceJson
