#pragma once

#include <optional>
#include <string>

namespace Fenra::UI::Modules {

// A race score upload of pending perfect answers that the server has not confirmed yet: how many
// it carries and the client's id of it. Saved (PrefKeys::RaceScoreUpload, flushed) before it is
// sent and kept until its confirmation, so an upload whose answer was lost is sent again with the
// same id and amount, and the server, which drops an id it has taken, counts it once.
struct ScoreUpload {
  std::string uploadId;
  int score = 0;

  // The saved upload, or none (also for a saved text that cannot be read, which is logged).
  static std::optional<ScoreUpload> Saved();
  // The upload to send for the pending amount: the saved one when it carries no more than the
  // pending amount (the rest waits for a later upload), else a new one of the whole pending amount
  // with a fresh id, saved first. None (nothing saved) for a pending amount of 0 or less, or
  // without a saved-preferences store.
  static std::optional<ScoreUpload> ForPending(int pendingAmount);
  // The upload has been taken: forgets it and takes its amount off the pending perfect answers, in
  // one write of the preferences. Nothing when the saved upload is not this one.
  static void Confirm(const ScoreUpload& upload);

  // 32 hexadecimal digits from the system's random source.
  static std::string NewId();
};

}  // namespace Fenra::UI::Modules
