#pragma once

#include <SDL.h>

#include <array>
#include <vector>

namespace Engine::Sdl {

// Filled shapes through SDL_RenderGeometry, in window pixels, with colour modulation and alpha
// blending. A quad's corners go bottom-left, top-left, top-right, bottom-right (as the node's
// corners), so rotation and scale come with them.
class Painter {
 public:
  using Quad = std::array<SDL_FPoint, 4>;

  explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The point of a quad at (u, v): u from its left edge to its right, v from its bottom to its top.
  static SDL_FPoint PointIn(const Quad& corners, float u, float v);
  // Whether the quad (bottom-left, top-left, top-right, bottom-right in window pixels) is an
  // unrotated, unmirrored rectangle.
  static bool Upright(const Quad& corners);

  // A quad in a plain colour, or textured (the whole texture) and tinted by the colour.
  void FillQuad(const Quad& corners, SDL_Color color, SDL_Texture* texture = nullptr);
  // The part of a quad swept clockwise from its top edge's middle through amount (0..1) of a turn.
  void FillQuadRadial(const Quad& corners, SDL_Color color, SDL_Texture* texture, float amount);
  // An ellipse with half-axes along the two directions (window pixels).
  void FillEllipse(SDL_FPoint centre, SDL_FPoint halfAxisX, SDL_FPoint halfAxisY, SDL_Color color,
                   SDL_Texture* texture = nullptr);
  // A rounded rectangle inside a quad; roundness is the corner radius as a share (0..0.5) of
  // the quad's shorter side.
  void FillRoundedQuad(const Quad& corners, float roundness, SDL_Color color);

 private:
  // A fan around the first vertex of vertices_.
  void DrawFan(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace Engine::Sdl
