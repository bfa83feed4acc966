/*
 * Shows one panel and hides another on a click, with no condition in front of either switch. The
 * two calls are independent: if one pointer is null it is reported by its field name, and the
 * other still runs.
 */
#include "career/SeasonLocked.h"

#include "career/SeasonsWiring.h"
#include "state/MessageNames.h"

namespace cw {

void SeasonLocked::Reflect(TypeBuilder<SeasonLocked>& t) {
  t.Field("isSeason2", &SeasonLocked::isSeason2)
      .Field("isSeason3", &SeasonLocked::isSeason3)
      .Field("isSeason4", &SeasonLocked::isSeason4)
      .Field("isSeason5", &SeasonLocked::isSeason5)
      .Field("Locked", &SeasonLocked::Locked)
      .Field("mySeason", &SeasonLocked::mySeason)
      .Field("SeasonMain", &SeasonLocked::SeasonMain)
      .Message(msg::OnClick, &SeasonLocked::OnClick);
}

void SeasonLocked::OnClick() {
  SetPanelActive(*this, mySeason, "mySeason", true);
  SetPanelActive(*this, SeasonMain, "SeasonMain", false);
}

}  // namespace cw
