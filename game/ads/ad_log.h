#pragma once

#include "engine/log.h"
#include "game/ads/ad_manager.h"

#include <string_view>

namespace FenraStudio::FenraLibs::AdsManager::Core::AdLog {

// The ad library's line: "{class} --> {operation}() --> {message}".
void Write(Engine::LogLevel level, std::string_view className, std::string_view operation, std::string_view message);

// The state's name as the log lines write it ("NotInitialized", "Initializing", "Initialized").
std::string_view StateName(AdManager::InitState state);

// The wait before the next load after `failures` consecutive failed loads: 2^min(failures, cap) s.
float RetryDelaySeconds(int failures, int cap);

}  // namespace FenraStudio::FenraLibs::AdsManager::Core::AdLog
