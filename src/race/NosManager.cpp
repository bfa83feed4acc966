/*
 * A collected pickup plays the sound and raises the nitro bar's fill, and a reset calls ResetMe on
 * the CollectNos of the listed pickups. The bar holds the real amount; NosValue is a copy taken at
 * the last pickup and does not follow the bar as it drains.
 */
#include "race/NosManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Sprite.h"
#include "race/CollectNos.h"

namespace cw {

void NosManager::Reflect(TypeBuilder<NosManager>& t) {
  t.Requires<AudioSource>();
  t.Field("nosChilds", &NosManager::nosChilds)
      .Field("NosBar", &NosManager::NosBar)
      .Field("NosValue", &NosManager::NosValue)
      .Field("NosSound", &NosManager::NosSound)
      .Method("Collected", &NosManager::Collected)
      .Method("ResetAll", &NosManager::ResetAll);
}

void NosManager::Collected() {
  if (auto* audio = GetComponent<AudioSource>()) audio->PlayOneShot(NosSound);
  if (!NosBar) {
    ReportMissing(*this, "NosBar");
    return;
  }
  // Capped at full: a bar at 0.9 goes to 1.0, not to 1.15.
  NosBar->SetFillAmount(std::min(1.0f, NosBar->fillAmount() + kPickupWorth));
  NosValue = NosBar->fillAmount();
}

void NosManager::ResetAll() {
  for (GameObject* pickup : nosChilds) {
    CollectNos* collect = pickup ? pickup->GetComponent<CollectNos>() : nullptr;
    // A null entry and one without CollectNos both end here, and the rest are still reset.
    if (!collect) {
      Log::Error("NosManager: an entry of nosChilds carries no CollectNos");
      continue;
    }
    collect->ResetMe();
  }
}

}  // namespace cw
