#pragma once

#include <cstddef>
#include <vector>

#include "packages/ads/AdBackend.h"
#include "packages/ads/HouseCreative.h"

namespace cw {

// The window's backend: serves the game's own creatives. A load fills when there is a
// creative of its format (noFill otherwise); a shown ad is a full-screen overlay, the object
// "Overlay" with an AdOverlay under the service's object, drawn by the immediate-mode GUI
// above everything else. Creatives of one format take turns in the order given.
class HouseAdBackend final : public AdBackend {
 public:
  explicit HouseAdBackend(std::vector<HouseCreative> creatives);

  bool HasFill(AdFormat format) const override;
  void Begin(AdService& service, AdFormat format, GameObject* host) override;
  void End() override;
  Reward CurrentReward() const override;
  void Detached() override { overlay_ = nullptr; }

  const std::vector<HouseCreative>& creatives() const { return creatives_; }

 private:
  const HouseCreative* Next(AdFormat format);

  std::vector<HouseCreative> creatives_;
  std::size_t turn_[2] = {0, 0};  // per format: how many of its creatives were shown
  const HouseCreative* current_ = nullptr;
  GameObject* overlay_ = nullptr;
};

}  // namespace cw
