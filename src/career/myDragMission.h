#pragma once

#include "career/myMission.h"

namespace cw {

// A drag mission button: a mission button on the drag mission counter. A drag race never moves
// the career's mission counter (it is not a boss race); instead the current drag mission, once
// its rival's win record is found, moves the drag counter past itself, so the next run opens.
class myDragMission : public myMission {
 public:
  void OnEnable() override;

  static void Reflect(TypeBuilder<myDragMission>& t);

 protected:
  const char* CounterKey() const override;
  bool IsBossRace() const override { return false; }

 private:
  void PassBeatenRun();
};

}  // namespace cw
