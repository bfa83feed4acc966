#pragma once

namespace cw {

// Adds the driver's `ads` command (docs/driver.md): it sets the ad service's next answers
// (can-request-ads, the next consent step, the next load), ends the ad showing as a player
// would, may put a fresh service with the headless or the house backend in place, and answers
// every load asked for so far and the format showing. The service is process-wide, so the
// command needs no object of a scene.
void AddAdsDriverCommand();

}  // namespace cw
