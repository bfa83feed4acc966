#pragma once

#include "career/myMission.h"

namespace cw {

// A drag mission button: a mission button on the drag mission counter, which only its seed
// ever writes, so the open drag missions are the ones the seed opened.
class myDragMission : public myMission {
 public:
  static void Reflect(TypeBuilder<myDragMission>& t);

 protected:
  const char* CounterKey() const override;
};

}  // namespace cw
