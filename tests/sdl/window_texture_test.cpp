/*
 * Checks that pictures made at run time reach the window in the right colours, and that an
 * unchanged texture is not uploaded again. Each probe goes through At, which renders the scene
 * anew and reads one pixel. The upload counts rely on this, since repeated probes are repeated
 * frames.
 */
#include "engine/sdl/window.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "tests/sdl/window_test_scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Engine::Color;
using Engine::Texture2D;
using Engine::Vector2;
using WindowTestScene::Near;
using WindowTestScene::PixelAtCanvas;
using WindowTestScene::Rgb;

class WindowTextureTest : public WindowTestScene::WindowFixture {
 protected:
  // A failed capture gives a colour no pixel can have, so an exact comparison fails without
  // touching a null frame.
  Rgb At(Vector2 canvas) {
    const auto frame = RenderAndCapture();
    return frame ? PixelAtCanvas(window_, *frame, canvas) : Rgb{-1, -1, -1};
  }
  // Left half red, right half blue.
  static std::shared_ptr<Texture2D> Halves() {
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    return texture;
  }
};

// A raw image's texture and an image's texture sprite both draw their pixels, tinted by the colour.
TEST_F(WindowTextureTest, RunTimePicturesDrawTheirPixelsTinted) {
  const Rgb bg = Background();
  struct Case {
    const char* what;
    bool raw;
    Color color;
    Rgb left;
    Rgb right;
  };
  // Half tint: 0.5 * 255 = 127.5, so red is expected as 128. Half alpha averages with the
  // background: if bg.r were 50, red would be (255 + 50) / 2 = 152.
  const std::vector<Case> cases = {
      {"raw image", true, {1, 1, 1, 1}, {255, 0, 0}, {0, 0, 255}},
      {"raw image, half tint", true, {0.5f, 1, 1, 1}, {128, 0, 0}, {0, 0, 255}},
      {"raw image, half alpha", true, {1, 1, 1, 0.5f}, {(255 + bg.r) / 2, bg.g / 2, bg.b / 2},
       {bg.r / 2, bg.g / 2, (255 + bg.b) / 2}},
      {"texture sprite", false, {1, 1, 1, 1}, {255, 0, 0}, {0, 0, 255}},
  };
  for (const Case& c : cases) {
    Engine::Node* node = AddBox(canvas_, c.what, {200, 400, 400, 200});
    if (c.raw) {
      auto* raw = node->AddComponent<Engine::UI::RawImage>();
      raw->SetTexture(Halves());
      raw->SetColor(c.color);
    } else {
      auto* image = node->AddComponent<Engine::UI::Image>("");
      image->SetTextureSprite(std::make_shared<Engine::Sprite>(Engine::Sprite{Halves()}));
      image->SetColor(c.color);
    }
    // The box spans x from 200 to 600, so 250 lies in the left half, 550 in the right half and 150
    // outside.
    EXPECT_TRUE(Near(At({250, 500}), c.left, 4)) << c.what << ": " << testing::PrintToString(At({250, 500}));
    EXPECT_TRUE(Near(At({550, 500}), c.right, 4)) << c.what << ": " << testing::PrintToString(At({550, 500}));
    EXPECT_EQ(At({150, 500}), bg) << c.what;
    // The next case uses the same rectangle, where a box left active would show through a
    // half-transparent one.
    node->SetActive(false);
  }
}

TEST_F(WindowTextureTest, ATextureIsUploadedAgainOnlyAfterItChanged) {
  auto texture = Halves();
  auto* raw = AddBox(canvas_, "Video", {200, 400, 400, 200})->AddComponent<Engine::UI::RawImage>();
  raw->SetTexture(texture);
  EXPECT_EQ(At({250, 500}), (Rgb{255, 0, 0}));
  At({250, 500});
  At({250, 500});
  EXPECT_EQ(window_.Textures()->Uploads(), 1u);
  texture->Fill(0, 255, 0, 255);
  EXPECT_EQ(At({250, 500}), (Rgb{0, 255, 0}));
  EXPECT_EQ(At({550, 500}), (Rgb{0, 255, 0}));
  EXPECT_EQ(window_.Textures()->Uploads(), 2u);
  // Another size makes a new SDL texture; the old one is not kept.
  texture->SetPixels(1, 1, {0, 0, 0, 255});
  EXPECT_EQ(At({550, 500}), (Rgb{0, 0, 0}));
  EXPECT_EQ(window_.Textures()->Uploads(), 3u);
  EXPECT_EQ(window_.Textures()->Size(), 1u);
  // A raw image without a texture draws nothing, and the gone texture's SDL texture is freed.
  raw->SetTexture(nullptr);
  // The image and this variable both referred to the texture, so both must let go before it is
  // gone.
  texture.reset();
  EXPECT_EQ(At({250, 500}), Background());
  EXPECT_EQ(window_.Textures()->Size(), 0u);
  EXPECT_EQ(window_.Textures()->Uploads(), 3u);
}

}  // namespace
