#pragma once

#include <vector>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Sprite;

// Pays a collected pickup into the nitro bar and brings every pickup back for the next lap.
class NosManager : public Component {
 public:
  std::vector<GameObject*> nosChilds;
  Sprite* NosBar = nullptr;
  float NosValue = 0.0f;
  Asset NosSound;

  // What one pickup adds; four fill an empty bar, and the bar never holds more than full.
  static constexpr float kPickupWorth = 0.25f;

  void Collected();
  void ResetAll();

  static void Reflect(TypeBuilder<NosManager>& t);
};

}  // namespace cw
