/*
 * Looks up material parameters by name without adding an entry for unknown ones.
 */
#include "engine/ui/image.h"

namespace Engine::UI {

std::optional<float> Image::GetMaterialFloat(const std::string& name) const {
  const auto it = materialFloats_.find(name);
  if (it == materialFloats_.end()) return std::nullopt;
  return it->second;
}

}  // namespace Engine::UI
