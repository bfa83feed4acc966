/*
 * Makes the effect components known to the type registry, each under a name equal to its class
 * name. The state layer, the touch package and the figure sounds are registered first, then the
 * components one by one. A new effect needs both its include and an Add line here.
 */
#include "effects/EffectsRegistry.h"

#include "effects/AnimSpeed1.h"
#include "effects/ArrowPanelAnimation.h"
#include "effects/CaptureNormals.h"
#include "effects/CarCamAround.h"
#include "effects/CenterMe.h"
#include "effects/ChangeCubemap.h"
#include "effects/DebugInfo.h"
#include "effects/DownAnim.h"
#include "effects/DrawWaypointGizmos_Script.h"
#include "effects/FigureSounds.h"
#include "effects/LightFlicker.h"
#include "effects/LightFlickerS.h"
#include "effects/Punch.h"
#include "effects/Rotate.h"
#include "effects/RotateS.h"
#include "effects/Rotator.h"
#include "effects/Script.h"
#include "effects/SetScrollSpeed.h"
#include "effects/TRex.h"
#include "effects/TrackLamps.h"
#include "effects/TypeWritter.h"
#include "packages/touch/TouchPackage.h"
#include "platform/core/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterEffectsComponents() {
  // The initialiser of a function-local static runs once, so later calls fall straight through and
  // nothing is added twice. Concurrent first calls wait for the one that is running it. The value
  // true carries no meaning; it only gives the static something to hold.
  static const bool registered = [] {
    // The layers these effects build on go in ahead of the effects themselves, so keep new Add
    // lines below these three calls.
    RegisterStateComponents();
    RegisterTouchPackage();
    RegisterFigureSounds();
    TypeRegistry::Add<AnimSpeed1>("AnimSpeed1");
    TypeRegistry::Add<DownAnim>("DownAnim");
    TypeRegistry::Add<TypeWritter>("TypeWritter");
    TypeRegistry::Add<TRex>("TRex");
    TypeRegistry::Add<Punch>("Punch");
    TypeRegistry::Add<LightFlicker>("LightFlicker");
    TypeRegistry::Add<LightFlickerS>("LightFlickerS");
    TypeRegistry::Add<Script>("Script");
    TypeRegistry::Add<Rotate>("Rotate");
    TypeRegistry::Add<RotateS>("RotateS");
    TypeRegistry::Add<Rotator>("Rotator");
    TypeRegistry::Add<CarCamAround>("CarCamAround");
    TypeRegistry::Add<SetScrollSpeed>("SetScrollSpeed");
    TypeRegistry::Add<ArrowPanelAnimation>("ArrowPanelAnimation");
    TypeRegistry::Add<ChangeCubemap>("ChangeCubemap");
    TypeRegistry::Add<CenterMe>("CenterMe");
    TypeRegistry::Add<DebugInfo>("DebugInfo");
    TypeRegistry::Add<DrawWaypointGizmos_Script>("DrawWaypointGizmos_Script");
    TypeRegistry::Add<CaptureNormals>("CaptureNormals");
    TypeRegistry::Add<TrackLamps>("TrackLamps");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
