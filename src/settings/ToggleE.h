#pragma once

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// One switch of the settings screen: the music, the effects, or one of the three graphics
// qualities, told apart by the role flags. A checked switch wears CheckedMat, an unchecked one
// UncheckedMat (its renderer's material, or the texture of an Image on its object). A click
// (Toggle) turns it over:
//   - music / effects: unchecking mutes that sound, checking lets it be heard again;
//   - checking a quality chooses it and unchecks the other two; unchecking a quality steps
//     down to the next one (Low wraps to High) and checks that one.
// Choices are stored and applied at once. Each time its object is activated the switch shows
// the state in force (mute, chosen quality), not what the scene file says.
class ToggleE : public Component {
 public:
  bool isMusic = false;
  bool isFX = false;
  bool isHigh = false;
  bool isMedium = false;
  bool isLow = false;
  Asset CheckedMat;
  Asset UncheckedMat;
  bool Checked = false;
  bool Unchecked = true;
  GameObject* High = nullptr;
  GameObject* Medium = nullptr;
  GameObject* Low = nullptr;

  void OnEnable() override;
  void Toggle();
  void CheckHigh() { Check(); }
  void CheckMedium() { Check(); }
  void CheckLow() { Check(); }
  void UncheckOther();

  static void Reflect(TypeBuilder<ToggleE>& t);

 private:
  void Check();
  void Wear(const Asset& look);
  void TurnOff();
  void TurnOn();
  void SendTo(GameObject* target, const MessageName<void>& message);
};

}  // namespace cw
