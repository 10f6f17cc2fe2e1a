/*
 * Checks which texture SpriteCache hands out for a sprite at a given size, with and without
 * prescaling. Textures are compared by pointer, which shows whether a copy was made, reused or
 * avoided. ScaledCount and EndFrame show when unused copies are freed.
 */
#include "engine/resource_store.h"
#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace {

// A software renderer drawing into memory, with the game's assets installed.
class SpriteCacheTest : public ::testing::Test {
 protected:
  SpriteCacheTest() : assets_(Engine::ResourceStore::DefaultRoot()) {
    previous_ = Engine::ResourceStore::SetCurrent(&assets_);
    IMG_Init(IMG_INIT_PNG);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
  }
  ~SpriteCacheTest() override {
    // The renderer draws into target_, so it has to go before the surface does.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    IMG_Quit();
    Engine::ResourceStore::SetCurrent(previous_);
  }

  // The size stays 0 by 0 if the texture cannot be queried, so a null texture fails a size check
  // instead of crashing.
  static SDL_Point SizeOf(SDL_Texture* texture) {
    SDL_Point size{0, 0};
    SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
    return size;
  }

  Engine::ResourceStore assets_;
  Engine::ResourceStore* previous_ = nullptr;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SpriteCacheTest, PrescalingHandsOutOneCopyPerDrawnSizeAndFreesTheUnusedOnes) {
  ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  Engine::Sdl::SpriteCache cache(renderer_, true);
  cache.SetKeepFrames(2);
  SDL_Texture* original = cache.Get("ui/button_rounded");
  ASSERT_NE(original, nullptr);
  SDL_Texture* half = cache.GetSized("ui/button_rounded", 100, 40);
  ASSERT_NE(half, nullptr);
  EXPECT_NE(half, original);
  EXPECT_EQ(SizeOf(half).x, 100);
  EXPECT_EQ(SizeOf(half).y, 40);
  EXPECT_EQ(cache.GetSized("ui/button_rounded", 100, 40), half) << "the same size is made once";
  const SDL_Point full = SizeOf(original);
  EXPECT_EQ(cache.GetSized("ui/button_rounded", full.x, full.y), original) << "the sprite's own size needs no copy";
  // Only the 100 by 40 copy counts; neither the repeated request nor the one at full size added
  // another.
  EXPECT_EQ(cache.ScaledCount(), 1u);

  // A copy used every frame stays; one left alone for more than two frames goes.
  cache.GetSized("ui/button_rounded", 50, 20);
  // The 50 by 20 copy is asked for once, before the first EndFrame, and four frame ends take it
  // past the limit of two. The 100 by 40 copy is renewed in each frame and survives, so the count
  // falls from 2 to 1.
  for (int frame = 0; frame < 4; ++frame) {
    cache.GetSized("ui/button_rounded", 100, 40);
    cache.EndFrame();
  }
  EXPECT_EQ(cache.ScaledCount(), 1u);
  EXPECT_EQ(cache.GetSized("ui/button_rounded", 100, 40), half);
}

TEST_F(SpriteCacheTest, WithoutPrescalingEverySizeIsTheSpriteItselfAndOpacityIsKnown) {
  ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  Engine::Sdl::SpriteCache cache(renderer_, false);
  SDL_Texture* original = cache.Get("backgrounds/play");
  ASSERT_NE(original, nullptr);
  // Without prescaling the requested size is ignored, and scaling is left to the drawing.
  EXPECT_EQ(cache.GetSized("backgrounds/play", 10, 10), original);
  EXPECT_EQ(cache.ScaledCount(), 0u);
  EXPECT_TRUE(cache.Opaque("backgrounds/play"));
  // The sprite is fetched before its opacity is asked for, as with the background above.
  cache.Get("ui/button_rounded");
  EXPECT_FALSE(cache.Opaque("ui/button_rounded")) << "its rounded corners are transparent";
  // An unknown sprite gives null, so callers have to check before drawing.
  EXPECT_EQ(cache.GetSized("no/such/sprite", 10, 10), nullptr);
}

}  // namespace
