/*
 * Binds three message names to handlers whose bodies, in the header, are empty.
 */
#include "ads/AdsShow.h"

#include "state/MessageNames.h"

namespace cw {

void AdsShow::Reflect(TypeBuilder<AdsShow>& t) {
  t.Message(msg::ShowBanner, &AdsShow::ShowBanner)
      .Message(msg::ShowStartApp, &AdsShow::ShowStartApp)
      .Message(msg::ShowAdRewarded, &AdsShow::ShowAdRewarded);
}

}  // namespace cw
