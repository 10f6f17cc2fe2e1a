#pragma once

#include "engine/singleton_behaviour.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Fenra {

// One translation of a text: the platform's system-language number and the text in it.
struct TranslatedText {
  int languageCode = 0;
  std::string text;
};

// One row of the text table: the authored (English) text, which is the key, and its translations.
struct LocalizedText {
  std::string defaultText;
  std::vector<TranslatedText> translatedTexts;
};

// One row of the translators' import file.
struct TempLocalizationData {
  std::string defaultText;
  std::string engText;
  std::string trText;
  std::string espText;
  std::string frText;
  std::string prtText;
  std::string itaText;
  std::string deText;
};

void to_json(nlohmann::ordered_json& j, const TranslatedText& value);
void from_json(const nlohmann::ordered_json& j, TranslatedText& value);
void to_json(nlohmann::ordered_json& j, const LocalizedText& value);
void from_json(const nlohmann::ordered_json& j, LocalizedText& value);
void from_json(const nlohmann::ordered_json& j, TempLocalizationData& value);

// Translates the texts authored in English into the selected language (the saved
// "SelectedLanguage"). The authored text is the key of the text table.
//
// The table is an asset, by default "texts/translations.json": a JSON list of LocalizedText rows
// ({"defaultText": ..., "translatedTexts": [{"languageCode": 37, "text": ...}, ...]}), each with one
// translation per language in the order Turkish 37, English 10, Spanish 34, French 14,
// Portuguese 28, Italian 21, German 15. It is read when the manager wakes.
//
// The instance is the manager created last; it is cleared when that one is destroyed.
class LocalizationManager final : public SingletonBehaviour<LocalizationManager, SingleInstanceRule::LastWins> {
 public:
  static LocalizationManager* Instance() { return instance; }

  // Scene data: the table's asset and the translators' import file (a JSON list of
  // TempLocalizationData rows), both asset paths.
  std::string localizedTextsPath = "texts/translations.json";
  std::string localizationDataJson = "texts/localization_import.json";
  std::vector<LocalizedText> localizedTexts;

  // Replaces localizedTexts with the table of the asset at path. False, with an error log and the
  // table unchanged, when the asset is missing or not a list of rows.
  bool LoadTable(std::string_view path);

  // The translation of the text into the selected language; the text itself when the table has
  // no row for it (or, a data error logged as a warning, the row has no translation into it).
  std::string GetTranslatedText(const std::string& defaultText) const;
  std::string GetTranslatedText(const std::string& defaultText, int language) const;

  // The language numbers of the first row's translations, in order; empty for an empty table.
  std::vector<int> SupportedLanguages() const;

  // Authoring: rebuilds localizedTexts from the import file localizationDataJson, one row per
  // record in file order with the translations Turkish, English, Spanish, French, Portuguese,
  // Italian, German. False, with an error log and the table unchanged, when the file is missing
  // or not a list of import records.
  bool ReadLocalizationData();

  // Authoring: logs (info) the distinct texts of every text label in the scene, inactive ones
  // included, in the order found, one per line.
  void FindTexts() const;

 protected:
  void OnSingletonAwake() override;
};

}  // namespace Fenra
