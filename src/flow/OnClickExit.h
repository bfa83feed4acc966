#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

// "Yes" on the exit prompt: the saved game is committed, then the program ends.
class OnClickExit : public Component {
 public:
  void OnClick();

  static void Reflect(TypeBuilder<OnClickExit>& t);
};

}  // namespace cw
