#include "game/data/race/score_upload.h"

#include "engine/prefs_store.h"
#include "engine/random.h"
#include "game/core/pref_keys.h"
#include "game/data/enums.h"
#include "game/data/item_extensions.h"
#include "game/util/guard.h"
#include "platform/random_identifier.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Fenra::UI::Modules {
namespace {

using Extensions::Database::ExtensionMethods::CacheCount;
using Extensions::Database::ExtensionMethods::SetCacheCount;

std::string Key() { return std::string(PrefKeys::RaceScoreUpload); }

}  // namespace

std::optional<ScoreUpload> ScoreUpload::Saved() {
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr || !prefs->HasKey(Key())) return std::nullopt;
  const nlohmann::json saved = nlohmann::json::parse(prefs->GetString(Key(), ""), nullptr, false);
  const auto id = saved.is_object() ? saved.find("uploadId") : saved.end();
  const auto score = saved.is_object() ? saved.find("score") : saved.end();
  if (id == saved.end() || score == saved.end() || !id->is_string() || !score->is_number_integer() ||
      id->get_ref<const std::string&>().empty() || score->get<std::int64_t>() <= 0 ||
      score->get<std::int64_t>() > std::numeric_limits<int>::max()) {
    return Guard::Warn("ScoreUpload.Saved", "the saved race score upload cannot be read; it is dropped",
                       std::optional<ScoreUpload>());
  }
  return ScoreUpload{id->get<std::string>(), static_cast<int>(score->get<std::int64_t>())};
}

std::optional<ScoreUpload> ScoreUpload::ForPending(int pendingAmount) {
  if (pendingAmount <= 0) return std::nullopt;
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) {
    return Guard::Fail("ScoreUpload.ForPending", "no saved-preferences store is installed", std::optional<ScoreUpload>());
  }
  if (std::optional<ScoreUpload> saved = Saved(); saved && saved->score <= pendingAmount) return saved;
  // A saved upload larger than the pending amount belongs to perfect answers that left the wallet
  // meanwhile (a race joined since clears them): it is replaced.
  ScoreUpload upload{NewId(), pendingAmount};
  nlohmann::json record = nlohmann::json::object();
  record["uploadId"] = upload.uploadId;
  record["score"] = upload.score;
  prefs->SetString(Key(), record.dump());
  prefs->Flush();
  return upload;
}

void ScoreUpload::Confirm(const ScoreUpload& upload) {
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) return Guard::Fail("ScoreUpload.Confirm", "no saved-preferences store is installed");
  const std::optional<ScoreUpload> saved = Saved();
  if (!saved || saved->uploadId != upload.uploadId) {
    return Guard::Warn("ScoreUpload.Confirm", "the confirmed upload is not the saved one");
  }
  // The wallet's save flushes the store, so the record's removal and the smaller pending amount
  // reach the disk in one transaction: no crash can leave one without the other.
  prefs->DeleteKey(Key());
  SetCacheCount(ItemType::PerfectAnswer, std::max(0, CacheCount(ItemType::PerfectAnswer) - upload.score));
}

std::string ScoreUpload::NewId() {
  if (std::optional<std::string> id = Platform::RandomIdentifier()) return *id;
  // Without the system's source, the id still differs between the uploads of one player.
  std::string id;
  for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[Engine::RandomSource::Current().Range(0, 16)];
  return id;
}

}  // namespace Fenra::UI::Modules
