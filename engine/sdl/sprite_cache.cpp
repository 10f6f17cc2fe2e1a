/*
 * Loads each named sprite once through the resource store and keeps its texture until Clear. With
 * prescaling on it also keeps the pixels, from which GetSized makes a texture for each requested
 * size. Those sized copies are stamped with the frame that last used them, and EndFrame, meant to
 * run once per frame, drops the ones left idle too long. The cache owns the textures it returns,
 * so callers must not destroy them.
 */
#include "engine/sdl/sprite_cache.h"

#include "engine/log.h"
#include "engine/resource_store.h"

#include <SDL_image.h>

namespace Engine::Sdl {
namespace {

// Larger copies than this are not worth keeping: the texture itself is drawn instead.
constexpr int kMaxScaledSide = 4096;

// Expects 32-bit pixels with alpha in the top byte, the ARGB8888 format Load converts to. Stops at
// the first pixel whose alpha is below 255.
bool AllOpaque(const SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = static_cast<const Uint32*>(static_cast<const void*>(static_cast<const Uint8*>(surface.pixels) +
                                                                          y * surface.pitch));
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] & 0xFF000000u) != 0xFF000000u) return false;
    }
  }
  return true;
}

}  // namespace

// Destroying a renderer also destroys its textures, so the cache must go before the renderer does.
SpriteCache::~SpriteCache() { Clear(); }

// "coin" becomes "sprites/coin.png", while "ui/coin.png" already has the extension and is used
// unchanged. The match is case-sensitive.
std::string SpriteCache::AssetPath(std::string_view name) {
  constexpr std::string_view kPng = ".png";
  if (name.size() >= kPng.size() && name.substr(name.size() - kPng.size()) == kPng) return std::string(name);
  return "sprites/" + std::string(name) + ".png";
}

const SpriteCache::Sprite* SpriteCache::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  auto found = sprites_.find(name);
  if (found == sprites_.end()) {
    Sprite sprite = Load(name);
    if (sprite.texture != nullptr) ++loaded_;
    // A failed load is stored too, with a null texture, so a bad name is tried and logged once and
    // not on every draw.
    found = sprites_.emplace(name, sprite).first;
  }
  return &found->second;
}

SDL_Texture* SpriteCache::Get(const std::string& name) {
  const Sprite* sprite = Find(name);
  return sprite != nullptr ? sprite->texture : nullptr;
}

SDL_Texture* SpriteCache::GetSized(const std::string& name, int width, int height) {
  const Sprite* sprite = Find(name);
  if (sprite == nullptr || sprite->texture == nullptr) return nullptr;
  // The full texture serves when there are no pixels to scale, when the size is empty or too
  // large, or when it already matches the sprite.
  if (!prescale_ || sprite->pixels == nullptr || width <= 0 || height <= 0 || width > kMaxScaledSide ||
      height > kMaxScaledSide || (width == sprite->pixels->w && height == sprite->pixels->h)) {
    return sprite->texture;
  }
  // Indexing creates an empty entry on a miss, so the failure paths below must erase it. The
  // reference is dead after that, which is why they return the sprite's own texture.
  Scaled& scaled = scaled_[{name, width, height}];
  scaled.lastUsed = frame_;
  if (scaled.texture != nullptr) return scaled.texture;
  // The same format as the stored pixels, since the stretch needs source and target to match.
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (copy == nullptr || SDL_SoftStretchLinear(sprite->pixels, nullptr, copy, nullptr) != 0) {
    Log::Warning("SpriteCache::GetSized() --> cannot scale '{}' to {}x{}: {}", name, width, height, SDL_GetError());
    // Freeing a null surface does nothing, so this covers both failures.
    SDL_FreeSurface(copy);
    scaled_.erase({name, width, height});
    return sprite->texture;
  }
  scaled.texture = SDL_CreateTextureFromSurface(renderer_, copy);
  SDL_FreeSurface(copy);
  if (scaled.texture == nullptr) {
    scaled_.erase({name, width, height});
    return sprite->texture;
  }
  SDL_SetTextureBlendMode(scaled.texture, SDL_BLENDMODE_BLEND);
  return scaled.texture;
}

// Looks without loading: a sprite not yet requested through Get or GetSized reports false.
bool SpriteCache::Opaque(const std::string& name) const {
  const auto found = sprites_.find(name);
  return found != sprites_.end() && found->second.opaque;
}

void SpriteCache::EndFrame() {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    // With keepFrames_ at 2, a copy last used in frame 10 survives the ends of frames 11 and 12
    // and goes at the end of 13, when 13 - 10 exceeds 2.
    if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(keepFrames_)) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

SpriteCache::Sprite SpriteCache::Load(const std::string& name) const {
  Sprite sprite;
  const ResourceStore* store = ResourceStore::Current();
  if (store == nullptr) {
    Log::Warning("SpriteCache::Get() --> no resource store to load '{}' from; drawn in its colour", name);
    return sprite;
  }
  // Resolve refuses paths that leave the assets root (and logs why).
  const auto path = store->Resolve(AssetPath(name));
  if (!path) return sprite;
  SDL_Surface* loaded = IMG_Load(path->c_str());
  // One fixed format lets AllOpaque read alpha by mask and GetSized stretch without converting
  // again.
  SDL_Surface* pixels = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(loaded);
  if (pixels == nullptr) {
    Log::Warning("SpriteCache::Get() --> cannot load sprite '{}' ({}): {}; drawn in its colour", name, path->string(),
                 IMG_GetError());
    return sprite;
  }
  sprite.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
  if (sprite.texture == nullptr) {
    Log::Warning("SpriteCache::Get() --> cannot make a texture of '{}': {}; drawn in its colour", name, SDL_GetError());
    SDL_FreeSurface(pixels);
    return sprite;
  }
  SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
  sprite.opaque = AllOpaque(*pixels);
  if (prescale_) {
    // Ownership of the surface passes to the cached sprite, and Clear frees it.
    sprite.pixels = pixels;
  } else {
    SDL_FreeSurface(pixels);
  }
  return sprite;
}

void SpriteCache::Clear() {
  for (auto& [key, scaled] : scaled_) {
    if (scaled.texture != nullptr) SDL_DestroyTexture(scaled.texture);
  }
  scaled_.clear();
  for (auto& [name, sprite] : sprites_) {
    if (sprite.texture != nullptr) SDL_DestroyTexture(sprite.texture);
    // Null for sprites loaded without prescaling or not loaded at all, which SDL_FreeSurface
    // ignores.
    SDL_FreeSurface(sprite.pixels);
  }
  // Failed loads are forgotten as well, so a later request tries the file again.
  sprites_.clear();
  loaded_ = 0;
}

}  // namespace Engine::Sdl
