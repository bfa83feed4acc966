/*
 * Fills the type registry with name-to-method entries for components of several subsystems, so
 * that code holding only a class and a string can run the method. Each entry pairs a component
 * type with a public name and a member function pointer. Nothing is called on a component here;
 * the function only adds entries.
 */
#include "app/DriverOperations.h"

#include "career/AnimSpeed.h"
#include "career/LoadSeason.h"
#include "career/MissionAnim.h"
#include "flow/OpenAppOnClick.h"
#include "flow/ShowMyMenu.h"
#include "flow/versusGoBack.h"
#include "garage/BackFromView.h"
#include "garage/CarLockedNew.h"
#include "platform/core/TypeRegistry.h"
#include "race/AiCarReset.h"
#include "race/CarReset.h"
#include "race/CarResetAndWrongWay.h"
#include "settings/PlayFX.h"
#include "settings/ToggleE.h"

namespace cw {

// Kept apart from the classes' own declarations so that the subsystems stay as they are; the
// race screens, the effects and the engine declare theirs beside their fields.
void RegisterDriverOperations() {
  TypeRegistry::AddMethod<BackFromView>("MoveCam", &BackFromView::MoveCam);
  TypeRegistry::AddMethod<CarLockedNew>("ShowUpgradeMenu", &CarLockedNew::ShowUpgradeMenu);
  TypeRegistry::AddMethod<AnimSpeed>("StartAnim", &AnimSpeed::StartAnim);
  TypeRegistry::AddMethod<ShowMyMenu>("ShowMe", &ShowMyMenu::ShowMe);
  TypeRegistry::AddMethod<MissionAnim>("StartMissionAnim", &MissionAnim::StartMissionAnim);
  // Two classes register this same name, so the type argument decides which method a lookup
  // reaches.
  TypeRegistry::AddMethod<LoadSeason>("IsAppInstalled", &LoadSeason::IsAppInstalled);
  TypeRegistry::AddMethod<OpenAppOnClick>("IsAppInstalled", &OpenAppOnClick::IsAppInstalled);
  // The public name differs from the method: a call to "MoveBack" runs OnClick, so renaming either
  // side must leave the string alone.
  TypeRegistry::AddMethod<versusGoBack>("MoveBack", &versusGoBack::OnClick);
  TypeRegistry::AddMethod<ToggleE>("Toggle", &ToggleE::Toggle);
  TypeRegistry::AddMethod<PlayFX>("Crash", &PlayFX::Crash);
  // These strings are looked up at run time, so the compiler can't catch a misspelled one.
  TypeRegistry::AddMethod<AiCarReset>("ResetCar", &AiCarReset::ResetCar);
  TypeRegistry::AddMethod<AiCarReset>("CheckReset", &AiCarReset::CheckReset);
  TypeRegistry::AddMethod<AiCarReset>("StartReset", &AiCarReset::StartReset);
  TypeRegistry::AddMethod<AiCarReset>("WrongWayReset", &AiCarReset::WrongWayReset);
  TypeRegistry::AddMethod<CarReset>("ResetButton", &CarReset::ResetButton);
  TypeRegistry::AddMethod<CarResetAndWrongWay>("Reset", &CarResetAndWrongWay::Reset);
}

}  // namespace cw
