#pragma once

#include <functional>
#include <utility>

namespace Fenra::GameMode {

// Raises a screen's single-slot callback: nothing when it is empty, else a copy of it is called, so
// the handler may assign the slot anew (as the controller does on its next state) while it runs.
template <class... Params, class... Args>
void RaiseCallback(const std::function<void(Params...)>& callback, Args&&... args) {
  if (!callback) return;
  const std::function<void(Params...)> call = callback;
  call(std::forward<Args>(args)...);
}

}  // namespace Fenra::GameMode
