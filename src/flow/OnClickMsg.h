#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A button that passes its click on as a named message to another object.
class OnClickMsg : public Component {
 public:
  GameObject* ReceiverGO = nullptr;
  std::string msg;
  // Off for a target that may be hidden when the button is used (a bar not yet shown).
  bool required = true;

  void OnClick();

  static void Reflect(TypeBuilder<OnClickMsg>& t);
};

}  // namespace cw
