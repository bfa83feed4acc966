#pragma once

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The older garage's paging arrows and back button, drawn with the immediate-mode GUI on the
// 1280 x 800 design space stretched to the screen per axis. The arrows pass "fwd" and "Back"
// to the car pager; tapping a car's colour swatch hides all three ("HideBack").
class GarageGUI : public Component {
 public:
  float native_width = 1280.0f;
  float native_height = 800.0f;
  Rect R_ArrowR{0, 0, 0, 0};
  Rect L_ArrowR{0, 0, 0, 0};
  Rect BackR{0, 0, 0, 0};
  // The buttons' looks: the background picture of each button's style.
  Asset R_Arrow;
  Asset L_Arrow;
  Asset BackStyle;
  GameObject* CarManager = nullptr;  // the car pager
  bool hide = false;

  void OnGUI() override;
  void HideBack() { hide = true; }
  void ShowBack() { hide = false; }

  static void Reflect(TypeBuilder<GarageGUI>& t);

 private:
  void Click();
  void Page(bool forward);
};

}  // namespace cw
