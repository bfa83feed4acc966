#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The way back out of the reward offer's pop-ups: a click on its button hides `PopUp`.
class ClosePopUp : public Component {
 public:
  GameObject* PopUp = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<ClosePopUp>& t);
};

}  // namespace cw
