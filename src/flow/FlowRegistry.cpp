#include "flow/FlowRegistry.h"

#include "flow/DemoGUI.h"
#include "flow/FadeInOut.h"
#include "flow/LevelLoad.h"
#include "flow/LoadLevel.h"
#include "flow/LoadSplash.h"
#include "flow/LoadViaLoading.h"
#include "flow/LoadingEffect.h"
#include "flow/OnClickMsg.h"
#include "flow/QuickTrackButton.h"
#include "flow/TipsLoader.h"
#include "platform/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterFlowComponents() {
  static const bool registered = [] {
    RegisterStateComponents();
    TypeRegistry::Add<LoadSplash>("LoadSplash");
    TypeRegistry::Add<FadeInOut>("FadeInOut");
    TypeRegistry::Add<LevelLoad>("LevelLoad");
    TypeRegistry::Add<LoadLevel>("LoadLevel");
    TypeRegistry::Add<LoadViaLoading>("LoadViaLoading");
    TypeRegistry::Add<LoadingEffect>("LoadingEffect");
    TypeRegistry::Add<TipsLoader>("TipsLoader");
    TypeRegistry::Add<DemoGUI>("DemoGUI");
    TypeRegistry::Add<OnClickMsg>("OnClickMsg");
    TypeRegistry::Add<QuickTrackButton>("QuickTrackButton");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
