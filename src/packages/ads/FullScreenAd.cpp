/*
 * Ties an ad's life to its service: construction registers it, Destroy takes it off the screen and
 * out of the queue, and the destructor does the same before unregistering.
 */
#include "packages/ads/FullScreenAd.h"

#include "packages/ads/AdService.h"

namespace cw {

FullScreenAd::FullScreenAd(AdService& service, int id, AdFormat format, std::string adUnit)
    : service_(&service), id_(id), format_(format), adUnit_(std::move(adUnit)) {
  service.Register(*this);
}

FullScreenAd::~FullScreenAd() {
  Destroy();
  if (service_) service_->Unregister(*this);
}

bool FullScreenAd::CanShow() const {
  return service_ && !shown_ && !destroyed_;
}

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  // Set first, so a second Destroy does nothing.
  destroyed_ = true;
  if (service_) service_->Released(*this);
}

void FullScreenAd::Present(std::function<void(const Reward&)> onReward) {
  if (destroyed_ || !service_) return;
  service_->Show(*this, std::move(onReward));
}

}  // namespace cw
