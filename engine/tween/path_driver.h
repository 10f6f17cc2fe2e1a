#pragma once

#include "engine/math.h"
#include "engine/tween/tween_driver.h"

#include <functional>
#include <vector>

namespace Engine::Tweening::detail {

// A uniform Catmull-Rom spline through the start value (read when the tween starts) and the
// waypoints, travelled at constant speed: each stretch between two points is measured with
// `resolution` chords and the eased fraction is a fraction of the whole measured length. The
// ends are the exact points. Incremental loops shift the whole path by last minus first point.
class PathDriver final : public TweenDriver {
 public:
  PathDriver(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> waypoints,
             int resolution);

  void Start() override;
  void Write(int cycles, float eased) override;

  // The point of the spline at parameter u in [0, 1] of the stretch from point i to point i + 1.
  Vector3 SplinePoint(std::size_t i, float u) const;

 private:
  Vector3 PointAtLength(float length) const;

  std::function<Vector3()> get_;
  std::function<void(Vector3)> set_;
  std::vector<Vector3> points_;  // start, then the waypoints
  int resolution_;
  std::vector<float> lengths_;  // measured length from the start to every chord end; lengths_[0] = 0
};

}  // namespace Engine::Tweening::detail
