#pragma once

#include <string>
#include <vector>

namespace Platform {

// One answer the player reported, with the reasons ticked for it ("offensive", "grammar", "wrong",
// "unclear", "veryEasy", "veryHard", "other").
struct AnswerReport {
  std::string answer;
  std::vector<std::string> reasons;
};

// A report on a question, as the player sent it from the answer report form.
struct QuestionReport {
  // The Main level the question belongs to (its level index).
  int levelIndex = 0;
  // The language number the question was played in.
  int language = 0;
  std::vector<AnswerReport> answers;
  // The free-text comment, possibly empty.
  std::string text;
};

// Where the players' reports on questions are kept. The reports stay on the device; nothing is
// sent anywhere.
class ReportLog {
 public:
  virtual ~ReportLog() = default;
  // Keeps the report; false when it could not be kept (logged by the implementation).
  virtual bool Append(const QuestionReport& report) = 0;

  static ReportLog* Current();
  // Installs a log (not owned); nullptr uninstalls. Returns the previous one.
  static ReportLog* SetCurrent(ReportLog* log);
};

}  // namespace Platform
