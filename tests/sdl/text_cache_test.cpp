#include "engine/sdl/text_cache.h"

#include "engine/sdl/window.h"
#include "tests/support/capture_log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Sdl::TextCache;

// A text cache on a software renderer drawing into memory: no window needed.
class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    cache_ = std::make_unique<TextCache>(renderer_);
    const auto error = cache_->SetFont(Engine::Sdl::WindowOptions{}.fontPath);
    ASSERT_FALSE(error.has_value()) << *error;
  }
  void TearDown() override {
    cache_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    TTF_Quit();
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextCache> cache_;
};

TEST_F(TextCacheTest, EachTextSizeAndWrapWidthIsRenderedOnce) {
  cache_->BeginFrame();
  const TextCache::Entry* base = cache_->Get("Word game", 24, 400);
  ASSERT_NE(base, nullptr);
  ASSERT_NE(base->texture, nullptr);
  const TextCache::Entry copy = *base;
  struct Case {
    const char* what;
    std::string text;
    int size;
    int wrap;
  };
  const std::vector<Case> others = {
      {"other text", "Word games", 24, 400},
      {"other size", "Word game", 48, 400},
      {"other wrap width", "Word game", 24, 60},
  };
  for (const Case& c : others) {
    const TextCache::Entry* entry = cache_->Get(c.text, c.size, c.wrap);
    ASSERT_NE(entry, nullptr) << c.what;
    EXPECT_NE(entry->texture, copy.texture) << c.what;
  }
  EXPECT_EQ(cache_->CreatedThisFrame(), 4);
  // Asked again, in this frame and the next: the same textures, nothing new.
  EXPECT_EQ(cache_->Get("Word game", 24, 400)->texture, copy.texture);
  cache_->EndFrame();
  cache_->BeginFrame();
  EXPECT_EQ(cache_->Get("Word game", 24, 400)->texture, copy.texture);
  for (const Case& c : others) cache_->Get(c.text, c.size, c.wrap);
  EXPECT_EQ(cache_->CreatedThisFrame(), 0);
  EXPECT_EQ(cache_->CreatedTotal(), 4u);
  cache_->EndFrame();

  // Sizes follow the request: twice the pixel size is about twice as big; a narrow wrap breaks
  // the line, so the texture is narrower and taller.
  const TextCache::Entry big = *cache_->Get("Word game", 48, 400);
  EXPECT_NEAR(big.height, 2 * copy.height, 4);
  EXPECT_GT(big.width, copy.width * 3 / 2);
  const TextCache::Entry wrapped = *cache_->Get("Word game", 24, 60);
  EXPECT_LE(wrapped.width, 60);
  EXPECT_GE(wrapped.height, copy.height * 3 / 2);
}

// French texts put a non-breaking space (U+00A0) before ! ? : ; and inside « »: it is drawn as
// wide as a plain space, not as a missing glyph or as nothing.
TEST_F(TextCacheTest, ANonBreakingSpaceIsDrawnAsASpace) {
  cache_->BeginFrame();
  const TextCache::Entry* plain = cache_->Get("Merci !", 32, 1000);
  const TextCache::Entry* nonBreaking = cache_->Get("Merci\xC2\xA0!", 32, 1000);
  const TextCache::Entry* none = cache_->Get("Merci!", 32, 1000);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(nonBreaking, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(nonBreaking->width, plain->width);
  EXPECT_EQ(nonBreaking->height, plain->height);
  EXPECT_GT(nonBreaking->width, none->width);
  cache_->EndFrame();
}

TEST_F(TextCacheTest, EntriesUnusedForLongerThanTheKeepFramesAreFreed) {
  cache_->SetKeepFrames(2);
  cache_->BeginFrame();
  cache_->Get("kept", 20, 200);
  cache_->Get("dropped", 20, 200);
  cache_->EndFrame();
  // "kept" is drawn every frame; "dropped" never again.
  const std::vector<std::size_t> sizes = {2, 2, 1, 1};
  for (std::size_t frame = 0; frame < sizes.size(); ++frame) {
    cache_->BeginFrame();
    cache_->Get("kept", 20, 200);
    cache_->EndFrame();
    EXPECT_EQ(cache_->Size(), sizes[frame]) << "frame " << frame + 2;
  }
  EXPECT_EQ(cache_->CreatedTotal(), 2u);
  // Asked for after it was freed, it is rendered again.
  cache_->BeginFrame();
  ASSERT_NE(cache_->Get("dropped", 20, 200), nullptr);
  EXPECT_EQ(cache_->CreatedThisFrame(), 1);
  cache_->EndFrame();
}

TEST_F(TextCacheTest, NothingToDrawGivesNoTextureAndABadFontIsRefused) {
  cache_->BeginFrame();
  EXPECT_EQ(cache_->Get("", 24, 100), nullptr);
  EXPECT_EQ(cache_->Get("Hello", 0, 100), nullptr);
  EXPECT_EQ(cache_->CreatedThisFrame(), 0);
  cache_->EndFrame();

  const auto error = cache_->SetFont("/nonexistent/font.ttf");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("/nonexistent/font.ttf"), std::string::npos);
  // The font in use stays.
  cache_->BeginFrame();
  EXPECT_NE(cache_->Get("Hello", 24, 100), nullptr);

  TestSupport::CaptureLog log;
  TextCache noFont(renderer_);
  noFont.BeginFrame();
  EXPECT_EQ(noFont.Get("Hello", 24, 100), nullptr);
  EXPECT_TRUE(log.Contains("no font", Engine::LogLevel::Error));
}

}  // namespace
