#include "race/CollectNos.h"

#include "platform/base/Log.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/GameObject.h"
#include "race/NosManager.h"

namespace cw {

void CollectNos::Reflect(TypeBuilder<CollectNos>& t) {
  t.Field("myEffect", &CollectNos::myEffect)
      .Field("nosManager", &CollectNos::nosManager)
      .Required()
      .Method("ResetMe", &CollectNos::ResetMe);
}

void CollectNos::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("PlayerCar")) return;
  auto* box = GetComponent<BoxCollider>();
  // A collected pickup's box is switched off; a contact reported for it anyway (the car was
  // still inside when it was switched off) must not pay twice.
  if (box && !box->enabled()) return;
  if (myEffect) myEffect->SetActive(false);
  if (box) box->SetEnabled(false);
  if (!nosManager) {
    ReportMissing(*this, "nosManager");
    return;
  }
  nosManager->Collected();
}

void CollectNos::ResetMe() {
  if (myEffect) myEffect->SetActive(true);
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
}

}  // namespace cw
