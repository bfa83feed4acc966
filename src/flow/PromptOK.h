/*
 * Declares a button component holding the panel it hides, which is null until the scene supplies
 * one.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Closes a prompt.
class PromptOK : public Component {
 public:
  GameObject* Prompt = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<PromptOK>& t);
};

}  // namespace cw
