/*
 * Parses the reaction table, picks the next line for a game mode and outcome, and plays it as a
 * timed popup with picture, text and sound. LoadTable swaps in what ParseTable built, so the
 * stored lists change only after a successful parse. Show asks FindAnswer, which goes down from
 * mode group to outcome group to line and marks that line used in the stored table, so the turn
 * lives in the data itself. playingAnimation is true while the popup plays, and WaitAnimation
 * polls it.
 */
#include "game/modes/complete_animation.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/resource_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/sound_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace Fenra::GameMode {
namespace {

using Json = nlohmann::ordered_json;
using GameModeId = ::Enums::GameMode::GameMode;

// Each name stands at the index equal to its Condition value, because ToString and ParseCondition
// cast between the two: "WIN" is at 5, like Condition::WIN. Reordering or adding an outcome has to
// change both places.
constexpr std::array<std::string_view, 8> kConditionNames = {"A", "B", "C", "D", "E", "WIN", "LOOSE", "MULTIPLE_STREAK"};
constexpr std::array<std::string_view, 18> kCharacterNames = {
    "Brindle",     "Tomkin",     "Quillby",     "Mireva",     "Orzo",       "Rufflo",
    "Lumisa",      "Pondero",    "Kickwell",    "Brindle_Sad", "Tomkin_Sad", "Quillby_Sad",
    "Mireva_Sad",  "Orzo_Sad",   "Rufflo_Sad",  "Lumisa_Sad",  "Pondero_Sad", "Kickwell_Sad"};
// For a number, ParseGameMode takes the position in this list, so 2 in the table means FastFame.
// The order is therefore part of the asset's format.
constexpr std::array<GameModeId, 4> kGameModes = {GameModeId::Main, GameModeId::DailyChallenge, GameModeId::FastFame,
                                                  GameModeId::ZazirAvEzi};

// The index of a member written by name or number, below `count`.
template <std::size_t N>
std::optional<std::size_t> ParseMember(const Json& value, const std::array<std::string_view, N>& names) {
  // Text has to match a member name exactly, case included. A number written as a string, such as
  // "5", is compared as a name and gives none.
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
      if (names[i] == text) return i;
    }
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<long long>();
    // The sign is tested before the cast, which would turn -1 into a huge index. With the eight
    // outcomes, 7 gives MULTIPLE_STREAK, while 8 and -1 give none.
    if (number >= 0 && static_cast<std::size_t>(number) < N) return static_cast<std::size_t>(number);
  }
  return std::nullopt;
}

const Json* ArrayField(const Json& object, const char* key) {
  const auto it = object.find(key);
  // A missing key and a value of another type both give null. A non-null result points into the
  // caller's JSON and is valid only as long as that is alive and unchanged.
  if (it == object.end() || !it->is_array()) return nullptr;
  return &*it;
}

SoundType SoundOf(CompleteAnimation::Condition condition) {
  switch (condition) {
    case CompleteAnimation::Condition::A:
    case CompleteAnimation::Condition::B:
      return SoundType::SFX_UI_Character_Perfect;
    case CompleteAnimation::Condition::E:
      return SoundType::SFX_UI_Character_Wrong;
    default:
      return SoundType::SFX_UI_Character_Good;
  }
}

}  // namespace

CompleteAnimation::AnswerData* CompleteAnimation::AnswerConditionGroup::GetNextAnswer() {
  if (answerDatas.empty()) return nullptr;
  for (AnswerData& answer : answerDatas) {
    if (!answer.isShow) {
      answer.isShow = true;
      return &answer;
    }
  }
  for (AnswerData& answer : answerDatas) answer.isShow = false;
  // The first line is marked again at once, so the next call goes on to the second. A group with a
  // single line gives that line on each call.
  answerDatas.front().isShow = true;
  return &answerDatas.front();
}

CompleteAnimation::AnswerData* CompleteAnimation::AnswerGameModeGroup::GetAnswer(Condition condition) {
  for (AnswerConditionGroup& group : answerGroups) {
    // The first match ends the search, so a second group for the same outcome is not reached, even
    // when the first has no lines.
    if (group.condition == condition) return group.GetNextAnswer();
  }
  return nullptr;
}

std::string_view CompleteAnimation::ToString(Condition condition) {
  const auto index = static_cast<std::size_t>(condition);
  // A value outside the enum gives "?". A negative one becomes a very large index in the cast and
  // fails the same test.
  return index < kConditionNames.size() ? kConditionNames[index] : std::string_view("?");
}

std::string_view CompleteAnimation::ToString(AnswerCharacter character) {
  const auto index = static_cast<std::size_t>(character);
  return index < kCharacterNames.size() ? kCharacterNames[index] : std::string_view("?");
}

std::optional<CompleteAnimation::Condition> CompleteAnimation::ParseCondition(const Json& value) {
  const std::optional<std::size_t> index = ParseMember(value, kConditionNames);
  if (!index) return std::nullopt;
  return static_cast<Condition>(*index);
}

std::optional<CompleteAnimation::AnswerCharacter> CompleteAnimation::ParseCharacter(const Json& value) {
  const std::optional<std::size_t> index = ParseMember(value, kCharacterNames);
  if (!index) return std::nullopt;
  return static_cast<AnswerCharacter>(*index);
}

std::optional<GameModeId> CompleteAnimation::ParseGameMode(const Json& value) {
  std::array<std::string_view, kGameModes.size()> names{};
  for (std::size_t i = 0; i < kGameModes.size(); ++i) names[i] = ::Enums::GameMode::ToString(kGameModes[i]);
  const std::optional<std::size_t> index = ParseMember(value, names);
  if (!index) return std::nullopt;
  return kGameModes[*index];
}

std::optional<CompleteAnimation::Table> CompleteAnimation::ParseTable(const Json& json) {
  if (!json.is_object()) {
    Fenra::Guard::Fail("CompleteAnimation", "the reaction table is not an object");
    return std::nullopt;
  }
  // Both lists must be present, though either may be empty. Past this point a bad entry costs only
  // itself and what it contains, not the whole table.
  const Json* groups = ArrayField(json, "answerGameModeGroup");
  const Json* pictures = ArrayField(json, "characters");
  if (groups == nullptr || pictures == nullptr) {
    Fenra::Guard::Fail("CompleteAnimation",
                       "the reaction table needs the lists \"answerGameModeGroup\" and \"characters\"");
    return std::nullopt;
  }
  Table table;
  for (const Json& entry : *pictures) {
    // The key is tested before the entry is indexed, because operator[] on a const JSON object
    // does not allow a missing key.
    if (!entry.is_object() || !entry.contains("character")) {
      Fenra::Guard::Fail("CompleteAnimation", "a character entry is not an object with a character");
      continue;
    }
    const std::optional<AnswerCharacter> character = ParseCharacter(entry["character"]);
    const auto sprite = entry.find("sprite");
    if (!character || sprite == entry.end() || !sprite->is_string()) {
      Fenra::Guard::Fail("CompleteAnimation",
                         "the character entry " + entry.dump() + " names no known character or no sprite");
      continue;
    }
    table.characters.push_back({*character, sprite->get<std::string>()});
  }
  for (const Json& entry : *groups) {
    const std::optional<GameModeId> mode =
        entry.is_object() && entry.contains("gameMode") ? ParseGameMode(entry["gameMode"]) : std::nullopt;
    const Json* conditions = entry.is_object() ? ArrayField(entry, "answerGroups") : nullptr;
    // A rejected mode group loses all its outcomes with it, while the groups before and after it
    // are kept.
    if (!mode || conditions == nullptr) {
      Fenra::Guard::Fail("CompleteAnimation",
                         "a mode group names no known game mode or has no \"answerGroups\" list");
      continue;
    }
    // A plain copy: reading the optional inside the loops below trips g++ 12's flow analysis.
    const ::Enums::GameMode::GameMode gameMode = *mode;
    AnswerGameModeGroup modeGroup;
    modeGroup.gameMode = gameMode;
    for (const Json& conditionEntry : *conditions) {
      const std::optional<Condition> condition = conditionEntry.is_object() && conditionEntry.contains("condition")
                                                     ? ParseCondition(conditionEntry["condition"])
                                                     : std::nullopt;
      const Json* lines = conditionEntry.is_object() ? ArrayField(conditionEntry, "answerDatas") : nullptr;
      if (!condition || lines == nullptr) {
        Fenra::Guard::Fail("CompleteAnimation", "an outcome group of " +
                                                    std::string(::Enums::GameMode::ToString(gameMode)) +
                                                    " names no known outcome or has no \"answerDatas\" list");
        continue;
      }
      const Condition outcome = *condition;
      AnswerConditionGroup conditionGroup;
      conditionGroup.condition = outcome;
      for (const Json& line : *lines) {
        // For a line that is not an object, end() is just a placeholder. The test below checks
        // is_object() first, so the iterator is not read in that case.
        const auto text = line.is_object() ? line.find("text") : line.end();
        const std::optional<AnswerCharacter> character =
            line.is_object() && line.contains("character") ? ParseCharacter(line["character"]) : std::nullopt;
        if (!line.is_object() || text == line.end() || !text->is_string() || !character) {
          Fenra::Guard::Fail("CompleteAnimation", "a line of " + std::string(::Enums::GameMode::ToString(gameMode)) +
                                                      "/" + std::string(ToString(outcome)) +
                                                      " has no text or no known character");
          continue;
        }
        AnswerData data;
        data.text = text->get<std::string>();
        data.character = *character;
        const auto shown = line.find("isShow");
        // Only a boolean true marks the line as used. A missing member or a value of another type,
        // such as 1, leaves it unused.
        data.isShow = shown != line.end() && shown->is_boolean() && shown->get<bool>();
        conditionGroup.answerDatas.push_back(std::move(data));
      }
      modeGroup.answerGroups.push_back(std::move(conditionGroup));
    }
    table.answerGameModeGroup.push_back(std::move(modeGroup));
  }
  return table;
}

bool CompleteAnimation::LoadTable(std::string_view path) {
  const Engine::ResourceStore* store = Engine::ResourceStore::Current();
  if (store == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "CompleteAnimation.LoadTable", "there is no resource store");
    return false;
  }
  const std::optional<Json> json = store->LoadJson(path);
  if (!json) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "CompleteAnimation.LoadTable",
                           "the reaction table " + std::string(path) + " is missing or not JSON");
    return false;
  }
  std::optional<Table> table = ParseTable(*json);
  if (!table) return false;
  // The failing paths have all returned by now, so both lists are replaced together. The marks of
  // the old lines go with them, and pointers into the old lists become invalid.
  answerGameModeGroup = std::move(table->answerGameModeGroup);
  characters = std::move(table->characters);
  return true;
}

CompleteAnimation::AnswerData* CompleteAnimation::FindAnswer(GameModeId mode, Condition condition) {
  for (AnswerGameModeGroup& group : answerGameModeGroup) {
    if (group.gameMode == mode) return group.GetAnswer(condition);
  }
  return nullptr;
}

Engine::Task<void> CompleteAnimation::Show(GameModeId mode, Condition condition) {
  Engine::Log::Debug("{}---{}", ::Enums::GameMode::ToString(mode), ToString(condition));
  // The lookup already marks the line as used, even if no label or picture is there to show it.
  // The pointer leads into the stored table and is read only before the first co_await, so a
  // LoadTable during the waits below does not affect it.
  const AnswerData* answer = FindAnswer(mode, condition);
  if (answer == nullptr) {
    Fenra::Guard::Fail("CompleteAnimation", "no reaction line for " + std::string(::Enums::GameMode::ToString(mode)) +
                                                "/" + std::string(ToString(condition)));
    co_return;
  }
  // Started but not waited for, so the panel's show runs alongside the character's show below.
  if (Fenra::UI::UIElement* panel = uiElement.Get()) StartTask(panel->Show());
  Engine::Log::Debug("{}", answer->text);
  if (Engine::UI::Text* label = infoText.Get()) {
    const LocalizationManager* localization = LocalizationManager::Instance();
    // Without a localization manager the label shows the raw text key.
    label->SetText(localization != nullptr ? localization->GetTranslatedText(answer->text) : answer->text);
  }
  if (Engine::UI::Image* picture = characterImage.Get()) {
    const Character* found = nullptr;
    for (const Character& entry : characters) {
      if (entry.character == answer->character) {
        found = &entry;
        break;
      }
    }
    // When no entry matches, the image keeps the sprite it had, and the rest of the reaction still
    // plays.
    if (found != nullptr) {
      picture->SetSprite(found->sprite);
    } else {
      Engine::Log::Operation(Engine::LogLevel::Warning, "CompleteAnimation.Show",
                             "no picture for " + std::string(ToString(answer->character)));
    }
  }
  playingAnimation = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundOf(condition));

  // After each wait the popup may be gone, so self is tested before members are used again. The
  // character element is held in a weak local copy and looked up anew for its hide, as it too may
  // have been destroyed.
  const Engine::WeakRef<CompleteAnimation> self(this);
  const Engine::WeakRef<Fenra::UI::UIElement> face = faceAnimation;
  if (Fenra::UI::UIElement* element = face.Get()) {
    Engine::Task<void> shown = element->Show();
    co_await shown;
    if (!self) co_return;
  }
  // The 1500 ms start once the character's show is done, so they come on top of both animations.
  // With the 0.35 s and 0.25 s that BuildCompleteAnimation sets, the whole takes about 2.1 s.
  co_await Engine::DelayMs(1500);
  if (!self) co_return;
  if (Fenra::UI::UIElement* element = face.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
    if (!self) co_return;
  }
  // The panel's hide is not waited for: the flag drops right after it is started, and waiters can
  // go on.
  if (Fenra::UI::UIElement* panel = uiElement.Get()) StartTask(panel->ForceHide());
  playingAnimation = false;
}

Engine::Task<void> CompleteAnimation::WaitAnimation() {
  // The weak reference is tested before the flag, so a popup destroyed during a delay ends the
  // wait instead of being read. When nothing is playing, the task completes without any delay.
  const Engine::WeakRef<CompleteAnimation> self(this);
  while (self && self->playingAnimation) co_await Engine::DelayMs(10);
}

}  // namespace Fenra::GameMode
