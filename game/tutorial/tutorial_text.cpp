/*
 * Turns a label's text into a translated caption with a level's answer filled in. Becoming active
 * subscribes to language changes and writes the caption; becoming inactive ends the subscription.
 * Each write settles the key, translates it, fills in the answer and remembers the result, which
 * the next write compares with the label.
 */
#include "game/tutorial/tutorial_text.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "game/data/level_resource.h"
#include "game/util/guard.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Fenra {
namespace {

constexpr std::string_view kOperation = "TutorialText.UpdateText";

// The text of answer index of the first Main level in the selected language, in content order.
std::optional<std::string> FirstLevelAnswer(int index) {
  const ResourceManager* resources = ResourceManager::Instance();
  if (resources == nullptr) {
    Guard::Warn(kOperation, "no resource manager; the \"*\" stay");
    return std::nullopt;
  }
  const auto level = resources->GetLevelResource(::Enums::GameMode::GameMode::Main, "", 0);
  if (level == nullptr) return std::nullopt;  // logged by the resource manager
  const auto answers = level->content.find("answers");
  // An index of -1, a step's value for no answer, ends here too, and the caption keeps its "*".
  if (answers == level->content.end() || !answers->is_array() || index < 0 ||
      static_cast<std::size_t>(index) >= answers->size()) {
    Guard::Warn(kOperation, "the first Main level has no answer " + std::to_string(index) + "; the \"*\" stay");
    return std::nullopt;
  }
  const auto& answer = (*answers)[static_cast<std::size_t>(index)];
  if (!answer.is_object() || !answer.contains("text") || !answer["text"].is_string()) {
    Guard::Warn(kOperation, "answer " + std::to_string(index) + " of the first Main level has no text");
    return std::nullopt;
  }
  return answer["text"].get<std::string>();
}

void ReplaceEveryStar(std::string& text, const std::string& answer) {
  // The search resumes behind the inserted answer, so a "*" inside the answer is not replaced
  // again, which would never end. With "cat", "A * B *" has its first star at 2; the search goes
  // on from 5 and finds the second at 8.
  for (std::size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + answer.size())) {
    text.replace(at, 1, answer);
  }
}

}  // namespace

void TutorialText::OnEnable() {
  const Engine::WeakRef<TutorialText> self(this);
  languageSubscription_ = PrefsHelper::onSelectedLanguageChanged.Subscribe([self] {
    if (TutorialText* caption = self.Get()) caption->UpdateText();
  });
  // Written on each activation, because language changes made while the node was inactive were not
  // heard.
  UpdateText();
}

void TutorialText::OnDisable() { languageSubscription_.Reset(); }

void TutorialText::UpdateText() {
  Engine::UI::Text* label = GetNode()->GetComponent<Engine::UI::Text>();
  if (label == nullptr) return Guard::Warn(kOperation, GetNode()->Path() + " has no text label");
  // The label still shows what was written here last: its key stays. Anything else is a new key.
  if (written_.empty() || label->GetText() != written_) key_ = label->GetText();
  const LocalizationManager* texts = LocalizationManager::Instance();
  std::string text = texts != nullptr ? texts->GetTranslatedText(key_) : key_;
  // The test looks at the translation, not the key, so a translation must keep the "*" to get the
  // answer. Captions without one never touch the level data.
  if (text.find('*') != std::string::npos) {
    if (const std::optional<std::string> answer = FirstLevelAnswer(answerIndex)) ReplaceEveryStar(text, *answer);
  }
  label->SetText(text);
  // If the label "Find *" was written as "Find cat", the next call finds "Find cat" unchanged and
  // translates "Find *" again.
  written_ = std::move(text);
}

}  // namespace Fenra
