#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace Engine::Sdl {

// Sprite textures by name, loaded once from the assets (ResourceStore::Current()) with SDL2_image.
// A name ending in ".png" is an asset path; any other name is "sprites/<name>.png". A sprite that
// cannot be loaded is logged once and reads as null from then on.
//
// With a software renderer, scaling and blending a texture at every draw is the dearest part of a
// frame; such a cache also keeps each sprite's pixels and hands out copies scaled to the size they
// are drawn at, so that a draw is a plain copy. A scaled copy not asked for during keepFrames
// frames is freed.
class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer, bool prescale = false) : renderer_(renderer), prescale_(prescale) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  static std::string AssetPath(std::string_view name);

  // The texture of a sprite, or null (empty name, missing or unreadable file).
  SDL_Texture* Get(const std::string& name);
  // The sprite scaled to width x height pixels where this cache prescales (else the texture of
  // Get); null as Get.
  SDL_Texture* GetSized(const std::string& name, int width, int height);
  // Whether every pixel of the sprite is opaque (drawn without blending at full alpha).
  bool Opaque(const std::string& name) const;

  // Frees the scaled copies that the last keepFrames frames did not use.
  void EndFrame();
  void SetKeepFrames(int frames) { keepFrames_ = frames; }

  // Names asked for so far, loaded or not.
  std::size_t Size() const { return sprites_.size(); }
  // Textures loaded so far.
  std::size_t LoadedCount() const { return loaded_; }
  // Scaled copies held now.
  std::size_t ScaledCount() const { return scaled_.size(); }
  void Clear();

 private:
  struct Sprite {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // ARGB8888, kept only when prescaling
    bool opaque = false;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };
  const Sprite* Find(const std::string& name);
  Sprite Load(const std::string& name) const;

  SDL_Renderer* renderer_;
  bool prescale_;
  std::unordered_map<std::string, Sprite> sprites_;
  std::map<std::tuple<std::string, int, int>, Scaled> scaled_;
  std::uint64_t frame_ = 0;
  int keepFrames_ = 120;
  std::size_t loaded_ = 0;
};

}  // namespace Engine::Sdl
