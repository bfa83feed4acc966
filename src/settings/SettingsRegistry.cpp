/*
 * Adds the settings and sound components to the type registry under their string names, once per
 * process however often it is called.
 */
#include "settings/SettingsRegistry.h"

#include "platform/core/TypeRegistry.h"
#include "settings/AmbientSounds.h"
#include "settings/AudioOffset.h"
#include "settings/ChangeTex.h"
#include "settings/ChangeVol.h"
#include "settings/ControlsButton.h"
#include "settings/GetControls.h"
#include "settings/GetControlsOld.h"
#include "settings/MusicManager.h"
#include "settings/MyControls.h"
#include "settings/PadWatch.h"
#include "settings/PlayFX.h"
#include "settings/QualityManager.h"
#include "settings/SensitivitySlider.h"
#include "settings/SettingsEntry.h"
#include "settings/TiltSlider.h"
#include "settings/ToggleE.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterSettingsComponents() {
  // The lambda initialises a function-local static, so it runs on the first call only, and a
  // concurrent caller waits until it has finished. The bool is there just to hang the initialiser
  // on.
  static const bool registered = [] {
    RegisterStateComponents();
    RegisterAmbientSounds();
    // The string is given apart from the type, so renaming a class leaves its registered name as
    // it was; change a string and whatever looks the type up by it must follow.
    TypeRegistry::Add<ControlsButton>("ControlsButton");
    TypeRegistry::Add<MyControls>("MyControls");
    TypeRegistry::Add<GetControls>("GetControls");
    TypeRegistry::Add<GetControlsOld>("GetControlsOld");
    TypeRegistry::Add<SensitivitySlider>("SensitivitySlider");
    TypeRegistry::Add<TiltSlider>("TiltSlider");
    TypeRegistry::Add<ChangeTex>("ChangeTex");
    TypeRegistry::Add<PadWatch>("PadWatch");
    TypeRegistry::Add<ToggleE>("ToggleE");
    TypeRegistry::Add<QualityManager>("QualityManager");
    TypeRegistry::Add<MusicManager>("MusicManager");
    TypeRegistry::Add<ChangeVol>("ChangeVol");
    TypeRegistry::Add<PlayFX>("PlayFX");
    TypeRegistry::Add<AudioOffset>("AudioOffset");
    TypeRegistry::Add<SettingsEntry>("SettingsEntry");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
