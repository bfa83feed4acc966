/*
 * Shows the object held in its ExitPrompt field when the click message arrives.
 */
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

class GameObject;

// Opens a prompt.
class ShowPrompt : public Component {
 public:
  GameObject* ExitPrompt = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<ShowPrompt>& t);
};

}  // namespace cw
