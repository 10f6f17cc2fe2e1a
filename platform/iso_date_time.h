#pragma once

#include "engine/date_time.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Local date-times in the files the platform layer keeps: "YYYY-MM-DDTHH:MM:SS", or with
// milliseconds "YYYY-MM-DDTHH:MM:SS.mmm".
std::string FormatIsoDateTime(const Engine::DateTime& time, bool withMilliseconds = false);

// Reads "YYYY-MM-DDTHH:MM:SS" with an optional ".mmm"; none for anything else.
std::optional<Engine::DateTime> ParseIsoDateTime(std::string_view text);

}  // namespace Platform
