/*
 * Checks that Texture2D changes completely or not at all, whether it is given raw pixels or an
 * encoded image. LoadImage works through the current ImageDecoder, which the fixture installs
 * before each test and puts back afterwards. The generation number is the sign of change: it rises
 * when new pixels are taken and stays put when input is refused.
 */
#include "engine/texture.h"

#include "engine/sdl/sdl_image_decoder.h"
#include "tests/support/capture_log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::ImageDecoder;
using Engine::Texture2D;

// A 3 x 2 PNG, each pixel its own colour (the last one half transparent), encoded by SDL2_image.
std::vector<std::uint8_t> SmallPng(std::vector<std::uint8_t>& rgba) {
  // Six pixels of four bytes, 24 in all. They are handed back through the parameter so that the
  // caller can compare the decoded result with them.
  rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255, 0, 255, 255, 255, 10, 20, 30, 128};
  // The surface uses the vector's memory without copying it, so rgba must not be resized before
  // the surface is freed. The pitch of 12 is 3 pixels of 4 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 3, 2, 32, 12, SDL_PIXELFORMAT_RGBA32);
  // A memory stream cannot grow, so the buffer is made larger than this tiny image needs and cut
  // to size afterwards.
  std::vector<std::uint8_t> png(8192);
  SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  const int saved = IMG_SavePNG_RW(surface, out, 0);
  // The write position is the length of the PNG. It has to be read before the stream is closed,
  // which is why the save was told not to close it.
  png.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  // An empty result tells the caller that encoding failed.
  if (saved != 0) png.clear();
  return png;
}

class Texture2DTest : public testing::Test {
 protected:
  void SetUp() override { previous_ = ImageDecoder::SetCurrent(&decoder_); }
  void TearDown() override { ImageDecoder::SetCurrent(previous_); }

  Engine::Sdl::SdlImageDecoder decoder_;
  ImageDecoder* previous_ = nullptr;
};

TEST_F(Texture2DTest, SetPixelsTakesOnlyPixelsOfTheirSize) {
  struct Case {
    const char* what;
    int width;
    int height;
    std::size_t bytes;
    bool taken;
  };
  // A 3 by 2 texture needs exactly 3 * 2 * 4 = 24 bytes, so 23 and 28 are refused. A width of 0 is
  // refused even though its 0 bytes would match.
  const std::vector<Case> cases = {
      {"matching", 3, 2, 24, true},
      {"a byte short", 3, 2, 23, false},
      {"a pixel too many", 3, 2, 28, false},
      {"no width", 0, 2, 0, false},
      {"negative height", 3, -2, 24, false},
  };
  for (const Case& c : cases) {
    Texture2D texture(4, 4);
    const std::uint64_t generation = texture.Generation();
    EXPECT_EQ(texture.SetPixels(c.width, c.height, std::vector<std::uint8_t>(c.bytes, 7)), c.taken) << c.what;
    EXPECT_EQ(texture.Width(), c.taken ? c.width : 4) << c.what;
    EXPECT_EQ(texture.Height(), c.taken ? c.height : 4) << c.what;
    // A refused call leaves the 4 by 4 texture with its 64 bytes.
    EXPECT_EQ(texture.Pixels().size(), c.taken ? c.bytes : 64u) << c.what;
    EXPECT_EQ(texture.Generation(), c.taken ? generation + 1 : generation) << c.what;
  }
}

TEST_F(Texture2DTest, LoadImageDecodesAPngIntoTheTexture) {
  std::vector<std::uint8_t> rgba;
  const std::vector<std::uint8_t> png = SmallPng(rgba);
  ASSERT_FALSE(png.empty()) << IMG_GetError();
  Texture2D texture(1, 1);
  const std::uint64_t generation = texture.Generation();
  ASSERT_TRUE(texture.LoadImage(png));
  EXPECT_EQ(texture.Width(), 3);
  EXPECT_EQ(texture.Height(), 2);
  // The comparison is exact, so the half transparent pixel must keep its colour and not be
  // multiplied by its alpha.
  EXPECT_EQ(texture.Pixels(), rgba);
  EXPECT_GT(texture.Generation(), generation);
}

TEST_F(Texture2DTest, LoadImageLeavesTheTextureAsItWasOnBadInput) {
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint8_t> cut = SmallPng(rgba);
  ASSERT_GT(cut.size(), 40u);
  // A PNG's signature and header chunk take 33 bytes, so 40 bytes still look like a PNG of known
  // size but hold no pixel data.
  cut.resize(40);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool decoder;
  };
  const std::vector<Case> cases = {
      {"garbage", std::vector<std::uint8_t>(300, 0x5a), true},
      {"a PNG cut short", cut, true},
      {"no bytes", {}, true},
      {"no decoder", std::vector<std::uint8_t>(300, 0x5a), false},
  };
  for (const Case& c : cases) {
    TestSupport::CaptureLog log;
    // Set anew for each case, so the one without a decoder does not affect others; TearDown
    // restores the earlier decoder in the end.
    ImageDecoder::SetCurrent(c.decoder ? &decoder_ : nullptr);
    Texture2D texture(2, 2);
    // Gives the texture known contents, so that a partial overwrite or a clearing would show.
    texture.Fill(1, 2, 3, 4);
    const std::vector<std::uint8_t> before = texture.Pixels();
    const std::uint64_t generation = texture.Generation();
    EXPECT_FALSE(texture.LoadImage(c.bytes)) << c.what;
    EXPECT_EQ(texture.Pixels(), before) << c.what;
    EXPECT_EQ(texture.Generation(), generation) << c.what;
    EXPECT_EQ(log.CountErrors(), 1) << c.what;
  }
}

}  // namespace
