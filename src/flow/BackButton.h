#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The garage's back button. Which panel is open is told to it by "myCondition" (one of seven
// states); a click closes that panel and returns to where the player came from: a part or the
// paint panel back to the customisation menu, the customisation menu or the car list back to
// the garage's main panel, the camera flying back along the path it came.
class BackButton : public Component {
 public:
  enum Condition { kColor, kCustom, kCars, kKits, kRims, kTires, kSpoiler, kConditions };

  GameObject* Cars = nullptr;
  GameObject* ColorsGO = nullptr;
  GameObject* CustomGO = nullptr;
  GameObject* KitsGO = nullptr;
  GameObject* RimsGo = nullptr;
  GameObject* TiresGo = nullptr;
  GameObject* SpoilerGO = nullptr;
  bool isColor = false;
  bool isCustom = false;
  bool isCars = false;
  bool isKits = false;
  bool isRims = false;
  bool isTires = false;
  bool isSpoiler = false;
  GameObject* ExitButton = nullptr;
  GameObject* OtherObj = nullptr;
  std::vector<GameObject*> CarInUse;
  int CarToSelect = 0;
  std::vector<GameObject*> CarSpecs;

  void Awake() override;
  void myCondition(int cond);
  void OnClick();

  static void Reflect(TypeBuilder<BackButton>& t);

 private:
  void BackToCustom(const char* clip, GameObject* panel, const char* field);
  void LeaveCustom();
  void LeaveCars();
  // The selected car's spec panel, or null (with a log line) when the index is out of range.
  GameObject* SelectedSpecs() const;
  void Rewind(const char* clip) const;
};

}  // namespace cw
