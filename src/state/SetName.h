#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;

// The confirm button of the name entry. A name is stored exactly as typed; a field left
// untouched, emptied, or still showing the warning gets the warning instead.
class SetName : public Component {
 public:
  static constexpr const char* kUntouched = "Tap here to type";

  Label* InputField = nullptr;  // the text typed into the name field
  std::string warningText = "Please enter your name";
  GameObject* MainButton = nullptr;
  GameObject* WeekendUpdate = nullptr;
  // Kept with the panel; the entry itself does not use them.
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* SPecs = nullptr;
  GameObject* NameMenu = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<SetName>& t);

 private:
  void ShowWarning();
};

}  // namespace cw
