#include "state/GetName.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

namespace {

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
  SetActive(BottomBar, false);
  SetActive(ExitButton, false);
  SetActive(SPecs, false);
}

}  // namespace cw
