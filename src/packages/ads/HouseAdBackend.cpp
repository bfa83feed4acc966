/*
 * Serves ads from the creatives it was given, as an overlay object under the service's host. Begin
 * picks the creative and passes it to the overlay with the id of the showing ad; End destroys the
 * overlay but leaves current_ set, and CurrentReward reads from there.
 */
#include "packages/ads/HouseAdBackend.h"

#include <algorithm>

#include "packages/ads/AdOverlay.h"
#include "packages/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

HouseAdBackend::HouseAdBackend(std::vector<HouseCreative> creatives)
    : creatives_(std::move(creatives)) {}

bool HouseAdBackend::HasFill(AdFormat format) const {
  return std::any_of(creatives_.begin(), creatives_.end(),
                     [format](const HouseCreative& c) { return c.format == format; });
}

const HouseCreative* HouseAdBackend::Next(AdFormat format) {
  std::vector<const HouseCreative*> ofFormat;
  for (const HouseCreative& c : creatives_)
    if (c.format == format) ofFormat.push_back(&c);
  if (ofFormat.empty()) return nullptr;
  std::size_t& turn = turn_[format == AdFormat::Rewarded ? 1 : 0];
  // Each format keeps its own turn: with two rewarded creatives, turns 0, 1 and 2 give the first,
  // the second and the first again.
  return ofFormat[turn++ % ofFormat.size()];
}

void HouseAdBackend::Begin(AdService& service, AdFormat format, GameObject* host) {
  End();
  // A control may have filled a load with no creative of the format: the first one stands in.
  current_ = Next(format);
  if (!current_ && !creatives_.empty()) current_ = &creatives_.front();
  // The creative is chosen even without an engine, so CurrentReward still answers.
  if (!host || !host->engine()) return;
  GameObject* overlay = host->engine()->CreateObject("Overlay", host);
  auto* view = overlay->AddComponent<AdOverlay>();
  if (current_) view->creative = *current_;
  view->format = format;
  view->adId = service.showingAd();
  overlay_ = overlay;
}

void HouseAdBackend::End() {
  if (overlay_ && overlay_->engine()) overlay_->engine()->Destroy(overlay_);
  overlay_ = nullptr;
}

Reward HouseAdBackend::CurrentReward() const {
  return current_ ? current_->reward : Reward{};
}

}  // namespace cw
