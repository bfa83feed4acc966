#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Button;

// Lets keys press the Button on the same object, so that a keyboard or a game controller
// reaches the on-screen controls a finger would use (nitro on Left Shift, back on Escape).
// The press goes through the button exactly as a tap does: only while it is enabled. With
// `onlyUncovered` the key presses it only while a tap on it would reach it, so a prompt or
// pop-up standing over the button keeps the key from acting underneath.
class KeyBinding : public Component {
 public:
  std::vector<std::string> keys;
  bool onlyUncovered = false;

  void Update() override;

  static void Reflect(TypeBuilder<KeyBinding>& t);

 private:
  bool Uncovered(const Button& button) const;
};

}  // namespace cw
