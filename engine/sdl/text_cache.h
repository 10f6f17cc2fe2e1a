#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace Engine::Sdl {

// Rendered labels as textures, keyed on (text, pixel size, wrap width): white, anti-aliased,
// wrapped to the width and centred line by line, so a colour modulation tints them. A label
// drawn again reuses its texture; one left unused for more than KeepFrames() frames is freed.
// Fonts are opened once per pixel size from one font file.
//
// Frames: BeginFrame, any number of Get, EndFrame (which frees the stale entries).
class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null: nothing to show (blank text)
    int width = 0;
    int height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Checks that the font file opens; the error text when it does not.
  std::optional<std::string> SetFont(std::string fontPath);

  void BeginFrame();
  // The texture of a label, rendered when not cached; null when it cannot be drawn.
  const Entry* Get(const std::string& text, int pixelSize, int wrapWidth);
  void EndFrame();

  // Textures created since the last BeginFrame, and since the cache was made.
  int CreatedThisFrame() const { return createdThisFrame_; }
  std::uint64_t CreatedTotal() const { return createdTotal_; }
  std::size_t Size() const { return entries_.size(); }
  int KeepFrames() const { return keepFrames_; }
  void SetKeepFrames(int frames) { keepFrames_ = frames < 0 ? 0 : frames; }

  // Frees every texture and font.
  void Clear();

  // The font at a pixel size, opened on first use; null when it cannot be (logged once).
  TTF_Font* FontOf(int pixelSize);

 private:
  struct Key {
    std::string text;
    int pixelSize;
    int wrapWidth;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Slot {
    Entry entry;
    std::uint64_t lastUsed = 0;
  };

  Entry Render(const std::string& text, int pixelSize, int wrapWidth);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::map<int, TTF_Font*> fonts_;  // null: the size failed to open (logged once)
  std::unordered_map<Key, Slot, KeyHash> entries_;
  std::uint64_t frame_ = 0;
  int keepFrames_ = 120;
  int createdThisFrame_ = 0;
  std::uint64_t createdTotal_ = 0;
};

}  // namespace Engine::Sdl
