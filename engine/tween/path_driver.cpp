/*
 * Moves a point along a spline at even speed by working with measured length instead of the
 * spline's own parameter. Start fills in the first point and builds a table of running lengths.
 * Write turns the eased fraction into a length, PointAtLength finds the chord that holds it, and
 * SplinePoint gives the position.
 */
#include "engine/tween/path_driver.h"

#include <algorithm>
#include <utility>

namespace Engine::Tweening::detail {

PathDriver::PathDriver(std::function<Vector3()> get, std::function<void(Vector3)> set,
                       std::vector<Vector3> waypoints, int resolution)
    : get_(std::move(get)), set_(std::move(set)), resolution_(std::max(1, resolution)) {
  points_.reserve(waypoints.size() + 1);
  // Holds the place of the start value until Start reads it, so points_ is never empty and front
  // and back are valid even without waypoints.
  points_.emplace_back();
  points_.insert(points_.end(), waypoints.begin(), waypoints.end());
}

void PathDriver::Start() {
  if (get_) points_[0] = get_();
  const std::size_t stretches = points_.size() - 1;
  lengths_.assign(1, 0.0f);
  lengths_.reserve(stretches * static_cast<std::size_t>(resolution_) + 1);
  for (std::size_t i = 0; i < stretches; ++i) {
    Vector3 previous = points_[i];
    for (int k = 1; k <= resolution_; ++k) {
      // The last chord ends on the waypoint itself, so rounding in the spline cannot leave a gap
      // between stretches.
      const Vector3 next = k == resolution_ ? points_[i + 1] : SplinePoint(i, static_cast<float>(k) / resolution_);
      lengths_.push_back(lengths_.back() + Vector3::Distance(previous, next));
      previous = next;
    }
  }
}

Vector3 PathDriver::SplinePoint(std::size_t i, float u) const {
  // The end points are doubled so that the curve starts and ends on them.
  const Vector3& p0 = points_[i == 0 ? 0 : i - 1];
  const Vector3& p1 = points_[i];
  const Vector3& p2 = points_[i + 1];
  const Vector3& p3 = points_[std::min(i + 2, points_.size() - 1)];
  const float u2 = u * u;
  const float u3 = u2 * u;
  // At u = 0 only p1 * 2 is left, halved to p1; at u = 1 the weights cancel to p2 * 2, halved to
  // p2.
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vector3 PathDriver::PointAtLength(float length) const {
  const float total = lengths_.back();
  if (points_.size() < 2 || length >= total) return points_.back();
  if (length <= 0) return points_.front();
  // The chord that holds this length, then the spline parameter in proportion along the chord.
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), length);
  // The search gives the first chord end beyond the length, so the chord starts one entry earlier.
  // With resolution 2, lengths 0, 2, 5 and length 3, it is chord 1, a third along: stretch 0, u =
  // (1 + 1/3) / 2, about 0.67.
  const auto chord = static_cast<std::size_t>(it - lengths_.begin()) - 1;
  const float chordLength = lengths_[chord + 1] - lengths_[chord];
  const float along = chordLength > 0 ? (length - lengths_[chord]) / chordLength : 0.0f;
  const std::size_t per = static_cast<std::size_t>(resolution_);
  const std::size_t stretch = chord / per;
  const float u = (static_cast<float>(chord % per) + along) / static_cast<float>(resolution_);
  return SplinePoint(stretch, u);
}

void PathDriver::Write(int cycles, float eased) {
  if (!set_ || lengths_.empty()) return;
  // Curves that overshoot are held at the ends, as the table has no length beyond them.
  const float fraction = std::clamp(eased, 0.0f, 1.0f);
  Vector3 at = fraction == 1 ? points_.back() : PointAtLength(fraction * lengths_.back());
  if (cycles != 0) at += (points_.back() - points_.front()) * static_cast<float>(cycles);
  set_(at);
}

}  // namespace Engine::Tweening::detail
