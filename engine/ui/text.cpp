/*
 * Keeps a label's text together with its parsed tags and answers link hits by building a fresh
 * TextLayout per query, so a hit follows the current rectangle, font size and metrics.
 */
#include "engine/ui/text.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_metrics.h"

namespace Engine::UI {

Text::Text(std::string text) { SetText(std::move(text)); }

void Text::SetText(std::string text) {
  text_ = std::move(text);
  rich_ = text_.find('<') != std::string::npos ? RichText::Parse(text_) : RichText{};
}

std::optional<std::string> Text::LinkAt(Vector2 screenPoint) const {
  if (rich_.Links().empty()) return std::nullopt;
  const RectTransform* rect = GetRectTransform();
  const Rect own = rect->GetRect();
  if (own.width <= 0 || own.height <= 0) return std::nullopt;
  const Vector2 local = rect->WorldToLocal(screenPoint);
  // Flips y: a layout measures down from the top-left corner, so a local point at own.YMax()
  // becomes y 0.
  const Vector2 fromTopLeft{local.x - own.x, own.YMax() - local.y};
  const TextLayout layout = TextLayout::Build(rich_, {own.width, own.height}, fontSize_, TextMetrics::Current());
  const TextLayout::Piece* piece = layout.PieceAt(fromTopLeft);
  if (piece == nullptr || !piece->link) return std::nullopt;
  return rich_.Links()[*piece->link].id;
}

}  // namespace Engine::UI
