/*
 * Makes the career components known to the type registry under fixed name strings, together with
 * the layers they rest on. The state layer is registered first, then the season list, then the
 * career types. A function-local static runs the whole sequence on the first call, and later calls
 * fall straight through.
 */
#include "career/CareerRegistry.h"

#include "career/AnimSpeed.h"
#include "career/BlinkGlow.h"
#include "career/CurrentMission.h"
#include "career/EnableMissions.h"
#include "career/LoadMissionData.h"
#include "career/MissionAnim.h"
#include "career/MissionManager.h"
#include "career/MissionRaceButton.h"
#include "career/PlayingMarker.h"
#include "career/SeasonsRegistry.h"
#include "career/myDragMission.h"
#include "career/myMission.h"
#include "platform/core/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterCareerComponents() {
  // The lambda's result only exists to initialise the static, which the language does once even
  // when several threads arrive together.
  static const bool registered = [] {
    RegisterStateComponents();
    // The season screens, quick races and versus panel register in a list of their own.
    RegisterSeasonComponents();
    TypeRegistry::Add<myMission>("myMission");
    TypeRegistry::Add<myDragMission>("myDragMission");
    TypeRegistry::Add<EnableMissions>("EnableMissions");
    TypeRegistry::Add<BlinkGlow>("BlinkGlow");
    TypeRegistry::Add<AnimSpeed>("AnimSpeed");
    TypeRegistry::Add<MissionAnim>("MissionAnim");
    TypeRegistry::Add<LoadMissionData>("LoadMissionData");
    TypeRegistry::Add<CurrentMission>("CurrentMission");
    TypeRegistry::Add<MissionManager>("MissionManager");
    TypeRegistry::Add<MissionRaceButton>("MissionRaceButton");
    TypeRegistry::Add<PlayingMarker>("PlayingMarker");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
