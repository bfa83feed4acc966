/*
 * Swaps two panels on a click. Each goes through SetPanelActive, so a null pointer is reported and
 * the other panel still switches.
 */
#include "career/SeasonBack.h"

#include "career/SeasonsWiring.h"
#include "state/MessageNames.h"

namespace cw {

void SeasonBack::Reflect(TypeBuilder<SeasonBack>& t) {
  t.Field("SeasonsMain", &SeasonBack::SeasonsMain)
      .Field("MissionMain", &SeasonBack::MissionMain)
      .Message(msg::OnClick, &SeasonBack::OnClick);
}

void SeasonBack::OnClick() {
  SetPanelActive(*this, SeasonsMain, "SeasonsMain", true);
  SetPanelActive(*this, MissionMain, "MissionMain", false);
}

}  // namespace cw
