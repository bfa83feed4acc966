#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class MeshRenderer;

// On every car model of a track: paints it and, for the player's car, fits the parts the
// garage stored for the selected car, when the car is created. A computer car gets a colour
// drawn from its palette and no parts. Paintwork are the renderers besides body and bonnet
// that wear the paint (kits, spoilers).
class SetGetColor : public Component {
 public:
  Asset Body;
  MeshRenderer* CarBodyMesh = nullptr;
  MeshRenderer* CarHood = nullptr;
  std::vector<Color> Colors;
  std::string CarName;
  bool isAI = false;
  std::vector<GameObject*> FL_Rims, FR_Rims, BL_Rims, BR_Rims;
  std::int32_t SelectedRim = 0;
  std::vector<GameObject*> FL_Tires, FR_Tires, BL_Tires, BR_Tires;
  std::int32_t SelectedTire = 0;
  std::vector<GameObject*> BodyKits;
  std::int32_t SelectedKit = 0;
  std::vector<GameObject*> Spoilers;
  std::int32_t SelectedSpoiler = 0;
  std::vector<MeshRenderer*> Paintwork;

  void Awake() override;

  static void Reflect(TypeBuilder<SetGetColor>& t);

 private:
  void PaintRival();
  void PaintPlayer();
  void Wear(Color color);
  void FitKit();
  void FitWheels(bool rims);
  void FitSpoiler();
  // The stored index under `key` when it names one of `count` parts; logs one that does not.
  bool Stored(const std::string& key, std::size_t count, std::int32_t* index);
};

}  // namespace cw
