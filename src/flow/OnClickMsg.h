#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

class GameObject;

// A button that passes its click on as a named message to another object.
class OnClickMsg : public Component {
 public:
  GameObject* ReceiverGO = nullptr;
  std::string msg;

  void OnClick();

  static void Reflect(TypeBuilder<OnClickMsg>& t);
};

}  // namespace cw
