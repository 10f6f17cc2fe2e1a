#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Fenra::GameMode::ZazirAvEzi::Rules {

// The system-language number of Turkish.
inline constexpr int kTurkish = 37;

// The answers in the order the buttons show them: [correct, wrong1, wrong2], each given a key by
// `key` (drawn in this order, a uniform int in [0, 100) in play) and sorted by it ascending and
// stably, so equal keys keep the right answer first.
std::vector<std::string> OrderAnswers(const std::string& correctAnswer, const std::string& wrongAnswer1,
                                      const std::string& wrongAnswer2, const std::function<int()>& key);

// The category title shown above the question: the translated category name upper-cased under the
// device's culture. A title in a language other than Turkish has its "i" made "ı" first, so it
// upper-cases to a plain "I" also on a device set to Turkish.
std::string CategoryTitle(const std::string& translatedName, int selectedLanguage, const std::string& deviceCulture);

}  // namespace Fenra::GameMode::ZazirAvEzi::Rules
