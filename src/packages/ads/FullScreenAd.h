#pragma once

#include <functional>
#include <string>

#include "packages/ads/AdTypes.h"

namespace cw {

class AdService;

// A loaded full-screen ad, owned by whoever received it from a load. Its events are delivered
// on the main thread during a frame, never inside the call that caused them; set the handlers
// any time before they are due. Destroying the ad (or dropping it) ends its life: a showing ad
// leaves the screen at once and nothing more reaches its handlers.
class FullScreenAd {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat format() const { return format_; }
  const std::string& adUnit() const { return adUnit_; }
  int id() const { return id_; }

  std::function<void(const AdValue&)> onPaid;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailed;

  // Loaded, not yet shown and not destroyed: an ad shows once.
  bool CanShow() const;
  void Destroy();
  bool destroyed() const { return destroyed_; }

 protected:
  FullScreenAd(AdService& service, int id, AdFormat format, std::string adUnit);
  void Present(std::function<void(const Reward&)> onReward);

 private:
  friend class AdService;
  AdService* service_;  // cleared when the service goes first
  int id_;
  AdFormat format_;
  std::string adUnit_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace cw
