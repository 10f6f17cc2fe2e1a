#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "engine/singleton_behaviour.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode {

// The reaction popup at the end of a level: a character's picture, a short translated line and a
// sound, for the character element's show, 1.5 s of real time and its hide. The lines come from a
// table per game mode and outcome and are used in turn (each mode and outcome keeps its own place,
// in memory only). The instance is the one created last.
//
// The table is an asset, by default "tables/reactions.json":
//   { "characters": [ { "character": "Brindle", "sprite": "<sprite path>" }, ... ],
//     "answerGameModeGroup": [ { "gameMode": "Main",
//         "answerGroups": [ { "condition": "A",
//             "answerDatas": [ { "text": "<text key>", "character": "Brindle", "isShow": false } ] } ] } ] }
// Modes, outcomes and characters are written by member name or number; "isShow" may be left out.
class CompleteAnimation : public SingletonBehaviour<CompleteAnimation, SingleInstanceRule::LastWins> {
 public:
  enum class Condition : std::int32_t { A = 0, B = 1, C = 2, D = 3, E = 4, WIN = 5, LOOSE = 6, MULTIPLE_STREAK = 7 };
  enum class AnswerCharacter : std::int32_t {
    Brindle = 0, Tomkin = 1, Quillby = 2, Mireva = 3, Orzo = 4, Rufflo = 5, Lumisa = 6, Pondero = 7, Kickwell = 8,
    Brindle_Sad = 9, Tomkin_Sad = 10, Quillby_Sad = 11, Mireva_Sad = 12, Orzo_Sad = 13, Rufflo_Sad = 14,
    Lumisa_Sad = 15, Pondero_Sad = 16, Kickwell_Sad = 17,
  };

  struct AnswerData {
    // Text key for the translation table.
    std::string text;
    AnswerCharacter character = AnswerCharacter::Brindle;
    // Already used in the current turn.
    bool isShow = false;
  };

  struct AnswerConditionGroup {
    Condition condition = Condition::A;
    std::vector<AnswerData> answerDatas;
    // The first line not yet used in this turn, now marked used; when all are used, the marks are
    // cleared and the first line starts the next turn. Null for a group without lines.
    AnswerData* GetNextAnswer();
  };

  struct AnswerGameModeGroup {
    ::Enums::GameMode::GameMode gameMode = ::Enums::GameMode::GameMode::Main;
    std::vector<AnswerConditionGroup> answerGroups;
    // The next line of the first group of the outcome; null without such a group or lines.
    AnswerData* GetAnswer(Condition condition);
  };

  struct Character {
    AnswerCharacter character = AnswerCharacter::Brindle;
    // Sprite resource path.
    std::string sprite;
  };

  struct Table {
    std::vector<AnswerGameModeGroup> answerGameModeGroup;
    std::vector<Character> characters;
  };

  static CompleteAnimation* Instance() { return instance; }

  static std::string_view ToString(Condition condition);
  static std::string_view ToString(AnswerCharacter character);
  // From a member name or number; none for anything else.
  static std::optional<Condition> ParseCondition(const nlohmann::ordered_json& value);
  static std::optional<AnswerCharacter> ParseCharacter(const nlohmann::ordered_json& value);
  static std::optional<::Enums::GameMode::GameMode> ParseGameMode(const nlohmann::ordered_json& value);
  // The table of the JSON form above; none, with an error log, when it is not of that form
  // (entries naming an unknown mode, outcome or character are skipped with an error log).
  static std::optional<Table> ParseTable(const nlohmann::ordered_json& json);

  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::UI::UIElement> uiElement;
  Engine::WeakRef<Fenra::UI::UIElement> faceAnimation;
  std::vector<AnswerGameModeGroup> answerGameModeGroup;
  Engine::WeakRef<Engine::UI::Image> characterImage;
  Engine::WeakRef<Engine::UI::Text> infoText;
  std::vector<Character> characters;
  bool playingAnimation = false;

  // Replaces the lines and pictures with the table of the asset at path (through
  // Engine::ResourceStore::Current()). False, with a log and nothing changed, when the asset is
  // missing or not a table.
  bool LoadTable(std::string_view path);

  // The reaction for the mode and outcome; completes once it has been shown and hidden. Without a
  // line for them it logs an error and completes at once, showing nothing; playingAnimation is
  // false whenever the task has completed.
  Engine::Task<void> Show(::Enums::GameMode::GameMode mode, Condition condition);
  // Completes once playingAnimation is false (tested every 10 ms of real time).
  Engine::Task<void> WaitAnimation();

 private:
  AnswerData* FindAnswer(::Enums::GameMode::GameMode mode, Condition condition);
};

}  // namespace Fenra::GameMode
