#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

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
