#include "garage/GarageRegistry.h"

#include "garage/CarLocked.h"
#include "garage/CarPager.h"
#include "garage/GarageGUI.h"
#include "garage/GarageSounds.h"
#include "platform/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterGarageComponents() {
  static const bool registered = [] {
    RegisterStateComponents();
    TypeRegistry::Add<CarLocked>("CarLocked");
    TypeRegistry::Add<GarageGUI>("GarageGUI");
    TypeRegistry::Add<CarPager>("CarPager");
    TypeRegistry::Add<GarageSounds>("GarageSounds");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
