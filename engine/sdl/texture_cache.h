#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine {
class Texture2D;
}

namespace Engine::Sdl {

// One streaming SDL texture per in-memory texture (a video's picture, a downloaded image). The
// pixels are uploaded the first time and again only when the texture's generation has changed; an
// SDL texture whose in-memory texture has gone is freed at the end of the frame.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The SDL texture showing the pixels as they are now; null when SDL cannot make one (logged).
  SDL_Texture* Get(const std::shared_ptr<Texture2D>& texture);
  void EndFrame();

  // Pixel uploads since the cache was made.
  std::uint64_t Uploads() const { return uploads_; }
  // SDL textures held now.
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture2D> source;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t generation = 0;
  };

  SDL_Renderer* renderer_;
  std::unordered_map<const Texture2D*, Entry> entries_;
  std::uint64_t uploads_ = 0;
};

}  // namespace Engine::Sdl
