#pragma once

namespace cw {

// Adds the ad service's components (AdServicePump, AdOverlay) to the type registry, after the
// engine's. Call it with the program's other registrations; the service calls it too before it
// first builds its object. Safe to call again.
void RegisterAdsPackage();

}  // namespace cw
