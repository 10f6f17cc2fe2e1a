/*
 * Holds the text table and answers translation lookups from it. The table is read from a JSON
 * asset, either directly as rows of key and translations or converted from flat records with one
 * member per language. Both ways use the same list loader and replace the table only after the
 * whole list was read. A lookup without a match gives back the key, so the player sees the default
 * text instead of nothing.
 */
#include "game/core/localization_manager.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/ui/text.h"
#include "game/core/prefs_helper.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_set>
#include <utility>

namespace Fenra {
namespace {

using Json = nlohmann::ordered_json;

// A text member that may be absent or null in the file.
std::string TextOf(const Json& j, const char* key) {
  // Absent and null both become empty, but a value of another type throws, which LoadList turns
  // into a logged failure.
  const auto it = j.find(key);
  return it == j.end() || it->is_null() ? std::string() : it->get<std::string>();
}

// Parses an asset holding a JSON list of T; none (logged) when missing or of another form.
template <class T>
std::optional<std::vector<T>> LoadList(std::string_view path, std::string_view operation) {
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, operation, "no resource store is installed");
    return std::nullopt;
  }
  const auto json = store->LoadJson(path);
  if (!json.has_value()) return std::nullopt;  // the store logged why
  if (!json->is_array()) {
    Engine::Log::Operation(Engine::LogLevel::Error, operation, fmt::format("'{}' is not a JSON list", path));
    return std::nullopt;
  }
  try {
    // One bad record, such as a translation without languageCode, throws and discards the whole
    // list, so no half-read table gets out.
    return json->get<std::vector<T>>();
  } catch (const std::exception& e) {
    Engine::Log::Operation(Engine::LogLevel::Error, operation, fmt::format("'{}' cannot be read: {}", path, e.what()));
    return std::nullopt;
  }
}

}  // namespace

void to_json(Json& j, const TranslatedText& value) {
  // Each inner list is a pair starting with a text, so the library builds an object here and not
  // an array.
  j = Json{{"languageCode", value.languageCode}, {"text", value.text}};
}

void from_json(const Json& j, TranslatedText& value) {
  value.languageCode = j.at("languageCode").get<int>();
  value.text = TextOf(j, "text");
}

void to_json(Json& j, const LocalizedText& value) {
  j = Json{{"defaultText", value.defaultText}, {"translatedTexts", value.translatedTexts}};
}

void from_json(const Json& j, LocalizedText& value) {
  value.defaultText = TextOf(j, "defaultText");
  value.translatedTexts.clear();
  if (const auto it = j.find("translatedTexts"); it != j.end() && !it->is_null()) {
    value.translatedTexts = it->get<std::vector<TranslatedText>>();
  }
}

void from_json(const Json& j, TempLocalizationData& value) {
  value.defaultText = TextOf(j, "defaultText");
  value.engText = TextOf(j, "engText");
  value.trText = TextOf(j, "trText");
  value.espText = TextOf(j, "espText");
  value.frText = TextOf(j, "frText");
  value.prtText = TextOf(j, "prtText");
  value.itaText = TextOf(j, "itaText");
  value.deText = TextOf(j, "deText");
}

void LocalizationManager::OnSingletonAwake() {
  // Rows already present are kept, and with no store the load is skipped instead of logging an
  // error.
  if (localizedTexts.empty() && Engine::ResourceStore::Current() != nullptr) LoadTable(localizedTextsPath);
}

bool LocalizationManager::LoadTable(std::string_view path) {
  auto rows = LoadList<LocalizedText>(path, "LocalizationManager::LoadTable");
  if (!rows.has_value()) return false;
  // A failed load has returned by now, leaving the old table in use.
  localizedTexts = std::move(*rows);
  return true;
}

std::string LocalizationManager::GetTranslatedText(const std::string& defaultText) const {
  return GetTranslatedText(defaultText, PrefsHelper::SelectedLanguage());
}

std::string LocalizationManager::GetTranslatedText(const std::string& defaultText, int language) const {
  // Scans in table order for an exact match; of two rows with the same key the first one answers.
  const auto row = std::find_if(localizedTexts.begin(), localizedTexts.end(),
                                [&](const LocalizedText& r) { return r.defaultText == defaultText; });
  // Silent, unlike a missing language below, so a text that is no key passes through without a log
  // entry.
  if (row == localizedTexts.end()) return defaultText;
  const auto translation =
      std::find_if(row->translatedTexts.begin(), row->translatedTexts.end(),
                   [language](const TranslatedText& t) { return t.languageCode == language; });
  if (translation == row->translatedTexts.end()) {
    Engine::Log::Warning("LocalizationManager::GetTranslatedText() --> '{}' has no translation into language {}",
                         defaultText, language);
    return defaultText;
  }
  // Can be empty when the table holds an empty text; LabelLocalizer then leaves its label alone.
  return translation->text;
}

std::vector<int> LocalizationManager::SupportedLanguages() const {
  std::vector<int> languages;
  // Calling front() on an empty table would be undefined. The first row stands for the whole
  // table, so a language found in later rows alone is not listed.
  if (localizedTexts.empty()) return languages;
  for (const auto& t : localizedTexts.front().translatedTexts) languages.push_back(t.languageCode);
  return languages;
}

bool LocalizationManager::ReadLocalizationData() {
  auto records = LoadList<TempLocalizationData>(localizationDataJson, "LocalizationManager::ReadLocalizationData");
  if (!records.has_value()) return false;
  std::vector<LocalizedText> rows;
  rows.reserve(records->size());
  for (auto& r : *records) {
    LocalizedText row;
    row.defaultText = std::move(r.defaultText);
    // The numbers are the languageCode values that lookups compare with, the same as in
    // LanguageName (37 Turkish, 10 English). Their order here is the order SupportedLanguages
    // gives after this conversion.
    row.translatedTexts = {
        {37, std::move(r.trText)},  {10, std::move(r.engText)}, {34, std::move(r.espText)},
        {14, std::move(r.frText)},  {28, std::move(r.prtText)}, {21, std::move(r.itaText)},
        {15, std::move(r.deText)},
    };
    rows.push_back(std::move(row));
  }
  localizedTexts = std::move(rows);
  return true;
}

void LocalizationManager::FindTexts() const {
  Engine::Host* host = Engine::Host::Current();
  if (host == nullptr) {
    Engine::Log::Error("LocalizationManager::FindTexts() --> no scene is running");
    return;
  }
  std::vector<std::string> texts;
  std::unordered_set<std::string> seen;
  for (const auto* label :
       host->SceneRoot().GetComponentsInChildren<Engine::UI::Text>(/*includeInactive=*/true)) {
    // The set filters repeats while the vector keeps the order of first appearance, which the set
    // does not.
    if (seen.insert(label->GetText()).second) texts.push_back(label->GetText());
  }
  std::string lines;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) lines += '\n';
    lines += texts[i];
  }
  Engine::Log::Info("{}", lines);
}

}  // namespace Fenra
