#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;

// The lap display: writes the tracker's lap count for the car it sits on into a label, "1/2",
// "2/2", then "Finished". Other components compare that text exactly.
class LapDisplay : public Component {
 public:
  Label* textObj = nullptr;
  bool showTotalLaps = true;
  bool changeWhenFinished = true;
  std::string changeToText = "Finished";
  bool changeFontSize = false;
  int newFontSize = 0;

  void Update() override;

  static void Reflect(TypeBuilder<LapDisplay>& t);
};

}  // namespace cw
