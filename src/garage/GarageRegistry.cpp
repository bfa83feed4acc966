/*
 * Enters garage components in the type registry under their string names, once per process. The
 * state layer registers first, through RegisterStateComponents. Both generations of the garage
 * share this one list, so CarManager and CarPager, which answer the same paging messages, are both
 * available.
 */
#include "garage/GarageRegistry.h"

#include "garage/BackFromView.h"
#include "garage/BuyKit.h"
#include "garage/BuyRim.h"
#include "garage/BuySpoiler.h"
#include "garage/BuyTires.h"
#include "garage/CamAnim.h"
#include "garage/CarLocked.h"
#include "garage/CarLockedNew.h"
#include "garage/CarManager.h"
#include "garage/CarPager.h"
#include "garage/GarageGUI.h"
#include "garage/GarageSounds.h"
#include "garage/GetCarName.h"
#include "garage/LaunchCar.h"
#include "garage/OnClickCars.h"
#include "garage/PanelSlide.h"
#include "garage/SelectCar.h"
#include "garage/SelectColor.h"
#include "garage/SelectedEnabler.h"
#include "garage/SetGetColor.h"
#include "garage/ShowCarView.h"
#include "garage/ShowKit.h"
#include "garage/ShowRim.h"
#include "garage/ShowTires.h"
#include "garage/SwipeScript.h"
#include "garage/UpgradeBack.h"
#include "garage/UpgradeCar.h"
#include "garage/showUpgrades.h"
#include "garage/touchRotateMouse.h"
#include "platform/core/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterGarageComponents() {
  // The initialiser of a function-local static runs on the first call only, and the language makes
  // concurrent first calls wait for it. Later calls to RegisterGarageComponents therefore add
  // nothing twice.
  static const bool registered = [] {
    RegisterStateComponents();
    // The string is independent of the type argument, so the compiler does not notice when the two
    // differ, and renaming a class leaves its registered name as it was. A type added to this list
    // also needs its header included above.
    TypeRegistry::Add<CarLockedNew>("CarLockedNew");
    TypeRegistry::Add<CarManager>("CarManager");
    TypeRegistry::Add<SelectCar>("SelectCar");
    TypeRegistry::Add<SelectedEnabler>("SelectedEnabler");
    TypeRegistry::Add<LaunchCar>("LaunchCar");
    TypeRegistry::Add<OnClickCars>("OnClickCars");
    TypeRegistry::Add<GetCarName>("GetCarName");
    TypeRegistry::Add<ShowKit>("ShowKit");
    TypeRegistry::Add<BuyKit>("BuyKit");
    TypeRegistry::Add<ShowRim>("ShowRim");
    TypeRegistry::Add<BuyRim>("BuyRim");
    TypeRegistry::Add<ShowTires>("ShowTires");
    TypeRegistry::Add<BuyTires>("BuyTires");
    TypeRegistry::Add<BuySpoiler>("BuySpoiler");
    TypeRegistry::Add<UpgradeCar>("UpgradeCar");
    // The lower-case first letter is part of the registered name, as it is for touchRotateMouse
    // below.
    TypeRegistry::Add<showUpgrades>("showUpgrades");
    TypeRegistry::Add<UpgradeBack>("UpgradeBack");
    TypeRegistry::Add<SelectColor>("SelectColor");
    TypeRegistry::Add<SetGetColor>("SetGetColor");
    TypeRegistry::Add<CamAnim>("CamAnim");
    TypeRegistry::Add<ShowCarView>("ShowCarView");
    TypeRegistry::Add<BackFromView>("BackFromView");
    TypeRegistry::Add<touchRotateMouse>("touchRotateMouse");
    TypeRegistry::Add<SwipeScript>("SwipeScript");
    TypeRegistry::Add<PanelSlide>("PanelSlide");
    TypeRegistry::Add<CarLocked>("CarLocked");
    TypeRegistry::Add<GarageGUI>("GarageGUI");
    TypeRegistry::Add<CarPager>("CarPager");
    TypeRegistry::Add<GarageSounds>("GarageSounds");
    // The value carries no result; it only gives the static something to be initialised with.
    return true;
  }();
  (void)registered;
}

}  // namespace cw
