/*
 * Copies the stored score to a label in Awake; a score saved later is not picked up, since nothing
 * else here writes it.
 */
#include "state/GetScore.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "state/ProgressKeys.h"

namespace cw {

void GetScore::Reflect(TypeBuilder<GetScore>& t) {
  t.Field("myLabel", &GetScore::myLabel).Required();
}

void GetScore::Awake() {
  if (!myLabel) return ReportMissing(*this, "myLabel");
  myLabel->text = std::to_string(Prefs::GetInt(ProgressKeys::MyScore));
}

}  // namespace cw
