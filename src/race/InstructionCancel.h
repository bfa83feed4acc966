#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The close button of the control instructions: remembers for good that they were seen, lets
// the race start go on (the intro camera's Starter1 runs its countdown) and closes the screen.
class InstructionCancel : public Component {
 public:
  GameObject* InstructionManu = nullptr;  // the instruction screen
  GameObject* AnimCam = nullptr;          // the object carrying Starter1

  void OnClick();

  static void Reflect(TypeBuilder<InstructionCancel>& t);
};

}  // namespace cw
