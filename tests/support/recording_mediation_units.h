#pragma once

#include "platform/ads/mediation_units.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace TestSupport {

// The mediation SDK's units as a bidding source reaches them, recording every call with the thread
// it came on, so a test can check what was attached to which unit, in which order, and that it came
// on the main thread. Safe to call from any thread (which is what a test may want to catch).
class RecordingMediationUnits final : public Platform::Ads::MediationUnits {
 public:
  struct Call {
    // The operation's name: "SetBannerLocalExtraParameter", "CreateBanner", "LoadRewardedAd", ...
    std::string operation;
    std::string adUnitId;
    // A parameter's key, or empty.
    std::string key;
    // A parameter's value, a placement, or empty.
    std::string value;
    std::optional<Platform::Ads::MediationBannerPosition> position;
    std::thread::id thread;

    // "operation adUnitId[ key][ value]": one comparable line per call.
    std::string Line() const {
      std::string line = operation + " " + adUnitId;
      if (!key.empty()) line += " " + key;
      if (!value.empty()) line += " " + value;
      return line;
    }
  };

  void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                    const std::string& value) override {
    Add({"SetBannerLocalExtraParameter", adUnitId, key, value, std::nullopt, {}});
  }
  void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                          const std::string& value) override {
    Add({"SetInterstitialLocalExtraParameter", adUnitId, key, value, std::nullopt, {}});
  }
  void SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                      const std::string& value) override {
    Add({"SetRewardedLocalExtraParameter", adUnitId, key, value, std::nullopt, {}});
  }
  void CreateBanner(const std::string& adUnitId, Platform::Ads::MediationBannerPosition position) override {
    Add({"CreateBanner", adUnitId, "", "", position, {}});
  }
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override {
    Add({"SetBannerPlacement", adUnitId, "", placement, std::nullopt, {}});
  }
  void LoadInterstitial(const std::string& adUnitId) override { Add({"LoadInterstitial", adUnitId, "", "", std::nullopt, {}}); }
  void LoadRewardedAd(const std::string& adUnitId) override { Add({"LoadRewardedAd", adUnitId, "", "", std::nullopt, {}}); }

  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }
  std::vector<Call> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Call& call : Calls()) lines.push_back(call.Line());
    return lines;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
  }
  std::size_t CountOf(std::string_view operation) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const Call& call : calls_) count += call.operation == operation ? 1 : 0;
    return count;
  }

 private:
  void Add(Call call) {
    call.thread = std::this_thread::get_id();
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }

  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace TestSupport
