/*
 * Rewrites a level label on every enable, so a rank that changed while the object was hidden shows
 * when it next appears.
 */
#include "state/GetRank.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextMesh.h"
#include "state/ProgressKeys.h"

namespace cw {

void GetRank::Reflect(TypeBuilder<GetRank>& t) {
  t.Requires<TextMesh>();
  t.Field("MyRank", &GetRank::MyRank).Field("isEnemy", &GetRank::isEnemy);
}

void GetRank::OnEnable() {
  std::int32_t rank = 0;
  if (isEnemy) {
    rank = EnemyRank;
  } else {
    // A rival's label skips the store and leaves MyRank untouched.
    MyRank = Prefs::GetInt(ProgressKeys::Rank);
    rank = MyRank;
  }
  auto* text = GetComponent<TextMesh>();
  if (!text) return;
  text->text = "Lvl " + std::to_string(rank);
}

}  // namespace cw
