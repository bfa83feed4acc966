/*
 * Fills a label with a racer's name whenever the object is enabled, either from the stored
 * settings or by a random draw from a list.
 */
#include "career/GetPlayerName.h"

#include "platform/base/Random.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "state/ProgressKeys.h"

namespace cw {

void GetPlayerName::Reflect(TypeBuilder<GetPlayerName>& t) {
  t.Field("myLable", &GetPlayerName::myLable)
      .Required()
      .Field("isPlayer", &GetPlayerName::isPlayer)
      .Field("PlayerNames", &GetPlayerName::PlayerNames);
}

void GetPlayerName::OnEnable() {
  if (!myLable) {
    ReportMissing(*this, "myLable");
    return;
  }
  if (isPlayer) {
    // The fallback depends on the key being absent, not on the text, so a stored empty name is
    // shown as it is.
    myLable->text = Prefs::HasKey(ProgressKeys::PlayerName)
                        ? Prefs::GetString(ProgressKeys::PlayerName)
                        : std::string(kUnnamedPlayer);
    return;
  }
  if (PlayerNames.empty()) {
    ReportMissing(*this, "PlayerNames to draw from");
    return;
  }
  // The count serves as the upper bound, so the draw relies on Range never returning that bound.
  auto count = static_cast<int>(PlayerNames.size());
  myLable->text = PlayerNames[static_cast<std::size_t>(Random::Range(0, count))];
}

}  // namespace cw
