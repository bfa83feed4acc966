/*
 * Adds the season, quick race and versus components to the type registry, then the apps driver
 * command. A function-local static limits the work to the first call. The strings matter as much
 * as the types: LoadMissionData finds its target through the name "RaceButton".
 */
#include "career/SeasonsRegistry.h"

#include "career/AppsDriverCommand.h"
#include "career/EnemyPicLoader.h"
#include "career/GetPlayerName.h"
#include "career/LoadMultiplayer.h"
#include "career/LoadQuickRace.h"
#include "career/LoadSeason.h"
#include "career/QuickRace.h"
#include "career/RaceButton.h"
#include "career/SeasonBack.h"
#include "career/SeasonLocked.h"
#include "career/SetupMultiplayer.h"
#include "career/ShowNextSeason.h"
#include "career/StartChosenRace.h"
#include "platform/core/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterSeasonComponents() {
  static const bool registered = [] {
    // Requested here as well as by the career list, so that this function can also be called by
    // itself.
    RegisterStateComponents();
    TypeRegistry::Add<RaceButton>("RaceButton");
    TypeRegistry::Add<LoadQuickRace>("LoadQuickRace");
    TypeRegistry::Add<QuickRace>("QuickRace");
    TypeRegistry::Add<LoadSeason>("LoadSeason");
    TypeRegistry::Add<SeasonLocked>("SeasonLocked");
    TypeRegistry::Add<SeasonBack>("SeasonBack");
    TypeRegistry::Add<ShowNextSeason>("ShowNextSeason");
    TypeRegistry::Add<SetupMultiplayer>("SetupMultiplayer");
    TypeRegistry::Add<GetPlayerName>("GetPlayerName");
    TypeRegistry::Add<EnemyPicLoader>("EnemyPicLoader");
    TypeRegistry::Add<LoadMultiplayer>("LoadMultiplayer");
    TypeRegistry::Add<StartChosenRace>("StartChosenRace");
    // Kept inside the guarded block so that repeated calls to this function do not add the command
    // again.
    AddAppsDriverCommand();
    return true;
  }();
  (void)registered;
}

}  // namespace cw
