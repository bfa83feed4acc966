/*
 * Moves from one season's panel to the next on a click. The reward panel goes off first, then the
 * next season comes on and the old one goes off; a null panel is reported without stopping the
 * rest.
 */
#include "career/ShowNextSeason.h"

#include "career/SeasonsWiring.h"
#include "state/MessageNames.h"

namespace cw {

void ShowNextSeason::Reflect(TypeBuilder<ShowNextSeason>& t) {
  t.Field("MySeason", &ShowNextSeason::MySeason)
      .Field("NextSeason", &ShowNextSeason::NextSeason)
      .Field("ShowReward", &ShowNextSeason::ShowReward)
      .Message(msg::OnClick, &ShowNextSeason::OnClick);
}

void ShowNextSeason::OnClick() {
  SetPanelActive(*this, ShowReward, "ShowReward", false);
  SetPanelActive(*this, NextSeason, "NextSeason", true);
  SetPanelActive(*this, MySeason, "MySeason", false);
}

}  // namespace cw
