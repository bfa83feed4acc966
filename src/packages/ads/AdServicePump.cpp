#include "packages/ads/AdServicePump.h"

#include "packages/ads/AdService.h"

namespace cw {

// The object may go with its engine without any hook running first (a teardown), so the
// service hears of it here.
AdServicePump::~AdServicePump() {
  if (service_) service_->PumpGone(this);
}

void AdServicePump::Update() {
  if (service_) service_->Pump();
}

}  // namespace cw
