/*
 * Declares a button component holding the panel it shows, which is null until the scene supplies
 * one.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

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
