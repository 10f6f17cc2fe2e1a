#pragma once

#include "engine/component.h"

#include <string>
#include <utility>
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
  // The skins the artwork offers; with none listed, any skin name is taken.
  void SetSkinNames(std::vector<std::string> names) { skinNames_ = std::move(names); }
  const std::vector<std::string>& SkinNames() const { return skinNames_; }
  // Dresses the skeleton in the skin. False, logged and unchanged, when the artwork lists its skins
  // and this is not one of them.
  bool SetSkin(const std::string& name);
  // The skin set last; empty before any.
  const std::string& Skin() const { return skin_; }
  // Puts every slot back to the setup pose (so a new skin shows its own attachments).
  void SetSlotsToSetupPose() { ++setupPoseCount_; }
  int SetupPoseCount() const { return setupPoseCount_; }
  // A frozen graphic does not animate.
  bool Freeze() const { return freeze_; }
  void SetFreeze(bool freeze) { freeze_ = freeze; }

 private:
  std::vector<TrackEntry> tracks_;
  std::vector<std::string> skinNames_;
  std::string skin_;
  int setupPoseCount_ = 0;
  int updateCount_ = 0;
  bool freeze_ = true;
};

}  // namespace Engine::UI
