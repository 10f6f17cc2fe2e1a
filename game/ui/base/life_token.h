#pragma once

#include <memory>

namespace Fenra::UI::Base {

// Lets a coroutine that runs on a plain value (not a scene object, so without a weak handle)
// notice that the value was destroyed or overwritten while it waited: a copy (also what a move
// does) starts with a token of its own, and an assignment lets the old token expire.
class LifeToken {
 public:
  LifeToken() : alive_(std::make_shared<bool>(true)) {}
  LifeToken(const LifeToken& /*other*/) : LifeToken() {}
  LifeToken& operator=(const LifeToken& other) {
    if (this != &other) alive_ = std::make_shared<bool>(true);
    return *this;
  }
  ~LifeToken() = default;

  // Expires when this value ends or is assigned to.
  std::weak_ptr<const bool> Watch() const { return alive_; }

 private:
  // Only this value owns it; the watchers hold weak references.
  std::shared_ptr<bool> alive_;
};

}  // namespace Fenra::UI::Base
