#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Lets keys press the Button on the same object, so that a keyboard or a game controller
// reaches the on-screen controls a finger would use (nitro on Left Shift, back on Escape).
// The press goes through the button exactly as a tap does: only while it is enabled.
class KeyBinding : public Component {
 public:
  std::vector<std::string> keys;

  void Update() override;

  static void Reflect(TypeBuilder<KeyBinding>& t);
};

}  // namespace cw
