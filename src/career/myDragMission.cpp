/*
 * Reuses myMission whole and changes only the stored counter, by overriding CounterKey.
 */
#include "career/myDragMission.h"

#include "state/ProgressKeys.h"

namespace cw {

void myDragMission::Reflect(TypeBuilder<myDragMission>& t) {
  t.Inherit<myMission>();
}

const char* myDragMission::CounterKey() const {
  return ProgressKeys::DragMission;
}

}  // namespace cw
