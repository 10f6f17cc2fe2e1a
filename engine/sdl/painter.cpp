/*
 * Draws filled shapes through an SDL renderer: upright quads as plain rectangle copies or fills,
 * the rest as triangles. Curved and partial shapes collect a centre and rim points in vertices_,
 * which DrawFan then indexes and submits. PointIn turns shares of a quad into pixels, so the
 * radial and rounded fills work in unit coordinates and still follow rotation. The vertex and
 * index buffers are reused between calls, so each shape clears them before filling.
 */
#include "engine/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Sdl {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

SDL_FPoint Add(SDL_FPoint a, SDL_FPoint b) { return {a.x + b.x, a.y + b.y}; }
SDL_FPoint Sub(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
SDL_FPoint Mul(SDL_FPoint a, float s) { return {a.x * s, a.y * s}; }
float Length(SDL_FPoint a) { return std::sqrt(a.x * a.x + a.y * a.y); }

SDL_Vertex Vertex(SDL_FPoint position, SDL_Color color, float u, float v) {
  // Texture rows go top down; v goes bottom up.
  return SDL_Vertex{position, color, SDL_FPoint{u, 1 - v}};
}

SDL_FPoint At(const Painter::Quad& q, float u, float v) { return Painter::PointIn(q, u, v); }

}  // namespace

// Window y grows downwards, so the bottom-left corner must have the larger y. The two strict
// comparisons turn away mirrored and zero-sized quads, while the slack absorbs float error in the
// corners.
bool Painter::Upright(const Quad& c) {
  constexpr float kSlack = 1e-3f;
  const auto same = [](float a, float b) { return std::abs(a - b) <= kSlack; };
  return same(c[0].x, c[1].x) && same(c[2].x, c[3].x) && same(c[1].y, c[2].y) && same(c[0].y, c[3].y) &&
         c[3].x > c[0].x && c[0].y > c[1].y;
}

// Walks u along the bottom edge and v along the left edge from the bottom-left corner. The
// top-right corner is not read, so the result is exact for parallelograms only.
SDL_FPoint Painter::PointIn(const Quad& q, float u, float v) {
  return Add(q[0], Add(Mul(Sub(q[3], q[0]), u), Mul(Sub(q[1], q[0]), v)));
}

void Painter::FillQuad(const Quad& corners, SDL_Color color, SDL_Texture* texture) {
  // Most quads are upright rectangles: copies and fills draw those far faster than triangles,
  // above all in the software renderer.
  if (Upright(corners)) {
    const SDL_FRect rect{corners[1].x, corners[1].y, corners[2].x - corners[1].x, corners[0].y - corners[1].y};
    if (texture != nullptr) {
      // Colour and alpha modulation stay on the texture between draws, so both are set before each
      // copy; otherwise an earlier tint would carry over.
      SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(texture, color.a);
      SDL_RenderCopyF(renderer_, texture, nullptr, &rect);
    } else {
      // Blend mode is renderer state, and without blending the colour's alpha would not mix with
      // what lies beneath.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(renderer_, &rect);
    }
    return;
  }
  const SDL_Vertex vertices[4] = {Vertex(corners[0], color, 0, 0), Vertex(corners[1], color, 0, 1),
                                  Vertex(corners[2], color, 1, 1), Vertex(corners[3], color, 1, 0)};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

void Painter::FillQuadRadial(const Quad& corners, SDL_Color color, SDL_Texture* texture, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (amount >= 1) {
    FillQuad(corners, color, texture);
    return;
  }
  // Angles from the top, clockwise; the corners of the square are added so its edges stay straight.
  std::vector<float> angles;
  constexpr int kSteps = 48;
  const float end = amount * kTurn;
  for (int i = 0; i <= kSteps; ++i) angles.push_back(end * static_cast<float>(i) / kSteps);
  for (int k = 0; k < 4; ++k) {
    // The square's corners lie at 1/8, 3/8, 5/8 and 7/8 of a turn. For an amount of 0.5 only the
    // first two fall inside the sweep and are added.
    const float corner = kTurn * (0.125f + 0.25f * static_cast<float>(k));
    if (corner < end) angles.push_back(corner);
  }
  // The corner angles were appended last; the fan needs its rim in sweep order or triangles would
  // overlap.
  std::sort(angles.begin(), angles.end());
  vertices_.clear();
  vertices_.push_back(Vertex(At(corners, 0.5f, 0.5f), color, 0.5f, 0.5f));
  for (float angle : angles) {
    const float dx = std::sin(angle);
    const float dy = std::cos(angle);
    // Distance from the centre to the unit square's edge in this direction. At 1/8 turn dx and dy
    // are both about 0.707, so reach is about 0.707 and the point lands on (1, 1), the top-right
    // corner.
    const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
    const float u = 0.5f + dx * reach;
    const float v = 0.5f + dy * reach;
    vertices_.push_back(Vertex(At(corners, u, v), color, u, v));
  }
  DrawFan(texture);
}

void Painter::FillEllipse(SDL_FPoint centre, SDL_FPoint halfAxisX, SDL_FPoint halfAxisY, SDL_Color color,
                          SDL_Texture* texture) {
  const float radius = std::max(Length(halfAxisX), Length(halfAxisY));
  // About one segment per pixel of the longer half-axis, within limits: a radius of 5 gives 12, 40
  // gives 40 and 300 gives 64.
  const int steps = std::clamp(static_cast<int>(radius), 12, 64);
  vertices_.clear();
  vertices_.push_back(SDL_Vertex{centre, color, SDL_FPoint{0.5f, 0.5f}});
  // The last step repeats the first rim point, which closes the fan.
  for (int i = 0; i <= steps; ++i) {
    const float angle = kTurn * static_cast<float>(i) / static_cast<float>(steps);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const SDL_FPoint p = Add(centre, Add(Mul(halfAxisX, c), Mul(halfAxisY, s)));
    // v is not flipped here, so the texture's bottom row lies towards halfAxisY.
    vertices_.push_back(SDL_Vertex{p, color, SDL_FPoint{0.5f + 0.5f * c, 0.5f + 0.5f * s}});
  }
  DrawFan(texture);
}

void Painter::FillRoundedQuad(const Quad& corners, float roundness, SDL_Color color) {
  const float width = Length(Sub(corners[3], corners[0]));
  const float height = Length(Sub(corners[1], corners[0]));
  if (width <= 0 || height <= 0) return;
  const float radius = std::clamp(roundness, 0.0f, 0.5f) * std::min(width, height);
  // The radius as shares of each side.
  const float ru = radius / width;
  const float rv = radius / height;
  constexpr int kArcSteps = 8;
  // Arc centres and start angles in turns, anticlockwise from the top-right corner. Each arc ends
  // where a straight side begins, so joining consecutive points draws the sides too.
  const struct {
    float u, v, startAngle;
  } arcs[4] = {{1 - ru, 1 - rv, 0}, {ru, 1 - rv, 0.25f}, {ru, rv, 0.5f}, {1 - ru, rv, 0.75f}};
  vertices_.clear();
  vertices_.push_back(SDL_Vertex{At(corners, 0.5f, 0.5f), color, SDL_FPoint{0.5f, 0.5f}});
  for (const auto& arc : arcs) {
    for (int i = 0; i <= kArcSteps; ++i) {
      const float angle = kTurn * (arc.startAngle + 0.25f * static_cast<float>(i) / kArcSteps);
      const float u = arc.u + ru * std::cos(angle);
      const float v = arc.v + rv * std::sin(angle);
      vertices_.push_back(SDL_Vertex{At(corners, u, v), color, SDL_FPoint{u, 1 - v}});
    }
  }
  // Repeats the first rim point to close the gap between the last arc and the first.
  vertices_.push_back(vertices_[1]);
  DrawFan(nullptr);
}

void Painter::DrawFan(SDL_Texture* texture) {
  if (vertices_.size() < 3) return;
  indices_.clear();
  // Each triangle joins the centre to two neighbouring rim points: five vertices give (0,1,2),
  // (0,2,3) and (0,3,4).
  for (std::size_t i = 1; i + 1 < vertices_.size(); ++i) {
    indices_.push_back(0);
    indices_.push_back(static_cast<int>(i));
    indices_.push_back(static_cast<int>(i + 1));
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

}  // namespace Engine::Sdl
