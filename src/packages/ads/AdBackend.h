#pragma once

#include "packages/ads/AdTypes.h"

namespace cw {

class AdService;
class GameObject;

// What differs between the places the service runs: whether there is an ad to give and how a
// showing ad is put on the screen. The service keeps everything else (the consent answers, the
// loads, the events and their timing), so every backend answers the game alike.
class AdBackend {
 public:
  virtual ~AdBackend() = default;

  // Whether a load of the format fills when no outcome was set for it.
  virtual bool HasFill(AdFormat format) const {
    (void)format;
    return true;
  }
  // A shown ad goes up: `host` is the service's own object in the engine (it survives scene
  // loads), under which a backend builds what it shows; null without an engine. The ad stays up
  // until the service ends it (End), which a backend may ask for itself through the service.
  virtual void Begin(AdService& service, AdFormat format, GameObject* host) {
    (void)service, (void)format, (void)host;
  }
  virtual void End() {}
  // What the showing rewarded ad gives.
  virtual Reward CurrentReward() const { return Reward{}; }
  // The engine that held the service's objects is gone, and with it what the backend built.
  virtual void Detached() {}
};

// Headless and driven runs: every load fills and a shown ad stays up until told how it ends,
// so a test or a driver script decides every answer.
class HeadlessAdBackend final : public AdBackend {};

}  // namespace cw
