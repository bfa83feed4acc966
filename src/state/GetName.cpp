#include "state/GetName.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

namespace {

// Null is skipped, so a scene may leave these fields unset.
void SetActive(GameObject* object, bool value) {
  if (object) object->SetActive(value);
}

}  // namespace

void GetName::Reflect(TypeBuilder<GetName>& t) {
  t.Field("BottomBar", &GetName::BottomBar)
      .Field("ExitButton", &GetName::ExitButton)
      .Field("SPecs", &GetName::SPecs)
      .Field("WeekendUpdate", &GetName::WeekendUpdate);
}

void GetName::Awake() {
  if (Prefs::HasKey(ProgressKeys::PlayerName)) {
    SetActive(WeekendUpdate, true);
    if (Engine* engine = gameObject()->engine()) engine->Destroy(gameObject());
    return;
  }
  Hide(BottomBar, &hidBottomBar_);
  Hide(ExitButton, &hidExitButton_);
  Hide(SPecs, &hidSPecs_);
}

// The confirm button closes the panel once the name is stored; a scene being unloaded, or a
// panel closed with no name, gives nothing back.
void GetName::OnDisable() {
  if (gameObject()->isDestroyed() || !Prefs::HasKey(ProgressKeys::PlayerName)) return;
  GiveBack(BottomBar, &hidBottomBar_);
  GiveBack(ExitButton, &hidExitButton_);
  GiveBack(SPecs, &hidSPecs_);
}

void GetName::Hide(GameObject* object, bool* hid) {
  if (!object || !object->activeSelf()) return;
  object->SetActive(false);
  *hid = true;
}

void GetName::GiveBack(GameObject* object, bool* hid) {
  if (object && *hid) object->SetActive(true);
  *hid = false;
}

}  // namespace cw
