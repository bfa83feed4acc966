#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The ad calls of an older ad set-up, kept as a place for scene buttons and for "ShowBanner" to
// land on: each does nothing. A "ShowBanner" to an object that carries an AdManager as well
// still reaches that one, which shows the interstitial.
class AdsShow : public Component {
 public:
  void ShowBanner() {}
  void ShowStartApp() {}
  void ShowAdRewarded() {}

  static void Reflect(TypeBuilder<AdsShow>& t);
};

}  // namespace cw
