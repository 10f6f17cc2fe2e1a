#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform::Placeholders {

// What a placeholder operation throws where the SDK it stands for would do real work: this build
// carries no such SDK. The caller catches it at the step that asked, logs it and goes on.
class NotImplemented final : public std::logic_error {
 public:
  explicit NotImplemented(std::string_view operation)
      : std::logic_error(std::string(operation) + " is not implemented"), operation_(operation) {}

  // The placeholder operation that was called ("AdUnit.ShowAd").
  const std::string& Operation() const { return operation_; }

 private:
  std::string operation_;
};

}  // namespace Platform::Placeholders
