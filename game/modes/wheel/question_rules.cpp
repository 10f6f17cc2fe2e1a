/*
 * Pure rules of the question screen: shuffling the answers by drawn keys, and upper-casing the
 * category title without a dotted capital where it does not belong.
 */
#include "game/modes/wheel/question_rules.h"

#include "game/util/culture_case.h"

#include <algorithm>
#include <utility>

namespace Fenra::GameMode::ZazirAvEzi::Rules {

std::vector<std::string> OrderAnswers(const std::string& correctAnswer, const std::string& wrongAnswer1,
                                      const std::string& wrongAnswer2, const std::function<int()>& key) {
  std::vector<std::pair<int, std::string>> keyed;
  for (const std::string* answer : {&correctAnswer, &wrongAnswer1, &wrongAnswer2}) {
    // Without a key function each answer gets 0, which leaves the input order.
    const int drawn = key ? key() : 0;
    keyed.emplace_back(drawn, *answer);
  }
  // Keys 70, 5 and 70 give wrong1, correct, wrong2: the tie keeps its input order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> ordered;
  ordered.reserve(keyed.size());
  for (auto& entry : keyed) ordered.push_back(std::move(entry.second));
  return ordered;
}

std::string CategoryTitle(const std::string& translatedName, int selectedLanguage, const std::string& deviceCulture) {
  if (selectedLanguage == kTurkish) return Fenra::Text::UpperCase(translatedName, deviceCulture);
  std::string dotless;
  dotless.reserve(translatedName.size() + 4);
  for (const char c : translatedName) {
    // Comparing bytes is enough, as no part of a multi-byte UTF-8 character equals 'i'. The
    // replacement takes two bytes, hence the spare room reserved above.
    if (c == 'i') {
      dotless += "\u0131";
    } else {
      dotless += c;
    }
  }
  return Fenra::Text::UpperCase(dotless, deviceCulture);
}

}  // namespace Fenra::GameMode::ZazirAvEzi::Rules
