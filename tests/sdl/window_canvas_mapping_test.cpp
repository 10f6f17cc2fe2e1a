/*
 * Checks how the 1080 by 1920 canvas is fitted into windows of different shapes: scaled evenly,
 * centred and turned from y up to y down. A parameterised test takes a window size with its
 * expected scale, viewport and offsets, and sends points both ways and rectangles one way through
 * the mapping. A plain test at the end pins the exact pixels of one rectangle.
 */
#include "engine/sdl/canvas_mapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Rect;
using Engine::Vector2;
using Engine::Sdl::CanvasMapping;

struct Fit {
  const char* what;
  int width;
  int height;
  float scale;
  SDL_Rect viewport;
  float offsetX;  // where canvas x 0 lands
  float offsetY;  // where canvas y 1920 (the top) lands
};

class CanvasMappingTest : public ::testing::TestWithParam<Fit> {};

TEST_P(CanvasMappingTest, FitsTheCanvasCentredAndFlipsY) {
  const Fit& fit = GetParam();
  const CanvasMapping mapping(fit.width, fit.height);
  EXPECT_FLOAT_EQ(mapping.Scale(), fit.scale);
  const SDL_Rect v = mapping.Viewport();
  EXPECT_EQ(v.x, fit.viewport.x);
  EXPECT_EQ(v.y, fit.viewport.y);
  EXPECT_EQ(v.w, fit.viewport.w);
  EXPECT_EQ(v.h, fit.viewport.h);

  // The canvas's top-left and bottom-right corners.
  const SDL_FPoint topLeft = mapping.CanvasToWindow({0, 1920});
  EXPECT_NEAR(topLeft.x, fit.offsetX, 1e-3);
  EXPECT_NEAR(topLeft.y, fit.offsetY, 1e-3);
  const SDL_FPoint bottomRight = mapping.CanvasToWindow({1080, 0});
  EXPECT_NEAR(bottomRight.x, fit.offsetX + 1080 * fit.scale, 1e-3);
  EXPECT_NEAR(bottomRight.y, fit.offsetY + 1920 * fit.scale, 1e-3);
  // Up on the canvas is up in the window.
  EXPECT_LT(mapping.CanvasToWindow({500, 1000}).y, mapping.CanvasToWindow({500, 900}).y);

  // The last point lies outside the canvas: points are mapped without being cut, unlike the
  // rectangles below.
  for (Vector2 p : {Vector2{0, 0}, Vector2{540, 960}, Vector2{1080, 1920}, Vector2{17.5f, 1333}, Vector2{-50, 2000}}) {
    const Vector2 back = mapping.WindowToCanvas(mapping.CanvasToWindow(p));
    EXPECT_NEAR(back.x, p.x, 1e-2) << p.x << ", " << p.y;
    EXPECT_NEAR(back.y, p.y, 1e-2) << p.x << ", " << p.y;
  }
  // The window's centre is the canvas's centre.
  const Vector2 centre = mapping.WindowToCanvas({static_cast<float>(fit.width) / 2, static_cast<float>(fit.height) / 2});
  EXPECT_NEAR(centre.x, 540, 1e-2);
  EXPECT_NEAR(centre.y, 960, 1e-2);

  // Rectangles: the whole screen is the viewport; beyond it they are cut to it.
  const SDL_Rect screen = mapping.CanvasRectToWindow({0, 0, 1080, 1920});
  EXPECT_EQ(screen.x, v.x);
  EXPECT_EQ(screen.y, v.y);
  EXPECT_EQ(screen.w, v.w);
  EXPECT_EQ(screen.h, v.h);
  const SDL_Rect beyond = mapping.CanvasRectToWindow({-500, 1000, 1000, 5000});
  EXPECT_EQ(beyond.x, v.x);
  EXPECT_EQ(beyond.y, v.y);
  // From y 1000 only 920 units are left up to the canvas top at 1920, so the height of 5000 is cut
  // to 920.
  EXPECT_EQ(beyond.h, mapping.CanvasRectToWindow({0, 1000, 1, 920}).h);
  // Starts at x 2000, past the right edge at 1080, so no width is left.
  EXPECT_EQ(mapping.CanvasRectToWindow({2000, 0, 100, 100}).w, 0);
}

// The expected scale is the smaller of width / 1080 and height / 1920, and the viewport's edges
// are rounded one by one. At 601 by 999 the scale is 999 / 1920 = 0.5203125 and the canvas
// 561.9375 pixels wide; its edges at 19.53125 and 581.46875 round to 20 and 581, a width of 561.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasMappingTest,
    ::testing::Values(Fit{"portrait, exact", 540, 960, 0.5f, {0, 0, 540, 960}, 0, 0},
                      Fit{"portrait, wider", 600, 960, 0.5f, {30, 0, 540, 960}, 30, 0},
                      Fit{"portrait, taller", 540, 1060, 0.5f, {0, 50, 540, 960}, 0, 50},
                      Fit{"landscape", 1920, 1080, 0.5625f, {656, 0, 608, 1080}, 656.25f, 0},
                      Fit{"odd size", 601, 999, 0.5203125f, {20, 0, 561, 999}, 19.53125f, 0},
                      Fit{"one pixel", 1, 1, 1.0f / 1920, {0, 0, 1, 1}, 0.21875f, 0}),
    [](const ::testing::TestParamInfo<Fit>& param) {
      std::string name = param.param.what;
      for (char& ch : name) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so "odd
        // size" becomes "odd_size".
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(CanvasMappingTest, AMappedRectangleCoversThePixelsOfItsEdges) {
  const CanvasMapping mapping(600, 960);  // half size, 30 pixels of bar on the left
  const SDL_Rect r = mapping.CanvasRectToWindow({100, 200, 300, 400});
  EXPECT_EQ(r.x, 80);
  // The rectangle's top, 200 + 400 = 600, becomes its upper edge in the window: (1920 - 600) * 0.5
  // = 660.
  EXPECT_EQ(r.y, 660);
  EXPECT_EQ(r.w, 150);
  EXPECT_EQ(r.h, 200);
}

}  // namespace
