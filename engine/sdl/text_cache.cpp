/*
 * Turns label strings into white textures and keeps them from frame to frame. Get looks a label up
 * and on a miss has Render draw it with a font from FontOf; the outcome is stored even when it is
 * empty. BeginFrame advances the frame number that Get stamps on an entry, and EndFrame frees
 * entries whose stamp has grown too old.
 */
#include "engine/sdl/text_cache.h"

#include "engine/log.h"

#include <algorithm>
#include <functional>

namespace Engine::Sdl {

std::size_t TextCache::KeyHash::operator()(const Key& key) const {
  std::size_t hash = std::hash<std::string>{}(key.text);
  // Each field is mixed with shifts of the running hash, so its position counts: size 20 with wrap
  // 30 is not folded in like size 30 with wrap 20.
  hash ^= std::hash<int>{}(key.pixelSize) + 0x9e3779b9u + (hash << 6) + (hash >> 2);
  hash ^= std::hash<int>{}(key.wrapWidth) + 0x9e3779b9u + (hash << 6) + (hash >> 2);
  return hash;
}

TextCache::~TextCache() { Clear(); }

std::optional<std::string> TextCache::SetFont(std::string fontPath) {
  // The size is arbitrary, since FontOf opens the sizes really used. A path that fails leaves the
  // old font and its labels in place.
  TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
  if (probe == nullptr) return "cannot open the font '" + fontPath + "': " + TTF_GetError();
  TTF_CloseFont(probe);
  // Neither map has the path in its key, so labels and fonts of the old file would go on being
  // found.
  Clear();
  fontPath_ = std::move(fontPath);
  return std::nullopt;
}

void TextCache::BeginFrame() {
  ++frame_;
  createdThisFrame_ = 0;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  Key key{text, pixelSize, wrapWidth};
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    Slot slot;
    slot.entry = Render(text, pixelSize, wrapWidth);
    found = entries_.emplace(std::move(key), slot).first;
  }
  // A hit and a miss are both stamped. The pointer returned stays valid through later calls of
  // Get, because the map does not move its elements, until EndFrame or Clear drops the entry.
  found->second.lastUsed = frame_;
  return found->second.entry.texture != nullptr ? &found->second.entry : nullptr;
}

void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With keepFrames_ at 120, a label last used in frame 10 is kept in frame 130 and freed in
    // frame 131.
    if (it->second.lastUsed + static_cast<std::uint64_t>(keepFrames_) < frame_) {
      if (it->second.entry.texture != nullptr) SDL_DestroyTexture(it->second.entry.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TTF_Font* TextCache::FontOf(int pixelSize) {
  if (const auto found = fonts_.find(pixelSize); found != fonts_.end()) return found->second;
  TTF_Font* font = nullptr;
  if (fontPath_.empty()) {
    Log::Error("TextCache::Get() --> no font is set; labels are not drawn");
  } else {
    font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (font == nullptr) {
      Log::Error("TextCache::Get() --> cannot open '{}' at {} px: {}", fontPath_, pixelSize, TTF_GetError());
    } else {
      TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    }
  }
  // A null font is stored too, so a size that fails is neither tried nor logged again until Clear.
  fonts_.emplace(pixelSize, font);
  return font;
}

TextCache::Entry TextCache::Render(const std::string& text, int pixelSize, int wrapWidth) {
  TTF_Font* font = FontOf(pixelSize);
  if (font == nullptr) return {};
  constexpr SDL_Color kWhite{255, 255, 255, 255};
  // A label that fits on one line gets a texture just its size; wrapped ones are as wide as the wrap.
  int lineWidth = 0;
  const bool oneLine = text.find('\n') == std::string::npos &&
                       TTF_SizeUTF8(font, text.c_str(), &lineWidth, nullptr) == 0 && lineWidth <= wrapWidth;
  SDL_Surface* surface =
      oneLine ? TTF_RenderUTF8_Blended(font, text.c_str(), kWhite)
              : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kWhite, static_cast<Uint32>(std::max(0, wrapWidth)));
  if (surface == nullptr) {
    // Blank labels have nothing to render; the empty entry keeps them from being tried every frame.
    Log::Debug("TextCache::Get() --> nothing rendered for '{}': {}", text, TTF_GetError());
    return {};
  }
  Entry entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  if (entry.texture == nullptr) {
    Log::Error("TextCache::Get() --> cannot make a texture for '{}': {}", text, SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  ++createdThisFrame_;
  ++createdTotal_;
  return entry;
}

// The font path and the counters stay, so the cache can fill again from the same font.
void TextCache::Clear() {
  for (auto& [key, slot] : entries_) {
    if (slot.entry.texture != nullptr) SDL_DestroyTexture(slot.entry.texture);
  }
  entries_.clear();
  for (auto& [size, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  fonts_.clear();
}

}  // namespace Engine::Sdl
