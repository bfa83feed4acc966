#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Widget;

// A garage panel that comes in and leaves by its clip. Widgets keep their layout rectangles
// whatever their object's transform does, so while the clip moves the panel's local position
// this moves the widgets of the panel and of everything under it by as many layout pixels;
// a panel sent away is put away when its clip has run back to the start.
class PanelSlide : public Component {
 public:
  std::string Clip = "BuyMenu";

  // Shows the panel and plays its clip in from the start.
  void Open();
  // Plays the clip back from where it stands; the panel goes when it is back at the start.
  // Receiver of "Leave".
  void Leave();

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<PanelSlide>& t);

 private:
  void Place(Vector2 offset);

  std::vector<std::pair<Widget*, Rect>> laidOut_;  // each widget with its layout rectangle
  bool leaving_ = false;
};

}  // namespace cw
