#pragma once

#include "engine/date_time.h"
#include "engine/prefs_store.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/wallet.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

// In-memory preferences, a fresh wallet and a local clock standing still, for the ticket widgets:
// a free-ticket period is a saved end time ahead of that clock.
class FreeTicketFixture : public ::testing::Test {
 protected:
  FreeTicketFixture() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
    Fenra::Database::Wallet::Wallet::Unload();
  }
  ~FreeTicketFixture() override {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::DateTimeSource::SetCurrent(previousClock_);
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  // A free-ticket period that ends `span` from now (zero or less: none running).
  void FreeTicketFor(Engine::TimeSpan span) {
    Fenra::PrefsHelper::SetTime(std::string(Fenra::PrefKeys::FreeTicket), clock_.Now() + span);
  }

  // A text table whose only row translates `key` to `text` in each of the game's languages.
  static void TranslateEverywhere(Fenra::LocalizationManager& localization, const std::string& key,
                                  const std::string& text) {
    Fenra::LocalizedText row{key, {}};
    for (int language : {37, 10, 34, 14, 28, 21, 15}) row.translatedTexts.push_back({language, text});
    localization.localizedTexts = {row};
  }

  CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  Engine::ManualDateTimeSource clock_{*Engine::DateTime::Make(2024, 3, 5, 12, 0, 0)};
  const Engine::DateTimeSource* previousClock_ = nullptr;
};

}  // namespace TestSupport
