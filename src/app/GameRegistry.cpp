#include "app/GameRegistry.h"

#include "flow/DemoGUI.h"
#include "flow/FadeInOut.h"
#include "flow/LevelLoad.h"
#include "flow/LoadLevel.h"
#include "flow/LoadSplash.h"
#include "flow/LoadViaLoading.h"
#include "flow/LoadingEffect.h"
#include "flow/OnClickMsg.h"
#include "flow/TipsLoader.h"
#include "platform/TypeRegistry.h"
#include "race/CarActivator.h"
#include "race/RaceCarController.h"
#include "race/RaceRegistry.h"
#include "state/GameManager.h"
#include "state/GetRank.h"

namespace cw {

namespace {

void RegisterStatics() {
  GameManager::RegisterStatics();
  LoadLevel::RegisterStatics();
  CarActivator::RegisterStatics();
  GetRank::RegisterStatics();
}

void RegisterFlow() {
  TypeRegistry::Add<LoadSplash>("LoadSplash");
  TypeRegistry::Add<FadeInOut>("FadeInOut");
  TypeRegistry::Add<LevelLoad>("LevelLoad");
  TypeRegistry::Add<LoadLevel>("LoadLevel");
  TypeRegistry::Add<LoadViaLoading>("LoadViaLoading");
  TypeRegistry::Add<LoadingEffect>("LoadingEffect");
  TypeRegistry::Add<TipsLoader>("TipsLoader");
  TypeRegistry::Add<DemoGUI>("DemoGUI");
  TypeRegistry::Add<OnClickMsg>("OnClickMsg");
}

}  // namespace

void RegisterGameComponents() {
  RegisterStatics();
  RegisterFlow();
  // The race classes point at the car controller, so it comes first.
  RegisterRaceCarHooks();
  RegisterRaceComponents();
}

}  // namespace cw
