/*
 * On creation, finds the music object by name and sends it one loudness message chosen by isMenu.
 */
#include "settings/ChangeVol.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void ChangeVol::Reflect(TypeBuilder<ChangeVol>& t) {
  t.Field("isMenu", &ChangeVol::isMenu).Field("MusicManager", &ChangeVol::MusicManager);
}

void ChangeVol::Awake() {
  Engine* engine = gameObject()->engine();
  // Replaces whatever the scene put in the field; having no engine counts as having no music.
  MusicManager = engine ? engine->Find("Music Manager") : nullptr;
  if (!MusicManager) {
    Log::Info("No Music Manager in " + gameObject()->path() + ": no music to set");
    return;
  }
  MusicManager->SendMessage(isMenu ? msg::HighVol : msg::LowVol);
}

}  // namespace cw
