#include "settings/MusicManager.h"

#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "settings/QualityManager.h"
#include "state/MessageNames.h"

namespace cw {

void MusicManager::Reflect(TypeBuilder<MusicManager>& t) {
  t.Requires<AudioSource>();
  t.Message(msg::HighVol, &MusicManager::HighVol).Message(msg::LowVol, &MusicManager::LowVol);
}

void MusicManager::Awake() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  for (MusicManager* other : engine->FindObjectsOfType<MusicManager>()) {
    if (other == this || !other->gameObject()->activeInHierarchy()) continue;
    // The music already playing goes on; this one must not start over it.
    for (AudioSource* source : gameObject()->GetComponents<AudioSource>())
      source->playOnAwake = false;
    engine->Destroy(gameObject());
    return;
  }
  // Muted before the first note, when the player left the music off. The object's
  // DontDestry keeps it across scene loads.
  QualityManager::RestoreStored();
}

void MusicManager::HighVol() {
  SetVolume(kHigh);
}

void MusicManager::LowVol() {
  SetVolume(kLow);
}

void MusicManager::SetVolume(float volume) {
  auto* source = GetComponent<AudioSource>();
  if (!source) return;
  source->volume = volume;
}

}  // namespace cw
