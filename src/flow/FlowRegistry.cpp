/*
 * Registers the state layer, then each flow component under a string name, then the opened-driver
 * command, all within a single one-time initialisation. A new flow component needs both its
 * include and an Add line here.
 */
#include "flow/FlowRegistry.h"

#include "flow/BackButton.h"
#include "flow/DeactiveParent.h"
#include "flow/DemoGUI.h"
#include "flow/DontDestry.h"
#include "flow/FadeInOut.h"
#include "flow/GoBack.h"
#include "flow/LaterButton.h"
#include "flow/LevelLoad.h"
#include "flow/LoadLevel.h"
#include "flow/LoadSplash.h"
#include "flow/LoadViaLoading.h"
#include "flow/LoadingEffect.h"
#include "flow/MultiCheck.h"
#include "flow/NewCar.h"
#include "flow/OnClickExit.h"
#include "flow/OnClickMsg.h"
#include "flow/OpenAppOnClick.h"
#include "flow/OpenURL.h"
#include "flow/OpenedDriverCommand.h"
#include "flow/PromptOK.h"
#include "flow/QuickTrackButton.h"
#include "flow/ShowLeaderboard.h"
#include "flow/ShowMyMenu.h"
#include "flow/ShowPrompt.h"
#include "flow/ShowSettings.h"
#include "flow/TipsLoader.h"
#include "flow/UpdateOkay.h"
#include "flow/myButton.h"
#include "flow/singleplayer.h"
#include "flow/versusGoBack.h"
#include "platform/core/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterFlowComponents() {
  // A function-local static is initialised on the first call only, and C++ makes concurrent
  // callers wait for it to finish. Later calls find it set and register nothing again. Should the
  // lambda throw, the static stays uninitialised and the next call runs the whole list from the
  // top.
  static const bool registered = [] {
    RegisterStateComponents();
    // The name is a literal kept apart from the C++ type, so renaming a class does not change the
    // name it is registered under; the two have to be edited together if both should change.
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
    TypeRegistry::Add<BackButton>("BackButton");
    TypeRegistry::Add<DeactiveParent>("DeactiveParent");
    TypeRegistry::Add<DontDestry>("DontDestry");
    TypeRegistry::Add<GoBack>("GoBack");
    TypeRegistry::Add<LaterButton>("LaterButton");
    TypeRegistry::Add<MultiCheck>("MultiCheck");
    TypeRegistry::Add<NewCar>("NewCar");
    TypeRegistry::Add<OnClickExit>("OnClickExit");
    TypeRegistry::Add<OpenAppOnClick>("OpenAppOnClick");
    TypeRegistry::Add<OpenURL>("OpenURL");
    TypeRegistry::Add<PromptOK>("PromptOK");
    TypeRegistry::Add<ShowLeaderboard>("ShowLeaderboard");
    TypeRegistry::Add<ShowMyMenu>("ShowMyMenu");
    TypeRegistry::Add<ShowPrompt>("ShowPrompt");
    TypeRegistry::Add<ShowSettings>("ShowSettings");
    TypeRegistry::Add<UpdateOkay>("UpdateOkay");
    TypeRegistry::Add<myButton>("myButton");
    TypeRegistry::Add<singleplayer>("singleplayer");
    TypeRegistry::Add<versusGoBack>("versusGoBack");
    // Inside the guarded block, so this too is added once.
    AddOpenedDriverCommand();
    // The value carries no result; it only gives the static something to be initialised with.
    return true;
  }();
  (void)registered;
}

}  // namespace cw
