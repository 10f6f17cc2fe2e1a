/*
 * Shows the host's scene in an SDL window and passes the window's input back to the host. Open
 * brings up the libraries, the window, the renderer and the caches; Close takes them down and also
 * tidies up after an Open that failed halfway. DrawFrame builds a draw list and sends each item to
 * the drawing method for its kind, which maps it from canvas to output pixels and hands quads to
 * the painter. PumpEvents takes pointer positions the other way through the same mapping, so both
 * refresh it first.
 */
#include "engine/sdl/window.h"

#include "engine/host.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Engine::Sdl {
namespace {

// The smallest size a label is set in to fit its rectangle, in window pixels.
constexpr int kSmallestTextPixels = 8;
// How many smaller sizes a label that does not fit is tried in.
constexpr int kFitTries = 4;

// Clamping comes first, since a value outside 0 to 1 would wrap in the narrow type. 0.5 gives
// 127.5, rounded to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// Each channel of a colour times that of a tint.
SDL_Color Tint(SDL_Color color, SDL_Color tint) {
  // Adding 127 rounds to the nearest value, and a tint of 255 leaves the channel as it was: (200 *
  // 255 + 127) / 255 is 200.
  const auto mul = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
  return {mul(color.r, tint.r), mul(color.g, tint.g), mul(color.b, tint.b), mul(color.a, tint.a)};
}

SDL_FPoint Add(SDL_FPoint a, SDL_FPoint b) { return {a.x + b.x, a.y + b.y}; }
SDL_FPoint Sub(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
SDL_FPoint Mul(SDL_FPoint a, float s) { return {a.x * s, a.y * s}; }
float Length(SDL_FPoint a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A vector of no length stays zero instead of being divided by zero.
SDL_FPoint Unit(SDL_FPoint a) {
  const float length = Length(a);
  return length > 0 ? Mul(a, 1 / length) : SDL_FPoint{0, 0};
}

// Mouse events SDL makes up from touches: the touch events themselves are handled instead.
bool FromTouch(Uint32 which) { return which == SDL_TOUCH_MOUSEID; }

}  // namespace

Window::~Window() { Close(); }

// Gives nothing on success and the error text on failure. Calling it on an open window counts as
// success, and the new options are ignored.
std::optional<std::string> Window::Open(const Options& options) {
  if (IsOpen()) {
    Log::Warning("Window::Open() --> the window is open already");
    return std::nullopt;
  }
  options_ = options;
  // Close looks at the started flags and the pointers, so this serves at whatever step Open stops.
  // The message is built before Close makes further SDL calls.
  const auto fail = [this](const std::string& why) -> std::optional<std::string> {
    Log::Error("Window::Open() --> {}", why);
    Close();
    return why;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  videoStarted_ = true;
  if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  ttfStarted_ = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return fail(std::string("cannot start SDL_image: ") + IMG_GetError());
  imageStarted_ = true;
  // SDL reads this hint when a texture is created, so it has to be set before the caches make any.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The software renderer's frame goes to the display as it is, not through a GL texture (which on
  // a machine without a GPU is one more software pass).
  if (options_.forceSoftware) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    // Hints outlive a window, so one drawn in software earlier would otherwise leave its setting
    // to this one.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }

  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options_.width), std::max(1, options_.height), flags);
  if (window_ == nullptr) return fail(std::string("cannot create the window: ") + SDL_GetError());

  if (!options_.forceSoftware) {
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
    if (options_.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (renderer_ == nullptr) Log::Info("Window::Open() --> no accelerated renderer ({}); drawing in software", SDL_GetError());
  }
  // Reached with no renderer both when software is asked for and when the accelerated one could
  // not be made.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  rendererName_ = info.name != nullptr ? info.name : "unknown";
  // Taken from the renderer itself, not from the options, because the fallback above may have
  // chosen software. It decides whether sprites are prescaled.
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  sprites_ = std::make_unique<SpriteCache>(renderer_, software_);
  textures_ = std::make_unique<TextureCache>(renderer_);
  text_ = std::make_unique<TextCache>(renderer_);
  painter_ = std::make_unique<Painter>(renderer_);
  if (auto error = text_->SetFont(options_.fontPath)) return fail(*error);
  // The output size can be asked for only now that there is a renderer.
  RefreshMapping();
  metrics_ = std::make_unique<WindowTextMetrics>(*text_, mapping_);
  // The metrics in force before are kept so that Close can put them back.
  previousMetrics_ = UI::TextMetrics::SetCurrent(metrics_.get());
  // SDL turns text input on with the video; the game wants it only while a text field is focused.
  SyncTextInput();
  Log::Info("Window::Open() --> {} renderer '{}', output {}x{}", software_ ? "software" : "accelerated",
            rendererName_, mapping_.OutputWidth(), mapping_.OutputHeight());
  // Nothing has been drawn yet; with this set, CaptureFrame draws a frame before it reads one.
  presented_ = true;
  return std::nullopt;
}

// Each step checks or resets its own part, so this works on a half-opened window and when called
// twice.
void Window::Close() {
  // Metrics that someone else has installed since are left alone. This comes before the reset, or
  // the current metrics would point at a destroyed object.
  if (metrics_ != nullptr && &UI::TextMetrics::Current() == metrics_.get()) UI::TextMetrics::SetCurrent(previousMetrics_);
  metrics_.reset();
  previousMetrics_ = nullptr;
  // Textures and fonts go before the renderer and the libraries that made them.
  painter_.reset();
  text_.reset();
  sprites_.reset();
  textures_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ttfStarted_) TTF_Quit();
  if (imageStarted_) IMG_Quit();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Cleared so that a second Close does not quit a library twice.
  ttfStarted_ = imageStarted_ = videoStarted_ = false;
  finger_.reset();
  paused_ = false;
  rendererName_.clear();
  software_ = false;
  lastItemCount_ = 0;
}

// When the size cannot be read, the last mapping stays in use.
void Window::RefreshMapping() {
  if (renderer_ == nullptr) return;
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  if (width != mapping_.OutputWidth() || height != mapping_.OutputHeight()) mapping_ = CanvasMapping(width, height);
}

SDL_FPoint Window::EventToOutput(float x, float y) const {
  // Events come in window coordinates, which can differ from the output's pixels (high density).
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width <= 0 || height <= 0) return {x, y};
  // In an 800x600 window with a 1600x1200 output, the point (100, 50) becomes (200, 100).
  return {x * static_cast<float>(mapping_.OutputWidth()) / static_cast<float>(width),
          y * static_cast<float>(mapping_.OutputHeight()) / static_cast<float>(height)};
}

void Window::Render(Host& host) {
  Draw(host);
  Present();
}

// Leaves the frame in the renderer without showing it, so it can still be captured before Present.
void Window::Draw(Host& host) { DrawFrame(host, true); }

void Window::Present() {
  if (!IsOpen()) return;
  SDL_RenderPresent(renderer_);
  presented_ = true;
}

// With newFrame false the same frame is drawn again for a capture: the caches do not age and the
// item count stays, so taking a screenshot does not make entries expire sooner.
void Window::DrawFrame(Host& host, bool newFrame) {
  if (!IsOpen()) {
    Log::Warning("Window::Render() --> the window is not open");
    return;
  }
  RefreshMapping();
  if (newFrame) text_->BeginFrame();

  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color bar = options_.barColor;
  SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
  // The whole output takes the bar colour and the viewport is then painted over it; what remains
  // visible round the viewport is the bars.
  SDL_RenderClear(renderer_);
  const SDL_Rect viewport = mapping_.Viewport();
  const SDL_Color background = options_.backgroundColor;
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
  SDL_RenderFillRect(renderer_, &viewport);

  const UI::DrawList list = UI::DrawList::Build(host.SceneRoot());
  // Items are drawn in list order, so a later one covers an earlier one.
  for (const UI::DrawItem& item : list.Items()) {
    // Nothing draws over the bars; a mask narrows the clip further.
    const SDL_Rect clip = item.clip ? mapping_.CanvasRectToWindow(*item.clip) : viewport;
    // A mask that leaves no area skips the item before any texture is looked up for it.
    if (clip.w <= 0 || clip.h <= 0) continue;
    SDL_RenderSetClipRect(renderer_, &clip);
    switch (item.kind) {
      case UI::DrawKind::Image:
        DrawImage(item);
        break;
      case UI::DrawKind::Text:
        DrawText(item);
        break;
      case UI::DrawKind::Particles:
        DrawParticles(item, host.FrameCount());
        break;
      case UI::DrawKind::Skeleton:
        DrawSkeleton(item);
        break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  if (newFrame) {
    text_->EndFrame();
    sprites_->EndFrame();
    textures_->EndFrame();
    lastItemCount_ = list.Size();
  }
  // The renderer now holds a frame not yet shown, which CaptureFrame can read without drawing
  // again.
  presented_ = false;
}

// The corners run bottom-left, top-left, top-right, bottom-right as seen on an upright item; the
// drawing methods index the quad on that order.
Painter::Quad Window::MapCorners(const UI::DrawItem& item) const {
  Painter::Quad quad;
  for (std::size_t i = 0; i < 4; ++i) quad[i] = mapping_.CanvasToWindow(item.corners[i]);
  return quad;
}

// Pixels made at run time take precedence over a named sprite, and a fill amount turns either into
// a radial fill.
void Window::DrawImage(const UI::DrawItem& item) {
  const Painter::Quad quad = MapCorners(item);
  const SDL_Color color = ToSdl(item.color);
  if (item.texture != nullptr) {
    // Pixels made at run time: tinted by the colour, blended by their own alpha and the colour's.
    SDL_Texture* texture = textures_->Get(item.texture);
    if (texture == nullptr) return;
    if (item.fillAmount) return painter_->FillQuadRadial(quad, color, texture, *item.fillAmount);
    return painter_->FillQuad(quad, color, texture);
  }
  if (item.fillAmount) {
    painter_->FillQuadRadial(quad, color, sprites_->Get(item.sprite), *item.fillAmount);
    return;
  }
  // An upright quad on whole pixels is drawn by a copy of the sprite at that size.
  Painter::Quad snapped = quad;
  SDL_Texture* texture = nullptr;
  if (Painter::Upright(quad)) {
    // The corners are rounded, not the size, so neighbours that share an edge still meet. Edges at
    // 10.4 and 20.6 become 10 and 21, and the sprite is asked for 11 pixels wide.
    for (SDL_FPoint& corner : snapped) corner = {std::round(corner.x), std::round(corner.y)};
    texture = sprites_->GetSized(item.sprite, static_cast<int>(snapped[3].x - snapped[0].x),
                                 static_cast<int>(snapped[0].y - snapped[1].y));
  } else {
    texture = sprites_->Get(item.sprite);
  }
  if (texture != nullptr) {
    // Blending can be skipped only when neither the colour nor the sprite lets anything through.
    // The mode stays on the texture, so it is set at each draw: the same sprite may come next with
    // another alpha.
    const bool solid = color.a == 255 && sprites_->Opaque(item.sprite);
    SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  painter_->FillQuad(Painter::Upright(quad) ? snapped : quad, color, texture);
}

// Plain labels are rendered at the window's scale, shrunk if they overflow, then centred on the
// item's quad along its own axes, so that rotation and the node's scale carry over.
void Window::DrawText(const UI::DrawItem& item) {
  if (item.richText != nullptr) return DrawRichText(item);
  const float scale = mapping_.Scale();
  // Sizes follow the window; the node's own scale (often animated) stretches the texture instead,
  // so a pulsing label is not rendered again every frame.
  const int pixelSize = static_cast<int>(std::lround(item.fontSize * scale));
  const int wrapWidth = std::max(1, static_cast<int>(std::lround(item.size.x * scale)));
  const TextCache::Entry* entry = text_->Get(item.text, pixelSize, wrapWidth);
  if (entry == nullptr) return;
  // A label that does not fit its rectangle (a long word, or more lines than there is room for) is
  // set smaller until it fits. The sizes tried stay in the cache, so this costs no new texture in
  // the frames after.
  const int boxHeight = std::max(1, static_cast<int>(std::lround(item.size.y * scale)));
  for (int size = pixelSize, tries = 0; entry->texture != nullptr && tries < kFitTries && size > kSmallestTextPixels &&
                                        (entry->width > wrapWidth || entry->height > boxHeight);
       ++tries) {
    // The tighter direction sets the next size. A label at 36 pixels, 60 high in a box 45 high and
    // within its width, has a share of 0.75 and is tried at 27. Wrapping changes with the size, so
    // one step may not be enough; if the tries run out, the last size is drawn even if it
    // overflows.
    const double share = std::min(static_cast<double>(wrapWidth) / entry->width,
                                  static_cast<double>(boxHeight) / entry->height);
    // The cap of size - 1 makes every try smaller than the one before, and the floor ends the
    // loop.
    size = std::max(kSmallestTextPixels, std::min(size - 1, static_cast<int>(size * share)));
    const TextCache::Entry* smaller = text_->Get(item.text, size, wrapWidth);
    // The last size that did render is drawn instead.
    if (smaller == nullptr) break;
    entry = smaller;
  }

  const Painter::Quad quad = MapCorners(item);
  // Both edges start at the top-left corner, so they give the label's axes even when the item is
  // rotated.
  const SDL_FPoint across = Sub(quad[2], quad[1]);
  const SDL_FPoint down = Sub(quad[0], quad[1]);
  const float width = Length(across);
  const float height = Length(down);
  if (width <= 0 || height <= 0) return;
  // This is the stretch that comes from the node alone. An item 100 wide at a window scale of 1.5
  // covers 150 pixels; if its quad measures 180, the texture is stretched by 1.2.
  const float scaleX = item.size.x > 0 ? width / (item.size.x * scale) : 1;
  const float scaleY = item.size.y > 0 ? height / (item.size.y * scale) : 1;
  const SDL_FPoint ux = Unit(across);
  const SDL_FPoint uy = Unit(down);
  const float w = static_cast<float>(entry->width) * scaleX;
  const float h = static_cast<float>(entry->height) * scaleY;
  // The middle of the diagonal is the centre at any rotation; half the label's width and height
  // back from it lies its top-left corner.
  const SDL_FPoint centre = Mul(Add(quad[0], quad[2]), 0.5f);
  SDL_FPoint topLeft = Sub(Sub(centre, Mul(ux, w / 2)), Mul(uy, h / 2));
  // An upright label lands on whole pixels, so its glyphs stay sharp.
  if (std::abs(ux.y) < 1e-4f && std::abs(uy.x) < 1e-4f) topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
  const Painter::Quad textQuad = {Add(topLeft, Mul(uy, h)), topLeft, Add(topLeft, Mul(ux, w)),
                                  Add(Add(topLeft, Mul(ux, w)), Mul(uy, h))};
  painter_->FillQuad(textQuad, ToSdl(item.color), entry->texture);
}

// The layout places pieces in the label's own units, while their textures are made in window
// pixels. Sizes taken from textures or the font are therefore divided by the scale before they are
// placed.
void Window::DrawRichText(const UI::DrawItem& item) {
  const float scale = mapping_.Scale();
  // The sizes and the scale are divisors further down.
  if (item.size.x <= 0 || item.size.y <= 0 || scale <= 0) return;
  const UI::TextLayout layout = UI::TextLayout::Build(*item.richText, item.size, item.fontSize, *metrics_);
  const int pixelSize = metrics_->PixelSize(layout.FontSize());
  TTF_Font* font = pixelSize > 0 ? text_->FontOf(pixelSize) : nullptr;
  if (font == nullptr) return;
  // Pieces are single lines: no wrap width holds them back.
  constexpr int kNoWrap = std::numeric_limits<int>::max();
  // A sixteenth of the text size, but at least one pixel: 32 pixels give a line of 2, and 10
  // pixels a line of 1.
  const float underlineThickness = std::max(1.0f, std::round(static_cast<float>(pixelSize) / 16)) / scale;
  // One pixel below the baseline, which lies the font's ascent under the top of the line.
  const float underlineTop = (static_cast<float>(TTF_FontAscent(font)) + 1) / scale;
  const Painter::Quad quad = MapCorners(item);
  // A rectangle of the label's own space (from its top-left, y down) on the window.
  const auto place = [&quad, &item](float x, float top, float width, float height) {
    const float u0 = x / item.size.x;
    const float u1 = (x + width) / item.size.x;
    const float v0 = 1 - (top + height) / item.size.y;
    const float v1 = 1 - top / item.size.y;
    return Painter::Quad{Painter::PointIn(quad, u0, v0), Painter::PointIn(quad, u0, v1), Painter::PointIn(quad, u1, v1),
                         Painter::PointIn(quad, u1, v0)};
  };
  const std::string& plain = item.richText->PlainText();
  for (const UI::TextLayout::Piece& piece : layout.Pieces()) {
    SDL_Color color = ToSdl(item.color);
    // A piece's own colour replaces the label's, but its alpha is multiplied by the label's, so
    // coloured pieces fade along with the rest.
    if (piece.color) color = ToSdl(Color{piece.color->r, piece.color->g, piece.color->b, piece.color->a * item.color.a});
    const std::string text = plain.substr(piece.begin, piece.end - piece.begin);
    // A piece that renders to nothing, such as blanks, is skipped here, yet a link still gets its
    // underline below.
    if (const TextCache::Entry* entry = text_->Get(text, pixelSize, kNoWrap)) {
      Painter::Quad textQuad = place(piece.x, piece.top, static_cast<float>(entry->width) / scale,
                                     static_cast<float>(entry->height) / scale);
      // An upright label lands on whole pixels, so its glyphs stay sharp.
      if (Painter::Upright(textQuad)) {
        // The whole quad moves by what rounds its top-left corner. Rounding each corner by itself
        // could change the size and blur the glyphs.
        const SDL_FPoint shift{std::round(textQuad[1].x) - textQuad[1].x, std::round(textQuad[1].y) - textQuad[1].y};
        for (SDL_FPoint& corner : textQuad) corner = Add(corner, shift);
      }
      painter_->FillQuad(textQuad, color, entry->texture);
    }
    if (piece.link) painter_->FillQuad(place(piece.x, piece.top + underlineTop, piece.width, underlineThickness), color);
  }
}

// No particle state is kept: each dot follows from the frame number, so drawing the same frame
// again for a capture gives the same picture.
void Window::DrawParticles(const UI::DrawItem& item, std::uint64_t frame) {
  // A likeness: dots leaving the centre in a ring, each on its own phase, fading as they go.
  constexpr int kDots = 10;
  constexpr std::uint64_t kCycle = 48;
  const float scale = mapping_.Scale();
  const Painter::Quad quad = MapCorners(item);
  const SDL_FPoint centre = Mul(Add(quad[0], quad[2]), 0.5f);
  // The ring grows to half the item's longer side, but to no less than 120 canvas units, so a tiny
  // node still shows something.
  const float reach = std::max({Length(Sub(quad[2], quad[1])) / 2, Length(Sub(quad[0], quad[1])) / 2, 120 * scale});
  const float radius = std::max(2.0f, 14 * scale);
  SDL_Texture* texture = sprites_->Get(item.sprite);
  // Without a sprite the dots are plain ellipses in a fixed colour, tinted by the item's.
  const SDL_Color base = texture != nullptr ? ToSdl(item.color) : Tint(ToSdl(item.color), SDL_Color{255, 214, 92, 255});
  for (int i = 0; i < kDots; ++i) {
    // Dots are 5 frames apart in their cycle. In frame 100, dot 2 is at step 110 % 48 = 14, a
    // phase of about 0.29.
    const auto step = static_cast<float>((frame + static_cast<std::uint64_t>(i) * 5) % kCycle);
    const float phase = step / static_cast<float>(kCycle);
    // Ten dots stand 36 degrees apart; the term they share turns the ring as a whole.
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDots +
                        static_cast<float>(frame % 360) * 0.02f;
    const SDL_FPoint at = Add(centre, Mul(SDL_FPoint{std::cos(angle), std::sin(angle)}, reach * phase));
    SDL_Color color = base;
    color.a = static_cast<Uint8>(static_cast<float>(base.a) * (1 - phase));
    // A dot has shrunk to nearly half its radius by the end of its cycle, when its alpha nears
    // zero.
    const float r = radius * (1 - 0.5f * phase);
    if (texture != nullptr) {
      painter_->FillQuad({SDL_FPoint{at.x - r, at.y + r}, SDL_FPoint{at.x - r, at.y - r}, SDL_FPoint{at.x + r, at.y - r},
                          SDL_FPoint{at.x + r, at.y + r}},
                         color, texture);
    } else {
      painter_->FillEllipse(at, {r, 0}, {0, r}, color);
    }
  }
}

void Window::DrawSkeleton(const UI::DrawItem& item) {
  // A likeness: a rounded body with two eyes, turning and scaling with the node.
  const Painter::Quad quad = MapCorners(item);
  // Positions are fractions of the item's rectangle, with v running up from the bottom edge, so
  // the figure follows the node's rotation and stretch.
  const auto at = [&quad](float u, float v) { return Painter::PointIn(quad, u, v); };
  const SDL_Color body = Tint(ToSdl(item.color), SDL_Color{116, 196, 246, 255});
  painter_->FillRoundedQuad({at(0.12f, 0.06f), at(0.12f, 0.86f), at(0.88f, 0.86f), at(0.88f, 0.06f)}, 0.4f, body);
  const SDL_FPoint right = Sub(quad[3], quad[0]);
  const SDL_FPoint up = Sub(quad[1], quad[0]);
  // The shorter side sets the eye size, so a long node does not get huge eyes: 100x200 pixels
  // gives 8.
  const float size = 0.08f * std::min(Length(right), Length(up));
  const SDL_FPoint ux = Unit(right);
  const SDL_FPoint uy = Unit(up);
  const Uint8 alpha = body.a;
  for (float u : {0.37f, 0.63f}) {
    const SDL_FPoint eye = at(u, 0.58f);
    painter_->FillEllipse(eye, Mul(ux, size), Mul(uy, size * 1.2f), SDL_Color{255, 255, 255, alpha});
    // The pupil sits a quarter of the eye size below the eye's centre, against the up axis.
    painter_->FillEllipse(Add(eye, Mul(uy, -size * 0.25f)), Mul(ux, size * 0.5f), Mul(uy, size * 0.6f),
                          SDL_Color{30, 34, 48, alpha});
  }
  // The skin it wears, written across it.
  if (!item.skin.empty()) {
    // The copy keeps the corners and the size, so DrawText centres the name on the body and
    // shrinks it if it is too long.
    UI::DrawItem label = item;
    label.kind = UI::DrawKind::Text;
    label.text = item.skin;
    label.fontSize = 0.25f * item.size.y;
    label.color = Color{0.12f, 0.13f, 0.19f, item.color.a};
    DrawText(label);
  }
}

// Empties SDL's queue, turning positions into canvas coordinates for the event system. Closing the
// window only asks the host to quit; the window itself stays open here.
void Window::PumpEvents(Host& host) {
  if (!IsOpen()) return;
  RefreshMapping();
  UI::EventSystem& events = host.Events();
  const auto toCanvas = [this](float x, float y) { return mapping_.WindowToCanvas(EventToOutput(x, y)); };
  // SDL gives finger positions as fractions from 0 to 1 of the window, so they are multiplied by
  // the output size directly and skip EventToOutput.
  const auto fingerToCanvas = [this](float x, float y) {
    return mapping_.WindowToCanvas(SDL_FPoint{x * static_cast<float>(mapping_.OutputWidth()),
                                              y * static_cast<float>(mapping_.OutputHeight())});
  };
  // Before the queue is read (a field focused by the game since the last pump gets the typing that
  // follows) and after (a press in this queue focused or left a field).
  SyncTextInput();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        host.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.windowID != SDL_GetWindowID(window_)) break;
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            host.NotifyFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            host.NotifyFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // Hiding and minimizing may both be reported for one action; SetPaused passes on only
            // the change.
            SetPaused(host, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            SetPaused(host, false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            host.RequestQuit();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Pointer events further on in this queue are then mapped with the new size.
            RefreshMapping();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        HandleKeyDown(event.key);
        break;
      case SDL_TEXTINPUT:
        if (UI::InputField* field = UI::InputField::Focused()) field->InsertText(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || FromTouch(event.button.which)) break;
        events.PointerDown(toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only while the event system has a press under way.
        if (event.button.button != SDL_BUTTON_LEFT || FromTouch(event.button.which) || !events.PointerIsDown()) break;
        events.PointerUp(toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (FromTouch(event.motion.which)) break;
        events.PointerMove(toCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
      case SDL_FINGERDOWN:
        // One pointer: the first finger down leads until it lifts.
        if (finger_) break;
        finger_ = event.tfinger.fingerId;
        events.PointerDown(fingerToCanvas(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        // An empty finger_ equals no id, so motion without a leading finger is ignored, as is that
        // of any second finger.
        if (finger_ != event.tfinger.fingerId) break;
        events.PointerMove(fingerToCanvas(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (finger_ != event.tfinger.fingerId) break;
        // The lead is given up even if the pointer is no longer down, or no later touch could take
        // it.
        finger_.reset();
        if (events.PointerIsDown()) events.PointerUp(fingerToCanvas(event.tfinger.x, event.tfinger.y));
        break;
      default:
        break;
    }
  }
  SyncTextInput();
}

void Window::SyncTextInput() {
  const bool wanted = UI::InputField::Focused() != nullptr;
  // Comparing with SDL's own state makes repeated calls harmless: input is started or stopped only
  // when the answer has changed.
  if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Escape and the Back key are handled first, so they work even while a field has the focus. After
// them a focused field takes every key, and only then do game keys count.
void Window::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  const bool repeat = key.repeat != 0;
  if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
    if (!repeat) Input::PressKey(Key::Escape);
    return;
  }
  if (UI::InputField* field = UI::InputField::Focused()) {
    // A held Backspace keeps deleting; a held Enter submits once.
    if (code == SDLK_BACKSPACE) {
      field->Backspace();
    } else if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && !repeat) {
      field->Submit();
    }
    // Letters reach the field as SDL_TEXTINPUT events. Returning here keeps a typed "y" from also
    // pressing the game's Y key.
    return;
  }
  if (code == SDLK_y && !repeat) Input::PressKey(Key::Y);
}

// The host hears only of changes, never the same state twice in a row.
void Window::SetPaused(Host& host, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  host.NotifyPause(paused);
}

// Returns a surface the caller owns, or null after logging the reason.
SurfacePtr Window::CaptureFrame() {
  if (!IsOpen()) {
    Log::Error("Window::CaptureFrame() --> the window is not open");
    return nullptr;
  }
  // A presented frame may be gone from the renderer (accelerated back buffers): draw it again.
  if (presented_) {
    // DrawFrame clears presented_, so a second capture before the next Present reads the same
    // frame without another draw. With no current host, the renderer is read as it stands.
    if (Host* host = Host::Current()) DrawFrame(*host, false);
  }
  int width = 0;
  int height = 0;
  // The size is in output pixels, which on a high-density display differs from the window's size.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
    Log::Error("Window::CaptureFrame() --> no output size: {}", SDL_GetError());
    return nullptr;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
  if (!surface) {
    Log::Error("Window::CaptureFrame() --> cannot make a {}x{} surface: {}", width, height, SDL_GetError());
    return nullptr;
  }
  // Rows of a surface may be padded, so its own pitch is passed instead of width * 3.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0) {
    Log::Error("Window::CaptureFrame() --> cannot read the frame: {}", SDL_GetError());
    return nullptr;
  }
  return surface;
}

// Gives true only once the PNG is written. When the capture fails, CaptureFrame logs the cause and
// this adds the file it was meant for.
bool Window::SaveScreenshot(const std::filesystem::path& path) {
  if (path.empty()) {
    Log::Error("Window::SaveScreenshot() --> no file name");
    return false;
  }
  const SurfacePtr frame = CaptureFrame();
  if (!frame) {
    Log::Error("Window::SaveScreenshot() --> no frame to save to '{}'", path.string());
    return false;
  }
  if (IMG_SavePNG(frame.get(), path.c_str()) != 0) {
    Log::Error("Window::SaveScreenshot() --> cannot write '{}': {}", path.string(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace Engine::Sdl
