/*
 * Holds the process-wide quality choice and carries it, with the two mutes, between the store, the
 * engine's quality level and the mixing groups. The setters change the running state and the store
 * together, while RestoreStored only reads the store. Restoring is static, so MusicManager can
 * call it without a QualityManager.
 */
#include "settings/QualityManager.h"

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

void QualityManager::Reflect(TypeBuilder<QualityManager>&) {}

void QualityManager::Awake() {
  RestoreStored();
}

int QualityManager::LevelFor(const std::string& name) {
  if (name == ProgressKeys::High) return 3;
  if (name == ProgressKeys::Medium) return 1;
  if (name == ProgressKeys::Low) return 0;
  return -1;
}

std::string QualityManager::Current() {
  if (LevelFor(Quality) >= 0) return Quality;
  int level = QualityLevel::Get();
  if (level == 0) return ProgressKeys::Low;
  if (level == 3) return ProgressKeys::High;
  // Only levels 0 and 3 map to Low and High; any other, such as 2, reads as Medium.
  return ProgressKeys::Medium;
}

void QualityManager::RestoreStored() {
  // A choice already made in this process wins over the store.
  if (Quality.get().empty() && Prefs::HasKey(ProgressKeys::Quality)) {
    std::string stored = Prefs::GetString(ProgressKeys::Quality);
    // An unknown word is logged and not taken, so Quality stays empty and Apply leaves the
    // engine's level alone.
    if (LevelFor(stored) >= 0) {
      Quality = stored;
    } else {
      Log::Warning("The stored quality \"" + stored + "\" is none of High, Medium, Low");
    }
  }
  Apply();
  AudioSource::SetGroupMuted(kMusicGroup, Prefs::GetInt(ProgressKeys::MusicMuted) != 0);
  AudioSource::SetGroupMuted(kEffectsGroup, Prefs::GetInt(ProgressKeys::EffectsMuted) != 0);
}

void QualityManager::Choose(const std::string& name) {
  Quality = name;
  Prefs::SetString(ProgressKeys::Quality, name);
  Apply();
}

void QualityManager::Apply() {
  int level = LevelFor(Quality);
  if (level >= 0) QualityLevel::Set(level);
}

void QualityManager::SetMusicMuted(bool muted) {
  AudioSource::SetGroupMuted(kMusicGroup, muted);
  Prefs::SetInt(ProgressKeys::MusicMuted, muted ? 1 : 0);
}

void QualityManager::SetEffectsMuted(bool muted) {
  AudioSource::SetGroupMuted(kEffectsGroup, muted);
  Prefs::SetInt(ProgressKeys::EffectsMuted, muted ? 1 : 0);
}

}  // namespace cw
