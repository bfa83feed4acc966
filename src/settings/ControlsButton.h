#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Toggle;

// One option of the three-way steering chooser (tilt, buttons, wheel). Each time its object
// is activated it marks its toggle when the stored "Controls" names its option (a missing
// scheme is stored as "Buttons"; any unknown word counts as "Buttons"); a click stores its
// option. The race takes the scheme up when its controls next come on.
class ControlsButton : public Component {
 public:
  bool isTilt = false;
  bool isButton = false;
  bool isWheel = false;
  Toggle* myToggle = nullptr;

  void OnEnable() override;
  void OnClick();

  static void Reflect(TypeBuilder<ControlsButton>& t);

 private:
  void Mark(bool on);
};

}  // namespace cw
