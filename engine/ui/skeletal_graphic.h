#pragma once

#include "engine/component.h"

#include <string>
#include <vector>

namespace Engine::UI {

// A skeletal-animation graphic. It records the clips set on its tracks and how often it was
// updated; the SDL backend draws a simple likeness of the current clip.
class SkeletalGraphic final : public Component {
 public:
  struct TrackEntry {
    std::string clipName;
    bool loop = false;
  };

  // Replaces the clip playing on the track.
  void SetAnimation(int track, std::string clipName, bool loop);
  // The clip of a track; an empty entry when none was set.
  TrackEntry Current(int track) const;
  // Advances the skeleton by the elapsed seconds (0: apply the current pose at once).
  void UpdateSkeleton(float elapsedSeconds);
  int UpdateCount() const { return updateCount_; }
  // A frozen graphic does not animate.
  bool Freeze() const { return freeze_; }
  void SetFreeze(bool freeze) { freeze_ = freeze; }

 private:
  std::vector<TrackEntry> tracks_;
  int updateCount_ = 0;
  bool freeze_ = true;
};

}  // namespace Engine::UI
