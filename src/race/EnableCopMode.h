#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Toggle;

// The menu's cop-mode switch: a click turns cop mode (GameManager.isCop) over for every later
// race of this launch, and the toggle shows the session's value each time it is shown.
class EnableCopMode : public Component {
 public:
  Toggle* myToggle = nullptr;

  void OnEnable() override;
  void OnClick();

  static void Reflect(TypeBuilder<EnableCopMode>& t);
};

}  // namespace cw
