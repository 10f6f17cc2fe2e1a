/*
 * Records which clip each track has, which skin is worn and how many updates were accepted.
 * Rejected input is logged and leaves the state as it was.
 */
#include "engine/ui/skeletal_graphic.h"

#include "engine/log.h"

#include <algorithm>

namespace Engine::UI {

void SkeletalGraphic::SetAnimation(int track, std::string clipName, bool loop) {
  if (track < 0) {
    Log::Error("SkeletalGraphic::SetAnimation() --> track {} is negative", track);
    return;
  }
  const auto index = static_cast<std::size_t>(track);
  // Setting track 2 first creates three entries; tracks 0 and 1 then hold an empty clip name, just
  // as Current() reports for a track past the end.
  if (index >= tracks_.size()) tracks_.resize(index + 1);
  tracks_[index] = TrackEntry{std::move(clipName), loop};
}

SkeletalGraphic::TrackEntry SkeletalGraphic::Current(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return {};
  return tracks_[static_cast<std::size_t>(track)];
}

bool SkeletalGraphic::SetSkin(const std::string& name) {
  if (!skinNames_.empty() && std::find(skinNames_.begin(), skinNames_.end(), name) == skinNames_.end()) {
    Log::Error("SkeletalGraphic::SetSkin() --> the artwork has no skin '{}'", name);
    return false;
  }
  skin_ = name;
  return true;
}

void SkeletalGraphic::UpdateSkeleton(float elapsedSeconds) {
  if (elapsedSeconds < 0) {
    Log::Error("SkeletalGraphic::UpdateSkeleton() --> negative time {}", elapsedSeconds);
    return;
  }
  // The time is checked but not accumulated, and an update of 0 seconds counts too.
  ++updateCount_;
}

}  // namespace Engine::UI
