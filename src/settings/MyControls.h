#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Toggle;
class VehicleController;

// One option of the two-way chooser (tilt or buttons). Like ControlsButton, but it also
// switches the tilt steering of the vehicle controller in mySettings at once (none: that of the
// car tagged Player, if there is one; otherwise only the stored scheme changes).
class MyControls : public Component {
 public:
  bool isTilt = false;
  bool isButton = false;
  Toggle* myToggle = nullptr;
  VehicleController* mySettings = nullptr;

  void OnEnable() override;
  void OnClick();

  static void Reflect(TypeBuilder<MyControls>& t);

 private:
  void Mark(bool on);
  void SetTilt(bool on);
  VehicleController* Car() const;
};

}  // namespace cw
