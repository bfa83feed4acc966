#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/StaticFields.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The graphics quality and the sound switches of the whole process. `Quality` is "High",
// "Medium", "Low" or none; High is the engine's quality level 3, Medium 1, Low 0. When a
// scene carrying a QualityManager is created the stored choices come back (the quality, if
// none is chosen in this process yet, and the two mutes) and the quality is applied; none
// leaves the engine's level as it is. The settings screen applies a choice at once through
// Choose().
class QualityManager : public Component {
 public:
  static inline ProcessField<std::string> Quality{"QualityManager.Quality", ""};
  // The mixing groups of the music and of the interface sounds (clicks, purchases). The
  // effects switch mutes only the interface sounds: engines, sirens and the rest of a race
  // play on in their own group.
  static constexpr const char* kMusicGroup = "music";
  static constexpr const char* kEffectsGroup = "interface";

  void Awake() override;

  // The stored quality and mutes, back into the process; the quality applied.
  static void RestoreStored();
  // Quality := name, stored and applied now.
  static void Choose(const std::string& name);
  // The engine level for a quality name; -1 for none or an unknown word.
  static int LevelFor(const std::string& name);
  // The quality in force: the chosen one, else the one the engine's default level means.
  static std::string Current();
  static void SetMusicMuted(bool muted);
  static void SetEffectsMuted(bool muted);

  static void Reflect(TypeBuilder<QualityManager>& t);

 private:
  static void Apply();
};

}  // namespace cw
