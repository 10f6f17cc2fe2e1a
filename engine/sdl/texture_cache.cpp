/*
 * Mirrors pixel images held in memory as SDL textures, uploading only when an image's generation
 * number has moved. Entries are found by the image's address and hold it weakly, so the cache does
 * not keep an image alive; EndFrame drops the entries whose image has gone.
 */
#include "engine/sdl/texture_cache.h"

#include "engine/log.h"
#include "engine/texture.h"

namespace Engine::Sdl {

TextureCache::~TextureCache() {
  for (auto& [source, entry] : entries_) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
  }
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
  if (texture == nullptr) return nullptr;
  Entry& entry = entries_[texture.get()];
  // Another texture at the address of one that has gone starts afresh.
  if (entry.source.lock() != texture) {
    entry.source = texture;
    entry.generation = 0;
  }
  if (entry.texture != nullptr && entry.generation == texture->Generation()) return entry.texture;
  // An SDL texture cannot change its size, so an image with new dimensions needs a new one.
  if (entry.texture == nullptr || entry.width != texture->Width() || entry.height != texture->Height()) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, texture->Width(),
                                      texture->Height());
    entry.width = texture->Width();
    entry.height = texture->Height();
    if (entry.texture == nullptr) {
      Log::Error("TextureCache::Get() --> cannot make a {}x{} texture: {}", entry.width, entry.height, SDL_GetError());
      // The entry is erased last: the reference to it, which the log line still reads, is dead
      // from here on.
      entries_.erase(texture.get());
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  // Rows are packed at 4 bytes a pixel, so an image 100 pixels wide has a pitch of 400.
  if (SDL_UpdateTexture(entry.texture, nullptr, texture->Pixels().data(), texture->Width() * 4) != 0) {
    Log::Error("TextureCache::Get() --> cannot upload the pixels: {}", SDL_GetError());
  }
  entry.generation = texture->Generation();
  ++uploads_;
  return entry.texture;
}

void TextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Engine::Sdl
