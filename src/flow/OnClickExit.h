#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// "Yes" on the exit prompt: the saved game is committed, then the program ends.
class OnClickExit : public Component {
 public:
  void OnClick();

  static void Reflect(TypeBuilder<OnClickExit>& t);
};

}  // namespace cw
