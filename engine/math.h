/*
 * Value arithmetic for 2D, 3D and 4D vectors, colors and rectangles, plus the bounding rectangle
 * of a set of points. The binary operators return new values, and the compound assignments are
 * written through them, so each formula stands once per type. The Lerp functions share the formula
 * a + (b - a) * t and do not clamp t. There is no shared state, so calls need no particular order.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace Engine {

// Small value types of the UI toolkit and the tween engine. World units are the pixels of the
// reference canvas (1080 by 1920), x to the right, y up, origin at the bottom-left corner.
struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  // Must stay non-explicit: the operators return braced lists, which are turned into a Vector2
  // here.
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked; with IEEE floats, (1, 0) / 0 gives (infinity, NaN).
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Exact comparison without a tolerance; a NaN component makes a vector unequal to itself.
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // A t outside [0, 1] extrapolates: from (0, 0) to (10, 20), t = 1.5 gives (15, 30).
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  // Component-wise product.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector2Int {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so that a 2D vector does not turn into a 3D one at z = 0 unnoticed.
  constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 XY() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// No constructors, so this is an aggregate: braces fill x, y, z, w in order and omitted components
// are 0.
struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
};

// Red, green, blue and alpha in [0, 1].
struct Color {
  // The default is opaque white; a color built from three values keeps alpha 1.
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  // Results are not clamped, and Lerp relies on that: from 1 to 0.25 the difference is -0.75,
  // which at t = 0.5 gives 0.625.
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
};

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  // Edges included.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The smallest axis-aligned rectangle holding the points (empty at the origin for none).
inline Rect BoundsOf(const Vector2* points, std::size_t count) {
  // Without this return the untouched start values would be subtracted from each other and
  // overflow.
  if (count == 0) return {};
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  // lowest() and not min(), which for a float is the smallest positive normal number and would
  // hide negative coordinates.
  float maxX = std::numeric_limits<float>::lowest();
  float maxY = maxX;
  for (std::size_t i = 0; i < count; ++i) {
    minX = std::min(minX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxX = std::max(maxX, points[i].x);
    maxY = std::max(maxY, points[i].y);
  }
  // The points (1, 5) and (4, 2) give {1, 2, 3, 3}; a single point gives zero width and height.
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace Engine
