#pragma once

#include <string>

namespace Platform::Ads {

// The mediation SDK's nine banner positions.
enum class MediationBannerPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

// The part of the mediation SDK that works on its ad units by id: what a bidding source attached to
// the mediation network uses to hand its bids to a unit and have the unit created or loaded again.
// The outcome of such a load reaches the SDK's usual loaded and load-failed events. Main thread.
class MediationUnits {
 public:
  virtual ~MediationUnits() = default;

  // A parameter that goes with the unit's later loads and refreshes; the same key again replaces it.
  virtual void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                            const std::string& value) = 0;
  virtual void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                  const std::string& value) = 0;
  virtual void SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                              const std::string& value) = 0;
  // Creates the banner of the unit at the position, hidden and not yet loaded; a banner that exists
  // keeps its ad and moves there.
  virtual void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) = 0;
  virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace Platform::Ads
