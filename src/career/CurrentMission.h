#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The mission pager: shows the panel of the current mission, and two arrow buttons of the
// immediate-mode GUI page through the others (wrapping at both ends) without touching the
// counter. Drawn on the 1280 x 800 design space stretched over the screen.
class CurrentMission : public Component {
 public:
  float native_width = 1280.0f;
  float native_height = 800.0f;
  std::vector<GameObject*> Missions;
  std::int32_t Index = 0;
  GameObject* GUIManager = nullptr;  // plays the click
  Rect R_ArrowR{0, 0, 0, 0};
  Rect L_ArrowR{0, 0, 0, 0};
  // The arrows' pictures: the background of each arrow button's style.
  Asset L_Arrow;
  Asset R_Arrow;

  void OnEnable() override;
  void OnGUI() override;
  void fwd();
  void Back();

  static void Reflect(TypeBuilder<CurrentMission>& t);

 private:
  void Show(bool active);
  void Click();
};

}  // namespace cw
