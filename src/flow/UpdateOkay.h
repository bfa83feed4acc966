#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The update notice's OK: remembered under its key, so the notice never shows again; the
// menu's bars come up in its place.
class UpdateOkay : public Component {
 public:
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* SPecs = nullptr;
  GameObject* WeekendUpdate = nullptr;
  std::string UpdateVer = "Update1";
  GameObject* Topbar = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<UpdateOkay>& t);
};

}  // namespace cw
